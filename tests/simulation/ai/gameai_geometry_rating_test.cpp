// Verdicts and difficulties of pots on static layouts, the limits by kind of seat, the cushion term,
// the next-ball choice, the position dislike and the results of bad arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "simulation/ai/gameai_geometry_fixture.h"

namespace zp::test {
namespace {

using EAim = GameAI::EAutoAimTypes;
using EPockets = GameAI::EPockets;

// ---- The layout table ------------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    std::vector<BallAt> balls;  // the cue ball and ball 1 (the object ball) among them
    EPockets pocket;
    EAim verdict;             // for a human seat
    float difficulty;         // exact, or negative: at least the verdict's base
    std::vector<int> listed;  // ball numbers reported in the way, in order
};

// A straight pot from the table's middle into the right middle pocket needs no geometry term: every
// blocked case below is that pot with balls added, so its difficulty is exactly its base.
const std::vector<LayoutCase>& LayoutCases() {
    static const std::vector<LayoutCase> cases = {
        {"StraightPot",
         {{d_Cue, 0.5f, 0.0f}, {1, 1.5f, 0.0f}},
         EPockets::eMiddleRight,
         EAim::eSuccess,
         0.0f,
         {}},
        {"BallBetweenObjectBallAndPocket",
         {{d_Cue, 0.5f, 0.0f}, {1, 1.5f, 0.0f}, {2, 1.95f, 0.0f}},
         EPockets::eMiddleRight,
         EAim::eBallBetweenObjectBallAndPocket,
         5.0f,
         {2}},
        {"BallBetweenCueBallAndObjectBall",
         {{d_Cue, 0.5f, 0.0f}, {1, 1.5f, 0.0f}, {2, 1.0f, 0.15f}},
         EPockets::eMiddleRight,
         EAim::eBallBetweenCueballAndObjectBall,
         6.0f,
         {2}},
        {"BallBetweenBoth",
         {{d_Cue, 0.5f, 0.0f}, {1, 1.5f, 0.0f}, {2, 1.0f, 0.15f}, {3, 1.95f, 0.0f}},
         EPockets::eMiddleRight,
         EAim::eBallBetweenBoth,
         12.0f,
         // The cue ball's line runs on past the aim point, so ball 3 is on both paths.
         {3, 2, 3}},
        // One ball in the middle of the line blocks every normal contact: the difficulty is replaced.
        {"FullBallSnooker",
         {{d_Cue, 0.5f, 0.0f}, {1, 1.5f, 0.0f}, {2, 1.0f, 0.0f}},
         EPockets::eMiddleRight,
         EAim::eFullBallSnookerOnObjectBall,
         10.0f,
         {2}},
        // The cue ball lies beside and beyond the object ball: reaching the aim point is a cut past 90
        // degrees; 50 and nothing else.
        {"CutPast90Degrees",
         {{d_Cue, 1.4f, 0.5f}, {1, 1.5f, 0.0f}},
         EPockets::eMiddleRight,
         EAim::eTooCloseToBallToHitAimPoint,
         50.0f,
         {}},
        // In the right middle pocket's mouth, the path's edge crosses the rail's cushion line.
        {"CueBallInTheJaws",
         {{d_Cue, 2.2f, 0.15f}, {1, 1.8f, 1.5f}},
         EPockets::eFootRight,
         EAim::eJawSnookeredOnObjectBall,
         -10.0f,
         {}},
        // The ghost ball would lie beyond the right cushion's ball-centre limit.
        {"AimPointBeyondCushion",
         {{d_Cue, 0.0f, 0.0f}, {1, 2.1f, 0.0f}},
         EPockets::eMiddleLeft,
         EAim::eCantGetToAimPointDueToCushion,
         100.0f,
         {}},
    };
    return cases;
}

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutTableTest : public GeometryFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTableTest, VerdictDifficultyAndBallsInTheWay) {
    const LayoutCase& c = GetParam();
    Place(c.balls);
    float d = -1.0f;
    const EAim verdict = Rate(1, c.pocket, m_Human, d);
    EXPECT_EQ(verdict, c.verdict);
    if (c.difficulty >= 0.0f) {
        EXPECT_EQ(d, c.difficulty);
    } else {
        EXPECT_GE(d, -c.difficulty);
        EXPECT_LT(d, -c.difficulty + 2.0f);
    }
    std::vector<int> listed;
    for (const LineCollisionInfo& info : m_Infos) {
        listed.push_back(m_Layout.GetBallNumAsInt(info.GetBallHandle()));
        EXPECT_EQ(info.GetBallPosition(), m_Layout.GetBallPosition(info.GetBallHandle()));
    }
    EXPECT_EQ(listed, c.listed);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTableTest, ::testing::ValuesIn(LayoutCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeometryFixture, BlockedPathsAreListedWithTheirKind) {
    Place({{d_Cue, 0.5f, 0.0f}, {1, 1.5f, 0.0f}, {2, 1.0f, 0.15f}, {3, 1.95f, 0.0f}});
    float d = 0.0f;
    ASSERT_EQ(Rate(1, EPockets::eMiddleRight, m_Human, d), EAim::eBallBetweenBoth);
    ASSERT_EQ(m_Infos.size(), 3u);
    EXPECT_EQ(m_Infos[0].eCollisionType, LineCollisionInfo::ECollisionTypes::EBetweenObjectBallAndPocket);
    EXPECT_EQ(m_Infos[1].eCollisionType, LineCollisionInfo::ECollisionTypes::EBetweenCueBallAndObjectBall);
    EXPECT_EQ(m_Infos[2].eCollisionType, LineCollisionInfo::ECollisionTypes::EBetweenCueBallAndObjectBall);
    // Ball 2 before the aim point, ball 3 beyond it.
    EXPECT_LT(m_Infos[1].distAlongLineFrac, 1.0f);
    EXPECT_GT(m_Infos[2].distAlongLineFrac, 1.0f);
    // Ball 3 sits 0.45 ft along a 0.91 ft path to the aiming point, less the clearance sphere.
    EXPECT_GT(m_Infos[0].distAlongLineFrac, 0.0f);
    EXPECT_LT(m_Infos[0].distAlongLineFrac, 0.5f);
}

TEST_F(GeometryFixture, FullBallSnookerReplacesTheDifficultyButKeepsTheGeometryTerm) {
    // A long thin cut, so that the geometry term is well above zero.
    Place({{d_Cue, -1.5f, -2.0f}, {1, 1.0f, 2.0f}});
    float clear = 0.0f;
    ASSERT_EQ(Rate(1, EPockets::eFootRight, m_Human, clear), EAim::eSuccess);
    ASSERT_GT(clear, 0.1f);

    m_Layout.AddBall(2, -0.25f, 0.0f);
    float snookered = 0.0f;
    EXPECT_EQ(Rate(1, EPockets::eFootRight, m_Human, snookered), EAim::eFullBallSnookerOnObjectBall);
    EXPECT_NEAR(snookered, 10.0f + clear, 1e-5f);
    EXPECT_EQ(AI().CalcCueballToOtherBallSnookered(Pos(d_Cue), Handle(1)), 1);
}

TEST_F(GeometryFixture, NothingOnThePathIsAMissingObjectBall) {
    Place({{d_Cue, 0.0f, 0.0f}, {1, 1.0f, 1.0f}});
    float d = 0.0f;
    EXPECT_EQ(AI().CalcShotDifficultyFrac(Handle(d_Cue), Handle(1), OnBed(-1.0f, 1.0f), EPockets::eFootRight,
                                          m_Human, d, m_Infos, false),
              EAim::eMissingObjectBall);
    EXPECT_GE(d, 10.0f);
}

TEST_F(GeometryFixture, TouchingBallsUseTheExactDiameterOthersTheLargerSphere) {
    // The ray passes 0.1885 ft from each centre: inside the 3 % larger sphere, outside the exact one.
    const Vector3 c = OnBed(0.0f, 0.0f);
    const float passing = 0.1885f;
    const float nearDistance = 0.189f;  // squared, within the touching limit
    const float along = std::sqrt(nearDistance * nearDistance - passing * passing);
    Place({{d_Cue, 0.0f, 0.0f}, {1, passing, along}, {2, -passing, 1.5f}});
    Vector3 nearestPoint;
    int nearest = -1;
    ASSERT_TRUE(
        AI().CalcCueballToPointCollisionWithOtherBalls(c, OnBed(0.0f, 3.0f), nearestPoint, nearest, m_Infos));
    ASSERT_EQ(m_Infos.size(), 1u);
    EXPECT_EQ(m_Infos[0].GetBallHandle(), Handle(2));
    EXPECT_EQ(nearest, Handle(2));
    EXPECT_NEAR(m_Infos[0].distAlongLineFrac * 3.0f, (nearestPoint - c).Magnitude(), 1e-5f);
}

// ---- Limits by kind of seat -------------------------------------------------------------------------

// A family of pots of increasing cut into the foot-left pocket from one cue-ball position, each
// with a clean path.
class LimitScan : public GeometryFixture {
protected:
    struct Sample {
        float difficulty;
        EAim verdict;
    };

    std::vector<Sample> Scan(const PoolPlayer& seat) {
        std::vector<Sample> samples;
        m_Layout.AddBall(d_Cue, 0.0f, 0.0f);
        const int object = m_Layout.AddBall(1, -1.0f, 2.0f);
        for (int step = 0; step <= 60; ++step) {
            const float x = -2.0f + 0.06f * static_cast<float>(step);
            m_Layout.SetBallPosition(object, OnBed(x, 2.6f));
            float d = 0.0f;
            const EAim verdict = Rate(1, EPockets::eFootLeft, seat, d);
            if (verdict != EAim::eTooCloseToBallToHitAimPoint) {
                samples.push_back({d, verdict});
            }
        }
        return samples;
    }
};

TEST_F(LimitScan, ComputerWithPottingHalfHasItsAimingErrorAbove047AndGivesUpAbove157) {
    bool seen[3] = {false, false, false};
    for (const Sample& s : Scan(m_Cpu)) {
        if (s.difficulty > 1.57f) {
            EXPECT_EQ(s.verdict, EAim::eSuccessButTooHard) << s.difficulty;
            seen[2] = true;
        } else if (s.difficulty > 0.47f + 1e-6f) {
            EXPECT_EQ(s.verdict, EAim::eSuccessWithAimingErrorForAI) << s.difficulty;
            seen[1] = true;
        } else if (s.difficulty < 0.47f - 1e-6f) {
            EXPECT_EQ(s.verdict, EAim::eSuccess) << s.difficulty;
            seen[0] = true;
        }
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << "the scan must reach every band";
}

TEST_F(LimitScan, HumanNeedsChalkAbove082AndGivesUpAbove144) {
    bool seen[3] = {false, false, false};
    for (const Sample& s : Scan(m_Human)) {
        if (s.difficulty > 1.44f) {
            EXPECT_EQ(s.verdict, EAim::eSuccessButTooHard) << s.difficulty;
            seen[2] = true;
        } else if (s.difficulty > 0.82f + 1e-6f) {
            EXPECT_EQ(s.verdict, EAim::eSuccessRequiresChalk) << s.difficulty;
            seen[1] = true;
        } else if (s.difficulty < 0.82f - 1e-6f) {
            EXPECT_EQ(s.verdict, EAim::eSuccess) << s.difficulty;
            seen[0] = true;
        }
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << "the scan must reach every band";
}

TEST_F(LimitScan, VirtualClientAndNetworkBotGiveUpAbove134) {
    const Seat client(PoolPlayer::EPlayerTypes::eVirtualNetworkClient, 50);
    const Seat bot(PoolPlayer::EPlayerTypes::eCPU, 50, true);
    for (const Seat* seat : {&client, &bot}) {
        m_Layout = GameAI::StaticBallLayout(GeometryTable());
        for (const Sample& s : Scan(*seat)) {
            if (s.difficulty > 1.34f + 1e-6f) {
                EXPECT_EQ(s.verdict, EAim::eSuccessButTooHard) << s.difficulty;
            } else if (s.difficulty < 1.34f - 1e-6f) {
                EXPECT_EQ(s.verdict, EAim::eSuccess) << s.difficulty;
            }
        }
    }
}

TEST_F(GeometryFixture, ACushionBehindTheCueBallLowersTheHumansLimitDownTo052) {
    // The same cut with the cue ball moved back towards the head cushion: its difficulty barely
    // changes while the cushion behind it comes nearer.
    Place({{d_Cue, 0.0f, 0.0f}, {1, 0.6f, 3.0f}});
    for (float cueZ : {-1.0f, -3.9f, -4.2f, -4.40625f}) {
        m_Layout.SetBallPosition(Handle(d_Cue), OnBed(0.0f, cueZ));
        float d = 0.0f;
        const Vector3 aim = GhostAim(1, EPockets::eFootRight);
        const EAim verdict = Rate(1, EPockets::eFootRight, m_Human, d);
        const float interference = AI().CalcCueingInterferenceDueToCushionFrac(Handle(d_Cue), aim);
        const float limit = 0.82f - 0.3f * interference;
        EXPECT_GE(interference, 0.0f);
        EXPECT_LE(interference, 1.0f);
        if (d > 1.44f) {
            EXPECT_EQ(verdict, EAim::eSuccessButTooHard);
        } else {
            EXPECT_EQ(verdict, d > limit ? EAim::eSuccessRequiresChalk : EAim::eSuccess) << cueZ << " " << d;
        }
    }
    // On the cushion's ball-centre line the interference is nearly full: the limit is about 0.52.
    m_Layout.SetBallPosition(Handle(d_Cue), OnBed(0.0f, -4.5f + 0.001f));
    EXPECT_NEAR(AI().CalcCueingInterferenceDueToCushionFrac(Handle(d_Cue), OnBed(0.0f, 0.0f)), 1.0f, 0.01f);
}

// ---- The computer's cushion term ------------------------------------------------------------------

EPockets MirrorX(EPockets p) {
    switch (p) {
        case EPockets::eFootLeft:
            return EPockets::eFootRight;
        case EPockets::eFootRight:
            return EPockets::eFootLeft;
        case EPockets::eMiddleLeft:
            return EPockets::eMiddleRight;
        case EPockets::eMiddleRight:
            return EPockets::eMiddleLeft;
        case EPockets::eHeadLeft:
            return EPockets::eHeadRight;
        case EPockets::eHeadRight:
            return EPockets::eHeadLeft;
        default:
            return p;
    }
}

EPockets MirrorZ(EPockets p) {
    switch (p) {
        case EPockets::eFootLeft:
            return EPockets::eHeadLeft;
        case EPockets::eFootRight:
            return EPockets::eHeadRight;
        case EPockets::eHeadLeft:
            return EPockets::eFootLeft;
        case EPockets::eHeadRight:
            return EPockets::eFootRight;
        default:
            return p;
    }
}

struct MirrorCase {
    const char* name;
    BallAt cue;
    BallAt object;
};

void PrintTo(const MirrorCase& c, std::ostream* os) {
    *os << c.name;
}

class CushionTermTest : public GeometryFixture, public ::testing::WithParamInterface<MirrorCase> {
protected:
    // Difficulty for each pocket, for the computer and the human, of the case mirrored as asked.
    struct Ratings {
        float cpu[6];
        float human[6];
    };
    Ratings RateAll(bool mirrorX, bool mirrorZ) {
        m_Layout = GameAI::StaticBallLayout(GeometryTable());
        const MirrorCase& c = GetParam();
        const float sx = mirrorX ? -1.0f : 1.0f;
        const float sz = mirrorZ ? -1.0f : 1.0f;
        Place({{d_Cue, sx * c.cue.x, sz * c.cue.z}, {1, sx * c.object.x, sz * c.object.z}});
        Ratings r{};
        for (int p = 0; p < 6; ++p) {
            EPockets pocket = static_cast<EPockets>(p);
            pocket = mirrorX ? MirrorX(pocket) : pocket;
            pocket = mirrorZ ? MirrorZ(pocket) : pocket;
            AI().GetPocketDifficultyFracForBall(Handle(d_Cue), Handle(1), pocket, m_Cpu, r.cpu[p], m_Infos);
            AI().GetPocketDifficultyFracForBall(Handle(d_Cue), Handle(1), pocket, m_Human, r.human[p],
                                                m_Infos);
        }
        return r;
    }
};

TEST_P(CushionTermTest, MirroredLayoutsRateAlike) {
    const Ratings original = RateAll(false, false);
    for (bool mx : {false, true}) {
        for (bool mz : {false, true}) {
            const Ratings mirrored = RateAll(mx, mz);
            for (int p = 0; p < 6; ++p) {
                EXPECT_NEAR(mirrored.cpu[p], original.cpu[p], 1e-5f)
                    << "pocket " << p << " mx " << mx << " mz " << mz;
                EXPECT_NEAR(mirrored.human[p], original.human[p], 1e-5f) << "pocket " << p;
            }
        }
    }
}

TEST_P(CushionTermTest, TheComputerDislikesACueBallNearAnyCushion) {
    const Ratings r = RateAll(false, false);
    // The corner pockets' pots here are clean with a positive geometry term, so the two seats differ
    // by the cushion term alone.
    float largest = 0.0f;
    for (int p = 0; p < 6; ++p) {
        EXPECT_GE(r.cpu[p], r.human[p] - 1e-6f);
        largest = std::max(largest, r.cpu[p] - r.human[p]);
    }
    EXPECT_GT(largest, 0.2f);
}

// Cue balls 0.25 ft from the left cushion, 0.3 ft from the head cushion, and in the head-left corner.
INSTANTIATE_TEST_SUITE_P(
    Mirrors, CushionTermTest,
    ::testing::Values(MirrorCase{"NearLeftCushion", {d_Cue, -2.0f, -1.0f}, {1, -0.5f, 1.5f}},
                      MirrorCase{"NearHeadCushion", {d_Cue, 0.7f, -4.2f}, {1, 0.2f, -1.5f}},
                      MirrorCase{"InHeadLeftCorner", {d_Cue, -1.9f, -4.1f}, {1, -0.6f, -2.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Legal balls, next ball, dislike ---------------------------------------------------------------

TEST_F(GeometryFixture, EightBallLegalityFollowsThePlayersGroup) {
    Place({{d_Cue, 0.0f, -2.0f}, {1, 0.0f, 1.0f}, {8, 0.5f, 1.0f}, {9, -0.5f, 1.0f}});
    EXPECT_TRUE(AI().CheckIfLegalBallToHit(1, 0));
    EXPECT_TRUE(AI().CheckIfLegalBallToHit(9, 0));
    EXPECT_FALSE(AI().CheckIfLegalBallToHit(8, 0)) << "never the 8 on an open table";
    m_Referee.SetBallGroups(Referee::EBallGroups::eSpots, Referee::EBallGroups::eStripes);
    EXPECT_TRUE(AI().CheckIfLegalBallToHit(1, 0));
    EXPECT_FALSE(AI().CheckIfLegalBallToHit(9, 0));
    EXPECT_TRUE(AI().CheckIfLegalBallToHit(9, 1));
    m_Layout.SetBallInPlay(Handle(1), false);
    EXPECT_TRUE(AI().CheckIfLegalBallToHit(8, 0)) << "spots cleared: on the 8";
    EXPECT_FALSE(AI().CheckIfLegalBallToHit(8, 1));
}

TEST_F(GeometryFixture, NineBallOnlyTheLowestBallIsLegalAndIsAlwaysNext) {
    SetGame(GameAI::EGameTypes::e9Ball);
    // Ball 3 is snookered behind ball 5; it is still the next ball, on the break too.
    Place({{d_Cue, 0.0f, -2.0f}, {5, 0.0f, 0.0f}, {3, 0.0f, 2.0f}, {9, 1.0f, -1.0f}});
    EXPECT_TRUE(AI().CheckIfLegalBallToHit(3, 0));
    EXPECT_FALSE(AI().CheckIfLegalBallToHit(5, 0));
    EXPECT_EQ(AI().CalcNextBall(Handle(d_Cue), false, m_Cpu), Handle(3));
    EXPECT_EQ(AI().CalcNextBall(Handle(d_Cue), true, m_Cpu), Handle(3));
    EXPECT_EQ(AI().GetHandleOfBestBallToAimAt(Handle(d_Cue), true, m_Cpu), Handle(3));
}

TEST_F(GeometryFixture, EightBallBreakTakesTheFrontOfTheRack) {
    Place({{d_Cue, 0.0f, -2.25f}, {4, 0.094f, 2.41f}, {1, 0.0f, 2.25f}, {5, -0.094f, 2.41f}});
    EXPECT_EQ(AI().CalcNextBall(Handle(d_Cue), true, m_Human), Handle(1));
    m_Layout = GameAI::StaticBallLayout(GeometryTable());
    Place({{d_Cue, 0.0f, -2.25f}});
    EXPECT_EQ(AI().CalcNextBall(Handle(d_Cue), true, m_Human), -1);
}

TEST_F(GeometryFixture, EightBallNextBallIsTheEasiestLegalPot) {
    // Ball 2 is a short straight pot, ball 1 a long cut, ball 3 is snookered
    // behind ball 10, and the 8 is never chosen on an open table.
    Place({{d_Cue, 0.0f, 0.0f},
           {1, -1.8f, -3.0f},
           {2, 1.5f, 0.0f},
           {3, 0.0f, -3.0f},
           {10, 0.0f, -1.5f},
           {8, 0.3f, 0.6f}});
    EXPECT_EQ(AI().CalcNextBall(Handle(d_Cue), false, m_Cpu), Handle(2));
    m_Referee.SetBallGroups(Referee::EBallGroups::eStripes, Referee::EBallGroups::eSpots);
    EXPECT_EQ(AI().CalcNextBall(Handle(d_Cue), false, m_Cpu), Handle(10));
    // Stripes has only 10 on the table; once it is gone the player is on the 8.
    m_Layout.SetBallInPlay(Handle(10), false);
    EXPECT_EQ(AI().CalcNextBall(Handle(d_Cue), false, m_Cpu), Handle(8));
    m_Layout.SetBallInPlay(Handle(8), false);
    EXPECT_EQ(AI().CalcNextBall(Handle(d_Cue), false, m_Cpu), -2) << "on the 8 with no 8 on the table";
}

TEST_F(GeometryFixture, PositionDislikeAddsStraightnessClosenessLengthAndCrowding) {
    // Straight pot, 1 ft from the object ball: only the straightness is added to the difficulty.
    Place({{d_Cue, 0.5f, 0.0f}, {1, 1.5f, 0.0f}});
    ASSERT_EQ(AI().GetBestPocketForPot(Handle(d_Cue), Handle(1), m_Cpu), EPockets::eMiddleRight);
    float d = 0.0f;
    ASSERT_EQ(Rate(1, EPockets::eMiddleRight, m_Cpu, d), EAim::eSuccess);
    EXPECT_FLOAT_EQ(AI().RatePositionDislikeForBall(Handle(d_Cue), Handle(1), m_Cpu), d + 0.4f);

    // A ball 0.3 ft from the cue ball (behind it) crowds the cue.
    m_Layout.AddBall(2, 0.2f, 0.0f);
    const float crowd = 0.4f * (1.0f - (0.3f - 0.1875f) / 0.28125f);
    EXPECT_NEAR(AI().RatePositionDislikeForBall(Handle(d_Cue), Handle(1), m_Cpu), d + 0.4f + crowd, 1e-5f);

    // Too close: the cue ball 0.5 ft from the object ball.
    m_Layout.SetBallInPlay(Handle(2), false);
    m_Layout.SetBallPosition(Handle(d_Cue), OnBed(1.0f, 0.0f));
    ASSERT_EQ(Rate(1, EPockets::eMiddleRight, m_Cpu, d), EAim::eSuccess);
    const float closeness = 2.0f * (1.0f - (0.5f - 0.1875f) / 0.75f);
    EXPECT_NEAR(AI().RatePositionDislikeForBall(Handle(d_Cue), Handle(1), m_Cpu), d + 0.4f + closeness,
                1e-5f);
}

TEST_F(GeometryFixture, PositionDislikeOfBlockedAndIllegalBalls) {
    Place({{d_Cue, 0.5f, 0.0f}, {1, 1.5f, 0.0f}, {8, -1.0f, 1.0f}});
    EXPECT_EQ(AI().RatePositionDislikeForBall(Handle(d_Cue), Handle(8), m_Cpu), 999.0f) << "illegal";
    // Every pocket blocked or snookered: the difficulty itself.
    m_Layout.AddBall(2, 1.0f, 0.0f);
    const float dislike = AI().RatePositionDislikeForBall(Handle(d_Cue), Handle(1), m_Cpu);
    EXPECT_GE(dislike, 5.0f);
    EXPECT_LT(dislike, 50.0f);
}

// ---- Bad arguments become results -------------------------------------------------------------------

class CapturedLog {
public:
    CapturedLog() {
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::eError) {
                m_Errors.emplace_back(line);
            }
        });
    }
    ~CapturedLog() { Log::ResetSink(); }
    const std::vector<std::string>& Errors() const { return m_Errors; }

private:
    std::vector<std::string> m_Errors;
};

TEST_F(GeometryFixture, AnUnknownGameTypeIsReportedOnceAndMakesEveryBallIllegal) {
    CapturedLog log;
    m_AI = std::make_unique<GameAI>(m_Layout, GeometryTable(), m_Referee, GameAI::EGameTypes::eNone);
    Place({{d_Cue, 0.5f, 0.0f}, {1, 1.5f, 0.0f}});
    EXPECT_FALSE(AI().CheckIfLegalBallToHit(1, 0));
    float d = 0.0f;
    EXPECT_EQ(Rate(1, EPockets::eMiddleRight, m_Human, d), EAim::eIllegalBallToAimAt);
    EXPECT_EQ(d, 100.0f);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Can't handle this type of game"), std::string::npos);
}

TEST_F(GeometryFixture, InvalidHandlesGiveTheFallbacks) {
    Place({{d_Cue, 0.5f, 0.0f}, {1, 1.5f, 0.0f}});
    float d = 0.0f;
    for (int bad : {-1, 2, 99}) {
        EXPECT_EQ(AI().CalcShotDifficultyFrac(Handle(d_Cue), bad, OnBed(0.0f, 0.0f), EPockets::eFootLeft,
                                              m_Human, d, m_Infos, false),
                  EAim::eNotSet);
        EXPECT_EQ(d, 100.0f);
        EXPECT_EQ(AI().CalcShotDifficultyFrac(bad, Handle(1), OnBed(0.0f, 0.0f), EPockets::eFootLeft, m_Human,
                                              d, m_Infos, false),
                  EAim::eNotSet);
        EXPECT_EQ(AI().GetBestPocketForPot(Handle(d_Cue), bad, m_Human), EPockets::eNoPocket);
        EXPECT_EQ(AI().RatePositionDislikeForBall(bad, Handle(1), m_Human), 999.0f);
        EXPECT_EQ(AI().CalcNextBall(bad, false, m_Human), -2);
        EXPECT_EQ(AI().CalcDistanceBehindBallToNearestCushionInFeet(bad, OnBed(0.0f, 0.0f)),
                  std::numeric_limits<float>::max());
        EXPECT_EQ(AI().CalcCueingInterferenceDueToCushionFrac(bad, OnBed(0.0f, 0.0f)), 0.0f);
        int nearest = 7;
        EXPECT_FALSE(AI().CalcBallToPocketCollision(bad, EPockets::eFootLeft, nearest, m_Infos));
        EXPECT_EQ(nearest, -1);
        EXPECT_EQ(AI().CalcCueballToOtherBallSnookered(Pos(d_Cue), bad), 0);
    }
}

TEST_F(GeometryFixture, AContactOutsideTheTableHasNoAimPoint) {
    using EHit = GameAI::ShotSelectAI_ObjectBallHitPositions;
    EXPECT_FALSE(
        GameAI::ShotSelectAI_ConvertOffsetTypeToAimPoint(OnBed(0, 0), OnBed(0, 1), static_cast<EHit>(11)));
    EXPECT_FALSE(
        GameAI::ShotSelectAI_ConvertOffsetTypeToAimPoint(OnBed(0, 0), OnBed(0, 1), static_cast<EHit>(-1)));
    std::vector<int> balls;
    Place({{d_Cue, 0.0f, 0.0f}, {1, 0.0f, 1.0f}, {2, 0.0f, 0.5f}});
    EXPECT_FALSE(AI().CalcBallsCollidedWithToGetToObjectBallHitPosition(Pos(d_Cue), Handle(1), Pos(1), balls,
                                                                        static_cast<EHit>(11)));
    EXPECT_TRUE(balls.empty());
}

}  // namespace
}  // namespace zp::test
