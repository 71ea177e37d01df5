// A copy of a shipped template (data/templates/<stem>.tpl.json) in a test's world, named as the
// template names its root: how the galleries and the game place one, for the tests that need the
// real content.
#pragma once

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneFile.h"

#include <filesystem>
#include <string>

namespace zp::test {

inline std::filesystem::path ShippedDataFolder() { return std::filesystem::path(ZP_SOURCE_DIR) / "data"; }

inline SceneObject& PlaceShippedTemplate(World& world, const ComponentLoaderRegistry& registry,
                                         const std::string& stem) {
    const std::filesystem::path data = ShippedDataFolder();
    const SceneFile file(data / "templates" / (stem + SceneFile::d_TemplateSuffix), data);
    SceneObject& copy = world.Instantiate(file.BuildTemplate(world, registry));
    copy.SetName(file.GetName());
    return copy;
}

}  // namespace zp::test
