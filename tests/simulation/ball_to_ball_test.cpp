// Contacts between two balls: touching distance, the exchange along the line of centres, balls
// placed overlapping, and the one-sided response used while a break is held.
#include <gtest/gtest.h>

#include "BallFixture.h"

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

TEST_F(BallToBallTest, OnlyTheAllowedBallResponds) {
    m_Cue.vPos = Vector3(0.0f, d_BedBallY, 0.17f);
    m_Object.vPos = Vector3(0.0f, d_BedBallY, 0.34f);
    m_Cue.m_BallVelocity = Vector3(0.0f, 0.0f, 0.04f);
    const Vector3 objectAt = m_Object.vPos;
    float impact = 0.0f;
    ASSERT_TRUE(m_Cue.BallToBallCollision(m_Object, true, false, impact));
    // The held ball stays exactly where it is and sleeps on; the other rebounds weakly.
    EXPECT_EQ(m_Object.vPos, objectAt);
    EXPECT_TRUE(m_Object.p_SleepingFlag());
    EXPECT_EQ(m_Object.m_BallVelocity, Vector3::Zero());
    EXPECT_NEAR(m_Cue.m_BallVelocity.z, -0.125f * 0.04f, 1e-7f);
    EXPECT_NEAR(impact, 1.125f * 0.04f, 1e-7f);
}

}  // namespace
}  // namespace zp
