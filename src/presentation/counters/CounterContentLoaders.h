// The scene-file loaders of the status counters and the experience bar: each counter's parts by
// reference (child paths), its colours and offsets, and the bar's profile names and award effects.
// The composition root calls Register once with its registry.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class CounterContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
