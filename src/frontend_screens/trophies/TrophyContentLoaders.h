// The scene-file loaders of the trophy cabinet room: "TrophyCabinet" (its trophies by reference,
// each per-type object checked to be named after its trophy), "Hall" and "HudTileMoviePlayer".
// Registered by the composition root (game/SceneFileComponents).
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class TrophyContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
