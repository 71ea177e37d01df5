// The scene-file loaders of the venue effects: "SpotLight" and "AmbienceControllerHost" (a venue
// class's ambience, its loop and spot effects, or the stadium's crowd).
// The composition root calls Register once with its registry.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class PresentationContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
