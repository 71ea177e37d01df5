// The shipped indicator and movie templates build into working widgets: the scroll bar's thumb and
// track and the page dots' material come through their loaders, copies point at their own parts,
// the movie's sheet is registered when it wakes and plays; and the loaders refuse what cannot work.
#include "game/SceneFileComponents.h"

#include "app/root/Engine.h"
#include "platform/content/ContentError.h"
#include "platform/render/Material.h"
#include "platform/render/TextureResources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/SceneFile.h"
#include "ui/indicators/MenuProgressBarMesh.h"
#include "ui/indicators/MenuScrollBar.h"
#include "ui/indicators/MenuTablePositionDots.h"
#include "ui/meshes/MoviePlayer.h"
#include "ui/text/TextureText2D3D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zp {
namespace {

// Loads indicator and movie templates from the shipped data and works the widgets they produce.
// The template cases go through Copy, which builds a template in the case's world and instantiates
// it, so what they examine is a duplicate whose references must lead to its own parts. The last
// case skips Copy: it hands small scenes written in place to the same loaders and compares the
// JSON path that the error reports. Engine and the texture registry are static, so both are reset
// around each case.
const std::filesystem::path d_Data = std::filesystem::path(ZP_SOURCE_DIR) / "data";

class IndicatorTemplatesTest : public ::testing::Test {
protected:
    IndicatorTemplatesTest() {
        Engine::ResetClassState();
        // The page dots' spacing is worked out from this aspect ratio, so the numbers in that case
        // hold only at 1280 x 720.
        Engine::SetScreenSize(1280, 720);
        TextureResources::Clear();
    }
    // The body runs before m_World is destroyed, so the registry is emptied while the widgets
    // still exist.
    ~IndicatorTemplatesTest() override {
        TextureResources::Clear();
        Engine::ResetClassState();
    }

    // Returns the copy; the original it was made from stays in m_World beside it, so finding a
    // part is not enough to show whose part it is.
    SceneObject& Copy(const std::string& templateName) {
        const SceneFile file(d_Data / "templates" / (templateName + ".tpl.json"), d_Data);
        SceneObject& original = file.BuildTemplate(m_World, SceneFileComponents::Get());
        return m_World.Instantiate(original);
    }

    World m_World;
};

TEST_F(IndicatorTemplatesTest, TheScrollBarTemplateHoldsItsOwnThumbAndTrack) {
    SceneObject& bar = Copy("IndicatorScrollBar");
    auto* scrollBar = bar.GetComponent<MenuScrollBar>();
    ASSERT_NE(scrollBar, nullptr);
    TextureText2D3D* thumb = scrollBar->m_TextureTextFill.Get();
    TextureText2D3D* track = scrollBar->m_TextureTextBG.Get();
    ASSERT_NE(thumb, nullptr);
    ASSERT_NE(track, nullptr);
    // The parent tells the two apart: a reference carried over unchanged would lead to a thumb
    // under the original bar.
    EXPECT_EQ(thumb->GetTransform().GetParent(), &bar.GetTransform()) << "the copy's thumb, not the template's";
    EXPECT_EQ(track->GetTransform().GetParent(), &bar.GetTransform());
    EXPECT_TRUE(scrollBar->m_FadeOutWhenStationary);
    EXPECT_TRUE(scrollBar->m_SmoothChange);
    scrollBar->TurnOnOffManually(true);
    scrollBar->SetSizeInPages(4.0f);
    // With four pages, one page is a quarter of the track: 1 / 4 = 0.25.
    EXPECT_FLOAT_EQ(scrollBar->GetThumbScaleX(), 0.25f);
    scrollBar->SetPosition(1.0f, true);
    // At the far end the thumb can travel only over what it does not cover itself: 1 - 0.25 =
    // 0.75.
    EXPECT_FLOAT_EQ(scrollBar->GetThumbX(), 0.75f);
}

TEST_F(IndicatorTemplatesTest, ThePageDotsTemplateBuildsLitAndUnlitDots) {
    SceneObject& object = Copy("IndicatorPageDots");
    auto* dots = object.GetComponent<MenuTablePositionDots>();
    ASSERT_NE(dots, nullptr);
    ASSERT_NE(dots->m_DotsMaterial, nullptr);
    EXPECT_EQ(dots->m_DotsMaterial->m_RenderQueue, 3000);
    // No texture named: the built-in dot pair.
    EXPECT_EQ(dots->m_DotsMaterial->GetTexture(Material::d_MainTex), MenuTablePositionDots::GetBuiltInDotsTexture());
    dots->SetSizeInPages(5.0f);
    dots->SetPosition(2.0f, false);
    EXPECT_EQ(dots->GetNumDots(), 5);
    // The step of 0.05 is widened by the aspect ratio: 0.05 x 1280 / 720 is about 0.0889.
    EXPECT_NEAR(dots->GetSpacingXUsed(), 0.05f * 1280.0f / 720.0f, 1e-5f);
    // The dot's number times 0.12, counted up from -1: 2 x 0.12 - 1 = -0.76.
    EXPECT_NEAR(dots->GetDotCentre(2).y, 2.0f * 0.12f - 1.0f, 1e-6f);
}

TEST_F(IndicatorTemplatesTest, TheProgressBarTemplateFindsItsFill) {
    SceneObject& object = Copy("IndicatorProgressBar");
    auto* bar = object.GetComponent<MenuProgressBarMesh>();
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(bar->GetFillIndex(), 0);
    EXPECT_EQ(bar->GetMaterials().size(), 2u);
}

TEST_F(IndicatorTemplatesTest, TheMovieTemplateRegistersItsSheetAndPlaysIt) {
    SceneObject& object = Copy("MovieNumbered");
    auto* player = object.GetComponent<MoviePlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->m_MovieNamesToTextures.size(), 1u);
    // The registry was emptied before the case began, so the sheet cannot be a leftover from
    // another one.
    EXPECT_NE(TextureResources::Load("Movies/NumberedSheet"), nullptr);
    // Cells a quarter wide and a quarter high make 4 x 4 = 16 frames, the count passed along with
    // them.
    EXPECT_TRUE(player->SetMovie("Numbered", 0.25f, 0.25f, 16, false, 12.0f));
    EXPECT_EQ(player->GetNumberOfFrames(), 16);
}

TEST_F(IndicatorTemplatesTest, TheLoadersRefuseWhatCannotWork) {
    struct Case {
        const char* m_Component;
        const char* m_Path;
    };
    // A required field that is absent is reported at the path it would have had, as with the
    // missing thumb and dots material. The others are present but unusable: a texture name that
    // climbs out of its folder, zero frames across, a size with one number instead of two, and a
    // coordinate of 1.5, beyond the texture's 0 to 1.
    for (const Case& c : {
             Case{R"({"type": "MenuScrollBar", "m_TextureTextBG": "A#TextureText2D3D"})", "/objects/0/components/0/m_TextureTextFill"},
             Case{R"({"type": "MoviePlayer", "m_MaterialMovie": {}, "m_MovieNamesToTextures": [{"name": "M", "textureName": "../secret"}]})",
                  "/objects/0/components/0/m_MovieNamesToTextures/0/textureName"},
             Case{R"({"type": "NumberedSpriteSheet", "m_FramesAcross": 0})", "/objects/0/components/0/m_FramesAcross"},
             Case{R"({"type": "MenuTablePositionDots", "m_DotsMaterial": {}, "m_DotSize": [0.1]})",
                  "/objects/0/components/0/m_DotSize"},
             Case{R"({"type": "MenuTablePositionDots", "m_DotsMaterial": {}, "m_OnDotTopLeftUV": [0.5, 1.5]})",
                  "/objects/0/components/0/m_OnDotTopLeftUV"},
             Case{R"({"type": "MenuTablePositionDots"})", "/objects/0/components/0/m_DotsMaterial"},
         }) {
        SCOPED_TRACE(c.m_Component);
        // A new world for each entry, so nothing from a load that stopped halfway reaches the
        // next.
        World world;
        // One object with one component, so the expected paths all begin with
        // /objects/0/components/0. The file is made outside the try block: the document itself has
        // to be accepted, and the refusal has to come from adding it to the scene.
        const SceneFile file("L.scene.json",
                             std::string(R"({"format": "zp-scene/1", "name": "L", "objects": [{"name": "A", "components": [)") +
                                 c.m_Component + "]}]}",
                             SceneFile::EKind::eScene, d_Data);
        try {
            file.AddToScene(world, SceneFileComponents::Get());
            // Reached only when nothing was thrown; without it, a loader that accepted the bad
            // component would pass unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.GetJsonPath(), c.m_Path) << e.what();
        }
    }
}

}  // namespace
}  // namespace zp
