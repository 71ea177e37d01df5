// Four-component float vector: homogeneous points, matrix rows and columns, shader parameters.
// A plain value type with exact ==; conversions to and from Vector3 are explicit.
#pragma once

#include <cassert>

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace zp {

// Arithmetic, length, distance and angle treat w like the other three components, so w counts
// towards the result. Subtracting two points that both have w = 1 gives w = 0, a direction, and
// Distance between them equals the 3D distance.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float xIn, float yIn, float zIn, float wIn) : x(xIn), y(yIn), z(zIn), w(wIn) {}
    constexpr Vector4(float xIn, float yIn, float zIn) : x(xIn), y(yIn), z(zIn), w(0.0f) {}
    // w = 0 by default (a direction); pass 1 for a point.
    constexpr explicit Vector4(const Vector3& v, float wIn = 0.0f) : x(v.x), y(v.y), z(v.z), w(wIn) {}
    constexpr explicit Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
    constexpr Vector3 Xyz() const { return {x, y, z}; }

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Picks the member by comparison, so nothing depends on how the fields lie in memory. With
    // NDEBUG defined the assert vanishes and an index outside 0 to 3 lands on w.
    float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    static float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z + w * w); }
    inline Vector4 Normalized() const;
    void Normalize() { *this = Normalized(); }

    inline static float Distance(const Vector4& a, const Vector4& b);
    // A t outside 0 to 1 extrapolates: from 2 to 6 with t = 1.5 gives 8. At t = 1 the result can
    // differ from b in the last bit, because b is rebuilt from a difference.
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    inline static Vector4 ClampMagnitude(const Vector4& v, float maxLength);
    inline static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    // Unsigned angle in degrees between the two 4-vectors, 0 when either is (nearly) zero.
    static float Angle(const Vector4& from, const Vector4& to) {
        // One root of the product replaces two roots: squared lengths 4 and 9 give 6, the product
        // of lengths 2 and 3. The threshold below therefore applies to that product, not to either
        // length.
        float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denominator < 1e-15f) {
            return 0.0f;
        }
        // Rounding can push the quotient of parallel vectors just past 1, where acos would return
        // NaN.
        float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }

    Vector4& operator+=(const Vector4& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    Vector4& operator-=(const Vector4& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    Vector4& operator*=(float d) {
        x *= d;
        y *= d;
        z *= d;
        w *= d;
        return *this;
    }
    Vector4& operator/=(float d) {
        x /= d;
        y /= d;
        z /= d;
        w /= d;
        return *this;
    }
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
constexpr Vector4 operator*(const Vector4& a, float d) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator*(float d, const Vector4& a) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
// The divisor is not tested here; zero gives infinities or NaN, so Normalized checks the length
// before dividing.
constexpr Vector4 operator/(const Vector4& a, float d) {
    return {a.x / d, a.y / d, a.z / d, a.w / d};
}
constexpr bool operator==(const Vector4& a, const Vector4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
// Being the negation of ==, this is true for a vector holding NaN even when compared with itself.
constexpr bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

// Defined here because it needs the complete Vector4. It drops w without dividing by it: (2, 4, 6,
// 2) becomes (2, 4, 6), not (1, 2, 3).
constexpr Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}

inline Vector4 Vector4::Normalized() const {
    float mag = Magnitude();
    // A length of 1e-5 or less, or a NaN length, fails this test and gives Zero instead of a
    // division by almost nothing. (0, 3, 0, 4) has length 5 and gives (0, 0.6, 0, 0.8).
    if (mag > 1e-5f) {
        return *this / mag;
    }
    return Zero();
}

inline float Vector4::Distance(const Vector4& a, const Vector4& b) {
    return (a - b).Magnitude();
}

inline Vector4 Vector4::ClampMagnitude(const Vector4& v, float maxLength) {
    // Comparing squares spares the root for vectors already short enough, which come back
    // unchanged. (3, 0, 0, 4) with a limit of 2 has 25 > 4 and becomes (1.2, 0, 0, 1.6).
    if (v.SqrMagnitude() > maxLength * maxLength) {
        return v.Normalized() * maxLength;
    }
    return v;
}

inline Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    Vector4 toVector = target - current;
    float sqDist = toVector.SqrMagnitude();
    // Returning the target itself prevents overshoot, and the zero test prevents a division by
    // zero below. The sign test matters because squaring hides a negative step, which moves away
    // from the target: from 0 towards 10, a step of 3 gives 3, -3 gives -3 and 12 gives 10.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    float dist = std::sqrt(sqDist);
    return current + toVector / dist * maxDistanceDelta;
}

}  // namespace zp
