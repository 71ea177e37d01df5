// The composition root's registry of scene-file component loaders: the platform's components and
// those of every layer above, each registered by its layer's own function. Whoever reads a scene
// or template file of the game (`zanthpool run --scene`, the tests of shipped scenes) reads it
// against this one registry. A layer with components of its own adds its Register call here.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class SceneFileComponents {
public:
    // Filled on the first call; main thread only.
    static const ComponentLoaderRegistry& Get();
};

}  // namespace zp
