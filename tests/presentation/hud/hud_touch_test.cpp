// The display's touches on the match, fed as real input events through the platform's queue:
// carrying the cue ball by finger and by remote, choosing a pocket, the free camera and the press
// on the cue; and the set-up that refuses a pocket area of no pocket's name.
#include "presentation/hud/hud_touch_fixture.h"

#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"
#include "platform/log/Log.h"

#include <string>
#include <vector>

namespace zp {
namespace {

using test::HudTouchFixture;
using test::StandardTable;

// The two fractions of a posted "BallInHandPosition".
Vector2 Fractions(const std::string& posted) {
    const std::vector<std::string_view> fields = TextSplit::Split(posted, ':');
    EXPECT_EQ(fields.size(), 2u) << posted;
    if (fields.size() != 2) {
        return {};
    }
    return {NumberText::ParseFloat(fields[0]).value_or(-1.0f), NumberText::ParseFloat(fields[1]).value_or(-1.0f)};
}

class HudTouch : public HudTouchFixture {};

TEST_F(HudTouch, SetUpTakesTheSurfaceTheSixPocketsAndBothCameras) {
    Build();
    EXPECT_EQ(m_Hud->GetTablePlayingSurfaceCollider(), m_TableColliders->GetComponent<Collider>());
    EXPECT_EQ(m_Hud->GetPocketTouchColliderNames(), SixPocketNames());
    EXPECT_EQ(m_Hud->GetCueController(), m_Cue);
    bool hudCamera = false;
    bool mainCamera = false;
    for (const TouchScreen::TouchCamera& registered : Engine::ms_TouchScreen->GetTouchCameras()) {
        hudCamera = hudCamera || registered.TheCamera.Get() == m_HudCamera;
        mainCamera = mainCamera || registered.TheCamera.Get() == m_MainCamera;
    }
    EXPECT_TRUE(hudCamera);
    EXPECT_TRUE(mainCamera);
}

TEST_F(HudTouch, AHeldFingerCarriesTheBallWhereItIsOnTheSurface) {
    Build();
    GrabCueBall();
    std::optional<std::string> posted = StepAndRead("BallInHandPosition", {DownAt(SurfacePoint(0.25f, 0.75f))});
    ASSERT_TRUE(posted);
    EXPECT_NEAR(Fractions(*posted).x, 0.25f, 2e-3f);
    EXPECT_NEAR(Fractions(*posted).y, 0.75f, 2e-3f);
    EXPECT_TRUE(m_Hud->IsBallInHandBallHeld());
    posted = StepAndRead("BallInHandPosition", {MovedAt(SurfacePoint(0.6f, 0.4f))});
    ASSERT_TRUE(posted) << "a held finger reports every step, not only when it lands";
    EXPECT_NEAR(Fractions(*posted).x, 0.6f, 2e-3f);
    EXPECT_NEAR(Fractions(*posted).y, 0.4f, 2e-3f);
    EXPECT_TRUE(StepAndRead("BallInHandPosition", {HeldAt(SurfacePoint(0.6f, 0.4f))}));
    // The marker stands over the carried ball on screen: the ball's pixel through the display's camera.
    ASSERT_TRUE(m_Hud->GetBallInHandCueballMarker().IsShowing());
    const Vector3 ballPixel = m_MainCamera->WorldToScreenPoint(m_CueBall->GetTransform().GetPosition());
    const Vector3 markerPixel = m_HudCamera->WorldToScreenPoint(m_Hud->GetBallInHandCueballMarkerPosition());
    EXPECT_NEAR(markerPixel.x, ballPixel.x, 0.01f);
    EXPECT_NEAR(markerPixel.y, ballPixel.y, 0.01f);
    EXPECT_EQ(m_Hud->GetBallInHandCueballMarkerPosition().z, 0.0f);
    const SceneObject* markerObject = m_Hud->GetBallInHandCueballMarker().GetBoundObject();
    ASSERT_NE(markerObject, nullptr);
    EXPECT_EQ(markerObject->GetTransform().GetPosition(), m_Hud->GetBallInHandCueballMarkerPosition());
}

// Lifting the finger for one or two steps keeps the ball; the third step without a hold lets it go.
class HudTouchLifted : public HudTouchFixture, public ::testing::WithParamInterface<int> {};

TEST_P(HudTouchLifted, TheBallIsLetGoOnTheThirdStepWithoutAHold) {
    const int stepsLifted = GetParam();
    Build();
    GrabCueBall();
    const Vector3 point = SurfacePoint(0.5f, 0.3f);
    Step({DownAt(point)});
    Step({HeldAt(point)});
    Step({UpAt(point)});
    // What the held steps posted.
    m_Hud->GetCommunicationDataOneShot("BallInHandPosition");
    int cancelled = m_Hud->GetCommunicationDataOneShot("BallInHandCancelled") ? 1 : 0;
    for (int i = 1; i < stepsLifted; ++i) {
        cancelled += StepAndRead("BallInHandCancelled") ? 1 : 0;
    }
    if (stepsLifted < Hud::d_BallInHandReleaseSteps) {
        EXPECT_EQ(cancelled, 0);
        // The finger comes back in time: carried on, and three more steps are needed again.
        EXPECT_TRUE(StepAndRead("BallInHandPosition", {DownAt(point)}));
        EXPECT_TRUE(m_Hud->IsBallInHandBallGrabbed());
        Step({UpAt(point)});
        EXPECT_FALSE(StepAndRead("BallInHandCancelled"));
    } else {
        EXPECT_EQ(cancelled, 1);
        EXPECT_FALSE(m_Hud->IsBallInHandBallGrabbed());
        EXPECT_FALSE(m_Hud->GetBallInHandCueballMarker().IsShowing());
        EXPECT_FALSE(StepAndRead("BallInHandPosition", {DownAt(point)})) << "a dropped ball is not carried";
    }
}

INSTANTIATE_TEST_SUITE_P(StepsLifted, HudTouchLifted, ::testing::Values(1, 2, 3));

TEST_F(HudTouch, LeavingThePlanViewLetsTheBallGoThreeStepsLater) {
    Build();
    GrabCueBall();
    const Vector3 point = SurfacePoint(0.4f, 0.6f);
    ASSERT_TRUE(StepAndRead("BallInHandPosition", {DownAt(point)}));
    m_Hud->SetHudMode(EHudMode::eHud_User_Shooting);
    EXPECT_FALSE(StepAndRead("BallInHandCancelled", {HeldAt(point)}));
    EXPECT_FALSE(StepAndRead("BallInHandCancelled", {HeldAt(point)}));
    EXPECT_EQ(StepAndRead("BallInHandCancelled", {HeldAt(point)}), std::optional<std::string>("Cancelled"))
        << "the finger still on the table outside the plan view does not hold the ball";
    EXPECT_FALSE(m_Hud->IsBallInHandBallGrabbed());
}

TEST_F(HudTouch, ARemotesClickPicksTheBallUpThePointerMovesItAndTheNextClickPutsItDown) {
    Build();
    UseRemote();
    GrabCueBall();
    EXPECT_FALSE(StepAndRead("BallInHandPosition")) << "not held before the click";
    // The pointer starts at the middle of the screen, over the middle of the table.
    Step({Key("enter", true)});
    std::optional<std::string> posted = m_Hud->GetCommunicationDataOneShot("BallInHandPosition");
    ASSERT_TRUE(posted);
    EXPECT_NEAR(Fractions(*posted).x, 0.5f, 2e-3f);
    EXPECT_NEAR(Fractions(*posted).y, 0.5f, 2e-3f);
    EXPECT_TRUE(StepAndRead("BallInHandPosition", {Key("enter", false)})) << "held with the key up";
    // The remote steers the pointer to the right: the ball follows across the table.
    Step({Key("rightArrow", true)});
    for (int i = 0; i < 4; ++i) {
        Step();
    }
    posted = StepAndRead("BallInHandPosition", {Key("rightArrow", false)});
    ASSERT_TRUE(posted);
    EXPECT_GT(Fractions(*posted).x, 0.55f);
    EXPECT_NEAR(Fractions(*posted).y, 0.5f, 2e-3f);
    // The next click puts it down: released three steps later.
    Step({Key("enter", true)});
    EXPECT_FALSE(m_Hud->IsBallInHandBallHeld());
    int cancelled = m_Hud->GetCommunicationDataOneShot("BallInHandCancelled") ? 1 : 0;
    cancelled += StepAndRead("BallInHandCancelled", {Key("enter", false)}) ? 1 : 0;
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(StepAndRead("BallInHandCancelled"), std::optional<std::string>("Cancelled"));
}

TEST_F(HudTouch, AHeldPocketIsReportedOncePerTouch) {
    Build();
    SetUpShot(EHudMode::eHud_User_PlanView);
    const Vector3 pocket = StandardTable().middlePocketRightCentreTH();
    int reports = 0;
    std::optional<std::string> posted = StepAndRead("NewPocketToAimAt", {DownAt(pocket)});
    EXPECT_EQ(posted, std::optional<std::string>(GameAI::GetPocketName(GameAI::EPockets::eMiddleRight)));
    reports += posted ? 1 : 0;
    for (int i = 0; i < 30; ++i) {
        reports += StepAndRead("NewPocketToAimAt", {HeldAt(pocket)}) ? 1 : 0;
    }
    reports += StepAndRead("NewPocketToAimAt", {UpAt(pocket)}) ? 1 : 0;
    EXPECT_EQ(reports, 1);
    Step();
    EXPECT_TRUE(StepAndRead("NewPocketToAimAt", {DownAt(pocket)})) << "a new touch is a new report";
    // Not in the shooting view, and a touch on the bare surface is no pocket.
    Step({UpAt(pocket)});
    Step();
    EXPECT_FALSE(StepAndRead("NewPocketToAimAt", {DownAt(SurfacePoint(0.5f, 0.5f))}));
}

TEST_F(HudTouch, TheFreeCameraFollowsAGestureAndReturnsPointEightSecondsAfterIt) {
    Build();
    SetUpShot(EHudMode::eHud_User_Shooting);
    Vector3 point = SurfacePoint(0.5f, 0.5f);
    Step({DownAt(point)});
    std::optional<std::string> freeCam;
    for (int i = 0; i < 4 && !freeCam; ++i) {
        point.x += 0.05f;
        freeCam = StepAndRead("FreeCam", {MovedAt(point)});
    }
    ASSERT_EQ(freeCam, std::optional<std::string>("On"));
    EXPECT_EQ(m_Hud->GetHudMode(), EHudMode::eHud_User_Shooting_FreeCam);
    // Dragging on for half a second keeps it; the 0.8 s count starts at the last gesture step.
    for (double t = 0.0; t < 0.5; t += d_Step) {
        point.x += 0.01f;
        Step({MovedAt(point)});
    }
    const float lastGesture = Engine::ms_TimeUpdateStartTime;
    Step({UpAt(point)});
    float returned = -1.0f;
    for (int i = 0; i < 200 && returned < 0.0f; ++i) {
        if (StepAndRead("FreeCam") == std::optional<std::string>("Off")) {
            returned = Engine::ms_TimeUpdateStartTime;
        }
    }
    ASSERT_GE(returned, 0.0f);
    EXPECT_EQ(m_Hud->GetHudMode(), EHudMode::eHud_User_Shooting);
    EXPECT_GT(returned - lastGesture, Hud::d_FreeCamAfterGestureSeconds - static_cast<float>(d_Step) * 1.01f);
    EXPECT_LE(returned - lastGesture, Hud::d_FreeCamAfterGestureSeconds + static_cast<float>(d_Step) * 1.01f);
}

// A press on the cue switches manual aim for the player, but not off where the aim type wants it.
struct CuePressCase {
    GameAI::EAutoAimTypes aimType;
    bool onAtStart;
    bool afterFirstPress;
    bool afterSecondPress;
};

class HudTouchCuePress : public HudTouchFixture, public ::testing::WithParamInterface<CuePressCase> {};

TEST_P(HudTouchCuePress, ThePressOnTheCueTogglesTheManualAimThePlayerChose) {
    const CuePressCase c = GetParam();
    Build();
    SetUpShot(EHudMode::eHud_User_Shooting, c.aimType);
    m_Cue->TurnOnOffManually(true);
    m_Cue->SetVisible(true);
    Step();
    EXPECT_EQ(m_Hud->IsManualAimActive(), c.onAtStart);
    m_Hud->GetCommunicationDataOneShot("ManualAimActive");
    // The display lays the cue behind the cue ball as it draws it back: a point on it wherever it lies.
    const Vector3 onCue = m_Cue->GetTransform().TransformPoint(Vector3(0.0f, 0.0f, -1.0f));
    Step({DownAt(onCue)});
    EXPECT_EQ(m_Hud->IsManualAimActive(), c.afterFirstPress);
    if (c.afterFirstPress != c.onAtStart) {
        EXPECT_EQ(m_Hud->GetCommunicationDataOneShot("ManualAimActive"), std::optional<std::string>("True"));
    }
    for (int i = 0; i < 10; ++i) {
        Step({HeldAt(onCue)});
    }
    EXPECT_EQ(m_Hud->IsManualAimActive(), c.afterFirstPress) << "a held press is one press";
    EXPECT_EQ(m_Hud->GetHudMode(), EHudMode::eHud_User_Shooting) << "a press on the cue is no gesture";
    Step({UpAt(onCue)});
    Step();
    m_Hud->GetCommunicationDataOneShot("ManualAimActive");
    Step({DownAt(onCue)});
    EXPECT_EQ(m_Hud->IsManualAimActive(), c.afterSecondPress);
    if (c.afterSecondPress != c.afterFirstPress) {
        EXPECT_EQ(m_Hud->GetCommunicationDataOneShot("ManualAimActive"), std::optional<std::string>("False"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    AimTypes, HudTouchCuePress,
    ::testing::Values(CuePressCase{GameAI::EAutoAimTypes::eSuccess, false, true, false},
                      CuePressCase{GameAI::EAutoAimTypes::eSuccessWithAimingErrorForAI, false, true, false},
                      CuePressCase{GameAI::EAutoAimTypes::eBallBetweenCueballAndObjectBall, true, true, true}));

TEST_F(HudTouch, APocketAreaOfNoPocketsNameIsRefusedAtSetUp) {
    std::vector<std::string> logged;
    Log::SetSink([&logged](LogLevel level, std::string_view message) {
        if (level == LogLevel::eError && message.find("pocket touch area") != std::string_view::npos) {
            logged.emplace_back(message);
        }
    });
    std::vector<std::string> names = SixPocketNames();
    names[3] = "Middle";
    Build(names);
    Log::ResetSink();
    std::vector<std::string> accepted = SixPocketNames();
    accepted.erase(accepted.begin() + 3);
    EXPECT_EQ(m_Hud->GetPocketTouchColliderNames(), accepted);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("\"Middle\""), std::string::npos) << logged[0];
    EXPECT_FALSE(Hud::ConvertPocketColliderToEPocket("Middle"));
    // A touch on it aims at nothing, where it once aimed at the foot-left pocket.
    SetUpShot(EHudMode::eHud_User_PlanView);
    EXPECT_FALSE(StepAndRead("NewPocketToAimAt", {DownAt(StandardTable().middlePocketRightCentreTH())}));
    Step({UpAt(StandardTable().middlePocketRightCentreTH())});
    Step();
    EXPECT_EQ(StepAndRead("NewPocketToAimAt", {DownAt(StandardTable().middlePocketLeftCentreTH())}),
              std::optional<std::string>(GameAI::GetPocketName(GameAI::EPockets::eMiddleLeft)));
}

}  // namespace
}  // namespace zp
