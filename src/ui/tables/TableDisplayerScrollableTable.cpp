/*
 * Moves a list by a state machine on m_ScrollMode, with the position measured in pages of
 * m_NumberOfLinesOnOnePage lines and standing for what is at the centre of the window.
 * InitialiseTableSpecific sets the range the list may rest in, and the other methods test against
 * it. Button presses, touches and requests for a line only choose a mode and its speed or
 * destination; ProcessScroll then moves the position, except while a finger holds the list, when
 * the touch handler moves it directly. Glides and coasting end by passing through modes that bring
 * the list back inside its range or, with the wheel flag, onto a line.
 */
#include "ui/tables/TableDisplayerScrollableTable.h"

#include "app/root/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/scene/CloneMap.h"
#include "ui/buttons/IButtonView.h"
#include "ui/common/CommonGUI.h"
#include "ui/indicators/ITablePositionIndicator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zp {

// Only the handles are remapped. The raw view pointers are looked up from them in
// AwakeTableSpecific, so a clone needs its handles mapped before that runs, or it would read the
// buttons of its source.
void TableDisplayerScrollableTable::RemapReferences(const CloneMap& map) {
    TableDisplayerScrollableBase::RemapReferences(map);
    m_ButtonUpSceneObject = map.Map(m_ButtonUpSceneObject);
    m_ButtonDownSceneObject = map.Map(m_ButtonDownSceneObject);
}

// Either view may be null; later uses check the pointer first, so a list can work with one button
// or none.
void TableDisplayerScrollableTable::AwakeTableSpecific() {
    m_ButtonUpView = CommonGUI::GetMenuButtonViewInterface(m_ButtonUpSceneObject.Get());
    m_ButtonDownView = CommonGUI::GetMenuButtonViewInterface(m_ButtonDownSceneObject.Get());
    TableDisplayerScrollableBase::AwakeTableSpecific();
}

// Sets the resting range from the table size, so it has to run again when the size or the lines
// per page change. With 5 lines per page and 3 pages, bouncing at the centre gives 0 to 2.8, where
// the first and last lines can each reach the middle. Otherwise the range is 0.4 to 2.4, which
// keeps the window full at both ends. The lines per page must not be zero.
void TableDisplayerScrollableTable::InitialiseTableSpecific() {
    const float n = static_cast<float>(m_NumberOfLinesOnOnePage);
    if (m_EndOfTableBounceBackAtCentre) {
        m_MinScrollPositionInPages = 0.0f;
        m_MaxScrollPositionInPages = m_TableSizeInPages - 1.0f / n;
    } else {
        m_MinScrollPositionInPages = 0.5f - 0.5f / n;
        m_MaxScrollPositionInPages = m_MinScrollPositionInPages + m_TableSizeInPages - 1.0f;
    }
    // A table shorter than a page would put the maximum below the minimum: 3 lines of 5 give 0.4 +
    // 0.6 - 1 = 0. Raising it to 0.4 leaves one resting place and keeps the clamp below valid.
    m_MaxScrollPositionInPages = std::max(m_MaxScrollPositionInPages, m_MinScrollPositionInPages);
    m_ScrollPositionInPages =
        Mathf::Clamp(m_ScrollPositionInPages, m_MinScrollPositionInPages, m_MaxScrollPositionInPages);
    TableDisplayerScrollableBase::InitialiseTableSpecific();
}

void TableDisplayerScrollableTable::TurnOnOffTableSpecific(bool bOn, const std::string& parameterString) {
    if (bOn) {
        // Coasting at zero speed lets the next ProcessScroll settle the list: it springs back if
        // off an end, creeps to a line with the wheel flag, or stops. The position itself is kept
        // from the last time. The buttons stay unclickable until that same call works out their
        // state.
        m_ScrollMode = EScrollModes::eFreeWheel;
        m_FreeWheelSpeedInPagesPerSecond = 0.0f;
        for (IButtonView* button : {m_ButtonUpView, m_ButtonDownView}) {
            if (button != nullptr) {
                button->SetClickableState(false, true);
            }
        }
        m_TouchStationaryTime = 0.0f;
        m_TouchPhaseOld = MouseTouch::EMouseTouchPhase::eMouseTouch_Ended;
    }
    TableDisplayerScrollableBase::TurnOnOffTableSpecific(bOn, parameterString);
}

// Buttons are read first so that a press already moves the list in the same frame.
void TableDisplayerScrollableTable::ProcessTableSpecific(int ticks) {
    ScanScrollButtons();
    ProcessScroll(ticks);
}

// Turns a press into a destination and a signed speed for eButtonPressed. At 0.75 seconds per page
// the speed is 1.33 pages per second, so one line of 5 (0.2 pages) takes 0.15 seconds. The seconds
// per page must not be zero.
void TableDisplayerScrollableTable::ScanScrollButtons() {
    const float n = static_cast<float>(m_NumberOfLinesOnOnePage);
    const float speed = 1.0f / m_DisplayScrollSpeedInSecondsPerPage;
    if (m_ButtonUpView != nullptr && m_ButtonUpView->HasButtonBeenPressed()) {
        m_ButtonPressedStepInPagesPerSecond = -speed;
        m_ButtonPressedDestInPages = m_ScrollPositionInPages - static_cast<float>(m_LinesToScrollOnButtonPress) / n;
        // The destination is held at 0 here. If a glide ends below the minimum, the free wheel
        // mode that follows finds the list off its end and hands it to the spring.
        if (m_ButtonPressedDestInPages <= 0.01f) {
            m_ButtonPressedDestInPages = 0.0f;
        }
        if (m_MenuScrollBar != nullptr) {
            m_MenuScrollBar->ScrollAreaBeingTouched(true);
        }
        m_ScrollMode = EScrollModes::eButtonPressed;
    }
    // Read after the up button, so when both are pressed in one frame the down destination and
    // speed replace the up ones.
    if (m_ButtonDownView != nullptr && m_ButtonDownView->HasButtonBeenPressed()) {
        m_ButtonPressedDestInPages =
            std::min(m_ScrollPositionInPages + static_cast<float>(m_LinesToScrollOnButtonPress) / n,
                     m_MaxScrollPositionInPages);
        m_ButtonPressedStepInPagesPerSecond = speed;
        if (m_MenuScrollBar != nullptr) {
            m_MenuScrollBar->ScrollAreaBeingTouched(true);
        }
        if (m_ButtonPressedDestInPages > 0.0f) {
            m_ScrollMode = EScrollModes::eButtonPressed;
        }
    }
}

// The comparisons are strict: a list resting exactly on either limit counts as inside, otherwise
// it would be sent to the spring for ever.
bool TableDisplayerScrollableTable::IsOffTopOrBottom() const {
    return m_ScrollPositionInPages < m_MinScrollPositionInPages || m_ScrollPositionInPages > m_MaxScrollPositionInPages;
}

// Returns the signed distance to add to get back to the range, 0 when inside it. With a minimum of
// 0.4, a position of 0.1 gives +0.3.
float TableDisplayerScrollableTable::CalcOffEndScrollCorrectionOffset() const {
    if (m_ScrollPositionInPages < m_MinScrollPositionInPages) {
        return m_MinScrollPositionInPages - m_ScrollPositionInPages;
    }
    if (m_MaxScrollPositionInPages < 0.0f) {
        return -m_ScrollPositionInPages;
    }
    if (m_ScrollPositionInPages > m_MaxScrollPositionInPages) {
        return m_MaxScrollPositionInPages - m_ScrollPositionInPages;
    }
    return 0.0f;
}

// The distance in lines from the position to the nearest line, a half going to the even line.
float TableDisplayerScrollableTable::NearestLineOffset() const {
    const float x = (m_ScrollPositionInPages - m_MinScrollPositionInPages) * static_cast<float>(m_NumberOfLinesOnOnePage);
    return x - std::nearbyint(x);
}

// The offset is in lines and the position in pages, hence the division. With 5 lines and a minimum
// of 0.4, position 0.83 is 2.15 lines along, so 0.15 / 5 = 0.03 is taken off and the list lands on
// 0.8.
void TableDisplayerScrollableTable::SnapToNearestLine() {
    m_ScrollPositionInPages -= NearestLineOffset() / static_cast<float>(m_NumberOfLinesOnOnePage);
}

// Keeps the list creeping until a line comes within reach, then locks onto it. Off the ends it
// does nothing, so that drag can slow the list enough for the spring to take over.
void TableDisplayerScrollableTable::WheelOfFortuneStep() {
    if (IsOffTopOrBottom()) {
        return;
    }
    // The floor on the speed stops drag from halting the list between two lines. With the default
    // 0.2 it never falls below 0.1 pages per second here, and a speed of exactly 0 becomes a
    // forward creep.
    const float half = 0.5f * m_WheelOfFortuneMaxGrabSpeedInPagesPerSecond;
    if (std::fabs(m_FreeWheelSpeedInPagesPerSecond) < half) {
        m_FreeWheelSpeedInPagesPerSecond = m_FreeWheelSpeedInPagesPerSecond < 0.0f ? -half : half;
    }
    // Both tests must hold: a fast list passes over lines without catching, and a slow one waits
    // until it is within the grab fraction, by default a tenth of a line.
    if (std::fabs(m_FreeWheelSpeedInPagesPerSecond) < m_WheelOfFortuneMaxGrabSpeedInPagesPerSecond &&
        std::fabs(NearestLineOffset()) < m_WheelOfFortuneLineOffsestGrabFrac) {
        SnapToNearestLine();
        m_ScrollMode = EScrollModes::eNone;
    }
}

// Movement by speed uses the frame time, while drag and the spring are applied once per tick. A
// frame with no ticks therefore still moves a coasting list but does not slow it.
void TableDisplayerScrollableTable::ProcessScroll(int ticks) {
    const float frameSeconds = Engine::ms_TimeUpdateDeltaTime;
    switch (m_ScrollMode) {
        case EScrollModes::eNone:
            if (IsOffTopOrBottom()) {
                m_ScrollMode = EScrollModes::eOffTableEndSpringBack;
            }
            break;
        case EScrollModes::eButtonPressed: {
            m_ScrollPositionInPages += m_ButtonPressedStepInPagesPerSecond * frameSeconds;
            // The direction of the step decides which side of the destination counts as arrived,
            // so a long frame that overshoots is still caught and set back exactly onto it.
            const bool arrived = m_ButtonPressedStepInPagesPerSecond >= 0.0f
                                     ? m_ScrollPositionInPages >= m_ButtonPressedDestInPages
                                     : m_ScrollPositionInPages <= m_ButtonPressedDestInPages;
            if (arrived) {
                m_ButtonPressedStepInPagesPerSecond = 0.0f;
                m_ScrollPositionInPages = m_ButtonPressedDestInPages;
                // Goes through free wheel at zero speed rather than straight to rest, so that the
                // spring or the wheel can still correct where the glide ended.
                m_ScrollMode = EScrollModes::eFreeWheel;
                m_FreeWheelSpeedInPagesPerSecond = 0.0f;
            }
            break;
        }
        case EScrollModes::eLockedToFinger:
            break;
        case EScrollModes::eOffTableEndSpringBack:
            for (int tick = 0; tick < ticks; ++tick) {
                const float correction = CalcOffEndScrollCorrectionOffset();
                // Each tick closes a fixed part of the remaining gap: at strength 0.1, a gap of
                // 0.3 shrinks by 0.03, then by 0.027.
                m_ScrollPositionInPages += correction * m_EndOfTableBounceBackStrength;
                // The gap is the one measured before this tick's move, so a small remainder can be
                // left. The eNone case still sees that as off the end and restarts the spring,
                // closing it over later frames; the wheel snaps to a line at once.
                if (std::fabs(correction) < d_DistanceOffTableEndAllowedInPages) {
                    m_ScrollMode = EScrollModes::eNone;
                    if (m_WheelOfFortuneFlag) {
                        SnapToNearestLine();
                    }
                }
            }
            break;
        case EScrollModes::eFreeWheel: {
            m_ScrollPositionInPages += m_FreeWheelSpeedInPagesPerSecond * frameSeconds;
            const bool offEnd = IsOffTopOrBottom();
            float drag = offEnd ? m_DragFactorOffEnd : m_DragFactor;
            if (drag > d_DragFactorLimit) {
                drag = d_DragFactorCap;
            }
            // At the default 0.94 per tick, a speed of 1 page per second drops below the 0.06
            // stopping speed after 46 ticks.
            for (int tick = 0; tick < ticks; ++tick) {
                m_FreeWheelSpeedInPagesPerSecond *= drag;
            }
            // Tested before the wheel and the ordinary stop, so a list beyond its end turns back
            // and does not come to rest there.
            if (offEnd && std::fabs(m_FreeWheelSpeedInPagesPerSecond) < m_MinFreeWheelSpeedOffEndInPPS) {
                m_ScrollMode = EScrollModes::eOffTableEndSpringBack;
            } else if (m_WheelOfFortuneFlag) {
                WheelOfFortuneStep();
            } else if (std::fabs(m_FreeWheelSpeedInPagesPerSecond) < m_MinFreeWheelSpeedInPPS) {
                m_ScrollMode = EScrollModes::eNone;
            }
            break;
        }
        case EScrollModes::eAutoScrollToDestination: {
            const float distance = m_AutoScroll_ScrollPositionDestinationInPages - m_ScrollPositionInPages;
            // An ease-out: at factor 1 and a sixtieth of a second per frame, each frame covers 3 /
            // 60 = 5% of what is left. That alone would never quite arrive, so within a tenth of a
            // line the position is set to the destination.
            m_ScrollPositionInPages += m_AutoScroll_SpeedFrac * distance * 3.0f * frameSeconds;
            if (std::fabs(distance * static_cast<float>(m_NumberOfLinesOnOnePage)) < 0.1f) {
                m_ScrollMode = EScrollModes::eNone;
                m_ScrollPositionInPages = m_AutoScroll_ScrollPositionDestinationInPages;
            }
            break;
        }
    }
    // Refreshed in each mode after the move, so the button leading past a limit goes dead as soon
    // as the list reaches it.
    if (m_ButtonUpView != nullptr) {
        m_ButtonUpView->SetClickableState(m_ScrollPositionInPages > m_MinScrollPositionInPages, true);
    }
    if (m_ButtonDownView != nullptr) {
        m_ButtonDownView->SetClickableState(m_ScrollPositionInPages < m_MaxScrollPositionInPages, true);
    }
}

void TableDisplayerScrollableTable::ProcessTouchControlsTableSpecific(float frameSeconds,
                                                                      const TouchScreen::TouchScreenInfo& info) {
    using EPhase = MouseTouch::EMouseTouchPhase;
    const bool touched = info.phase == EPhase::eMouseTouch_Moved || info.phase == EPhase::eMouseTouch_Stationary;
    if (m_MenuScrollBar != nullptr) {
        m_MenuScrollBar->ScrollAreaBeingTouched(touched);
    }
    m_TouchStationaryTime = info.phase == EPhase::eMouseTouch_Stationary ? m_TouchStationaryTime + frameSeconds : 0.0f;
    // A button glide is not interrupted by touch, so the tap that pressed the button cannot also
    // drag the list. Other modes, including an automatic scroll, give way to the finger.
    if (m_ScrollMode != EScrollModes::eButtonPressed) {
        if (touched) {
            const float screen = static_cast<float>(m_ScrollLeftRightFlag ? Engine::GetScreenWidth()
                                                                          : Engine::GetScreenHeight());
            const float along =
                m_ScrollLeftRightFlag ? info.deltaThisFrameAsScreenFrac.x : info.deltaThisFrameAsScreenFrac.y;
            // Converts screen fractions to pages of the window: 0.1 of a 1000 pixel screen over a
            // 500 pixel window is 0.2 pages. A window size of zero gives no movement instead of a
            // division by zero.
            const float moved = m_ScrollingWidowSizeInPixels > 0.0f ? along * (screen / m_ScrollingWidowSizeInPixels)
                                                                    : 0.0f;
            m_ScrollPositionInPages += moved;
            // A finger held still keeps the last speed, so a release after a pause still coasts.
            if (info.phase == EPhase::eMouseTouch_Moved && frameSeconds > 0.0f) {
                m_FreeWheelSpeedInPagesPerSecond = moved / frameSeconds;
            }
            m_ScrollMode = EScrollModes::eLockedToFinger;
        } else if (info.phase == EPhase::eMouseTouch_Ended && m_TouchPhaseOld != EPhase::eMouseTouch_Ended) {
            m_ScrollMode = EScrollModes::eFreeWheel;
        }
    }
    m_TouchPhaseOld = info.phase;
}

void TableDisplayerScrollableTable::StartAutoScroll(int line, float speedFrac) {
    m_AutoScroll_SpeedFrac = speedFrac;
    m_ScrollMode = EScrollModes::eAutoScrollToDestination;
    m_AutoScroll_ScrollPositionDestinationInPages =
        Mathf::Clamp(static_cast<float>(line) / static_cast<float>(m_NumberOfLinesOnOnePage),
                     m_MinScrollPositionInPages, m_MaxScrollPositionInPages);
}

void TableDisplayerScrollableTable::SetTableLineAtCentre(int displayPosition) {
    StartAutoScroll(displayPosition, 1.0f);
}

void TableDisplayerScrollableTable::PassTableSpecificDataVirtual(const std::any& data) {
    int line = 0;
    int speedStep = 0;
    // The pointer form of any_cast yields null on a type mismatch instead of throwing, so the
    // types are tried in turn.
    if (const auto* pair = std::any_cast<std::array<int, 2>>(&data)) {
        line = (*pair)[0];
        speedStep = (*pair)[1];
    } else if (const auto* list = std::any_cast<std::vector<int>>(&data); list != nullptr && list->size() >= 2) {
        line = (*list)[0];
        speedStep = (*list)[1];
    } else {
        // Anything else is not data for a list.
        return;
    }
    // Step 3 gives a factor of 0.7. The step has to stay below 10, since a factor of 0 would never
    // close the distance.
    StartAutoScroll(line, 1.0f - 0.1f * static_cast<float>(speedStep));
}

int TableDisplayerScrollableTable::GetTableLineAtCenterTableSpecific(bool& stationary) {
    stationary = m_ScrollMode == EScrollModes::eNone;
    const float n = static_cast<float>(m_NumberOfLinesOnOnePage);
    return static_cast<int>((m_ScrollPositionInPages + 0.5f / n) * n);
}

void TableDisplayerScrollableTable::HandleScrollPositionTableSpecific() {
    if (m_MenuScrollBar == nullptr) {
        return;
    }
    // A list whose end is its start has nowhere to scroll: the thumb stays at the start.
    const float range = m_MaxScrollPositionInPages - m_MinScrollPositionInPages;
    // Clamped because the position may be beyond an end while dragged or springing; the indicator
    // then stays at that end.
    const float fraction = range > 0.0f ? Clamp01((m_ScrollPositionInPages - m_MinScrollPositionInPages) / range) : 0.0f;
    m_LastIndicatorPosition = fraction;
    m_MenuScrollBar->SetPosition(fraction, false);
}

// Nothing is clamped, so a position off the end is left for ProcessScroll to act on. The speed
// matters only in eFreeWheel, and modes with a destination use the one last stored.
void TableDisplayerScrollableTable::SetScrollState(float positionInPages, EScrollModes mode,
                                                   float speedInPagesPerSecond) {
    m_ScrollPositionInPages = positionInPages;
    m_ScrollMode = mode;
    m_FreeWheelSpeedInPagesPerSecond = speedInPagesPerSecond;
}

}  // namespace zp
