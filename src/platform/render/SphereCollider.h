// A sphere-shaped collider: centre in the object's local space and a radius scaled by the
// largest axis of the object's world scale (an unevenly scaled sphere stays a sphere). Owned
// by its object.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/render/Collider.h"

namespace zp {

class SphereCollider : public CloneableComponent<SphereCollider, Collider> {
public:
    SphereCollider() = default;
    SphereCollider(const Vector3& center, float radius)
        : m_Center(center), m_Radius(radius < 0.0f ? -radius : radius) {}

    const Vector3& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3& center) { m_Center = center; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius < 0.0f ? -radius : radius; }

    Vector3 GetWorldCenter() const;
    float GetWorldRadius() const;

    Bounds GetBounds() const override;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

private:
    Vector3 m_Center;
    float m_Radius = 0.5f;
};

}  // namespace zp
