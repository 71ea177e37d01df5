// The golden-chalk counter: the wallet's golden chalks, with an animation when chalks are added.
// It has no state of its own: its screen switches it. A component on the counter's object.
#pragma once

#include "platform/scene/Handle.h"
#include "presentation/counters/HudLikeCounter.h"

namespace zp {

class TextureText2D3D;

class HudGoldenChalks : public CloneableComponent<HudGoldenChalks, HudLikeCounter> {
public:
    static constexpr const char* d_TypeName = "HudGoldenChalks";
    static constexpr const char* d_TriggerAdded = "ChalksAdded";

    HudGoldenChalks() = default;
    HudGoldenChalks(const HudGoldenChalks& other);
    void RemapReferences(const CloneMap& map) override;

    // ---- Scene data ----
    Handle<TextureText2D3D> m_NumChalksTextTT;
    Handle<TextureText2D3D> m_NumChalksTextTTShadow;

    // Redraws when turning on; every widget switched. The parameter string is not read.
    void TurnOnOff(bool bOn, const std::string& commaSeperatedGameSpecificParameterString) override;
    void UpdateFromInventory();
    // The counter's own object's world position.
    Vector3 GetPosition() const;

protected:
    int CountOf(const WalletAndInventory& wallet) const override;
    TextureText2D3D* GetCountText() const override { return m_NumChalksTextTT.Get(); }
    TextureText2D3D* GetCountTextShadow() const override { return m_NumChalksTextTTShadow.Get(); }
};

}  // namespace zp
