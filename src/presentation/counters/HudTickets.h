// The ticket counter: the wallet's tickets, with an animation when they are added or used. A
// component on the counter's object (the front end's main panel holds it).
#pragma once

#include "platform/scene/Handle.h"
#include "presentation/counters/HudSwitchedCounter.h"

namespace zp {

class TextureText2D3D;
class Transform;

class HudTickets : public CloneableComponent<HudTickets, HudSwitchedCounter> {
public:
    static constexpr const char* d_TypeName = "HudTickets";
    static constexpr const char* d_TriggerAdded = "TicketsAdded";
    static constexpr const char* d_TriggerUsed = "TicketsUsed";

    HudTickets() = default;
    HudTickets(const HudTickets& other);
    void RemapReferences(const CloneMap& map) override;

    // ---- Scene data ----
    // The text mesh whose transform is the counter's pivot.
    Handle<TextureText2D3D> m_MainPivotTT;
    Handle<TextureText2D3D> m_NumTicketsTextTT;
    Handle<TextureText2D3D> m_NumTicketsTextTTShadow;

    void UpdateDisplayFromInventoryIncrease();
    void UpdateDisplayFromInventoryDecrease();
    // The pivot's world position and transform (the counter's object without a pivot).
    Vector3 GetPosition() const;
    Transform* GetTransformPivot() const;

protected:
    int CountOf(const WalletAndInventory& wallet) const override;
    TextureText2D3D* GetCountText() const override { return m_NumTicketsTextTT.Get(); }
    TextureText2D3D* GetCountTextShadow() const override { return m_NumTicketsTextTTShadow.Get(); }
};

}  // namespace zp
