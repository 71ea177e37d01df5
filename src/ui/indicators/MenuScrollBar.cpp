/*
 * Drives a thumb and a track widget from a page count and a scroll fraction. SetSizeInPages sets
 * the thumb's width and travel, so it must run before SetPosition, which does nothing while the
 * content fits one page. SetPosition either places the thumb at once or sets a destination that
 * Tick approaches each frame. Tick also counts the opacity down when the stationary fade is on,
 * and SetAlpha turns that into colours based on those recorded in Awake.
 */
#include "ui/indicators/MenuScrollBar.h"

#include "app/root/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/text/TextureText2D3D.h"

#include <algorithm>
#include <cmath>

namespace zp {

// Only editor data is copied; the colours, scale and position are recorded again when the copy
// wakes.
MenuScrollBar::MenuScrollBar(const MenuScrollBar& other)
    : CloneableComponent(other),
      m_TextureTextFill(other.m_TextureTextFill),
      m_TextureTextBG(other.m_TextureTextBG),
      m_FadeOutWhenStationary(other.m_FadeOutWhenStationary),
      m_SmoothChange(other.m_SmoothChange),
      m_SmoothChangeSpeedInPagesPerSecond(other.m_SmoothChangeSpeedInPagesPerSecond) {}

void MenuScrollBar::RemapReferences(const CloneMap& map) {
    m_TextureTextFill = map.Map(m_TextureTextFill);
    m_TextureTextBG = map.Map(m_TextureTextBG);
}

namespace {

// The widget's colour at creation: its own once it has woken, else its renderer's material, which
// it takes its colour from when it wakes (the bar may wake before its children).
Color CreationColour(const TextureText2D3D& widget) {
    if (widget.IsAwake()) {
        return widget.GetColour();
    }
    const MeshRenderer* renderer = widget.GetSceneObject().GetComponent<MeshRenderer>();
    const std::shared_ptr<Material> material = renderer != nullptr ? renderer->GetSharedMaterial() : nullptr;
    // Without a renderer or material the colour falls back to opaque white.
    return material ? material->m_Color : Color(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace

void MenuScrollBar::Awake() {
    if (const TextureText2D3D* fill = m_TextureTextFill.Get()) {
        m_TextureColorOriginalFill = CreationColour(*fill);
        m_FillScaleCurrent = fill->GetTransform().GetLocalScale();
        m_PosOriginal = fill->GetTransform().GetLocalPosition();
    }
    if (const TextureText2D3D* bg = m_TextureTextBG.Get()) {
        m_TextureColorOriginalBG = CreationColour(*bg);
    }
    // The working colours are applied only by the stationary fade; until then the widgets keep
    // their own.
    m_TextureColorFill = m_TextureColorOriginalFill;
    m_TextureColorFill.a = 0.0f;
    m_TextureColorBG = m_TextureColorOriginalBG;
    m_TextureColorBG.a = 0.0f;
    // Current and destination start equal at the thumb's own x, so smooth movement has no distance
    // to cover before the first SetPosition.
    m_SmoothChange_CurrXPos = m_PosOriginal.x;
    m_SmoothChange_DestXPos = m_PosOriginal.x;
    SetEnabled(false);
}

float MenuScrollBar::GetThumbX() const {
    const TextureText2D3D* fill = m_TextureTextFill.Get();
    return fill != nullptr ? fill->GetTransform().GetLocalPosition().x : 0.0f;
}

float MenuScrollBar::GetThumbScaleX() const {
    const TextureText2D3D* fill = m_TextureTextFill.Get();
    return fill != nullptr ? fill->GetTransform().GetLocalScale().x : 0.0f;
}

void MenuScrollBar::TurnOnOffManually(bool bOn) {
    // Remembered apart from the widgets' own state, so SetSizeInPages can tell a bar that is off
    // from one hidden because nothing scrolls.
    m_OnFlag = bOn;
    if (bOn) {
        m_OpacityFrac = d_FadeOutWhenStationaryAlphaSetWhenTouched;
    }
    if (TextureText2D3D* fill = m_TextureTextFill.Get()) {
        fill->TurnOnOffManually(bOn);
    }
    if (TextureText2D3D* bg = m_TextureTextBG.Get()) {
        bg->TurnOnOffManually(bOn);
    }
    SetEnabled(bOn);
}

void MenuScrollBar::ScrollAreaBeingTouched(bool touched) {
    // A false value changes nothing and the countdown goes on in Tick, so a lasting touch has to
    // be reported repeatedly to keep the bar visible.
    if (touched) {
        // The value lies above 1 to act as a hold time: one second later it is 1.5, which Tick
        // still clamps to full alpha.
        m_OpacityFrac = d_FadeOutWhenStationaryAlphaSetWhenTouched;
    }
}

void MenuScrollBar::SetSizeInPages(float pages) {
    m_ScrollBarSizeInPages = pages;
    TextureText2D3D* fill = m_TextureTextFill.Get();
    TextureText2D3D* bg = m_TextureTextBG.Get();
    // Returning here also keeps a page count of 0 out of the divisions below.
    if (!HasSomethingToScroll()) {
        if (fill != nullptr) {
            fill->TurnOnOffManually(false);
        }
        if (bg != nullptr) {
            bg->TurnOnOffManually(false);
        }
        return;
    }
    // A table that grows past one page while the bar is on shows the bar again.
    if (m_OnFlag) {
        if (fill != nullptr) {
            fill->TurnOnOffManually(true);
        }
        if (bg != nullptr) {
            bg->TurnOnOffManually(true);
        }
    }
    // With 4 pages the thumb's scale is 0.25 and its travel 0.75 either side of 0. Its half width
    // is then 0.25, so at the far end its edge reaches exactly 1. The y and z scale stay as Awake
    // found them.
    m_FillScaleCurrent.x = 1.0f / pages;
    if (fill != nullptr) {
        fill->GetTransform().SetLocalScale(m_FillScaleCurrent);
    }
    // The thumb spans 2 local units at scale 1, so this movement keeps it inside the track.
    m_BarMovementAmountInWorldUnits = 1.0f - 1.0f / pages;
}

void MenuScrollBar::PlaceThumb(float x) {
    if (TextureText2D3D* fill = m_TextureTextFill.Get()) {
        // The x is an absolute local coordinate, not an offset from the original x; y and z keep
        // their original values.
        fill->GetTransform().SetLocalPosition(Vector3(x, m_PosOriginal.y, m_PosOriginal.z));
    }
}

void MenuScrollBar::SetPosition(float position, bool snap) {
    if (!HasSomethingToScroll()) {
        return;
    }
    const float movement = m_BarMovementAmountInWorldUnits;
    // Maps 0..1 onto -movement..+movement: with 4 pages, position 0.25 gives 0.25 * 0.75 * 2 -
    // 0.75 = -0.375.
    const float x = std::clamp(position, 0.0f, 1.0f) * movement * 2.0f - movement;
    if (!m_SmoothChange) {
        m_SmoothChange_CurrXPos = x;
        m_SmoothChange_DestXPos = x;
        PlaceThumb(x);
        return;
    }
    // Without snap only the destination changes here, and Tick brings the thumb to it.
    m_SmoothChange_DestXPos = x;
    if (snap) {
        m_SmoothChange_CurrXPos = x;
        PlaceThumb(x);
    }
}

void MenuScrollBar::SetAlpha(float alpha) {
    m_TextureColorFill = m_TextureColorOriginalFill;
    // Scaling the recorded alpha rather than the current one keeps repeated calls from
    // compounding: an original 0.8 at alpha 0.5 gives 0.4 each time.
    m_TextureColorFill.a = m_TextureColorOriginalFill.a * alpha;
    m_TextureColorBG = m_TextureColorOriginalBG;
    m_TextureColorBG.a = m_TextureColorOriginalBG.a * alpha;
    if (TextureText2D3D* fill = m_TextureTextFill.Get()) {
        fill->SetColour(m_TextureColorFill);
    }
    if (TextureText2D3D* bg = m_TextureTextBG.Get()) {
        bg->SetColour(m_TextureColorBG);
    }
}

void MenuScrollBar::Tick() {
    const float dt = Engine::ms_TimeUpdateDeltaTime;
    if (m_SmoothChange && HasSomethingToScroll()) {
        // Dividing by the page count slows the thumb for long content. At speed 3 with 4 pages it
        // moves 0.75 units a second, so the full travel of 1.5 takes 2 seconds.
        const float step = m_SmoothChangeSpeedInPagesPerSecond * dt / m_ScrollBarSizeInPages;
        const float distance = m_SmoothChange_DestXPos - m_SmoothChange_CurrXPos;
        // Landing on the destination when the step is longer than the distance left prevents the
        // thumb from swinging back and forth around it.
        if (step > std::fabs(distance)) {
            m_SmoothChange_CurrXPos = m_SmoothChange_DestXPos;
        } else {
            m_SmoothChange_CurrXPos += distance > 0.0f ? step : -step;
        }
        PlaceThumb(m_SmoothChange_CurrXPos);
    }
    if (m_FadeOutWhenStationary) {
        m_OpacityFrac -= dt * d_FadeOutWhenStationaryFadeOutSpeedMultiplier;
        // Below 0 the bar is simply gone; a negative alpha means nothing more.
        SetAlpha(std::clamp(m_OpacityFrac, 0.0f, 1.0f));
    }
}

void MenuScrollBar::Update() { Tick(); }

}  // namespace zp
