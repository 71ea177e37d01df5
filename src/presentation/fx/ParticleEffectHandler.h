// Particle effects: one handler on the engine object (Engine::ms_ParticleEffectHandlerEngine) and
// one per scene on "SceneParticleEffectHandler". The root object only keeps and finds them; the
// in-game presentation issue completes the effects.
#pragma once

#include "platform/scene/Component.h"

namespace zp {

class ParticleEffectHandler : public CloneableComponent<ParticleEffectHandler> {
public:
    ParticleEffectHandler() = default;
    ParticleEffectHandler(const ParticleEffectHandler& other) = default;

    int GetNumEffectsPlaying() const { return 0; }
};

}  // namespace zp
