// The scene-file loader of the pause control: "PauseButton", which has no fields of its own (its
// buttons are its children by name). The composition root calls Register once.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class PauseContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
