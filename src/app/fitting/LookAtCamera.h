// Turns its object every frame, after all per-frame updates, to lie parallel to a camera's image
// plane while keeping its own roll. The camera is set in the scene or found by object name at
// creation (for template copies). Owned by its scene object; the camera is held by handle.
#pragma once

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <string>

namespace zp {

class LookAtCamera : public CloneableComponent<LookAtCamera> {
public:
    LookAtCamera() = default;
    LookAtCamera(const LookAtCamera& other) = default;

    Handle<Camera> m_CameraToLookAtIfUsedOnGameInstance;
    std::string m_NameOfCameraToLookAtIfUsedOnTemplate;

protected:
    void Awake() override;
    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override {
        m_CameraToLookAtIfUsedOnGameInstance = map.Map(m_CameraToLookAtIfUsedOnGameInstance);
    }
};

}  // namespace zp
