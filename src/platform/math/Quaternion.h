// Unit quaternion for orientations, with the engine's conventions: a * b applies b first, Euler
// angles in degrees applied z, then x, then y, and LookRotation points +z along the forward vector.
// A plain value type; the default value is the identity rotation.
#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace zp {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xIn, float yIn, float zIn, float wIn) : x(xIn), y(yIn), z(zIn), w(wIn) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // The rotation by zDeg about z, then xDeg about x, then yDeg about y (world axes).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& eulerDeg) { return Euler(eulerDeg.x, eulerDeg.y, eulerDeg.z); }
    // angleDeg about axis (normalised here); the identity for a zero axis.
    static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
    // The rotation taking +z to forward with +y as near to up as it can be; the identity for a zero
    // forward. When up is parallel to forward, the shortest rotation from +z to forward is used.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    // The shortest rotation taking the direction from to the direction to.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // The rotation whose matrix has the given columns (an orthonormal, left-handed basis).
    static Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward);

    // The conjugate: the inverse rotation of a unit quaternion.
    static constexpr Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two orientations, 0 when they (nearly) agree.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Spherical interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Unit length; the identity when q is (nearly) zero.
    static Quaternion Normalize(const Quaternion& q);
    Quaternion Normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    // Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
    Vector3 EulerAngles() const;
    // The angle in degrees (0..360) and unit axis; the axis is +x for the identity.
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;

    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
};

// Composition: (a * b) * v == a * (b * v).
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// The entries of q's 3x3 rotation matrix, computed once in this order, so that rotating a vector and
// building the matrix (Matrix4x4::Rotate) give the same bits.
struct QuaternionRotationTerms {
    float m00, m01, m02, m10, m11, m12, m20, m21, m22;

    constexpr explicit QuaternionRotationTerms(const Quaternion& q)
        : m00(0.0f), m01(0.0f), m02(0.0f), m10(0.0f), m11(0.0f), m12(0.0f), m20(0.0f), m21(0.0f), m22(0.0f) {
        float x2 = q.x * 2.0f;
        float y2 = q.y * 2.0f;
        float z2 = q.z * 2.0f;
        float xx = q.x * x2;
        float yy = q.y * y2;
        float zz = q.z * z2;
        float xy = q.x * y2;
        float xz = q.x * z2;
        float yz = q.y * z2;
        float wx = q.w * x2;
        float wy = q.w * y2;
        float wz = q.w * z2;
        m00 = 1.0f - (yy + zz);
        m01 = xy - wz;
        m02 = xz + wy;
        m10 = xy + wz;
        m11 = 1.0f - (xx + zz);
        m12 = yz - wx;
        m20 = xz - wy;
        m21 = yz + wx;
        m22 = 1.0f - (xx + yy);
    }
};

// Rotates v by q (through the rotation matrix of q, term by term in this order).
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const QuaternionRotationTerms r(q);
    return {r.m00 * v.x + r.m01 * v.y + r.m02 * v.z, r.m10 * v.x + r.m11 * v.y + r.m12 * v.z,
            r.m20 * v.x + r.m21 * v.y + r.m22 * v.z};
}

// Exact component-wise comparison (q and -q are the same rotation but compare unequal).
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

}  // namespace zp
