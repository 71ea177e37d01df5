// Every venue's match view drawn in a real window, racked, with the break cue laid behind the cue
// ball along the aim and drawn back: the bed shows its colour clear of balls and cue, each ball its
// own colour at its projected centre, the cue its break texture's shaft colour along its axis; and
// the plan view hides the objects the venue's record lists, which another view shows again.
#include "match_view_fixture.h"

#include "platform/render/Camera.h"
#include "platform/render/TextureLibrary.h"
#include "platform/runtime/Runtime.h"
#include "platform/time/FixedStepClock.h"
#include "presentation/balls/CueController.h"
#include "presentation/camera/CameraController.h"
#include "presentation/content/MatchView.h"
#include "presentation/content/VenueDressing.h"
#include "presentation/venue/Stadium.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zp::test {
namespace {

class VenueScreenshotTest : public MatchViewWindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override {
        TextureLibrary::Clear();
        MatchViewWindowTest::TearDown();
    }
};

// The renderers of the venue's objects of that name, wherever they sit under the venue.
std::vector<MeshRenderer*> RenderersNamed(const Stadium& stadium, const std::string& name) {
    std::vector<MeshRenderer*> found;
    for (MeshRenderer* renderer : stadium.GetComponentsInChildren<MeshRenderer>(true)) {
        if (renderer->GetName() == name) {
            found.push_back(renderer);
        }
    }
    return found;
}

TEST_P(VenueScreenshotTest, TableBallsAndCueShowTheirColoursAndThePlanViewHidesTheListedObjects) {
    const std::string venue = GetParam();
    Runtime runtime(std::make_unique<FixedStepClock>(1.0 / 60.0));
    runtime.SetPacing(false);
    runtime.RunFrame();
    MatchView view;
    std::string error;
    ASSERT_TRUE(view.Build(runtime.GetWorld(), std::filesystem::path(ZP_SOURCE_DIR) / "data" / "venues", error,
                           venue))
        << error;
    ASSERT_EQ(view.GetStadium()->GetStadiumTemplateName(), venue);
    constexpr float d_PullBack = 0.3f;
    view.ShowCueAtTheBreak(d_PullBack, true);
    CueController* cue = view.GetCue();
    ASSERT_NE(cue, nullptr);
    ASSERT_EQ(cue->GetTextureShown(), CueController::ECueTextures::eBreak);
    view.Tick(1.0f / 60.0f);
    runtime.RunFrame();
    m_Backend->DrawFrame(runtime.GetWorld());
    const std::vector<Color32> pixels = m_Backend->ReadPixels();
    Camera* main = view.GetMainCamera();
    ASSERT_NE(main, nullptr);

    // The cue: a point a foot back from its tip, on the side of the shaft that faces the camera.
    const Vector3 axis = cue->GetCueLookVector();
    const Vector3 shaftPoint = cue->GetTransform().GetPosition() - axis * 1.0f;
    const Vector3 towardsCamera = (main->GetTransform().GetPosition() - shaftPoint).Normalized();
    const Vector3 normal = (towardsCamera - axis * Vector3::Dot(towardsCamera, axis)).Normalized();
    const Vector3 cueScreen = main->WorldToScreenPoint(shaftPoint);
    const Color32 shaft(Lit(VenueDressing::d_CueShaftColours[1], normal));
    EXPECT_TRUE(ColourNear(PixelAt(pixels, cueScreen.x, cueScreen.y), shaft, 28)) << venue << ": the cue";

    const Table& table = *view.GetStadium()->GetTable();
    const std::vector<Ball*> balls = view.GetStadium()->GetPoolBallSceneObjects();
    const Vector3 cueBall = view.GetContainer().GetBallPosition(view.GetContainer().GetBallHandleFromName("CueBall"));
    const auto clear = [&](const Vector3& point) {
        const bool clearOfBalls = std::none_of(balls.begin(), balls.end(), [&](const Ball* ball) {
            const Vector3 p = ball->GetTransform().GetPosition();
            return std::hypot(p.x - point.x, p.z - point.z) < 3.0f * BallPhysics::d_BallRadiusInFeet;
        });
        // Nor under the cue, which runs back from the cue ball towards the head.
        const Vector3 along = point - cueBall;
        const bool behindCueBall = Vector3::Dot(along, axis) < 0.0f;
        const float offAxis = (along - axis * Vector3::Dot(along, axis)).Magnitude();
        return clearOfBalls && !(behindCueBall && offAxis < 0.3f);
    };
    EXPECT_GT(ExpectBedShows(pixels, *main, table, clear, venue), 1) << venue;

    int ballsChecked = 0;
    for (Ball* ball : balls) {
        ASSERT_TRUE(ball->IsBallInPlay()) << ball->GetName();
        EXPECT_TRUE(BallShowsItsTexture(pixels, *main, *ball)) << venue;
        // Each ball shows the venue's reflection map.
        EXPECT_EQ(ball->GetSceneObject().GetComponent<MeshRenderer>()->GetSharedMaterial()->m_Textures.at(
                      Ball::d_CubeTextureName),
                  ball->GetCubemapName());
        ++ballsChecked;
    }
    EXPECT_EQ(ballsChecked, 16) << venue;

    // The plan view hides what the venue's record lists; the spectator's view shows it again.
    const auto record =
        std::find_if(view.GetStadium()->m_StadiumInfos.begin(), view.GetStadium()->m_StadiumInfos.end(),
                     [&](const StadiumInfo& info) { return info.m_StadiumTemplateName == venue; });
    ASSERT_NE(record, view.GetStadium()->m_StadiumInfos.end());
    ASSERT_FALSE(record->m_SceneObjectNamesToHideInPlanView.empty()) << venue;
    const auto listedShown = [&](bool shown) {
        int checked = 0;
        for (const std::string& name : record->m_SceneObjectNamesToHideInPlanView) {
            for (MeshRenderer* renderer : RenderersNamed(*view.GetStadium(), name)) {
                EXPECT_EQ(renderer->IsEnabled(), shown) << venue << ": " << name;
                ++checked;
            }
        }
        return checked;
    };
    view.GetCameraController()->SetTablePlanView();
    EXPECT_GT(listedShown(false), 0) << venue << ": no listed object found in the venue";
    view.GetCameraController()->SetSpectatorView(true);
    listedShown(true);
    runtime.Quit();
}

INSTANTIATE_TEST_SUITE_P(EveryVenue, VenueScreenshotTest, ::testing::ValuesIn(Stadium::d_StadiumTemplateNames),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace zp::test
