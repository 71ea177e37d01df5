// A half-line for ray casts: an origin and a direction, normalised on construction (a
// direction of length <= 1e-5 becomes zero, and such a ray hits nothing). A value type.
#pragma once

#include "platform/math/Vector3.h"

namespace zp {

struct Ray {
    Vector3 origin;
    Vector3 direction;

    Ray() = default;
    Ray(const Vector3& originIn, const Vector3& directionIn)
        : origin(originIn), direction(directionIn.Normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace zp
