// Racks: the invariants of the 8-, 9- and 10-ball racks over many seeds, agreement of two
// generators seeded alike, the cue ball's break side, the lag, the random order's fallback scan and
// challenge layouts with their refusals.
#include "match/MatchRack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

#include "app/utils/RandomSimple.h"
#include "platform/math/Matrix4x4.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/HeadlessBall.h"

namespace zp {
namespace {

using EGameTypes = GameAITypes::EGameTypes;
using Side = PoolPlayer::PlayerInfo::EBreakingSide;

// Checks rack building and the ball editor's scatter, mostly by replaying a seeded generator
// beside the one the code under test uses. The rack tests build standard racks or parse layout
// strings on one fixed table, then read back names and start positions, which run in parallel with
// the cue ball last in a standard rack. The scatter tests fill a container with headless balls and
// check where they land. Because draws come from one stream, comparing the generators afterwards
// also shows how many draws were used.
class MatchRackTest : public ::testing::Test {
protected:
    static RandomSimple1 Seeded(std::uint32_t w, std::uint32_t z) {
        RandomSimple1 random;
        random.SetSeed(RandomSimple::RandomSimpleSeed(w, z));
        return random;
    }
    // Turns a name into its 1-based place in the name list, so "OneBall" gives 1. A name that is
    // not in the list gives the list's size plus one.
    static int Number(const std::string& name) {
        const auto& names = MatchRack::m_BallNames;
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin()) + 1;
    }

    Table m_Table{Vector3(0.0f, 2.626f, 0.0f), 4.5f, 9.0f};
};

TEST_F(MatchRackTest, OffsetsAreTheRackRows) {
    // Every z is a row; every x a column built from the two units (to their printed precision).
    for (const Vector2& o : MatchRack::m_BallBreakPositionOffsets_8Ball) {
        // Dividing by the row unit must give nearly a whole number; the tolerance is a
        // ten-thousandth of a row, which leaves room for rounded constants.
        const float rows = o.y / MatchRack::zgap;
        EXPECT_NEAR(rows, std::round(rows), 1e-4f);
    }
    // Exact comparisons pin the table entries themselves, which the tolerance above would let
    // drift slightly.
    EXPECT_EQ(MatchRack::m_BallBreakPositionOffsets_8Ball[1].y, 0.3436875f);
    EXPECT_EQ(MatchRack::m_BallBreakPositionOffsets_10Ball[6].y, 0.5155312f);
}

TEST_F(MatchRackTest, EightBallRackInvariantsOverManySeeds) {
    for (std::uint32_t seed = 1; seed <= 2000; ++seed) {
        // The multiplication wraps modulo 2^32, which is well defined for unsigned values. It
        // spreads neighbouring seeds far apart, and neither word becomes zero for seeds 1 to 2000.
        RandomSimple1 random = Seeded(seed * 2654435761u, seed ^ 0x5bd1e995u);
        MatchRack rack;
        rack.BuildStandardRack(EGameTypes::e8Ball, m_Table, random, false, Side::Left);
        const auto& names = rack.GetMatchBallNames();
        ASSERT_EQ(names.size(), 16u);
        EXPECT_EQ(names[0], "EightBall");
        EXPECT_EQ(rack.GetMatchBallStartPositions()[0], m_Table.footSpotBH());
        // Slots 1 and 2 are the two corners drawn first. One must come from balls 1 to 7 and the
        // other from 9 to 15, so the corners are always of different groups.
        EXPECT_GE(Number(names[1]), 1);
        EXPECT_LE(Number(names[1]), 7);
        EXPECT_GE(Number(names[2]), 9);
        EXPECT_LE(Number(names[2]), 15);
        EXPECT_EQ(names.back(), "CueBall");
        EXPECT_EQ(rack.GetMatchBallStartPositions().back(), m_Table.headSpotBH());
        // The range checks cannot see a ball racked twice; 16 distinct names among 16 slots can
        // only mean no duplicates.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 16u) << "seed " << seed;
        // The second lag ball is the one in slot 1, and its name is available even though this
        // rack is built without a lag.
        EXPECT_EQ(rack.GetLaggingSecondBallName(), names[1]);
        EXPECT_TRUE(rack.IsStandardRack());
    }
}

TEST_F(MatchRackTest, NineAndTenBallRackInvariantsOverManySeeds) {
    const struct {
        EGameTypes game;
        std::size_t balls;
        // Pairs of slot and expected name for the balls that are not drawn. The last slot is the
        // cue ball, hence 9 for a list of 10 names.
        std::vector<std::pair<std::size_t, const char*>> fixed;
    } rows[] = {
        {EGameTypes::e9Ball, 10, {{0, "OneBall"}, {1, "NineBall"}, {2, "TwoBall"}, {9, "CueBall"}}},
        {EGameTypes::e10Ball, 11, {{0, "OneBall"}, {1, "TenBall"}, {10, "CueBall"}}},
    };
    for (const auto& row : rows) {
        for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
            RandomSimple1 random = Seeded(seed, seed * 7919u);
            MatchRack rack;
            rack.BuildStandardRack(row.game, m_Table, random, false, Side::Right);
            const auto& names = rack.GetMatchBallNames();
            ASSERT_EQ(names.size(), row.balls);
            for (const auto& [slot, name] : row.fixed) {
                EXPECT_EQ(names[slot], name);
            }
            std::set<std::string> unique(names.begin(), names.end());
            EXPECT_EQ(unique.size(), row.balls);
            for (const std::string& name : names) {
                // The size includes the cue ball, so the highest number allowed is one less: 10
                // names allow balls 1 to 9. Together with uniqueness this means each of them
                // appears exactly once.
                EXPECT_TRUE(name == "CueBall" || Number(name) <= static_cast<int>(row.balls) - 1) << name;
            }
        }
    }
}

TEST_F(MatchRackTest, SameSeedsBuildTheSameRackAndBreakRandoms) {
    for (EGameTypes game : {EGameTypes::e8Ball, EGameTypes::e8Ball_UPA, EGameTypes::e8BallBattle,
                            EGameTypes::e9Ball, EGameTypes::e10Ball}) {
        RandomSimple1 a = Seeded(123u, 456u);
        RandomSimple1 b = Seeded(123u, 456u);
        MatchRack rackA;
        MatchRack rackB;
        rackA.BuildStandardRack(game, m_Table, a, false, Side::Left);
        rackB.BuildStandardRack(game, m_Table, b, false, Side::Left);
        EXPECT_EQ(rackA.GetMatchBallNames(), rackB.GetMatchBallNames());
        EXPECT_EQ(rackA.GetMatchBallStartPositions(), rackB.GetMatchBallStartPositions());
        EXPECT_EQ(rackA.GetBreakVelocityRandoms(), rackB.GetBreakVelocityRandoms());
        // Equal seeds afterwards show that both racks consumed the stream equally, so two sides
        // that share a seed also agree on later draws.
        EXPECT_EQ(a.GetSeed(), b.GetSeed());
        for (float r : rackA.GetBreakVelocityRandoms()) {
            // Zero is excluded and one is allowed.
            EXPECT_GT(r, 0.0f);
            EXPECT_LE(r, 1.0f);
        }
    }
}

TEST_F(MatchRackTest, BreakRandomsFollowTheRackDraws) {
    // The 8-ball rack draws the two corners and then the ball order before the 30 randoms.
    RandomSimple1 random = Seeded(99u, 77u);
    RandomSimple1 replay = Seeded(99u, 77u);
    MatchRack rack;
    rack.BuildStandardRack(EGameTypes::e9Ball, m_Table, random, false, Side::Left);
    MatchRack order;
    order.RandomBallOrderReset(9);
    // Indices 0, 8 and 1 are the one, nine and two balls, which have fixed places in the 9-ball
    // rack. Marking them taken leaves six free indices for slots 3 to 8, as in the real build.
    for (int taken : {0, 8, 1}) {
        order.RandomBallOrderForceTaken(taken);
    }
    for (std::size_t slot = 3; slot < 9; ++slot) {
        EXPECT_EQ(order.RandomBallOrderNext(replay), rack.GetMatchBallNames()[slot]);
    }
    // The break randoms must be the very next draws after the ball order. An extra draw in between
    // would shift all of them.
    for (float r : rack.GetBreakVelocityRandoms()) {
        EXPECT_EQ(replay.GetNextFloat(), r);
    }
    // Nothing may be drawn after the last break random either.
    EXPECT_EQ(replay.GetSeed(), random.GetSeed());
}

TEST_F(MatchRackTest, CueBallMovesToTheBreakingSide) {
    // Right is towards positive x. On this 4.5 wide table the 9-ball shift is 0.4 * 4.5 = 1.8 and
    // the 10-ball shift 0.45, while 8-ball leaves the cue ball on the head spot whatever side is
    // asked for. Only x may change.
    const float head = m_Table.headSpotBH().x;
    const struct {
        EGameTypes game;
        Side side;
        float shift;
    } rows[] = {
        {EGameTypes::e9Ball, Side::Right, 0.4f * 4.5f},  {EGameTypes::e9Ball, Side::Left, -(0.4f * 4.5f)},
        {EGameTypes::e10Ball, Side::Right, 0.1f * 4.5f}, {EGameTypes::e10Ball, Side::Left, -(0.1f * 4.5f)},
        {EGameTypes::e8Ball, Side::Right, 0.0f},
    };
    for (const auto& row : rows) {
        RandomSimple1 random = Seeded(5u, 6u);
        MatchRack rack;
        rack.BuildStandardRack(row.game, m_Table, random, false, row.side);
        EXPECT_EQ(rack.GetMatchBallStartPositions().back().x, head + row.shift);
        EXPECT_EQ(rack.GetMatchBallStartPositions().back().z, m_Table.headSpotBH().z);
    }
}

TEST_F(MatchRackTest, LagPutsTheTwoLagBallsBesideTheHeadSpot) {
    RandomSimple1 random = Seeded(5u, 6u);
    MatchRack rack;
    // The breaking side is passed as Right, yet the cue ball must stand at its lag position: the
    // lag takes precedence over the side shift. Slot 1 leaves its rack place to become the second
    // lag ball.
    rack.BuildStandardRack(EGameTypes::e10Ball, m_Table, random, true, Side::Right);
    EXPECT_EQ(rack.GetMatchBallNames()[1], "TenBall");
    EXPECT_EQ(rack.GetMatchBallStartPositions()[1], MatchRack::LagSecondBallPosition(m_Table));
    EXPECT_EQ(rack.GetMatchBallStartPositions().back(), MatchRack::LagCueBallPosition(m_Table));
    EXPECT_EQ(MatchRack::LagSecondBallPosition(m_Table).x,
              m_Table.headSpotBH().x + 1.5f * m_Table.widthDiamondDistanceInFeet());
}

TEST_F(MatchRackTest, RandomOrderFallbackScansFromTheDrawnIndex) {
    // With every index but one taken, ten draws miss and the scan finds the free one.
    for (int freeIndex = 0; freeIndex < 9; ++freeIndex) {
        MatchRack rack;
        rack.RandomBallOrderReset(9);
        for (int i = 0; i < 9; ++i) {
            if (i != freeIndex) {
                rack.RandomBallOrderForceTaken(i);
            }
        }
        RandomSimple1 random = Seeded(31u + static_cast<std::uint32_t>(freeIndex), 17u);
        // Only one index is free, so the answer is the same whether a draw happens to hit it or
        // the scan has to find it.
        EXPECT_EQ(rack.RandomBallOrderNext(random),
                  MatchRack::m_BallNames[static_cast<std::size_t>(freeIndex)]);
    }
    // A free drawn index is taken at the first draw.
    MatchRack rack;
    rack.RandomBallOrderReset(15);
    RandomSimple1 random = Seeded(8u, 9u);
    RandomSimple1 replay = Seeded(8u, 9u);
    const int first = replay.GetNextIntInRange(0, 14);
    EXPECT_EQ(rack.RandomBallOrderNext(random), MatchRack::m_BallNames[static_cast<std::size_t>(first)]);
    // Equal seeds prove that a hit costs exactly one draw.
    EXPECT_EQ(random.GetSeed(), replay.GetSeed());
}

TEST_F(MatchRackTest, ChallengeLayouts) {
    const float wd = m_Table.widthDiamondDistanceInFeet();
    const float ld = m_Table.lengthDiamondDistanceInFeet();
    MatchRack rack;
    // A layout is a run of name:x:z triples measured in diamonds from the table centre. "1,5"
    // shows that a decimal comma is read as 1.5, and the unfinished "TwoBall:1" at the end is
    // dropped, leaving two balls.
    ASSERT_TRUE(rack.BuildFromLayout("NineBall:1,5:0.5:CueBall:-1:-2:TwoBall:1", m_Table, std::nullopt));
    ASSERT_EQ(rack.GetMatchBallNames(), (std::vector<std::string>{"NineBall", "CueBall"}));
    EXPECT_EQ(rack.GetMatchBallStartPositions()[0],
              Vector3(1.5f * wd, m_Table.centrePositionInFeetBH().y, 0.5f * ld));
    EXPECT_FALSE(rack.IsStandardRack());

    // Each mask bit belongs to the layout entry of the same index. 0b101 leaves entry 1, the two
    // ball, inactive, so it is placed 0.1875 below the TH centre height; the cue ball at entry 2
    // is active and stays at the BH height.
    ASSERT_TRUE(rack.BuildFromLayout("OneBall:0:1:TwoBall:0:2:CueBall:0:-2", m_Table, 0b101));
    EXPECT_EQ(rack.GetMatchBallStartPositions()[1].y, m_Table.centrePositionInFeetTH().y - 0.1875f);
    EXPECT_EQ(rack.GetMatchBallStartPositions()[2].y, m_Table.centrePositionInFeetBH().y);
    EXPECT_EQ(rack.GetMatchBallsActiveBitMask(), 0b101);

    // An unfinished triple on its own is not an error: the build succeeds with no balls, replacing
    // those of the previous layout.
    EXPECT_TRUE(rack.BuildFromLayout("OneBall:0", m_Table, std::nullopt));
    EXPECT_TRUE(rack.GetMatchBallNames().empty());

    // In reading order: an unknown ball, a ball named twice, an exponent, a hexadecimal number,
    // nan, a comma and a point in one number, a leading space, x and z far off the table, and an
    // empty coordinate.
    const char* refused[] = {
        "Bomb:0:0",      "OneBall:0:0:OneBall:1:1",
        "OneBall:1e1:0", "OneBall:0x1:0",
        "OneBall:nan:0", "OneBall:1,5.0:0",
        "OneBall: 1:0",  "OneBall:9:0",
        "OneBall:0:-99", "OneBall::0",
    };
    for (const char* layout : refused) {
        std::string problem;
        EXPECT_FALSE(rack.BuildFromLayout(layout, m_Table, std::nullopt, &problem)) << layout;
        // A refused layout must leave no partly built rack behind, even when its first ball was
        // valid, as in the duplicate case.
        EXPECT_TRUE(rack.GetMatchBallNames().empty()) << layout;
        EXPECT_FALSE(problem.empty()) << layout;
    }
}

// The ball editor's scatter over a container of headless balls on a table of the given size.
class BallEditorScatterTest : public ::testing::Test {
protected:
    void Fill(const Table& table, int count, int outOfPlay = -1) {
        const float y = table.centrePositionInFeetBH().y;
        for (int i = 0; i < count; ++i) {
            // Index 0 is the cue ball and index i takes name i - 1, so 16 balls use all names up
            // to index 14. They start 0.04 apart, far less than the 0.1875 the scatter must reach,
            // so they overlap until it moves them.
            m_Balls.emplace_back(i == 0 ? std::string("CueBall") : MatchRack::m_BallNames[static_cast<std::size_t>(i - 1)]);
            // A loose row along the centre line.
            const Vector3 at(0.0f, y, -0.02f * static_cast<float>(count) + 0.04f * static_cast<float>(i));
            const int handle = m_Container.AddBall(&m_Balls.back(), at, Matrix4x4::Identity(), table, nullptr,
                                                   nullptr, nullptr);
            // The default outOfPlay of -1 matches no index, so every ball is then in play.
            m_Container.SetBallInPlay(handle, i != outOfPlay, true);
        }
    }
    static RandomSimple Seeded(std::uint32_t w, std::uint32_t z) {
        RandomSimple random;
        random.SetSeed(RandomSimple::RandomSimpleSeed(w, z));
        return random;
    }

    // A deque, because the container is given pointers to its elements: adding at the end never
    // moves the balls already there, as a growing vector would.
    std::deque<HeadlessBall> m_Balls;
    BallContainer m_Container;
};

TEST_F(BallEditorScatterTest, EveryBallInPlayLandsApartOnTheBed) {
    const Table table(Vector3(0.0f, 2.626f, 0.0f), 4.5f, 9.0f);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        m_Balls.clear();
        m_Container.Clear();
        Fill(table, 16, 5);
        const Vector3 outOfPlayBefore = m_Container.GetBallPosition(5);
        RandomSimple random = Seeded(seed, seed * 3u + 1u);
        MatchRack::SetBallsToRandomPositionsForBallEditor(m_Container, table, random);
        const float y = table.centrePositionInFeetBH().y;
        for (int a = 0; a < 16; ++a) {
            if (a == 5) {
                continue;
            }
            const Vector3 p = m_Container.GetBallPosition(a);
            // 0.09375 is half the 0.1875 spacing checked below, one ball radius, so the ball's
            // edge stays inside the cushion and not merely its centre.
            EXPECT_LE(std::fabs(p.x), table.rightCushionX() - 0.09375f);
            EXPECT_LE(std::fabs(p.z), table.footCushionZ() - 0.09375f);
            EXPECT_EQ(p.y, y);
            // Comparing only with lower indices visits each pair once. Ball 5 is skipped on both
            // sides, since a ball out of play need not keep its distance.
            for (int b = 0; b < a; ++b) {
                if (b == 5) {
                    continue;
                }
                const Vector3 q = m_Container.GetBallPosition(b);
                EXPECT_GT(std::hypot(p.x - q.x, p.z - q.z), 0.1875f) << a << " " << b;
            }
        }
        // A ball out of play is left where it is.
        EXPECT_EQ(m_Container.GetBallPosition(5), outOfPlayBefore);
    }
}

TEST_F(BallEditorScatterTest, AFullTableGivesUpAfterTheBoundedAttempts) {
    // No free point at all on a table a ball and a half wide: each ball takes every attempt (two
    // draws each) and stays at the last point drawn, touching another.
    const Table table(Vector3(0.0f, 2.626f, 0.0f), 0.3f, 0.3f);
    // With half a width of 0.15 and a radius of 0.09375, centres can lie at most 0.05625 from the
    // middle on each axis. Opposite corners are then about 0.159 apart, still under the 0.1875
    // needed.
    Fill(table, 3);
    RandomSimple random = Seeded(7u, 8u);
    RandomSimple twin = Seeded(7u, 8u);
    MatchRack::SetBallsToRandomPositionsForBallEditor(m_Container, table, random);
    Vector3 last;
    // Three balls, two draws per attempt: even draws give x and odd ones z. The loop overwrites
    // the point each time, so it ends with the last one tried for ball 2.
    for (int draw = 0; draw < 3 * 2 * MatchRack::d_BallEditorScatterAttempts; ++draw) {
        const float r = twin.GetNextFloat();
        if (draw % 2 == 0) {
            // Maps a draw from 0 to 1 onto both sides of the centre: 0.5 gives 0 and 1 gives the
            // far limit.
            last.x = (table.rightCushionX() - 0.09375f) * (2.0f * r - 1.0f);
        } else {
            last.z = (table.footCushionZ() - 0.09375f) * (2.0f * r - 1.0f);
        }
    }
    // The next draws agree only if the scatter stopped after exactly the bounded number of
    // attempts.
    EXPECT_EQ(random.GetNextFloat(), twin.GetNextFloat());
    EXPECT_EQ(m_Container.GetBallPosition(2).x, last.x);
    EXPECT_EQ(m_Container.GetBallPosition(2).z, last.z);
}

}  // namespace
}  // namespace zp
