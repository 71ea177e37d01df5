// The bed contacts worked out side by side (groups of four with SSE2, eight and four with AVX2) must
// give every ball the bits BallCollide gives it alone, whatever the number of balls, the lanes the
// groups leave free and the other balls in the group. Each case runs on twin balls: one takes the
// prepared contact at its stage 2, the other runs BallCollide there.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "simulation/physics/BallFixture.h"

namespace zp {
namespace {

using Path = ESimdPath;

struct BedCase {
    const char* name;
    Vector3 velocity;  // as stage 1 leaves it, gravity included
    Vector3 spin;
};

constexpr float d_Inf = std::numeric_limits<float>::infinity();
constexpr float d_NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float d_Gravity = BallPhysics::d_fGravity;

const std::vector<BedCase>& Cases() {
    static const std::vector<BedCase> cases = {
        {"resting", {0.0f, d_Gravity, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {"zero speed, negative zeros", {-0.0f, d_Gravity, -0.0f}, {-0.0f, 0.0f, -0.0f}},
        {"rolling", {0.01f, d_Gravity, -0.02f}, {-0.2133333f, 0.0f, -0.1066667f}},
        {"sliding with side spin", {0.03f, d_Gravity, 0.01f}, {0.05f, 0.7f, -0.3f}},
        {"at the skid speed", {0.015f, d_Gravity, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {"just above the skid speed", {std::nextafter(0.015f, 1.0f), d_Gravity, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {"above the cap", {0.08f, d_Gravity, 0.05f}, {0.0f, 0.1f, 0.0f}},
        {"a drop onto the bed", {0.002f, -0.03f, 0.001f}, {0.0f, 0.0f, 0.0f}},
        {"a fast drop above the cap", {0.07f, -0.06f, 0.0f}, {0.3f, 0.0f, 0.0f}},
        {"slower than the loss", {1.5e-6f, d_Gravity, 0.0f}, {1e-6f, 0.0f, 0.0f}},
        {"spin only", {0.0f, d_Gravity, 0.0f}, {0.0f, 2.5f, 0.0f}},
        {"NaN velocity", {d_NaN, d_Gravity, 0.01f}, {0.0f, 0.0f, 0.0f}},
        {"infinite spin", {0.01f, d_Gravity, 0.0f}, {d_Inf, 0.0f, -d_Inf}},
        {"infinite velocity", {-d_Inf, d_Gravity, 0.0f}, {0.0f, 0.1f, 0.0f}},
    };
    return cases;
}

std::uint32_t Bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

// A row of balls across the middle of the bed, each with a recorder of its bed reports.
struct BallRow {
    explicit BallRow(const Table& table, int count) {
        for (int i = 0; i < count; ++i) {
            auto reports = std::make_unique<std::vector<std::uint32_t>>();
            std::vector<std::uint32_t>* sink = reports.get();
            balls.push_back(std::make_unique<BallPhysics>(
                Vector3::Zero(), table, "Ball" + std::to_string(i), nullptr, nullptr,
                [sink](const std::string&, const Vector3&, float magnitude, bool) {
                    sink->push_back(Bits(magnitude));
                }));
            reported.push_back(std::move(reports));
        }
    }

    void Place(int i, const Table& table, const BedCase& c) {
        BallPhysics& ball = *balls[static_cast<std::size_t>(i)];
        const float x = -1.5f + 0.19f * static_cast<float>(i);
        const float z = -3.0f + 0.37f * static_cast<float>(i);
        ball.SnapToPosition(Vector3(x, table.centrePositionInFeetBH().y, z), Matrix4x4::Identity(), false);
        ball.SetActive(true);
        ball.m_BallVelocity = c.velocity;
        ball.m_BallAngularVelocityInWorldSpace = c.spin;
    }

    std::vector<BallPhysics*> Pointers() const {
        std::vector<BallPhysics*> pointers;
        for (const auto& ball : balls) {
            pointers.push_back(ball.get());
        }
        return pointers;
    }

    std::vector<std::unique_ptr<BallPhysics>> balls;
    std::vector<std::unique_ptr<std::vector<std::uint32_t>>> reported;
};

void ExpectSameBits(const Vector3& a, const Vector3& b, const std::string& what) {
    EXPECT_EQ(Bits(a.x), Bits(b.x)) << what << ".x";
    EXPECT_EQ(Bits(a.y), Bits(b.y)) << what << ".y";
    EXPECT_EQ(Bits(a.z), Bits(b.z)) << what << ".z";
}

// Prepares the row's bed contacts along the path, runs stage 2 of every ball of both rows, and
// compares each prepared ball with its twin that ran BallCollide.
void ExpectPreparedMatchesBallCollide(BallRow& prepared, BallRow& alone, Path path, const std::string& label,
                                      const std::vector<bool>& expectPrepared) {
    std::vector<BallPhysics*> pointers = prepared.Pointers();
    BallPhysics::PrepareTableContactsAll(pointers.data(), static_cast<int>(pointers.size()), path);
    for (std::size_t i = 0; i < pointers.size(); ++i) {
        BallPhysics& a = *prepared.balls[i];
        BallPhysics& b = *alone.balls[i];
        const std::string where = label + ", ball " + std::to_string(i);
        EXPECT_EQ(a.HasPreparedTableContacts(), expectPrepared[i]) << where;
        a.TickStageCollideWithEnvironment(false);
        b.TickStageCollideWithEnvironment(false);
        ExpectSameBits(a.vPos, b.vPos, where + " position");
        ExpectSameBits(a.m_BallVelocity, b.m_BallVelocity, where + " velocity");
        ExpectSameBits(a.m_BallAngularVelocityInWorldSpace, b.m_BallAngularVelocityInWorldSpace,
                       where + " spin");
        EXPECT_EQ(a.p_SleepingFlag(), b.p_SleepingFlag()) << where;
        EXPECT_EQ(*prepared.reported[i], *alone.reported[i]) << where;
    }
}

// The paths that prepare the bed contacts (the reference path leaves them to BallCollide).
std::vector<Path> Paths() {
    std::vector<Path> paths;
    for (Path path : {Path::eSse2, Path::eAvx2}) {
        if (IsSimdPathAvailable(path)) {
            paths.push_back(path);
        }
    }
    return paths;
}

const char* Name(Path path) {
    return SimdPathName(path);
}

TEST(BedContactsTest, EveryGroupingGivesTheBitsOfBallCollide) {
    const Table& table = test::StandardTable();
    const int numCases = static_cast<int>(Cases().size());
    for (Path path : Paths()) {
        // Every count of balls, so that every size of group and tail is met, and every case meets
        // every lane through the rotating offset.
        for (int count = 1; count <= 16; ++count) {
            for (int offset = 0; offset < numCases; offset += 5) {
                BallRow prepared(table, count);
                BallRow alone(table, count);
                for (int i = 0; i < count; ++i) {
                    const BedCase& c = Cases()[static_cast<std::size_t>((i + offset) % numCases)];
                    prepared.Place(i, table, c);
                    alone.Place(i, table, c);
                }
                ExpectPreparedMatchesBallCollide(prepared, alone, path,
                                                 std::string(Name(path)) + ", " + std::to_string(count) +
                                                     " balls, offset " + std::to_string(offset),
                                                 std::vector<bool>(static_cast<std::size_t>(count), true));
            }
        }
    }
}

TEST(BedContactsTest, BallsOffTheMiddleOfTheBedAreLeftToBallCollide) {
    // Asleep, out of play, near a cushion or in the air: not prepared, and the balls around them
    // still group correctly.
    const Table& table = test::StandardTable();
    constexpr int d_Count = 12;
    for (Path path : Paths()) {
        BallRow prepared(table, d_Count);
        BallRow alone(table, d_Count);
        std::vector<bool> expectPrepared(d_Count, true);
        for (int i = 0; i < d_Count; ++i) {
            const BedCase& c = Cases()[static_cast<std::size_t>(i % static_cast<int>(Cases().size()))];
            for (BallRow* row : {&prepared, &alone}) {
                row->Place(i, table, c);
                BallPhysics& ball = *row->balls[static_cast<std::size_t>(i)];
                if (i == 1) {
                    ball.SetAsleep(true, true);
                } else if (i == 4) {
                    ball.SetActive(false);
                } else if (i == 6) {
                    ball.vPos = Vector3(table.rightCushionX() - 0.05f, ball.vPos.y, 0.0f);
                } else if (i == 9) {
                    ball.vPos.y += 0.01f;
                }
            }
        }
        for (int i : {1, 4, 6, 9}) {
            expectPrepared[static_cast<std::size_t>(i)] = false;
        }
        ExpectPreparedMatchesBallCollide(prepared, alone, path, Name(path), expectPrepared);
    }
}

TEST(BedContactsTest, TheReferencePathLeavesEveryBallToBallCollide) {
    const Table& table = test::StandardTable();
    constexpr int d_Count = 9;
    BallRow prepared(table, d_Count);
    BallRow alone(table, d_Count);
    for (int i = 0; i < d_Count; ++i) {
        prepared.Place(i, table, Cases()[static_cast<std::size_t>(i)]);
        alone.Place(i, table, Cases()[static_cast<std::size_t>(i)]);
    }
    ExpectPreparedMatchesBallCollide(prepared, alone, Path::eReference, Name(Path::eReference),
                                     std::vector<bool>(d_Count, false));
}

TEST(BedContactsTest, BallsOfDifferentTablesInOneGroupKeepTheirOwnBed) {
    // The bed's lever arm depends on the table's height through rounding (far from 0 it is no
    // longer the radius); a group mixing two tables must give each ball its own table's contact.
    const Table& low = test::StandardTable();
    const Table high(Vector3(0.0f, 1.0e6f, 0.0f), 4.5f, 9.0f);
    auto leverArmY = [](const Table& t) {
        const float y = t.centrePositionInFeetBH().y;
        return (y - BallPhysics::d_BallRadiusInFeet) - y;
    };
    ASSERT_NE(Bits(leverArmY(low)), Bits(leverArmY(high)));
    constexpr int d_Count = 13;
    for (Path path : Paths()) {
        for (int odd : {1, 7, 12}) {
            // One ball of the other table, somewhere in a group of eight, a group of four or the tail.
            auto build = [&](BallRow& row) {
                for (int i = 0; i < d_Count; ++i) {
                    const Table& t = i == odd ? high : low;
                    if (i == odd) {
                        row.balls[static_cast<std::size_t>(i)] = std::make_unique<BallPhysics>(
                            Vector3::Zero(), t, "Odd", nullptr, nullptr, nullptr);
                    }
                    row.Place(i, t, Cases()[static_cast<std::size_t>(i % static_cast<int>(Cases().size()))]);
                }
            };
            BallRow prepared(low, d_Count);
            BallRow alone(low, d_Count);
            build(prepared);
            build(alone);
            ExpectPreparedMatchesBallCollide(prepared, alone, path,
                                             std::string(Name(path)) + ", odd ball " + std::to_string(odd),
                                             std::vector<bool>(d_Count, true));
        }
    }
}

}  // namespace
}  // namespace zp
