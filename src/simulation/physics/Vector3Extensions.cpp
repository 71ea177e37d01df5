/*
 * Turns points by an angle in radians, with plain sine and cosine for the vertical axis and a
 * quaternion for any other.
 */
#include "simulation/physics/Vector3Extensions.h"

#include "platform/math/Quaternion.h"
#include "simulation/physics/MathsFunctions.h"

namespace zp {

// A quarter turn takes (0, 0, 1) to (1, 0, 0); the height never changes.
Vector3 Vector3Extensions::RotateAroundY(const Vector3& v, float angleInRadians) {
    const float s = MathsFunctions::Sin(angleInRadians);
    const float c = MathsFunctions::Cos(angleInRadians);
    return {c * v.x + s * v.z, v.y, c * v.z - s * v.x};
}

Vector3 Vector3Extensions::RotateAroundArbitaryAxis(const Vector3& v, const Vector3& point,
                                                    const Vector3& axis, float angleInRadians) {
    // AngleAxis works in degrees, hence the factor 180/π. Subtracting point first and adding it
    // back keeps point itself fixed.
    return Quaternion::AngleAxis(angleInRadians * 57.29578f, axis) * (v - point) + point;
}

}  // namespace zp
