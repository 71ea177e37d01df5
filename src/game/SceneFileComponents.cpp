#include "game/SceneFileComponents.h"

#include "game/WidgetGalleryController.h"

#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "presentation/fx/PresentationContentLoaders.h"
#include "ui/buttons/ButtonContentLoaders.h"
#include "ui/buttons/ButtonVariantsContentLoaders.h"
#include "ui/buttons/ButtonsContentLoaders.h"
#include "ui/effects/EffectsContentLoaders.h"
#include "ui/text/TextContentLoaders.h"

namespace zp {

const ComponentLoaderRegistry& SceneFileComponents::Get() {
    static const ComponentLoaderRegistry registry = [] {
        ComponentLoaderRegistry r;
        PlatformSceneComponents::Register(r);
        EffectsContentLoaders::Register(r);
        ButtonContentLoaders::Register(r);
        TextContentLoaders::Register(r);
        ButtonsContentLoaders::Register(r);
        PresentationContentLoaders::Register(r);
        ButtonVariantsContentLoaders::Register(r);
        WidgetGalleryController::RegisterLoader(r);
        return r;
    }();
    return registry;
}

}  // namespace zp
