/*
 * Moves a text through pages counted from 0, so the last page is m_TotalNumberOfPages - 1. Turning
 * on sets the texts, resets the scroll, may start an automatic one and then updates the buttons.
 * Button presses, direction events and the two direct scroll calls share one step method, which
 * picks a whole page as destination and passes it to StartScroll.
 */
#include "screens/text/MenuTextScroller.h"

#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "ui/buttons/IButtonView.h"
#include "ui/text/TextureText2D3D.h"

#include <algorithm>
#include <cmath>

namespace zp {

MenuTextScroller::MenuTextScroller(const MenuTextScroller& other)
    : CloneableComponent<MenuTextScroller, MenuTextScrollerBase>(other),
      m_TotalNumberOfPages(other.m_TotalNumberOfPages),
      m_WidthOfTextInChars(other.m_WidthOfTextInChars),
      m_TitleTextTT(other.m_TitleTextTT),
      m_MainTextTT(other.m_MainTextTT),
      m_TitleTextAsset(other.m_TitleTextAsset),
      m_MainTextAsset(other.m_MainTextAsset) {}

void MenuTextScroller::RemapReferences(const CloneMap& map) {
    MenuTextScrollerBase::RemapReferences(map);
    // Until this runs, a copy's handles still name the source's text objects, and setting its text
    // would change the source's display.
    m_TitleTextTT = map.Map(m_TitleTextTT);
    m_MainTextTT = map.Map(m_MainTextTT);
}

std::string MenuTextScroller::FormatMainText(std::string_view text) const {
    std::string lines(text);
    // Breaks go in before the wrapping, so "Hello#World" reaches AddCRsToString already as two
    // lines.
    std::replace(lines.begin(), lines.end(), '#', Engine::d_NewLineChar);
    return ZanthUtils::AddCRsToString(lines, m_WidthOfTextInChars, "");
}

void MenuTextScroller::SetTitleText(const std::string& text) {
    if (TextureText2D3D* main = m_MainTextTT.Get()) {
        main->SetText(FormatMainText(text), true);
    }
}

// Takes the text as it is; a caller that wants '#' breaks and wrapping applies FormatMainText
// first, as TurnOnOff does.
void MenuTextScroller::SetMainText(const std::string& text) {
    if (TextureText2D3D* main = m_MainTextTT.Get()) {
        main->SetText(text, true);
    }
}

void MenuTextScroller::TurnOnOff(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    if (!bOn) {
        SetEnabled(false);
        return;
    }
    if (m_TitleTextAsset) {
        if (TextureText2D3D* title = m_TitleTextTT.Get()) {
            title->SetText(m_TitleTextAsset->m_Text, true);
        }
    }
    if (m_MainTextAsset) {
        SetMainText(FormatMainText(m_MainTextAsset->m_Text));
    }
    // The reset comes before StartScroll, so that it cannot undo the new scroll, and before
    // SetButtonStates, which reads the position.
    ResetScroll();
    if (m_AutoScrollFlag) {
        m_bAutoQuitAtScrollEnd = true;
        StartScroll(m_AutoScrollSpeedInPagesPerSecond, m_TotalNumberOfPages - 1.0f,
                    Now() + m_AutoScrollDelayToScrollStartInSeconds);
    }
    SetButtonStates();
    SetEnabled(true);
}

// From rest on page 2, up gives 1 and down gives 3; from 1.5, with a slack under half a page, they
// give 1 and 2. The slack absorbs float error: at 1.9999 a plain trunc would make down stop at 2,
// hardly a move. The clamps keep the result between the first and last page.
float MenuTextScroller::CalcButtonDestination(EDirection direction, float positionInPages) const {
    if (direction == EDirection::eUp) {
        // The mirror of the down step: from rest on page n the previous page, n - 1.
        return std::max(0.0f, std::ceil(positionInPages - d_PageStepSlackInPages) - 1.0f);
    }
    return std::min(m_TotalNumberOfPages - 1.0f, std::trunc(positionInPages + d_PageStepSlackInPages) + 1.0f);
}

void MenuTextScroller::StepByButton(EDirection direction) {
    // The auto-quit flag stays as it was: a step during an automatic scroll can still end the
    // screen when it arrives.
    const float speed = direction == EDirection::eUp ? -m_ButtonScrollStepInPagesPerSecond
                                                     : m_ButtonScrollStepInPagesPerSecond;
    // The step counts from the current position, not the pending destination: a second down press
    // at 1.5 on the way to page 2 still aims for 2.
    StartScroll(speed, CalcButtonDestination(direction, m_ScrollPositionInPagesCurr), Now());
}

void MenuTextScroller::ScrollDown() {
    StepByButton(EDirection::eDown);
}

void MenuTextScroller::ScrollUp() {
    StepByButton(EDirection::eUp);
}

void MenuTextScroller::PressedEvent(EDirection direction) {
    StepByButton(direction);
}

// A one-page text is at both limits at position 0, so neither button is clickable.
bool MenuTextScroller::IsAtLimit(EDirection direction) const {
    if (direction == EDirection::eUp) {
        return m_ScrollPositionInPagesCurr <= 0.0f;
    }
    return m_ScrollPositionInPagesCurr >= m_TotalNumberOfPages - 1.0f;
}

void MenuTextScroller::ScrollDownAuto(float fScrollSpeedInPagesPerSecond, float distanceToScrollInPages,
                                      float delayToScrollStartInSeconds, bool bAutoQuitAtScrollEnd) {
    m_bAutoQuitAtScrollEnd = bAutoQuitAtScrollEnd;
    // The count includes the page on show: 4 gives destination page 3, as TurnOnOff does for four
    // pages.
    StartScroll(fScrollSpeedInPagesPerSecond, distanceToScrollInPages - 1.0f, Now() + delayToScrollStartInSeconds);
}

void MenuTextScroller::SetButtonStates() {
    if (m_ButtonUpView != nullptr) {
        m_ButtonUpView->SetClickableState(!IsAtLimit(EDirection::eUp), true);
    }
    if (m_ButtonDownView != nullptr) {
        m_ButtonDownView->SetClickableState(!IsAtLimit(EDirection::eDown), true);
    }
}

// The two presses are tested separately; if both report one, the down step is started last.
void MenuTextScroller::ProcessButtons() {
    SetButtonStates();
    if (m_ButtonUpView != nullptr && m_ButtonUpView->HasButtonBeenPressed()) {
        StepByButton(EDirection::eUp);
    }
    if (m_ButtonDownView != nullptr && m_ButtonDownView->HasButtonBeenPressed()) {
        StepByButton(EDirection::eDown);
    }
}

}  // namespace zp
