// The base of the shapes that ray casts can hit. A collider is a component: it takes part in
// ray casts while it is enabled on an object active in the hierarchy (it registers with Physics
// on enable and leaves on disable or destruction), on its object's layer. A platform component,
// not one of the system's scripts. Owned by its object.
#pragma once

#include "platform/render/Bounds.h"
#include "platform/render/BuiltInComponent.h"
#include "platform/render/Ray.h"
#include "platform/render/RaycastHit.h"
#include "platform/scene/Component.h"

namespace zp {

class Collider : public Component, public BuiltInComponent {
public:
    ~Collider() override;

    // The box around the shape in world space.
    virtual Bounds GetBounds() const = 0;
    // The first point of the shape on the ray within maxDistance. A ray starting inside the
    // shape does not hit it.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

protected:
    Collider() = default;
    Collider(const Collider& other) = default;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace zp
