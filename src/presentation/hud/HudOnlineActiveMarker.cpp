/*
 * Steps a looping fraction each frame while enabled and turns it into one of four marker meshes.
 * TurnOnOffManually enables or disables the component, which starts or stops the stepping, and
 * SetBusy controls the ring separately. The element handles are looked up in Awake and tested at
 * each use, so a missing child is skipped.
 */
#include "presentation/hud/HudOnlineActiveMarker.h"

#include "app/root/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "presentation/hud/HudTextureTexts.h"
#include "ui/text/TextureText2D3D.h"

#include <algorithm>

namespace zp {

float HudOnlineActiveMarker::StepAnimationFrac(float animationFrac, float deltaTime) {
    animationFrac += deltaTime * d_AnimationRatePerSecond;
    // Wrapping goes to exactly 0 and drops the overshoot, so the result stays below 1.
    return animationFrac >= 1.0f ? 0.0f : animationFrac;
}

int HudOnlineActiveMarker::CycleQuarter(float animationFrac) {
    // A fraction of 0.6 gives 2.4, so quarter 2. The clamp keeps the result a valid index into
    // d_MeshSequence.
    return std::clamp(static_cast<int>(4.0f * animationFrac), 0, 3);
}

void HudOnlineActiveMarker::Awake() {
    m_MarkerTT = HudTextureTexts::FindOnChild(GetSceneObject(), d_MarkerChildName);
    m_RingTT = HudTextureTexts::FindOnChild(GetSceneObject(), d_RingChildName);
    m_AnimationFrac = 0.0f;
    m_OnOffFlag = false;
    SetEnabled(false);
}

void HudOnlineActiveMarker::TurnOnOffManually(bool bOn) {
    // The ring goes off in both directions; after turning on, it needs a new SetBusy(true) to
    // appear.
    if (TextureText2D3D* ring = m_RingTT.Get()) {
        ring->TurnOnOffManually(false);
    }
    if (TextureText2D3D* marker = m_MarkerTT.Get()) {
        marker->TurnOnOffManually(bOn);
    }
    m_OnOffFlag = bOn;
    SetEnabled(bOn);
}

void HudOnlineActiveMarker::SetBusy(bool busyFlag) {
    TextureText2D3D* ring = m_RingTT.Get();
    if (ring == nullptr) {
        return;
    }
    if (!busyFlag) {
        ring->TurnOnOffManually(false);
    } else if (m_OnOffFlag) {
        ring->TurnOnOffManually(true);
    }
}

void HudOnlineActiveMarker::SetVisible(bool visibleFlag) {
    for (TextureText2D3D* element : {m_MarkerTT.Get(), m_RingTT.Get()}) {
        if (element != nullptr) {
            element->SetVisible(visibleFlag);
        }
    }
}

void HudOnlineActiveMarker::Update() {
    m_AnimationFrac = StepAnimationFrac(m_AnimationFrac, Engine::ms_TimeUpdateDeltaTime);
    const int mesh = d_MeshSequence[static_cast<std::size_t>(CycleQuarter(m_AnimationFrac))];
    // The mesh is set only when it changes, not on every frame.
    if (mesh != m_MeshIndexCurrent) {
        m_MeshIndexCurrent = mesh;
        if (TextureText2D3D* marker = m_MarkerTT.Get()) {
            marker->SetMesh(mesh);
        }
    }
}

}  // namespace zp
