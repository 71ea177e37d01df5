// The scene helper components: the preloader's batches and timing, static combining, lightmap
// settings and switching components off on play.
#include "app/helpers/Preloader.h"
#include "app/helpers/SetLightmapsManually.h"
#include "app/helpers/StaticCombiner.h"
#include "app/helpers/TurnOffOnPlay.h"
#include "app/root/Engine.h"
#include "platform/render/LightmapSettings.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/StaticBatching.h"
#include "platform/runtime/Runtime.h"
#include "platform/screen/Screen.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

// Runs the components in a real runtime whose clock moves 0.1 s a frame, so times can be checked
// as numbers of frames. Batches, lightmaps and engine state live outside the runtime and have to
// be reset separately.
class SceneHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // State is reset before the test as well as after it, because suites without this fixture
        // may have left something behind.
        Engine::ResetClassState();
        Screen::ResetToDefaults();
        StaticBatching::Clear();
        LightmapSettings::SetLightmaps({});
        m_Runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(0.1));
        m_Runtime->SetPacing(false);
    }
    void TearDown() override {
        // The runtime is shut down first and the shared state cleared after it, so that nothing
        // the runtime does while ending can leak into the next test.
        m_Runtime->Quit();
        m_Runtime.reset();
        StaticBatching::Clear();
        LightmapSettings::SetLightmaps({});
        Engine::ResetClassState();
    }
    World& GetWorld() { return m_Runtime->GetWorld(); }
    // Names are the prefix and a number from 0. The tests recognise textures by these names, so
    // the numbering also shows the order in which they were used.
    static std::vector<std::shared_ptr<Texture>> MakeTextures(int count, const std::string& prefix = "Tex") {
        std::vector<std::shared_ptr<Texture>> textures;
        for (int i = 0; i < count; ++i) {
            textures.push_back(std::make_shared<Texture>(prefix + std::to_string(i), 2, 2));
        }
        return textures;
    }
    // Lists the texture name on each plane's material, in plane order, so position 3 is the fourth
    // plane.
    static std::vector<std::string> MainTextures(const Preloader& preloader) {
        std::vector<std::string> names;
        for (const auto& material : preloader.GetMaterials()) {
            names.push_back(material->m_Textures["_MainTex"]);
        }
        return names;
    }
    std::unique_ptr<Runtime> m_Runtime;
};

TEST_F(SceneHelpersTest, PreloaderDrawsSixteenABatchAndEndsOnTheNextDueTime) {
    SceneObject& object = GetWorld().CreateObject("Preloader");
    Preloader& preloader = object.AddComponent<Preloader>();
    // Twenty textures make one full batch of 16 and a rest of 4, which shows both the step to a
    // second batch and what happens to the unused planes.
    preloader.TexturesToPreload = MakeTextures(20);
    preloader.ShaderToUseToRenderTextures = "Unlit/Texture";
    m_Runtime->RunFrame();
    // Filling in the list does not start a run. Only Trigger does.
    EXPECT_FALSE(preloader.IsActive());

    preloader.Trigger();
    EXPECT_TRUE(preloader.IsActive());
    // Materials and mesh are ready as soon as Trigger returns, before any batch is shown. The mesh
    // has four corners for each of the 16 planes, hence 64 vertices.
    ASSERT_EQ(preloader.GetMaterials().size(), 16u);
    EXPECT_EQ(preloader.GetMesh()->m_Vertices.size(), 64u);
    EXPECT_EQ(preloader.GetMaterials()[0]->GetShaderName(), "Unlit/Texture");
    const float triggered = Time::GetTime();

    std::vector<float> batchTimes;
    int lastIndex = 0;
    float endTime = -1.0f;
    // Twenty frames are 2 s, well beyond the expected run, so a preloader that never ends fails
    // the checks below instead of hanging the test.
    for (int frame = 0; frame < 20 && endTime < 0.0f; ++frame) {
        m_Runtime->RunFrame();
        // The index counts the textures shown so far and jumps from 0 to 16 to 20. Each change
        // marks the frame in which a batch was put on the planes.
        if (preloader.GetTextureListIndex() != lastIndex) {
            lastIndex = preloader.GetTextureListIndex();
            batchTimes.push_back(Time::GetTime());
            if (lastIndex == 16) {
                EXPECT_EQ(MainTextures(preloader)[15], "Tex15");
            }
        }
        if (!preloader.IsActive()) {
            endTime = Time::GetTime();
        }
    }
    ASSERT_EQ(batchTimes.size(), 2u);
    EXPECT_GT(batchTimes[0], triggered);
    EXPECT_EQ(lastIndex, 20);
    const std::vector<std::string> shown = MainTextures(preloader);
    // The second batch starts again at plane 0, so Tex16 to Tex19 replace Tex0 to Tex3.
    EXPECT_EQ(shown[0], "Tex16");
    EXPECT_EQ(shown[3], "Tex19");
    EXPECT_EQ(shown[4], "Tex4");  // planes past the last batch keep the earlier textures
    EXPECT_EQ(shown[15], "Tex15");
    // Batches are 0.3 s apart and the run ends on the first due time after the last one.
    EXPECT_NEAR(batchTimes[1] - batchTimes[0], 0.4f, 1e-4f);  // 0.3 s rounded up to 0.1 s frames
    // This is two waits of 0.4 s: one to the second batch, and one to the due time that finds
    // nothing left to show.
    EXPECT_NEAR(endTime - batchTimes[0], 0.8f, 1e-4f);
    // The test adds no renderer itself, so the preloader must have brought one. It is switched off
    // at the end so that the planes do not stay on screen.
    EXPECT_FALSE(object.GetComponent<MeshRenderer>()->IsEnabled());
}

TEST_F(SceneHelpersTest, PreloaderWithoutTexturesEndsOnItsFirstDueTime) {
    SceneObject& object = GetWorld().CreateObject("Preloader");
    Preloader& preloader = object.AddComponent<Preloader>();
    preloader.Trigger();
    // With nothing to show, Trigger makes no materials, but the run still counts as active until
    // its first due time.
    EXPECT_TRUE(preloader.GetMaterials().empty());
    m_Runtime->RunFrame();
    EXPECT_FALSE(preloader.IsActive());
    EXPECT_EQ(preloader.GetTextureListIndex(), 0);
}

TEST_F(SceneHelpersTest, PreloadListTakesEachNameOnce) {
    SceneObject& object = GetWorld().CreateObject("Preloader");
    Preloader& preloader = object.AddComponent<Preloader>();
    preloader.TexturesToPreload = MakeTextures(2);  // Tex0, Tex1
    // These are new objects with the old names, so Tex0 and Tex1 are dropped because of their
    // names and not because they are the same textures.
    auto again = MakeTextures(3);                   // Tex0 to Tex2
    // A repeat within the added list, with another size: the name alone decides. The null that
    // follows must be skipped as well, or the loop below would fail on it.
    again.push_back(std::make_shared<Texture>("Tex2", 1, 1));
    again.push_back(nullptr);
    preloader.AddTexturesToPreloadList(again);
    std::vector<std::string> names;
    for (const auto& texture : preloader.TexturesToPreload) {
        names.push_back(texture->GetName());
    }
    EXPECT_EQ(names, std::vector<std::string>({"Tex0", "Tex1", "Tex2"}));
}

TEST_F(SceneHelpersTest, StaticCombinerMergesWithRenderersOnAndRestoresThem) {
    SceneObject& root = GetWorld().CreateObject("Venue");
    SceneObject& on = GetWorld().CreateObject("Table", &root.GetTransform());
    on.AddComponent<MeshRenderer>();
    SceneObject& off = GetWorld().CreateObject("Rail", &root.GetTransform());
    off.AddComponent<MeshRenderer>().SetEnabled(false);
    SceneObject& bare = GetWorld().CreateObject("Marker", &root.GetTransform());

    SceneObject& original = GetWorld().CreateTemplate("Combiner");
    StaticCombiner& combiner = original.AddComponent<StaticCombiner>();
    // The group points at live scene objects, not at children of the template, so the copy works
    // on the same venue.
    combiner.m_StaticBatchGroups.push_back(StaticCombinedGroup{&root, {&on, &off, &bare}});
    SceneObject& copy = GetWorld().Instantiate(original);
    // The results are read from the copy. It has already run by the time Instantiate returns, and
    // no frame is needed.
    const StaticCombiner& ran = *copy.GetComponent<StaticCombiner>();

    ASSERT_EQ(StaticBatching::GetBatches().size(), 1u);
    const StaticBatching::Batch& batch = StaticBatching::GetBatches()[0];
    EXPECT_EQ(batch.m_Root.Get(), &root);
    // The combiner switches renderers on for the merge and puts their state back afterwards.
    // Without that step the rail would be missing from the batch.
    ASSERT_EQ(batch.m_Renderers.size(), 2u);  // the switched-off one was merged too
    // The object without a renderer has no recorded state.
    ASSERT_EQ(ran.m_RendererStateStore.size(), 1u);
    // States are stored per renderer in group order, true for the table and false for the rail.
    // Since objects without a renderer are left out, positions here need not match positions in
    // the group.
    EXPECT_EQ(ran.m_RendererStateStore[0], std::vector<bool>({true, false}));
    EXPECT_TRUE(on.GetComponent<MeshRenderer>()->IsEnabled());
    EXPECT_FALSE(off.GetComponent<MeshRenderer>()->IsEnabled());
    // The combiner switches itself off once it has merged.
    EXPECT_FALSE(ran.IsEnabled());
}

TEST_F(SceneHelpersTest, LightmapFlagsActOnceInTheFirstFrame) {
    SceneObject& original = GetWorld().CreateTemplate("Lit");
    MeshRenderer& renderer = original.AddComponent<MeshRenderer>();
    renderer.m_LightmapIndex = 3;
    renderer.m_LightmapScaleOffset = Vector4(0.5f, 0.25f, 0.1f, 0.2f);
    SetLightmapsManually& setter = original.AddComponent<SetLightmapsManually>();
    // The flags work like buttons: set one, and the component acts in its next update and clears
    // it. Instantiating copies them, so flags set on the template act in the copy.
    setter.m_getLightmapValues = true;
    setter.m_lightmapArray = MakeTextures(2, "Lightmap");
    setter.m_setLightmapArray = true;
    SceneObject& object = GetWorld().Instantiate(original);
    m_Runtime->RunFrame();
    SetLightmapsManually& ran = *object.GetComponent<SetLightmapsManually>();
    // The renderer's four values are split into tiling (x, y) and offset (z, w). From (0.5, 0.25,
    // 0.1, 0.2) the y tiling is 0.25 and the y offset 0.2.
    EXPECT_EQ(ran.m_lightmapIndex, 3);
    EXPECT_FLOAT_EQ(ran.m_lightmapTilingY, 0.25f);
    EXPECT_FLOAT_EQ(ran.m_lightmapOffsetY, 0.2f);
    EXPECT_FALSE(ran.m_getLightmapValues);
    ASSERT_EQ(LightmapSettings::GetLightmaps().size(), 2u);
    EXPECT_EQ(LightmapSettings::GetLightmaps()[1].m_LightmapColor->GetName(), "Lightmap1");

    // Now the values go the other way, from the component to the renderer. This relies on the read
    // flag having been cleared, since another read would overwrite the 7 with the renderer's 3.
    ran.m_lightmapIndex = 7;
    ran.m_lightmapTilingX = 2.0f;
    ran.m_setLightmapValues = true;
    m_Runtime->RunFrame();
    EXPECT_EQ(object.GetComponent<MeshRenderer>()->m_LightmapIndex, 7);
    EXPECT_FLOAT_EQ(object.GetComponent<MeshRenderer>()->m_LightmapScaleOffset.x, 2.0f);
    EXPECT_FALSE(ran.m_setLightmapValues);
}

// An empty component that stands for any ordinary behaviour, in contrast to the renderer.
class Behaviour : public CloneableComponent<Behaviour> {};

TEST_F(SceneHelpersTest, TurnOffOnPlaySwitchesOffBehavioursOnly) {
    SceneObject& original = GetWorld().CreateTemplate("Editor");
    original.AddComponent<MeshRenderer>();
    original.AddComponent<Behaviour>();
    original.AddComponent<TurnOffOnPlay>();
    SceneObject& object = GetWorld().Instantiate(original);
    EXPECT_TRUE(object.GetComponent<MeshRenderer>()->IsEnabled());
    EXPECT_FALSE(object.GetComponent<Behaviour>()->IsEnabled());
    // The component switches itself off too, while the renderer on the same object stays on.
    EXPECT_FALSE(object.GetComponent<TurnOffOnPlay>()->IsEnabled());
}

}  // namespace
}  // namespace zp
