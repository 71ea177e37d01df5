// The referee's tracking of a shot's events, the legal first ball, groups and runs of fouls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "simulation/rules/Referee.h"
#include "simulation/rules/referee_fixture.h"

namespace zp {
namespace {

using test::CueRail;
using test::FakeBalls;
using test::Hit;
using test::Kiss;
using test::Play;
using test::Pot;
using test::Rail;
using G = GameAITypes::EGameTypes;
using J = Referee::EJudgments;
using Groups = Referee::EBallGroups;

// Drives a Referee through hand-made shots and checks what it records and what it concludes. The
// first tests look at the raw record of one shot: cushions, contacts, pots and their clearing. The
// next ones ask which ball may be hit first for a game type, a group and the balls left. The last
// fixture plays whole shots through GetDecision and follows what outlives a shot, the runs of
// fouls and the groups of the two players. The usual order of calls is rack, player, next shot,
// events and then decision.
class RefereeTrackingTest : public ::testing::Test {
protected:
    // Player 0 comes to the table for an ordinary shot, not a break. nextBallNum is the ball on,
    // which matters in 9-ball and 10-ball.
    void Start(G game, int nextBallNum = 1) {
        m_Referee.InitOnLevelLoad(&m_Balls, false, true);
        m_Referee.StartOfFrame(game);
        m_Referee.PlayerToTheTable(0, false);
        m_Referee.SetupNextShot(nextBallNum, false, false);
    }
    const Referee::NetworkSyncedData& Data() const { return m_Referee.GetNetworkSyncedData(); }

    // Declared before m_Referee, so it is destroyed after it: the referee is handed the address of
    // this table.
    FakeBalls m_Balls;
    Referee m_Referee;
};

TEST_F(RefereeTrackingTest, CushionsBeforeAndAfterTheFirstContact) {
    Start(G::e8Ball);
    // The three z values differ, so comparing z alone is enough to prove the order of the stored
    // positions.
    const Vector3 a(-2.1f, 2.7f, 1.0f);
    const Vector3 b(2.1f, 2.7f, -3.0f);
    const Vector3 c(0.5f, 2.7f, 4.4f);
    m_Referee.CushionHit(true, a);
    m_Referee.CushionHit(true, b);
    // Two cue-ball cushions are on record by now, but without a contact before them they do not
    // set this flag.
    EXPECT_FALSE(Data().m_CushionAfterContactFlag);
    m_Referee.CueBallHitBall(3);
    m_Referee.CushionHit(true, c);
    EXPECT_EQ(m_Referee.GetNumCushionsCueballHitBeforeContact(), 2);
    EXPECT_TRUE(Data().m_CushionAfterContactFlag);
    // The position list holds cushions from both sides of the contact, hence 3, while the count
    // before contact stays at 2.
    ASSERT_EQ(m_Referee.GetCueballHitCushionCount(), 3);
    const auto& positions = m_Referee.GetCueballHitCushionThisGoPositionsList();
    EXPECT_EQ(positions[0].z, a.z);
    EXPECT_EQ(positions[1].z, b.z);
    EXPECT_EQ(positions[2].z, c.z);
    // Cue-ball cushions never add to the rails count, which is for object balls.
    EXPECT_EQ(Data().m_NumBallsDrivenToTheRails, 0);
}

TEST_F(RefereeTrackingTest, ObjectBallRailsCountEveryContact) {
    Start(G::e9Ball);
    Play(m_Referee, {Hit(1), Rail(), Rail(), Rail()});
    EXPECT_EQ(Data().m_NumBallsDrivenToTheRails, 3);
    // No SetupNextShot in between, so the count goes on from 3; the cushion contact that Pot
    // reports makes it 4.
    Play(m_Referee, {Pot(5)});
    EXPECT_EQ(Data().m_NumBallsDrivenToTheRails, 4);
}

TEST_F(RefereeTrackingTest, APotCountsAsCushionAfterContactEvenWithoutOne) {
    Start(G::e8Ball);
    m_Referee.CueBallHitBall(2);
    // Called directly, because the Pot helper would report a cushion contact first and hide what
    // is tested here.
    m_Referee.BallPotted(2);
    EXPECT_TRUE(Data().m_CushionAfterContactFlag);
}

TEST_F(RefereeTrackingTest, OnlyTheFirstContactDecidesTheLegalBall) {
    Start(G::e9Ball, 1);
    m_Referee.CueBallHitBall(1);
    // The 9 and the 4 would be wrong as first balls, but the 1 has already settled the question.
    // They still count as contacts, which gives 3.
    m_Referee.CueBallHitBall(9);
    m_Referee.CueBallHitBall(4);
    m_Referee.BallHitBall(1, 9);
    EXPECT_TRUE(m_Referee.GetLegalBallHitFirstFlag());
    EXPECT_FALSE(m_Referee.GetWrongBallHitFirst());
    EXPECT_EQ(m_Referee.GetNumCueBallToOtherBallContacts(), 3);
    EXPECT_EQ(m_Referee.GetNumNonCueBallToOtherBallContacts(), 1);

    m_Referee.SetupNextShot(1, false, false);
    // Both flags are false before any contact, so a missing legal hit does not by itself mean that
    // a wrong ball was hit.
    EXPECT_FALSE(m_Referee.GetWrongBallHitFirst());
    EXPECT_FALSE(m_Referee.GetLegalBallHitFirstFlag());
    // The reverse order: the 9 comes first, and the later hit on the 1 does not make up for it.
    m_Referee.CueBallHitBall(9);
    m_Referee.CueBallHitBall(1);
    EXPECT_TRUE(m_Referee.GetWrongBallHitFirst());
}

TEST_F(RefereeTrackingTest, EachPotSetsExactlyOneKind) {
    struct Case {
        G game;
        int ballNum;
        bool spot, eight, stripe, cue, winning;
    };
    // The winning flag comes on top of the kind and depends on the game: the 9 wins in 9-ball but
    // is just a stripe in 10-ball. The number 99 is the cue ball, and 100 is recorded as a stripe.
    const Case cases[] = {
        {G::e8Ball, 1, true, false, false, false, false},   {G::e8Ball, 7, true, false, false, false, false},
        {G::e8Ball, 8, false, true, false, false, true},    {G::e8Ball, 9, false, false, true, false, false},
        {G::e8Ball, 15, false, false, true, false, false},  {G::e8Ball, 99, false, false, false, true, false},
        {G::e8Ball, 100, false, false, true, false, false}, {G::e9Ball, 9, false, false, true, false, true},
        {G::e10Ball, 10, false, false, true, false, true},  {G::e10Ball, 9, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        // A new referee for each case, so no flag is left over from the previous pot.
        Referee referee;
        referee.StartOfFrame(c.game);
        referee.SetupNextShot(1, false, false);
        referee.BallPotted(c.ballNum);
        const auto& d = referee.GetNetworkSyncedData();
        EXPECT_TRUE(d.m_BallPottedThisVisitFlag) << c.ballNum;
        EXPECT_EQ(d.m_SpotPottedFlag, c.spot) << c.ballNum;
        EXPECT_EQ(d.m_EightBallPottedFlag, c.eight) << c.ballNum;
        EXPECT_EQ(d.m_StripePottedFlag, c.stripe) << c.ballNum;
        EXPECT_EQ(d.m_CueBallPottedFlag, c.cue) << c.ballNum;
        EXPECT_EQ(d.m_WinningBallPottedFlag, c.winning) << c.ballNum;
    }
}

TEST_F(RefereeTrackingTest, SetupNextShotClearsTheShot) {
    Start(G::e8Ball);
    // Together with the three calls below, this sets counts and flags of many kinds, so that the
    // clearing has something to clear.
    Play(m_Referee, {CueRail(), Hit(3), Kiss(3, 4), Rail(), Pot(4), Pot(99)});
    m_Referee.BallOffTable();
    m_Referee.CueBallOffTable();
    m_Referee.HandicapBallHit();
    m_Referee.SetupNextShot(5, false, false);
    std::string format;
    const std::vector<std::string> values = m_Referee.GetSyncDataToSendToPairedPlayer(format);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The first four texts are the counts and the rest are flags, so a cleared record reads
        // "0" up to index 3 and "False" from index 4.
        EXPECT_EQ(values[i], i < 4 ? "0" : "False") << i;
    }
    // Checked on its own, because the cushion positions are not among the serialised values.
    EXPECT_EQ(m_Referee.GetCueballHitCushionCount(), 0);
}

// The legal range of an 8-ball player and the legal first ball that follows from it.
TEST(RefereeLegalBallTest, RangeAndFirstBall) {
    struct Case {
        const char* name;
        Groups group;
        // Balls taken off before the shot: first to last.
        int offFirst, offLast;
        int first, second;
        std::vector<std::pair<int, bool>> firstBalls;
    };
    // An offLast of -1 takes no ball off. The range goes to 8 only when the whole group is gone:
    // with 1 to 7 off it becomes 8 to 8, but with 1 to 6 off it stays 1 to 7 and does not shrink
    // to the 7.
    const Case cases[] = {
        {"open table",
         Groups::eOpenTable,
         0,
         -1,
         1,
         15,
         {{1, true}, {7, true}, {8, false}, {9, true}, {15, true}}},
        {"spots", Groups::eSpots, 0, -1, 1, 7, {{1, true}, {7, true}, {8, false}, {9, false}, {99, false}}},
        {"stripes",
         Groups::eStripes,
         0,
         -1,
         9,
         15,
         {{7, false}, {8, false}, {9, true}, {15, true}, {100, false}}},
        {"spots all potted", Groups::eSpots, 1, 7, 8, 8, {{8, true}, {1, false}, {9, false}}},
        {"stripes all potted", Groups::eStripes, 9, 15, 8, 8, {{8, true}, {9, false}, {3, false}}},
        {"spots with one left", Groups::eSpots, 1, 6, 1, 7, {{7, true}, {8, false}}},
    };
    for (const G game : {G::e8Ball, G::e8Ball_UPA, G::e8BallBattle}) {
        for (const Case& c : cases) {
            FakeBalls balls;
            if (c.offLast >= c.offFirst) {
                balls.TakeOff(c.offFirst, c.offLast);
            }
            balls.m_InPlay.insert(8);
            Referee referee;
            referee.InitOnLevelLoad(&balls, false, true);
            referee.StartOfFrame(game);
            // Player 0's group comes first, then player 1's. It has to follow StartOfFrame, since
            // a new rack opens the table again.
            referee.SetBallGroups(Groups::eOpenTable, c.group);
            referee.PlayerToTheTable(1, false);
            // Without an argument the range is that of the player at the table, here player 1; the
            // call with index 1 below must agree.
            const Referee::BallNumberRange range = referee.Get8BallLegalBallNumberRange();
            EXPECT_EQ(range.First(), c.first) << c.name;
            EXPECT_EQ(range.Second(), c.second) << c.name;
            EXPECT_EQ(referee.Get8BallLegalBallNumberRange(1).First(), c.first) << c.name;
            for (const auto& [ballNum, legal] : c.firstBalls) {
                EXPECT_EQ(referee.CheckIfLegalBallToHitFirst(ballNum, 1), legal)
                    << c.name << " ball " << ballNum;
            }
            // Player 0 stays on the open table throughout.
            EXPECT_EQ(referee.Get8BallLegalBallNumberRange(0).First(), 1);
            EXPECT_EQ(referee.Get8BallLegalBallNumberRange(0).Second(), 15);
        }
    }
}

TEST(RefereeLegalBallTest, NineAndTenBallNeedTheBallOn) {
    for (const G game : {G::e9Ball, G::e10Ball}) {
        Referee referee;
        referee.StartOfFrame(game);
        // The 3 is the ball on for either player. Lower and higher numbers are refused alike,
        // including the 9, even though potting it can win the frame in 9-ball.
        referee.SetupNextShot(3, false, false);
        EXPECT_TRUE(referee.CheckIfLegalBallToHitFirst(3, 0));
        EXPECT_FALSE(referee.CheckIfLegalBallToHitFirst(9, 0));
        EXPECT_FALSE(referee.CheckIfLegalBallToHitFirst(1, 1));
        EXPECT_EQ(referee.GetStatus(), Referee::EStatus::eOk);
    }
}

TEST(RefereeLegalBallTest, UnknownGameTypeIsReportedNotThrown) {
    std::vector<std::string> lines;
    // Keeps only the error lines. The lambda holds a reference to the local vector, so the sink
    // must be reset before this test returns.
    Log::SetSink([&lines](LogLevel level, std::string_view text) {
        if (level == LogLevel::eError) {
            lines.emplace_back(text);
        }
    });
    Referee referee;
    // The value 7 is a game type the referee does not handle. StartOfFrame answers with false and
    // a status and throws nothing.
    EXPECT_FALSE(referee.StartOfFrame(static_cast<G>(7)));
    EXPECT_EQ(referee.GetStatus(), Referee::EStatus::eUnsupportedGameType);
    referee.SetupNextShot(1, false, false);
    EXPECT_FALSE(referee.CheckIfLegalBallToHitFirst(1, 0));
    // With no rule to judge by, no ball is legal, so the contact is recorded as a wrong first
    // ball.
    referee.CueBallHitBall(1);
    EXPECT_TRUE(referee.GetWrongBallHitFirst());
    // Placed before the ASSERT, which leaves the test at once on failure and would otherwise keep
    // a sink that refers to a dead vector.
    Log::ResetSink();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("Can't handle this type of game"), std::string::npos);
    // Reported once, not at every contact.
    EXPECT_EQ(lines.size(), 1u);

    // The error status is not permanent: a rack of a known game brings it back to eOk.
    EXPECT_TRUE(referee.StartOfFrame(G::e9Ball));
    EXPECT_EQ(referee.GetStatus(), Referee::EStatus::eOk);

    // Before any rack (game type none) the first contact is reported the same way.
    Log::SetSink([](LogLevel, std::string_view) {});
    Referee fresh;
    EXPECT_FALSE(fresh.CheckIfLegalBallToHitFirst(1, 0));
    EXPECT_EQ(fresh.GetStatus(), Referee::EStatus::eUnsupportedGameType);
    Log::ResetSink();
}

TEST(RefereeLegalBallTest, BadPlayerIndexIsIgnored) {
    Log::SetSink([](LogLevel, std::string_view) {});
    Referee referee;
    referee.StartOfFrame(G::e8Ball);
    referee.SetBallGroups(Groups::eSpots, Groups::eStripes);
    referee.PlayerToTheTable(1, true);
    // Neither bad index may disturb the state set by the valid call above, so the player stays 1
    // and the break flag stays true.
    referee.PlayerToTheTable(2, false);
    referee.PlayerToTheTable(-1, false);
    Log::ResetSink();
    EXPECT_EQ(referee.GetPlayerIndex(), 1);
    EXPECT_TRUE(referee.GetBreakShotFlag());
    // Reading with a bad index gives the neutral answer, an open table or a run of 0, although
    // both real players have a group here.
    EXPECT_EQ(referee.GetBallGroupForPlayer(2), Groups::eOpenTable);
    EXPECT_EQ(referee.GetConsecutiveFoulsCount(-1), 0);
}

// Runs of fouls and the groups: only final decisions change them.
class RefereeFoulRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Referee.InitOnLevelLoad(&m_Balls, false, true);
        m_Referee.StartOfFrame(G::e8Ball);
    }
    // Plays one complete shot and returns its judgement. The default type is a final decision, so
    // each call may change runs and groups for the calls after it. Passing eBallsRolling would
    // only preview.
    J Shot(int player, const std::vector<test::Ev>& events,
           Referee::EDecisionTypes type = Referee::EDecisionTypes::eEndOfShot) {
        m_Referee.PlayerToTheTable(player, false);
        m_Referee.SetupNextShot(1, false, false);
        Play(m_Referee, events);
        bool cue = false;
        bool win = false;
        // A value no run can have, so a decision that failed to write the run would be noticed.
        m_LastRun = -1;
        return m_Referee.GetDecision(cue, win, m_LastRun, type, false);
    }

    FakeBalls m_Balls;
    Referee m_Referee;
    int m_LastRun = -1;
};

TEST_F(RefereeFoulRunTest, RunsOfOneTwoThreeAndTheReset) {
    const std::vector<test::Ev> noBallHit = {CueRail()};
    const std::vector<test::Ev> scratch = {Hit(1), Pot(99)};
    // The 1 is a legal first ball and a rail follows, so this shot is no foul; it merely pots
    // nothing.
    const std::vector<test::Ev> fewRails = {Hit(1), Rail()};
    EXPECT_EQ(Shot(0, noBallHit), J::eNoBallHit);
    EXPECT_EQ(m_LastRun, 1);
    EXPECT_EQ(Shot(0, scratch), J::eCueBallPotted);
    EXPECT_EQ(m_LastRun, 2);
    // The other player's fouls are a run of their own.
    EXPECT_EQ(Shot(1, noBallHit), J::eNoBallHit);
    EXPECT_EQ(m_LastRun, 1);
    // Player 0's run goes from 2 to 3, although player 1 fouled in between.
    EXPECT_EQ(Shot(0, noBallHit), J::eNoBallHit);
    EXPECT_EQ(m_LastRun, 3);
    EXPECT_EQ(m_Referee.GetConsecutiveFoulsCount(0), 3);
    // A shot that passes the turn without a foul ends the run.
    EXPECT_EQ(Shot(0, fewRails), J::eNoBallPotted);
    EXPECT_EQ(m_LastRun, 0);
    // Player 0's reset leaves the other player's run at 1.
    EXPECT_EQ(m_Referee.GetConsecutiveFoulsCount(1), 1);
    EXPECT_EQ(Shot(0, noBallHit), J::eNoBallHit);
    EXPECT_EQ(m_LastRun, 1);
    // The 8 potted illegally is no ball-in-hand judgement either.
    EXPECT_EQ(Shot(0, {Hit(1), Pot(8)}), J::eEightBallPottedIllegally);
    EXPECT_EQ(m_LastRun, 0);
    // A new rack zeroes both runs.
    EXPECT_EQ(Shot(1, noBallHit), J::eNoBallHit);
    m_Referee.StartOfFrame(G::e8Ball);
    EXPECT_EQ(m_Referee.GetConsecutiveFoulsCount(0), 0);
    EXPECT_EQ(m_Referee.GetConsecutiveFoulsCount(1), 0);
}

TEST_F(RefereeFoulRunTest, NotEnoughRailsOnTheBreakResetsTheRun) {
    // Two fouls first, so that there is a run of 2 for the break to reset.
    EXPECT_EQ(Shot(0, {CueRail()}), J::eNoBallHit);
    EXPECT_EQ(Shot(0, {CueRail()}), J::eNoBallHit);
    // The second argument marks a break. Shot always passes false, so the steps are written out
    // here.
    m_Referee.PlayerToTheTable(0, true);
    m_Referee.SetupNextShot(1, false, false);
    // One rail is enough for an ordinary shot, as the test above shows, but not for a break.
    Play(m_Referee, {Hit(1), Rail()});
    bool cue = false;
    bool win = false;
    int run = -1;
    EXPECT_EQ(m_Referee.GetDecision(cue, win, run, Referee::EDecisionTypes::eEndOfShot, false),
              J::eNotEnoughBallsDrivenToTheRails);
    EXPECT_EQ(run, 0);
}

TEST_F(RefereeFoulRunTest, PreviewNeverChangesState) {
    EXPECT_EQ(Shot(0, {CueRail()}), J::eNoBallHit);
    EXPECT_EQ(Shot(0, {CueRail()}), J::eNoBallHit);
    // A spot potted on an open table after a foul run: the preview reports without deciding.
    m_Referee.PlayerToTheTable(1, false);
    m_Referee.SetupNextShot(1, false, false);
    Play(m_Referee, {Hit(1), Pot(3)});
    // Repeated because a preview that changed the groups would be judged differently the second
    // time.
    for (int i = 0; i < 3; ++i) {
        // The outputs start with values opposite to the expected ones, so the call must write all
        // three.
        bool cue = true;
        bool win = true;
        int run = -1;
        EXPECT_EQ(m_Referee.GetDecision(cue, win, run, Referee::EDecisionTypes::eBallsRolling, false),
                  J::eBallGroupsAllocated_SpotsInPlay);
        EXPECT_EQ(run, 0);
        EXPECT_FALSE(cue);
        EXPECT_FALSE(win);
    }
    EXPECT_EQ(m_Referee.GetBallGroupForPlayer(0), Groups::eOpenTable);
    EXPECT_EQ(m_Referee.GetBallGroupForPlayer(1), Groups::eOpenTable);
    // Player 0's run of 2 survives the previews of player 1's shot, which reported a run of 0.
    EXPECT_EQ(m_Referee.GetConsecutiveFoulsCount(0), 2);

    // Previewing a foul does not extend the run either.
    m_Referee.PlayerToTheTable(0, false);
    // No events follow, so the shot is judged as no ball hit.
    m_Referee.SetupNextShot(1, false, false);
    bool cue = false;
    bool win = false;
    int run = -1;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_Referee.GetDecision(cue, win, run, Referee::EDecisionTypes::eBallsRolling, false),
                  J::eNoBallHit);
        // The preview reports the run as stored, 2, without the foul being previewed. Only the
        // final decision below raises it to 3.
        EXPECT_EQ(run, 2);
    }
    EXPECT_EQ(m_Referee.GetDecision(cue, win, run, Referee::EDecisionTypes::eEndOfShot, false),
              J::eNoBallHit);
    EXPECT_EQ(run, 3);
}

TEST_F(RefereeFoulRunTest, FinalDecisionAllocatesGroups) {
    struct Case {
        int player;
        int potted;
        J judgement;
        Groups player0, player1;
    };
    // The shooter gets the group of the potted ball and the opponent the other one. With player 1
    // potting the 12, player 1 has stripes and player 0 spots.
    const Case cases[] = {
        {0, 3, J::eBallGroupsAllocated_SpotsInPlay, Groups::eSpots, Groups::eStripes},
        {1, 3, J::eBallGroupsAllocated_SpotsInPlay, Groups::eStripes, Groups::eSpots},
        {0, 12, J::eBallGroupsAllocated_StripesInPlay, Groups::eStripes, Groups::eSpots},
        {1, 12, J::eBallGroupsAllocated_StripesInPlay, Groups::eSpots, Groups::eStripes},
    };
    for (const Case& c : cases) {
        // Opens the table again; otherwise the groups from the previous case would still hold and
        // nothing would be allocated.
        m_Referee.StartOfFrame(G::e8Ball_UPA);
        const int potted = c.potted;
        // The first contact is of the same kind as the potted ball: the 1 before the 3, the 9
        // before the 12.
        const int firstBall = potted == 3 ? 1 : 9;
        EXPECT_EQ(Shot(c.player, {Hit(firstBall), Pot(potted)}), c.judgement);
        EXPECT_EQ(m_Referee.GetBallGroupForPlayer(0), c.player0);
        EXPECT_EQ(m_Referee.GetBallGroupForPlayer(1), c.player1);
        EXPECT_EQ(m_Referee.GetBallGroupForCurrentPlayer(), c.player == 0 ? c.player0 : c.player1);
    }
}

TEST_F(RefereeFoulRunTest, ResetPointUndoesTryouts) {
    EXPECT_EQ(Shot(0, {CueRail()}), J::eNoBallHit);
    // The point holds an open table, a run of 1 for player 0 and a run of 0 for player 1.
    m_Referee.ResetPointSet();
    // A tryout that decides the groups and another foul ...
    EXPECT_EQ(Shot(0, {Hit(1), Pot(3)}), J::eBallGroupsAllocated_SpotsInPlay);
    EXPECT_EQ(Shot(1, {CueRail()}), J::eNoBallHit);
    m_Referee.ResetPointRestore();
    EXPECT_EQ(m_Referee.GetBallGroupForPlayer(0), Groups::eOpenTable);
    EXPECT_EQ(m_Referee.GetBallGroupForPlayer(1), Groups::eOpenTable);
    EXPECT_EQ(m_Referee.GetConsecutiveFoulsCount(0), 1);
    EXPECT_EQ(m_Referee.GetConsecutiveFoulsCount(1), 0);
    // ... and restoring twice gives the same point again.
    EXPECT_EQ(Shot(0, {CueRail()}), J::eNoBallHit);
    // Restoring does not use up the point: the foul just played took player 0's run from 1 to 2,
    // and it goes back to 1.
    m_Referee.ResetPointRestore();
    EXPECT_EQ(m_Referee.GetConsecutiveFoulsCount(0), 1);
}

}  // namespace
}  // namespace zp
