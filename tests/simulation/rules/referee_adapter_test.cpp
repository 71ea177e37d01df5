// The referee fed from a real ball container: the contact callbacks turned into events, the balls
// read for the legal range and the three-point rule, and whole shots judged.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "simulation/physics/BallContainer.h"
#include "simulation/physics/BallFixture.h"
#include "simulation/physics/HeadlessBall.h"
#include "simulation/rules/RefereeBallContainerView.h"
#include "simulation/rules/RefereeContactAdapter.h"

namespace zp {
namespace {

using test::d_BedBallY;
using test::StandardTable;
using G = GameAITypes::EGameTypes;
using J = Referee::EJudgments;

// A container whose balls report to the referee through the adapter.
class RefereeAdapterTest : public ::testing::Test {
protected:
    // The view reads m_Container and the adapter reports to m_Referee, so a test can drive either
    // one and see the result in the other parts without more wiring.
    RefereeAdapterTest() : m_View(m_Container, StandardTable()), m_Adapter(m_Referee) {}

    // Places a ball at bed height, in play, and returns its handle. Tests use the handle as an
    // index into m_Balls and also write handles 1 to 3 directly, so the order of the Add calls
    // matters.
    int Add(const std::string& name, float x, float z) {
        m_Balls.emplace_back(name);
        const int handle = m_Container.AddBall(
            &m_Balls.back(), Vector3(x, d_BedBallY, z), Matrix4x4::Identity(), StandardTable(),
            m_Adapter.MakeHitCushionCallback(), m_Adapter.MakeBallInPocketCallback(),
            m_Adapter.MakeHitPlayingSurfaceCallback());
        m_Container.SetBallInPlay(handle, true, true);
        return handle;
    }

    // The balls must be added before this call, because the ball on is read from the container: it
    // is the lowest one on the table at that moment.
    void StartShot(G game, bool breakShot, bool threePointRule = false) {
        m_Referee.InitOnLevelLoad(&m_View, threePointRule, true);
        m_Referee.StartOfFrame(game);
        m_Referee.PlayerToTheTable(0, breakShot);
        const int lowest = m_Container.GetHandleOfLowestBallOnTable();
        // A negative handle means that no lowest ball was found. It must not be used for a lookup,
        // so the ball on becomes 0.
        m_Referee.SetupNextShot(lowest < 0 ? 0 : m_Container.GetBallNumAsInt(lowest), false, false);
    }

    void Strike(const Vector3& force) {
        const int cue = m_Container.GetBallHandleFromName("CueBall");
        // The force acts at the ball's own position, so the push goes through its centre and not
        // off to one side.
        m_Container.ApplyForceToBall(cue, m_Container.GetBallPosition(cue), force);
    }

    // The match's order per display frame: physics, then the frame's pots, then the referee's step.
    void RunToRest() {
        const auto contact = m_Adapter.MakeBallContactCallback();
        int breakCounter = 0;
        // The limit stands for 20000 / 60, about 333 seconds of play, and keeps a ball that never
        // settles from hanging the test.
        for (int frame = 0; frame < 20000; ++frame) {
            m_Container.Tick(1.0f / 60.0f, m_Potted, contact, false, breakCounter);
            // The pots are copied before the drain, which empties the queue.
            m_PottedAll.insert(m_PottedAll.end(), m_Potted.begin(), m_Potted.end());
            m_Adapter.DrainPottedBalls(m_Potted);
            m_Referee.Process();
            // Rest is checked last, so pots from the final frame have already reached the referee
            // when the loop ends.
            if (m_Container.AreAllBallsAsleep()) {
                return;
            }
        }
        // FAIL returns from this function only. The calling test goes on to its own checks.
        FAIL() << "the balls never came to rest";
    }

    // Judges the finished shot as an ordinary one, not a push. GetDecision needs a place for every
    // output, so locals take them and only those the caller asked for are passed on.
    J Decide(bool* cue = nullptr, bool* win = nullptr) {
        bool cueFlag = false;
        bool winFlag = false;
        int fouls = 0;
        const J judgement =
            m_Referee.GetDecision(cueFlag, winFlag, fouls, Referee::EDecisionTypes::eEndOfShot, false);
        if (cue != nullptr) {
            *cue = cueFlag;
        }
        if (win != nullptr) {
            *win = winFlag;
        }
        return judgement;
    }

    // Members are built in the order declared, so the referee and the container have to stay above
    // the view and the adapter that are made from them.
    Referee m_Referee;
    BallContainer m_Container;
    RefereeBallContainerView m_View;
    RefereeContactAdapter m_Adapter;
    // The container is given the address of each ball. A deque keeps existing elements in place
    // when one is added at the back, whereas a vector could move them and leave those addresses
    // dangling.
    std::deque<HeadlessBall> m_Balls;
    std::deque<int> m_Potted;
    // Every number potted during RunToRest, in order, since m_Potted is emptied each frame.
    std::vector<int> m_PottedAll;
};

TEST_F(RefereeAdapterTest, BallContactsBecomeRefereeEvents) {
    const int one = Add("OneBall", -1.0f, 0.0f);
    const int cue = Add("CueBall", 0.0f, 0.0f);
    const int marker = Add("HandicapBall2", 1.0f, 0.0f);
    const int nine = Add("NineBall", 1.0f, 1.0f);
    StartShot(G::e9Ball, false);
    HeadlessBall& cueBall = m_Balls[static_cast<std::size_t>(cue)];
    // Whichever side the cue ball is on, the other ball is the one it touched.
    EXPECT_EQ(m_Adapter.BallContact(m_Balls[static_cast<std::size_t>(one)], cueBall), 1);
    EXPECT_EQ(m_Adapter.BallContact(cueBall, m_Balls[static_cast<std::size_t>(nine)]), 9);
    // Two object balls give -1, as there is no cue ball contact to report, and count only in the
    // non-cue total.
    EXPECT_EQ(m_Adapter.BallContact(m_Balls[static_cast<std::size_t>(one)],
                                    m_Balls[static_cast<std::size_t>(nine)]),
              -1);
    EXPECT_TRUE(m_Referee.GetLegalBallHitFirstFlag());
    EXPECT_EQ(m_Referee.GetNumCueBallToOtherBallContacts(), 2);
    EXPECT_EQ(m_Referee.GetNumNonCueBallToOtherBallContacts(), 1);
    EXPECT_FALSE(m_Referee.GetNetworkSyncedData().m_HandicapMarkerHitFlag);
    EXPECT_EQ(m_Adapter.BallContact(cueBall, m_Balls[static_cast<std::size_t>(marker)]), 101);
    EXPECT_TRUE(m_Referee.GetNetworkSyncedData().m_HandicapMarkerHitFlag);
    // A handicap marker counts as a cue ball contact as well as setting its own flag: 1, 9 and 101
    // make three.
    EXPECT_EQ(m_Referee.GetNumCueBallToOtherBallContacts(), 3);
}

TEST_F(RefereeAdapterTest, CushionLikeContacts) {
    Add("CueBall", 0.0f, 0.0f);
    Add("OneBall", 1.0f, 0.0f);
    StartShot(G::e8Ball, true);
    const Vector3 at(2.0f, d_BedBallY, 1.0f);
    m_Adapter.HitCushion("CueBall", at);
    m_Adapter.HitPlayingSurface("CueBall", at, false);  // the bed: no cushion
    m_Adapter.HitPlayingSurface("CueBall", at, true);   // a rail top
    m_Adapter.HitCushion("OneBall", at);
    m_Adapter.BallInPocket("OneBall", at);
    m_Adapter.HitPlayingSurface("OneBall", at, true);
    m_Adapter.HitPlayingSurface("OneBall", at, false);
    // HitCushion and the rail top make two; the bed contact adds nothing. No ball has been touched
    // yet, so the count before contact is the same.
    EXPECT_EQ(m_Referee.GetCueballHitCushionCount(), 2);
    EXPECT_EQ(m_Referee.GetNumCushionsCueballHitBeforeContact(), 2);
    // The one ball's cushion, pocket and rail top contacts make three. Repeats by the same ball
    // count again, while the cue ball's own two are left out.
    EXPECT_EQ(m_Referee.GetNetworkSyncedData().m_NumBallsDrivenToTheRails, 3);
    // A pot reaches the referee only from the queue.
    EXPECT_FALSE(m_Referee.GetNetworkSyncedData().m_BallPottedThisVisitFlag);
    std::deque<int> queue = {1, 99};
    m_Adapter.DrainPottedBalls(queue);
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(m_Referee.GetNetworkSyncedData().m_SpotPottedFlag);
    EXPECT_TRUE(m_Referee.GetNetworkSyncedData().m_CueBallPottedFlag);
}

TEST_F(RefereeAdapterTest, ReadsTheContainerAndTheTable) {
    Add("CueBall", 0.0f, -3.0f);
    const int three = Add("ThreeBall", 0.5f, 1.5f);
    Add("TenBall", -0.5f, 2.0f);
    EXPECT_EQ(m_View.NumBallsInNumberRange(1, 7), 1);
    EXPECT_EQ(m_View.NumBallsInNumberRange(9, 15), 1);
    EXPECT_EQ(m_View.NumBallsInNumberRange(8, 8), 0);
    m_Container.SetBallInPlay(three, false, true);
    EXPECT_EQ(m_View.NumBallsInNumberRange(1, 7), 0);
    const auto ten = m_View.GetBallPositionFromNumber(10);
    ASSERT_TRUE(ten.has_value());
    EXPECT_EQ(ten->z, 2.0f);
    EXPECT_FALSE(m_View.GetBallPositionFromNumber(4).has_value());
    EXPECT_EQ(m_View.GetHeadStringZ(), StandardTable().headSpot().z);

    // A player on spots with the 3 gone is on the 8.
    StartShot(G::e8Ball, false);
    m_Referee.SetBallGroups(Referee::EBallGroups::eSpots, Referee::EBallGroups::eStripes);
    // With the 3 out of play no ball from 1 to 7 is left, so the player at the table moves on to
    // the 8. Player 1 still has the 10 to play and stays on 9 and up.
    EXPECT_EQ(m_Referee.Get8BallLegalBallNumberRange().First(), 8);
    EXPECT_EQ(m_Referee.Get8BallLegalBallNumberRange(1).First(), 9);
}

// From (1.2, 3.45) straight at the foot-right pocket.
const Vector3 d_IntoTheCorner(0.0212132f, 0.0f, 0.0212132f);

TEST_F(RefereeAdapterTest, ScratchIntoTheCornerWithoutTouchingABall) {
    Add("OneBall", -1.0f, 0.0f);
    Add("CueBall", 1.2f, 3.45f);
    StartShot(G::e8Ball, false);
    // Equal x and z parts of 0.0212132 make a push of 0.03 at 45 degrees, well away from the one
    // ball at x = -1.
    Strike(d_IntoTheCorner);
    RunToRest();
    EXPECT_EQ(m_PottedAll, (std::vector<int>{99}));
    bool cue = false;
    // The shot also touched no ball, yet the scratch is the judgement given, so losing the cue
    // ball outranks eNoBallHit.
    EXPECT_EQ(Decide(&cue), J::eCueBallPotted);
    EXPECT_TRUE(cue);
    EXPECT_FALSE(m_Referee.GetNetworkSyncedData().m_BallHitFlag);
}

TEST_F(RefereeAdapterTest, BallPottedIntoTheCornerDecidesTheGroup) {
    // The two ball is 1.0 further along in both x and z, so the centres line up at 45 degrees with
    // the strike and the hit is full. The line also passes through (1.2, 3.45), the spot from
    // which the scratch test reaches the pocket.
    Add("CueBall", 0.4f, 2.65f);
    Add("TwoBall", 1.4f, 3.65f);
    // This ball stays out of the way of the shot and keeps a stripe on the table.
    Add("TwelveBall", -1.5f, -2.0f);
    StartShot(G::e8Ball, false);
    Strike(Vector3(0.0212132f, 0.0f, 0.0212132f));
    RunToRest();
    EXPECT_EQ(m_PottedAll, (std::vector<int>{2}));
    EXPECT_TRUE(m_Referee.GetLegalBallHitFirstFlag());
    EXPECT_EQ(Decide(), J::eBallGroupsAllocated_SpotsInPlay);
    EXPECT_EQ(m_Referee.GetBallGroupForPlayer(0), Referee::EBallGroups::eSpots);
    EXPECT_EQ(m_Referee.GetBallGroupForPlayer(1), Referee::EBallGroups::eStripes);
}

TEST_F(RefereeAdapterTest, BreakThatMissesThePack) {
    Add("OneBall", 0.0f, 2.25f);
    Add("CueBall", -1.5f, -3.0f);
    StartShot(G::e9Ball, true);
    // The cue ball is sent towards negative z, away from the one ball at z = 2.25, and softly
    // enough not to come back to it.
    Strike(Vector3(0.0f, 0.0f, -0.01f));
    RunToRest();
    EXPECT_EQ(Decide(), J::eMissedPackOnBreak);
    EXPECT_GE(m_Referee.GetCueballHitCushionCount(), 1);
}

TEST_F(RefereeAdapterTest, ThreePointRuleSeesBallsCrossTheHeadString) {
    Add("CueBall", 0.0f, -3.0f);
    Add("OneBall", 0.0f, -1.0f);
    Add("TwoBall", 1.0f, 1.0f);
    Add("ThreeBall", -1.0f, 1.0f);
    StartShot(G::e10Ball, true, true);
    // The head string lies at the head spot's z; the cue ball sits behind it, the others in front.
    ASSERT_LT(-3.0f, StandardTable().headSpot().z);
    ASSERT_GT(-1.0f, StandardTable().headSpot().z);
    m_Referee.Process();
    // The flag means that too few balls have made the line: it holds with none across and with
    // two, and clears at the third.
    EXPECT_TRUE(m_Referee.ThreePointRuleBroken());
    // Handles follow the order of the Add calls, so 0 is the cue ball and 1 to 3 are the object
    // balls.
    m_Container.SnapBallToPosition(1, Vector3(0.0f, d_BedBallY, -3.5f));
    m_Container.SnapBallToPosition(2, Vector3(1.0f, d_BedBallY, -3.5f));
    m_Referee.Process();
    EXPECT_TRUE(m_Referee.ThreePointRuleBroken());
    m_Container.SnapBallToPosition(3, Vector3(-1.0f, d_BedBallY, -3.5f));
    m_Referee.Process();
    EXPECT_FALSE(m_Referee.ThreePointRuleBroken());
}

}  // namespace
}  // namespace zp
