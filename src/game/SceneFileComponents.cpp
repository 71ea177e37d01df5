#include "game/SceneFileComponents.h"

#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "presentation/fx/PresentationContentLoaders.h"
#include "ui/buttons/MarkerContentLoaders.h"
#include "ui/effects/EffectsContentLoaders.h"
#include "ui/text/TextContentLoaders.h"

namespace zp {

const ComponentLoaderRegistry& SceneFileComponents::Get() {
    static const ComponentLoaderRegistry registry = [] {
        ComponentLoaderRegistry r;
        PlatformSceneComponents::Register(r);
        EffectsContentLoaders::Register(r);
        TextContentLoaders::Register(r);
        MarkerContentLoaders::Register(r);
        PresentationContentLoaders::Register(r);
        return r;
    }();
    return registry;
}

}  // namespace zp
