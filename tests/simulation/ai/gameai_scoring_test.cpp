// How the search scores a finished candidate from the referee's facts of the shot.
#include <gtest/gtest.h>

#include "gameai_geometry_fixture.h"

namespace zp::test {
namespace {

using Mode = GameAI::EShotSelectAITypes;
using J = Referee::EJudgments;

// Fixture for scoring one shot at a time. A test lays out the balls, calls Start, reports contacts
// straight to the referee and then asks Score for the result, so no physics runs. The two computer
// seats have the same abilities and differ in rank alone, which lets a score difference between
// them be put down to rank.
class ScoringTest : public GeometryFixture {
protected:
    ScoringTest()
        : m_CpuRank4(Info(4)),
          m_CpuRank3(Info(3)),
          m_Seat4(nullptr, {}, {}),
          m_Seat3(nullptr, {}, {}),
          m_OpponentInfo(Info(5, 1)),
          m_Opponent(nullptr, {}, {}) {
        // The seats are constructed without data and take their rank and type here, so this must
        // happen before a seat is scored.
        m_Seat4.InitOnLevelLoad(m_CpuRank4);
        m_Seat3.InitOnLevelLoad(m_CpuRank3);
        m_Opponent.InitOnLevelLoad(m_OpponentInfo);
    }
    // The default index 0 is for the seats under test; the opponent is built with index 1 so that
    // the two sides differ.
    static PoolPlayer::PlayerInfo Info(int rank, int index = 0) {
        return PoolPlayer::PlayerInfo("Cpu", index, rank, PoolPlayer::EPlayerTypes::eCPU, false, false, 1.0f,
                                      false, PoolPlayer::PlayerInfo::EBreakingSide::Left,
                                      PoolPlayer::AbilityInfo(50, 50, 50, 50));
    }
    // Contacts must be reported after this call. A test that calls it again for each case still
    // scores a single contact each time, so earlier contacts do not carry over.
    void Start(Mode mode) {
        AI().ShotSelectAI_Initialise(mode, Handle(d_Cue), Handle(1), m_CpuRank4, false, false, false);
        m_Referee.SetupNextShot(1, false, false);
    }
    // Builds the facts by hand with half power, which alone adds 0.1 to a clean safety's score.
    // The seat is a parameter because Start sets up the search with the rank 4 info whichever seat
    // is scored.
    GameAI::TryoutScore Score(J j, const PoolPlayer& seat, int fouls = 0, bool threeFouls = false) {
        GameAI::TryoutFacts facts;
        facts.m_Judgement = static_cast<std::int32_t>(j);
        facts.m_ConsecutiveFouls = fouls;
        facts.m_ThreeFoulsActive = threeFouls;
        facts.m_CueBallHandle = Handle(d_Cue);
        facts.m_ObjectBallHandle = Handle(1);
        facts.m_PowerFrac = 0.5f;
        facts.m_TipXFrac = 0.5f;
        return AI().ScoreTryout(facts, seat, m_Opponent);
    }

    PoolPlayer::PlayerInfo m_CpuRank4;
    PoolPlayer::PlayerInfo m_CpuRank3;
    PoolPlayer m_Seat4;
    PoolPlayer m_Seat3;
    PoolPlayer::PlayerInfo m_OpponentInfo;
    PoolPlayer m_Opponent;
};

// Fouls land on fixed values: 2000 when the frame is lost, 900 otherwise. Three fouls reach 2000
// only with both the count at 3 and the rule active, so the last two rows each drop one condition.
// The exact comparison also shows that no contact or power term is added on top.
TEST_F(ScoringTest, FoulBands) {
    Place({{d_Cue, 0.0f, -1.0f}, {1, 0.0f, 0.0f}, {9, 1.0f, 2.0f}});
    Start(Mode::ePotAndPosition);
    m_Referee.CueBallHitBall(1);
    struct Case {
        J judgement;
        int fouls;
        bool threeFouls;
        float score;
        bool clean;
    };
    const Case cases[] = {
        {J::eEightBallPottedIllegally, 0, false, 2000.0f, false},  // even after a legal first contact
        {J::eCueBallPotted, 3, true, 2000.0f, false},              // the third foul in a row loses the frame
        {J::eCueBallPotted, 3, false, 900.0f, false},
        {J::eCueBallPotted, 2, true, 900.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.judgement) * 100 + c.fouls);
        const GameAI::TryoutScore s = Score(c.judgement, m_Seat4, c.fouls, c.threeFouls);
        EXPECT_EQ(s.m_Score, c.score);
        EXPECT_EQ(s.m_Clean, c.clean);
    }
}

TEST_F(ScoringTest, ACleanSafetyByAStrongSeatScoresFiftyLess) {
    Place({{d_Cue, 0.0f, -1.0f}, {1, 0.0f, 0.0f}, {9, 1.0f, 2.0f}});
    Start(Mode::eSafety);
    m_Referee.CueBallHitBall(1);
    const float rank4 = Score(J::eNothing, m_Seat4).m_Score;
    const float rank3 = Score(J::eNothing, m_Seat3).m_Score;
    // 0.3 for the one contact, 0.1 for half power.
    EXPECT_NEAR(rank4, 0.4f, 1e-5f);
    // Lower scores win the search, so the extra 50 makes a clean safety less attractive to the
    // weaker seat.
    EXPECT_NEAR(rank3 - rank4, 50.0f, 1e-4f);
}

// Seat type and rank both matter: the network client type is treated like a computer, while a
// human of rank 3 stays at 0.4.
TEST_F(ScoringTest, TheCleanSafetyTermIsTheComputersForEverySeatItPlays) {
    Place({{d_Cue, 0.0f, -1.0f}, {1, 0.0f, 0.0f}, {9, 1.0f, 2.0f}});
    using T = PoolPlayer::EPlayerTypes;
    struct Case {
        T type;
        int rank;
        float score;
    };
    // 0.3 for the one contact and 0.1 for half power, plus 50 for a computer seat of rank 3 or less.
    const Case cases[] = {
        {T::eCPU, 4, 0.4f},   {T::eVirtualNetworkClient, 4, 0.4f}, {T::eCPU, 3, 50.4f},
        {T::eVirtualNetworkClient, 3, 50.4f}, {T::eHuman, 3, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.rank);
        // Started afresh for each seat so that each one is scored on exactly one contact; a second
        // would upset the 0.3 share.
        Start(Mode::eSafety);
        m_Referee.CueBallHitBall(1);
        PoolPlayer::PlayerInfo info("Seat", 0, c.rank, c.type, false, false, 1.0f, false,
                                    PoolPlayer::PlayerInfo::EBreakingSide::Left,
                                    PoolPlayer::AbilityInfo(50, 50, 50, 50));
        PoolPlayer seat(nullptr, {}, {});
        seat.InitOnLevelLoad(info);
        EXPECT_NEAR(Score(J::eNothing, seat).m_Score, c.score, 1e-4f);
    }
}

TEST_F(ScoringTest, ASafetyThatLeavesTheOpponentNoPotScoresBest) {
    // 8-ball, the opponent on stripes with none on the table: he has no pot at all.
    Place({{d_Cue, 0.0f, -1.0f}, {1, 0.0f, 0.0f}, {2, 1.0f, 2.0f}});
    m_Referee.SetBallGroups(Referee::EBallGroups::eSpots, Referee::EBallGroups::eStripes);
    Start(Mode::eSafetyRestarted);
    m_Referee.CueBallHitBall(1);
    const GameAI::TryoutScore none = Score(J::eNothing, m_Seat4);
    EXPECT_TRUE(none.m_Clean);
    EXPECT_LT(none.m_Score, -400.0f);
    // Starting from the largest float lets the first candidate win, and the strongly negative
    // score must be accepted as an improvement. Process runs first because a score belongs to a
    // candidate that has been put forward.
    float best = std::numeric_limits<float>::max();
    bool found = false;
    AI().ShotSelectAI_Process();
    AI().ShotSelectAI_CandidateScored(none, best, found);
    EXPECT_EQ(best, none.m_Score);
}

TEST_F(ScoringTest, CueBallCushionContactsNearAPocket) {
    Place({{d_Cue, 0.0f, -1.0f}, {1, 0.0f, 0.0f}, {9, 1.0f, 2.0f}});
    Start(Mode::eSafety);
    m_Referee.CueBallHitBall(1);
    // Taken before the cushion contacts so that the contact and power terms cancel out in the
    // difference below.
    const float base = Score(J::eNothing, m_Seat4).m_Score;
    const Vector3 pocket = GeometryTable().footPocketRightCentreBH();
    // 0.3 ft from the pocket point, at a mirrored corner: 200 for a computer seat, and the scan of
    // further contacts ends there.
    const Vector3 near(-(pocket.x - 0.3f), GeometryTable().centrePositionInFeetBH().y, pocket.z);
    // The same contact is reported twice on purpose: a scan that went on would add 400, not 200.
    m_Referee.CushionHit(true, near);
    m_Referee.CushionHit(true, near);
    EXPECT_NEAR(Score(J::eNothing, m_Seat4).m_Score - base, 200.0f, 1e-3f);
    // A negative argument gives the flat penalty, 200 for a computer and 100 for a human. From
    // zero upwards the human value is small and shrinks with distance, 0.7 at 0 and 0.35 at 0.5.
    EXPECT_EQ(GameAI::GetDislikeFromPocketCloseness(-0.25f, m_Seat4), 200.0f);
    PoolPlayer::PlayerInfo humanInfo;
    PoolPlayer human(nullptr, {}, {});
    human.InitOnLevelLoad(humanInfo);
    EXPECT_EQ(GameAI::GetDislikeFromPocketCloseness(-0.25f, human), 100.0f);
    EXPECT_NEAR(GameAI::GetDislikeFromPocketCloseness(0.0f, human), 0.7f, 1e-6f);
    EXPECT_NEAR(GameAI::GetDislikeFromPocketCloseness(0.5f, human), 0.35f, 1e-6f);
}

TEST_F(ScoringTest, AnEscapeThatMissesButPassesCloseScoresByItsClosestApproach) {
    Place({{d_Cue, 0.0f, -1.0f}, {1, 0.0f, 0.0f}, {9, 1.0f, 2.0f}});
    SetGame(GameAI::EGameTypes::e9Ball);
    AI().ShotSelectAI_Initialise(Mode::eEscapeFromSnooker, Handle(d_Cue), Handle(1), m_CpuRank4, false, false,
                                 false);
    m_Referee.SetupNextShot(1, false, false);
    // The cue ball 0.2 ft from the 1 after two cushions.
    m_Layout.SetBallPosition(Handle(d_Cue), OnBed(0.0f, -0.2f));
    m_Referee.CushionHit(true, OnBed(2.0f, 0.0f));
    m_Referee.CushionHit(true, OnBed(-2.0f, 0.0f));
    AI().ProcessBallsInMotion();
    int cushions = 0;
    EXPECT_NEAR(AI().ShotSelectAI_GetClosenessFrac(cushions), 0.96f, 1e-5f);
    EXPECT_EQ(cushions, 2);
    // No ball contact was reported, which fits the judgement. The sum is 902, just above the 900
    // of an ordinary foul, so a near miss ranks close to one.
    EXPECT_NEAR(Score(J::eNoBallHit, m_Seat4).m_Score, 1000.0f - 100.0f - 48.0f + 50.0f, 1e-3f);
}

}  // namespace
}  // namespace zp::test
