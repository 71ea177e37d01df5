/*
 * Runs a marker that appears after a delay, may flash, and may stop itself. Trigger resets the
 * timing state, enables the component so Update runs, and starts the routine that turns the
 * elements on. m_VisibleFlag holds what the caller asked for, while m_DisplayShown follows the
 * flashing, so a flash never overwrites the request.
 */
#include "presentation/hud/HudGhostBall.h"

#include "app/root/Engine.h"
#include "platform/routines/RoutineWaits.h"
#include "platform/scene/Transform.h"

namespace zp {

void HudGhostBall::Awake() {
    m_TextureTexts.Collect(GetSceneObject());
    SetVisibleDisplay(false);
    m_VisibleFlag = false;
    SetEnabled(false);
}

void HudGhostBall::SetPosition(const Vector3& position) {
    GetTransform().SetPosition(position);
}

void HudGhostBall::Trigger(float durationInSeconds, int numFlashes, float delayToStartInSeconds) {
    const float now = Engine::ms_TimeUpdateStartTime;
    m_FlashingNumFlashes = numFlashes;
    m_FlashingToggleState = 0;
    m_FlashingCnt = 0;
    m_FlashingToggleTime = now;
    // The time limit counts from the trigger, so the start delay uses up part of it; -1 means no
    // limit.
    m_AutoStopTime = durationInSeconds > 0.0f ? now + durationInSeconds : -1.0f;
    SetEnabled(true);
    // A new trigger replaces a start still waiting.
    StopRoutine(m_StartRoutine);
    m_Started = false;
    m_StartRoutine = StartRoutine(StartAfterDelay(delayToStartInSeconds));
}

Routine HudGhostBall::StartAfterDelay(float delayInSeconds) {
    co_await WaitForSeconds(delayInSeconds);
    m_Started = true;
    m_TextureTexts.TurnOnOffManually(true);
    // Visibility may have been refused during the delay, so the flag is read only now.
    if (m_VisibleFlag) {
        SetVisibleDisplay(true);
    }
}

void HudGhostBall::Stop() {
    // A start still waiting must not bring back a ghost ball that was stopped.
    StopRoutine(m_StartRoutine);
    m_StartRoutine = {};
    m_Started = false;
    m_TextureTexts.TurnOnOffManually(false);
    SetEnabled(false);
}

void HudGhostBall::SetVisible(bool visibleFlag, bool forceFlag) {
    // The comparison is with the requested flag, not the display, so a repeated request does not
    // disturb a flash unless forced.
    if (forceFlag || visibleFlag != m_VisibleFlag) {
        SetVisibleDisplay(visibleFlag);
        m_VisibleFlag = visibleFlag;
    }
}

void HudGhostBall::SetVisibleDisplay(bool visibleFlag) {
    m_DisplayShown = visibleFlag;
    m_TextureTexts.SetVisible(visibleFlag);
}

bool HudGhostBall::IsShowing() const {
    return IsEnabled() && m_Started && m_DisplayShown;
}

void HudGhostBall::Update() {
    const float now = Engine::ms_TimeUpdateStartTime;
    if (m_AutoStopTime >= 0.0f && now > m_AutoStopTime) {
        Stop();
        return;
    }
    if (m_FlashingNumFlashes >= 0 && m_FlashingCnt < m_FlashingNumFlashes && now > m_FlashingToggleTime) {
        // The count rises on each change to shown. With two flashes the states run 1, 0, 1, and
        // the count then reaches 2 and ends the toggling with the display shown.
        m_FlashingToggleState ^= 1;
        if (m_FlashingToggleState == 1) {
            ++m_FlashingCnt;
        }
        m_FlashingToggleTime = now + d_FlashToggleTimeInSeconds;
        if (m_VisibleFlag) {
            SetVisibleDisplay(m_FlashingToggleState == 1);
        }
    }
}

}  // namespace zp
