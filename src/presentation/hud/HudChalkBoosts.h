// The chalk-boost counter on the head-up display: the wallet's chalk boosts, redrawn with a
// "used" or "added" animation when the wallet changes. Owned by the head-up display; the wallet
// is the root object's.
#pragma once

#include "presentation/hud/HudWidget.h"

namespace zp {

class SceneObject;

class WalletAndInventory;

class HudChalkBoosts {
public:
    // Binds the counter to its object in the game scene (its text widget shows the number); null
    // leaves it a stand-in.
    void Bind(SceneObject* object) { m_Display.Bind(object); }
    void SetWallet(const WalletAndInventory* wallet) { m_Wallet = wallet; }
    void TurnOnOffManually(bool bOn) { m_Display.TurnOnOffManually(bOn && m_Enabled); }
    void SetVisible(bool visibleFlag) { m_Display.SetVisible(visibleFlag); }
    void SetEnable(bool bOn);
    bool IsEnabled() const { return m_Enabled; }
    // The wallet's chalk boosts; 0 without a wallet.
    int GetNumberOfChalkBoosts() const;
    void UpdateDisplayFromInventoryDecrease() { Redraw("Used"); }
    void UpdateDisplayFromInventoryIncrease() { Redraw("Added"); }
    const HudWidget& GetDisplay() const { return m_Display; }

private:
    void Redraw(const char* triggerName);

    const WalletAndInventory* m_Wallet = nullptr;
    HudWidget m_Display{"HudChalkBoosts"};
    bool m_Enabled = false;
};

}  // namespace zp
