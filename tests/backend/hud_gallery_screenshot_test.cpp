// The HUD gallery in a real window, checked by screenshot at two moments of its loop: 0.45 s in,
// the fan-out's background is up but its last button is not, the manual aimer is still sliding in
// from the screen's edge and the highlighter's beam stands on the object ball; 1.6 s in, the aimer's buttons, the fan-out's buttons and the
// pocket marker's chevrons show in their own colours where they stand (with a tolerance).
#include "scene_window_fixture.h"

#include "game/HudGalleryController.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/hud/BallHighlighter.h"
#include "presentation/hud/ManualAim.h"
#include "presentation/hud/MultiButtonSelector.h"
#include "presentation/hud/PocketMarker.h"

namespace zp::test {
namespace {

class HudGalleryScreenshotTest : public SceneWindowTest {
protected:
    void SetUp() override {
        SceneWindowTest::SetUp();
        if (!IsSkipped()) {
            LoadScene("HudGallery.scene.json", 0);
            // The animators step as in the program's run.
            AnimationSystem::Attach(*m_Runtime);
            m_Runtime->RunFrame();  // the gallery builds its widgets and starts its loop
            m_Gallery = m_Runtime->GetWorld().FindComponent<HudGalleryController>();
        }
    }
    // Runs to the time into the loop, then the screenshot of the last frame.
    std::vector<Color32> ShotAt(double secondsIntoLoop) {
        const int frames = static_cast<int>(secondsIntoLoop * 60.0 + 0.5) - m_FramesRun;
        m_Runtime->RunFrames(frames);
        m_FramesRun += frames;
        return m_Backend->ReadPixels();
    }
    Vector3 OnHud(const Component& part, const Vector3& offset) const {
        return m_Gallery->m_HudCamera->WorldToScreenPoint(part.GetTransform().GetPosition() + offset);
    }
    // The colour of a part's first material.
    static Color32 ColourOf(const SceneObject& part) {
        const MeshRenderer* renderer = part.GetComponent<MeshRenderer>();
        return Expected(renderer->GetSharedMaterial()->m_Color);
    }

    HudGalleryController* m_Gallery = nullptr;
    int m_FramesRun = 0;
};

TEST_F(HudGalleryScreenshotTest, TheAimerSlidesInTheFanOutOpensAndTheChevronsStandOverThePocket) {
    if (IsSkipped()) {
        GTEST_SKIP();
    }
    ASSERT_NE(m_Gallery, nullptr);
    ManualAim* aim = m_Gallery->GetManualAim();
    MultiButtonSelector* fanOut = m_Gallery->GetFanOut();
    PocketMarker* marker = m_Gallery->GetPocketMarker();
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(fanOut, nullptr);
    ASSERT_NE(marker, nullptr);
    const MenuButtonMesh& slowLeft = *aim->m_ButtonLeftSlow.Get();
    const MenuButtonMesh& exit = *fanOut->m_PowerUpItemButtons[2].Get();
    const Component& background = *fanOut->m_PowerUpsBG.Get();
    const Color32 slowColour = ColourOf(slowLeft.GetTextureTransform(0)->GetSceneObject());
    const Color32 exitColour = ColourOf(exit.GetTextureTransform(1)->GetSceneObject());
    const Color32 backgroundColour = ColourOf(background.GetSceneObject());
    // Where the exit button stands (below its label) and the gap between the fan-out's first two
    // buttons.
    const Vector3 exitPlace = OnHud(exit, {0.0f, -0.07f, 0.0f});
    const Vector3 gapPlace = OnHud(background, {0.0f, 0.12f, 0.0f});

    const std::vector<Color32> early = ShotAt(0.45);
    EXPECT_EQ(fanOut->GetState(), MultiButtonSelector::EMyStates::eComingOn);
    // The first line has grown to the object ball: the beam stands on it and the second line grows.
    ASSERT_NE(m_Gallery->GetHighlighter(), nullptr);
    EXPECT_EQ(m_Gallery->GetHighlighter()->GetState(), BallHighlighter::EStates::eFullyOn);
    EXPECT_TRUE(m_Gallery->GetHighlighter()->GetDoBeamFlag());
    const std::vector<Color32> late = ShotAt(1.6);
    EXPECT_EQ(aim->GetState(), ManualAim::EMyStates::eOn);
    EXPECT_EQ(fanOut->GetState(), MultiButtonSelector::EMyStates::eOn);
    // The left slow button's face, below its label, once the panel has slid in.
    const Vector3 slowPlace = OnHud(slowLeft, {0.0f, -0.09f, 0.0f});

    EXPECT_TRUE(ColourNear(PixelAt(early, gapPlace.x, gapPlace.y), backgroundColour, 16)) << "the background is up";
    EXPECT_TRUE(ColourNear(PixelAt(early, exitPlace.x, exitPlace.y), backgroundColour, 16))
        << "the exit button is not yet on";
    EXPECT_FALSE(ColourNear(PixelAt(early, slowPlace.x, slowPlace.y), slowColour, 48)) << "the aimer is still sliding";

    EXPECT_TRUE(ColourNear(PixelAt(late, slowPlace.x, slowPlace.y), slowColour, 16)) << "the aimer is in";
    EXPECT_TRUE(ColourNear(PixelAt(late, exitPlace.x, exitPlace.y), exitColour, 16)) << "the fan-out is open";
    EXPECT_TRUE(ColourNear(PixelAt(late, gapPlace.x, gapPlace.y), backgroundColour, 16));
    // The second chevron never fades: it shows in its own colour where the main camera sees it.
    const Component& chevron = *marker->GetTri(1);
    const Vector3 chevronPlace = m_Gallery->m_MainCamera->WorldToScreenPoint(chevron.GetTransform().GetPosition());
    EXPECT_TRUE(ColourNear(PixelAt(late, chevronPlace.x, chevronPlace.y), ColourOf(chevron.GetSceneObject()), 24))
        << chevronPlace.x << ", " << chevronPlace.y;
}

}  // namespace
}  // namespace zp::test
