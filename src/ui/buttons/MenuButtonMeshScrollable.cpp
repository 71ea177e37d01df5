/*
 * Times a resting touch and turns it into a press only on lift. The scan adds up contact time and
 * sets the semi-press flag, Tick drops that flag once the touch has travelled too far or the click
 * list is empty, and a scan without clicks calls Press if the flag is still set. They share the
 * state that ClearSemiPress resets at creation and on each switch-on request.
 */
#include "ui/buttons/MenuButtonMeshScrollable.h"

#include "app/root/Engine.h"
#include "input/MouseTouch.h"

namespace zp {

void MenuButtonMeshScrollable::ClearSemiPress() {
    m_SemiPressedFlag = false;
    m_SemiPressedMovedFlag = false;
    m_FullyPressedFlag = false;
    m_SemiPressedDurationInSeconds = 0.0f;
}

void MenuButtonMeshScrollable::Init() {
    ClearSemiPress();
}

void MenuButtonMeshScrollable::TurnOnOffVirtual(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    if (bOn) {
        ClearSemiPress();
        m_ButtonCanBeHeldFlag = true;
    }
}

void MenuButtonMeshScrollable::ScanButtonForClickVirtual(
    const std::vector<TouchScreen::TouchClickInfo>& touchClickInfos, bool shortcutButtonPressed) {
    if (!touchClickInfos.empty()) {
        const MouseTouch* touch = touchClickInfos.front().touch;
        if (shortcutButtonPressed ||
            (touch != nullptr && touch->touchType == MouseTouch::ETouchType::eVirtualMouse)) {
            StdClick(touchClickInfos, shortcutButtonPressed);
            return;
        }
        // Time counts only once a scan without clicks has set m_CanBePressedFlag, and not for a
        // touch already marked as a drag.
        if (!m_CanBePressedFlag || m_SemiPressedMovedFlag) {
            return;
        }
        m_SemiPressedDurationInSeconds += Engine::ms_TimeUpdateDeltaTime;
        // At 60 frames a second, four frames give 0.067 s and the fifth, at 0.083 s, sets the
        // flag.
        if (m_SemiPressedDurationInSeconds > d_SemiPressAfterSeconds) {
            m_SemiPressedFlag = true;
        }
        return;
    }
    m_CanBePressedFlag = true;
    const TouchScreen* touchScreen = Engine::ms_TouchScreen.get();
    // The list is also empty when a finger slides off the button; while it stays in contact
    // nothing is pressed, and Tick then clears the flag.
    if (m_SemiPressedFlag && (touchScreen == nullptr || touchScreen->GetNumberOfInContactTouches() == 0)) {
        m_SemiPressedFlag = false;
        Press(m_ButtonPressedXFrac, m_ButtonPressedYFrac);
        m_FullyPressedFlag = true;
    }
    m_SemiPressedDurationInSeconds = 0.0f;
}

void MenuButtonMeshScrollable::Tick() {
    MenuButtonMesh::Tick();
    if (m_TouchClickInfos.empty()) {
        m_SemiPressedFlag = false;
        m_SemiPressedMovedFlag = false;
        m_FullyPressedFlag = false;
    } else if (m_SemiPressedFlag) {
        if (const MouseTouch* touch = m_TouchClickInfos.front().touch) {
            const Vector2 start = touch->GetTouchStartPositionInScreenFracs();
            const Vector2 now = touch->GetPositionInScreenFracs();
            const float dx = now.x - start.x;
            const float dy = now.y - start.y;
            // Squares are compared, so no root is needed: a move of 0.03 by 0.02 gives 0.0013,
            // above 0.001225, and cancels.
            if (dx * dx + dy * dy > d_DragCancelDistanceScreenFrac * d_DragCancelDistanceScreenFrac) {
                // A drag: the line scrolls instead, and this touch can no longer press it.
                m_SemiPressedFlag = false;
                m_SemiPressedMovedFlag = true;
                m_SemiPressedDurationInSeconds = 0.0f;
            }
        }
    }
    SetBrightness(m_SemiPressedFlag || m_FullyPressedFlag ? d_SemiPressedBrightness : 1.0f,
                  EButtonBrightnessChannels::eSemiPress);
}

}  // namespace zp
