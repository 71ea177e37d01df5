#include "platform/render/Collider.h"

#include "platform/render/Physics.h"

namespace zp {

Collider::~Collider() {
    // A collider dropped without its disable step (a world torn down abruptly) must not linger.
    Physics::Unregister(*this);
}

void Collider::OnEnable() {
    Physics::Register(*this);
}

void Collider::OnDisable() {
    Physics::Unregister(*this);
}

}  // namespace zp
