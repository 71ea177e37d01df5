/*
 * Connects the golden-chalk count and its two texts to the shared counter base. Additions redraw
 * the number and play the added animation, so the wallet has to be updated before
 * UpdateFromInventory is called.
 */
#include "presentation/counters/HudGoldenChalks.h"

#include "platform/scene/Transform.h"
#include "profile/progress/WalletAndInventory.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

HudGoldenChalks::HudGoldenChalks(const HudGoldenChalks& other)
    : CloneableComponent(other),
      m_NumChalksTextTT(other.m_NumChalksTextTT),
      m_NumChalksTextTTShadow(other.m_NumChalksTextTTShadow) {}

void HudGoldenChalks::RemapReferences(const CloneMap& map) {
    m_NumChalksTextTT = map.Map(m_NumChalksTextTT);
    m_NumChalksTextTTShadow = map.Map(m_NumChalksTextTTShadow);
}

int HudGoldenChalks::CountOf(const WalletAndInventory& wallet) const {
    return wallet.GoldenChalksGetNumChalks();
}

void HudGoldenChalks::TurnOnOff(bool bOn, const std::string& commaSeperatedGameSpecificParameterString) {
    (void)commaSeperatedGameSpecificParameterString;
    // Nothing redraws the text when the wallet changes by itself, so the number is refreshed
    // before the widgets show.
    if (bOn) {
        Redraw();
    }
    SwitchTTs(bOn);
}

void HudGoldenChalks::UpdateFromInventory() {
    Redraw();
    TriggerAnimation(d_TriggerAdded);
}

Vector3 HudGoldenChalks::GetPosition() const {
    return IsAwake() ? GetTransform().GetPosition() : Vector3();
}

}  // namespace zp
