// Matrix construction, products and inversion.
#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace zp {

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    // The same terms as Quaternion * Vector3, so both rotate a vector to the same bits.
    const QuaternionRotationTerms t(q);
    // Only the upper 3x3 part is written; the last row and column keep their default values. Each
    // column is the image of one axis under the rotation.
    Matrix4x4 r;
    r(0, 0) = t.m00;
    r(1, 0) = t.m10;
    r(2, 0) = t.m20;
    r(0, 1) = t.m01;
    r(1, 1) = t.m11;
    r(2, 1) = t.m21;
    r(0, 2) = t.m02;
    r(1, 2) = t.m12;
    r(2, 2) = t.m22;
    return r;
}

// Elements are stored column by column, so m[12] to m[14] are the top of the fourth column. The
// rest relies on a default-constructed matrix being the identity.
Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 r;
    r.m[12] = v.x;
    r.m[13] = v.y;
    r.m[14] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    Matrix4x4 r;
    r.m[0] = v.x;
    r.m[5] = v.y;
    r.m[10] = v.z;
    return r;
}

// Gives Translate(pos) * Rotate(rot) * Scale(scale) without the two full products: scaling on the
// right multiplies whole columns. A point is therefore scaled, then rotated, then moved; with no
// rotation, scale (2, 1, 1) and pos (5, 0, 0), the point (1, 0, 0) goes to (7, 0, 0).
Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    Matrix4x4 r = Rotate(rot);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r.m[12] = pos.x;
    r.m[13] = pos.y;
    r.m[14] = pos.z;
    return r;
}

// Maps the box to [-1, 1] on each axis. With left 0 and right 10, x = 10 gives 0.2 * 10 - 1 = 1.
// Depth is negated: z = -zNear goes to -1 and z = -zFar to 1. Opposite planes must differ, or the
// divisions are by zero.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

// fovDeg is the full vertical angle; at 90 degrees cot is 1, and aspect then narrows x only.
Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    float cot = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
    // Starts from zero, not the identity, because element (3, 3) must be 0: with -1 at (3, 2), w
    // becomes -z. For zNear 1 and zFar 3, z = -3 gives depth 6 - 3 = 3 and w = 3, so 1 after the
    // divide.
    Matrix4x4 r = Zero();
    r(0, 0) = cot / aspect;
    r(1, 1) = cot;
    r(2, 2) = -(zFar + zNear) / (zFar - zNear);
    r(2, 3) = -(2.0f * zFar * zNear) / (zFar - zNear);
    r(3, 2) = -1.0f;
    return r;
}

// The result carries the origin to from, so it places an object there; going from world space into
// that object's space takes its Inverse().
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

// Passes the first three columns as they stand, including any scale that TRS multiplied into them.
Quaternion Matrix4x4::Rotation() const {
    return Quaternion::FromBasis(Vector3(m[0], m[1], m[2]), Vector3(m[4], m[5], m[6]),
                                 Vector3(m[8], m[9], m[10]));
}

// Reads back the scale as column lengths, which cannot be negative: a TRS scale of (-2, 1, 1)
// comes back as (2, 1, 1).
Vector3 Matrix4x4::LossyScale() const {
    return {Vector3(m[0], m[1], m[2]).Magnitude(), Vector3(m[4], m[5], m[6]).Magnitude(),
            Vector3(m[8], m[9], m[10]).Magnitude()};
}

// Adds the perspective divide to MultiplyPoint3x4. With a last row of (0, 0, 0, 1), w is 1 and
// both agree; where w comes out 0, the results are not finite.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector3 r = MultiplyPoint3x4(p);
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    w = 1.0f / w;
    return {r.x * w, r.y * w, r.z * w};
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r(row, col) = (*this)(col, row);
        }
    }
    return r;
}

namespace {

// Cofactor expansion in double: exact enough that TRS(...).Inverse() * TRS(...) is the identity to
// float precision even for large translations.
struct Cofactors {
    // The adjugate, already transposed and in the same element order as the matrix, so dividing by
    // det gives the inverse directly.
    double inv[16];
    double det;
};

Cofactors ComputeCofactors(const float* f) {
    // Widened before any multiplication, so the products and their cancelling differences are
    // formed in double.
    double a[16];
    for (int i = 0; i < 16; ++i) {
        a[i] = f[i];
    }
    Cofactors c{};
    double* inv = c.inv;
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing four cofactors from above, so it must come after
    // they are filled in.
    c.det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    return c;
}

}  // namespace

// Narrowing can lose a tiny determinant: Scale by 1e-20 on each axis has about 1e-60, which
// becomes 0 as a float, although Inverse, which tests the double, still inverts that matrix.
float Matrix4x4::Determinant() const {
    return static_cast<float>(ComputeCofactors(m).det);
}

Matrix4x4 Matrix4x4::Inverse() const {
    Cofactors c = ComputeCofactors(m);
    // A singular matrix, or one whose determinant is infinite or NaN, yields the zero matrix as
    // the failure result. The test is exact, so a nearly singular matrix is still inverted and may
    // give very large elements.
    if (c.det == 0.0 || !std::isfinite(c.det)) {
        return Zero();
    }
    double invDet = 1.0 / c.det;
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i) {
        r.m[i] = static_cast<float>(c.inv[i] * invDet);
    }
    return r;
}

// Exact, so a product such as m.Inverse() * m may fail this test through rounding alone.
bool Matrix4x4::IsIdentity() const {
    return *this == Identity();
}

// Applied to a vector, a * b acts as b first, then a. The result is built in a separate matrix, so
// a and b may be the same object.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r(row, col) =
                a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) + a(row, 3) * b(3, col);
        }
    }
    return r;
}

// No divide by w. With w = 1 the translation column is added in full; with w = 0 it drops out, as
// a direction needs.
Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

// Compares values, not bytes: 0 equals -0, and a NaN element makes a matrix unequal to itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i) {
        if (a.m[i] != b.m[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace zp
