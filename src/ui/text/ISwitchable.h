// A widget that a menu screen switches on and off with itself: the screen collects every
// descendant component offering this, in hierarchy order, and calls it with the parameter string
// it was switched with. Implemented by the widgets; found by the screen framework.
#pragma once

#include <string>

namespace zp {

class ISwitchable {
public:
    virtual ~ISwitchable() = default;
    virtual void TurnOnOff(bool bOn, const std::string& parameterString) = 0;
};

}  // namespace zp
