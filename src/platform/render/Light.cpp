#include "platform/render/Light.h"

#include "platform/scene/Transform.h"

#include <algorithm>

namespace zp {

namespace {

std::vector<Light*>& Lights() {
    static std::vector<Light*> lights;
    return lights;
}

}  // namespace

Light::~Light() {
    std::erase(Lights(), this);
}

void Light::OnEnable() {
    if (std::find(Lights().begin(), Lights().end(), this) == Lights().end()) {
        Lights().push_back(this);
    }
}

void Light::OnDisable() {
    std::erase(Lights(), this);
}

Vector3 Light::GetDirection() const {
    return GetTransform().GetRotation() * Vector3::Forward();
}

Light* Light::GetMainLight() {
    return Lights().empty() ? nullptr : Lights().front();
}

}  // namespace zp
