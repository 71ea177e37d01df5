// The scene-file loaders of the slider and the button variants: "MenuSlider",
// "MenuButtonMeshHoldable", "MenuButtonMeshScrollable", "MenuButtonMeshToggleBase",
// "MenuButtonMeshToggleText" and "MenuButtonMeshToggleDefinition". They check what the widgets
// would otherwise find wrong only when used: a slider's touch area is a box, its limits are in
// order, and every radio-group member is a toggle. The composition root calls Register once.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class ButtonVariantsContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
