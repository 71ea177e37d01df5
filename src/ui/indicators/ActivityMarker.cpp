/*
 * Enable switches the renderer, the component and the camera request together, and Update turns
 * the object while the component is enabled; Awake finds the renderer and leaves both off until
 * then.
 */
#include "ui/indicators/ActivityMarker.h"

#include "app/root/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace zp {

ActivityMarker::ActivityMarker(const ActivityMarker& other)
    : CloneableComponent(other), m_CameraOnOffController(other.m_CameraOnOffController) {}

void ActivityMarker::RemapReferences(const CloneMap& map) {
    m_CameraOnOffController = map.Map(m_CameraOnOffController);
}

void ActivityMarker::Awake() {
    m_Renderer = GetSceneObject().GetComponent<MeshRenderer>();
    if (MeshRenderer* renderer = m_Renderer.Get()) {
        renderer->SetEnabled(false);
    }
    SetEnabled(false);
}

void ActivityMarker::Enable(bool onOff, EBackgroundClearModes clearMode, bool hideMarker) {
    if (MeshRenderer* renderer = m_Renderer.Get()) {
        renderer->SetEnabled(onOff && !hideMarker);
    }
    SetEnabled(onOff);
    // On and off use the same requester name, so the request given up is the one made earlier.
    if (CameraOnOffController* camera = m_CameraOnOffController.Get()) {
        if (onOff) {
            camera->TurnCameraOn(d_CameraRequesterName, clearMode);
        } else {
            camera->TurnCameraOff(d_CameraRequesterName, clearMode);
        }
    }
}

bool ActivityMarker::IsShown() const {
    const MeshRenderer* renderer = m_Renderer.Get();
    // False when enabled with hideMarker, even though the camera was asked for.
    return IsEnabled() && renderer != nullptr && renderer->IsEnabled();
}

void ActivityMarker::Update() {
    // Scaled by the frame time to keep the speed steady: a frame of 0.02 s turns it 14 degrees.
    GetTransform().Rotate({0.0f, 0.0f, Engine::ms_TimeUpdateDeltaTime * d_RotationDegreesPerSecond});
}

}  // namespace zp
