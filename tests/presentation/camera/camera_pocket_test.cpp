// The pocket cameras: the choice table, the clip of each pocket, lag and break shots, a fast cue
// ball, the clip started as the watched ball nears its pocket, "CameraAnimEnded" after the drop,
// and the abort on a second contact.
#include "presentation/camera/camera_fixture.h"

#include <cmath>

namespace zp::test {
namespace {

using ECam = CameraController::EPocketCameraCameraTypes;
using EPockets = CameraController::EPockets;
using EState = CameraController::MyStates;

class CameraPocketTest : public CameraFixture {
protected:
    // The slowest start speed (ft per physics frame) with which a ball rolls the distance and
    // arrives at a speed in the range (ft/s) more than 200 frames later.
    static float SpeedReaching(float distance, float minSpeedAtEnd, float maxSpeedAtEnd) {
        for (float s = 0.001f; s < 0.1f; s += 0.0002f) {
            float atEnd = 0.0f;
            float frames = 0.0f;
            if (GameAI::CalcApproxBallSpeedInFeetPerSecondAfterDistance(s, distance, atEnd, frames) &&
                atEnd > minSpeedAtEnd && atEnd < maxSpeedAtEnd && frames > 200.0f) {
                return s;
            }
        }
        ADD_FAILURE() << "no speed reaches " << distance << " ft at " << minSpeedAtEnd << " to "
                      << maxSpeedAtEnd;
        return 0.0f;
    }

    // Sends the ball straight at the foot-left pocket from 1.6 ft out along its normal, slowly
    // enough to reach it at about 1 ft/s more than 180 frames later (the close-up), with the cue
    // ball at rest on the head half.
    void SendBallAtFootLeftPocket(const char* name) {
        Vector3 normal;
        const Vector3 centre = m_AI->GetPocketCentrePositionBH(EPockets::eFootLeft, normal);
        Ball& ball = BallNamed(name);
        ball.SnapToPosition(centre + normal * 1.6f, Matrix4x4::Identity());
        const float speed = SpeedReaching(1.6f, 0.8f, 1.2f);
        ball.ballPhysics->m_BallVelocity = -normal * speed;
    }

    // Puts the ball 0.9 ft out from the foot-left pocket, inside the close-up's trigger distance.
    void MoveBallIntoTriggerDistance(const char* name) {
        Vector3 normal;
        const Vector3 centre = m_AI->GetPocketCentrePositionBH(EPockets::eFootLeft, normal);
        BallNamed(name).SnapToPosition(centre + normal * 0.9f, Matrix4x4::Identity());
    }
};

TEST_F(CameraPocketTest, TheChoiceTableBySpeedAngleAndFrames) {
    struct Row {
        float speed;
        float angle;
        bool downLongRail;
        float frames;
        ECam type;
        float trigger;
    };
    const Row rows[] = {
        {0.1f, 10.0f, false, 400.0f, ECam::eNone, 1.0f},            // too slow
        {1.0f, 10.0f, false, 180.0f, ECam::eNone, 1.0f},            // too soon
        {1.0f, 30.0f, false, 200.0f, ECam::ePocketCloseup, 1.0f},   // the close-up
        {2.0f, 10.0f, false, 200.0f, ECam::ePocketInPocket, 1.5f},  // close-up fails on speed
        {1.0f, 36.0f, false, 200.0f, ECam::eNone, 1.0f},
        {5.0f, 45.0f, true, 300.0f, ECam::ePocketDownLongRail, 2.5f},
        {5.0f, 45.0f, false, 300.0f, ECam::eNone, 1.0f},
        {7.0f, 10.0f, false, 300.0f, ECam::eNone, 1.0f},
    };
    for (const Row& row : rows) {
        float trigger = -1.0f;
        EXPECT_EQ(m_Camera->GetPocketCameraType(row.speed, row.angle, row.downLongRail, row.frames, trigger),
                  row.type)
            << row.speed << " ft/s at " << row.angle;
        EXPECT_EQ(trigger, row.trigger) << row.speed << " ft/s at " << row.angle;
    }
    float trigger = 0.0f;
    const ECam fast = m_Camera->GetPocketCameraType(4.0f, 10.0f, false, 300.0f, trigger);
    EXPECT_TRUE(fast == ECam::ePocketApproach || fast == ECam::ePocketRetreat);
    EXPECT_EQ(trigger, 2.0f);
}

TEST_F(CameraPocketTest, ClipNamesByPocket) {
    EXPECT_STREQ(CameraController::GetPocketClipName(EPockets::eFootLeft, ECam::ePocketCloseup),
                 "Cam_BR_closeup");
    EXPECT_STREQ(CameraController::GetPocketClipName(EPockets::eHeadRight, ECam::ePocketCloseup),
                 "Cam_TL_closeup");
    EXPECT_STREQ(CameraController::GetPocketClipName(EPockets::eMiddleLeft, ECam::ePocketApproach),
                 "Cam_MR_track_approach");
    EXPECT_STREQ(CameraController::GetPocketClipName(EPockets::eFootRight, ECam::ePocketDownLongRail),
                 "Cam_BL_track_cushion");
    EXPECT_EQ(CameraController::GetPocketClipName(EPockets::eMiddleRight, ECam::ePocketInPocket), nullptr);
    EXPECT_EQ(CameraController::GetPocketClipName(EPockets::eMiddleLeft, ECam::ePocketDownLongRail), nullptr);
    EXPECT_EQ(CameraController::GetPocketClipName(EPockets::eNoPocket, ECam::ePocketCloseup), nullptr);
    EXPECT_EQ(CameraController::GetPocketClipName(EPockets::eFootLeft, ECam::eBreakShot1), nullptr);
}

TEST_F(CameraPocketTest, ALagShotNeverGetsAPocketCamera) {
    SendBallAtFootLeftPocket("OneBall");
    m_Camera->PocketCameraStart(Handle("CueBall"), Handle("OneBall"), true, false, true);
    EXPECT_EQ(m_Camera->GetPocketCameraType(), ECam::eNone);
    m_Camera->Tick(1.0f / 60.0f);
    EXPECT_EQ(m_Camera->GetStateCurrent(), EState::eGamePlaying);
}

TEST_F(CameraPocketTest, BreakClipsComeInAboutFifteenPercentEach) {
    int full1 = 0;
    int full2 = 0;
    const int breaks = 2000;
    m_Camera->GetRandom().SetSeed({12345u, 67890u});
    for (int i = 0; i < breaks; ++i) {
        m_Camera->PocketCameraStart(Handle("CueBall"), Handle("OneBall"), false, true, false);
        full1 += m_Camera->GetPocketCameraType() == ECam::eBreakShot1 ? 1 : 0;
        full2 += m_Camera->GetPocketCameraType() == ECam::eBreakShot2 ? 1 : 0;
    }
    EXPECT_NEAR(full1 / static_cast<float>(breaks), 0.15f, 0.03f);
    EXPECT_NEAR(full2 / static_cast<float>(breaks), 0.15f, 0.03f);

    ArmBreakClip();
    const bool first = m_Camera->GetPocketCameraType() == ECam::eBreakShot1;
    m_Camera->Tick(1.0f / 60.0f);
    EXPECT_EQ(m_Camera->GetStateCurrent(), EState::ePocketCamera);
    EXPECT_EQ(m_Player->GetClipPlaying(), first ? "Cam_Full_1" : "Cam_Full_2");
    // A break clip watches no ball: contacts do not end it; the clip's end does.
    m_Camera->BallHitBall({1, 2});
    EXPECT_EQ(m_Camera->GetStateCurrent(), EState::ePocketCamera);
    RunAnimationToEnd(0.1f);
    m_Camera->Tick(0.1f);
    EXPECT_EQ(m_Camera->GetStateCurrent(), EState::eGamePlaying);
}

TEST_F(CameraPocketTest, TheCloseUpStartsNearThePocketAndEndsHalfASecondAfterTheDrop) {
    SendBallAtFootLeftPocket("OneBall");
    m_Camera->PocketCameraStart(Handle("CueBall"), Handle("OneBall"), true, false, false);
    ASSERT_EQ(m_Camera->GetPocketCameraType(), ECam::ePocketCloseup);
    EXPECT_EQ(m_Camera->GetPocketCameraPocket(), EPockets::eFootLeft);
    EXPECT_EQ(m_Camera->GetPocketCameraTriggerDistance(), 1.0f);

    // Still 1.6 ft out: armed, not started.
    m_Camera->Tick(1.0f / 60.0f);
    EXPECT_EQ(m_Camera->GetStateCurrent(), EState::eGamePlaying);
    EXPECT_TRUE(m_Camera->IsPocketCameraCheckArmed());

    MoveBallIntoTriggerDistance("OneBall");
    m_Camera->Tick(1.0f / 60.0f);
    ASSERT_EQ(m_Camera->GetStateCurrent(), EState::ePocketCamera);
    EXPECT_EQ(m_Player->GetClipPlaying(), "Cam_BR_closeup");
    EXPECT_EQ(m_Camera->GetCommunicationDataOneShot("CameraAnimStarted"), std::optional<std::string>("True"));
    EXPECT_FALSE(m_Camera->IsOwnCameraOn());

    m_Container.SetBallInPlay(Handle("OneBall"), false, true);
    for (int i = 0; i < 4; ++i) {
        m_Camera->Tick(0.1f);
        EXPECT_EQ(m_Camera->GetCommunicationDataOneShot("CameraAnimEnded"), std::nullopt) << i;
    }
    m_Camera->Tick(0.1f);
    m_Camera->Tick(0.1f);
    EXPECT_EQ(m_Camera->GetCommunicationDataOneShot("CameraAnimEnded"), std::optional<std::string>("True"));
    EXPECT_EQ(m_Camera->GetStateCurrent(), EState::eGamePlaying);
    EXPECT_TRUE(m_Camera->IsOwnCameraOn());
}

TEST_F(CameraPocketTest, ASecondContactOfTheWatchedBallCancelsTheClipWithoutTheEndedEvent) {
    SendBallAtFootLeftPocket("OneBall");
    m_Camera->PocketCameraStart(Handle("CueBall"), Handle("OneBall"), true, false, false);
    // The cue ball and another ball do not count.
    m_Camera->BallHitBall({99, 2});
    EXPECT_TRUE(m_Camera->IsPocketCameraCheckArmed());
    MoveBallIntoTriggerDistance("OneBall");
    m_Camera->Tick(1.0f / 60.0f);
    ASSERT_EQ(m_Camera->GetStateCurrent(), EState::ePocketCamera);
    m_Camera->BallHitBall({2, 1});
    EXPECT_EQ(m_Camera->GetStateCurrent(), EState::eGamePlaying);
    EXPECT_FALSE(m_Camera->IsPocketCameraCheckArmed());
    EXPECT_EQ(m_Camera->GetPocketCameraType(), ECam::eNone);
    EXPECT_EQ(m_Camera->GetCommunicationDataOneShot("CameraAnimEnded"), std::nullopt);
    EXPECT_FALSE(m_Animation->IsCameraOn());
}

TEST_F(CameraPocketTest, AFastCueBallRulesThePocketCameraOut) {
    SendBallAtFootLeftPocket("OneBall");
    BallNamed("CueBall").ballPhysics->m_BallVelocity = Vector3(0.0f, 0.0f, 0.03f);  // 7.2 ft/s
    m_Camera->PocketCameraStart(Handle("CueBall"), Handle("OneBall"), true, false, false);
    EXPECT_EQ(m_Camera->GetPocketCameraType(), ECam::eNone);
}

TEST_F(CameraPocketTest, PlayerToTheTableDisarmsTheStartCheck) {
    SendBallAtFootLeftPocket("OneBall");
    m_Camera->PocketCameraStart(Handle("CueBall"), Handle("OneBall"), true, false, false);
    m_Camera->PlayerToTheTable();
    EXPECT_FALSE(m_Camera->IsPocketCameraCheckArmed());
}

TEST_F(CameraPocketTest, PocketsAreFoundAlongTheDirectionOnly) {
    Vector3 normal;
    const Vector3 centre = m_AI->GetPocketCentrePositionBH(EPockets::eHeadRight, normal);
    const Vector3 from = centre + normal * 2.0f;
    EPockets pocket = EPockets::eNoPocket;
    EXPECT_TRUE(m_Camera->TryGetPocketFromPointAndDirectionVector(from, -normal, 10.0f, pocket));
    EXPECT_EQ(pocket, EPockets::eHeadRight);
    // Away from it, along its normal, the ball runs across the table to the far middle pocket.
    EXPECT_TRUE(m_Camera->TryGetPocketFromPointAndDirectionVector(from, normal, 10.0f, pocket));
    EXPECT_EQ(pocket, EPockets::eMiddleLeft);
    // Straight down the table from the centre spot no pocket lies within 10 degrees.
    EXPECT_FALSE(m_Camera->TryGetPocketFromPointAndDirectionVector(OnBed(0.0f, 0.0f), Vector3::Forward(),
                                                                   10.0f, pocket));
    EXPECT_FALSE(m_Camera->TryGetPocketFromPointAndDirectionVector(from, Vector3::Zero(), 10.0f, pocket));
    EXPECT_NEAR(m_Camera->GetAngleInDegreesOfPointFromPocketNormal(from, EPockets::eHeadRight), 0.0f, 0.05f);
    EXPECT_NEAR(m_Camera->GetAngleInDegreesOfPointFromPocketNormal(centre, EPockets::eHeadRight), 90.0f,
                1e-4f);
}

}  // namespace
}  // namespace zp::test

namespace zp::test {
namespace {

// The watched ball rolls straight at a pocket along its normal and reaches it at a speed in a
// given range; the chosen clip starts once it is 0.9 ft out, and "CameraAnimEnded" comes the
// clip's end delay after the ball has dropped, counted in camera-step time.
class CameraPocketEndTest : public CameraPocketTest {
protected:
    ECam SendBallAtPocket(EPockets pocket, float minSpeedAtPocket, float maxSpeedAtPocket, ECam wanted) {
        Vector3 normal;
        const Vector3 centre = m_AI->GetPocketCentrePositionBH(pocket, normal);
        Ball& ball = BallNamed("OneBall");
        ball.SnapToPosition(centre + normal * 5.0f, Matrix4x4::Identity());
        const float speed = SpeedReaching(5.0f, minSpeedAtPocket, maxSpeedAtPocket);
        ball.ballPhysics->m_BallVelocity = -normal * speed;
        // The approach and the retreat share a row: seeds of the camera's generator pick one.
        for (std::uint32_t seed = 1; seed < 200; ++seed) {
            m_Camera->GetRandom().SetSeed({seed, seed * 3u});
            m_Camera->PocketCameraStart(Handle("CueBall"), Handle("OneBall"), true, false, false);
            if (m_Camera->GetPocketCameraType() == wanted) {
                break;
            }
        }
        ball.SnapToPosition(centre + normal * 0.9f, Matrix4x4::Identity());
        return m_Camera->GetPocketCameraType();
    }
};

TEST_F(CameraPocketEndTest, TheEndedEventComesTheClipsEndDelayAfterTheDrop) {
    const struct {
        EPockets m_Pocket;
        float m_MinSpeed;
        float m_MaxSpeed;
        ECam m_Type;
        const char* m_Clip;
        int m_StepsOf30msBeforeEnded;  // the delay is passed on the step after
    } rows[] = {
        {EPockets::eFootLeft, 2.0f, 2.6f, ECam::ePocketInPocket, "Cam_BR_pocket", 6},            // 0.2 s
        {EPockets::eHeadRight, 3.5f, 4.5f, ECam::ePocketApproach, "Cam_TL_track_approach", 23},  // 0.7 s
        {EPockets::eMiddleLeft, 3.5f, 4.5f, ECam::ePocketRetreat, "Cam_MR_track_retreat", 23},   // 0.7 s
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_Clip);
        ASSERT_EQ(SendBallAtPocket(row.m_Pocket, row.m_MinSpeed, row.m_MaxSpeed, row.m_Type), row.m_Type);
        m_Camera->Tick(1.0f / 60.0f);
        ASSERT_EQ(m_Camera->GetStateCurrent(), EState::ePocketCamera);
        EXPECT_EQ(m_Player->GetClipPlaying(), row.m_Clip);
        m_Container.SetBallInPlay(Handle("OneBall"), false, true);
        for (int step = 0; step < row.m_StepsOf30msBeforeEnded; ++step) {
            m_Camera->Tick(0.03f);
            ASSERT_EQ(m_Camera->GetCommunicationDataOneShot("CameraAnimEnded"), std::nullopt) << step;
        }
        m_Camera->Tick(0.03f);
        EXPECT_EQ(m_Camera->GetCommunicationDataOneShot("CameraAnimEnded"),
                  std::optional<std::string>("True"));
        EXPECT_EQ(m_Camera->GetStateCurrent(), EState::eGamePlaying);
        m_Container.SetBallInPlay(Handle("OneBall"), true, true);
    }
}

TEST_F(CameraPocketEndTest, TheInPocketViewNeverStartsAtAMiddlePocket) {
    ASSERT_EQ(SendBallAtPocket(EPockets::eMiddleRight, 2.0f, 2.6f, ECam::ePocketInPocket),
              ECam::ePocketInPocket);
    EXPECT_EQ(m_Camera->GetPocketCameraPocket(), EPockets::eMiddleRight);
    for (int frame = 0; frame < 10; ++frame) {
        m_Camera->Tick(1.0f / 60.0f);
    }
    EXPECT_EQ(m_Camera->GetStateCurrent(), EState::eGamePlaying);
    EXPECT_TRUE(m_Camera->IsPocketCameraCheckArmed()) << "armed, but there is no such clip to start";
    EXPECT_TRUE(m_Animation->HasFinished());
}

}  // namespace
}  // namespace zp::test
