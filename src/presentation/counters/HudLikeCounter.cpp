/*
 * Reads the number afresh from a wallet at each Redraw and keeps no copy, so callers must redraw
 * after the wallet changes. Derived counters choose the count and the texts through virtual
 * methods, while Awake gathers the widgets and animator that switching and triggering use.
 */
#include "presentation/counters/HudLikeCounter.h"

#include "app/root/Engine.h"
#include "platform/scene/Transform.h"
#include "profile/progress/WalletAndInventory.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

HudLikeCounter::HudLikeCounter(const HudLikeCounter& other) : Component(other), ISwitchable(other) {}

std::string HudLikeCounter::FormatCount(int count) {
    // 99 prints as "99" and 100 already as "99+".
    return count >= d_CountCap ? std::string(d_CountCapText) : std::to_string(count);
}

int HudLikeCounter::GetCountFromWallet() const {
    // A wallet given through SetWallet wins over the engine's. It is held as a plain pointer, so
    // it must outlive its use here.
    const WalletAndInventory* wallet =
        m_WalletGiven != nullptr ? m_WalletGiven : Engine::ms_WalletAndInventory.get();
    return wallet != nullptr ? CountOf(*wallet) : 0;
}

void HudLikeCounter::Awake() {
    m_TTs = GetComponentsInChildren<TextureText2D3D>(true);
    m_AnimatorController = GetComponent<AnimatorControllerSimple>();
}

void HudLikeCounter::Redraw() {
    const std::string text = FormatCount(GetCountFromWallet());
    for (TextureText2D3D* tt : {GetCountText(), GetCountTextShadow()}) {
        if (tt != nullptr) {
            tt->SetText(text);
        }
    }
}

void HudLikeCounter::SetPosition(const Vector3& position) {
    if (IsAwake()) {
        GetTransform().SetPosition(position);
    }
}

void HudLikeCounter::SwitchTTs(bool bOn) {
    for (TextureText2D3D* tt : m_TTs) {
        tt->TurnOnOffManually(bOn);
    }
}

void HudLikeCounter::TriggerAnimation(const std::string& triggerName) {
    if (m_AnimatorController != nullptr) {
        m_AnimatorController->Trigger(triggerName, false, -1, {}, {}, 0.0f);
    }
}

}  // namespace zp
