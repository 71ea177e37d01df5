/*
 * Registers lights as they are enabled, so the main light is the one enabled longest, and the next
 * in line takes over when it leaves.
 */
#include "platform/render/Light.h"

#include "platform/render/EnabledComponents.h"
#include "platform/scene/Transform.h"

namespace zp {

Light::~Light() {
    // Does nothing if OnDisable has already removed it.
    EnabledComponents<Light>::Remove(this);
}

void Light::OnEnable() {
    EnabledComponents<Light>::Add(this);
}

void Light::OnDisable() {
    EnabledComponents<Light>::Remove(this);
}

Vector3 Light::GetDirection() const {
    return GetTransform().GetRotation() * Vector3::Forward();
}

Light* Light::GetMainLight() {
    const std::vector<Light*>& lights = EnabledComponents<Light>::Get();
    return lights.empty() ? nullptr : lights.front();
}

}  // namespace zp
