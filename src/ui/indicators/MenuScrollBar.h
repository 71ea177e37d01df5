// A scroll bar: a thumb sized to the share of the content in view slides along its track, moving
// at once or smoothly, and can fade away while nothing moves (fully visible for 4/3 s after the
// last touch, gone after 2 s). Scrolling tables drive it as an ITablePositionIndicator. A
// component on the bar's object; the thumb and the track are text widgets of its tree, the thumb
// mesh spanning 2 local units along x at scale 1.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/indicators/ITablePositionIndicator.h"

namespace zp {

class TextureText2D3D;

class MenuScrollBar : public CloneableComponent<MenuScrollBar>, public ITablePositionIndicator {
public:
    static constexpr float d_FadeOutWhenStationaryAlphaSetWhenTouched = 3.0f;
    static constexpr float d_FadeOutWhenStationaryFadeOutSpeedMultiplier = 1.5f;

    MenuScrollBar() = default;
    MenuScrollBar(const MenuScrollBar& other);
    void RemapReferences(const CloneMap& map) override;

    // --- ITablePositionIndicator ---
    void TurnOnOffManually(bool bOn) override;
    void ScrollAreaBeingTouched(bool touched) override;
    void SetSizeInPages(float pages) override;
    // position: a fraction 0 to 1 of the scroll range (clamped).
    void SetPosition(float position, bool snap) override;

    // Thumb and track take their creation colours with the creation alpha times a.
    void SetAlpha(float alpha);
    // The per-frame step while on (smooth movement, then the stationary fade).
    void Tick();

    float GetSizeInPages() const { return m_ScrollBarSizeInPages; }
    float GetMovementAmount() const { return m_BarMovementAmountInWorldUnits; }
    float GetOpacityFrac() const { return m_OpacityFrac; }
    float GetThumbX() const;
    float GetThumbScaleX() const;
    float GetDestinationX() const { return m_SmoothChange_DestXPos; }

    // Editor data.
    Handle<TextureText2D3D> m_TextureTextFill;
    Handle<TextureText2D3D> m_TextureTextBG;
    bool m_FadeOutWhenStationary = false;
    bool m_SmoothChange = false;
    float m_SmoothChangeSpeedInPagesPerSecond = 3.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    bool HasSomethingToScroll() const { return m_ScrollBarSizeInPages > 1.0f; }
    void PlaceThumb(float x);

    Color m_TextureColorOriginalFill;
    Color m_TextureColorFill;
    Color m_TextureColorOriginalBG;
    Color m_TextureColorBG;
    Vector3 m_FillScaleCurrent{1.0f, 1.0f, 1.0f};
    float m_ScrollBarSizeInPages = 0.0f;
    Vector3 m_PosOriginal;
    float m_BarMovementAmountInWorldUnits = 0.0f;
    float m_OpacityFrac = 0.0f;
    float m_SmoothChange_CurrXPos = 0.0f;
    float m_SmoothChange_DestXPos = 0.0f;
    bool m_OnFlag = false;
};

}  // namespace zp
