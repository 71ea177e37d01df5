/*
 * Moves one cover fraction up to 1 and back down to 0, and writes it to the material of the
 * renderer on the same object. Trigger stores the callback and switches the component, renderer
 * and camera on together; Update then does all the moving and switches them off at the end. Awake
 * has to run first, because it finds the renderer that the other methods reach through.
 */
#include "presentation/transitions/ScreenTransition1.h"

#include "app/root/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "ui/audio/MusicAnd2DSFX.h"

namespace zp {

ScreenTransition1::ScreenTransition1(const ScreenTransition1& other)
    : CloneableComponent<ScreenTransition1>(other), m_Camera(other.m_Camera) {}

void ScreenTransition1::RemapReferences(const CloneMap& map) {
    m_Camera = map.Map(m_Camera);
}

void ScreenTransition1::ApplyFrac() {
    if (MeshRenderer* renderer = m_MeshRenderer.Get()) {
        if (const std::shared_ptr<Material> material = renderer->GetSharedMaterial()) {
            material->m_Floats[d_FadeFracName] = m_TransitionFrac;
        }
    }
}

void ScreenTransition1::SetOn(bool on) {
    m_Active = on;
    SetEnabled(on);
    if (MeshRenderer* renderer = m_MeshRenderer.Get()) {
        renderer->SetEnabled(on);
    }
    if (m_Camera != nullptr) {
        m_Camera->SetEnabled(on);
    }
}

void ScreenTransition1::PlayWhoosh() {
    if (Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->PlaySFXOneShot(d_WhooshPlayName, d_WhooshVolumeScalerFrac, -1, false, 1.0f);
    }
}

void ScreenTransition1::Awake() {
    m_MeshRenderer = GetComponent<MeshRenderer>();
    m_TransitionFrac = 0.0f;
    ApplyFrac();
    SetOn(false);
}

void ScreenTransition1::Trigger(std::function<void(const std::string&)> midTransitionCallback,
                                std::string midTransitionParm1) {
    m_MidTransitionCallback = std::move(midTransitionCallback);
    m_MidTransitionParm1 = std::move(midTransitionParm1);
    m_TransitionState = ETransitionStates::eWipingToBlack;
    m_TransitionFrac = 0.0f;
    SetOn(true);
    PlayWhoosh();
}

void ScreenTransition1::Release() {
    m_MidTransitionCallback = nullptr;
}

void ScreenTransition1::Update() {
    // At 0.02 s a frame the step is 2 * 0.02 = 0.04, so each way takes about 25 frames.
    const float step = d_WipeSpeedPerSecond * Time::GetDeltaTime();
    if (m_TransitionState == ETransitionStates::eWipingToBlack) {
        m_TransitionFrac += step;
        if (m_TransitionFrac >= 1.0f) {
            m_TransitionFrac = 1.0f;
            // Set before the callback runs, so that a Trigger made inside it, which puts the state
            // back to eWipingToBlack, is not overwritten afterwards.
            m_TransitionState = ETransitionStates::eWipingBackToScreen;
            ApplyFrac();
            // A copy: the callback may trigger a new wipe or release this one.
            const std::function<void(const std::string&)> callback = m_MidTransitionCallback;
            if (callback) {
                callback(m_MidTransitionParm1);
            }
            PlayWhoosh();
            return;
        }
    } else {
        m_TransitionFrac -= step;
        if (m_TransitionFrac <= 0.0f) {
            // The ApplyFrac below still runs after the switch-off, so the material is left at
            // exactly 0 and not at a small remainder.
            m_TransitionFrac = 0.0f;
            SetOn(false);
        }
    }
    ApplyFrac();
}

}  // namespace zp
