/*
 * Starts and stops an animated icon, with Tick finishing the delayed hide after a stop.
 */
#include "presentation/hud/HudFlashingIcon.h"

namespace zp {

void HudFlashingIcon::TurnOnOffManually(bool bOn, float now) {
    if (bOn == m_OnFlag) {
        return;
    }
    m_OnFlag = bOn;
    if (bOn) {
        m_HideTime = -1.0f;
        m_Display.TurnOnOffManually(true);
        m_Display.SetVisible(true);
        m_Display.Trigger(d_StartTrigger);
        return;
    }
    m_Display.Trigger(d_StopTrigger);
    m_HideTime = now + d_HideDelayInSeconds;
}

void HudFlashingIcon::Tick(float now) {
    // A negative hide time means no hide is pending; turning off at 10.0 hides at the first tick
    // from 10.3.
    if (m_HideTime < 0.0f || now < m_HideTime) {
        return;
    }
    m_HideTime = -1.0f;
    m_Display.SetVisible(false);
    m_Display.TurnOnOffManually(false);
}

}  // namespace zp
