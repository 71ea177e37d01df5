/*
 * Fades a full-screen tint in and out for callers that may overlap. Trigger counts a caller in and
 * sets a target alpha, and End counts one out; the fade back to clear starts only when the count
 * reaches 0. Update moves the alpha while the component is enabled, and EndAfterFadeOut switches
 * everything off. The component's enabled state only governs the fading; the quad and its camera
 * are switched separately by SetTintOn, so the tint can stay up with no fade running.
 */
#include "presentation/transitions/ScreenDarkener.h"

#include "app/root/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"

#include <cmath>

namespace zp {

// The fade state and the trigger count are not copied, and the copy finds its own renderer in
// Awake.
ScreenDarkener::ScreenDarkener(const ScreenDarkener& other)
    : CloneableComponent<ScreenDarkener>(other),
      m_CameraToEnableAndDisable(other.m_CameraToEnableAndDisable),
      m_AutoDestroyOnFadeOff(other.m_AutoDestroyOnFadeOff),
      m_TexturesToSet(other.m_TexturesToSet) {}

void ScreenDarkener::RemapReferences(const CloneMap& map) {
    // The copied pointer still names the source's camera; mapping lets a clone switch the camera
    // cloned along with it.
    m_CameraToEnableAndDisable = map.Map(m_CameraToEnableAndDisable);
}

Material* ScreenDarkener::GetTintMaterial() const {
    MeshRenderer* renderer = m_TintRenderer.Get();
    return renderer != nullptr ? renderer->GetSharedMaterial().get() : nullptr;
}

void ScreenDarkener::ApplyColour() {
    if (Material* material = GetTintMaterial()) {
        // This is the renderer's shared material, so anything else drawn with it takes the colour
        // too.
        material->m_Color = m_Color;
    }
}

void ScreenDarkener::SetTintOn(bool on) {
    m_TintOn = on;
    if (MeshRenderer* renderer = m_TintRenderer.Get()) {
        renderer->SetEnabled(on);
    }
    if (m_CameraToEnableAndDisable != nullptr) {
        m_CameraToEnableAndDisable->SetEnabled(on);
    }
}

void ScreenDarkener::Awake() {
    m_TintRenderer = GetComponent<MeshRenderer>();
    if (const Material* material = GetTintMaterial()) {
        // The material supplies the tint's colour, but its alpha is dropped so that the first fade
        // starts from clear.
        m_Color = Color(material->m_Color.r, material->m_Color.g, material->m_Color.b, 0.0f);
    } else {
        m_Color = Color(0.0f, 0.0f, 0.0f, 0.0f);
    }
    ApplyColour();
    SetTintOn(false);
    m_fFadeTimeLeftInSeconds = 0.0f;
    m_TriggeredCnt = 0;
    SetEnabled(false);
}

void ScreenDarkener::Trigger(float alphaFrac, float fadeTimeInSeconds, int textureIndex) {
    // A NaN or infinity would spread into the alpha and the fade step, so such a call is dropped
    // before it is counted.
    if (!std::isfinite(alphaFrac) || !std::isfinite(fadeTimeInSeconds)) {
        return;
    }
    // While texture 0 is current, nested triggers keep it.
    if (m_TriggeredCnt == 0 || m_TextureIndexCurrent != 0) {
        if (textureIndex >= 0 && static_cast<std::size_t>(textureIndex) < m_TexturesToSet.size()) {
            if (Material* material = GetTintMaterial()) {
                material->m_Textures["_MainTex"] = m_TexturesToSet[static_cast<std::size_t>(textureIndex)];
            }
        }
        // An index outside the list leaves the texture unchanged but is still recorded as the
        // current one.
        m_TextureIndexCurrent = textureIndex;
    }
    ++m_TriggeredCnt;
    // Only a darker target changes the fade: with 0.8 set, a nested 0.5 is counted but the tint
    // stays at 0.8. The step starts from the present alpha, so going from 0.2 to 0.8 in 0.3 s
    // gives 2 per second.
    if (alphaFrac > m_fAlphaDest) {
        if (fadeTimeInSeconds != 0.0f) {
            m_fAlphaDest = alphaFrac;
            m_fFadeTimeLeftInSeconds = fadeTimeInSeconds;
            m_fFadeStep = (alphaFrac - m_Color.a) / fadeTimeInSeconds;
        } else {
            m_Color.a = alphaFrac;
            m_fAlphaDest = alphaFrac;
            ApplyColour();
            SetEnabled(false);
        }
    }
    if (fadeTimeInSeconds != 0.0f) {
        SetEnabled(true);
    }
    if (m_TriggeredCnt == 1) {
        SetTintOn(true);
    }
}

void ScreenDarkener::End(float fadeTimeInSeconds, bool forceFlag) {
    if (!std::isfinite(fadeTimeInSeconds)) {
        // Unlike in Trigger, the call still goes ahead, as an instant end, because skipping it
        // would leave the count raised and the screen dark.
        fadeTimeInSeconds = 0.0f;
    }
    // The count stops at 0, so a surplus End cannot cancel a later Trigger.
    if (m_TriggeredCnt > 0) {
        --m_TriggeredCnt;
    }
    if (forceFlag) {
        m_TriggeredCnt = 0;
    }
    if (m_TriggeredCnt > 0) {
        return;
    }
    if (fadeTimeInSeconds != 0.0f) {
        m_fAlphaDest = 0.0f;
        m_fFadeTimeLeftInSeconds = fadeTimeInSeconds;
        m_fFadeStep = -m_Color.a / fadeTimeInSeconds;
        SetEnabled(true);
        SetTintOn(true);
    } else {
        m_Color.a = 0.0f;
        m_fAlphaDest = 0.0f;
        m_fFadeTimeLeftInSeconds = 0.0f;
        ApplyColour();
        EndAfterFadeOut();
    }
}

void ScreenDarkener::EndAfterFadeOut() {
    SetTintOn(false);
    SetEnabled(false);
    // The engine's darkener is held by every pop-up and scene change: it never destroys itself.
    if (m_AutoDestroyOnFadeOff && Engine::ms_ScreenDarkener != this) {
        GetSceneObject().Destroy();
    }
}

void ScreenDarkener::Update() {
    if (m_fFadeTimeLeftInSeconds == 0.0f) {
        return;
    }
    const float deltaTime = Time::GetDeltaTime();
    m_Color.a += m_fFadeStep * deltaTime;
    m_fFadeTimeLeftInSeconds -= deltaTime;
    if (m_fFadeTimeLeftInSeconds <= 0.0f) {
        m_fFadeTimeLeftInSeconds = 0.0f;
        // The last step can overshoot, so the alpha is set to the target. Fading to 0.8 in 0.1 s
        // with 0.06 s frames would reach 0.96 on the second step.
        m_Color.a = m_fAlphaDest;
        // A count of 0 means a fade-out has finished. After a fade-in the tint stays on, and later
        // updates return at the top because the time left is exactly 0.
        if (m_TriggeredCnt == 0) {
            ApplyColour();
            EndAfterFadeOut();
            return;
        }
    }
    ApplyColour();
}

}  // namespace zp
