/*
 * Keeps the shown coin count and its text in step, and switches the counter off when disabled.
 */
#include "presentation/hud/HudCoins.h"

#include <string>

namespace zp {

void HudCoins::SetNumCoins(int numCoins) {
    m_NumCoins = numCoins;
    m_Display.SetText(0, std::to_string(numCoins));
}

void HudCoins::SetEnable(bool bOn) {
    m_Enabled = bOn;
    if (!bOn) {
        m_Display.TurnOnOffManually(false);
    }
}

}  // namespace zp
