/*
 * Creates the three buttons and keeps the pointers AddControl returns, which the header's getters
 * dereference without a null check.
 */
#include "platform/input/Mouse.h"

#include <memory>

namespace zp {

Mouse::Mouse() : InputDevice(EKind::eMouse) {
    m_LeftButton = AddControl(std::make_unique<ButtonControl>("leftButton", "Left Button"));
    m_RightButton = AddControl(std::make_unique<ButtonControl>("rightButton", "Right Button"));
    m_MiddleButton = AddControl(std::make_unique<ButtonControl>("middleButton", "Middle Button"));
}

}  // namespace zp
