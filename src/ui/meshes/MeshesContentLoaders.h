// The scene-file loaders of the run-time mesh widgets: "MoviePlayer" (its editor fields under
// their own names, the movie table as {"name", "textureName"} entries) and "NumberedSpriteSheet"
// (a sheet made by code and registered among the built-in resources when its object wakes). The
// composition root calls Register once with its registry.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class MeshesContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
