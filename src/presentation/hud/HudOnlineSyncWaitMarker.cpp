/*
 * Cycles a marker through four meshes while enabled, borrowing the child names and the cycle
 * arithmetic from HudOnlineActiveMarker. Changing that class's rate or quarter split therefore
 * changes this marker too. Turning it on or off also enables or disables the per-frame stepping.
 */
#include "presentation/hud/HudOnlineSyncWaitMarker.h"

#include "app/root/Engine.h"
#include "platform/scene/SceneObject.h"
#include "presentation/hud/HudOnlineActiveMarker.h"
#include "presentation/hud/HudTextureTexts.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

void HudOnlineSyncWaitMarker::Awake() {
    m_MarkerTT = HudTextureTexts::FindOnChild(GetSceneObject(), HudOnlineActiveMarker::d_MarkerChildName);
    m_RingTT = HudTextureTexts::FindOnChild(GetSceneObject(), HudOnlineActiveMarker::d_RingChildName);
    m_AnimationFrac = 0.0f;
    SetEnabled(false);
}

void HudOnlineSyncWaitMarker::TurnOnOffManually(bool bOn) {
    if (TextureText2D3D* marker = m_MarkerTT.Get()) {
        marker->TurnOnOffManually(bOn);
    }
    // The fraction is not reset here, so the cycle resumes where it stopped.
    SetEnabled(bOn);
}

void HudOnlineSyncWaitMarker::SetBusy(bool busyFlag) {
    (void)busyFlag;
    if (TextureText2D3D* ring = m_RingTT.Get()) {
        ring->TurnOnOffManually(false);
    }
}

void HudOnlineSyncWaitMarker::SetVisible(bool visibleFlag) {
    for (TextureText2D3D* element : {m_MarkerTT.Get(), m_RingTT.Get()}) {
        if (element != nullptr) {
            element->SetVisible(visibleFlag);
        }
    }
}

void HudOnlineSyncWaitMarker::Update() {
    // The same 2 s cycle as the activity marker, each quarter its own mesh.
    m_AnimationFrac =
        HudOnlineActiveMarker::StepAnimationFrac(m_AnimationFrac, Engine::ms_TimeUpdateDeltaTime);
    // The quarter is used directly as the mesh index: a fraction of 0.3 gives 1.2, so mesh 1.
    const int mesh = HudOnlineActiveMarker::CycleQuarter(m_AnimationFrac);
    if (mesh != m_MeshIndexCurrent) {
        m_MeshIndexCurrent = mesh;
        // The new index is recorded even without a marker, so GetMeshIndex keeps following the
        // cycle.
        if (TextureText2D3D* marker = m_MarkerTT.Get()) {
            marker->SetMesh(mesh);
        }
    }
}

}  // namespace zp
