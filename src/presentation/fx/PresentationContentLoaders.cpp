#include "presentation/fx/PresentationContentLoaders.h"

#include "platform/scenefiles/ComponentLoaderRegistry.h"

namespace zp {

void PresentationContentLoaders::Register(ComponentLoaderRegistry& registry) {
    (void)registry;
}

}  // namespace zp
