/*
 * Switches the icon's widgets at once but sends the animator's stop trigger later, from a routine.
 * The component's enabled state follows that work: it stays enabled while on or while the routine
 * waits, and Update disables it afterwards.
 */
#include "presentation/counters/HudFlashingIcon.h"

#include "platform/anim/Animator.h"
#include "platform/routines/RoutineWaits.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

void HudFlashingIcon::Awake() {
    m_TextureTexts = GetComponentsInChildren<TextureText2D3D>(true);
    m_Animator = GetComponent<Animator>();
    SetEnabled(false);
}

void HudFlashingIcon::TurnOnOffManually(bool bOn) {
    m_OnFlag = bOn;
    for (TextureText2D3D* tt : m_TextureTexts) {
        tt->TurnOnOffManually(bOn);
    }
    // A pending stop is cancelled before either path, so switching on again within 0.3 s is not
    // followed by a late "Stop", and two stops never wait together.
    if (m_StopRoutine.IsValid()) {
        StopRoutine(m_StopRoutine);
        m_StopRoutine = {};
    }
    if (bOn) {
        SetEnabled(true);
        if (m_Animator != nullptr) {
            m_Animator->SetTrigger(d_StartTrigger);
        }
        return;
    }
    if (!IsAwake()) {
        return;
    }
    // The stop waits on the enabled component; it disables itself once "Stop" is sent.
    SetEnabled(true);
    m_StopRoutine = StartRoutine(GoingOffRoutine());
    if (!m_StopRoutine.IsValid()) {
        // Not in a live scene: nothing to wait on.
        SetEnabled(false);
    }
}

Routine HudFlashingIcon::GoingOffRoutine() {
    co_await WaitForSeconds(d_StopDelayInSeconds);
    if (m_Animator != nullptr) {
        m_Animator->SetTrigger(d_StopTrigger);
    }
}

void HudFlashingIcon::Update() {
    // Disabling while the stop is pending would take away the enabled component the routine waits
    // on.
    if (!m_OnFlag && !IsStopPending()) {
        SetEnabled(false);
    }
}

void HudFlashingIcon::TurnOnOff(bool bOn, const std::string& commaSeperatedGameSpecificParameterString) {
    (void)commaSeperatedGameSpecificParameterString;
    TurnOnOffManually(bOn);
}

void HudFlashingIcon::SetVisible(bool visibleFlag) {
    for (TextureText2D3D* tt : m_TextureTexts) {
        tt->SetVisible(visibleFlag);
    }
}

}  // namespace zp
