// Every shipped scene and template file (data/scenes, data/templates) reads and builds whole
// against the game's registry of component loaders, so a broken shipped file fails here rather
// than when a run asks for it.
#include "game/SceneFileComponents.h"
#include "platform/content/ContentError.h"
#include "platform/scenefiles/SceneFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zp {
namespace {

TEST(ShippedSceneFiles, EveryShippedSceneAndTemplateBuilds) {
    const std::filesystem::path data = std::filesystem::path(ZP_SOURCE_DIR) / "data";
    const auto files = SceneFile::ListShipped(data);
    EXPECT_GE(files.size(), 6u) << "the galleries and the widget templates";
    for (const std::filesystem::path& path : files) {
        SCOPED_TRACE(path.string());
        try {
            SceneFile(path, data).Check(SceneFileComponents::Get());
        } catch (const ContentError& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

}  // namespace
}  // namespace zp
