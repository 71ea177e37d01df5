/*
 * Places the sphere in the world through its object's transform and intersects rays with it there.
 * Both the bounds and the ray test use the same world centre and radius, computed afresh on each
 * call, so they follow the object as it moves.
 */
#include "platform/render/SphereCollider.h"

#include "platform/math/Mathf.h"
#include "platform/scene/Transform.h"

#include <cmath>

namespace zp {

Vector3 SphereCollider::GetWorldCenter() const {
    return GetTransform().TransformPoint(m_Center);
}

float SphereCollider::GetWorldRadius() const {
    Vector3 scale = GetTransform().GetLossyScale();
    // Mirrored objects have negative scale, hence the absolute values.
    return m_Radius * Mathf::Max(std::fabs(scale.x), Mathf::Max(std::fabs(scale.y), std::fabs(scale.z)));
}

Bounds SphereCollider::GetBounds() const {
    float radius = GetWorldRadius();
    return Bounds(GetWorldCenter(), Vector3(radius, radius, radius) * 2.0f);
}

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    // Written as a negation so that a NaN length is refused too.
    if (ray.direction == Vector3::Zero() || !(maxDistance >= 0.0f)) {
        return false;
    }
    Vector3 center = GetWorldCenter();
    float radius = GetWorldRadius();
    Vector3 toOrigin = ray.origin - center;
    float c = Vector3::Dot(toOrigin, toOrigin) - radius * radius;
    if (c <= 0.0f) {
        return false;  // starts inside (or on) the sphere
    }
    float b = Vector3::Dot(toOrigin, ray.direction);
    // With a unit direction the hit solves t*t + 2*b*t + c = 0. From 5 units away, aimed at the
    // centre of a radius 1 sphere, c = 24 and b = -5, so the discriminant is 1 and the near hit is
    // t = 4. A positive b means the ray points away.
    float discriminant = b * b - c;
    if (b > 0.0f || discriminant < 0.0f) {
        return false;
    }
    float t = -b - std::sqrt(discriminant);
    if (t < 0.0f || t > maxDistance) {
        return false;
    }
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = (hit.point - center).Normalized();
    hit.collider = const_cast<SphereCollider*>(this);
    return true;
}

}  // namespace zp
