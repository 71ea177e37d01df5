// Quaternions and matrices: Euler order, look rotation, slerp, element layout and inversion.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Math.h"

namespace zp {
namespace {

// Checks rotations and matrices mostly by what they do to known vectors, since one rotation can be
// written in several ways. The helpers here compare vectors and matrices element by element and
// quaternions regardless of sign, each within a tolerance. The quaternion tests fix the turning
// direction and the Euler order first; the matrix tests then build on quaternions, comparing
// matrix columns and products with the same rotation applied directly. The projection test stands
// apart and maps corners of the view volume.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol) << "x";
    EXPECT_NEAR(a.y, b.y, tol) << "y";
    EXPECT_NEAR(a.z, b.z, tol) << "z";
}

// q and -q are the same rotation.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float tol = 1e-5f) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so 1 or
    // -1 means equal. The default tolerance of 1e-5 lets about half a degree through, which is why
    // many tests also compare rotated vectors. A result that is not of unit length fails here too.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1.0f, tol)
        << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y << ", "
        << b.z << ", " << b.w << ")";
}

// The index in the message is row + 4 * column, so element 13 is row 1, column 3.
void ExpectNear(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a.m[i], b.m[i], tol) << "element " << i;
    }
}

TEST(MathQuaternion, AngleAxisTurnsClockwiseSeenFromAbove) {
    // Left-handed, y up: a quarter turn about +y takes forward to right.
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::Up()) * Vector3::Forward(), Vector3::Right());
    // Together with the turn above, these two complete the cycle: a positive quarter turn about
    // right takes up to forward, and one about forward takes right to up.
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::Right()) * Vector3::Up(), Vector3::Forward());
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::Forward()) * Vector3::Right(), Vector3::Up());
    // The axis need not be of unit length; a zero axis is no rotation.
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3(0.0f, 5.0f, 0.0f)) * Vector3::Forward(),
               Vector3::Right());
    EXPECT_EQ(Quaternion::AngleAxis(90.0f, Vector3::Zero()), Quaternion::Identity());
}

TEST(MathQuaternion, EulerAppliesZThenXThenY) {
    // Covers angles below 0 and above 180, and an x of 90, where the y and z turns act about the
    // same axis.
    const Vector3 euler[] = {{90.0f, 90.0f, 0.0f}, {30.0f, 45.0f, 60.0f}, {-20.0f, 200.0f, 10.0f},
                             {10.0f, 0.0f, 80.0f}, {0.0f, 0.0f, 0.0f},    {300.0f, 15.0f, 170.0f}};
    const Vector3 probe(0.3f, -0.5f, 0.8f);
    for (const Vector3& e : euler) {
        // In a product the rightmost factor acts on the vector first, so z stands last and y
        // first.
        Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::Up()) *
                              Quaternion::AngleAxis(e.x, Vector3::Right()) *
                              Quaternion::AngleAxis(e.z, Vector3::Forward());
        Quaternion q = Quaternion::Euler(e);
        ExpectSameRotation(q, composed);
        ExpectNear(q * probe, composed * probe);
        // Applying the three turns one after another to a vector gives the same.
        Vector3 stepwise = Quaternion::AngleAxis(e.z, Vector3::Forward()) * probe;
        stepwise = Quaternion::AngleAxis(e.x, Vector3::Right()) * stepwise;
        stepwise = Quaternion::AngleAxis(e.y, Vector3::Up()) * stepwise;
        ExpectNear(q * probe, stepwise);
    }
    // Euler(90, 90, 0): the x turn lifts forward to down, the y turn leaves it there; right goes to back.
    ExpectNear(Quaternion::Euler(90.0f, 90.0f, 0.0f) * Vector3::Forward(), Vector3::Down());
    // The x turn leaves right alone, as it is its own axis; the quarter turn about up then takes
    // right to back.
    ExpectNear(Quaternion::Euler(90.0f, 90.0f, 0.0f) * Vector3::Right(), Vector3::Back());
}

TEST(MathQuaternion, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 in;
        Vector3 expected;  // in [0, 360)
    };
    // Negative inputs come back with 360 added: -20 becomes 340 and -90 becomes 270.
    const Case cases[] = {
        {{30.0f, 45.0f, 60.0f}, {30.0f, 45.0f, 60.0f}}, {{-20.0f, 200.0f, 10.0f}, {340.0f, 200.0f, 10.0f}},
        {{0.0f, -90.0f, 0.0f}, {0.0f, 270.0f, 0.0f}},   {{10.0f, 0.0f, 350.0f}, {10.0f, 0.0f, 350.0f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Vector3 out = Quaternion::Euler(c.in).EulerAngles();
        // The comparison is in degrees and does not wrap, so a result of 359.999 where 0 is
        // expected would fail.
        ExpectNear(out, c.expected, 2e-3f);
        ExpectSameRotation(Quaternion::Euler(out), Quaternion::Euler(c.in));
    }
    // Gimbal lock: the angles may differ but the rotation must not.
    const Vector3 locked[] = {{90.0f, 90.0f, 0.0f}, {90.0f, 30.0f, 20.0f}, {-90.0f, 10.0f, 50.0f}};
    // With x at 90 the z turn becomes a turn about y in the opposite sense, so just y minus z
    // counts: (90, 30, 20) and (90, 10, 0) are the same rotation. That is why the angles are
    // checked for range and the rotation for equality.
    for (const Vector3& e : locked) {
        Vector3 out = Quaternion::Euler(e).EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(out[i], 0.0f);
            // The upper end is excluded, so a full turn has to be reported as 0.
            EXPECT_LT(out[i], 360.0f);
        }
        ExpectSameRotation(Quaternion::Euler(out), Quaternion::Euler(e), 1e-4f);
    }
}

TEST(MathQuaternion, LookRotationPointsForwardWithUpNearUp) {
    const Vector3 forwards[] = {
        {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -3.0f}, {1.0f, 2.0f, -0.5f}};
    for (const Vector3& f : forwards) {
        Quaternion q = Quaternion::LookRotation(f);
        // The direction need not be of unit length: (0, 0, -3) must give the same as (0, 0, -1).
        ExpectNear(q * Vector3::Forward(), f.Normalized());
        Vector3 up = q * Vector3::Up();
        EXPECT_NEAR(Vector3::Dot(up, f.Normalized()), 0.0f, 1e-5f);
        // A right angle to forward alone would also allow an upside-down result; the sign rules
        // that out.
        EXPECT_GT(up.y, 0.0f);
        // Right stays horizontal when up is the world's up.
        EXPECT_NEAR((q * Vector3::Right()).y, 0.0f, 1e-5f);
    }
    ExpectSameRotation(Quaternion::LookRotation(Vector3::Right()),
                       Quaternion::AngleAxis(90.0f, Vector3::Up()));
    // A zero direction has nothing to look along and gives no rotation.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // Up parallel to forward still looks the right way.
    ExpectNear(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up());
    ExpectNear(Quaternion::LookRotation(Vector3::Down()) * Vector3::Forward(), Vector3::Down());
}

TEST(MathQuaternion, FromToRotation) {
    // The pairs cover unequal lengths, a general case, two opposite pairs and one of equal
    // directions. Opposite directions have a zero cross product and so no single axis. Using both
    // z and x means that one fixed substitute axis parallel to either of them would fail.
    const Vector3 pairs[][2] = {{{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}},
                                {{1.0f, 2.0f, 3.0f}, {-3.0f, 0.5f, 1.0f}},
                                {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}},
                                {{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
                                {{0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}};
    for (const auto& p : pairs) {
        // Tests just where the first direction lands, since for opposite directions many half
        // turns are right.
        ExpectNear(Quaternion::FromToRotation(p[0], p[1]) * p[0].Normalized(), p[1].Normalized());
    }
}

TEST(MathQuaternion, SlerpEndpointsAndMidpoint) {
    Quaternion a = Quaternion::AngleAxis(10.0f, Vector3::Up());
    // The two are 100 degrees apart about one axis, so the expected angle is 10 + 100 * t: 60 at
    // one half and 35 at one quarter.
    Quaternion b = Quaternion::AngleAxis(110.0f, Vector3::Up());
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.0f), a);
    ExpectSameRotation(Quaternion::Slerp(a, b, 1.0f), b);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(60.0f, Vector3::Up()));
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(35.0f, Vector3::Up()));
    // t is clamped.
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);
    ExpectSameRotation(Quaternion::Slerp(a, b, -1.0f), a);
    // The shorter arc even when b is given with the opposite sign.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    ExpectSameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::AngleAxis(60.0f, Vector3::Up()));
    // Halfway, a normalised straight blend lies on the arc's midpoint, so it agrees with Slerp; at
    // t = 0.25 the two would differ.
    ExpectSameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::AngleAxis(60.0f, Vector3::Up()));
    EXPECT_NEAR(Quaternion::Angle(a, b), 100.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(a, a), 0.0f);
}

TEST(MathQuaternion, InverseAndAngleAxisRoundTrip) {
    Quaternion q = Quaternion::Euler(25.0f, -70.0f, 140.0f);
    Vector3 v(1.0f, 2.0f, 3.0f);
    ExpectNear(Quaternion::Inverse(q) * (q * v), v);
    ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::Identity());

    float angle = 0.0f;
    Vector3 axis;
    Quaternion::AngleAxis(72.0f, Vector3(1.0f, 1.0f, 0.0f)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 72.0f, 1e-3f);
    ExpectNear(axis, Vector3(1.0f, 1.0f, 0.0f).Normalized());
    // No turn has no axis of its own; right is the agreed answer, so callers still get a unit
    // vector.
    Quaternion::Identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::Right());
}

TEST(MathMatrix, ElementLayoutIsRowPlusFourTimesColumn) {
    // A translation sits in the last column, elements 12 to 14, with row 3 left at 0, 0, 0, 1.
    Matrix4x4 t = Matrix4x4::Translate(Vector3(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(t.m[12], 5.0f);
    EXPECT_EQ(t.m[13], 6.0f);
    EXPECT_EQ(t.m[14], 7.0f);
    EXPECT_EQ(t(0, 3), 5.0f);
    EXPECT_EQ(t(2, 3), 7.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(5.0f, 6.0f, 7.0f, 1.0f));
    EXPECT_EQ(t.GetRow(0), Vector4(1.0f, 0.0f, 0.0f, 5.0f));
    EXPECT_EQ(t.GetPosition(), Vector3(5.0f, 6.0f, 7.0f));

    // Each element read from this matrix is written first, so the checks do not depend on what a
    // default matrix holds.
    Matrix4x4 s;
    s(1, 2) = 9.0f;
    EXPECT_EQ(s.m[1 + 4 * 2], 9.0f);
    // A row is spread through the array in steps of four: row 3 is elements 3, 7, 11 and 15.
    s.SetRow(3, Vector4(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(s.m[3], 1.0f);
    EXPECT_EQ(s.m[15], 4.0f);
    s.SetColumn(0, Vector4(8.0f, 7.0f, 6.0f, 5.0f));
    EXPECT_EQ(s.m[2], 6.0f);
    // Element (2, 0), just set to 6 by the column write, moves to (0, 2).
    EXPECT_EQ(s.Transpose()(0, 2), 6.0f);

    // The rotation's columns are the rotated axes.
    Quaternion q = Quaternion::Euler(20.0f, 50.0f, -30.0f);
    Matrix4x4 r = Matrix4x4::Rotate(q);
    EXPECT_EQ(Vector3(r.GetColumn(0)), q * Vector3::Right());
    EXPECT_EQ(Vector3(r.GetColumn(1)), q * Vector3::Up());
    EXPECT_EQ(Vector3(r.GetColumn(2)), q * Vector3::Forward());
}

TEST(MathMatrix, TrsInverseAndPointVersusVector) {
    Vector3 pos(3.0f, -2.0f, 10.0f);
    Quaternion rot = Quaternion::Euler(15.0f, 80.0f, -40.0f);
    Vector3 scale(2.0f, 0.5f, 3.0f);
    Matrix4x4 trs = Matrix4x4::TRS(pos, rot, scale);
    ExpectNear(trs * trs.Inverse(), Matrix4x4::Identity());
    ExpectNear(trs.Inverse() * trs, Matrix4x4::Identity());
    // Scale acts first, then the rotation, then the move; another order would turn or stretch the
    // translation.
    ExpectNear(trs, Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale));
    // The determinant is the product of the scales, 2 * 0.5 * 3 = 3; rotation contributes 1 and
    // translation nothing.
    EXPECT_NEAR(trs.Determinant(), 3.0f, 1e-5f);

    Vector3 p(1.0f, 1.0f, 1.0f);
    ExpectNear(trs.MultiplyPoint3x4(p), rot * Vector3::Scale(p, scale) + pos);
    // The last row is 0, 0, 0, 1, so w stays 1 and the full version's division by it changes
    // nothing.
    ExpectNear(trs.MultiplyPoint(p), trs.MultiplyPoint3x4(p));
    // Directions take the scale and rotation but not the position.
    ExpectNear(trs.MultiplyVector(p), rot * Vector3::Scale(p, scale));
    ExpectNear(Vector3(trs * Vector4(p, 1.0f)), trs.MultiplyPoint3x4(p));
    ExpectNear(trs.Inverse().MultiplyPoint3x4(trs.MultiplyPoint3x4(p)), p);

    ExpectSameRotation(Matrix4x4::Rotate(rot).Rotation(), rot);
    ExpectNear(trs.LossyScale(), scale);
    // A scale of 0 on y flattens space and makes the determinant 0. No inverse exists, and the
    // zero matrix is returned for it.
    EXPECT_EQ(Matrix4x4::Scale(Vector3(1.0f, 0.0f, 1.0f)).Inverse(), Matrix4x4::Zero());
}

TEST(MathMatrix, QuaternionMatrixQuaternionRoundTrip) {
    // Include turns near 180 degrees, where the trace is negative.
    const Quaternion rotations[] = {
        Quaternion::Identity(),
        Quaternion::Euler(30.0f, 45.0f, 60.0f),
        Quaternion::AngleAxis(179.9f, Vector3(1.0f, 0.2f, 0.0f)),
        Quaternion::AngleAxis(180.0f, Vector3::Up()),
        Quaternion::AngleAxis(180.0f, Vector3::Forward()),
        Quaternion::AngleAxis(-120.0f, Vector3(-1.0f, 1.0f, 1.0f)),
    };
    // At 180 degrees w is 0 and the trace, 4 * w * w - 1, is -1, so a conversion that divides by w
    // breaks down. The turns about x, y and z each make another component the largest, so each
    // such branch is needed.
    for (const Quaternion& q : rotations) {
        ExpectSameRotation(Matrix4x4::Rotate(q).Rotation(), q);
        // A translation and a scale of 1 must not disturb the rotation read back.
        ExpectSameRotation(Matrix4x4::TRS(Vector3(1.0f, 2.0f, 3.0f), q, Vector3::One()).Rotation(), q);
    }
}

TEST(MathMatrix, ProjectionsMapTheViewVolumeToClipSpace) {
    // The view looks along negative z: the near plane at z = -0.5 maps to -1 and the far plane at
    // z = -10 maps to 1.
    Matrix4x4 ortho = Matrix4x4::Ortho(-4.0f, 4.0f, -2.0f, 2.0f, 0.5f, 10.0f);
    ExpectNear(ortho.MultiplyPoint(Vector3(4.0f, 2.0f, -0.5f)), Vector3(1.0f, 1.0f, -1.0f));
    ExpectNear(ortho.MultiplyPoint(Vector3(-4.0f, -2.0f, -10.0f)), Vector3(-1.0f, -1.0f, 1.0f));

    // An aspect of 2 makes the view twice as wide as it is high. At depth 5 the right edge is
    // therefore at x = 10 and the top at y = 5, and both map to 1.
    Matrix4x4 persp = Matrix4x4::Perspective(90.0f, 2.0f, 1.0f, 100.0f);
    ExpectNear(persp.MultiplyPoint(Vector3(0.0f, 0.0f, -1.0f)), Vector3(0.0f, 0.0f, -1.0f));
    ExpectNear(persp.MultiplyPoint(Vector3(0.0f, 0.0f, -100.0f)), Vector3(0.0f, 0.0f, 1.0f), 1e-4f);
    // With a 90 degree vertical field the top edge at depth d is at height d.
    ExpectNear(persp.MultiplyPoint(Vector3(10.0f, 5.0f, -5.0f)),
               Vector3(1.0f, 1.0f, persp.MultiplyPoint(Vector3(0.0f, 0.0f, -5.0f)).z));
}

}  // namespace
}  // namespace zp
