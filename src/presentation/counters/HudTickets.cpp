/*
 * Gives the like counter its ticket side: the count comes from the wallet through an override, and
 * an increase or decrease redraws before it triggers its own animation. Position queries go
 * through the pivot text's transform and fall back to the counter's object.
 */
#include "presentation/counters/HudTickets.h"

#include "platform/scene/Transform.h"
#include "profile/progress/WalletAndInventory.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

HudTickets::HudTickets(const HudTickets& other)
    : CloneableComponent(other),
      m_MainPivotTT(other.m_MainPivotTT),
      m_NumTicketsTextTT(other.m_NumTicketsTextTT),
      m_NumTicketsTextTTShadow(other.m_NumTicketsTextTTShadow) {}

void HudTickets::RemapReferences(const CloneMap& map) {
    m_MainPivotTT = map.Map(m_MainPivotTT);
    m_NumTicketsTextTT = map.Map(m_NumTicketsTextTT);
    m_NumTicketsTextTTShadow = map.Map(m_NumTicketsTextTTShadow);
}

int HudTickets::CountOf(const WalletAndInventory& wallet) const {
    return wallet.TicketsGetNumTickets();
}

void HudTickets::UpdateDisplayFromInventoryIncrease() {
    Redraw();
    TriggerAnimation(d_TriggerAdded);
}

void HudTickets::UpdateDisplayFromInventoryDecrease() {
    Redraw();
    TriggerAnimation(d_TriggerUsed);
}

Transform* HudTickets::GetTransformPivot() const {
    if (TextureText2D3D* pivot = m_MainPivotTT.Get()) {
        return &pivot->GetTransform();
    }
    // Before the counter is awake there is no fallback, so callers must expect null; GetPosition
    // turns that into a default vector.
    return IsAwake() ? &GetTransform() : nullptr;
}

Vector3 HudTickets::GetPosition() const {
    const Transform* pivot = GetTransformPivot();
    return pivot != nullptr ? pivot->GetPosition() : Vector3();
}

}  // namespace zp
