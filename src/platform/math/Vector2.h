// Two-component float vector (screen points, table-plane offsets, UI sizes) with the engine's
// semantics: exact ==, normalising a vector of length <= 1e-5 gives zero. A plain value type.
#pragma once

#include <cassert>

#include "platform/math/Mathf.h"

namespace zp {

// A declaration is enough for the reference parameter below, and Vector3.h includes this header,
// so including it here would be circular.
struct Vector3;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float xIn, float yIn) : x(xIn), y(yIn) {}
    // Drops z; defined in Vector3.h.
    constexpr explicit Vector2(const Vector3& v);

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    // The range is checked by assert alone; with NDEBUG defined, every index other than 0 selects
    // y.
    float& operator[](int i) {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Declared here and defined after the free operators, which its body needs; the same goes for
    // Distance, ClampMagnitude and MoveTowards.
    inline Vector2 Normalized() const;
    void Normalize() { *this = Normalized(); }

    inline static float Distance(const Vector2& a, const Vector2& b);
    // t outside [0, 1] extrapolates along the line. At t = 1 rounding can leave the result
    // slightly off b.
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    inline static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    inline static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(const Vector2& from, const Vector2& to) {
        // One square root of the product gives the product of both lengths. For (1, 0) and (0, 2)
        // it is 2, the dot product is 0 and the angle is 90.
        float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denominator < 1e-15f) {
            return 0.0f;
        }
        // Rounding can carry the quotient just past 1 for parallel vectors, where acos would
        // return NaN.
        float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    // Signed angle in degrees, positive anticlockwise from `from` to `to`.
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        // This is the z component of the cross product: 1 from (1, 0) to (0, 1), giving +90, and
        // -1 the other way round.
        float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
        return Angle(from, to) * sign;
    }
    // A quarter turn anticlockwise with the length kept: (1, 0) becomes (0, 1).
    static Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }

    Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float d) {
        x *= d;
        y *= d;
        return *this;
    }
    Vector2& operator/=(float d) {
        x /= d;
        y /= d;
        return *this;
    }
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(const Vector2& a) {
    return {-a.x, -a.y};
}
constexpr Vector2 operator*(const Vector2& a, float d) {
    return {a.x * d, a.y * d};
}
constexpr Vector2 operator*(float d, const Vector2& a) {
    return {a.x * d, a.y * d};
}
constexpr Vector2 operator/(const Vector2& a, float d) {
    return {a.x / d, a.y / d};
}
// Follows float rules: 0 equals -0, and a vector holding a NaN is unequal even to itself.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

// (3, 4) has length 5 and gives (0.6, 0.8). The cutoff avoids dividing by zero and scaling up
// rounding noise.
inline Vector2 Vector2::Normalized() const {
    float mag = Magnitude();
    if (mag > 1e-5f) {
        return *this / mag;
    }
    return Zero();
}

inline float Vector2::Distance(const Vector2& a, const Vector2& b) {
    return (a - b).Magnitude();
}

inline Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    // Comparing squares saves the square root for vectors already within the limit. (3, 4) limited
    // to 2 has 25 > 4 and becomes (1.2, 1.6).
    if (v.SqrMagnitude() > maxLength * maxLength) {
        return v.Normalized() * maxLength;
    }
    return v;
}

inline Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    Vector2 toVector = target - current;
    float sqDist = toVector.SqrMagnitude();
    // Returning target itself prevents overshoot and lands on it exactly, without rounding; the
    // zero test also avoids 0 / 0 below. A negative maxDistanceDelta skips the distance test and
    // moves away from target. From (0, 0) towards (3, 4) by 2, 25 > 4, so the result is (1.2,
    // 1.6).
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    float dist = std::sqrt(sqDist);
    return current + toVector / dist * maxDistanceDelta;
}

}  // namespace zp
