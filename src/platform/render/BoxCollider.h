// A box-shaped collider: centre and size in the object's local space, so it follows the
// object's position, rotation and (possibly uneven) scale. A size of 0 on an axis is a flat
// box, which rays still hit; an object scaled to nothing on an axis has no shape and is never
// hit. Owned by its object.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/render/Collider.h"

namespace zp {

class BoxCollider : public CloneableComponent<BoxCollider, Collider> {
public:
    BoxCollider() = default;
    BoxCollider(const Vector3& center, const Vector3& size) : m_Center(center), m_Size(size) {}

    const Vector3& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3& center) { m_Center = center; }
    const Vector3& GetSize() const { return m_Size; }
    // Negative sizes are taken as their absolute values.
    void SetSize(const Vector3& size);

    Bounds GetBounds() const override;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

private:
    Vector3 m_Center;
    Vector3 m_Size{1.0f, 1.0f, 1.0f};
};

}  // namespace zp
