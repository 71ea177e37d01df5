// Ball in hand for a person: where a drag puts the cue ball (inside a ball centre's reach, behind
// the head string on the break), the drag and drop through the display with the drop moved off
// another ball and the aim recomputed, the position sent to the peer at most once a second unless
// forced, and the peer's position brought back onto the table.
#include "match/match_fixture.h"
#include "platform/codec/NumberText.h"

#include <cmath>

namespace zp::test {
namespace {

constexpr float d_Margin = 0.01640625f;

class GameControllerBallInHandTest : public MatchFixture {
protected:
    void StartTurn(bool breakShot) {
        Build(StartInfo(EGameTypes::e9Ball));
        ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
        ASSERT_TRUE(m_Controller->IsBallInHandActive());
        if (!breakShot) {
            m_Controller->SetBreakShotFlag(false);
        }
        m_Hud = m_Controller->GetHud();
        ASSERT_NE(m_Hud, nullptr);
    }

    const Table& TableOf() const { return *m_Controller->GetTable(); }
    Vector3 Cue() const {
        return m_Controller->GetBallContainer()->GetBallPosition(m_Controller->GetCueBallHandle());
    }

    Hud* m_Hud = nullptr;
};

TEST_F(GameControllerBallInHandTest, DragIsClampedInsideTheReachAndBehindTheHeadStringOnTheBreak) {
    for (const bool breakShot : {false, true}) {
        SCOPED_TRACE(breakShot ? "break" : "after a foul");
        StartTurn(breakShot);
        const Table& table = TableOf();
        const float maxX = table.ballMaxXInFeet() - d_Margin;
        const float maxZ = table.ballMaxZInFeet() - d_Margin;
        const float headZ = table.headSpot().z;
        const float limitZ = breakShot ? std::min(maxZ, headZ) : maxZ;
        struct Case {
            float m_XFrac;
            float m_ZFrac;
            float m_X;
            float m_Z;
        };
        const Case cases[] = {
            {0.0f, 0.0f, -maxX, std::min(-maxZ, limitZ)},
            {1.0f, 1.0f, maxX, limitZ},
            {0.0f, 1.0f, -maxX, limitZ},
            {1.0f, 0.0f, maxX, std::min(-maxZ, limitZ)},
            {0.5f, 0.5f, 0.0f, std::min(0.0f, limitZ)},
            {-3.0f, 7.0f, -maxX, limitZ},
        };
        for (const Case& c : cases) {
            const Vector3 p = m_Controller->BallInHandDragPoint(c.m_XFrac, c.m_ZFrac);
            EXPECT_FLOAT_EQ(p.x, c.m_X) << c.m_XFrac << "," << c.m_ZFrac;
            EXPECT_FLOAT_EQ(p.z, c.m_Z) << c.m_XFrac << "," << c.m_ZFrac;
            EXPECT_FLOAT_EQ(p.y, table.centrePositionInFeetBH().y);
        }
        TearDown();
    }
}

TEST_F(GameControllerBallInHandTest, DragAndDropThroughTheDisplayMovesTheBallAndTheAim) {
    StartTurn(false);
    m_Hud->SetHudMode(Hud::EHudMode::eHud_User_PlanView);
    ASSERT_TRUE(m_Controller->BallMoveByHandGrab(m_Controller->GetCueBallHandle()));
    EXPECT_FALSE(m_Controller->BallMoveByHandGrab(m_Controller->GetCueBallHandle())) << "held already";
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(m_Hud->HoldBallInHand(0.0f, 0.0f));
        Frames(1);
    }
    const Vector3 corner = m_Controller->BallInHandDragPoint(0.0f, 0.0f);
    EXPECT_NEAR(Cue().x, corner.x, 1e-5f);
    EXPECT_NEAR(Cue().z, corner.z, 1e-5f);
    EXPECT_TRUE(m_Controller->IsBallMoveByHandBallGrabbed());
    // Three steps without a hold: the display lets go, the controller puts the ball down.
    Frames(5);
    EXPECT_FALSE(m_Controller->IsBallMoveByHandBallGrabbed());
    EXPECT_NEAR((m_Controller->GetCueBallPosition() - Cue()).Magnitude(), 0.0f, 1e-6f)
        << "the recorded cue ball position is the one put down";
    EXPECT_EQ(m_Controller->GetState(), S::eGamePlayerPlaying);
}

TEST_F(GameControllerBallInHandTest, DropOnAnotherBallMovesToAFreePoint) {
    StartTurn(false);
    BallContainer& balls = *m_Controller->GetBallContainer();
    const int one = balls.GetBallHandleFromNumber(1);
    const Vector3 onePos = balls.GetBallPosition(one);
    m_Hud->SetHudMode(Hud::EHudMode::eHud_User_PlanView);
    ASSERT_TRUE(m_Controller->BallMoveByHandGrab(m_Controller->GetCueBallHandle()));
    // The fractions that put the ball on the 1's centre.
    const float xf = 0.5f + onePos.x / TableOf().widthInFeet();
    const float zf = 0.5f + onePos.z / TableOf().lengthInFeet();
    for (int i = 0; i < 8; ++i) {
        if (i < 2) {
            m_Hud->HoldBallInHand(xf, zf);
        }
        Frames(1);
    }
    ASSERT_FALSE(m_Controller->IsBallMoveByHandBallGrabbed());
    const Vector3 d = Cue() - onePos;
    EXPECT_GE(std::sqrt(d.x * d.x + d.z * d.z), 2.0f * GameController::d_BallRadius - 1e-4f);
    EXPECT_EQ(balls.GetBallPosition(one), onePos) << "the other ball stays";
}

TEST_F(GameControllerBallInHandTest, PositionGoesToThePeerAtMostOnceASecondUnlessForced) {
    RecordingLink link;
    Build(StartInfo(EGameTypes::e9Ball, EMatchModes::eOnlineFriendly), true, 0.25, &link);
    ASSERT_TRUE(RunUntil(S::eGameWaitingToStartPlayerPlaying, 200));
    m_Controller->SetBallInHandActive(false);
    m_Controller->SetBallInHandActive(true);
    const auto sends = [&link] {
        std::size_t n = 0;
        for (const auto& message : link.m_Sent) {
            n += !message.empty() && message[0] == "BallInHandCueBallPos" ? 1 : 0;
        }
        return n;
    };
    BallContainer& balls = *m_Controller->GetBallContainer();
    const int cue = m_Controller->GetCueBallHandle();
    const auto move = [&](float x) {
        const Vector3 p = balls.GetBallPosition(cue);
        balls.SnapBallToPosition(cue, Vector3(x, p.y, p.z), Matrix4x4::Identity());
    };
    // Unforced sends wait a second from the start; the first is not taken for an unchanged one.
    m_Controller->ProcessBallInHandNetwork(false);
    EXPECT_EQ(sends(), 0u);
    Frames(5);
    m_Controller->ProcessBallInHandNetwork(false);
    ASSERT_EQ(sends(), 1u);
    EXPECT_EQ(link.m_Sent.back()[1], "False");
    // Held still: nothing more, even after a second.
    Frames(5);
    m_Controller->ProcessBallInHandNetwork(false);
    EXPECT_EQ(sends(), 1u);
    // Moved: not within the second after the last send, then once.
    move(0.3f);
    Frames(4);  // over two seconds since the last send
    m_Controller->ProcessBallInHandNetwork(false);
    EXPECT_EQ(sends(), 2u);
    move(0.4f);
    Frames(1);
    m_Controller->ProcessBallInHandNetwork(false);
    EXPECT_EQ(sends(), 2u) << "a quarter second after the last send";
    // The drop goes at once, marked final.
    m_Controller->ProcessBallInHandNetwork(true);
    ASSERT_EQ(sends(), 3u);
    EXPECT_EQ(link.m_Sent.back()[1], "True");
    EXPECT_EQ(link.m_Sent.back()[2], NumberText::FormatG9(0.4f));
}

TEST_F(GameControllerBallInHandTest, PeerPositionIsBroughtBackOntoTheTable) {
    StartTurn(false);
    const Table& table = TableOf();
    struct Case {
        Vector3 m_Sent;
        float m_X;
        float m_Z;
    };
    const float mx = table.ballMaxXInFeet();
    const float mz = table.ballMaxZInFeet();
    const Case cases[] = {
        {Vector3(0.2f, 0.1f, -1.0f), 0.2f, -1.0f},
        {Vector3(100.0f, 5.0f, -100.0f), mx, -mz},
        {Vector3(-1e30f, 0.0f, 1e30f), -mx, mz},
    };
    for (const Case& c : cases) {
        m_Controller->Network_BallInHandCueBallPosReceived(true, c.m_Sent);
        EXPECT_FLOAT_EQ(Cue().x, c.m_X);
        EXPECT_FLOAT_EQ(Cue().z, c.m_Z);
        EXPECT_FLOAT_EQ(Cue().y, table.centrePositionInFeetBH().y);
        EXPECT_EQ(m_Controller->GetCueBallPosition(), Cue()) << "a final position is recorded";
    }
    const Vector3 before = Cue();
    m_Controller->Network_BallInHandCueBallPosReceived(true, Vector3(std::nanf(""), 0.0f, 0.0f));
    EXPECT_EQ(Cue(), before);
}

TEST_F(GameControllerBallInHandTest, SetUpPlacesTheCueBallOnlyAfterTheBreak) {
    // On the break the cue ball stays where the rack put it and the person aims from behind it.
    StartTurn(true);
    const Vector3 breakSpot = Cue();
    m_Controller->SetupNextShot();
    EXPECT_EQ(Cue(), breakSpot);
    EXPECT_EQ(m_Hud->GetHudMode(), Hud::EHudMode::eHud_User_Shooting);
    // After a foul the cue ball goes to the best spot first and the person starts in the plan view.
    m_Controller->SetBreakShotFlag(false);
    m_Controller->SetupNextShot();
    EXPECT_EQ(m_Hud->GetHudMode(), Hud::EHudMode::eHud_User_PlanView);
    EXPECT_NE(Cue(), breakSpot);
    EXPECT_EQ(m_Controller->GetCueBallPosition(), Cue());
    EXPECT_GT(
        m_Controller->GetGameAI()->GetDistanceOfClosestBallToPoint(Cue(), m_Controller->GetCueBallHandle()),
        0.375f);
}

}  // namespace
}  // namespace zp::test
