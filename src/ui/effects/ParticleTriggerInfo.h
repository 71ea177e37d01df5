// The record of a particle effect that a widget or an animation starts: the effect, which handler
// (the scene's or the engine's), where, its z offset, its start delay and whether the owner stops
// it on turning off. Editor data held in arrays by its owners; plain, copied freely.
#pragma once

#include "platform/scene/Handle.h"

#include <string>

namespace zp {

class Transform;

enum class EParticleEffectHandlerTypes { eScene = 0, eEngine = 1 };

struct ParticleTriggerInfo {
    std::string m_ParticleEffectName;  // empty: no effect
    EParticleEffectHandlerTypes m_eParticleEffectHandlerToUse = EParticleEffectHandlerTypes::eScene;
    Handle<Transform> m_PositionGO;
    float m_ZOffset = -1.5f;
    float m_DelayToStartInSeconds = 0.0f;
    bool m_StopOnTurnOff = false;
};

}  // namespace zp
