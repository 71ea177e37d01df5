/*
 * Registers PauseButton under its scene-file name with a field table that is static and so
 * outlives the call.
 */
#include "ui/pause/PauseContentLoaders.h"

#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "ui/pause/PauseButton.h"

namespace zp {

void PauseContentLoaders::Register(ComponentLoaderRegistry& registry) {
    static const FieldTable<PauseButton> table;
    registry.Add<PauseButton>("PauseButton", table);
}

}  // namespace zp
