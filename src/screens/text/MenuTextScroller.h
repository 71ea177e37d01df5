// A long text shown a page at a time: one word-wrapped main text element and a title element,
// filled from two text assets at turn-on, moved up by whole or fractional pages with the up and
// down buttons or by the automatic scroll, whose end (after its end delay) ends the screen. A
// component on the scroller's object; the text elements and buttons are scene objects it drives.
#pragma once

#include "platform/scene/Handle.h"
#include "screens/text/MenuTextScrollerBase.h"
#include "screens/text/TextAsset.h"

#include <memory>
#include <string>
#include <string_view>

namespace zp {

class TextureText2D3D;

class MenuTextScroller : public CloneableComponent<MenuTextScroller, MenuTextScrollerBase> {
public:
    static constexpr int d_WidthOfTextInCharsDefault = 55;
    // How far short of a whole page a position still counts as on it when a button steps.
    static constexpr float d_PageStepSlackInPages = 0.1f;

    MenuTextScroller() = default;
    MenuTextScroller(const MenuTextScroller& other);

    // ---- IMenuTextScroller ----
    // The text, formatted as the main text asset is at turn-on, into the main element.
    void SetTitleText(const std::string& text) override;
    // The text as it is into the main element.
    void SetMainText(const std::string& text) override;

    // ---- Driven by the screen ----
    void TurnOnOff(bool bOn, const std::string& parameterString) override;

    // ---- Steps ----
    void ScrollDown() override;
    void ScrollUp() override;
    void PressedEvent(EDirection direction) override;
    bool IsAtLimit(EDirection direction) const override;
    // Target distance - 1 (the last page's position), from now + the delay on.
    void ScrollDownAuto(float fScrollSpeedInPagesPerSecond, float distanceToScrollInPages,
                        float delayToScrollStartInSeconds, bool bAutoQuitAtScrollEnd) override;

    // Where a button step from a position goes: the next or previous page, within 0 and the last
    // page's position (m_TotalNumberOfPages - 1).
    float CalcButtonDestination(EDirection direction, float positionInPages) const;
    // "#" as line breaks, then wrapped to m_WidthOfTextInChars characters a line.
    std::string FormatMainText(std::string_view text) const;

    // ---- Scene data ----
    float m_TotalNumberOfPages = 1.0f;
    int m_WidthOfTextInChars = d_WidthOfTextInCharsDefault;
    Handle<TextureText2D3D> m_TitleTextTT;
    Handle<TextureText2D3D> m_MainTextTT;
    std::shared_ptr<const TextAsset> m_TitleTextAsset;  // optional
    std::shared_ptr<const TextAsset> m_MainTextAsset;   // optional

protected:
    void RemapReferences(const CloneMap& map) override;
    void ProcessButtons() override;

private:
    void StepByButton(EDirection direction);
    void SetButtonStates();
};

}  // namespace zp
