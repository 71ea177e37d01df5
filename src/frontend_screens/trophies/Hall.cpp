/*
 * Gathers the mesh renderers below the object on waking and switches that stored list, so
 * renderers added later are not included. TurnOn enables the renderers and records it in
 * m_bEnabled, while TurnRenderingOnOff activates the whole object and leaves that flag alone.
 */
#include "frontend_screens/trophies/Hall.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

namespace zp {

void Hall::Awake() {
    m_MeshRenderers.clear();
    for (MeshRenderer* renderer : GetComponentsInChildren<MeshRenderer>(true)) {
        m_MeshRenderers.emplace_back(renderer);
    }
}

void Hall::TurnOn(bool bOn) {
    for (const Handle<MeshRenderer>& handle : m_MeshRenderers) {
        // A renderer whose handle gives null is skipped.
        if (MeshRenderer* renderer = handle.Get()) {
            renderer->SetEnabled(bOn);
        }
    }
    m_bEnabled = bOn;
}

void Hall::SetDetailLevel(EDetailLevels level) {
    (void)level;
    if (m_bEnabled) {
        TurnRenderingOnOff(true);
    }
}

void Hall::TurnRenderingOnOff(bool bOn) {
    GetSceneObject().SetActive(bOn);
}

void Hall::DebugStepSettings() {
    m_DebugSetting = (m_DebugSetting + 1) % d_NumDebugSettings;
}

}  // namespace zp
