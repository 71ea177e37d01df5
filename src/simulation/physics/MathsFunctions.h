// Rotation helpers for a ball's orientation matrix: rolling it by three angles, and converting its
// 3 x 3 rotation part to and from a quaternion. Static functions only; element (r, c) is m[r + 4c].
#pragma once

#include <cstdint>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/SimdPath.h"
#include "platform/math/Vector3.h"

namespace zp {

class MathsFunctions {
public:
    // Rotates the first three columns by angle.z, then angle.y, then angle.x (radians); an angle of
    // exactly 0 is skipped. The fourth components and the fourth column are left alone.
    // The same bits on every path: the three sines and cosines side by side on the AVX2 path,
    // else RotateZYX2Portable, the rule written out.
    static void RotateZYX2(Matrix4x4& matrix, const Vector3& angle, ESimdPath path);
    // On BestSimdPath() (asked inside, which keeps callers' code small).
    static void RotateZYX2(Matrix4x4& matrix, const Vector3& angle);
    static void RotateZYX2Portable(Matrix4x4& matrix, const Vector3& angle);
    // The angles a spin turns a matrix by about its own axes: the spin's dot product with each of
    // the first three columns (x, then y, then z summed).
    static Vector3 SpinAngles(const Matrix4x4& matrix, const Vector3& spin);
    // RotateZYX2 of each matrix by SpinAngles of its own spin, to the same bits; four at a time
    // on the AVX2 path. Bit k of the result is set when any of matrix k's angles was
    // not zero (so that it turned). The matrices must be distinct; at most 32.
    static std::uint32_t RotateZYX2BySpinBatch(Matrix4x4* const* matrices, const Vector3* const* spins,
                                               int count, ESimdPath path = BestSimdPath());

    // The four square roots side by side on the fast paths; the same bits on every path.
    static Quaternion QuaternionFromMatrix(const Matrix4x4& m, ESimdPath path);
    static Quaternion QuaternionFromMatrix(const Matrix4x4& m);

    // Writes the 3 x 3 rotation part from q (which need not be of unit length); the other seven
    // elements keep their values.
    static void SetMatrixRotationFromQuaternion(const Quaternion& q, Matrix4x4& mat);

    // Sine and cosine evaluated in double and rounded to float, so a constant-folded call and a
    // run-time call give the same bits.
    static float Sin(float angleInRadians);
    static float Cos(float angleInRadians);
    // Sin and Cos together, to the bit: angles up to 1 radian (those of a rolling ball's frame) are
    // evaluated by a short series, and any result too close to a float rounding boundary for the two
    // evaluations to be sure of agreeing is taken from Sin and Cos themselves.
    static void SinCos(float angleInRadians, float& sine, float& cosine);
};

}  // namespace zp
