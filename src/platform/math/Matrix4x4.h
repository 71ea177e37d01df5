// 4 x 4 float matrix, column-major: element (row r, column c) is m[r + 4 * c], so column 3 holds
// the translation and a column vector is transformed as M * v. A plain value type; the default value
// is the identity. Cameras, transforms and the ball orientation use it.
#pragma once

#include <cassert>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace zp {

struct Matrix4x4 {
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    constexpr Matrix4x4() = default;
    // Four columns.
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    float& operator()(int r, int c) {
        assert(r >= 0 && r < 4 && c >= 0 && c < 4);
        return m[r + 4 * c];
    }
    float operator()(int r, int c) const {
        assert(r >= 0 && r < 4 && c >= 0 && c < 4);
        return m[r + 4 * c];
    }
    float& operator[](int i) {
        assert(i >= 0 && i < 16);
        return m[i];
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 16);
        return m[i];
    }

    static constexpr Matrix4x4 Identity() { return {}; }
    static constexpr Matrix4x4 Zero() { return {Vector4(), Vector4(), Vector4(), Vector4()}; }
    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& v);
    // Projections in the usual clip space: x, y, z in [-1, 1], the camera looking down -z.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    // The placement of an object at from whose +z looks at to.
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

    Vector4 GetColumn(int i) const { return {m[4 * i], m[4 * i + 1], m[4 * i + 2], m[4 * i + 3]}; }
    void SetColumn(int i, const Vector4& v) {
        m[4 * i] = v.x;
        m[4 * i + 1] = v.y;
        m[4 * i + 2] = v.z;
        m[4 * i + 3] = v.w;
    }
    Vector4 GetRow(int i) const { return {m[i], m[i + 4], m[i + 8], m[i + 12]}; }
    void SetRow(int i, const Vector4& v) {
        m[i] = v.x;
        m[i + 4] = v.y;
        m[i + 8] = v.z;
        m[i + 12] = v.w;
    }
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // The rotation of the upper 3 x 3, assumed orthonormal (no scale).
    Quaternion Rotation() const;
    // The length of each of the first three columns.
    Vector3 LossyScale() const;

    // Full transform with the divide by w: for projections.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform (rotation, scale, translation), the bottom row ignored.
    Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // The upper 3 x 3 only: directions are not translated.
    Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    // The inverse, or the zero matrix when this one is singular.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;
    bool IsIdentity() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
// Exact element-wise comparison.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

}  // namespace zp
