/*
 * Tests world-space rays against a box and computes the box's world bounds, both through the
 * object's local-to-world matrix. A ray is taken into local space, where the box is axis-aligned,
 * and clipped against one pair of faces per axis. The hit is given back in world space and written
 * only when the test succeeds.
 */
#include "platform/render/BoxCollider.h"

#include "platform/math/Matrix4x4.h"
#include "platform/scene/Transform.h"

#include <cmath>

namespace zp {

void BoxCollider::SetSize(const Vector3& size) {
    m_Size = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
}

Bounds BoxCollider::GetBounds() const {
    const Matrix4x4& toWorld = GetTransform().GetLocalToWorldMatrix();
    Vector3 half = m_Size * 0.5f;
    // Starts from one real corner with no size, so that only the eight corners shape the result.
    Bounds bounds(toWorld.MultiplyPoint3x4(m_Center - half), Vector3::Zero());
    for (int corner = 1; corner < 8; ++corner) {
        // Bits 0, 1 and 2 pick the side on x, y and z: corner 5 is +x, -y, +z.
        Vector3 local = {m_Center.x + ((corner & 1) != 0 ? half.x : -half.x),
                         m_Center.y + ((corner & 2) != 0 ? half.y : -half.y),
                         m_Center.z + ((corner & 4) != 0 ? half.z : -half.z)};
        bounds.Encapsulate(toWorld.MultiplyPoint3x4(local));
    }
    return bounds;
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    // The negated comparison also turns away a NaN distance.
    if (ray.direction == Vector3::Zero() || !(maxDistance >= 0.0f)) {
        return false;
    }
    const Matrix4x4& toWorld = GetTransform().GetLocalToWorldMatrix();
    if (toWorld.Determinant() == 0.0f) {
        return false;
    }
    Matrix4x4 toLocal = toWorld.Inverse();
    // The local ray is not renormalised, so its parameter stays the world distance.
    Vector3 origin = toLocal.MultiplyPoint3x4(ray.origin);
    Vector3 direction = toLocal.MultiplyVector(ray.direction);
    Vector3 min = m_Center - m_Size * 0.5f;
    Vector3 max = m_Center + m_Size * 0.5f;

    float tEnter = -Mathf::Infinity;
    float tExit = Mathf::Infinity;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        float o = origin[axis];
        float d = direction[axis];
        // A ray parallel to these faces never crosses them, and dividing by its near-zero step
        // could give infinities or NaN, so it only has to lie between them.
        if (std::fabs(d) < 1e-12f) {
            if (o < min[axis] || o > max[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (min[axis] - o) / d;
        float t1 = (max[axis] - o) / d;
        float sign = -1.0f;  // entering through the min face
        // With faces at -0.5 and 0.5, a ray from 5 with direction -1 gives 5.5 and 4.5; the swap
        // makes 4.5 the entry, through the max face.
        if (t0 > t1) {
            float swap = t0;
            t0 = t1;
            t1 = swap;
            sign = 1.0f;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        if (t1 < tExit) {
            tExit = t1;
        }
        // The ray has left one pair of faces before entering another. Equality passes, which lets
        // a flat box be hit.
        if (tEnter > tExit) {
            return false;
        }
    }
    // A negative entry means the box surrounds the origin or lies behind it.
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) {
        return false;
    }
    Vector3 localNormal;
    localNormal[enterAxis] = enterSign;
    // Normals go to world space with the inverse transpose.
    Vector3 worldNormal = toLocal.Transpose().MultiplyVector(localNormal).Normalized();
    hit.distance = tEnter;
    hit.point = ray.GetPoint(tEnter);
    hit.normal = worldNormal;
    hit.collider = const_cast<BoxCollider*>(this);
    return true;
}

}  // namespace zp
