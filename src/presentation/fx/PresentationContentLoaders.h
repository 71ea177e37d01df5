// The scene-file loaders of the venue effects: "SpotLight" and the ambience controllers
// ("AmbienceController_Base" with a venue's spot-effect table, "AmbienceController_Stadium").
// The composition root calls Register once with its registry.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class PresentationContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
