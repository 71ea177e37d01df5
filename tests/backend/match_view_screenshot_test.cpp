// The match view drawn in a real window after a break: the bed shows its colour where no ball
// lies (the table centre first), every ball on the table shows its own colour at its projected
// centre, and the head-up display's orthographic camera draws its panel where it is placed.
// Colours are compared with a tolerance, with the light worked out as the shader does.
#include "match_view_fixture.h"

#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextureLibrary.h"
#include "platform/runtime/Runtime.h"
#include "platform/time/FixedStepClock.h"
#include "presentation/balls/Ball.h"
#include "presentation/content/BallTextures.h"
#include "presentation/content/MatchView.h"
#include "presentation/content/ProceduralMesh.h"
#include "presentation/content/VenueDressing.h"
#include "presentation/venue/Stadium.h"

#include <algorithm>
#include <cmath>

namespace zp::test {
namespace {

using MatchViewScreenshotTest = MatchViewWindowTest;

TEST_F(MatchViewScreenshotTest, AfterTheBreakTheTableBallsAndHudShowTheirColours) {
    Runtime runtime(std::make_unique<FixedStepClock>(1.0 / 60.0));
    runtime.SetPacing(false);
    runtime.RunFrame();
    MatchView view;
    std::string error;
    ASSERT_TRUE(
        view.Build(runtime.GetWorld(), std::filesystem::path(ZP_SOURCE_DIR) / "data" / "venues", error))
        << error;
    const int cue = view.GetContainer().GetBallHandleFromName("CueBall");
    ASSERT_GE(cue, 0);
    const Vector3 cueAtRest = view.GetContainer().GetBallPosition(cue);
    view.Break();
    int frames = 0;
    do {
        view.Tick(1.0f / 60.0f);
        runtime.RunFrame();
    } while (!view.GetContainer().AreAllBallsAsleep() && ++frames < 1200);
    EXPECT_GT((view.GetContainer().GetBallPosition(cue) - cueAtRest).Magnitude(), 0.5f)
        << "the break moved the cue ball";
    EXPECT_GT(frames, 30);
    m_Backend->DrawFrame(runtime.GetWorld());
    const std::vector<Color32> pixels = m_Backend->ReadPixels();
    Camera* main = view.GetMainCamera();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->IsActiveAndEnabled());

    const Table& table = *view.GetStadium()->GetTable();
    const std::vector<Ball*> balls = view.GetStadium()->GetPoolBallSceneObjects();
    const auto clearOfBalls = [&](const Vector3& point) {
        return std::none_of(balls.begin(), balls.end(), [&](const Ball* ball) {
            const Vector3 p = ball->GetTransform().GetPosition();
            return ball->IsBallInPlay() &&
                   std::hypot(p.x - point.x, p.z - point.z) < 3.0f * BallPhysics::d_BallRadiusInFeet;
        });
    };
    const Vector3 centre = table.centrePositionInFeetTH();
    EXPECT_GT(ExpectBedShows(pixels, *main, table, clearOfBalls, "after the break"), 0);

    int ballsChecked = 0;
    for (Ball* ball : balls) {
        const Vector3 position = ball->GetTransform().GetPosition();
        if (!ball->IsBallInPlay() || position.y < centre.y + 0.5f * BallPhysics::d_BallRadiusInFeet) {
            continue;  // potted: below the bed, in a pocket
        }
        EXPECT_TRUE(BallShowsItsTexture(pixels, *main, *ball));
        ++ballsChecked;
    }
    EXPECT_GT(ballsChecked, 8);

    const Vector3 panel =
        view.GetHudCamera()->WorldToScreenPoint(view.GetHudPanel()->GetTransform().GetPosition());
    EXPECT_TRUE(ColourNear(PixelAt(pixels, panel.x, panel.y),
                           Color32(view.GetHudPanel()->GetSharedMaterial()->m_Color)))
        << "the HUD panel where it is placed";
    runtime.Quit();
    TextureLibrary::Clear();
}

}  // namespace
}  // namespace zp::test
