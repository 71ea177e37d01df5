// The scene-file loader of the help spotlight ("HelpSystemSpotlight": its parts by reference, its
// camera, the ring's picture and its text colour table, at least five colours since the helps use
// indexes 0 to 4). The composition root calls Register once.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class HelpContentLoaders {
public:
    static constexpr int d_MinTextColours = 5;
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
