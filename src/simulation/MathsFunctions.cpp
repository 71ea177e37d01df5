#include "simulation/MathsFunctions.h"

#include <cmath>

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

void MathsFunctions::RotateZYX2(Matrix4x4& matrix, const Vector3& angle) {
    Vector3 c0 = Column(matrix, 0);
    Vector3 c1 = Column(matrix, 1);
    Vector3 c2 = Column(matrix, 2);
    if (angle.z != 0.0f) {
        const float s = Sin(angle.z);
        const float c = Cos(angle.z);
        const Vector3 oldC0 = c0;
        c0 = oldC0 * c - c1 * s;
        c1 = oldC0 * s + c1 * c;
    }
    if (angle.y != 0.0f) {
        const float s = Sin(angle.y);
        const float c = Cos(angle.y);
        const Vector3 oldC0 = c0;
        c0 = oldC0 * c + c2 * s;
        c2 = c2 * c - oldC0 * s;
    }
    if (angle.x != 0.0f) {
        const float s = Sin(angle.x);
        const float c = Cos(angle.x);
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
