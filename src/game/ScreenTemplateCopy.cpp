/*
 * Loads a screen's template file into a world and instantiates its root there, for controllers
 * that name the template in their scene data. ReadName vets the name while scene data is read;
 * Copy joins a name to the data folder without testing it again, so names have to pass ReadName
 * first. The caller ends up with both objects: the template through the handle, the copy through
 * the returned pointer.
 */
#include "game/ScreenTemplateCopy.h"

#include "game/SceneFileComponents.h"
#include "platform/content/ContentError.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/SceneFile.h"

namespace zp {

std::string ScreenTemplateCopy::ReadName(const ContentNode& node) {
    std::string name = node.ReadString();
    // A plain name: it becomes a file name under data/templates.
    if (name.empty() ||
        name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") !=
            std::string::npos) {
        node.Fail("a template name: letters, digits and '_'");
    }
    return name;
}

SceneObject* ScreenTemplateCopy::Copy(World& world, const std::filesystem::path& dataFolder,
                                      const std::string& name, Handle<SceneObject>& builtTemplate,
                                      std::string_view owner) {
    const std::filesystem::path path = dataFolder / "templates" / (name + SceneFile::d_TemplateSuffix);
    try {
        const SceneFile file(path, dataFolder);
        SceneObject& screenTemplate = file.BuildTemplate(world, SceneFileComponents::Get());
        // Set before the copy is made, so the caller can destroy the template even if a later step
        // fails.
        builtTemplate = &screenTemplate;
        SceneObject& copy = world.Instantiate(screenTemplate);
        copy.SetName(screenTemplate.GetName());
        return &copy;
    } catch (const ContentError& e) {
        // Only a ContentError becomes a null result; other exceptions pass on to the caller.
        Log::Error(std::string(owner) + ": the screen was not built: " + e.what());
        return nullptr;
    }
}

}  // namespace zp
