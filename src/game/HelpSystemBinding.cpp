/*
 * Loads the help spotlight's template and its animation controllers from the shipped data folder,
 * and turns content errors into log entries so that callers go on without them.
 */
#include "game/HelpSystemBinding.h"

#include "game/SceneFileComponents.h"

#include "app/globals/GameSettings.h"
#include "platform/anim/AnimationContent.h"
#include "platform/content/ContentError.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scenefiles/SceneFile.h"

#include <filesystem>

namespace zp {

void HelpSystemBinding::AddSpotlight(World& world, SceneObject& engineTemplate) {
    const std::filesystem::path data = GameSettings::ShippedDataFolder();
    try {
        // The object built from the file is itself hung under the engine object, with no further
        // copy made; if loading throws, nothing is attached.
        const SceneFile file(data / "templates" / (std::string(d_SpotlightTemplateName) + SceneFile::d_TemplateSuffix),
                             data);
        SceneObject& spotlight = file.BuildTemplate(world, SceneFileComponents::Get());
        spotlight.GetTransform().SetParent(&engineTemplate.GetTransform(), false);
    } catch (const ContentError& e) {
        Log::Error(std::string("the help spotlight could not be loaded: ") + e.what());
    }
}

std::shared_ptr<AnimatorController> HelpSystemBinding::FindAnimatorController(const std::string& controllerName) {
    if (controllerName.empty()) {
        return nullptr;
    }
    try {
        // Loaded at the first non-empty name and then kept for later lookups. If Load throws, the
        // static stays uninitialised, so the next call tries again.
        static const AnimationContent content = AnimationContent::Load(GameSettings::ShippedDataFolder());
        return content.FindController(controllerName);
    } catch (const ContentError& e) {
        Log::Error(std::string("the help spotlight's animations could not be loaded: ") + e.what());
        return nullptr;
    }
}

}  // namespace zp
