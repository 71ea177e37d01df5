// The platform's own components as the scene and template files write them: "Camera",
// "MeshRenderer" (a built-in mesh by name and its material), "TextMesh", "Light", "BoxCollider",
// "SphereCollider", "Animator" (a controller file of data/anim), "ParticleSystem" (an effect file
// of data/fx), "LensFlare". Registered once by the composition root into its registry, before the
// layers above add theirs.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class PlatformSceneComponents {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
