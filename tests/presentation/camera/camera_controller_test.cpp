// The match camera's presets as numbers (behind the shot, ball to pocket, television, spectator,
// plan views), presets ignored when already set, the plan-view objects of the venue, the intro
// sequence, the victory clip, and the one-shot table under pause.
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/camera/camera_fixture.h"

#include <cmath>

namespace zp::test {
namespace {

using EShot = CameraController::ECameraShotTypes;
using EState = CameraController::MyStates;

// Adds one pose check to the camera fixture, whose SetUp has already loaded the venue, racked the
// balls and started the match. The tests call a preset and read the transform at once. Only the
// orbit, intro and one-shot cases need frames stepped, because those behaviours advance with time.
class CameraControllerTest : public CameraFixture {
protected:
    // lookAt fixes only a direction, so its distance from position does not matter, but the two
    // must differ. Position is compared per axis. The dot product limit of 0.99999 lets the view
    // direction be off by about a quarter of a degree.
    void ExpectPose(const Vector3& position, const Vector3& lookAt, float fov, const char* what) {
        const Transform& transform = m_Camera->GetTransform();
        EXPECT_NEAR(transform.GetPosition().x, position.x, 1e-4f) << what;
        EXPECT_NEAR(transform.GetPosition().y, position.y, 1e-4f) << what;
        EXPECT_NEAR(transform.GetPosition().z, position.z, 1e-4f) << what;
        const Vector3 expected = (lookAt - position).Normalized();
        EXPECT_GT(Vector3::Dot(transform.GetForward(), expected), 0.99999f) << what;
        EXPECT_FLOAT_EQ(m_Camera->GetCamera()->GetFieldOfView(), fov) << what;
    }
};

TEST_F(CameraControllerTest, BehindTheShotIsThreeAndAHalfFeetBackFourFeetUpAt37Point5Degrees) {
    const float bh = OnBed(0.0f, 0.0f).y;
    struct Case {
        const char* what;
        Vector3 cue;
        Vector3 aim;
        Vector3 position;
    };
    // The position is the cue point moved 3.5 ft against the horizontal shot direction, with the
    // height set to 4 ft outright rather than added to the ball's. Diagonally, the direction (3,
    // 4) normalises to (0.6, 0.8), so the camera stands at (-0.6 * 3.5, -0.8 * 3.5) = (-2.1,
    // -2.8).
    const Case cases[] = {
        {"along the table", {0.0f, bh, 2.0f}, {0.0f, bh, -2.0f}, {0.0f, 4.0f, 5.5f}},
        {"across the table", {-1.0f, bh, 0.5f}, {1.0f, bh, 0.5f}, {-4.5f, 4.0f, 0.5f}},
        {"diagonally", {0.0f, bh, 0.0f}, {3.0f, bh, 4.0f}, {-2.1f, 4.0f, -2.8f}},
    };
    // The rows follow each other without a reset, so they also show that this preset takes a new
    // pose while the lined-up shot is already the current type, unlike the television shot.
    for (const Case& c : cases) {
        m_Camera->SetBehindShot(c.cue, c.aim);
        ExpectPose(c.position, c.aim, 37.5f, c.what);
        EXPECT_EQ(m_Camera->GetShotTypeCurrent(), EShot::eLinedUpToShot);
    }
}

TEST_F(CameraControllerTest, BallToPocketLooksJustAboveTheBallFromFourFeetBack) {
    const Vector3 ball = OnBed(1.0f, 3.0f);
    const Vector3 look = Vector3(0.6f, 0.0f, 0.8f);
    m_Camera->SetBallToPocket(ball, look);
    // The look direction has unit length, so four feet back is (0.6 * 4, 0.8 * 4) = (2.4, 3.2)
    // subtracted from the ball's x and z. The aim is raised 0.4 ft above the ball.
    ExpectPose({1.0f - 2.4f, 3.8f, 3.0f - 3.2f}, {ball.x, ball.y + 0.4f, ball.z}, 30.0f, "ball to pocket");
    EXPECT_EQ(m_Camera->GetShotTypeCurrent(), EShot::eBallToPocketView);
}

TEST_F(CameraControllerTest, TelevisionAndSpectatorPoses) {
    m_Camera->SetFullTableTVShot();
    // The look-at point lies one foot further along z and tan(pitch) lower, which turns a downward
    // pitch in radians into a direction. 0.5417502 is about 31.04 degrees; the spectator's
    // 0.36826447 below is about 21.1.
    ExpectPose({0.0f, 7.457f, -10.01f}, {0.0f, 7.457f - std::tan(0.5417502f), -9.01f}, 32.0f, "television");
    EXPECT_EQ(m_Camera->GetShotTypeCurrent(), EShot::eFullTableTVShot);

    m_Camera->SetSpectatorView(true);
    ExpectPose({0.0f, 5.32f, -7.27f}, {0.0f, 5.32f - std::tan(0.36826447f), -6.27f}, 44.1f, "spectator");
    EXPECT_EQ(m_Camera->GetStateCurrent(), EState::eGamePlayingSpectatorCamera);
    EXPECT_EQ(m_Camera->GetShotTypeCurrent(), EShot::eRemotePlayerSpectatorView);

    // A lined-up view leaves the spectator state.
    m_Camera->SetBehindShot(OnBed(0.0f, 1.0f), OnBed(0.0f, 2.0f));
    EXPECT_EQ(m_Camera->GetStateCurrent(), EState::eGamePlaying);
}

TEST_F(CameraControllerTest, TheTelevisionShotIsNotCutAgainWhileItIsTheView) {
    m_Camera->SetFullTableTVShot();
    // Moving the camera by hand makes a second cut visible: had the repeated call applied the
    // preset, this position would be lost.
    m_Camera->GetTransform().SetPosition(Vector3(1.0f, 1.0f, 1.0f));
    m_Camera->SetFullTableTVShot();
    EXPECT_EQ(m_Camera->GetTransform().GetPosition(), Vector3(1.0f, 1.0f, 1.0f));
    // Another shot type has to come in between before the television preset takes effect again.
    m_Camera->SetBehindShot(OnBed(0.0f, 1.0f), OnBed(0.0f, 2.0f));
    m_Camera->SetFullTableTVShot();
    EXPECT_NEAR(m_Camera->GetTransform().GetPosition().z, -10.01f, 1e-4f);
}

TEST_F(CameraControllerTest, PlanViewsHideTheVenuePlanViewObjectsAndZoomOverTheTable) {
    m_Camera->SetTablePlanView();
    EXPECT_EQ(m_Camera->GetShotTypeCurrent(), EShot::ePlanView);
    EXPECT_EQ(m_Camera->GetTransform().GetPosition(), m_Camera->m_CameraInfoPlanView.m_Position);
    EXPECT_LT(m_Camera->GetTransform().GetForward().y, -0.999f);  // straight down
    for (const auto& info : m_Stadium->GetObjectsToHideInPlanView()) {
        EXPECT_FALSE(info.m_Renderer->IsEnabled());
    }
    m_Camera->SetTablePlanViewZoomed(0.25f, 0.75f, 0.5f);
    const Table& table = *m_Stadium->GetTable();
    const float planY = m_Camera->m_CameraInfoPlanView.m_Position.y;
    const Vector3 position = m_Camera->GetTransform().GetPosition();
    // The first two arguments are fractions of the 4.5 by 9 ft table. x grows from -2.25, giving
    // -1.125 here, while z falls from +4.5, giving -2.25. The third is the share of the height
    // from the plan view down to the table centre, here half.
    EXPECT_NEAR(position.x, -2.25f + 4.5f * 0.25f, 1e-5f);
    EXPECT_NEAR(position.z, 4.5f - 9.0f * 0.75f, 1e-5f);
    EXPECT_NEAR(position.y, planY - (planY - table.centrePositionInFeetBH().y) * 0.5f, 1e-5f);
    EXPECT_EQ(m_Camera->GetShotTypeCurrent(), EShot::ePlanViewZoomed);
    // Leaving the plan views for any other preset must switch the hidden renderers back on, or the
    // venue would be shown without them.
    m_Camera->SetFullTableTVShot();
    for (const auto& info : m_Stadium->GetObjectsToHideInPlanView()) {
        EXPECT_TRUE(info.m_Renderer->IsEnabled());
    }
}

TEST_F(CameraControllerTest, PlanViewFieldOfViewWidensOnlyAwayFromSixteenByNine) {
    struct Case {
        int width;
        int height;
        float expected;
    };
    const float fov = m_Camera->m_CameraInfoPlanView.m_FOV;
    const float wide = 16.0f / 9.0f;
    // For 4:3 the divisor is the screen's aspect moved a quarter of the way towards 16:9: 1.333 +
    // 0.444 * 0.25 = 1.444. The field of view then grows by 1.778 / 1.444, about 1.23 times.
    const Case cases[] = {
        {1920, 1080, fov},
        {1800, 1000, fov},  // 1.8 is within 0.1 of 16:9
        {1024, 768, fov * wide / (4.0f / 3.0f + (wide - 4.0f / 3.0f) * 0.25f)},
    };
    for (const Case& c : cases) {
        Engine::ResetClassState();  // the screen size is set once per run
        Engine::SetScreenSize(c.width, c.height);
        EXPECT_NEAR(m_Camera->CalcPlanViewFOV(), c.expected, 1e-4f) << c.width << "x" << c.height;
    }
}

TEST_F(CameraControllerTest, TheSpectatorViewOrbitsTheTableAtTenDegreesASecond) {
    m_Camera->SetSpectatorView(true);
    const Vector3 centre = m_Stadium->GetTable()->centrePositionInFeetBH();
    const Vector3 start = m_Camera->GetTransform().GetPosition() - centre;
    // The engine's frame time and the Tick argument are given the same half second, so the
    // expected turn is 10 * 0.5 = 5 degrees.
    Engine::ms_TimeUpdateDeltaTime = 0.5f;
    m_Camera->Tick(0.5f);
    const Vector3 moved = m_Camera->GetTransform().GetPosition() - centre;
    // Height is left out because the orbit turns in the horizontal plane; with it included, the
    // measured angle would come out smaller than the turn.
    const float angle = Vector3::Angle(Vector3(start.x, 0.0f, start.z), Vector3(moved.x, 0.0f, moved.z));
    EXPECT_NEAR(angle, 5.0f, 0.01f);
    EXPECT_NEAR(moved.y, start.y, 1e-4f);
    EXPECT_GT(Vector3::Dot(m_Camera->GetTransform().GetForward(), (centre - (moved + centre)).Normalized()),
              0.9999f);
}

TEST_F(CameraControllerTest, TheIntroPlaysItsClipsInOrderAndThenReportsFinished) {
    // A clip can be named by either field of its AnimationInfo: "Intro1" resolves to
    // "Cameras_Germany", while "Cameras_Germany_2" is already a clip name. The unknown name is
    // skipped without ending the sequence.
    m_Camera->StartIntroCamera(std::vector<std::string>{"Intro1", "NoSuchClip", "Cameras_Germany_2"});
    EXPECT_EQ(m_Camera->GetStateCurrent(), EState::eIntroCamera);
    EXPECT_TRUE(m_Camera->IsIntroCameraActive());
    EXPECT_FALSE(m_Camera->IsOwnCameraOn());
    EXPECT_TRUE(m_Animation->IsCameraOn());
    // Only the animation controller is stepped here, so the intro counts as over without a camera
    // Tick. The view returns to the match camera only with StartMatch.
    RunAnimationToEnd(1.0f / 60.0f);
    EXPECT_FALSE(m_Camera->IsIntroCameraActive());
    EXPECT_EQ(m_Player->GetClipsPlayed(), (std::vector<std::string>{"Cameras_Germany", "Cameras_Germany_2"}));
    m_Camera->StartMatch(m_Stadium);
    EXPECT_TRUE(m_Camera->IsOwnCameraOn());
    EXPECT_FALSE(m_Animation->IsCameraOn());
}

TEST_F(CameraControllerTest, AnIntroOfUnknownClipsIsOverAtOnce) {
    m_Camera->StartIntroCamera("NoSuchClip");
    EXPECT_FALSE(m_Camera->IsIntroCameraActive());
    EXPECT_FALSE(m_Animation->IsCameraOn());
}

TEST_F(CameraControllerTest, TheVictoryViewPlaysTheVictoryClipOnTheAnimationCamera) {
    m_Camera->SetEndOfMatchVictoryView();
    EXPECT_EQ(m_Camera->GetStateCurrent(), EState::eEndOfMatchVictoryCamera);
    EXPECT_EQ(m_Player->GetClipPlaying(), "Cam_Victory");
    EXPECT_FALSE(m_Camera->IsOwnCameraOn());
    m_Camera->EndMatch();
    EXPECT_EQ(m_Camera->GetStateCurrent(), EState::eNone);
}

TEST_F(CameraControllerTest, OneShotValuesAreClearedByReadingAndByTheNextTickButNotWhilePaused) {
    // Arming only chooses the clip; the following Tick starts it and publishes
    // "CameraAnimStarted". The first read returns the value and removes it, so the second finds
    // nothing.
    ArmBreakClip();
    m_Camera->Tick(1.0f / 60.0f);
    EXPECT_EQ(m_Camera->GetStateCurrent(), EState::ePocketCamera);
    EXPECT_EQ(m_Camera->GetCommunicationDataOneShot("CameraAnimStarted"), std::optional<std::string>("True"));
    EXPECT_EQ(m_Camera->GetCommunicationDataOneShot("CameraAnimStarted"), std::nullopt);

    // The running clip is stopped before the next one is armed, so each part starts from a fresh
    // break clip.
    m_Camera->PocketCameraStop();
    ArmBreakClip();
    m_Camera->Tick(1.0f / 60.0f);
    // The first Tick publishes the value and this one drops it unread, so a reader has to look
    // within the same frame.
    m_Camera->Tick(1.0f / 60.0f);
    EXPECT_EQ(m_Camera->GetCommunicationDataOneShot("CameraAnimStarted"), std::nullopt);

    m_Camera->PocketCameraStop();
    ArmBreakClip();
    m_Camera->Tick(1.0f / 60.0f);
    m_Camera->Pause("Help", true);
    // While paused, a Tick leaves the one-shot table alone, so the value published before the
    // pause is still there to read.
    m_Camera->Tick(1.0f / 60.0f);
    EXPECT_EQ(m_Camera->GetCommunicationDataOneShot("CameraAnimStarted"), std::optional<std::string>("True"));
    m_Camera->Pause("Help", false);
    m_Camera->PocketCameraStop();
    EXPECT_EQ(m_Camera->GetStateCurrent(), EState::eGamePlaying);
    EXPECT_FALSE(m_Animation->IsCameraOn());
}

TEST_F(CameraControllerTest, APositionOutsideTheVenueBoxIsBroughtBackToItsFace) {
    // The venue's box runs from (-9, 2.8, -12) to (9, 14, 12).
    struct Case {
        const char* what;
        Vector3 from;
        Vector3 to;
        bool ignoreTop;
        Vector3 expected;
    };
    // Each start lies inside the box, and the result is the point where the path from it meets a
    // face. Diagonally, x reaches 9 halfway to 18, so z stops at 3; clamping each axis separately
    // would have left it at 6.
    const Case cases[] = {
        {"inside stays", {0.0f, 3.0f, 0.0f}, {1.0f, 5.0f, 2.0f}, false, {1.0f, 5.0f, 2.0f}},
        {"on the face stays", {0.0f, 3.0f, 0.0f}, {9.0f, 5.0f, 2.0f}, false, {9.0f, 5.0f, 2.0f}},
        {"through the top", {0.0f, 4.0f, 0.0f}, {0.0f, 20.0f, 0.0f}, false, {0.0f, 14.0f, 0.0f}},
        {"through a side", {0.0f, 5.0f, 0.0f}, {20.0f, 5.0f, 0.0f}, false, {9.0f, 5.0f, 0.0f}},
        {"diagonally", {0.0f, 4.0f, 0.0f}, {18.0f, 4.0f, 6.0f}, false, {9.0f, 4.0f, 3.0f}},
        {"the top ignored", {0.0f, 4.0f, 0.0f}, {0.0f, 20.0f, 0.0f}, true, {0.0f, 20.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const Vector3 locked = m_Camera->LockToInsideConstraintBox(c.from, c.to, c.ignoreTop);
        EXPECT_NEAR((locked - c.expected).Magnitude(), 0.0f, 1e-4f) << c.what;
    }
}

TEST_F(CameraControllerTest, MovingTowardsAPointKeepsTheDistanceWithinItsLimits) {
    const Vector3 aim = OnBed(0.0f, 0.0f);
    m_Camera->SetBehindShot(OnBed(0.0f, -1.0f), aim);
    m_Camera->SetBehindShotFreeCam(aim);
    // A negative amount moves closer: 4.68 - 3 would leave 1.68 ft, so the lower limit holds it at
    // 2. The destination is checked rather than the transform, as no Tick has run.
    m_Camera->MoveCameraForwardTowardsPoint(aim, -3.0f, 2.0f, 999.0f);  // from 4.68 ft
    EXPECT_NEAR((m_Camera->GetDestPosition() - aim).Magnitude(), 2.0f, 1e-4f);
    m_Camera->MoveCameraForwardTowardsPoint(aim, 2000.0f, 2.0f, 10.0f);
    EXPECT_NEAR((m_Camera->GetDestPosition() - aim).Magnitude(), 10.0f, 1e-3f);
    // Turning about the look-at point keeps the distance.
    m_Camera->RotateCameraPositionLeftRightAroundLookatPoint(1.0f);
    EXPECT_NEAR((m_Camera->GetDestPosition() - aim).Magnitude(), 10.0f, 1e-3f);
    EXPECT_EQ(m_Camera->GetShotTypeCurrent(), EShot::eLinedUpToShotFreeCam);
}

}  // namespace
}  // namespace zp::test
