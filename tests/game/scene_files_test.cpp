// The game's scene files against the game's registry: the schema documents every registered
// component with the fields its loader reads, every shipped scene and template file builds
// whole, and `run --scene`'s start refuses what cannot run before anything does.
#include "game/SceneFileComponents.h"
#include "game/SceneFileStart.h"

#include "app/globals/GameSettings.h"
#include "platform/files/TextFile.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace zp {
namespace {

const std::filesystem::path d_Data = std::filesystem::path(ZP_SOURCE_DIR) / "data";

TEST(SceneFileComponentsTest, TheSchemaDocumentsEveryRegisteredComponentWithItsFields) {
    const std::optional<std::string> text = TextFile::Read(d_Data / "schemas" / "scene.schema.json");
    ASSERT_TRUE(text.has_value());
    const nlohmann::json components = nlohmann::json::parse(*text).at("$defs").at("components");
    const ComponentLoaderRegistry& registry = SceneFileComponents::Get();
    std::set<std::string> documented;
    for (const auto& [typeName, schema] : components.items()) {
        documented.insert(typeName);
        SCOPED_TRACE(typeName);
        const ComponentLoaderRegistry::Entry* entry = registry.Find(typeName);
        ASSERT_NE(entry, nullptr) << "the schema documents a component no loader reads";
        std::set<std::string> names;
        std::set<std::string> required{ComponentLoaderRegistry::d_TypeField};
        for (const ComponentLoaderRegistry::FieldInfo& field : entry->m_Fields) {
            names.insert(field.m_Name);
            if (field.m_Required) {
                required.insert(field.m_Name);
            }
            ASSERT_TRUE(schema.at("properties").contains(field.m_Name)) << field.m_Name;
            EXPECT_EQ(schema.at("properties").at(field.m_Name).value("type", std::string("object")), field.m_Kind)
                << field.m_Name;
        }
        names.insert(ComponentLoaderRegistry::d_TypeField);
        std::set<std::string> schemaNames;
        for (const auto& [name, property] : schema.at("properties").items()) {
            (void)property;
            schemaNames.insert(name);
        }
        EXPECT_EQ(schemaNames, names);
        EXPECT_EQ(schema.at("required").get<std::set<std::string>>(), required);
        EXPECT_EQ(schema.at("properties").at("type").at("const"), typeName);
        EXPECT_EQ(schema.at("additionalProperties"), false);
    }
    std::set<std::string> registered;
    for (const auto& [typeName, entry] : registry.GetEntries()) {
        (void)entry;
        registered.insert(typeName);
    }
    EXPECT_EQ(documented, registered);
}

TEST(SceneFileComponentsTest, EveryShippedSceneAndTemplateFileBuildsWhole) {
    const auto files = SceneFile::ListShipped(d_Data);
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path& path : files) {
        SCOPED_TRACE(path.string());
        try {
            const SceneFile file(path, d_Data);
            file.Check(SceneFileComponents::Get());
            if (file.GetKind() == SceneFile::EKind::eScene) {
                EXPECT_EQ(file.GetName() + SceneFile::d_SceneSuffix, path.filename().string())
                    << "a scene is named after its file";
            }
        } catch (const ContentError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(SceneFileStartTest, AFileThatCannotRunIsRefusedWithItsFileAndPath) {
    std::string problem;
    EXPECT_NE(SceneFileStart::Read(d_Data / "scenes" / "EffectsGallery.scene.json", problem), nullptr) << problem;

    const std::filesystem::path broken = std::filesystem::path(::testing::TempDir()) / "Broken.scene.json";
    struct Case {
        const char* m_Text;
        const char* m_Problem;
    };
    for (const Case& c : {Case{R"({"format": "zp-scene/1", "name": "B", "objects": [{"name": "A", "components": [{"type": "Hud"}]}]})",
                               "/objects/0/components/0/type: no component type \"Hud\""},
                          Case{R"({"format": "zp-scene/1", "name": "B", "objects": [)", "not JSON"},
                          Case{R"({"format": "zp-template/1", "object": {"name": "B"}})", "/format: expected"}}) {
        std::ofstream(broken) << c.m_Text;
        problem.clear();
        EXPECT_EQ(SceneFileStart::Read(broken, problem), nullptr);
        EXPECT_NE(problem.find(broken.string()), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.m_Problem), std::string::npos) << problem;
    }
    std::filesystem::remove(broken);
    problem.clear();
    EXPECT_EQ(SceneFileStart::Read(d_Data / "scenes" / "Missing.scene.json", problem), nullptr);
    EXPECT_NE(problem.find("no such file"), std::string::npos) << problem;
}

}  // namespace
}  // namespace zp
