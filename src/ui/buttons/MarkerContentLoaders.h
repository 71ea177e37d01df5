// The scene-file loaders of the button's badge and joypad glyph: "MenuButtonNewMarker" and
// "MenuJoypadMarker" (no fields of their own: they find their widgets by name and place). The
// composition root calls Register once with its registry.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class MarkerContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
