/*
 * Shows the remaining extra lives as a row of icons, lit from the first one up to the current
 * count. InitOnLevelLoad stores the counts, Reset refills them, and ReduceLives takes one away
 * with an effect and a sound. The count changes whether or not the display is on; the icons are
 * redrawn only while it is.
 */
#include "presentation/counters/HudLives.h"

#include "app/root/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "ui/text/EffectControllerSimple.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

HudLives::HudLives(const HudLives& other)
    : CloneableComponent(other),
      ISwitchable(other),
      m_ScaleAdjustGO(other.m_ScaleAdjustGO),
      m_LivesTTs(other.m_LivesTTs),
      m_LifeUsedEffectController(other.m_LifeUsedEffectController) {}

void HudLives::RemapReferences(const CloneMap& map) {
    m_ScaleAdjustGO = map.Map(m_ScaleAdjustGO);
    for (Handle<TextureText2D3D>& icon : m_LivesTTs) {
        icon = map.Map(icon);
    }
    m_LifeUsedEffectController = map.Map(m_LifeUsedEffectController);
}

void HudLives::InitOnLevelLoad(int numExtraLivesPerFrame, int numExtraLivesCurrent) {
    // Only the numbers are stored; the icons follow at the next Redraw, for example when the
    // display is switched on.
    m_NumExtraLivesPerFrame = numExtraLivesPerFrame;
    m_NumExtraLivesCurrent = numExtraLivesCurrent;
}

void HudLives::Reset() {
    m_NumExtraLivesCurrent = m_NumExtraLivesPerFrame;
    if (m_OnFlag) {
        Redraw();
    }
}

void HudLives::Redraw() {
    for (std::size_t i = 0; i < m_LivesTTs.size(); ++i) {
        if (TextureText2D3D* icon = m_LivesTTs[i].Get()) {
            // With 2 lives, icons 0 and 1 light and the rest go out. Comparing as int matters
            // because the count can be negative: -1 then lights none, whereas an unsigned
            // comparison would light them all.
            icon->TurnOnOffManually(static_cast<int>(i) < m_NumExtraLivesCurrent);
        }
    }
}

void HudLives::TurnOnOffManually(bool bOn) {
    m_OnFlag = bOn;
    if (bOn) {
        Redraw();
        return;
    }
    for (Handle<TextureText2D3D>& icon : m_LivesTTs) {
        if (TextureText2D3D* tt = icon.Get()) {
            tt->TurnOnOffManually(false);
        }
    }
}

void HudLives::TurnOnOff(bool bOn, const std::string& commaSeperatedGameSpecificParameterString) {
    (void)commaSeperatedGameSpecificParameterString;
    TurnOnOffManually(bOn);
}

void HudLives::SetVisible(bool visibleFlag) {
    for (Handle<TextureText2D3D>& icon : m_LivesTTs) {
        if (TextureText2D3D* tt = icon.Get()) {
            tt->SetVisible(visibleFlag);
        }
    }
}

int HudLives::ReduceLives() {
    --m_NumExtraLivesCurrent;
    // A display switched off keeps its icons off.
    if (m_OnFlag) {
        Redraw();
    }
    // Taking a life at zero gives -1, which tells the caller that none was left. No icon went out,
    // so there is no effect or sound, and the return also keeps a negative number from becoming an
    // index.
    if (m_NumExtraLivesCurrent < 0) {
        return m_NumExtraLivesCurrent;
    }
    // The icon that just went out.
    const auto index = static_cast<std::size_t>(m_NumExtraLivesCurrent);
    EffectControllerSimple* effect = m_LifeUsedEffectController.Get();
    // After the decrement the count equals the index of the lost icon: going from 3 to 2 puts out
    // icon 2. A level may grant more lives than there are icons, and the bounds test then skips
    // the effect while the sound still plays.
    if (effect != nullptr && index < m_LivesTTs.size()) {
        if (TextureText2D3D* icon = m_LivesTTs[index].Get()) {
            effect->SetPosition(icon->GetTransform().GetLocalPosition());
        }
        effect->Trigger(d_LifeUsedTrigger, false);
    }
    if (Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->PlaySFXOneShot(d_LifeLostSound, 1.0f, -1, false, 1.0f);
    }
    return m_NumExtraLivesCurrent;
}

void HudLives::SetNormalScale() {
    if (SceneObject* scaled = m_ScaleAdjustGO.Get()) {
        scaled->GetTransform().SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
    }
}

void HudLives::SetNormalSmallHudScale() {
    if (SceneObject* scaled = m_ScaleAdjustGO.Get()) {
        scaled->GetTransform().SetLocalScale(Vector3(d_SmallHudScale, d_SmallHudScale, d_SmallHudScale));
    }
}

}  // namespace zp
