// The scene-file loaders of the text and texture widgets: "TextureText2D3D" (its editor fields
// under their own names), "CameraOnOffController" and "EffectControllerSimple". The composition
// root calls Register once with its registry.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class TextContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
