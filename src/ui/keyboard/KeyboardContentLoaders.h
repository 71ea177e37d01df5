// The scene-file loader of the on-screen keyboard, "Keyboard": its layout kind, per-field limits,
// key templates, fields, touch areas, cursor, key pitch and row spacings. The composition root
// calls Register once with its registry.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class KeyboardContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
