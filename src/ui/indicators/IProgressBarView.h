// The interface through which table lines and the front-end controller drive a progress display:
// the switch, the number of steps, the progress fraction and whether it may show. Implemented by
// MenuProgressBarMesh and MenuProgressDotsMesh; callers hold it, the display's object owns it.
#pragma once

#include <string>

namespace zp {

class IProgressBarView {
public:
    virtual ~IProgressBarView() = default;

    virtual void TurnOnOff(bool bOn, const std::string& parameterString) = 0;
    virtual void SetNumSteps(int numSteps) = 0;
    virtual void SetProgress(float progressFrac) = 0;
    virtual void SetVisible(bool visibleFlag) = 0;
};

}  // namespace zp
