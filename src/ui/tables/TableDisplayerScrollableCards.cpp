/*
 * Moves a paged table one stop at a time, a stop being a line index divided by the lines per page.
 * Button presses, swipes and requests for a given line all set a destination and a signed speed,
 * and the per-update scroll step carries the position there and stops on it. The limits come from
 * the line count, so the table must be initialised before a destination is clamped. A new swipe
 * waits until the current move has ended, while a button press can change the destination midway.
 */
#include "ui/tables/TableDisplayerScrollableCards.h"

#include "app/root/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/scene/CloneMap.h"
#include "ui/buttons/IButtonView.h"
#include "ui/common/CommonGUI.h"
#include "ui/indicators/ITablePositionIndicator.h"

#include <algorithm>

namespace zp {

void TableDisplayerScrollableCards::RemapReferences(const CloneMap& map) {
    TableDisplayerScrollableBase::RemapReferences(map);
    m_ButtonUpSceneObject = map.Map(m_ButtonUpSceneObject);
    m_ButtonDownSceneObject = map.Map(m_ButtonDownSceneObject);
}

// Either view may be null; later uses test for that, so the table still scrolls by touch or on
// request without the buttons.
void TableDisplayerScrollableCards::AwakeTableSpecific() {
    m_ButtonUpView = CommonGUI::GetMenuButtonViewInterface(m_ButtonUpSceneObject.Get());
    m_ButtonDownView = CommonGUI::GetMenuButtonViewInterface(m_ButtonDownSceneObject.Get());
    TableDisplayerScrollableBase::AwakeTableSpecific();
}

// Positions run from the first line to the last, in pages. With 12 lines and 5 per page the
// maximum is 11 / 5 = 2.2 and the total 2.4 pages. An empty table would give a negative maximum,
// so it is held at 0. The line count per page must not be zero.
void TableDisplayerScrollableCards::InitialiseTableSpecific() {
    const auto count = static_cast<float>(m_TableLineDataList.size());
    const auto n = static_cast<float>(m_NumberOfLinesOnOnePage);
    m_MinScrollPositionInPages = 0.0f;
    m_MaxScrollPositionInPages = std::max(0.0f, (count - 1.0f) / n);
    // Later steps add to the destination, so it has to start from the current position.
    m_ScrollPositionDestInPages = m_ScrollPositionInPages;
    m_NumPagesInTotal = count / n;
    TableDisplayerScrollableBase::InitialiseTableSpecific();
}

void TableDisplayerScrollableCards::TurnOnOffTableSpecific(bool bOn, const std::string& parameterString) {
    if (bOn) {
        m_ScrollMode = EScrollModes::eStationary;
        for (IButtonView* button : {m_ButtonUpView, m_ButtonDownView}) {
            if (button != nullptr) {
                // Both buttons start unclickable; ProcessScroll then sets them from the position
                // on each update.
                button->SetClickableState(false, true);
            }
        }
    }
    TableDisplayerScrollableBase::TurnOnOffTableSpecific(bOn, parameterString);
}

void TableDisplayerScrollableCards::ProcessTableSpecific(int ticks) {
    (void)ticks;
    // Scanned before the scroll step, so a press starts moving the table in the same update.
    ScanScrollButtons();
    ProcessScroll();
}

void TableDisplayerScrollableCards::StepDestination(float linesSigned) {
    const float n = static_cast<float>(m_NumberOfLinesOnOnePage);
    m_ScrollMode = EScrollModes::eMovingToDest;
    // Adds to the destination, not the position, so presses made during a move add up: with 5
    // lines per page, two one-line steps from 0 lead to 0.4.
    m_ScrollPositionDestInPages = Mathf::Clamp(m_ScrollPositionDestInPages + linesSigned / n,
                                               m_MinScrollPositionInPages, m_MaxScrollPositionInPages);
    // The setting is seconds per page, hence the reciprocal: 0.5 gives 2 pages per second.
    const float speed = 1.0f / m_DisplayScrollSpeedInSecondsPerPage;
    m_ScrollPositionStepInPagesPerSecond = linesSigned < 0.0f ? -speed : speed;
}

void TableDisplayerScrollableCards::TriggerScrollTowardsMax(int lines) {
    StepDestination(static_cast<float>(lines));
}

void TableDisplayerScrollableCards::TriggerScrollTowardsMin(int lines) {
    StepDestination(-static_cast<float>(lines));
}

void TableDisplayerScrollableCards::ScanScrollButtons() {
    if (m_ButtonUpView != nullptr && m_ButtonUpView->HasButtonBeenPressed()) {
        TriggerScrollTowardsMin(m_LinesToScrollOnButtonPress);
        if (m_MenuScrollBar != nullptr) {
            m_MenuScrollBar->ScrollAreaBeingTouched(true);
        }
    }
    if (m_ButtonDownView != nullptr && m_ButtonDownView->HasButtonBeenPressed()) {
        TriggerScrollTowardsMax(m_LinesToScrollOnButtonPress);
        if (m_MenuScrollBar != nullptr) {
            m_MenuScrollBar->ScrollAreaBeingTouched(true);
        }
    }
}

void TableDisplayerScrollableCards::ProcessScroll() {
    if (m_ScrollMode == EScrollModes::eMovingToDest) {
        m_ScrollPositionInPages += m_ScrollPositionStepInPagesPerSecond * Engine::ms_TimeUpdateDeltaTime;
        // The sign of the speed picks the comparison, and landing exactly on the destination
        // removes any overshoot. At 2 pages per second, a 0.02 s frame takes 0.19 to 0.23, which
        // becomes 0.2 if that is the destination.
        const bool arrived = m_ScrollPositionStepInPagesPerSecond >= 0.0f
                                 ? m_ScrollPositionInPages >= m_ScrollPositionDestInPages
                                 : m_ScrollPositionInPages <= m_ScrollPositionDestInPages;
        if (arrived) {
            m_ScrollPositionInPages = m_ScrollPositionDestInPages;
            m_ScrollPositionStepInPagesPerSecond = 0.0f;
            m_ScrollMode = EScrollModes::eStationary;
        }
    }
    // A quarter of a line, 0.05 pages with 5 lines per page, so a tiny difference from a limit
    // does not leave a button clickable there.
    const float margin = 0.25f / static_cast<float>(m_NumberOfLinesOnOnePage);
    if (m_ButtonUpView != nullptr) {
        m_ButtonUpView->SetClickableState(m_MinScrollPositionInPages < m_ScrollPositionInPages - margin, true);
    }
    if (m_ButtonDownView != nullptr) {
        m_ButtonDownView->SetClickableState(m_ScrollPositionInPages + margin < m_MaxScrollPositionInPages, true);
    }
}

void TableDisplayerScrollableCards::ProcessTouchControlsTableSpecific(float frameSeconds,
                                                                      const TouchScreen::TouchScreenInfo& info) {
    (void)frameSeconds;
    using EPhase = MouseTouch::EMouseTouchPhase;
    const bool touched = info.phase == EPhase::eMouseTouch_Moved || info.phase == EPhase::eMouseTouch_Stationary;
    if (m_MenuScrollBar != nullptr) {
        m_MenuScrollBar->ScrollAreaBeingTouched(touched);
    }
    // The release flag and the distance stay as they are during a move; only an untouched call
    // while stationary clears them.
    if (m_ScrollMode == EScrollModes::eMovingToDest) {
        return;
    }
    if (!touched) {
        m_TouchMovedWaitingForRelease = false;
        m_TouchDistanceMovedInTouchAreas = 0.0f;
        return;
    }
    // One touch gives one step at most, however far the finger travels.
    if (m_TouchMovedWaitingForRelease) {
        return;
    }
    m_TouchDistanceMovedInTouchAreas +=
        m_ScrollLeftRightFlag ? info.deltaThisFrameAsScreenFrac.x : info.deltaThisFrameAsScreenFrac.y;
    float step = 0.0f;
    // Movement adds up over frames until it passes the threshold; a negative total steps towards
    // the last line, a positive one towards the first.
    if (m_TouchDistanceMovedInTouchAreas < -d_SwipeStepDistanceInScreenFracs) {
        step = 1.0f;
    } else if (m_TouchDistanceMovedInTouchAreas > d_SwipeStepDistanceInScreenFracs) {
        step = -1.0f;
    }
    if (step != 0.0f) {
        StepDestination(step);
        m_TouchDistanceMovedInTouchAreas = 0.0f;
        m_TouchMovedWaitingForRelease = true;
    }
}

void TableDisplayerScrollableCards::SetTableLineAtCentre(int displayPosition) {
    const float n = static_cast<float>(m_NumberOfLinesOnOnePage);
    const float destination = Mathf::Clamp(static_cast<float>(displayPosition) / n, m_MinScrollPositionInPages,
                                           m_MaxScrollPositionInPages);
    m_ScrollPositionDestInPages = destination;
    if (destination == m_ScrollPositionInPages) {
        m_ScrollPositionStepInPagesPerSecond = 0.0f;
        m_ScrollMode = EScrollModes::eStationary;
        return;
    }
    // Every move to a line takes half a second.
    m_ScrollPositionStepInPagesPerSecond = (destination - m_ScrollPositionInPages) * 2.0f;
    m_ScrollMode = EScrollModes::eMovingToDest;
}

int TableDisplayerScrollableCards::GetTableLineAtCenterTableSpecific(bool& stationary) {
    stationary = m_ScrollMode == EScrollModes::eStationary;
    return static_cast<int>(0.5f + m_ScrollPositionInPages * static_cast<float>(m_NumberOfLinesOnOnePage));
}

void TableDisplayerScrollableCards::HandleScrollPositionTableSpecific() {
    // A table that fits on one page leaves the indicator untouched.
    if (m_MenuScrollBar == nullptr || m_NumPagesInTotal <= 1.0f) {
        return;
    }
    // The fraction of the way from the first card to the last (0 when there is only one stop).
    const float fraction =
        m_MaxScrollPositionInPages > 0.0f ? Clamp01(m_ScrollPositionInPages / m_MaxScrollPositionInPages) : 0.0f;
    m_LastIndicatorPosition = fraction;
    m_MenuScrollBar->SetPosition(fraction, false);
}

}  // namespace zp
