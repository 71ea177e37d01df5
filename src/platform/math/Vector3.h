// Three-component float vector: positions, directions, velocities and spins in a y-up, left-handed
// space. Hot operations stay inline and evaluate in the order written (x, then y, then z, summed left
// to right), because the table simulation depends on their exact bits. A plain value type.
#pragma once

#include <cassert>

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"

namespace zp {

// Named only by reference in this header, so the full type is not needed here.
struct Vector4;

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float xIn, float yIn, float zIn) : x(xIn), y(yIn), z(zIn) {}
    // Lets a two-element brace list stand for a vector with z = 0.
    constexpr Vector3(float xIn, float yIn) : x(xIn), y(yIn), z(0.0f) {}
    // z = 0.
    constexpr explicit Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
    // Drops w; defined in Vector4.h.
    constexpr explicit Vector3(const Vector4& v);

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    // With NDEBUG defined the assert is gone, and an index other than 0 or 1 selects z.
    float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    // a.x*b.x + a.y*b.y + a.z*b.z, summed left to right.
    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Left-handed: Cross(Right, Up) = Forward.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // Swapping a and b negates the result, so argument order decides handedness:
        // Quaternion::LookRotation relies on Cross(up, forward) pointing right. Parallel inputs
        // give zero, which it uses to detect an unusable up.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Enough for comparing lengths, without the square root; compare it with a squared limit.
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // The unit vector, or zero when the length is 1e-5 or less.
    inline Vector3 Normalized() const;
    void Normalize() { *this = Normalized(); }

    // Like Normalized, ClampMagnitude and MoveTowards, defined after the free operators that its
    // body uses.
    inline static float Distance(const Vector3& a, const Vector3& b);
    // t is not limited, so 2 gives the point as far beyond b as b is from a.
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Taken per component, so the result may equal neither input: (1, 5, 2) and (3, 4, 2) give (1,
    // 4, 2). With Max it yields the corners of a box around both points.
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    inline static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    inline static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to) {
        // The product of both lengths from a single square root; the test below keeps a zero
        // vector out of the division.
        float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denominator < 1e-15f) {
            return 0.0f;
        }
        // Keeps a quotient rounded just outside [-1, 1] from turning into NaN in acos.
        float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    // Angle in degrees, signed by which way Cross(from, to) points along axis.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        float angle = Angle(from, to);
        // axis affects only the sign, so it need not be unit length. From Forward to Right the
        // cross product is (0, 1, 0), so about Up the angle is +90 and about Down it is -90.
        float sign = Mathf::Sign(Dot(axis, Cross(from, to)));
        return angle * sign;
    }
    // v projected onto the line along onNormal; zero when onNormal is zero.
    inline static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // v with its part along planeNormal removed.
    inline static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // inDirection mirrored in the plane with unit normal inNormal.
    inline static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);

    Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    // d is passed by value, so v *= v.x scales all three components by the old x, even though x is
    // overwritten first.
    Vector3& operator*=(float d) {
        x *= d;
        y *= d;
        z *= d;
        return *this;
    }
    Vector3& operator/=(float d) {
        x /= d;
        y /= d;
        z /= d;
        return *this;
    }
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& a) {
    return {-a.x, -a.y, -a.z};
}
constexpr Vector3 operator*(const Vector3& a, float d) {
    return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator*(float d, const Vector3& a) {
    return {a.x * d, a.y * d, a.z * d};
}
// Divides each component rather than multiplying by 1 / d, which can round differently and so
// change the bits.
constexpr Vector3 operator/(const Vector3& a, float d) {
    return {a.x / d, a.y / d, a.z / d};
}
// No tolerance is applied, so values computed along different routes may differ in the last bit.
// Comparing a Normalized result with Zero() is reliable, because short vectors come back as exact
// zeros.
constexpr bool operator==(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}

// Defined here because Vector3 is incomplete in Vector2.h; code that converts a Vector3 to a
// Vector2 has to include this header.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

inline Vector3 Vector3::Normalized() const {
    float mag = Magnitude();
    // A NaN length fails this test too, so such a vector becomes zero instead of spreading NaN.
    if (mag > 1e-5f) {
        return *this / mag;
    }
    return Zero();
}

inline float Vector3::Distance(const Vector3& a, const Vector3& b) {
    return (a - b).Magnitude();
}

inline Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    // The square root is taken only when the limit is exceeded. The shortened vector goes through
    // Normalized, so one of length 1e-5 or less that still exceeds maxLength becomes zero.
    if (v.SqrMagnitude() > maxLength * maxLength) {
        return v.Normalized() * maxLength;
    }
    return v;
}

inline Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 toVector = target - current;
    float sqDist = toVector.SqrMagnitude();
    // Within reach, target is returned as it is, so repeated steps end exactly on it and a later
    // comparison with == succeeds. Equal points also leave here, before the division by dist. A
    // negative maxDistanceDelta fails the second test and backs away from target.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    float dist = std::sqrt(sqDist);
    return current + toVector / dist * maxDistanceDelta;
}

// Dividing by the squared length means onNormal need not be unit length. Projecting (3, 4, 0) onto
// (2, 0, 0): sqrMag = 4, dot = 6, and x is 2 * 6 / 4 = 3, giving (3, 0, 0).
inline Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) {
        return Zero();
    }
    float dot = Dot(v, onNormal);
    return {onNormal.x * dot / sqrMag, onNormal.y * dot / sqrMag, onNormal.z * dot / sqrMag};
}

// Subtracts what Project would return, so planeNormal may have any usable length: (3, 4, 0) with
// normal (2, 0, 0) leaves (0, 4, 0). A normal too short to define a plane leaves v unchanged.
inline Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    float sqrMag = Dot(planeNormal, planeNormal);
    if (sqrMag < Mathf::Epsilon) {
        return v;
    }
    float dot = Dot(v, planeNormal);
    return {v.x - planeNormal.x * dot / sqrMag, v.y - planeNormal.y * dot / sqrMag,
            v.z - planeNormal.z * dot / sqrMag};
}

// inNormal is not normalised here, and another length would scale the correction by its square.
// (1, -1, 0) against (0, 1, 0) has dot product -1 and factor 2, giving (1, 1, 0). Negating the
// normal changes nothing, since factor changes sign with it.
inline Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    float factor = -2.0f * Dot(inNormal, inDirection);
    return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y,
            factor * inNormal.z + inDirection.z};
}

}  // namespace zp
