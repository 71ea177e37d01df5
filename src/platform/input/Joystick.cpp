/*
 * Builds the stick first, then one button for each remaining name that ControlNameList::Apply
 * yields from "trigger" and the description.
 */
#include "platform/input/Joystick.h"

#include "platform/input/ControlNameList.h"

#include <memory>

namespace zp {

Joystick::Joystick(const InputDeviceDescription& description) : InputDevice(EKind::eJoystick) {
    m_Stick = AddControl(std::make_unique<StickControl>("stick"));
    m_Trigger = nullptr;
    for (const std::string& name : ControlNameList::Apply({"trigger"}, description.m_Controls)) {
        // The stick already exists under this name; a button must not be added beside it.
        if (name == "stick") {
            continue;
        }
        ButtonControl* button = AddControl(std::make_unique<ButtonControl>(name));
        // Without this name in the list m_Trigger stays null, so callers of GetTrigger must check.
        if (name == "trigger") {
            m_Trigger = button;
        }
    }
}

}  // namespace zp
