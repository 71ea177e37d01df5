// The interface through which screens and message boxes drive a slider: its name and place, the
// switch, the position with the grab state, the profile binding, the knob's mesh and its labels.
// Implemented by MenuSlider; callers hold it, the slider's object owns the implementation.
#pragma once

#include "platform/math/Vector3.h"

#include <cstdint>
#include <string>

namespace zp {

class ISliderView {
public:
    // What a caller polling once per frame sees of a drag: its first frame, while it lasts, the
    // frame after it ends, then nothing.
    enum class ESliderGrabStatus : std::int32_t { eNone = 0, eGrab_Start = 1, eGrab_Held = 2, eGrab_Released = 3 };

    virtual ~ISliderView() = default;

    virtual std::string GetName() const = 0;
    virtual Vector3 GetPositionLocal() const = 0;
    virtual void SetPositionLocal(const Vector3& position) = 0;
    virtual void TurnOnOff(bool bOn, const std::string& parameterString) = 0;
    virtual void TurnOnOffManually(bool bOn) = 0;
    virtual float GetPositionFrac(ESliderGrabStatus& grabStatus) const = 0;
    virtual void SetPersistentDataBinding(const std::string& threadName, const std::string& name,
                                          int playerNum) = 0;
    virtual void SetSliderMeshIndex(int meshIndex) = 0;
    // "#" is a line break; an index at or beyond the label count is ignored.
    virtual void SetText(const std::string& text, int labelIndex) = 0;
};

}  // namespace zp
