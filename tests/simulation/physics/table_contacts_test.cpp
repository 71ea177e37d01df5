// Contacts with the table: cushions and jaws, pocket cups and drops, rail tops, the floor, the
// position queries, and random shots that must never leave a ball inside a cushion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "simulation/physics/BallFixture.h"

namespace zp {
namespace {

using test::BallFixture;
using test::ContactEvent;
using test::d_BedBallY;
using Kind = ContactEvent::EKind;
using SurfaceTypes = ZanthCollisionPool::SurfaceTypes;

using TableContactsTest = BallFixture;

// Distance in the table plane from p to the segment a-b.
float SegmentDistance(const Vector3& p, const Vector3& a, const Vector3& b) {
    const double dx = b.x - a.x, dz = b.z - a.z;
    double t = ((p.x - a.x) * dx + (p.z - a.z) * dz) / (dx * dx + dz * dz);
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    const double ex = a.x + dx * t - p.x, ez = a.z + dz * t - p.z;
    return static_cast<float>(std::sqrt(ex * ex + ez * ez));
}

TEST_F(TableContactsTest, ABallRolledIntoACushionComesBack) {
    Place(0.5f, 2.0f);
    m_Ball.ApplyForce(m_Ball.vPos, Vector3(0.04f, 0.0f, 0.0f));
    while (m_Frame < 400 && CountEvents(Kind::eCushion) == 0) {
        Step();
    }
    ASSERT_EQ(CountEvents(Kind::eCushion), 1);
    const ContactEvent& hit = m_Events.back();
    EXPECT_EQ(hit.surface, SurfaceTypes::SurfaceTypeCushion);
    EXPECT_EQ(hit.cushion.cushionNormal, Vector3(-1.0f, 0.0f, 0.0f));  // the right cushion
    EXPECT_GT(hit.magnitude, 0.01f);
    // Backed off to touching, not through the cushion, and now moving back onto the table.
    EXPECT_LE(hit.position.x, 2.15625f + 1e-4f);
    EXPECT_LT(m_Ball.m_BallVelocity.x, 0.0f);
    RunToRest();
    EXPECT_TRUE(m_Ball.p_SleepingFlag());
    EXPECT_LT(m_Ball.vPos.x, 2.0f);
    EXPECT_EQ(m_Ball.vPos.y, d_BedBallY);
}

TEST_F(TableContactsTest, ABallMovingAwayFromACushionItOverlapsIsLeftAlone) {
    Place(2.2f, 2.0f, false);  // overlapping the right cushion
    m_Ball.m_BallVelocity = Vector3(-0.001f, 0.0f, 0.0f);
    m_Ball.TickStageMove();
    Vector3 point(9.0f, 9.0f, 9.0f);
    Vector3 normal(9.0f, 9.0f, 9.0f);
    const auto& rightCushion = m_Ball.GetCushionCollisions()[5];
    EXPECT_FALSE(m_Ball.CheckCushion3DAndMoveBallOut(rightCushion.cushionStart, rightCushion.cushionEnd,
                                                     rightCushion.cushionNormal, point, normal, 5));
    EXPECT_EQ(point, Vector3::Zero());
    EXPECT_EQ(normal, Vector3::Zero());
}

TEST_F(TableContactsTest, ABallStrikingTheEndOfASegmentIsDeflectedOffTheEnd) {
    // Coming in past the right-hand end of the foot cushion, moving left and slightly towards it.
    const auto& footCushion = m_Ball.GetCushionCollisions()[0];
    ASSERT_EQ(footCushion.cushionStart, test::StandardTable().footCushionRightEndBH());
    Place(footCushion.cushionStart.x + 0.12f, footCushion.cushionStart.z - 0.03f, false);
    m_Ball.m_BallVelocity = Vector3(-0.04f, 0.0f, 0.005f);
    m_Ball.TickStageMove();
    Vector3 point;
    Vector3 normal;
    ASSERT_TRUE(m_Ball.CheckCushion3DAndMoveBallOut(footCushion.cushionStart, footCushion.cushionEnd,
                                                    footCushion.cushionNormal, point, normal, 0));
    // The normal runs from the touched end point to the centre, not along the cushion's (0, 0, -1).
    EXPECT_GT(normal.x, 0.5f);
    EXPECT_EQ(normal.y, 0.0f);
    EXPECT_NEAR(normal.Magnitude(), 1.0f, 1e-6f);
    EXPECT_NEAR((point - m_Ball.vPos).Magnitude(), 0.09375f, 1e-6f);
    // Backed off along its path until clear of the segment.
    EXPECT_GT(SegmentDistance(m_Ball.vPos, footCushion.cushionStart, footCushion.cushionEnd), 0.0935f);
}

TEST_F(TableContactsTest, ADiagonalShotIntoACornerPocketDropsOnceAndLeavesPlay) {
    Place(1.2f, 3.45f);
    const Vector3 pocket = test::StandardTable().footPocketRightCentreBH();
    m_Ball.ApplyForce(m_Ball.vPos, (pocket - m_Ball.vPos).Normalized() * 0.03f);
    const int frames = RunToRest(2000);
    EXPECT_LT(frames, 2000);
    EXPECT_FALSE(m_Ball.p_ActiveFlag());
    EXPECT_TRUE(m_Ball.IsBallOverOrInPocketOrInactive());
    ASSERT_EQ(CountEvents(Kind::ePocket), 1);
    // It dropped more than a diameter below the bed, over the foot-right cup.
    const Vector3 dropped = m_Ball.vPos;
    EXPECT_LT(dropped.y, 2.626f - 0.1875f);
    EXPECT_GT(dropped.x, 2.0f);
    EXPECT_GT(dropped.z, 4.4f);
    // Cup walls count with the cup's own surface kind; nothing touched a cushion proper.
    for (const ContactEvent& e : m_Events) {
        if (e.kind == Kind::eCushion) {
            EXPECT_EQ(e.surface, SurfaceTypes::SurfaceTypeCup);
        }
    }
    // Out of the simulation: further frames change nothing and raise nothing.
    const std::size_t eventsSoFar = m_Events.size();
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    EXPECT_EQ(m_Ball.vPos, dropped);
    EXPECT_EQ(m_Events.size(), eventsSoFar);
}

TEST_F(TableContactsTest, ABallOverACupFallsThroughTheBed) {
    // Over the foot-right cup, at bed height and at rest.
    Place(2.3f, 4.5f, false);
    Step();
    EXPECT_TRUE(m_Ball.IsBallOverOrInPocketOrInactive());
    EXPECT_LT(m_Ball.vPos.y, d_BedBallY);
    RunToRest(500);
    EXPECT_FALSE(m_Ball.p_ActiveFlag());
    EXPECT_EQ(CountEvents(Kind::ePocket), 1);
}

TEST_F(TableContactsTest, CupWallsHoldTheBallAndOnlyTheSideAndBackWallsCountAsCushions) {
    const BallPhysics::TablePocketCollisionInfo& footCup = m_Ball.GetPocketCollisions()[0];
    struct Case {
        const char* name;
        Vector3 from;
        Vector3 to;
        Vector3 inward;
        int cushionEvents;
    };
    const Case cases[] = {
        {"front wall", footCup.m_p1, footCup.m_p2, footCup.m_edge1Normal, 0},
        {"side wall", footCup.m_p2, footCup.m_p3, footCup.m_edge2Normal, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Events.clear();
        // 0.05 ft inside the wall's middle, moving towards it.
        const Vector3 start = (c.from + c.to) * 0.5f + c.inward * 0.05f;
        Place(start.x, start.z);
        m_Ball.ApplyLinearVelocity(c.inward * -0.01f);
        Step();
        ASSERT_TRUE(m_Ball.IsBallOverOrInPocketOrInactive());
        EXPECT_GT(Vector3::Dot(m_Ball.m_BallVelocity, c.inward), 0.0f);  // bounced back into the cup
        ASSERT_EQ(CountEvents(Kind::eCushion), c.cushionEvents);
        if (c.cushionEvents > 0) {
            EXPECT_EQ(m_Events.back().surface, SurfaceTypes::SurfaceTypeCup);
            // Reported with the cup's back edge.
            EXPECT_EQ(m_Events.back().cushion.cushionStart, footCup.m_p3);
            EXPECT_EQ(m_Events.back().cushion.cushionEnd, footCup.m_p4);
        }
    }
}

struct PointCase {
    const char* name;
    float x;
    float z;
    bool expected;
};

TEST_F(TableContactsTest, RailTopsAndTheirMirrorImages) {
    const PointCase cases[] = {
        {"right rail", 2.3f, 2.0f, true},
        {"left rail", -2.3f, 2.0f, true},
        {"right rail, head half", 2.3f, -2.0f, true},
        {"left rail, head half", -2.3f, -2.0f, true},
        {"right frame", 2.8f, 0.5f, true},
        {"foot rail", 0.0f, 4.6f, true},
        {"head rail", 0.0f, -4.6f, true},
        {"foot frame", 1.0f, 5.0f, true},
        {"within the cushion lines", 2.2f, 2.0f, false},
        {"middle pocket opening", 2.4f, 0.0f, false},
        {"corner pocket opening", 2.3f, 4.5f, false},
        {"mirrored corner pocket opening", -2.3f, -4.5f, false},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.x, c.z);
        EXPECT_EQ(m_Ball.CheckForOverCushionSurround(), c.expected);
    }
}

TEST_F(TableContactsTest, PocketCupsAndTheirMirrorImages) {
    const PointCase cases[] = {
        {"foot right", 2.3f, 4.5f, true},    {"foot left", -2.3f, 4.5f, true},
        {"head right", 2.3f, -4.5f, true},   {"head left", -2.3f, -4.5f, true},
        {"middle right", 2.35f, 0.0f, true}, {"middle left", -2.35f, 0.0f, true},
        {"on the bed", 2.1f, 4.3f, false},   {"beside the middle cup", 2.35f, 0.3f, false},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.x, c.z);
        EXPECT_EQ(m_Ball.CheckForPocketCupCollision() != nullptr, c.expected);
    }
}

TEST_F(TableContactsTest, ValidPartOfThePlayingSurface) {
    const PointCase cases[] = {
        {"bed", 1.0f, 1.0f, true},
        {"corner pocket opening", 2.3f, 4.5f, true},
        {"rail top", 2.3f, 2.0f, false},
        {"beyond the outside edge", 3.0f, 0.0f, false},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.x, c.z);
        EXPECT_EQ(m_Ball.CheckIfBallIsOnValidPartOfThePlayingSurfaceOrPocket(), c.expected);
    }
}

TEST_F(TableContactsTest, ABallOnARailTopIsHeldUpAndReported) {
    Place(2.3f, 2.0f, false, d_BedBallY + 0.09375f);
    for (int i = 0; i < 5; ++i) {
        Step();
    }
    EXPECT_NEAR(m_Ball.vPos.y, d_BedBallY + 0.09375f, 1e-6f);
    ASSERT_FALSE(m_Events.empty());
    EXPECT_TRUE(m_Events.front().countsAsCushion);
}

TEST_F(TableContactsTest, OffTheTableOnlyTheFloorCounts) {
    Place(3.5f, 0.0f, false, 0.5f);
    RunToRest(2000);
    EXPECT_TRUE(m_Ball.p_SleepingFlag());
    EXPECT_EQ(m_Ball.vPos.y, 0.09375f);
    EXPECT_TRUE(m_Events.empty());
}

TEST_F(TableContactsTest, ADropOntoTheBedIsReported) {
    Place(0.0f, 0.0f, false, d_BedBallY + 0.2f);
    for (int i = 0; i < 60; ++i) {
        Step();
    }
    ASSERT_GE(CountEvents(Kind::eSurface), 1);
    EXPECT_FALSE(m_Events.front().countsAsCushion);
    EXPECT_GT(m_Events.front().magnitude, 0.005f);
}

// A resting ball whose centre lies on a cushion's line used to get a zero contact normal and stay
// embedded; it is now pushed out along the cushion's normal.
TEST_F(TableContactsTest, ARestingBallOnACushionLineIsPushedOut) {
    struct Case {
        const char* name;
        float x, z;
        Vector3 outwards;
    };
    const Case cases[] = {
        {"right cushion", 2.25f, 2.0f, {-1.0f, 0.0f, 0.0f}},
        {"left cushion", -2.25f, -3.0f, {1.0f, 0.0f, 0.0f}},
        {"foot cushion", 0.5f, 4.5f, {0.0f, 0.0f, -1.0f}},
        {"head cushion", -1.0f, -4.5f, {0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Events.clear();
        Place(c.x, c.z);
        m_Ball.ApplyLinearVelocity(Vector3::Zero());  // woken, as by a touch from another ball
        Step();
        ASSERT_EQ(CountEvents(Kind::eCushion), 1);
        EXPECT_EQ(m_Events.back().cushion.cushionNormal, c.outwards);
        // One radius off the line, on the table side, and it stays there.
        EXPECT_NEAR(std::fabs(m_Ball.vPos.x) + std::fabs(m_Ball.vPos.z),
                    std::fabs(c.x) + std::fabs(c.z) - 0.09375f, 1e-5f);
        RunToRest(100);
        EXPECT_TRUE(m_Ball.p_SleepingFlag());
        EXPECT_TRUE(m_Ball.CheckIfBallIsOnValidPartOfThePlayingSurfaceOrPocket());
        EXPECT_LE(std::fabs(m_Ball.vPos.x), 2.15625f + 1e-5f);
        EXPECT_LE(std::fabs(m_Ball.vPos.z), 4.40625f + 1e-5f);
    }
}

// A small generator of our own so the shots are the same on every platform.
class ShotGenerator {
public:
    float Next() {
        m_State = m_State * 1664525u + 1013904223u;
        return static_cast<float>(m_State >> 8) / 16777216.0f;
    }
    float Between(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t m_State = 20240607u;
};

TEST_F(TableContactsTest, RandomShotsNeverLeaveABallInsideACushionOrAboveTheCap) {
    ShotGenerator random;
    int potted = 0;
    int resting = 0;
    for (int shot = 0; shot < 300; ++shot) {
        SCOPED_TRACE(testing::Message() << "shot " << shot);
        m_Events.clear();
        Place(random.Between(-2.1f, 2.1f), random.Between(-4.35f, 4.35f));
        const float angle = random.Between(0.0f, 6.2831853f);
        const float speed = random.Between(0.005f, 0.1f);
        const Vector3 strikePoint(random.Between(-0.06f, 0.06f), random.Between(-0.07f, 0.07f),
                                  random.Between(-0.06f, 0.06f));
        m_Ball.ApplyForce(m_Ball.vPos + strikePoint,
                          Vector3(std::cos(angle) * speed, 0.0f, std::sin(angle) * speed));
        for (int frame = 0; frame < 40000 && m_Ball.p_ActiveFlag() && !m_Ball.p_SleepingFlag(); ++frame) {
            Step();
            ASSERT_LE(Speed(m_Ball.m_BallVelocity), test::d_CapWithRounding);
        }
        if (!m_Ball.p_ActiveFlag()) {
            ++potted;
            continue;
        }
        ASSERT_TRUE(m_Ball.p_SleepingFlag());
        const Vector3& p = m_Ball.vPos;
        if (p.y < 1.0f) {
            continue;  // jumped off the table onto the floor, where the match's off-table check finds it
        }
        ++resting;
        EXPECT_TRUE(m_Ball.CheckIfBallIsOnValidPartOfThePlayingSurfaceOrPocket()) << p.x << "," << p.z;
        for (const auto& cushion : m_Ball.GetCushionCollisions()) {
            EXPECT_GE(SegmentDistance(p, cushion.cushionStart, cushion.cushionEnd), 0.09375f - 1e-4f)
                << p.x << "," << p.z;
        }
    }
    // The run covers both outcomes.
    EXPECT_GT(potted, 10);
    EXPECT_GT(resting, 100);
}

}  // namespace
}  // namespace zp
