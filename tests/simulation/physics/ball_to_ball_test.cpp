// Contacts between two balls: touching distance, the exchange along the line of centres, balls
// placed overlapping, and the one-sided response used while a break is held.
#include <gtest/gtest.h>

#include <cmath>

#include "simulation/physics/BallFixture.h"

namespace zp {
namespace {

using test::d_BedBallY;

class BallToBallTest : public testing::Test {
protected:
    BallToBallTest()
        : m_Cue(Vector3(), test::StandardTable(), "CueBall", nullptr, nullptr, nullptr),
          m_Object(Vector3(), test::StandardTable(), "OneBall", nullptr, nullptr, nullptr) {
        Place(m_Cue, 0.0f);
        Place(m_Object, 1.0f);
    }

    static void Place(BallPhysics& ball, float z) {
        ball.SnapToPosition(Vector3(0.0f, d_BedBallY, z), Matrix4x4::Identity(), true);
        ball.SetActive(true);
    }

    BallPhysics m_Cue;
    BallPhysics m_Object;
};

TEST_F(BallToBallTest, BallsExactlyOneDiameterApartDoNotTouch) {
    m_Object.vPos = m_Cue.vPos + Vector3(0.0f, 0.0f, 0.1875f);
    float impact = 0.0f;
    EXPECT_FALSE(m_Cue.BallToBallCollision(m_Object, true, true, impact));
    EXPECT_EQ(impact, -1.0f);
    EXPECT_TRUE(m_Cue.p_SleepingFlag());
}

TEST_F(BallToBallTest, AHeadOnStrikePassesMostOfTheSpeedOn) {
    m_Cue.vPos = Vector3(0.0f, d_BedBallY, 0.17f);
    m_Object.vPos = Vector3(0.0f, d_BedBallY, 0.34f);
    m_Cue.m_BallVelocity = Vector3(0.0f, 0.0f, 0.04f);
    float impact = 0.0f;
    ASSERT_TRUE(m_Cue.BallToBallCollision(m_Object, true, true, impact));
    EXPECT_NEAR(impact, 0.95f * 0.04f, 1e-7f);
    EXPECT_NEAR(m_Object.m_BallVelocity.z, 0.95f * 0.04f, 1e-7f);
    EXPECT_NEAR(m_Cue.m_BallVelocity.z, 0.05f * 0.04f, 1e-7f);
    EXPECT_FALSE(m_Object.p_SleepingFlag());
    // Moved back to touching, within the search's accuracy.
    const float separationSquared = (m_Object.vPos - m_Cue.vPos).SqrMagnitude();
    EXPECT_GE(separationSquared, 0.03515625f);
    EXPECT_LT(separationSquared - 0.03515625f, 1e-6f);
}

TEST_F(BallToBallTest, BallsPlacedOverlappingAtRestArePushedApart) {
    m_Object.vPos = m_Cue.vPos + Vector3(0.0f, 0.0f, 0.15f);
    float impact = 0.0f;
    ASSERT_TRUE(m_Cue.BallToBallCollision(m_Object, true, true, impact));
    EXPECT_EQ(impact, -1.0f);
    // The push is the separation vector times the overlap times 4.
    const float push = 0.15f * (0.1875f - 0.15f) * 4.0f;
    EXPECT_NEAR(m_Object.m_BallVelocity.z, push, 1e-7f);
    EXPECT_NEAR(m_Cue.m_BallVelocity.z, -push, 1e-7f);
    EXPECT_FALSE(m_Cue.p_SleepingFlag());
    EXPECT_FALSE(m_Object.p_SleepingFlag());
}

TEST_F(BallToBallTest, AGlancingHitExchangesOnlyTheNormalParts) {
    m_Cue.vPos = Vector3(0.0f, d_BedBallY, 0.2f);
    m_Object.vPos = Vector3(0.09f, d_BedBallY, 0.34f);
    const Vector3 v(0.0f, 0.0f, 0.04f);
    m_Cue.ApplyLinearVelocity(v);
    float impact = 0.0f;
    ASSERT_TRUE(m_Cue.BallToBallCollision(m_Object, true, true, impact));
    const Vector3 n = (m_Object.vPos - m_Cue.vPos).Normalized();
    const Vector3 t(n.z, 0.0f, -n.x);
    const float normalSpeed = Vector3::Dot(v, n);
    ASSERT_GT(normalSpeed, 0.01f);
    ASSERT_GT(std::fabs(Vector3::Dot(v, t)), 0.01f);
    // The cue ball keeps its tangential part and a twentieth of the normal one; the object ball
    // leaves along the line of centres.
    EXPECT_NEAR(Vector3::Dot(m_Cue.m_BallVelocity, t), Vector3::Dot(v, t), 1e-7f);
    EXPECT_NEAR(Vector3::Dot(m_Cue.m_BallVelocity, n), 0.05f * normalSpeed, 1e-7f);
    EXPECT_NEAR(Vector3::Dot(m_Object.m_BallVelocity, t), 0.0f, 1e-7f);
    EXPECT_NEAR(Vector3::Dot(m_Object.m_BallVelocity, n), 0.95f * normalSpeed, 1e-7f);
    EXPECT_NEAR(impact, 0.95f * normalSpeed, 1e-7f);
}

// Which balls may respond: the mover is the one whose flag is set (the cue ball when both are).
TEST_F(BallToBallTest, OnlyTheAllowedBallsMoveAndOnlyTheyAndThisBallWake) {
    const float v = 0.04f;
    struct Case {
        bool thisAllowed;
        bool otherAllowed;
        bool thisMoving;  // else the other ball moves into this one
        bool thisMoves;
        bool otherMoves;
        bool otherWakes;
        float impact;
    };
    const Case cases[] = {
        {true, true, true, true, true, true, 0.95f * v},
        {true, false, true, true, false, false, 1.125f * v},
        {false, true, false, false, true, true, 1.125f * v},
        // Neither may move: nothing separates them, so the push apart has no one to push.
        {false, false, true, false, false, false, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "this " << c.thisAllowed << " other " << c.otherAllowed);
        Place(m_Cue, 0.17f);
        Place(m_Object, 0.34f);
        if (c.thisMoving) {
            m_Cue.m_BallVelocity = Vector3(0.0f, 0.0f, v);
        } else {
            m_Object.m_BallVelocity = Vector3(0.0f, 0.0f, -v);
        }
        const Vector3 cueAt = m_Cue.vPos;
        const Vector3 objectAt = m_Object.vPos;
        const Vector3 cueVelocity = m_Cue.m_BallVelocity;
        const Vector3 objectVelocity = m_Object.m_BallVelocity;
        float impact = 0.0f;
        ASSERT_TRUE(m_Cue.BallToBallCollision(m_Object, c.thisAllowed, c.otherAllowed, impact));
        EXPECT_NEAR(impact, c.impact, 1e-7f);
        EXPECT_FALSE(m_Cue.p_SleepingFlag());  // this ball always wakes
        EXPECT_EQ(m_Object.p_SleepingFlag(), !c.otherWakes);
        EXPECT_EQ(m_Cue.vPos != cueAt || m_Cue.m_BallVelocity != cueVelocity, c.thisMoves);
        EXPECT_EQ(m_Object.vPos != objectAt || m_Object.m_BallVelocity != objectVelocity, c.otherMoves);
        if (c.thisMoves && c.otherMoves) {
            EXPECT_NEAR(m_Object.m_BallVelocity.z, 0.95f * v, 1e-7f);
            EXPECT_NEAR(m_Cue.m_BallVelocity.z, 0.05f * v, 1e-7f);
        } else if (c.thisMoves) {
            EXPECT_NEAR(m_Cue.m_BallVelocity.z, -0.125f * v, 1e-7f);
        } else if (c.otherMoves) {
            EXPECT_NEAR(m_Object.m_BallVelocity.z, 0.125f * v, 1e-7f);
        }
        m_Cue.m_BallVelocity = Vector3::Zero();
        m_Object.m_BallVelocity = Vector3::Zero();
    }
}

}  // namespace
}  // namespace zp
