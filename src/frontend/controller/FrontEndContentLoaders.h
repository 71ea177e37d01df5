// The scene-file loader of the front-end controller: component "GUIController" with the scene-set
// fields (the tint colours of the menus, the front end's own sounds and the on-device smoke-test
// switch; every field optional, the constructor's values stand otherwise). The composition root
// calls Register once.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class FrontEndContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
