// A mouse or track pad: pointer position in screen pixels (origin bottom left), the vertical
// and horizontal scroll of the current update in platform units (120 per wheel notch) and the
// "leftButton", "rightButton" and "middleButton" controls. Owned by the input system.
#pragma once

#include "platform/input/ButtonControl.h"
#include "platform/input/InputDevice.h"
#include "platform/math/Vector2.h"

namespace zp {

class Mouse : public InputDevice {
public:
    static constexpr float d_ScrollUnitsPerNotch = 120.0f;

    Mouse();

    Vector2 GetPosition() const { return m_Position; }
    void SetPosition(const Vector2& position) { m_Position = position; }
    // Scroll received during the current update; cleared at the start of the next one.
    Vector2 GetScroll() const { return m_Scroll; }
    void AddScroll(const Vector2& scroll) { m_Scroll += scroll; }

    ButtonControl& GetLeftButton() const { return *m_LeftButton; }
    ButtonControl& GetRightButton() const { return *m_RightButton; }
    ButtonControl& GetMiddleButton() const { return *m_MiddleButton; }

    void OnBeginUpdate() override { m_Scroll = Vector2::Zero(); }

private:
    Vector2 m_Position;
    Vector2 m_Scroll;
    ButtonControl* m_LeftButton;
    ButtonControl* m_RightButton;
    ButtonControl* m_MiddleButton;
};

}  // namespace zp
