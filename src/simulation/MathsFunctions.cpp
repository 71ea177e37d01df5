#include "simulation/MathsFunctions.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace zp {

namespace {

Vector3 Column(const Matrix4x4& m, int c) {
    return {m.m[4 * c], m.m[4 * c + 1], m.m[4 * c + 2]};
}

void SetColumnXYZ(Matrix4x4& m, int c, const Vector3& v) {
    m.m[4 * c] = v.x;
    m.m[4 * c + 1] = v.y;
    m.m[4 * c + 2] = v.z;
}

// The fast range of SinCos. Below it results near 0 would leave float's normal range; above it the
// cosine's series loses accuracy to cancellation.
constexpr double d_SinCosSeriesMin = 0x1p-30;
constexpr double d_SinCosSeriesMax = 1.0;

// Whether a double rounds to the same float as any double within 64 units in its last place: the
// series is within a few units of the exact value, and so is the double-precision library, so
// outside that band both round the same way. Rounding to float drops 29 mantissa bits, and the
// boundary between two floats lies where those bits are exactly half their range.
bool FarFromFloatRoundingBoundary(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    const std::int64_t dropped = static_cast<std::int64_t>(bits & ((std::uint64_t{1} << 29) - 1u));
    const std::int64_t fromBoundary = dropped - (std::int64_t{1} << 28);
    return fromBoundary > 64 || fromBoundary < -64;
}

// The square root of a negative argument is taken as 0.
float SqrtOrZero(float v) {
    return v > 0.0f ? std::sqrt(v) : 0.0f;
}

}  // namespace

float MathsFunctions::Sin(float angleInRadians) {
    return static_cast<float>(std::sin(static_cast<double>(angleInRadians)));
}

float MathsFunctions::Cos(float angleInRadians) {
    return static_cast<float>(std::cos(static_cast<double>(angleInRadians)));
}

void MathsFunctions::SinCos(float angleInRadians, float& sine, float& cosine) {
    const double x = angleInRadians;
    const double magnitude = std::fabs(x);
    if (magnitude >= d_SinCosSeriesMin && magnitude <= d_SinCosSeriesMax) {
        // Taylor series to the 23rd and 22nd powers: what they leave out is below 1e-22 here.
        const double u = x * x;
        double s = -1.0 / 25852016738884976640000.0;  // -1/23!
        s = s * u + 1.0 / 51090942171709440000.0;     // 1/21!
        s = s * u - 1.0 / 121645100408832000.0;       // -1/19!
        s = s * u + 1.0 / 355687428096000.0;          // 1/17!
        s = s * u - 1.0 / 1307674368000.0;            // -1/15!
        s = s * u + 1.0 / 6227020800.0;               // 1/13!
        s = s * u - 1.0 / 39916800.0;                 // -1/11!
        s = s * u + 1.0 / 362880.0;                   // 1/9!
        s = s * u - 1.0 / 5040.0;                     // -1/7!
        s = s * u + 1.0 / 120.0;                      // 1/5!
        s = s * u - 1.0 / 6.0;                        // -1/3!
        const double sinValue = x + x * u * s;
        double c = 1.0 / 1124000727777607680000.0;  // 1/22!
        c = c * u - 1.0 / 2432902008176640000.0;    // -1/20!
        c = c * u + 1.0 / 6402373705728000.0;       // 1/18!
        c = c * u - 1.0 / 20922789888000.0;         // -1/16!
        c = c * u + 1.0 / 87178291200.0;            // 1/14!
        c = c * u - 1.0 / 479001600.0;              // -1/12!
        c = c * u + 1.0 / 3628800.0;                // 1/10!
        c = c * u - 1.0 / 40320.0;                  // -1/8!
        c = c * u + 1.0 / 720.0;                    // 1/6!
        c = c * u - 1.0 / 24.0;                     // -1/4!
        c = c * u + 1.0 / 2.0;                      // 1/2!
        const double cosValue = 1.0 - u * c;
        if (FarFromFloatRoundingBoundary(sinValue) && FarFromFloatRoundingBoundary(cosValue)) {
            sine = static_cast<float>(sinValue);
            cosine = static_cast<float>(cosValue);
            return;
        }
    }
    sine = Sin(angleInRadians);
    cosine = Cos(angleInRadians);
}

void MathsFunctions::RotateZYX2(Matrix4x4& matrix, const Vector3& angle) {
    Vector3 c0 = Column(matrix, 0);
    Vector3 c1 = Column(matrix, 1);
    Vector3 c2 = Column(matrix, 2);
    if (angle.z != 0.0f) {
        float s = 0.0f;
        float c = 0.0f;
        SinCos(angle.z, s, c);
        const Vector3 oldC0 = c0;
        c0 = oldC0 * c - c1 * s;
        c1 = oldC0 * s + c1 * c;
    }
    if (angle.y != 0.0f) {
        float s = 0.0f;
        float c = 0.0f;
        SinCos(angle.y, s, c);
        const Vector3 oldC0 = c0;
        c0 = oldC0 * c + c2 * s;
        c2 = c2 * c - oldC0 * s;
    }
    if (angle.x != 0.0f) {
        float s = 0.0f;
        float c = 0.0f;
        SinCos(angle.x, s, c);
        const Vector3 oldC1 = c1;
        c1 = oldC1 * c - c2 * s;
        c2 = oldC1 * s + c2 * c;
    }
    SetColumnXYZ(matrix, 0, c0);
    SetColumnXYZ(matrix, 1, c1);
    SetColumnXYZ(matrix, 2, c2);
}

Quaternion MathsFunctions::QuaternionFromMatrix(const Matrix4x4& m) {
    const float m00 = m(0, 0);
    const float m11 = m(1, 1);
    const float m22 = m(2, 2);
    Quaternion q;
    q.w = SqrtOrZero(1.0f + m00 + m11 + m22) / 2.0f;
    q.x = SqrtOrZero(1.0f + m00 - m11 - m22) / 2.0f;
    q.y = SqrtOrZero(1.0f - m00 + m11 - m22) / 2.0f;
    q.z = SqrtOrZero(1.0f - m00 - m11 + m22) / 2.0f;
    if (q.x * (m(2, 1) - m(1, 2)) < 0.0f) {
        q.x = -q.x;
    }
    if (q.y * (m(0, 2) - m(2, 0)) < 0.0f) {
        q.y = -q.y;
    }
    if (q.z * (m(1, 0) - m(0, 1)) < 0.0f) {
        q.z = -q.z;
    }
    return q;
}

void MathsFunctions::SetMatrixRotationFromQuaternion(const Quaternion& q, Matrix4x4& mat) {
    const float ww = q.w * q.w;
    const float xx = q.x * q.x;
    const float yy = q.y * q.y;
    const float zz = q.z * q.z;
    const float e = 1.0f / (ww + xx + yy + zz);
    mat(0, 0) = (ww + xx - yy - zz) * e;
    mat(1, 1) = (ww - xx + yy - zz) * e;
    mat(2, 2) = (ww - xx - yy + zz) * e;
    mat(1, 0) = 2.0f * (q.x * q.y + q.z * q.w) * e;
    mat(0, 1) = 2.0f * (q.x * q.y - q.z * q.w) * e;
    mat(2, 0) = 2.0f * (q.x * q.z - q.y * q.w) * e;
    mat(0, 2) = 2.0f * (q.x * q.z + q.y * q.w) * e;
    mat(2, 1) = 2.0f * (q.y * q.z + q.x * q.w) * e;
    mat(1, 2) = 2.0f * (q.y * q.z - q.x * q.w) * e;
}

}  // namespace zp
