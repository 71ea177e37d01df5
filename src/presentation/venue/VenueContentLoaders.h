// The scene-file loaders of the ball sets' content: "Ball" (a ball's view) and "BallSetContainer"
// (the set's root; the venue loader fills its ball list in set order from the children it finds).
// Register is called once by the composition root; LoaderRegistry is what the venue loader reads
// its bundles with when it is given no registry: the platform's loaders, the venue effects' and
// these.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class VenueContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
    static const ComponentLoaderRegistry& LoaderRegistry();
};

}  // namespace zp
