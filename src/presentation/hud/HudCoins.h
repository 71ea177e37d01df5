// The coin counter on the head-up display. Owned by the head-up display; it only turns on while
// enabled (coins switched on for the game).
#pragma once

#include "presentation/hud/HudWidget.h"

namespace zp {

class SceneObject;

class HudCoins {
public:
    // Binds the counter to its object in the game scene (its text widget shows the number); null
    // leaves it a stand-in.
    void Bind(SceneObject* object) { m_Display.Bind(object); }
    void InitOnLevelLoad(int numCoins) { SetNumCoins(numCoins); }
    void SetNumCoins(int numCoins);
    int GetNumCoinsShown() const { return m_NumCoins; }
    void TurnOnOffManually(bool bOn) { m_Display.TurnOnOffManually(bOn && m_Enabled); }
    void SetVisible(bool visibleFlag) { m_Display.SetVisible(visibleFlag); }
    void SetEnable(bool bOn);
    bool IsEnabled() const { return m_Enabled; }
    const HudWidget& GetDisplay() const { return m_Display; }

private:
    HudWidget m_Display{"HudCoins"};
    int m_NumCoins = 0;
    bool m_Enabled = false;
};

}  // namespace zp
