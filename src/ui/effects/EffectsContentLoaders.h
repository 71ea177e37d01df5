// The scene-file loaders of the particle effects and the animator wrapper: "ParticleEffectHandler",
// "FireworksSFX", "AnimatorControllerSimple" (with "AnimatorTriggerOnStart" to play from the
// start), "DestroyOnAnimationEnd", "ApplyAnimatorMovementToTransform", and the clip sets of the
// music and sound effects through "AudioClipsToLoad".
// The composition root calls Register once with its registry.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class EffectsContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
