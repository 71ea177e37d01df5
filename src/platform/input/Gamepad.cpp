/*
 * Builds the fixed control set of a gamepad. The base class owns the controls, and the raw
 * pointers kept here serve the getters for as long as the device lives.
 */
#include "platform/input/Gamepad.h"

#include <memory>

namespace zp {

Gamepad::Gamepad() : InputDevice(EKind::eGamepad) {
    // AddControl returns the typed pointer before ownership moves to the device. The names are
    // what path lookups compare, and the order of these calls is the order in which the device
    // lists its controls.
    auto button = [this](const char* name) { return AddControl(std::make_unique<ButtonControl>(name)); };
    m_ButtonSouth = button("buttonSouth");
    m_ButtonEast = button("buttonEast");
    m_ButtonWest = button("buttonWest");
    m_ButtonNorth = button("buttonNorth");
    m_LeftShoulder = button("leftShoulder");
    m_RightShoulder = button("rightShoulder");
    m_LeftTrigger = button("leftTrigger");
    m_RightTrigger = button("rightTrigger");
    m_LeftStickButton = button("leftStickButton");
    m_RightStickButton = button("rightStickButton");
    m_Start = button("start");
    m_Select = button("select");
    m_Dpad = AddControl(std::make_unique<StickControl>("dpad"));
    m_LeftStick = AddControl(std::make_unique<StickControl>("leftStick"));
    m_RightStick = AddControl(std::make_unique<StickControl>("rightStick"));
}

}  // namespace zp
