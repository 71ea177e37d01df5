// Point rotations on Vector3 used by the shot code and the match camera: about the vertical axis,
// and about an arbitrary axis through a point. Static functions only.
#pragma once

#include "platform/math/Vector3.h"

namespace zp {

class Vector3Extensions {
public:
    // (c·x + s·z, y, c·z − s·x) with s, c the sine and cosine of the angle.
    static Vector3 RotateAroundY(const Vector3& v, float angleInRadians);
    // v rotated about the axis through point by the angle.
    static Vector3 RotateAroundArbitaryAxis(const Vector3& v, const Vector3& point, const Vector3& axis,
                                            float angleInRadians);
};

}  // namespace zp
