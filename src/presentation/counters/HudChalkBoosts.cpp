/*
 * Supplies the chalk-boost parts that the shared counter base needs: which wallet count to show
 * and which two texts show it. An inventory update redraws the number, fires the matching animator
 * trigger and starts the rings at the pivot. The wallet must already hold the new amount, because
 * Redraw reads it from there.
 */
#include "presentation/counters/HudChalkBoosts.h"

#include "app/root/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "profile/progress/WalletAndInventory.h"
#include "ui/effects/ParticleEffectHandler.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

HudChalkBoosts::HudChalkBoosts(const HudChalkBoosts& other)
    : CloneableComponent(other),
      m_MainPivotGO(other.m_MainPivotGO),
      m_NumChalkBoostsTextTT(other.m_NumChalkBoostsTextTT),
      m_NumChalkBoostsTextTTShadow(other.m_NumChalkBoostsTextTTShadow) {}

// A copied counter still holds the source's handles; each is swapped here for its counterpart in
// the clone.
void HudChalkBoosts::RemapReferences(const CloneMap& map) {
    m_MainPivotGO = map.Map(m_MainPivotGO);
    m_NumChalkBoostsTextTT = map.Map(m_NumChalkBoostsTextTT);
    m_NumChalkBoostsTextTTShadow = map.Map(m_NumChalkBoostsTextTTShadow);
}

int HudChalkBoosts::CountOf(const WalletAndInventory& wallet) const {
    return wallet.ChalkBoostsGetNum();
}

void HudChalkBoosts::UpdateDisplayFromInventoryIncrease() {
    Redraw();
    TriggerAnimation(d_TriggerAdded);
    StartRings();
}

void HudChalkBoosts::UpdateDisplayFromInventoryDecrease() {
    Redraw();
    TriggerAnimation(d_TriggerUsed);
    StartRings();
}

void HudChalkBoosts::StartRings() {
    ParticleEffectHandler* handler = Engine::GetParticleEffectHandlerScene();
    Transform* pivot = GetTransformPivot();
    // Without a particle handler or a pivot the rings are skipped, while the number and animation
    // still change.
    if (handler != nullptr && pivot != nullptr) {
        handler->StartEffect(d_RingsEffectName, pivot, d_RingsEffectZOffset, 0.0f, false);
    }
}

void HudChalkBoosts::SetVisible(bool visibleFlag) {
    // The list is filled in the base's Awake, so an earlier call changes nothing.
    for (TextureText2D3D* tt : m_TTs) {
        tt->SetVisible(visibleFlag);
    }
}

Transform* HudChalkBoosts::GetTransformPivot() const {
    if (SceneObject* pivot = m_MainPivotGO.Get()) {
        return &pivot->GetTransform();
    }
    return IsAwake() ? &GetTransform() : nullptr;
}

Vector3 HudChalkBoosts::GetPosition() const {
    const Transform* pivot = GetTransformPivot();
    return pivot != nullptr ? pivot->GetPosition() : Vector3();
}

}  // namespace zp
