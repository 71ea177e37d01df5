// The composition root's part of the help system: it places the shipped help spotlight
// (data/templates/HelpSpotlight.tpl.json) under the engine object, where the root object finds it
// and where it lives across scene loads, and looks up the animator controller the global settings
// name for it.
#pragma once

#include <memory>
#include <string>

namespace zp {

class AnimatorController;
class SceneObject;
class World;

class HelpSystemBinding {
public:
    static constexpr const char* d_SpotlightTemplateName = "HelpSpotlight";

    // A broken or missing template leaves the engine without a spotlight: the root object logs it
    // and the game runs without helps.
    static void AddSpotlight(World& world, SceneObject& engineTemplate);
    // The shipped controller of that name; null for an empty name or one no file makes.
    static std::shared_ptr<AnimatorController> FindAnimatorController(const std::string& controllerName);
};

}  // namespace zp
