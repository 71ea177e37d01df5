/*
 * Rotates its object on each update and shows or hides it through the renderer alone, which Awake
 * finds and switches off.
 */
#include "ui/indicators/ActivityMarkerSimple.h"

#include "app/root/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/indicators/ActivityMarker.h"

namespace zp {

void ActivityMarkerSimple::Awake() {
    m_MeshRenderer = GetSceneObject().GetComponent<MeshRenderer>();
    SetVisibility(false);
}

void ActivityMarkerSimple::SetVisibility(bool visible) {
    if (MeshRenderer* renderer = m_MeshRenderer.Get()) {
        renderer->SetEnabled(visible);
    }
}

bool ActivityMarkerSimple::GetVisibility() const {
    const MeshRenderer* renderer = m_MeshRenderer.Get();
    // Without a renderer the spinner reads as hidden, and SetVisibility does nothing.
    return renderer != nullptr && renderer->IsEnabled();
}

void ActivityMarkerSimple::Update() {
    // Shares the other spinner's speed, so both turn alike.
    GetTransform().Rotate({0.0f, 0.0f, Engine::ms_TimeUpdateDeltaTime * ActivityMarker::d_RotationDegreesPerSecond});
}

}  // namespace zp
