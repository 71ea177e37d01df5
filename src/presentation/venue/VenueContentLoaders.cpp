/*
 * Ties the scene-file names "Ball" and "BallSetContainer" to their component types, and builds one
 * shared registry on first use.
 */
#include "presentation/venue/VenueContentLoaders.h"

#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "presentation/balls/Ball.h"
#include "presentation/balls/BallSetContainer.h"
#include "presentation/fx/PresentationContentLoaders.h"

namespace zp {

void VenueContentLoaders::Register(ComponentLoaderRegistry& registry) {
    // Static, so one table serves each registry filled here and still exists after the call
    // returns.
    static const FieldTable<Ball> ball;
    registry.Add<Ball>("Ball", ball);
    static const FieldTable<BallSetContainer> ballSet;
    registry.Add<BallSetContainer>("BallSetContainer", ballSet);
}

const ComponentLoaderRegistry& VenueContentLoaders::LoaderRegistry() {
    // Initialised once, even if several threads arrive first together; the lambda fills a mutable
    // registry that is const from then on.
    static const ComponentLoaderRegistry ms_Registry = [] {
        ComponentLoaderRegistry registry;
        PlatformSceneComponents::Register(registry);
        PresentationContentLoaders::Register(registry);
        Register(registry);
        return registry;
    }();
    return ms_Registry;
}

}  // namespace zp
