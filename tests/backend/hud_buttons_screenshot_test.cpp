// The shoot button's face as a person sees it, read back from a real window: the display built as
// the game scene builds it, the shoot button shown, and what blocks the cue handed to the display.
// A ball close behind the cue ball darkens the face where a tap would be refused and leaves the
// rest lit; a cushion darkens the band below its line; the face is round.
#include "window_fixture.h"

#include "app/root/Engine.h"
#include "game/GameSceneContent.h"
#include "app/globals/GameSettings.h"
#include "platform/render/Camera.h"
#include "platform/render/TextureResources.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "presentation/hud/Hud.h"

#include <memory>
#include <vector>

namespace zp::test {
namespace {

class HudButtonsScreenshotTest : public WindowTest {
protected:
    int WindowWidth() const override { return 640; }
    int WindowHeight() const override { return 360; }
    // The face's colour in its template.
    static constexpr Color d_Face{0.97f, 0.96f, 0.92f, 1.0f};

    void SetUp() override {
        WindowTest::SetUp();
        if (!m_Backend) {
            return;
        }
        Engine::ResetClassState();
        Engine::SetScreenSize(WindowWidth(), WindowHeight());
        m_Runtime = test::MakeEngineTimedRuntime();
        SceneObject& hudObject = GameSceneContent::BuildHud(m_Runtime->GetWorld(), GameSettings::ShippedDataFolder());
        m_Hud = hudObject.GetComponent<Hud>();
        ASSERT_NE(m_Hud, nullptr);
        ASSERT_NE(m_Hud->GetShootButton().GetButton(), nullptr);
        m_Camera = m_Runtime->GetWorld().FindObject(Hud::d_HudCameraObjectName)->GetComponent<Camera>();
        m_Camera->SetClearFlags(Camera::EClearFlags::eSolidColor);
        m_Camera->SetBackgroundColor(Color::Black());
        m_Hud->GetShootButton().TurnOnOffManually(true);
        m_Hud->GetShootButton().SetVisible(true);
    }
    void TearDown() override {
        if (m_Runtime) {
            m_Runtime->Quit();
            m_Runtime.reset();
        }
        TextureResources::Clear();
        Engine::ResetClassState();
        WindowTest::TearDown();
    }

    // Past the button's fade-in, drawn.
    std::vector<Color32> Draw() {
        for (int i = 0; i < 40; ++i) {
            m_Runtime->RunFrame();
        }
        m_Backend->DrawFrame(m_Runtime->GetWorld());
        return m_Backend->ReadPixels();
    }
    // The pixel at an offset from the button's centre, in screen fractions.
    Color32 AtFromCentre(const std::vector<Color32>& pixels, float dx, float dy) const {
        const Vector3 centre = m_Camera->WorldToScreenPoint(
            m_Hud->GetShootButton().GetBoundObject()->GetTransform().GetPosition());
        return PixelAt(pixels, centre.x + dx * static_cast<float>(WindowWidth()),
                       centre.y + dy * static_cast<float>(WindowHeight()));
    }
    static Color32 Shaded(float light) {
        return Color32(Color(d_Face.r * light, d_Face.g * light, d_Face.b * light, 1.0f));
    }

    std::unique_ptr<Runtime> m_Runtime;
    Hud* m_Hud = nullptr;
    Camera* m_Camera = nullptr;
};

TEST_F(HudButtonsScreenshotTest, ABallBehindTheCueBallShadowsTheFaceWhereATapIsRefused) {
    if (!m_Backend) {
        return;
    }
    // A ball 0.15 ft behind and 0.05 ft to the side: its point lies right of and below the centre.
    m_Hud->SetCueingInterferencePoints({Vector2(0.05f, 0.15f)}, 0.0f);
    const Vector2 point = m_Hud->GetInterferencePoints()[0];
    const Vector3 centre =
        m_Camera->WorldToScreenPoint(m_Hud->GetShootButton().GetBoundObject()->GetTransform().GetPosition());
    const float pointDx = point.x - centre.x / static_cast<float>(WindowWidth());
    const float pointDy = point.y - centre.y / static_cast<float>(WindowHeight());
    const std::vector<Color32> pixels = Draw();
    EXPECT_TRUE(ColourNear(AtFromCentre(pixels, pointDx, pointDy), Shaded(0.4f), 16)) << "under the shadow";
    // The top of the face lies more than 0.16 from the point: lit.
    EXPECT_TRUE(ColourNear(AtFromCentre(pixels, 0.0f, 0.15f), Shaded(1.0f), 16)) << "top of the face";
    // The face is round: the corner of its square is not the face.
    EXPECT_FALSE(ColourNear(AtFromCentre(pixels, 0.09f, 0.16f), Shaded(1.0f), 40)) << "corner";
}

TEST_F(HudButtonsScreenshotTest, ACushionDarkensTheBandBelowItsLine) {
    if (!m_Backend) {
        return;
    }
    // Half the face blocked: the line runs through the centre.
    m_Hud->SetCueingInterferencePoints({}, 0.5f);
    const std::vector<Color32> pixels = Draw();
    EXPECT_TRUE(ColourNear(AtFromCentre(pixels, 0.0f, -0.08f), Shaded(0.35f), 16)) << "below the line";
    EXPECT_TRUE(ColourNear(AtFromCentre(pixels, 0.0f, 0.08f), Shaded(1.0f), 16)) << "above the line";
}

}  // namespace
}  // namespace zp::test
