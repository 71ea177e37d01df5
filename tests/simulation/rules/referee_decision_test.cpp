// The referee's judgement of whole shots, per game type, and the bookkeeping of final decisions.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "simulation/rules/Referee.h"
#include "simulation/rules/referee_fixture.h"

namespace zp {
namespace {

using test::CueOff;
using test::CueRail;
using test::d_AllGameTypes;
using test::Ev;
using test::FakeBalls;
using test::Handicap;
using test::Hit;
using test::Off;
using test::Play;
using test::Pot;
using test::Rail;
using G = GameAITypes::EGameTypes;
using J = Referee::EJudgments;
using Groups = Referee::EBallGroups;

// What a shot should yield. The flags stand apart from the judgement: a break that misses the pack
// and scratches is judged as a missed pack, but the cue ball still needs spotting.
struct Expect {
    J judgement;
    bool cueballNeedsSpotting = false;
    bool winningBallNeedsRespotting = false;
};

// Gives the judgement as its enum number, for use in failure messages.
std::string Describe(const Expect& e) {
    return "judgement " + std::to_string(static_cast<int>(e.judgement)) + " cue spot " +
           std::to_string(e.cueballNeedsSpotting) + " win respot " +
           std::to_string(e.winningBallNeedsRespotting);
}

// Compares the flags too, so a right judgement with a wrong respot flag still fails.
bool operator==(const Expect& a, const Expect& b) {
    return a.judgement == b.judgement && a.cueballNeedsSpotting == b.cueballNeedsSpotting &&
           a.winningBallNeedsRespotting == b.winningBallNeedsRespotting;
}

// A shot in its setting: who is on which group, which balls are left, the ball on, the events.
struct ShotCase {
    const char* name;
    bool breakShot;
    // The group of player 0, who takes the shot. Player 1 is given the matching one by Other.
    Groups shooterGroup;
    // Balls 1 to this number are already off the table (0: none).
    int spotsGone;
    // The ball on, which decides the legal first contact in 9-ball and 10-ball. In "8 potted
    // cleanly" it is 9, so those games call the 8 a wrong ball; in "8 potted with a scratch" it is
    // 8, and the scratch is what they report.
    int nextBallNum;
    // Played in this order, which matters: a cue ball cushion before the first hit does not count
    // as a rail after contact.
    std::vector<Ev> events;
    // e8Ball, e8Ball_UPA, e8BallBattle, e9Ball, e10Ball.
    std::array<Expect, 5> expected;
};

// An open table is open for both players, so it maps to itself.
Groups Other(Groups g) {
    if (g == Groups::eSpots) {
        return Groups::eStripes;
    }
    if (g == Groups::eStripes) {
        return Groups::eSpots;
    }
    return Groups::eOpenTable;
}

// Sets up a fresh rack for one game type, plays the events and returns the raw verdict. Nothing is
// shared between calls, so one shot can be judged under all five rule sets.
Expect Judge(const ShotCase& c, G game) {
    // The referee is given a pointer to this object, so it is declared first and outlives the
    // referee.
    FakeBalls balls;
    balls.TakeOff(1, c.spotsGone);
    Referee referee;
    referee.InitOnLevelLoad(&balls, false, true);
    referee.StartOfFrame(game);
    referee.SetBallGroups(c.shooterGroup, Other(c.shooterGroup));
    referee.PlayerToTheTable(0, c.breakShot);
    referee.SetupNextShot(c.nextBallNum, false, false);
    Play(referee, c.events);
    // Play is handed only the referee, so potted balls are taken out of the fake here, before the
    // judgement. The cue ball is skipped, as a scratch does not remove an object ball.
    for (const Ev& ev : c.events) {
        if (ev.kind == Ev::EKind::ePot && ev.a != Referee::d_CueBallNum) {
            balls.m_InPlay.erase(ev.a);
        }
    }
    Expect got{J::eNothing};
    // The two flags are written straight into the result by reference. This call reports no foul
    // count, unlike GetDecision.
    got.judgement = referee.GetDecisionInternal(got.cueballNeedsSpotting, got.winningBallNeedsRespotting);
    return got;
}

// Shorthand for one column of the table. The flags come in the order cue ball, winning ball, so
// All(j, false, true) asks only for the winning ball to be respotted.
Expect All(J j, bool cue = false, bool win = false) {
    return {j, cue, win};
}

// Each shot is judged under five rule sets, because the same events can mean different things.
// Potting the 12 while on spots is a wrong-group foul in e8Ball, only eNoBallPotted in e8Ball_UPA,
// and no fault in 9-ball or 10-ball. Adding the shooter's own 2 turns the e8Ball_UPA verdict into
// eNothing but leaves the e8Ball one unchanged.
TEST(RefereeDecisionTest, ShotsJudgedPerGameType) {
    // Four rails is the least that passes: the three-rail case below is judged an illegal break in
    // every game type.
    const std::vector<Ev> legalBreak = {Hit(1), Rail(), Rail(), Rail(), Rail()};
    // The events are taken by value, so extending legalBreak for one case leaves it as it was for
    // the next.
    auto with = [](std::vector<Ev> events, std::initializer_list<Ev> more) {
        events.insert(events.end(), more);
        return events;
    };
    const Expect nothing = All(J::eNothing);
    // The respot flag follows the game's own winning ball. With the 9 and the cue ball down, only
    // 9-ball sets it; with the 8 and 10 down, 10-ball sets it even though its judgement is
    // eHitWrongBall. Several cases hold two faults to fix which is reported: the cue ball leaving
    // the table outranks a wrong first ball, and missing the pack outranks a scratch. On an open
    // table a single potted spot decides the groups, but a spot and a stripe together leave them
    // open.
    const ShotCase cases[] = {
        {"8 potted on the break",
         true,
         Groups::eOpenTable,
         0,
         1,
         with(legalBreak, {Pot(8)}),
         // 8-ball: won on the break, before the rail count; the respot flag stays set (the rack is over).
         {All(J::eFrameWon, false, true), All(J::eFrameWon, false, true), All(J::eFrameWon, false, true),
          nothing, nothing}},
        {"8 and cue ball potted on the break",
         true,
         Groups::eOpenTable,
         0,
         1,
         with(legalBreak, {Pot(8), Pot(99)}),
         {All(J::eCueBallPotted, true, true), All(J::eCueBallPotted, true, true),
          All(J::eCueBallPotted, true, true), All(J::eCueBallPotted, true), All(J::eCueBallPotted, true)}},
        {"8 potted on the break with only two rails",
         true,
         Groups::eOpenTable,
         0,
         1,
         {Hit(1), Rail(), Pot(8)},
         {All(J::eFrameWon, false, true), All(J::eFrameWon, false, true), All(J::eFrameWon, false, true),
          All(J::eNotEnoughBallsDrivenToTheRails), All(J::eNotEnoughBallsDrivenToTheRails)}},
        {"illegal break: three rails",
         true,
         Groups::eOpenTable,
         0,
         1,
         {Hit(1), Rail(), Rail(), Rail()},
         {All(J::eNotEnoughBallsDrivenToTheRails), All(J::eNotEnoughBallsDrivenToTheRails),
          All(J::eNotEnoughBallsDrivenToTheRails), All(J::eNotEnoughBallsDrivenToTheRails),
          All(J::eNotEnoughBallsDrivenToTheRails)}},
        {"legal break, nothing potted",
         true,
         Groups::eOpenTable,
         0,
         1,
         legalBreak,
         {All(J::eNoBallPotted), All(J::eNoBallPotted), All(J::eNoBallPotted), All(J::eNoBallPotted),
          All(J::eNoBallPotted)}},
        {"break misses the pack and scratches",
         true,
         Groups::eOpenTable,
         0,
         1,
         {CueRail(), CueRail(), Pot(99)},
         {All(J::eMissedPackOnBreak, true), All(J::eMissedPackOnBreak, true),
          All(J::eMissedPackOnBreak, true), All(J::eMissedPackOnBreak, true),
          All(J::eMissedPackOnBreak, true)}},
        {"9 potted on a legal break",
         true,
         Groups::eOpenTable,
         0,
         1,
         with(legalBreak, {Pot(9)}),
         {All(J::eBallGroupsAllocated_StripesInPlay), All(J::eBallGroupsAllocated_StripesInPlay),
          All(J::eBallGroupsAllocated_StripesInPlay), All(J::eFrameWon), nothing}},
        {"wrong-group pot: shooter on spots pots a stripe",
         false,
         Groups::eSpots,
         0,
         1,
         {Hit(1), Pot(12)},
         {All(J::ePottedBallFromWrongGroup), All(J::eNoBallPotted), All(J::ePottedBallFromWrongGroup),
          nothing, nothing}},
        {"own group and a wrong-group ball potted",
         false,
         Groups::eSpots,
         0,
         1,
         {Hit(1), Pot(2), Pot(12)},
         {All(J::ePottedBallFromWrongGroup), nothing, All(J::ePottedBallFromWrongGroup), nothing, nothing}},
        {"scratch after a legal hit",
         false,
         Groups::eOpenTable,
         0,
         1,
         {Hit(1), Rail(), Pot(99)},
         {All(J::eCueBallPotted, true), All(J::eCueBallPotted, true), All(J::eCueBallPotted, true),
          All(J::eCueBallPotted, true), All(J::eCueBallPotted, true)}},
        {"9 potted with the cue ball",
         false,
         Groups::eOpenTable,
         0,
         1,
         {Hit(1), Pot(9), Pot(99)},
         {All(J::eCueBallPotted, true), All(J::eCueBallPotted, true), All(J::eCueBallPotted, true),
          All(J::eCueBallPotted, true, true), All(J::eCueBallPotted, true)}},
        {"no rail after contact",
         false,
         Groups::eOpenTable,
         0,
         1,
         {CueRail(), Hit(1)},
         {All(J::eNoCushionAfterContact), All(J::eNoCushionAfterContact), All(J::eNoCushionAfterContact),
          All(J::eNoCushionAfterContact), All(J::eNoCushionAfterContact)}},
        {"no ball hit",
         false,
         Groups::eOpenTable,
         0,
         1,
         {CueRail()},
         {All(J::eNoBallHit), All(J::eNoBallHit), All(J::eNoBallHit), All(J::eNoBallHit),
          All(J::eNoBallHit)}},
        {"first contact with the 9 while the 3 is on",
         false,
         Groups::eOpenTable,
         2,
         3,
         {Hit(9), Rail()},
         {All(J::eNoBallPotted), All(J::eNoBallPotted), All(J::eNoBallPotted), All(J::eHitWrongBall),
          All(J::eHitWrongBall)}},
        {"8 potted on an open table after a legal hit",
         false,
         Groups::eOpenTable,
         0,
         1,
         {Hit(1), Pot(8)},
         {All(J::eEightBallPottedIllegally, false, true), All(J::eEightBallPottedIllegally, false, true),
          All(J::eEightBallPottedIllegally, false, true), nothing, nothing}},
        {"on the 8: 8 potted cleanly",
         false,
         Groups::eSpots,
         7,
         9,
         {Hit(8), Pot(8)},
         {All(J::eFrameWon), All(J::eFrameWon), All(J::eFrameWon), All(J::eHitWrongBall),
          All(J::eHitWrongBall)}},
        {"on the 8: 8 and a stripe potted together",
         false,
         Groups::eSpots,
         7,
         9,
         {Hit(8), Pot(8), Pot(10)},
         {All(J::eEightBallPottedIllegally, false, true), All(J::eEightBallPottedIllegally, false, true),
          All(J::eEightBallPottedIllegally, false, true), All(J::eHitWrongBall),
          All(J::eHitWrongBall, false, true)}},
        {"on the 8: 8 potted with a scratch",
         false,
         Groups::eSpots,
         7,
         8,
         {Hit(8), Pot(8), Pot(99)},
         {All(J::eEightBallPottedIllegally, true, true), All(J::eEightBallPottedIllegally, true, true),
          All(J::eEightBallPottedIllegally, true, true), All(J::eCueBallPotted, true),
          All(J::eCueBallPotted, true)}},
        {"open table: a spot potted",
         false,
         Groups::eOpenTable,
         0,
         1,
         {Hit(1), Pot(3)},
         {All(J::eBallGroupsAllocated_SpotsInPlay), All(J::eBallGroupsAllocated_SpotsInPlay),
          All(J::eBallGroupsAllocated_SpotsInPlay), nothing, nothing}},
        {"open table: a spot and a stripe potted",
         false,
         Groups::eOpenTable,
         0,
         1,
         {Hit(1), Pot(3), Pot(12)},
         {nothing, nothing, nothing, nothing, nothing}},
        {"groups decided: own ball potted",
         false,
         Groups::eStripes,
         0,
         1,
         {Hit(11), Pot(11)},
         {nothing, nothing, nothing, All(J::eHitWrongBall), All(J::eHitWrongBall)}},
        {"handicap marker hit",
         false,
         Groups::eOpenTable,
         0,
         1,
         {Handicap(100), Rail()},
         {All(J::eHandicapBallHit), All(J::eHandicapBallHit), All(J::eHandicapBallHit),
          All(J::eHandicapBallHit), All(J::eHandicapBallHit)}},
        {"object ball off the table",
         false,
         Groups::eOpenTable,
         0,
         1,
         {Hit(1), Rail(), Off()},
         {All(J::eBallOffTable), All(J::eBallOffTable), All(J::eBallOffTable), All(J::eBallOffTable),
          All(J::eBallOffTable)}},
        {"cue ball off the table, wrong ball first",
         false,
         Groups::eSpots,
         0,
         1,
         {Hit(12), Rail(), CueOff()},
         {All(J::eCueBallOffTable, true), All(J::eCueBallOffTable, true), All(J::eCueBallOffTable, true),
          All(J::eCueBallOffTable, true), All(J::eCueBallOffTable, true)}},
    };
    for (const ShotCase& c : cases) {
        // The index picks both the game type and the expected column, so d_AllGameTypes must keep
        // the order given at ShotCase::expected.
        for (std::size_t g = 0; g < 5; ++g) {
            const Expect got = Judge(c, d_AllGameTypes[g]);
            EXPECT_TRUE(got == c.expected[g])
                << c.name << ", game type " << static_cast<int>(d_AllGameTypes[g]) << ": got "
                << Describe(got) << ", want " << Describe(c.expected[g]);
        }
    }
}

// The second argument of SetupNextShot marks the lag. A potted cue ball would otherwise be a
// scratch, but here it yields neither a foul nor a spotting request.
TEST(RefereeDecisionTest, LagShotIsNeverJudged) {
    Referee referee;
    referee.StartOfFrame(G::e9Ball);
    referee.SetupNextShot(1, true, false);
    Play(referee, {Pot(99)});
    // Both flags start true, so finding them false shows that the call clears them and does not
    // merely leave them alone.
    bool cue = true;
    bool win = true;
    EXPECT_EQ(referee.GetDecisionInternal(cue, win), J::eNothing);
    EXPECT_FALSE(cue);
    EXPECT_FALSE(win);
}

TEST(RefereeDecisionTest, BreakDecidesNoGroupsWhenSwitchedOff) {
    FakeBalls balls;
    Referee referee;
    // The last argument is what switches off group decisions on the break; the other tests that
    // load a level pass true.
    referee.InitOnLevelLoad(&balls, false, false);
    referee.StartOfFrame(G::e8Ball);
    referee.PlayerToTheTable(0, true);
    referee.SetupNextShot(1, false, false);
    EXPECT_FALSE(referee.SetBallGroupsThisShot());
    // The break is legal with four rails and one spot potted, so nothing but the switch keeps the
    // groups open.
    Play(referee, {Hit(1), Rail(), Rail(), Rail(), Rail(), Pot(3)});
    bool cue = false;
    bool win = false;
    int fouls = -1;
    // GetDecision is used here because it is the call that applies a final decision, so the group
    // check below would see an allocation if one had been made.
    EXPECT_EQ(referee.GetDecision(cue, win, fouls, Referee::EDecisionTypes::eEndOfShot, false), J::eNothing);
    EXPECT_EQ(referee.GetBallGroupForPlayer(0), Groups::eOpenTable);
}

// The three-point rule on a break: at least three of the tracked balls potted or across the head string.
TEST(RefereeDecisionTest, ThreePointRuleOnBreak) {
    struct Case {
        const char* name;
        G game;
        // Balls moved behind the head string after the events and before the referee's step.
        std::vector<int> crossed;
        std::vector<Ev> events;
        J judgement;
    };
    const std::vector<Ev> fourRails = {Hit(1), Rail(), Rail(), Rail(), Rail()};
    auto with = [](std::vector<Ev> events, std::initializer_list<Ev> more) {
        events.insert(events.end(), more);
        return events;
    };
    // Potted and crossed balls are added together, but only tracked numbers count. In 10-ball, 2
    // and 3 across plus the 5 potted make three, and the break stands. In 9-ball, 2, 3 and 10
    // across make only two, as tracking ends at 9. In 8-ball, 2, 11 and 12 across plus the 13
    // potted make only one.
    const Case cases[] = {
        {"10-ball: two cross, none potted, four rails",
         G::e10Ball,
         {2, 3},
         fourRails,
         J::eIllegalBreakControlPasses},
        {"10-ball: three cross", G::e10Ball, {2, 3, 10}, fourRails, J::eNoBallPotted},
        {"10-ball: two cross, one potted", G::e10Ball, {2, 3}, with(fourRails, {Pot(5)}), J::eNothing},
        {"10-ball: three cross, three rails",
         G::e10Ball,
         {2, 3, 4},
         {Hit(1), Rail(), Rail(), Rail()},
         J::eNotEnoughBallsDrivenToTheRails},
        {"9-ball: the 10 is not tracked", G::e9Ball, {2, 3, 10}, fourRails, J::eIllegalBreakControlPasses},
        {"8-ball: balls above 10 are not tracked",
         G::e8Ball,
         {2, 11, 12},
         with(fourRails, {Pot(13)}),
         J::eIllegalBreakControlPasses},
        {"8-ball: the 8 on the break wins before the rule",
         G::e8Ball,
         {},
         with(fourRails, {Pot(8)}),
         J::eFrameWon},
        {"10-ball: a scratch comes first", G::e10Ball, {}, with(fourRails, {Pot(99)}), J::eCueBallPotted},
    };
    for (const Case& c : cases) {
        FakeBalls balls;
        Referee referee;
        // The second argument turns the three-point rule on.
        referee.InitOnLevelLoad(&balls, true, true);
        referee.StartOfFrame(c.game);
        referee.PlayerToTheTable(0, true);
        referee.SetupNextShot(1, false, false);
        Play(referee, c.events);
        for (int n : c.crossed) {
            balls.MoveToHeadSide(n);
        }
        // Process has to run after the balls are moved and before the judgement, so that the
        // referee has seen them across the head string.
        referee.Process();
        bool cue = false;
        bool win = false;
        EXPECT_EQ(referee.GetDecisionInternal(cue, win), c.judgement) << c.name;
    }
}

TEST(RefereeDecisionTest, ThreePointRuleOffNeverBreaksAndTracksNothing) {
    FakeBalls balls;
    Referee referee;
    referee.InitOnLevelLoad(&balls, false, true);
    referee.StartOfFrame(G::e10Ball);
    EXPECT_EQ(referee.GetThreePointRuleBallInfos(), nullptr);
    referee.Process();
    // No ball has been potted or has crossed, which would break the rule if it were on. Switched
    // off, it reports false and hands out no tracking list.
    EXPECT_FALSE(referee.ThreePointRuleBroken());
}

TEST(RefereeDecisionTest, ThreePointRuleTracksFromTheStartOfTheRack) {
    FakeBalls balls;
    Referee referee;
    referee.InitOnLevelLoad(&balls, true, true);
    referee.StartOfFrame(G::e9Ball);
    const auto* infos = referee.GetThreePointRuleBallInfos();
    // The pointer is dereferenced from here on, so a null must end the test.
    ASSERT_NE(infos, nullptr);
    ASSERT_EQ(infos->size(), 9u);
    for (std::size_t i = 0; i < infos->size(); ++i) {
        // Entry i holds ball i + 1, which is why the checks below look up ball 4 at index 3 and
        // ball 6 at index 5.
        EXPECT_EQ((*infos)[i].m_BallNum, static_cast<int>(i) + 1);
    }
    referee.SetupNextShot(1, false, false);
    // The cue ball is not tracked and must add nothing. The 4 potted and the 6 across make two, so
    // the rule still counts as broken; if 99 counted, the total would be three and the last check
    // on the rule would fail.
    referee.BallPotted(99);
    referee.BallPotted(4);
    balls.MoveToHeadSide(6);
    referee.Process();
    // Crossing the head string is never undone during the rack, even if the ball rolls back.
    balls.m_Positions[6] = Vector3(0.0f, 2.7f, 2.0f);
    referee.Process();
    EXPECT_TRUE((*infos)[3].m_Potted);
    EXPECT_TRUE((*infos)[5].m_CrossedHeadString);
    EXPECT_TRUE(referee.ThreePointRuleBroken());
    // A new rack refills the same list for its game type: ten entries for 8-ball in place of nine,
    // with the old marks gone. The pointer taken earlier is still used to read it.
    referee.StartOfFrame(G::e8Ball);
    EXPECT_EQ(infos->size(), 10u);
    EXPECT_FALSE((*infos)[3].m_Potted);
}

// Push-outs: only losing the cue ball is a foul; a winning ball potted on a push goes back.
TEST(RefereeDecisionTest, PushShot) {
    struct Case {
        const char* name;
        std::vector<Ev> events;
        J judgement;
        bool cue;
        bool win;
    };
    // The 9 asks for a respot whether the first contact was the 1 or the 5, so a push can never
    // win the rack with it.
    const Case cases[] = {
        {"pots the 9 cleanly", {Hit(1), Pot(9)}, J::eNoBallPotted, false, true},
        {"pots the cue ball", {Hit(1), Pot(99)}, J::eCueBallPotted, true, false},
        {"cue ball off the table", {Hit(1), CueOff()}, J::eCueBallOffTable, true, false},
        {"hits nothing", {CueRail()}, J::eNoBallPotted, false, false},
        {"hits the wrong ball", {Hit(5)}, J::eNoBallPotted, false, false},
        {"pots the 9 off the wrong ball", {Hit(5), Pot(9)}, J::eNoBallPotted, false, true},
    };
    for (const Case& c : cases) {
        // No ball view is set here, so these shots are judged from the recorded events alone.
        Referee referee;
        referee.StartOfFrame(G::e9Ball);
        referee.PlayerToTheTable(0, false);
        referee.SetupNextShot(1, false, false);
        Play(referee, c.events);
        bool cue = false;
        bool win = false;
        // No foul count can be -1, so the check below also shows that the output was written.
        int fouls = -1;
        EXPECT_EQ(referee.GetDecision(cue, win, fouls, Referee::EDecisionTypes::eEndOfShot, true),
                  c.judgement)
            << c.name;
        EXPECT_EQ(cue, c.cue) << c.name;
        EXPECT_EQ(win, c.win) << c.name;
        std::string reason;
        // The expected count comes from the judgement itself: a ball-in-hand verdict is the
        // shooter's first foul and gives 1, while eNoBallPotted gives 0.
        EXPECT_EQ(fouls, Referee::IsThisABallInHandJudgement(c.judgement, reason) ? 1 : 0) << c.name;
    }
}

// A shot clock that runs out before the strike judges the untouched record.
TEST(RefereeDecisionTest, ShotClockExpiredBeforeTheStrike) {
    struct Case {
        bool breakShot;
        bool push;
        J judgement;
    };
    // With no events recorded, an ordinary shot reads as no ball hit, a break as a missed pack,
    // and a push as a plain end of turn.
    const Case cases[] = {
        {false, false, J::eNoBallHit}, {true, false, J::eMissedPackOnBreak}, {false, true, J::eNoBallPotted}};
    for (const Case& c : cases) {
        Referee referee;
        referee.StartOfFrame(G::e9Ball);
        referee.PlayerToTheTable(1, c.breakShot);
        referee.SetupNextShot(1, false, false);
        bool cue = false;
        bool win = false;
        int fouls = -1;
        EXPECT_EQ(referee.GetDecision(cue, win, fouls, Referee::EDecisionTypes::eShotClockExpired, c.push),
                  c.judgement);
        // Of the three, only eNoBallHit adds a foul. A missed pack is not a ball-in-hand judgement
        // and leaves the count at 0.
        EXPECT_EQ(fouls, c.judgement == J::eNoBallHit ? 1 : 0);
        // Player 1 is at the table, so player 0's run of fouls must not change.
        EXPECT_EQ(referee.GetConsecutiveFoulsCount(0), 0);
    }
}

TEST(RefereeDecisionTest, BallInHandJudgementsAndTheirReasons) {
    // The judgements that give ball in hand, with the exact text expected for each. Whatever is
    // not listed must return false and an empty reason.
    const std::pair<J, const char*> inHand[] = {
        {J::eNoBallHit, "Failed to hit ball"},
        {J::eCueBallPotted, "Cue ball Scratched"},
        {J::eCueBallOffTable, "Cueball off table"},
        {J::eBallOffTable, "Ball off table"},
        {J::eHitWrongBall, "Hit wrong ball first"},
        {J::ePottedBallFromWrongGroup, "Potted other players ball"},
        {J::eNoCushionAfterContact, "No cushion after contact"},
        {J::eHandicapBallHit, "Hit handicap ball"},
    };
    int inHandCount = 0;
    // Walks the judgements by number. One numbered above 16 would not be looked at, so the bound
    // has to follow the enum.
    for (int value = 0; value <= 16; ++value) {
        const auto judgement = static_cast<J>(value);
        // The string starts filled, so an empty one afterwards shows that the call clears it for
        // judgements without ball in hand.
        std::string reason = "stale";
        const bool isInHand = Referee::IsThisABallInHandJudgement(judgement, reason);
        const char* wanted = nullptr;
        for (const auto& [j, text] : inHand) {
            // Keeps an earlier match while the rest of the list is walked. It stays null when the
            // judgement is not listed.
            wanted = j == judgement ? text : wanted;
        }
        EXPECT_EQ(isInHand, wanted != nullptr) << value;
        EXPECT_EQ(reason, wanted != nullptr ? wanted : "") << value;
        inHandCount += isInHand ? 1 : 0;
    }
    // Equals the length of the list above, so a listed judgement outside 0 to 16 would show up as
    // a lower count.
    EXPECT_EQ(inHandCount, 8);
}

TEST(RefereeDecisionTest, WinningBallByGameType) {
    // Log output is dropped while the unusual game types below are tried.
    Log::SetSink([](LogLevel, std::string_view) {});
    struct Case {
        G game;
        int number;
        const char* name;
    };
    // eNone and a number outside the named game types both fall back to the 9.
    const Case cases[] = {{G::e8Ball, 8, "EightBall"},        {G::e8Ball_UPA, 8, "EightBall"},
                          {G::e8BallBattle, 8, "EightBall"},  {G::e9Ball, 9, "NineBall"},
                          {G::e10Ball, 10, "TenBall"},        {G::eNone, 9, "NineBall"},
                          {static_cast<G>(42), 9, "NineBall"}};
    for (const Case& c : cases) {
        Referee referee;
        referee.StartOfFrame(c.game);
        EXPECT_EQ(referee.GetWinningBallNumber(), c.number);
        EXPECT_TRUE(referee.IsThisTheWinningBall(c.number));
        // The next number up must be refused. For 9-ball that is 10, the ball that wins in
        // 10-ball.
        EXPECT_FALSE(referee.IsThisTheWinningBall(c.number + 1));
        EXPECT_EQ(referee.GetWinningBallName(), c.name);
    }
    // The sink is not tied to this test, so without the reset later tests would lose their log
    // output.
    Log::ResetSink();
}

}  // namespace
}  // namespace zp
