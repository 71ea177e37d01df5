// Vector and scalar helpers: the normalising threshold, handedness, bit-exact evaluation order.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Math.h"

namespace zp {
namespace {

// Fixes the numeric behaviour of the vector types and the scalar helpers, chiefly at edges: zero
// vectors, t outside 0 to 1, equal ends and halfway values. Most cases use small whole numbers
// whose results can be checked by hand. One test instead repeats the length calculation itself and
// demands equal floats, so a change in the order of operations can fail it even where the result
// is mathematically the same.
TEST(MathVector, NormalisingAtOrBelowThresholdGivesZero) {
    // 1e-5 along x is exactly the threshold: the length must be strictly above it to normalise.
    EXPECT_EQ(Vector3(1e-5f, 0.0f, 0.0f).Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector3(0.0f, 0.0f, 5e-6f).Normalized(), Vector3::Zero());
    // The length is about 7.8e-6, below the threshold.
    EXPECT_EQ(Vector2(7e-6f, 7e-6f * 0.5f).Normalized(), Vector2::Zero());
    EXPECT_EQ(Vector4(0.0f, 0.0f, 0.0f, 1e-5f).Normalized(), Vector4::Zero());

    Vector3 justAbove(1.1e-5f, 0.0f, 0.0f);
    EXPECT_EQ(justAbove.Normalized(), Vector3(1.0f, 0.0f, 0.0f));
    // Neither component is above 1e-5, but the length is; the threshold applies to the length.
    Vector3 diagonal(1e-5f, 1e-5f, 0.0f);  // length 1.41e-5
    EXPECT_NEAR(diagonal.Normalized().Magnitude(), 1.0f, 1e-6f);

    Vector3 inPlace(3.0f, 0.0f, 4.0f);
    inPlace.Normalize();
    EXPECT_EQ(inPlace, Vector3(0.6f, 0.0f, 0.8f));
    // In place, too short a vector is set to zero rather than left as it was.
    Vector3 tiny(1e-6f, 0.0f, 0.0f);
    tiny.Normalize();
    EXPECT_EQ(tiny, Vector3::Zero());
}

TEST(MathVector, NormalisedDividesByTheMagnitude) {
    // Bits matter to the simulation: each component is divided by the length, not multiplied by
    // its reciprocal.
    Vector3 v(0.3f, -1.7f, 2.9f);
    float mag = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    Vector3 n = v.Normalized();
    EXPECT_EQ(n.x, v.x / mag);
    EXPECT_EQ(n.y, v.y / mag);
    EXPECT_EQ(n.z, v.z / mag);
    EXPECT_EQ(v.Magnitude(), mag);
    // Float addition is not associative, so the brackets state the order in which the terms must
    // be summed.
    EXPECT_EQ(Vector3::Dot(v, v), (v.x * v.x + v.y * v.y) + v.z * v.z);
}

TEST(MathVector, CrossIsLeftHanded) {
    struct Case {
        Vector3 a, b, expected;
    };
    // The first three go round the cycle right, up, forward; the next three swap the operands and
    // so change sign. The last works out as (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
    const Case cases[] = {
        {Vector3::Right(), Vector3::Up(), Vector3::Forward()},
        {Vector3::Up(), Vector3::Forward(), Vector3::Right()},
        {Vector3::Forward(), Vector3::Right(), Vector3::Up()},
        {Vector3::Up(), Vector3::Right(), Vector3::Back()},
        {Vector3::Forward(), Vector3::Up(), Vector3::Left()},
        {Vector3::Right(), Vector3::Forward(), Vector3::Down()},
        {Vector3(1.0f, 2.0f, 3.0f), Vector3(4.0f, 5.0f, 6.0f), Vector3(-3.0f, 6.0f, -3.0f)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vector3::Cross(c.a, c.b), c.expected);
    }
}

TEST(MathVector, ProjectReflectAndAngle) {
    Vector3 v(3.0f, 4.0f, 5.0f);
    // The target need not be of unit length: the dot product 8 over the squared length 4 gives 2,
    // times (0, 2, 0) is (0, 4, 0).
    EXPECT_EQ(Vector3::Project(v, Vector3(0.0f, 2.0f, 0.0f)), Vector3(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3(0.0f, 2.0f, 0.0f)), Vector3(3.0f, 0.0f, 5.0f));
    // A zero target would mean dividing by zero; the answer is the zero vector.
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::Reflect(Vector3(1.0f, -1.0f, 0.0f), Vector3::Up()), Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_NEAR(Vector3::Angle(Vector3::Right(), Vector3(1.0f, 1.0f, 0.0f)), 45.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::Right(), Vector3::Left()), 180.0f, 1e-4f);
    // An angle to a zero vector is undefined and is reported as 0, not NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Left()), 0.0f);
    EXPECT_NEAR(Vector2::Angle(Vector2::Up(), Vector2::Right()), 90.0f, 1e-4f);
}

TEST(MathVector, LerpClampsAndMoveTowardsStopsAtTarget) {
    Vector3 a(0.0f, 0.0f, 0.0f);
    Vector3 b(10.0f, -10.0f, 4.0f);
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(20.0f, -20.0f, 8.0f));
    // The target is 5 away and the step is 10, so the move ends on the target instead of passing
    // it.
    EXPECT_EQ(Vector3::MoveTowards(a, Vector3(3.0f, 0.0f, 4.0f), 10.0f), Vector3(3.0f, 0.0f, 4.0f));
    // A step of 2.5 covers half of the distance of 5.
    EXPECT_EQ(Vector3::MoveTowards(a, Vector3(3.0f, 0.0f, 4.0f), 2.5f), Vector3(1.5f, 0.0f, 2.0f));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.0f, 0.0f, 10.0f), 2.0f), Vector3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.0f, 0.0f, 1.0f), 2.0f), Vector3(0.0f, 0.0f, 1.0f));
}

TEST(MathVector, ConversionsBetweenSizes) {
    Vector3 v3(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(Vector2(v3), Vector2(1.0f, 2.0f));
    EXPECT_EQ(Vector3(Vector2(1.0f, 2.0f)), Vector3(1.0f, 2.0f, 0.0f));
    // The added w is 0, so a matrix would treat the result as a direction; a point needs w = 1
    // given explicitly.
    EXPECT_EQ(Vector4(v3), Vector4(1.0f, 2.0f, 3.0f, 0.0f));
    EXPECT_EQ(Vector3(Vector4(1.0f, 2.0f, 3.0f, 4.0f)), v3);
    EXPECT_EQ(v3[0] + v3[1] + v3[2], 6.0f);
}

TEST(MathScalar, EngineSemantics) {
    // Zero counts as positive, so the result is never 0 here.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // Equal ends would divide by zero; the result is 0.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    // Unlike fmod, which would keep the sign and give -1, the result stays within 0 to 3.
    EXPECT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    // Three up to the end and one back leaves 2.
    EXPECT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    EXPECT_EQ(Mathf::MoveTowards(1.0f, 5.0f, 1.5f), 2.5f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The sum rounds to the next float above 1, about 1.2e-7 away.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    // Half-way values round to even.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.1f), 1);
    EXPECT_EQ(Mathf::Rad2Deg, 57.29578f);
    EXPECT_EQ(Mathf::Deg2Rad * 180.0f, Mathf::PI);
}

}  // namespace
}  // namespace zp
