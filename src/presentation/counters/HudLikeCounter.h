// What the ticket, chalk-boost and golden-chalk counters share: a number read from the wallet
// whenever they redraw, shown in a text and its shadow (capped at "99+"), the text and texture
// widgets below the counter switched together, and the counter's animator for the added and used
// animations. The base of those three components; never placed on its own.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/text/ISwitchable.h"

#include <string>
#include <vector>

namespace zp {

class AnimatorControllerSimple;
class TextureText2D3D;
class WalletAndInventory;

class HudLikeCounter : public Component, public ISwitchable {
public:
    // From this count on the text is capped.
    static constexpr int d_CountCap = 100;
    static constexpr const char* d_CountCapText = "99+";

    // The count as shown: decimal digits, or "99+" from 100 on.
    static std::string FormatCount(int count);

    // The wallet the count is read from; none (the default) reads the root object's.
    void SetWallet(const WalletAndInventory* wallet) { m_WalletGiven = wallet; }
    // The wallet's count (0 without a wallet).
    int GetCountFromWallet() const;

    // Text and shadow get the wallet's count.
    void Redraw();
    void SetPosition(const Vector3& position);

    const std::vector<TextureText2D3D*>& GetTTs() const { return m_TTs; }
    AnimatorControllerSimple* GetAnimatorController() const { return m_AnimatorController; }

protected:
    HudLikeCounter() = default;
    HudLikeCounter(const HudLikeCounter& other);

    // The counter's own count in the wallet, and its two text meshes.
    virtual int CountOf(const WalletAndInventory& wallet) const = 0;
    virtual TextureText2D3D* GetCountText() const = 0;
    virtual TextureText2D3D* GetCountTextShadow() const = 0;

    void Awake() override;
    // Every gathered widget on or off.
    void SwitchTTs(bool bOn);
    // The animator trigger, pause not allowed, no end wait, no callback, no delay.
    void TriggerAnimation(const std::string& triggerName);

    // Every TextureText2D3D below the counter, gathered at creation.
    std::vector<TextureText2D3D*> m_TTs;
    AnimatorControllerSimple* m_AnimatorController = nullptr;

private:
    const WalletAndInventory* m_WalletGiven = nullptr;
};

}  // namespace zp
