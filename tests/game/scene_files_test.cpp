// The game's scene files against the game's registry: the schema documents every registered
// component with the fields its loader reads, every shipped scene and template file builds
// whole, and `run --scene`'s start refuses what cannot run before anything does.
#include "game/SceneFileComponents.h"
#include "game/SceneFileStart.h"

#include "app/globals/GameSettings.h"
#include "app/pools/ObjectPool.h"
#include "platform/files/TextFile.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/SceneFile.h"
#include "presentation/audio/AmbienceControllerHost.h"
#include "presentation/fx/SpotLight.h"
#include "ui/audio/AudioClipsToLoad.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/effects/FireworksSFX.h"
#include "ui/effects/ParticleEffectHandler.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace zp {
namespace {

// Checks scene files from their schema through to a built world. The first four tests share the
// registry from SceneFileComponents: it is compared with the schema, used to check the shipped
// files, and used to build small scenes written inline. A SceneFile is made from a path or from
// text, then checked or added to a World, and bad content surfaces as a ContentError carrying a
// JSON path. The last test covers SceneFileStart, which reports failure through a null result and
// a problem text instead. This folder is the root for the shipped files and is also handed to the
// inline scenes.
const std::filesystem::path d_Data = std::filesystem::path(ZP_SOURCE_DIR) / "data";

// Compares in both directions, for components and for their fields, so neither the schema nor the
// registry can gain an entry the other lacks.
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
        // The type field goes into both expected sets by hand, so even a component without fields
        // of its own must list and require it in the schema.
        std::set<std::string> required{ComponentLoaderRegistry::d_TypeField};
        for (const ComponentLoaderRegistry::FieldInfo& field : entry->m_Fields) {
            names.insert(field.m_Name);
            if (field.m_Required) {
                required.insert(field.m_Name);
            }
            // Stops the test here if the property is absent, because the at() call in the next
            // check would throw.
            ASSERT_TRUE(schema.at("properties").contains(field.m_Name)) << field.m_Name;
            // A property without a "type" of its own counts as "object", so its loader must
            // declare the field with that kind.
            EXPECT_EQ(schema.at("properties").at(field.m_Name).value("type", std::string("object")), field.m_Kind)
                << field.m_Name;
        }
        names.insert(ComponentLoaderRegistry::d_TypeField);
        // Collecting the schema's own names catches the opposite mistake, a documented property
        // that the loader does not declare.
        std::set<std::string> schemaNames;
        for (const auto& [name, property] : schema.at("properties").items()) {
            (void)property;
            schemaNames.insert(name);
        }
        EXPECT_EQ(schemaNames, names);
        // Read into a set, so the order of the names in the schema's array does not matter.
        EXPECT_EQ(schema.at("required").get<std::set<std::string>>(), required);
        EXPECT_EQ(schema.at("properties").at("type").at("const"), typeName);
        // With extra properties forbidden, a misspelt field name in a scene file fails validation
        // instead of being ignored.
        EXPECT_EQ(schema.at("additionalProperties"), false);
    }
    std::set<std::string> registered;
    for (const auto& [typeName, entry] : registry.GetEntries()) {
        (void)entry;
        registered.insert(typeName);
    }
    // Unknown documented components have already failed in the loop, so a difference here means a
    // registered component without documentation.
    EXPECT_EQ(documented, registered);
}

TEST(SceneFileComponentsTest, EveryShippedSceneAndTemplateFileBuildsWhole) {
    const auto files = SceneFile::ListShipped(d_Data);
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path& path : files) {
        SCOPED_TRACE(path.string());
        try {
            const SceneFile file(path, d_Data);
            // Check needs only the registry, so no World is created. The naming rule that follows
            // applies to scenes and leaves templates out.
            file.Check(SceneFileComponents::Get());
            if (file.GetKind() == SceneFile::EKind::eScene) {
                EXPECT_EQ(file.GetName() + SceneFile::d_SceneSuffix, path.filename().string())
                    << "a scene is named after its file";
            }
        } catch (const ContentError& e) {
            // Caught inside the loop, so one bad file is reported with its path from the trace and
            // the remaining files are still checked.
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(SceneFileComponentsTest, TheLayersComponentsReadTheirFieldsAndReferencesPointAtTheLiveCopies) {
    World world;
    // Object references are written as plain names such as "Spot", and component references as
    // object#type, such as "Pool#ObjectPool". Venue is inactive, yet its components must still be
    // built and filled in.
    const SceneFile file("Loaders.scene.json", R"({"format": "zp-scene/1", "name": "Loaders", "objects": [
        {"name": "Spot", "position": [1, 2, 3]},
        {"name": "Parts"},
        {"name": "Pool", "components": [{"type": "ObjectPool"}]},
        {"name": "Effects", "components": [
            {"type": "ParticleEffectHandler", "m_ParticleEffectsToPremake": ["GUIFireworks"], "m_ObjectPoolToUse": "Pool#ObjectPool"},
            {"type": "FireworksSFX", "m_CrackleSounds": ["Firework_Crackle"], "m_CrackleMultiplier": 2}]},
        {"name": "Element", "components": [
            {"type": "AnimatorControllerSimple", "m_TurnComponentsOnOff": true, "m_SceneObjectSelectionSet": ["Parts"],
             "m_ParticleTriggerInfos": [{"m_ParticleEffectName": "StdStarBurstSmall", "m_eParticleEffectHandlerToUse": "eEngine",
                                         "m_PositionGO": "Spot", "m_ZOffset": -0.5}]}]},
        {"name": "Venue", "active": false, "components": [
            {"type": "AudioClipsToLoad", "sets": ["PreGermany"]},
            {"type": "AmbienceControllerHost", "m_AmbienceClassName": "AmbienceController_Germany", "m_AmbienceLoopName": "BarBackgroundAmbience"},
            {"type": "SpotLight", "m_Colour1": [1, 0, 0], "m_fSpeed": 0.5}]}]})",
                         SceneFile::EKind::eScene, d_Data);
    const auto roots = file.AddToScene(world, SceneFileComponents::Get());
    // The roots come back in file order: Spot 0, Parts 1, Pool 2, Effects 3, Element 4, Venue 5.
    // The indexes below rely on it, so moving an object in the text means renumbering them.
    ASSERT_EQ(roots.size(), 6u);

    auto* handler = roots[3]->GetComponent<ParticleEffectHandler>();
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(handler->m_ParticleEffectsToPremake.size(), 1u);
    const ParticleEffectInfo& premade = handler->m_ParticleEffectsToPremake[0];
    EXPECT_EQ(premade.m_EffectName, "GUIFireworks");
    // The file gives only the effect's name; the template object behind it is made during loading.
    ASSERT_NE(premade.m_ParticleTemplate.Get(), nullptr);
    EXPECT_EQ(premade.m_ParticleTemplate->GetTransform().GetParent(), &roots[3]->GetTransform())
        << "the effect's template lives under the handler, in the scene";
    // The template is off by its own flag. Its parent Effects is active and would not hold it
    // back.
    EXPECT_FALSE(premade.m_ParticleTemplate->IsActiveSelf());
    EXPECT_NE(premade.m_ParticleTemplate->GetComponent<FireworksSFX>(), nullptr);
    // Compares addresses, so the reference must lead to the very component built in this world and
    // not to an equal one elsewhere.
    EXPECT_EQ(handler->m_ObjectPoolToUse.Get(), roots[2]->GetComponent<ObjectPool>());
    EXPECT_EQ(roots[3]->GetComponent<FireworksSFX>()->m_CrackleMultiplier, 2);

    auto* wrapper = roots[4]->GetComponent<AnimatorControllerSimple>();
    ASSERT_NE(wrapper, nullptr);
    EXPECT_TRUE(wrapper->m_TurnComponentsOnOff);
    ASSERT_EQ(wrapper->m_SceneObjectSelectionSet.size(), 1u);
    EXPECT_EQ(wrapper->m_SceneObjectSelectionSet[0], roots[1]);
    ASSERT_EQ(wrapper->m_ParticleTriggerInfos.size(), 1u);
    EXPECT_EQ(wrapper->m_ParticleTriggerInfos[0].m_eParticleEffectHandlerToUse, EParticleEffectHandlerTypes::eEngine);
    // The file names an object, but the field holds that object's Transform.
    EXPECT_EQ(wrapper->m_ParticleTriggerInfos[0].m_PositionGO.Get(), &roots[0]->GetTransform());
    EXPECT_FLOAT_EQ(wrapper->m_ParticleTriggerInfos[0].m_ZOffset, -0.5f);

    auto* clips = roots[5]->GetComponent<AudioClipsToLoad>();
    ASSERT_NE(clips, nullptr);
    // The file names a set, and the set supplies the clips. Searching by play name leaves the set
    // free to grow or change order.
    const bool hasLoop = std::any_of(clips->m_AudioClips.begin(), clips->m_AudioClips.end(),
                                     [](const AudioClipInfo& info) { return info.m_PlayName == "BarBackgroundAmbience"; });
    EXPECT_TRUE(hasLoop) << "the venue's set brings its loop";
    EXPECT_EQ(roots[5]->GetComponent<AmbienceControllerHost>()->m_AmbienceLoopName, "BarBackgroundAmbience");
    // Three numbers in the file give a colour with alpha 1.
    EXPECT_EQ(roots[5]->GetComponent<SpotLight>()->m_Colour1, Color(1, 0, 0, 1));
}

// Each case has one component that must be refused, and the error must point at the exact spot.
TEST(SceneFileComponentsTest, TheLayersLoadersRefuseWhatTheyCannotUse) {
    struct Case {
        const char* m_Component;
        const char* m_Path;
    };
    // A bad list entry is reported with its index, as in sets/0, but a wrong pair of numbers is
    // reported on the field itself: the 1.5 in m_OnDotTopLeftUV gives no index. A missing required
    // field is reported under the name it should have had, so the scroll bar that sets only
    // m_TextureTextBG fails at m_TextureTextFill.
    for (const Case& c : {Case{R"({"type": "ParticleEffectHandler", "m_ParticleEffectsToPremake": ["Confetti"]})",
                               "/objects/0/components/0/m_ParticleEffectsToPremake/0"},
                          Case{R"({"type": "AudioClipsToLoad", "sets": ["PreMoon"]})", "/objects/0/components/0/sets/0"},
                          Case{R"({"type": "AmbienceControllerHost", "m_AmbienceClassName": "AmbienceController_Moon", "m_AmbienceLoopName": "X"})",
                               "/objects/0/components/0/m_AmbienceClassName"},
                          Case{R"({"type": "AnimatorControllerSimple", "m_ParticleTriggerInfos": [{"m_eParticleEffectHandlerToUse": "eBoth"}]})",
                               "/objects/0/components/0/m_ParticleTriggerInfos/0/m_eParticleEffectHandlerToUse"},
                          Case{R"({"type": "AnimatorControllerSimple", "m_SceneObjectSelectionSet": ["Nobody"]})",
                               "/objects/0/components/0/m_SceneObjectSelectionSet/0"},
                          // The indicators and the movie player.
                          Case{R"({"type": "MenuScrollBar", "m_TextureTextBG": "A#TextureText2D3D"})",
                               "/objects/0/components/0/m_TextureTextFill"},
                          Case{R"({"type": "MoviePlayer", "m_MaterialMovie": {}, "m_MovieNamesToTextures": [{"name": "M", "textureName": "../secret"}]})",
                               "/objects/0/components/0/m_MovieNamesToTextures/0/textureName"},
                          Case{R"({"type": "NumberedSpriteSheet", "m_FramesAcross": 0})", "/objects/0/components/0/m_FramesAcross"},
                          Case{R"({"type": "MenuTablePositionDots", "m_DotsMaterial": {}, "m_DotSize": [0.1]})",
                               "/objects/0/components/0/m_DotSize"},
                          Case{R"({"type": "MenuTablePositionDots", "m_DotsMaterial": {}, "m_OnDotTopLeftUV": [0.5, 1.5]})",
                               "/objects/0/components/0/m_OnDotTopLeftUV"},
                          Case{R"({"type": "MenuTablePositionDots"})", "/objects/0/components/0/m_DotsMaterial"}}) {
        SCOPED_TRACE(c.m_Component);
        World world;
        // The component text is spliced into a scene with a single object, which is why the
        // expected paths all begin with /objects/0/components/0.
        const SceneFile file("L.scene.json",
                             std::string(R"({"format": "zp-scene/1", "name": "L", "objects": [{"name": "A", "components": [)") +
                                 c.m_Component + "]}]}",
                             SceneFile::EKind::eScene, d_Data);
        try {
            file.AddToScene(world, SceneFileComponents::Get());
            // Reached only when loading did not throw, which means the bad component was accepted.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.GetJsonPath(), c.m_Path) << e.what();
        }
        // A refused file must leave no components behind in the world, not even from the part that
        // was read before the error.
        EXPECT_EQ(world.GetComponentCount(), 0u);
    }
}

// Read signals failure by returning null and filling in the problem text, which must name the file
// as well as the fault.
TEST(SceneFileStartTest, AFileThatCannotRunIsRefusedWithItsFileAndPath) {
    std::string problem;
    // A good file goes first, so the null results below cannot come from Read refusing everything.
    EXPECT_NE(SceneFileStart::Read(d_Data / "scenes" / "EffectsGallery.scene.json", problem), nullptr) << problem;

    const std::filesystem::path broken = std::filesystem::path(::testing::TempDir()) / "Broken.scene.json";
    struct Case {
        const char* m_Text;
        const char* m_Problem;
    };
    // The three texts fail at different stages: a component type the registry lacks, JSON that
    // breaks off early, and a valid template where a scene is needed.
    for (const Case& c : {Case{R"({"format": "zp-scene/1", "name": "B", "objects": [{"name": "A", "components": [{"type": "Hud"}]}]})",
                               "/objects/0/components/0/type: no component type \"Hud\""},
                          Case{R"({"format": "zp-scene/1", "name": "B", "objects": [)", "not JSON"},
                          Case{R"({"format": "zp-template/1", "object": {"name": "B"}})", "/format: expected"}}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Read opens the file. Opening it again also empties it of the previous case.
        std::ofstream(broken) << c.m_Text;
        // Cleared so that a message left from the previous case cannot satisfy the checks.
        problem.clear();
        EXPECT_EQ(SceneFileStart::Read(broken, problem), nullptr);
        EXPECT_NE(problem.find(broken.string()), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.m_Problem), std::string::npos) << problem;
    }
    std::filesystem::remove(broken);
    problem.clear();
    // A missing file has its own message, distinct from the one for text that is not JSON.
    EXPECT_EQ(SceneFileStart::Read(d_Data / "scenes" / "Missing.scene.json", problem), nullptr);
    EXPECT_NE(problem.find("no such file"), std::string::npos) << problem;
}

}  // namespace
}  // namespace zp
