// The scene-file loaders of the particle effects and the animator wrapper: "ParticleEffectHandler",
// "FireworksSFX", "AnimatorControllerSimple", "DestroyOnAnimationEnd",
// "ApplyAnimatorMovementToTransform", and "MusicAnd2DSFX"'s clip sets through "AudioClipsToLoad".
// The composition root calls Register once with its registry.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class EffectsContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
