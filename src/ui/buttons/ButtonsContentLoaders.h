// The scene-file loaders of the button parts built so far: "MenuButtonNewMarker" and
// "MenuJoypadMarker" (no fields of their own: they find their widgets by name and place). The
// composition root calls Register once with its registry.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class ButtonsContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
