#include "ui/effects/EffectsContentLoaders.h"

#include "platform/scenefiles/ComponentLoaderRegistry.h"

namespace zp {

void EffectsContentLoaders::Register(ComponentLoaderRegistry& registry) {
    (void)registry;
}

}  // namespace zp
