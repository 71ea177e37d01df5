// The coin counter: shows the coin total its callers pass (taken from the wallet), counting an
// animated change over 1.666 s with a floating difference text, spent or earned coin particles
// (earned ones pulled towards the coin stack) and the counter's flash animation, whose end ends
// the change. A component on the counter's object (the main panel and the head-up display each
// hold one); it never changes the wallet.
#pragma once

#include "app/root/Engine.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/text/ISwitchable.h"

#include <string>

namespace zp {

class AnimatorControllerSimple;
class ParticleSystem;
class TextureText2D3D;

class HudCoins : public CloneableComponent<HudCoins>, public ISwitchable {
public:
    static constexpr const char* d_TypeName = "HudCoins";
    static constexpr float d_CountTimeInSeconds = 1.666f;
    static constexpr float d_LossAnimationDelayInSeconds = 0.7f;
    // How strongly earned-coin particles are pulled towards the stack, per second.
    static constexpr float d_ParticlePullPerSecond = 2.25f;
    static constexpr float d_FloatingTextOffsetFrac = 0.3f;
    static constexpr int d_MaxCoinsShown = 99999;
    static constexpr const char* d_MaxCoinsText = "99,999+";
    static constexpr const char* d_TriggerStart = "Start";
    static constexpr const char* d_TriggerTextUp = "StartTextUp";
    static constexpr const char* d_TriggerTextDown = "StartTextDown";

    HudCoins() = default;
    HudCoins(const HudCoins& other);
    void RemapReferences(const CloneMap& map) override;

    // ---- Scene data ----
    Handle<TextureText2D3D> m_MainTextTT;
    Handle<TextureText2D3D> m_MainTextShadowTT;
    Handle<TextureText2D3D> m_CoinStackTT;
    Handle<TextureText2D3D> m_FloatingTextTT;
    Color m_FloatingTextSubtractColor{1.0f, 0.0f, 0.0f, 1.0f};
    Color m_FloatingTextAddColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    Handle<ParticleSystem> m_CoinsUsedParticleSystem;
    Handle<ParticleSystem> m_CoinsEarnedParticleSystem;
    Vector3 m_FloatingTextOffset;

    // The shown count as text: "99,999+" above 99,999, else with thousands separators.
    static std::string FormatCoins(int numCoins);

    // Target and shown count at once; redraw.
    void InitOnLevelLoad(int numCoins);
    // A new total: counted while the counter is on, at once otherwise.
    void SetNumCoins(int numCoins);
    // The target count (the counter's value).
    int GetNumCoins() const { return m_NumCoinsDest; }

    void TurnOnOffManually(bool bOn);
    // From the counter's screen; the parameter string is not read.
    void TurnOnOff(bool bOn, const std::string& commaSeperatedGameSpecificParameterString) override;
    // A disabled counter refuses to turn on.
    void SetEnable(bool bOn) { m_Enabled = bOn; }
    bool IsEnabled() const { return m_Enabled; }
    // Main text, shadow, coin stack and floating text while on; the on/off state unchanged.
    void SetVisible(bool visibleFlag);
    void SetPosition(const Vector3& position);
    Vector3 GetPosition() const;

    // The floating-text animation's end: the change ends.
    void CoinFlashAnimFinishedCallback(int layer, const std::string& dataStr);

    // ---- State, as the counter holds it ----
    Engine::EOnOff GetOnFlag() const { return m_OnFlag; }
    bool IsOn() const { return m_OnFlag == Engine::EOnOff::eOn; }
    bool IsCoinsChangingActive() const { return m_CoinsChangingActive; }
    float GetNumCoinsShown() const { return m_NumCoinsCurrent; }
    float GetNumCoinsStep() const { return m_NumCoinsStep; }
    AnimatorControllerSimple* GetAnimatorController() const { return m_AnimatorController; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Redraw();
    void StartChange(int difference, bool loss);
    void PullEarnedParticlesToStack(float frameTime);
    void SwitchParts(bool bOn);

    Engine::EOnOff m_OnFlag = Engine::EOnOff::eUnset;
    bool m_Enabled = true;
    bool m_CoinsChangingActive = false;
    float m_NumCoinsCurrent = 0.0f;
    int m_NumCoinsDest = 0;
    float m_NumCoinsStep = 0.0f;
    AnimatorControllerSimple* m_AnimatorController = nullptr;
    Vector3 m_FloatingTextLocalPosOriginal;
    Vector3 m_CoinStackOffset;
};

}  // namespace zp
