// The scene-file loader of the menu screen: "MenuScreen" with its listed buttons (object paths,
// searched for presses first), the button name prefix and its texture records (the name fetched
// from the asset server and the resource path of the picture it replaces). The composition root
// calls Register once.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class ScreenContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
