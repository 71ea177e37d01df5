/*
 * Shows the wallet's chalk-boost count, reading it afresh at each redraw so that no copy can go
 * stale.
 */
#include "presentation/hud/HudChalkBoosts.h"

#include "profile/progress/WalletAndInventory.h"

#include <string>

namespace zp {

void HudChalkBoosts::SetEnable(bool bOn) {
    m_Enabled = bOn;
    // Enabling alone does not show the counter; that takes a later TurnOnOffManually(true).
    if (!bOn) {
        m_Display.TurnOnOffManually(false);
    }
    m_Display.SetText(0, std::to_string(GetNumberOfChalkBoosts()));
}

int HudChalkBoosts::GetNumberOfChalkBoosts() const {
    return m_Wallet != nullptr ? m_Wallet->ChalkBoostsGetNum() : 0;
}

void HudChalkBoosts::Redraw(const char* triggerName) {
    m_Display.SetText(0, std::to_string(GetNumberOfChalkBoosts()));
    m_Display.Trigger(triggerName);
}

}  // namespace zp
