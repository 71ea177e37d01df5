// The backgrounds gallery in a real window, seen as a person sees it: halfway through the main
// background's first cross-fade, under its blue tint, the screen shows the mix of the two pictures'
// colours at the fraction reached, multiplied by the tint; once the fade is over, the second
// picture's colour alone. A click on the pause button through the platform's input queue opens
// the pause menu (its resume button drawn in the middle) and holds the backgrounds. Colours are
// checked with a tolerance. The atlas tile shows its tile's colour.
#include "scene_window_fixture.h"

#include "game/BackgroundsController.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/resources/ResourceFolders.h"
#include "platform/scene/SceneObject.h"
#include "screens/backgrounds/AtlasTileSetter.h"
#include "screens/backgrounds/MovingBG1.h"
#include "ui/pause/PauseButton.h"

#include <filesystem>
#include <vector>

namespace zp::test {
namespace {

class BackgroundScreenshotTest : public SceneWindowTest {
protected:
    // The centres of the shipped pictures are flat: these colours.
    static constexpr Color d_Warm{230.0f / 255.0f, 170.0f / 255.0f, 100.0f / 255.0f, 1.0f};
    static constexpr Color d_Cool{100.0f / 255.0f, 190.0f / 255.0f, 230.0f / 255.0f, 1.0f};
    // A point of the main background that no other part of the gallery covers.
    static constexpr Vector3 d_Free{999.8f, -0.55f, 0.0f};

    void SetUp() override {
        SceneWindowTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        ResourceFolders::Mount("Atlases", std::filesystem::path(ZP_SOURCE_DIR) / "data" / "atlases");
        LoadScene("Backgrounds.scene.json", 0);
        // The animators step as in the program's run.
        AnimationSystem::Attach(*m_Runtime);
        m_Runtime->RunFrames(2);  // the gallery copies its templates and turns them on
        const std::vector<MovingBG1*> backgrounds = m_Runtime->GetWorld().FindComponents<MovingBG1>();
        ASSERT_EQ(backgrounds.size(), 1u);
        m_Background = backgrounds.front();
        m_Camera = m_Runtime->GetWorld().FindObject("MenuCamera")->GetComponent<Camera>();
    }
    void TearDown() override {
        SceneWindowTest::TearDown();
        ResourceFolders::UnmountAll();
    }
    Vector3 Pixel(const Vector3& world) const { return m_Camera->WorldToScreenPoint(world); }

    MovingBG1* m_Background = nullptr;
    Camera* m_Camera = nullptr;
};

TEST_F(BackgroundScreenshotTest, MidCrossFadeUnderABlueTintShowsTheTintedMixOfBothPictures) {
    // The first fade starts four seconds in, long after the tint has reached its blue.
    for (int frame = 0; frame < 600 && m_Background->GetCrossFadeFracDest() != 1.0f; ++frame) {
        m_Runtime->RunFrame();
    }
    ASSERT_EQ(m_Background->GetCrossFadeFracDest(), 1.0f);
    m_Runtime->RunFrames(44);  // three quarters of a second: half way
    const float fraction = m_Background->GetCrossFadeFracCurrent();
    ASSERT_GT(fraction, 0.3f);
    ASSERT_LT(fraction, 0.7f);
    const Color tint = m_Background->GetTintColourCurrent();
    EXPECT_EQ(tint, Color(0.45f, 0.62f, 1.0f, 1.0f)) << "the gallery's first tint";
    // The frame drawn next shows the fraction one step further on.
    const float drawn = fraction + MovingBG1::d_CrossFadeStepPerSecond / 60.0f;
    const Color mix = d_Warm + (d_Cool - d_Warm) * drawn;
    EXPECT_TRUE(ColourNear(ShownAt(Pixel(d_Free)), Expected(mix * tint), 8)) << "fraction " << drawn;

    m_Runtime->RunFrames(60);
    ASSERT_EQ(m_Background->GetCrossFadeFracCurrent(), 1.0f);
    EXPECT_TRUE(ColourNear(ShownAt(Pixel(d_Free)), Expected(d_Cool * tint), 8)) << "the second picture alone";
}

TEST_F(BackgroundScreenshotTest, TheAtlasTileShowsTheChalkTileOfTheAtlas) {
    const std::vector<AtlasTileSetter*> tiles = m_Runtime->GetWorld().FindComponents<AtlasTileSetter>();
    ASSERT_EQ(tiles.size(), 1u);
    // The chalk tile of data/atlases/MenuIcons is blue; the coin and ticket beside it on the
    // atlas are yellow and red.
    EXPECT_TRUE(ColourNear(ShownAt(Pixel(tiles.front()->GetTransform().GetPosition())), Color32{40, 110, 220, 255}, 8));
}

TEST_F(BackgroundScreenshotTest, TheClickedPauseButtonOpensThePauseMenuAndHoldsTheBackgrounds) {
    m_Runtime->RunFrames(40);
    PauseButton* control = m_Runtime->GetWorld().FindComponents<PauseButton>().front();
    auto* gallery = m_Runtime->GetWorld().FindComponents<BackgroundsController>().front();
    const Transform* pause = control->GetTransform().Find(PauseButton::d_PauseButtonName);
    const Transform* resume = control->GetTransform().Find(PauseButton::d_ResumeButtonName);
    const Color resumeColour(0.2f, 0.6f, 0.3f, 1.0f);
    // Off the resume button's text, at the right end of its picture.
    const Vector3 resumePicture = resume->GetPosition() + Vector3(0.3f, -0.05f, 0.0f);
    EXPECT_FALSE(ColourNear(ShownAt(Pixel(resumePicture)), Expected(resumeColour), 8)) << "no menu yet";

    ClickAt(Pixel(pause->GetPosition()));
    m_Runtime->RunFrames(30);
    EXPECT_EQ(control->GetState(), PauseButton::MyStates::eMyStatePauseMenuOn);
    EXPECT_TRUE(gallery->IsPaused());
    EXPECT_TRUE(m_Background->IsPaused());
    EXPECT_TRUE(ColourNear(ShownAt(Pixel(resumePicture)), Expected(resumeColour), 8)) << "the pause menu";

    ClickAt(Pixel(resume->GetPosition() + Vector3(0.3f, 0.0f, 0.0f)));
    m_Runtime->RunFrames(30);
    EXPECT_EQ(control->GetState(), PauseButton::MyStates::eMyStatePauseButtonOn);
    EXPECT_FALSE(m_Background->IsPaused());
}

}  // namespace
}  // namespace zp::test
