// The chalk-boost counter: the wallet's chalk boosts, with an animation and the rings effect when
// they are added or used. A component on the counter's object (the main panel and the head-up
// display each hold one).
#pragma once

#include "platform/scene/Handle.h"
#include "presentation/counters/HudSwitchedCounter.h"

namespace zp {

class SceneObject;
class TextureText2D3D;
class Transform;

class HudChalkBoosts : public CloneableComponent<HudChalkBoosts, HudSwitchedCounter> {
public:
    static constexpr const char* d_TypeName = "HudChalkBoosts";
    static constexpr const char* d_TriggerAdded = "ChalkBoostsAdded";
    static constexpr const char* d_TriggerUsed = "ChalkBoostsUsed";
    static constexpr const char* d_RingsEffectName = "HudItemUsedRings";
    static constexpr float d_RingsEffectZOffset = -0.5f;

    HudChalkBoosts() = default;
    HudChalkBoosts(const HudChalkBoosts& other);
    void RemapReferences(const CloneMap& map) override;

    // ---- Scene data ----
    Handle<SceneObject> m_MainPivotGO;
    Handle<TextureText2D3D> m_NumChalkBoostsTextTT;
    Handle<TextureText2D3D> m_NumChalkBoostsTextTTShadow;

    void UpdateDisplayFromInventoryIncrease();
    void UpdateDisplayFromInventoryDecrease();
    // Every gathered widget's visibility, the on/off state unchanged.
    void SetVisible(bool visibleFlag);
    void SetNumberOfChalkBoostsInDisplay() { Redraw(); }
    int GetNumberOfChalkBoosts() const { return GetCountFromWallet(); }
    // The pivot's world position and transform (the counter's object without a pivot).
    Vector3 GetPosition() const;
    Transform* GetTransformPivot() const;

protected:
    int CountOf(const WalletAndInventory& wallet) const override;
    TextureText2D3D* GetCountText() const override { return m_NumChalkBoostsTextTT.Get(); }
    TextureText2D3D* GetCountTextShadow() const override { return m_NumChalkBoostsTextTTShadow.Get(); }

private:
    void StartRings();
};

}  // namespace zp
