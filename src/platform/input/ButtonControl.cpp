/*
 * Turns a changing value into press and release edges by comparing the state before and after each
 * SetValue and stamping the input update number.
 */
#include "platform/input/ButtonControl.h"

#include "platform/input/InputSystem.h"

namespace zp {

ButtonControl::ButtonControl(std::string name, std::string displayName, float pressPoint)
    : InputControl(std::move(name), std::move(displayName)), m_PressPoint(pressPoint) {}

void ButtonControl::SetValue(float value) {
    bool wasPressed = IsPressed();
    InputControl::SetValue(value);
    bool isPressed = IsPressed();
    // With a press point of 0.5, going from 0.2 to 0.7 stamps a press, while 0.7 to 0.9 stamps
    // nothing.
    if (isPressed && !wasPressed) {
        m_PressedInUpdate = InputSystem::GetUpdateCount();
    } else if (!isPressed && wasPressed) {
        m_ReleasedInUpdate = InputSystem::GetUpdateCount();
    }
}

bool ButtonControl::WasPressedThisFrame() const {
    // Zero means never pressed, so it must not match an update count of 0.
    return m_PressedInUpdate != 0 && m_PressedInUpdate == InputSystem::GetUpdateCount();
}

bool ButtonControl::WasReleasedThisFrame() const {
    return m_ReleasedInUpdate != 0 && m_ReleasedInUpdate == InputSystem::GetUpdateCount();
}

}  // namespace zp
