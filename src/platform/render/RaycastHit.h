// Where a ray met a collider: the point and surface normal in world space, the distance along
// the ray and the collider. The collider pointer is valid within the frame of the cast only;
// keep a Handle<Collider> to hold it longer. A value type.
#pragma once

#include "platform/math/Vector3.h"

namespace zp {

class Collider;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
};

}  // namespace zp
