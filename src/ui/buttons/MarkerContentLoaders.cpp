/*
 * Registers the loaders of MenuButtonNewMarker and MenuJoypadMarker with empty field tables, which
 * are static and so outlive the call that passes them to the registry.
 */
#include "ui/buttons/MarkerContentLoaders.h"

#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "ui/buttons/MenuButtonNewMarker.h"
#include "ui/buttons/MenuJoypadMarker.h"

namespace zp {

void MarkerContentLoaders::Register(ComponentLoaderRegistry& registry) {
    static const FieldTable<MenuButtonNewMarker> badge;
    registry.Add<MenuButtonNewMarker>("MenuButtonNewMarker", badge);
    static const FieldTable<MenuJoypadMarker> glyph;
    registry.Add<MenuJoypadMarker>("MenuJoypadMarker", glyph);
}

}  // namespace zp
