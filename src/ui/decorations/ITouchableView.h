// What screens read an invisible touch area through: switching, pausing, its name, the latched
// touch (read once) and where it is. Implemented by MenuTouchable on its scene object.
#pragma once

#include "platform/math/Vector3.h"
#include "ui/text/IPausable.h"
#include "ui/text/ISwitchable.h"

#include <string>

namespace zp {

class ITouchableView : public ISwitchable, public IPausable {
public:
    ~ITouchableView() override = default;

    void TurnOnOff(bool bOn, const std::string& parameterString) override = 0;
    void Pause(const std::string& requestersName, bool pauseFlag) override = 0;
    virtual std::string GetName() const = 0;
    // The touch latched since the last read; reading clears it.
    virtual bool GetTouched() = 0;
    virtual Vector3 GetPosition() const = 0;
};

}  // namespace zp
