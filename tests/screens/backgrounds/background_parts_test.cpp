// The smaller background parts on their shipped templates, and what their loaders refuse. The
// tint panel blends its vignette and planes to new colours over the time asked, keeping the
// alphas they were made with (0 s: at once); the tabs show one active tab and ignore "TabA" and
// indexes out of range; the atlas tile puts the atlas picture on the material and the tile's
// rectangle on a copy of the mesh.
#include "screens/backgrounds/backgrounds_fixture.h"

#include "platform/content/ContentError.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/ResourceFolders.h"
#include "platform/scenefiles/BuiltInMeshes.h"
#include "profile/textures/AtlasManager.h"
#include "screens/backgrounds/AtlasTileSetter.h"
#include "screens/backgrounds/BGTint.h"
#include "screens/backgrounds/TabbedBackground.h"

#include <string>
#include <vector>

namespace zp::test {
namespace {

// Each test works on a fresh copy of the shipped tint template. The pointers are borrowed from the
// world, which the base fixture empties when the test ends, so nothing here deletes them.
class BGTintTest : public BackgroundsFixture {
protected:
    BGTintTest() {
        SceneObject& root = Instantiate("BackgroundTint");
        m_Tint = root.GetComponent<BGTint>();
        m_Vignette = root.GetComponent<TextureText2D3D>();
        // Both children must exist under these names, since the result of Find is used straight
        // away. Their order sets the index PlaneWidget takes: 0 is the lower plane, 1 the upper.
        m_Planes = {&root.GetTransform().Find("PlaneLower")->GetSceneObject(),
                    &root.GetTransform().Find("PlaneUpper")->GetSceneObject()};
        // A gtest ASSERT cannot be used in a constructor, so a missing component is reported here
        // and the test body still runs.
        EXPECT_NE(m_Tint, nullptr);
    }
    TextureText2D3D& PlaneWidget(int index) {
        return *m_Planes[static_cast<std::size_t>(index)]->GetComponent<TextureText2D3D>();
    }

    BGTint* m_Tint = nullptr;
    TextureText2D3D* m_Vignette = nullptr;
    std::vector<SceneObject*> m_Planes;
};

TEST_F(BGTintTest, TurnsItsMeshesOnAndOffWithIt) {
    m_Tint->TurnOnOff(true, "");
    EXPECT_TRUE(m_Tint->IsEnabled());
    EXPECT_TRUE(m_Vignette->IsTurnedOn());
    EXPECT_TRUE(PlaneWidget(0).IsTurnedOn());
    EXPECT_TRUE(PlaneWidget(1).IsTurnedOn());
    m_Tint->TurnOnOff(false, "");
    EXPECT_FALSE(m_Tint->IsEnabled());
    EXPECT_FALSE(m_Vignette->IsTurnedOn());
    EXPECT_FALSE(PlaneWidget(1).IsTurnedOn());
}

TEST_F(BGTintTest, BlendsOverTheTimeAskedAndKeepsTheAlphasItWasMadeWith) {
    m_Tint->TurnOnOff(true, "");
    const float vignetteAlpha = m_Vignette->GetColour().a;  // 0.45 in the template
    ASSERT_NEAR(vignetteAlpha, 0.45f, 1e-6f);
    const Color overlay(0.1f, 0.2f, 0.9f, 0.2f);
    const Color planes(0.8f, 0.3f, 0.1f, 0.2f);
    // The second pass has a shorter time, which shows that the blend follows the time passed in
    // and not a fixed speed.
    for (const float changeTime : {2.0f, 0.5f}) {
        SCOPED_TRACE(changeTime);
        const Color overlayBefore = m_Tint->GetColourOverlayCurrent();
        m_Tint->SetNewTintColour(overlay, planes, changeTime);
        // Half the time should give half the way. In the second pass blue starts from the grey set
        // at the end of the first, so it goes from 0.5 towards 0.9 and should read about 0.7 here.
        // The tolerance leaves room for a frame more or less.
        FramesFor(changeTime / 2.0f);
        const Color halfway = m_Tint->GetColourOverlayCurrent();
        EXPECT_NEAR(halfway.b, overlayBefore.b + (overlay.b - overlayBefore.b) * 0.5f, 0.05f);
        // The two extra frames carry the blend past its end whatever the rounding of the frame
        // count. The colours are then compared exactly, so the last step has to land on the target
        // and not merely near it.
        FramesFor(changeTime / 2.0f + 2.0f * d_Frame);
        EXPECT_FALSE(m_Tint->IsColourChangeActive());
        EXPECT_EQ(m_Vignette->GetColour(), Color(0.1f, 0.2f, 0.9f, vignetteAlpha)) << "the alpha passed is not used";
        // The planes were also asked for alpha 0.2 and must still show 1, the alpha they have in
        // the template.
        for (int plane = 0; plane < 2; ++plane) {
            EXPECT_EQ(PlaneWidget(plane).GetColour(), Color(0.8f, 0.3f, 0.1f, 1.0f));
        }
        // Goes to grey at once, so that the next pass has a distance to blend over; without it the
        // colours would already be at their targets.
        m_Tint->SetNewTintColour(Color(0.5f, 0.5f, 0.5f, 1.0f), Color(0.5f, 0.5f, 0.5f, 1.0f), 0.0f);
    }
}

TEST_F(BGTintTest, AChangeTimeOfZeroOrLessAppliesTheColoursAtOnce) {
    for (const float changeTime : {0.0f, -2.0f}) {
        SCOPED_TRACE(changeTime);
        const Color overlay(0.3f, 0.3f, 0.6f, 1.0f);
        m_Tint->SetNewTintColour(overlay, Color(0.2f, 0.9f, 0.2f, 1.0f), changeTime);
        EXPECT_FALSE(m_Tint->IsColourChangeActive());
        // A fraction of 1 stands for a finished blend, so later updates have nothing left to
        // advance.
        EXPECT_EQ(m_Tint->GetColourChangeFrac(), 1.0f);
        EXPECT_EQ(m_Vignette->GetColour(), Color(0.3f, 0.3f, 0.6f, 0.45f));
        EXPECT_EQ(PlaneWidget(1).GetColour(), Color(0.2f, 0.9f, 0.2f, 1.0f));
        // In the first pass the colours were set before the test turned the panel on. Turning it
        // on and running two frames shows that neither step disturbs colours already applied.
        m_Tint->TurnOnOff(true, "");
        Frame(2);
        EXPECT_EQ(m_Vignette->GetColour(), Color(0.3f, 0.3f, 0.6f, 0.45f)) << "no step of 1 / 0 afterwards";
    }
}

TEST_F(BGTintTest, PausedTheBlendWaits) {
    m_Tint->TurnOnOff(true, "");
    const Color before = m_Vignette->GetColour();
    m_Tint->SetNewTintColour(Color(1.0f, 0.0f, 0.0f, 1.0f), Color(1.0f, 0.0f, 0.0f, 1.0f), 0.5f);
    m_Tint->Pause("Test", true);
    // Twice the length of the blend, so a blend that ignored the pause would be at full red by
    // now.
    FramesFor(1.0);
    EXPECT_EQ(m_Vignette->GetColour(), before);
    // The pause is lifted under the name it was set with. The 0.6 s that follow cover the whole
    // 0.5 s blend, which had not moved while paused.
    m_Tint->Pause("Test", false);
    FramesFor(0.6);
    EXPECT_EQ(m_Vignette->GetColour(), Color(1.0f, 0.0f, 0.0f, 0.45f));
}

class TabbedBackgroundTest : public BackgroundsFixture {
protected:
    TabbedBackgroundTest() {
        m_Root = &Instantiate("BackgroundTabs");
        m_Tabs = m_Root->GetComponent<TabbedBackground>();
    }
    // Reads the renderer's enabled flag, not whether the object is active. The name must be that
    // of an object under the root that has a MeshRenderer.
    bool Shown(const char* name) {
        return m_Root->GetTransform().Find(name)->GetSceneObject().GetComponent<MeshRenderer>()->IsEnabled();
    }
    // Turns the renderers into object names in list order, so a comparison checks the order of the
    // tabs as well as which ones are there.
    static std::vector<std::string> Names(const std::vector<MeshRenderer*>& renderers) {
        std::vector<std::string> names;
        for (const MeshRenderer* renderer : renderers) {
            names.push_back(renderer->GetSceneObject().GetName());
        }
        return names;
    }
    // Checks both pictures of all three tabs. With 2 active, Tab2, Tab0Off and Tab1Off must show,
    // while Tab0, Tab1 and Tab2Off must not.
    void ExpectActive(int active) {
        for (int tab = 0; tab < 3; ++tab) {
            const std::string on = "Tab" + std::to_string(tab);
            const std::string off = on + "Off";
            EXPECT_EQ(Shown(on.c_str()), tab == active) << on;
            EXPECT_EQ(Shown(off.c_str()), tab != active) << off;
        }
    }

    SceneObject* m_Root = nullptr;
    TabbedBackground* m_Tabs = nullptr;
};

TEST_F(TabbedBackgroundTest, TabANeitherOnNorOffAndTabZeroActiveWhenMade) {
    EXPECT_EQ(Names(m_Tabs->GetTabsOn()), (std::vector<std::string>{"Tab0", "Tab1", "Tab2"}));
    EXPECT_EQ(Names(m_Tabs->GetTabsOff()), (std::vector<std::string>{"Tab0Off", "Tab1Off", "Tab2Off"}));
    ExpectActive(0);
    EXPECT_TRUE(Shown("TabA"));
}

TEST_F(TabbedBackgroundTest, SetActiveTabShowsOneAndIgnoresIndexesOutOfRange) {
    m_Tabs->SetActiveTab(2);
    ExpectActive(2);
    // The values are one past the last tab, one below the first and one far out. Tab 2 is active
    // beforehand, so an index that cleared the tabs or fell back to tab 0 would be noticed.
    for (const int outside : {3, -1, 100}) {
        SCOPED_TRACE(outside);
        m_Tabs->SetActiveTab(outside);
        ExpectActive(2);
    }
    m_Tabs->SetActiveTab(1);
    ExpectActive(1);
    EXPECT_TRUE(Shown("TabA")) << "never touched";
}

class AtlasTileSetterTest : public BackgroundsFixture {
protected:
    // The folder is mounted before the manager is made, so the atlas files can be found from then
    // on. The setter class gets a plain pointer, and the fixture stays the owner.
    AtlasTileSetterTest() {
        ResourceFolders::Mount("Atlases", DataFolder() / "atlases");
        m_Atlas = std::make_unique<AtlasManager>();
        AtlasTileSetter::SetAtlasManager(m_Atlas.get());
    }
    // The order matters: the tiles go while the manager still exists, then the shared pointer is
    // cleared. m_Atlas is freed only after this body, so the next test never finds a pointer to a
    // dead manager.
    ~AtlasTileSetterTest() override {
        m_Runtime.GetWorld().DestroyAll();
        AtlasTileSetter::SetAtlasManager(nullptr);
        ResourceFolders::UnmountAll();
    }

    // A quad with the setter, made after its tile name is set, as a scene file makes it.
    SceneObject& MakeTile(const std::string& tileName) {
        SceneObject& object = m_Runtime.GetWorld().CreateObject("Tile");
        // Kept inactive while it is put together, so that the mesh, the material and the tile name
        // are all in place when SetActive(true) starts the setter.
        object.SetActive(false);
        object.AddComponent<MeshFilter>().SetSharedMesh(BuiltInMeshes::Find("Quad"));
        object.AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<Material>("Tile", "Unlit"));
        object.AddComponent<AtlasTileSetter>().m_TileName = tileName;
        object.SetActive(true);
        return object;
    }

    std::unique_ptr<AtlasManager> m_Atlas;
};

TEST_F(AtlasTileSetterTest, ShowsTheTileOnACopyOfTheMesh) {
    SceneObject& tile = MakeTile("Chalk");
    const std::shared_ptr<Mesh>& mesh = tile.GetComponent<MeshFilter>()->GetSharedMesh();
    ASSERT_NE(mesh, BuiltInMeshes::Find("Quad")) << "the shared built-in quad is not rewritten";
    EXPECT_EQ(BuiltInMeshes::Find("Quad")->m_UVs[2], Vector2(1.0f, 1.0f));
    // Chalk is the 64-pixel square at x 128 of the 256 x 128 atlas, counted from its top: u 0.5
    // to 0.75, v 0.5 to 1. The quad lists bottom-left, top-left, top-right, bottom-right.
    const std::vector<Vector2> expected = {{0.5f, 0.5f}, {0.5f, 1.0f}, {0.75f, 1.0f}, {0.75f, 0.5f}};
    // Worked out, u runs from 128 / 256 = 0.5 to (128 + 64) / 256 = 0.75. As v counts up from the
    // bottom, a tile at the top runs from 1 - 64 / 128 = 0.5 to 1. The sizes must match before the
    // loop indexes both lists.
    ASSERT_EQ(mesh->m_UVs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(mesh->m_UVs[i].x, expected[i].x, 1e-6f) << i;
        EXPECT_NEAR(mesh->m_UVs[i].y, expected[i].y, 1e-6f) << i;
    }
    const std::shared_ptr<Texture2D> texture =
        tile.GetComponent<MeshRenderer>()->GetMaterial()->GetTexture(Material::d_MainTex);
    ASSERT_NE(texture, nullptr);
    // The size is that of the whole atlas, not of the 64-pixel tile: the picture is shared and
    // only the UVs pick out the tile.
    EXPECT_EQ(texture->GetWidth(), 256);
    EXPECT_EQ(texture->GetHeight(), 128);
}

TEST_F(AtlasTileSetterTest, ANameTheAtlasDoesNotHaveOrNoNameLeavesTheObjectAlone) {
    for (const char* name : {"NoSuchTile", ""}) {
        SCOPED_TRACE(name);
        SceneObject& tile = MakeTile(name);
        // Comparing the pointers shows that no copy of the mesh was made, which is stricter than
        // finding the same UVs.
        EXPECT_EQ(tile.GetComponent<MeshFilter>()->GetSharedMesh(), BuiltInMeshes::Find("Quad"));
        EXPECT_EQ(tile.GetComponent<MeshRenderer>()->GetSharedMaterial()->GetTexture(Material::d_MainTex), nullptr);
    }
}

// What the loaders refuse, each naming the field.
class BackgroundLoaderErrors : public BackgroundsFixture {};

TEST_F(BackgroundLoaderErrors, RefusesWhatCannotWork) {
    // m_Component is the JSON of one component; m_Pointer is the path of the refused field,
    // counted from that component.
    struct Case {
        const char* m_Component;
        const char* m_Pointer;
    };
    // The MovingBG1 cases are a missing picture, a file that is no picture, a path leaving the
    // data folder and an absent list. MovingBG is refused with one display object, and with a clip
    // that does not exist. BGTint is refused with one plane; with two, the first entry fails
    // because object A has no such widget.
    const Case cases[] = {
        {R"({"type": "MovingBG1", "m_BGTextures": ["textures/NoSuchPicture.png"]})", "/m_BGTextures/0"},
        {R"({"type": "MovingBG1", "m_BGTextures": ["anim/BackgroundPanA.clip.json"]})", "/m_BGTextures/0"},
        {R"({"type": "MovingBG1", "m_BGTextures": ["../outside.png"]})", "/m_BGTextures/0"},
        {R"({"type": "MovingBG1"})", "/m_BGTextures"},
        {R"({"type": "MovingBG", "e_BGTextures": [], "e_AnimationClips": [], "e_TextureDisplayObject": ["A"]})",
         "/e_TextureDisplayObject"},
        {R"({"type": "MovingBG", "e_BGTextures": [], "e_AnimationClips": ["anim/NoClip.clip.json"],
             "e_TextureDisplayObject": ["A", "A"]})",
         "/e_AnimationClips/0"},
        {R"({"type": "BGTint", "e_ScrollingPlanes": ["A#TextureText2D3D"]})", "/e_ScrollingPlanes"},
        {R"({"type": "BGTint", "e_ScrollingPlanes": ["A#TextureText2D3D", "A#TextureText2D3D"]})",
         "/e_ScrollingPlanes/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Component);
        // Wraps the component in a scene with the single object A, which the references in the
        // cases name. This is why each expected path starts with /objects/0/components/0.
        const SceneFile file("L.scene.json",
                             std::string(R"({"format": "zp-scene/1", "name": "L", "objects": [{"name": "A", "components": [)") +
                                 c.m_Component + "]}]}",
                             SceneFile::EKind::eScene, DataFolder());
        try {
            file.Check(m_Registry);
            // Reached only when Check accepts the component; without it a loader that refused
            // nothing would pass unnoticed.
            ADD_FAILURE() << "read without an error";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.GetJsonPath(), std::string("/objects/0/components/0") + c.m_Pointer) << error.what();
        }
    }
}

}  // namespace
}  // namespace zp::test
