// The scene-file loaders of the decorations and touch areas: "MenuDecoration" with its manual
// switching flags and, optionally, its picture, text and shadow lists (left out, the decoration
// finds them by name), and "MenuTouchable" with its optional extra touch camera. The composition
// root calls Register once.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class DecorationContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
