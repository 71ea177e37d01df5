// The ball pairs the contact phase looks at: the pair search against the contact test's own first
// step evaluated pair by pair, on every implementation the processor has, and the container's
// candidates through breaks, snaps, balls leaving and rejoining play, and non-finite centres.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "simulation/physics/BallPairCandidates.h"
#include "simulation/physics/WorldFixture.h"

namespace zp {
namespace {

using test::d_BedBallY;
using test::World;

constexpr float d_D = BallPhysics::d_BallDiameterInFeet;
constexpr float d_NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float d_Inf = std::numeric_limits<float>::infinity();

// The contact test's first step, from the lower handle to the higher.
bool Touching(const Vector3& lower, const Vector3& higher) {
    return (higher - lower).SqrMagnitude() < BallPhysics::d_BallDiameterInFeetSquared;
}

// ---------------------------------------------------------------------------------------------
// The search on its own

struct Slots {
    std::array<bool, 16> present{};
    std::array<Vector3, 16> centres{};

    std::array<std::uint32_t, 16> Expected() const {
        std::array<std::uint32_t, 16> masks{};
        for (int a = 0; a < 16; ++a) {
            for (int b = a + 1; b < 16; ++b) {
                const auto i = static_cast<std::size_t>(a);
                const auto k = static_cast<std::size_t>(b);
                if (present[i] && present[k] && Touching(centres[i], centres[k])) {
                    masks[i] |= 1u << b;
                    masks[k] |= 1u << a;
                }
            }
        }
        return masks;
    }

    std::array<std::uint32_t, 16> Found(ESimdPath path) const {
        BallPairCandidates search;
        for (int h = 0; h < 16; ++h) {
            const auto i = static_cast<std::size_t>(h);
            if (present[i]) {
                search.SetCentre(h, centres[i]);
            } else {
                search.SetAbsent(h);
            }
        }
        std::array<std::uint32_t, 16> masks{};
        masks.fill(0xdeadbeefu);
        search.Find(masks, path);
        return masks;
    }
};

// Centres crowded into a small patch so that many pairs touch, some exactly or nearly a diameter
// apart, some coincident, some not finite, and some slots empty.
Slots RandomSlots(std::mt19937& random) {
    std::uniform_real_distribution<float> coordinate(-0.3f, 0.3f);
    std::uniform_int_distribution<int> kind(0, 19);
    std::uniform_int_distribution<int> slot(0, 15);
    Slots slots;
    for (int h = 0; h < 16; ++h) {
        const auto i = static_cast<std::size_t>(h);
        slots.present[i] = kind(random) != 0;
        slots.centres[i] =
            Vector3(coordinate(random), d_BedBallY + 0.01f * coordinate(random), coordinate(random));
    }
    for (int h = 0; h < 16; ++h) {
        const auto i = static_cast<std::size_t>(h);
        const Vector3 other = slots.centres[static_cast<std::size_t>(slot(random))];
        switch (kind(random)) {
            case 0:  // exactly a diameter away along x: not closer
                slots.centres[i] = Vector3(other.x + d_D, other.y, other.z);
                break;
            case 1:  // one step inside a diameter
                slots.centres[i] = Vector3(std::nextafter(other.x + d_D, 0.0f), other.y, other.z);
                break;
            case 2:  // on top of another
                slots.centres[i] = other;
                break;
            case 3:
                slots.centres[i].x = d_NaN;
                break;
            case 4:
                slots.centres[i].y = d_NaN;
                break;
            case 5:
                slots.centres[i].z = -d_Inf;
                break;
            case 6:  // a diagonal near a diameter, where the rounding of the sum decides
                slots.centres[i] = other + Vector3(0.6f * d_D, 0.0f, std::nextafter(0.8f * d_D, 1.0f));
                break;
            default:
                break;
        }
    }
    return slots;
}

class BallPairCandidatesTest : public testing::TestWithParam<ESimdPath> {};

TEST_P(BallPairCandidatesTest, FindsExactlyThePairsTheContactTestWould) {
    if (!IsSimdPathAvailable(GetParam())) {
        GTEST_SKIP() << "not on this processor";
    }
    std::mt19937 random(12345u);
    int touchingPairs = 0;
    for (int layout = 0; layout < 2000; ++layout) {
        const Slots slots = RandomSlots(random);
        const auto expected = slots.Expected();
        ASSERT_EQ(slots.Found(GetParam()), expected) << "layout " << layout;
        for (const std::uint32_t mask : expected) {
            touchingPairs += std::popcount(mask);
        }
    }
    // The layouts are crowded enough to exercise both answers.
    EXPECT_GT(touchingPairs, 2000 * 10);
}

TEST_P(BallPairCandidatesTest, EveryPairOfSlotsIsCompared) {
    if (!IsSimdPathAvailable(GetParam())) {
        GTEST_SKIP() << "not on this processor";
    }
    // Two balls touching, all others far away and apart: each of the 120 pairs in turn.
    for (int a = 0; a < 16; ++a) {
        for (int b = a + 1; b < 16; ++b) {
            Slots slots;
            for (int h = 0; h < 16; ++h) {
                slots.present[static_cast<std::size_t>(h)] = true;
                slots.centres[static_cast<std::size_t>(h)] = Vector3(static_cast<float>(h), d_BedBallY, 0.0f);
            }
            slots.centres[static_cast<std::size_t>(b)] =
                slots.centres[static_cast<std::size_t>(a)] + Vector3(0.0f, 0.0f, 0.5f * d_D);
            std::array<std::uint32_t, 16> expected{};
            expected[static_cast<std::size_t>(a)] = 1u << b;
            expected[static_cast<std::size_t>(b)] = 1u << a;
            ASSERT_EQ(slots.Found(GetParam()), expected) << a << " and " << b;
        }
    }
}

// Each path, then the default one.
std::string PathName(const testing::TestParamInfo<ESimdPath>& info) {
    return info.index == 3 ? "Best" : SimdPathName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Paths, BallPairCandidatesTest,
                         testing::Values(ESimdPath::eReference, ESimdPath::eSse2, ESimdPath::eAvx2,
                                         BestSimdPath()),
                         PathName);

// ---------------------------------------------------------------------------------------------
// The container's candidates

class ContactCandidatesTest : public testing::Test {
protected:
    static constexpr int d_NumBalls = 16;

    void SetUp() override {
        m_World.AddRack(test::EightBallRackOffsets());
        ASSERT_EQ(m_Container.GetNumBallsInContainer(), d_NumBalls);
    }

    // After a fresh search, every ball's mask is the contact test over the balls in play as they
    // stand now.
    void ExpectCandidatesMatchTheContactTest(const std::string& when) {
        m_Container.RefreshContactCandidates();
        for (int h = 0; h < d_NumBalls; ++h) {
            std::uint32_t expected = 0;
            for (int k = 0; k < d_NumBalls; ++k) {
                if (k != h && m_Container.IsBallInPlay(h) && m_Container.IsBallInPlay(k) &&
                    Touching(m_Container.GetBallPosition(std::min(h, k)),
                             m_Container.GetBallPosition(std::max(h, k)))) {
                    expected |= 1u << k;
                }
            }
            const std::optional<std::uint32_t> found = m_Container.GetContactCandidateMask(h);
            ASSERT_TRUE(found.has_value()) << when;
            ASSERT_EQ(*found, expected) << when << ", ball " << h;
            m_TouchingSeen += std::popcount(expected);
        }
    }

    World m_World;
    BallContainer& m_Container = m_World.Container();
    int m_TouchingSeen = 0;
};

TEST_F(ContactCandidatesTest, FollowTheBallsThroughBreaksSnapsAndChangesOfPlay) {
    std::mt19937 random(777u);
    std::uniform_int_distribution<int> ball(0, d_NumBalls - 1);
    std::uniform_int_distribution<int> action(0, 9);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const Vector3 foot = test::StandardTable().footSpotBH();

    for (int step = 0; step < 600; ++step) {
        const int h = ball(random);
        const int other = ball(random);
        switch (action(random)) {
            case 0:  // a strike
                m_Container.ApplyForceToBall(h, m_Container.GetBallPosition(h),
                                             Vector3(0.05f * unit(random), 0.0f, 0.05f * unit(random)));
                break;
            case 1:  // snapped onto or against another ball
                m_Container.SnapBallToPosition(h, m_Container.GetBallPosition(other) +
                                                      Vector3(d_D * unit(random), 0.0f, d_D * unit(random)));
                break;
            case 2:  // snapped somewhere near the rack
                m_Container.SnapBallToPosition(
                    h, foot + Vector3(0.4f * unit(random), 0.0f, 0.4f * unit(random)));
                break;
            case 3:  // out of play, or back
                m_Container.SetBallInPlay(h, !m_Container.IsBallInPlay(h), false);
                break;
            case 4: {  // moved by the last bit of one coordinate, behind the container's back
                Vector3& position = m_World.Physics(h).vPos;
                position.x = std::nextafter(position.x, position.x + 1.0f);
                break;
            }
            default:  // frames
                for (int frame = 0; frame < 1 + step % 7; ++frame) {
                    m_World.Tick(BallContainer::d_BallMovementFramesPerSecondRecip);
                    ExpectCandidatesMatchTheContactTest("after a frame of step " + std::to_string(step));
                }
                break;
        }
        ExpectCandidatesMatchTheContactTest("step " + std::to_string(step));
    }
    EXPECT_GT(m_TouchingSeen, 100);
}

TEST_F(ContactCandidatesTest, ANonFiniteCentreTouchesNothing) {
    // Two balls on top of each other, a third touching them.
    const Vector3 at = m_Container.GetBallPosition(0);
    m_Container.SnapBallToPosition(1, at);
    m_Container.SnapBallToPosition(2, at + Vector3(0.5f * d_D, 0.0f, 0.0f));
    ExpectCandidatesMatchTheContactTest("touching");
    ASSERT_EQ(m_Container.GetContactCandidateMask(0), std::optional<std::uint32_t>(0b110u));

    for (const float bad : {d_NaN, d_Inf, -d_Inf}) {
        for (int axis = 0; axis < 3; ++axis) {
            Vector3& position = m_World.Physics(1).vPos;
            const Vector3 kept = position;
            (axis == 0 ? position.x : axis == 1 ? position.y : position.z) = bad;
            ExpectCandidatesMatchTheContactTest("non-finite axis " + std::to_string(axis));
            EXPECT_EQ(m_Container.GetContactCandidateMask(1), std::optional<std::uint32_t>(0u));
            EXPECT_EQ(m_Container.GetContactCandidateMask(0), std::optional<std::uint32_t>(0b100u));
            position = kept;
            ExpectCandidatesMatchTheContactTest("restored");
        }
    }
}

TEST_F(ContactCandidatesTest, NoCandidatesWhileSkippingIsOffOrAfterTheWorldChanged) {
    m_Container.SnapBallToPosition(1, m_Container.GetBallPosition(0));
    m_Container.SetContactSkippingEnabled(false);
    m_Container.RefreshContactCandidates();
    for (int h = 0; h < d_NumBalls; ++h) {
        EXPECT_FALSE(m_Container.GetContactCandidateMask(h).has_value());
    }
    m_Container.SetContactSkippingEnabled(true);
    ExpectCandidatesMatchTheContactTest("skipping on again");
    // A snap after the search leaves its results unused until the next one.
    m_Container.SnapBallToPosition(2, m_Container.GetBallPosition(0));
    EXPECT_FALSE(m_Container.GetContactCandidateMask(0).has_value());
    ExpectCandidatesMatchTheContactTest("searched again");
}

TEST(ContactCandidatesSmallWorldTest, BallsNeverAddedTakeNoPart) {
    World world;
    world.Add("CueBall", 0.0f, 0.0f);
    world.Add("OneBall", 0.5f * d_D, 0.0f);
    world.Add("TwoBall", 3.0f * d_D, 0.0f);
    BallContainer& container = world.Container();
    container.RefreshContactCandidates();
    EXPECT_EQ(container.GetContactCandidateMask(0), std::optional<std::uint32_t>(0b010u));
    EXPECT_EQ(container.GetContactCandidateMask(1), std::optional<std::uint32_t>(0b001u));
    EXPECT_EQ(container.GetContactCandidateMask(2), std::optional<std::uint32_t>(0u));
    EXPECT_FALSE(container.GetContactCandidateMask(3).has_value());
}

}  // namespace
}  // namespace zp
