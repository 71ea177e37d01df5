/*
 * Moves a whole text object by pages and notes when an automatic scroll is over. Awake records the
 * page-0 place and finds the buttons, a derived class calls StartScroll, and Update advances the
 * move unless paused. The position in pages is the master value, from which each unpaused Update
 * sets the transform again. Start and end delays are kept as points in time and compared with the
 * engine's update time.
 */
#include "screens/text/MenuTextScrollerBase.h"

#include "app/root/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/buttons/IButtonView.h"
#include "ui/common/CommonGUI.h"

namespace zp {

// The copied handles still name the source's buttons until RemapReferences runs; scroll state and
// pause requests start fresh.
MenuTextScrollerBase::MenuTextScrollerBase(const MenuTextScrollerBase& other)
    : Component(other),
      IMenuTextScroller(other),
      ISwitchable(other),
      IPausable(other),
      m_ButtonUpSceneObject(other.m_ButtonUpSceneObject),
      m_ButtonDownSceneObject(other.m_ButtonDownSceneObject),
      m_ButtonScrollStepInPagesPerSecond(other.m_ButtonScrollStepInPagesPerSecond),
      m_AutoScrollFlag(other.m_AutoScrollFlag),
      m_AutoScrollSpeedInPagesPerSecond(other.m_AutoScrollSpeedInPagesPerSecond),
      m_AutoScrollDelayToScrollStartInSeconds(other.m_AutoScrollDelayToScrollStartInSeconds),
      m_AutoScrollDelayAtEndInSeconds(other.m_AutoScrollDelayAtEndInSeconds) {}

void MenuTextScrollerBase::RemapReferences(const CloneMap& map) {
    m_ButtonUpSceneObject = map.Map(m_ButtonUpSceneObject);
    m_ButtonDownSceneObject = map.Map(m_ButtonDownSceneObject);
}

float MenuTextScrollerBase::Now() {
    return Engine::ms_TimeUpdateStartTime;
}

void MenuTextScrollerBase::Awake() {
    m_PosititonOriginal = GetTransform().GetPosition();
    m_ButtonUpView = CommonGUI::GetMenuButtonViewInterface(m_ButtonUpSceneObject.Get());
    m_ButtonDownView = CommonGUI::GetMenuButtonViewInterface(m_ButtonDownSceneObject.Get());
    m_bScrollText = false;
    m_bWaitingAtEndFlag = false;
    m_bAutoQuitAtScrollEnd = false;
    m_bAutoQuitScrollEndedFlag = false;
    m_PauseController = PauseController();
    // Runs after the views are found because derived classes set their states here; the component
    // then stays disabled until a turn-on.
    AwakeVirtual();
    SetEnabled(false);
}

void MenuTextScrollerBase::Pause(const std::string& requestersName, bool pauseFlag) {
    m_PauseController.Pause(requestersName, pauseFlag);
}

// Works from the recorded origin, so repeated calls add no drift: position 1.5 is 3 units above
// it.
void MenuTextScrollerBase::SetScrollPosition(float scrollPositionInPages) {
    const Vector3& origin = m_PosititonOriginal;
    GetTransform().SetPosition({origin.x, origin.y + d_PageHeightInLocalUnits * scrollPositionInPages, origin.z});
}

void MenuTextScrollerBase::StartScroll(float stepInPagesPerSecond, float destinationInPages, float startTime) {
    m_fScrollTextStep = stepInPagesPerSecond;
    m_ScrollPositionInPagesDest = destinationInPages;
    m_fScrollStartTime = startTime;
    m_bScrollText = true;
}

// Leaves m_bAutoQuitAtScrollEnd and the pause requests alone; a turn-on has to set the former
// itself.
void MenuTextScrollerBase::ResetScroll() {
    m_ScrollPositionInPagesCurr = 0.0f;
    m_ScrollPositionInPagesDest = 0.0f;
    m_fScrollTextStep = 0.0f;
    m_bScrollText = false;
    m_bWaitingAtEndFlag = false;
    m_bAutoQuitScrollEndedFlag = false;
    SetScrollPosition(0.0f);
}

void MenuTextScrollerBase::Update() {
    if (m_PauseController.GetIsPaused()) {
        return;
    }
    ProcessButtons();
    ProcessScroll();
}

void MenuTextScrollerBase::ProcessScroll() {
    const float now = Now();
    // Tested before the move, so a wait begun on arrival ends on a later frame at the earliest.
    if (m_bWaitingAtEndFlag && now > m_fAutoScrollWaitingAtEndEndTime && m_bAutoQuitAtScrollEnd) {
        m_bAutoQuitScrollEndedFlag = true;
    }
    if (m_bScrollText && now > m_fScrollStartTime) {
        m_ScrollPositionInPagesCurr += m_fScrollTextStep * Engine::ms_TimeUpdateDeltaTime;
        // The sign of the step decides which side of the target counts as arrived, and a step of 0
        // never arrives. Overshoot is cut off: 0.9 + 3 * 0.1 = 1.2 becomes 1.0 for target 1.
        const bool arrived = (m_fScrollTextStep > 0.0f && m_ScrollPositionInPagesCurr >= m_ScrollPositionInPagesDest) ||
                             (m_fScrollTextStep < 0.0f && m_ScrollPositionInPagesCurr <= m_ScrollPositionInPagesDest);
        if (arrived) {
            m_ScrollPositionInPagesCurr = m_ScrollPositionInPagesDest;
            m_bScrollText = false;
            if (m_AutoScrollDelayAtEndInSeconds > 0.0f) {
                m_bWaitingAtEndFlag = true;
                m_fAutoScrollWaitingAtEndEndTime = now + m_AutoScrollDelayAtEndInSeconds;
            } else if (m_bAutoQuitAtScrollEnd) {
                m_bAutoQuitScrollEndedFlag = true;
            }
        }
    }
    SetScrollPosition(m_ScrollPositionInPagesCurr);
}

}  // namespace zp
