// One ball's frame: resting and sleeping, impulses and the speed cap, the contact model, placing and
// showing, and the guard against a state that is no longer finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "simulation/physics/BallFixture.h"
#include "simulation/physics/MathsFunctions.h"

namespace zp {
namespace {

using test::BallFixture;
using test::ContactEvent;
using test::d_BedBallY;
using Kind = ContactEvent::EKind;
using SurfaceTypes = ZanthCollisionPool::SurfaceTypes;

bool SameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
}

using BallPhysicsTest = BallFixture;

TEST_F(BallPhysicsTest, ABallLeftOnTheBedStaysExactlyPutAndSleepsAfterItsCountdown) {
    Place(0.3f, -1.2f, /*asleep=*/false);
    const Vector3 start = m_Ball.vPos;
    // The first slow test is at the end of frame 1; the ball falls asleep at the start of the third
    // frame after it.
    for (int frame = 1; frame <= 6; ++frame) {
        Step();
        EXPECT_EQ(m_Ball.vPos, start) << "frame " << frame;
        EXPECT_EQ(m_Ball.vPos.y, d_BedBallY) << "frame " << frame;
        EXPECT_EQ(m_Ball.p_SleepingFlag(), frame >= 4) << "frame " << frame;
    }
    // Resting on the bed raises no playing-surface event (its magnitude is 0, not above 0.005).
    EXPECT_TRUE(m_Events.empty());
}

TEST_F(BallPhysicsTest, AnySpeedUpStartsTheCountdownAgain) {
    Place(0.0f, 0.0f, false);
    Step();
    Step();
    m_Ball.ApplyLinearVelocity(Vector3(0.0f, 0.0f, 0.001f));
    int frames = 0;
    while (!m_Ball.p_SleepingFlag() && frames < 1000) {
        Step();
        ++frames;
    }
    EXPECT_GT(frames, 3);
}

TEST_F(BallPhysicsTest, TryoutsTestOnlyTheSpeedForSleep) {
    for (bool aiTryout : {false, true}) {
        SCOPED_TRACE(aiTryout);
        Place(0.0f, 1.0f, false);
        // Spinning fast about the vertical: no contact velocity, so the ball stays put.
        m_Ball.m_BallAngularVelocityInWorldSpace = Vector3(0.0f, 0.1f, 0.0f);
        for (int frame = 0; frame < 4; ++frame) {
            Step(aiTryout);
        }
        EXPECT_EQ(m_Ball.p_SleepingFlag(), aiTryout);
    }
}

TEST_F(BallPhysicsTest, NoImpulseOrContactLeavesABallFasterThanTheCap) {
    Place(0.0f, 0.0f);
    m_Ball.ApplyForce(m_Ball.vPos + Vector3(0.05f, 0.05f, 0.0f), Vector3(0.3f, 0.0f, 0.4f));
    EXPECT_LE(Speed(m_Ball.m_BallVelocity), test::d_CapWithRounding);
    EXPECT_GT(Speed(m_Ball.m_BallVelocity), 0.0843f);
    m_Ball.ApplyLinearVelocity(Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_LE(Speed(m_Ball.m_BallVelocity), test::d_CapWithRounding);
    // Straight into the foot cushion at full speed, and every contact after it.
    Place(0.0f, 3.0f);
    m_Ball.ApplyForce(m_Ball.vPos + Vector3(0.0f, 0.08f, 0.0f), Vector3(0.0f, 0.0f, 0.5f));
    for (int frame = 0; frame < 2000 && !m_Ball.p_SleepingFlag(); ++frame) {
        Step();
        ASSERT_LE(Speed(m_Ball.m_BallVelocity), test::d_CapWithRounding) << "frame " << m_Frame;
    }
    EXPECT_GE(CountEvents(Kind::eCushion), 1);
}

TEST_F(BallPhysicsTest, ACentreStruckBallTurnsFromSlidingToRolling) {
    Place(0.0f, -4.0f);
    m_Ball.ApplyForce(m_Ball.vPos, Vector3(0.0f, 0.0f, 0.03f));
    EXPECT_EQ(m_Ball.m_BallAngularVelocityInWorldSpace, Vector3::Zero());
    const Vector3 toBed(0.0f, -BallPhysics::d_BallRadiusInFeet, 0.0f);
    // How fast the contact point slides, as a share of the ball's speed: 1 when sliding, near 0 when
    // rolling (the bed's drag on spin keeps a few percent).
    auto slipShare = [&]() {
        const Vector3 contact =
            m_Ball.m_BallVelocity + Vector3::Cross(toBed, m_Ball.m_BallAngularVelocityInWorldSpace);
        return contact.Magnitude() / m_Ball.m_BallVelocity.Magnitude();
    };
    Step();
    EXPECT_GT(slipShare(), 0.95f);
    int frames = 1;
    while (slipShare() > 0.1f && frames < 300) {
        Step();
        ++frames;
    }
    EXPECT_LT(frames, 300);
    EXPECT_TRUE(m_Events.empty());  // still short of the foot cushion
    // Rolling towards the foot: spin about −x, and it keeps rolling.
    EXPECT_LT(m_Ball.m_BallAngularVelocityInWorldSpace.x, 0.0f);
    for (int i = 0; i < 50; ++i) {
        Step();
        EXPECT_LT(slipShare(), 0.1f);
    }
    EXPECT_GT(m_Ball.m_BallVelocity.z, 0.015f);
}

TEST_F(BallPhysicsTest, TheBedStopsASpeedBelowTheThresholdInsteadOfReversingIt) {
    Place(0.0f, 0.0f, false);
    float magnitude = -1.0f;
    m_Ball.m_BallVelocity = Vector3(1.5e-6f, 0.0f, 0.0f);
    m_Ball.BounceBall(m_Ball.vPos - Vector3(0.0f, 0.09375f, 0.0f), Vector3(0.0f, 1.0f, 0.0f),
                      SurfaceTypes::SurfaceTypePlayingArea, magnitude, 0);
    EXPECT_EQ(m_Ball.m_BallVelocity.Magnitude(), 0.0f);
    EXPECT_EQ(magnitude, 0.0f);
    // Above the threshold the loss is simply subtracted.
    m_Ball.m_BallVelocity = Vector3(0.0f, 0.0f, -0.001f);
    m_Ball.BounceBall(m_Ball.vPos - Vector3(0.0f, 0.09375f, 0.0f), Vector3(0.0f, 1.0f, 0.0f),
                      SurfaceTypes::SurfaceTypePlayingArea, magnitude, 0);
    EXPECT_LT(m_Ball.m_BallVelocity.z, 0.0f);
    EXPECT_NEAR(m_Ball.m_BallVelocity.z, -0.001f * (1.0f - 0.0045f) * 0.9993f + 2e-6f, 1e-9f);
}

TEST_F(BallPhysicsTest, SlidingExactlyAtTheSkidSpeedUsesThreeTimesTheSkidFriction) {
    const Vector3 bed(0.0f, -0.09375f, 0.0f);
    const float skidSpeed = 0.015f;
    auto afterOneContact = [&](float speed) {
        Place(0.0f, 0.0f, false);
        m_Ball.m_BallVelocity = Vector3(speed, 0.0f, 0.0f);
        float magnitude = 0.0f;
        m_Ball.BounceBall(m_Ball.vPos + bed, Vector3(0.0f, 1.0f, 0.0f), SurfaceTypes::SurfaceTypePlayingArea,
                          magnitude, 0);
        return m_Ball.m_BallVelocity.x / speed;
    };
    const float keptAtSkidSpeed = afterOneContact(skidSpeed);
    const float keptAboveSkidSpeed = afterOneContact(std::nextafter(skidSpeed, 1.0f));
    EXPECT_NEAR(keptAtSkidSpeed, (1.0f - 3.0f * 0.0015f) * 0.9993f, 2e-4f);
    EXPECT_NEAR(keptAboveSkidSpeed, (1.0f - 0.0015f) * 0.9993f, 2e-4f);
}

TEST_F(BallPhysicsTest, ApplyForceSetsSpinFromThePointAndWakesTheBall) {
    Place(0.0f, 0.0f, /*asleep=*/true);
    ASSERT_TRUE(m_Ball.p_SleepingFlag());
    // Struck above the centre towards the head: top spin for that direction (about +x, the sense in
    // which a ball rolling towards the head turns).
    m_Ball.ApplyForce(m_Ball.vPos + Vector3(0.0f, 0.05f, 0.0f), Vector3(0.0f, 0.0f, -0.02f));
    EXPECT_FALSE(m_Ball.p_SleepingFlag());
    EXPECT_EQ(m_Ball.m_BallVelocity, Vector3(0.0f, 0.0f, -0.02f));
    EXPECT_NEAR(m_Ball.m_BallAngularVelocityInWorldSpace.x, 0.02f * 0.05f * 426.6667f, 1e-6f);
    // Through the centre a velocity change leaves the spin alone.
    const Vector3 spin = m_Ball.m_BallAngularVelocityInWorldSpace;
    m_Ball.ApplyLinearVelocity(Vector3(0.01f, 0.0f, 0.0f));
    EXPECT_EQ(m_Ball.m_BallAngularVelocityInWorldSpace, spin);
}

TEST_F(BallPhysicsTest, SnapToPositionPlacesTheBallAtRest) {
    Place(0.0f, 0.0f, false);
    m_Ball.ApplyForce(m_Ball.vPos, Vector3(0.01f, 0.0f, 0.02f));
    Step();
    Matrix4x4 turned = Matrix4x4::Identity();
    MathsFunctions::RotateZYX2(turned, Vector3(0.1f, 0.2f, 0.3f));
    turned(0, 3) = 9.0f;
    m_Ball.SnapToPosition(Vector3(1.0f, d_BedBallY, 1.0f), turned, true);
    EXPECT_EQ(m_Ball.m_BallVelocity, Vector3::Zero());
    EXPECT_EQ(m_Ball.m_BallAngularVelocityInWorldSpace, Vector3::Zero());
    EXPECT_TRUE(m_Ball.p_SleepingFlag());
    EXPECT_EQ(m_Ball.GetRotationMatrix(), turned);  // the whole matrix
    // With a quaternion only the rotation part is written.
    m_Ball.SnapToPosition(Vector3(1.0f, d_BedBallY, 1.0f), Quaternion::Identity(), false);
    EXPECT_FALSE(m_Ball.p_SleepingFlag());
    EXPECT_EQ(m_Ball.GetRotationMatrix()(0, 0), 1.0f);
    EXPECT_EQ(m_Ball.GetRotationMatrix()(0, 3), 9.0f);
}

class RecordingTransform : public BallPhysics::ITransform {
public:
    void SetLocalRotation(const Quaternion& rotation) override {
        m_Rotation = rotation;
        ++m_Writes;
    }
    void SetWorldPosition(const Vector3& position) override { m_Position = position; }

    Quaternion m_Rotation;
    Vector3 m_Position;
    int m_Writes = 0;
};

TEST_F(BallPhysicsTest, ASleepingBallIsCopiedToItsSceneObjectOnce) {
    RecordingTransform transform;
    Place(0.5f, 0.5f, /*asleep=*/true);
    m_Ball.ApplyToTransform(transform);
    m_Ball.ApplyToTransform(transform);
    m_Ball.ApplyToTransform(transform);
    EXPECT_EQ(transform.m_Writes, 1);
    EXPECT_EQ(transform.m_Position, m_Ball.vPos);
    EXPECT_EQ(transform.m_Rotation, Quaternion(0.0f, 0.0f, 0.0f, 1.0f));
    // Woken, it is copied every time again.
    m_Ball.ApplyForce(m_Ball.vPos, Vector3(0.01f, 0.0f, 0.0f));
    Step();
    m_Ball.ApplyToTransform(transform);
    m_Ball.ApplyToTransform(transform);
    EXPECT_EQ(transform.m_Writes, 3);
    EXPECT_EQ(transform.m_Position, m_Ball.vPos);
}

TEST_F(BallPhysicsTest, InactiveAndSleepingBallsDoNothing) {
    Place(0.0f, 0.0f, false);
    m_Ball.ApplyForce(m_Ball.vPos, Vector3(0.01f, 0.0f, 0.0f));
    m_Ball.SetActive(false);
    const Vector3 start = m_Ball.vPos;
    Step();
    EXPECT_EQ(m_Ball.vPos, start);
    EXPECT_TRUE(m_Ball.IsBallOverOrInPocketOrInactive());
    m_Ball.SetActive(true);
    m_Ball.SetAsleep(true, true);
    Step();
    EXPECT_EQ(m_Ball.vPos, start);
    EXPECT_EQ(m_Ball.m_BallVelocity, Vector3::Zero());
}

TEST_F(BallPhysicsTest, ASleepingBallStillRollsBySpinGivenWithoutWakingIt) {
    // Frames without spin leave the orientation alone and skip the roll's work after the first;
    // spin written straight into the state (as a received ball state does) must roll it again, and
    // so must a new orientation from a snap.
    Place(0.4f, -0.8f, /*asleep=*/true);
    Step();
    Step();
    EXPECT_EQ(m_Ball.GetRotationMatrix(), Matrix4x4::Identity());
    m_Ball.m_BallAngularVelocityInWorldSpace = Vector3(0.0f, 0.2f, 0.0f);
    Step();
    ASSERT_TRUE(m_Ball.p_SleepingFlag());
    const Matrix4x4 rolled = m_Ball.GetRotationMatrix();
    EXPECT_NE(rolled, Matrix4x4::Identity());
    m_Ball.m_BallAngularVelocityInWorldSpace = Vector3::Zero();
    Step();
    Step();
    EXPECT_EQ(m_Ball.GetRotationMatrix(), rolled);

    // A snapped orientation with a non-finite axis turns zero spin into NaN angles, as before.
    Matrix4x4 broken = Matrix4x4::Identity();
    broken.m[0] = std::numeric_limits<float>::infinity();
    m_Ball.SnapToPosition(m_Ball.vPos, broken, /*startAsleep=*/true);
    Step();
    EXPECT_TRUE(std::isnan(m_Ball.GetRotationMatrix().m[5]));
}

TEST_F(BallPhysicsTest, TheSameShotGivesTheSameBits) {
    auto play = [&]() {
        Place(-0.7f, 1.3f);
        m_Ball.ApplyForce(m_Ball.vPos + Vector3(0.03f, -0.02f, 0.01f), Vector3(0.05f, 0.0f, -0.061f));
        RunToRest();
        return std::make_pair(m_Ball.vPos, m_Ball.GetRotationMatrix());
    };
    const auto first = play();
    const auto second = play();
    EXPECT_TRUE(SameBits(first.first, second.first));
    EXPECT_EQ(std::memcmp(&first.second, &second.second, sizeof(Matrix4x4)), 0);
}

// A state that is no longer finite never passed the sleep test and could spread through ball
// contacts; the guard stops the ball where it began the frame so that the shot ends.
struct NonFiniteCase {
    const char* name;
    Vector3 velocity;
    Vector3 spin;
};

TEST_F(BallPhysicsTest, ANonFiniteBallStillComesToRest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const NonFiniteCase cases[] = {
        {"NaN velocity", {nan, 0.0f, 0.01f}, {0.0f, 0.0f, 0.0f}},
        {"NaN spin", {0.01f, 0.0f, 0.0f}, {0.0f, nan, 0.0f}},
        {"infinite velocity", {inf, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const NonFiniteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Place(0.4f, -0.6f, false);
        const Vector3 start = m_Ball.vPos;
        m_Ball.m_BallVelocity = c.velocity;
        m_Ball.m_BallAngularVelocityInWorldSpace = c.spin;
        const int frames = RunToRest(100);
        EXPECT_TRUE(m_Ball.p_SleepingFlag());
        EXPECT_LT(frames, 10);
        EXPECT_TRUE(std::isfinite(m_Ball.vPos.x) && std::isfinite(m_Ball.vPos.y) &&
                    std::isfinite(m_Ball.vPos.z));
        EXPECT_NEAR(m_Ball.vPos.x, start.x, 0.02f);
        EXPECT_NEAR(m_Ball.vPos.z, start.z, 0.02f);
        for (float element : m_Ball.GetRotationMatrix().m) {
            EXPECT_TRUE(std::isfinite(element));
        }
    }
    // A NaN impulse from outside ends the same way.
    Place(0.4f, -0.6f);
    m_Ball.ApplyForce(m_Ball.vPos, Vector3(nan, 0.0f, 0.0f));
    RunToRest(100);
    EXPECT_TRUE(m_Ball.p_SleepingFlag());
    EXPECT_EQ(m_Ball.vPos, Vector3(0.4f, d_BedBallY, -0.6f));
}

TEST_F(BallPhysicsTest, AnAbsurdVelocityIsRescaled) {
    Place(0.0f, 0.0f, false);
    m_Ball.m_BallVelocity = Vector3(300.0f, 0.0f, 400.0f);
    m_Ball.ValidateVelocity();
    EXPECT_NEAR(m_Ball.m_BallVelocity.x, 30.0f, 1e-5f);
    EXPECT_NEAR(m_Ball.m_BallVelocity.z, 40.0f, 1e-5f);
}

}  // namespace
}  // namespace zp
