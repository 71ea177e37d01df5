/*
 * Keeps a shown count apart from a target total and, while the counter is on, moves the first
 * towards the second frame by frame. SetNumCoins sets the target and a step per second,
 * StartChange launches the text, particles and animation, and Update adds the step until the
 * target is reached. m_CoinsChangingActive gates Update: StartChange sets it, and the animation's
 * end callback clears it and snaps any remainder. Awake caches the animator and the positions
 * Update works from, so it has to run before a change is animated.
 */
#include "presentation/counters/HudCoins.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Transform.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/text/TextureText2D3D.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace zp {

// Copies the scene data and the enabled flag only. The on state, counts and step start at their
// defaults, and the clone finds its own animator and positions in Awake.
HudCoins::HudCoins(const HudCoins& other)
    : CloneableComponent(other),
      ISwitchable(other),
      m_MainTextTT(other.m_MainTextTT),
      m_MainTextShadowTT(other.m_MainTextShadowTT),
      m_CoinStackTT(other.m_CoinStackTT),
      m_FloatingTextTT(other.m_FloatingTextTT),
      m_FloatingTextSubtractColor(other.m_FloatingTextSubtractColor),
      m_FloatingTextAddColor(other.m_FloatingTextAddColor),
      m_CoinsUsedParticleSystem(other.m_CoinsUsedParticleSystem),
      m_CoinsEarnedParticleSystem(other.m_CoinsEarnedParticleSystem),
      m_FloatingTextOffset(other.m_FloatingTextOffset),
      m_Enabled(other.m_Enabled) {}

void HudCoins::RemapReferences(const CloneMap& map) {
    m_MainTextTT = map.Map(m_MainTextTT);
    m_MainTextShadowTT = map.Map(m_MainTextShadowTT);
    m_CoinStackTT = map.Map(m_CoinStackTT);
    m_FloatingTextTT = map.Map(m_FloatingTextTT);
    m_CoinsUsedParticleSystem = map.Map(m_CoinsUsedParticleSystem);
    m_CoinsEarnedParticleSystem = map.Map(m_CoinsEarnedParticleSystem);
}

std::string HudCoins::FormatCoins(int numCoins) {
    // 99999 still prints in full as "99,999"; 100000 is the first total to become "99,999+".
    if (numCoins > d_MaxCoinsShown) {
        return d_MaxCoinsText;
    }
    // Thousands separated by commas, as the game's texts write numbers.
    const std::string digits = std::to_string(std::abs(static_cast<long long>(numCoins)));
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three. For 12345 that holds at i = 2, with three left, giving "12,345"; the i > 0 test
        // stops 123 from becoming ",123".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    // The digits come from the absolute value, so the sign takes no part in the grouping: -1234
    // gives "-1,234". Widening to long long first keeps the absolute value of the lowest int
    // defined.
    return numCoins < 0 ? "-" + text : text;
}

void HudCoins::Awake() {
    m_AnimatorController = GetComponent<AnimatorControllerSimple>();
    if (TextureText2D3D* floating = m_FloatingTextTT.Get()) {
        // The resting place is stored once, so Update can set the text relative to it each frame
        // without the offset adding up.
        m_FloatingTextLocalPosOriginal = floating->GetTransform().GetLocalPosition();
    }
    if (TextureText2D3D* stack = m_CoinStackTT.Get()) {
        m_CoinStackOffset = stack->GetTransform().GetPosition();
    }
}

void HudCoins::Redraw() {
    // The shown count truncated towards zero.
    const std::string text = FormatCoins(static_cast<int>(m_NumCoinsCurrent));
    for (TextureText2D3D* tt : {m_MainTextTT.Get(), m_MainTextShadowTT.Get()}) {
        if (tt != nullptr) {
            tt->SetText(text);
        }
    }
}

void HudCoins::InitOnLevelLoad(int numCoins) {
    m_NumCoinsDest = numCoins;
    m_NumCoinsCurrent = static_cast<float>(numCoins);
    Redraw();
}

void HudCoins::SetNumCoins(int numCoins) {
    // The initial eUnset state counts as not on too, so totals set before the first switch-on
    // appear without an animation.
    if (m_OnFlag != Engine::EOnOff::eOn) {
        m_NumCoinsDest = numCoins;
        m_NumCoinsCurrent = static_cast<float>(numCoins);
        Redraw();
        return;
    }
    // Measured against the former target, so it has to be taken before m_NumCoinsDest is
    // overwritten.
    const int difference = numCoins - m_NumCoinsDest;
    m_NumCoinsDest = numCoins;
    // The step starts from the shown count, not the former target, so a change that arrives in
    // mid-count continues from the number on screen and again takes 1.666 s. From 100 shown to 150
    // it is 50 / 1.666, about 30 coins per second.
    m_NumCoinsStep = (static_cast<float>(numCoins) - m_NumCoinsCurrent) / d_CountTimeInSeconds;
    const float target = static_cast<float>(numCoins);
    // A total equal to the shown count has nothing to count: no difference text, no animation.
    if (target == m_NumCoinsCurrent) {
        Redraw();
        return;
    }
    StartChange(difference, target < m_NumCoinsCurrent);
    Redraw();
}

void HudCoins::StartChange(int difference, bool loss) {
    TextureText2D3D* floating = m_FloatingTextTT.Get();
    if (floating != nullptr) {
        floating->SetText(loss ? std::to_string(difference) : "+" + std::to_string(difference));
        floating->SetColour(loss ? m_FloatingTextSubtractColor : m_FloatingTextAddColor);
    }
    if (ParticleSystem* particles = (loss ? m_CoinsUsedParticleSystem : m_CoinsEarnedParticleSystem).Get()) {
        particles->Restart();
        particles->SetEmissionEnabled(true);
        particles->Play();
    }
    // The callback is what ends the change, so it must stay attached to this trigger. A loss
    // starts its animation 0.7 s late, while Update is already counting.
    if (m_AnimatorController != nullptr) {
        m_AnimatorController->Trigger(
            std::vector<std::string>{d_TriggerStart, loss ? d_TriggerTextDown : d_TriggerTextUp}, true, 0,
            [this](int layer, const std::string& dataStr) { CoinFlashAnimFinishedCallback(layer, dataStr); },
            {}, loss ? d_LossAnimationDelayInSeconds : 0.0f);
    }
    if (floating != nullptr) {
        floating->TurnOnOffManually(true);
    }
    m_CoinsChangingActive = true;
}

void HudCoins::Update() {
    // The flag stays set until the animation ends, so the floating text keeps being placed even
    // after the count has arrived.
    if (!m_CoinsChangingActive) {
        return;
    }
    const float frameTime = Engine::ms_TimeUpdateDeltaTime;
    const float target = static_cast<float>(m_NumCoinsDest);
    // Only a rising count attracts particles; once the total is reached, those still alive keep
    // the velocity they have.
    if (m_NumCoinsCurrent < target) {
        PullEarnedParticlesToStack(frameTime);
    }
    if (TextureText2D3D* floating = m_FloatingTextTT.Get()) {
        floating->GetTransform().SetLocalPosition(m_FloatingTextLocalPosOriginal -
                                                  m_FloatingTextOffset * d_FloatingTextOffsetFrac);
    }
    if (m_NumCoinsCurrent != target) {
        m_NumCoinsCurrent += m_NumCoinsStep * frameTime;
        // Stops exactly on the target, from whichever side it came.
        if ((m_NumCoinsStep >= 0.0f && m_NumCoinsCurrent > target) ||
            (m_NumCoinsStep <= 0.0f && m_NumCoinsCurrent < target)) {
            // A frame rarely lands on the total by itself: at 30 per second and 0.1 s, 149 would
            // become 152 and is set back to 150. The exact value also makes the inequality test
            // above fail, which stops the counting.
            m_NumCoinsCurrent = target;
        }
        Redraw();
    }
}

void HudCoins::PullEarnedParticlesToStack(float frameTime) {
    ParticleSystem* particles = m_CoinsEarnedParticleSystem.Get();
    if (particles == nullptr || !particles->IsPlaying()) {
        return;
    }
    // Particles live in the system's own space: the stack is taken there too.
    const Vector3 stack = particles->GetTransform().InverseTransformPoint(m_CoinStackOffset);
    std::vector<ParticleSystem::Particle> live = particles->GetParticles();
    for (ParticleSystem::Particle& particle : live) {
        // The pull grows with distance and builds up in the velocity. A particle 2 units away in a
        // 0.02 s frame gains 2 * 0.02 * 2.25 = 0.09 units per second towards the stack.
        particle.m_Velocity += (stack - particle.m_Position) * (frameTime * d_ParticlePullPerSecond);
    }
    // The particles were edited in a local vector, so they have to be handed back for the new
    // velocities to count.
    particles->SetParticles(std::move(live));
}

void HudCoins::CoinFlashAnimFinishedCallback(int layer, const std::string& dataStr) {
    (void)layer;
    (void)dataStr;
    if (TextureText2D3D* floating = m_FloatingTextTT.Get()) {
        floating->TurnOnOffManually(false);
    }
    m_CoinsChangingActive = false;
    // An animation shorter than the count would leave a number in between: show the total.
    if (m_NumCoinsCurrent != static_cast<float>(m_NumCoinsDest)) {
        m_NumCoinsCurrent = static_cast<float>(m_NumCoinsDest);
        Redraw();
    }
}

void HudCoins::SwitchParts(bool bOn) {
    // The floating text is left out because it belongs to a running change: StartChange shows it
    // and the end callback hides it.
    for (TextureText2D3D* tt : {m_MainTextTT.Get(), m_MainTextShadowTT.Get(), m_CoinStackTT.Get()}) {
        if (tt != nullptr) {
            tt->TurnOnOffManually(bOn);
        }
    }
}

void HudCoins::TurnOnOffManually(bool bOn) {
    if (bOn) {
        // Being disabled blocks only switching on; a counter that is already on can still be
        // switched off. From eUnset either direction passes, so the first call takes effect.
        if (!m_Enabled || m_OnFlag == Engine::EOnOff::eOn) {
            return;
        }
        m_OnFlag = Engine::EOnOff::eOn;
        if (m_AnimatorController != nullptr) {
            m_AnimatorController->Stop();
        }
        Redraw();
        SwitchParts(true);
    } else {
        if (m_OnFlag == Engine::EOnOff::eOff) {
            return;
        }
        m_OnFlag = Engine::EOnOff::eOff;
        SwitchParts(false);
    }
    // Reached after a switch in either direction, so no difference text from an earlier change
    // stays on screen.
    if (TextureText2D3D* floating = m_FloatingTextTT.Get()) {
        floating->TurnOnOffManually(false);
    }
}

void HudCoins::TurnOnOff(bool bOn, const std::string& commaSeperatedGameSpecificParameterString) {
    (void)commaSeperatedGameSpecificParameterString;
    TurnOnOffManually(bOn);
}

void HudCoins::SetVisible(bool visibleFlag) {
    for (TextureText2D3D* tt :
         {m_MainTextTT.Get(), m_MainTextShadowTT.Get(), m_CoinStackTT.Get(), m_FloatingTextTT.Get()}) {
        if (tt != nullptr) {
            tt->SetVisible(visibleFlag);
        }
    }
}

void HudCoins::SetPosition(const Vector3& position) {
    if (IsAwake()) {
        GetTransform().SetPosition(position);
    }
}

Vector3 HudCoins::GetPosition() const {
    return IsAwake() ? GetTransform().GetPosition() : Vector3();
}

}  // namespace zp
