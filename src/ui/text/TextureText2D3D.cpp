/*
 * Runs a switchable scene element that draws either a picture mesh or a text, with fades, clips,
 * particles and table-driven swaps of look. Awake must come first: it finds the components, fills
 * the pools, records the base colours and leaves the element off. Switching then sets a fade
 * state, which Update advances each frame until the element is fully on or off. Colour,
 * brightness, master alpha and fade meet in SetAlphaAndBrightness, which derives the drawn colours
 * from the base colours, while scale changes meet in ApplyScaleLocal in the same way. Both start
 * from stored originals, so repeated changes don't build up.
 */
#include "ui/text/TextureText2D3D.h"

#include "app/pools/MaterialPool.h"
#include "app/pools/MeshPool.h"
#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/render/Camera.h"
#include "platform/render/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "ui/effects/ParticleEffectHandler.h"
#include "ui/text/TextMeshWidthCalculator.h"

#include <algorithm>

namespace zp {

namespace {

// Guards table lookups by indexes that come from scene data or callers. The sign is tested before
// the cast, since -1 as a size_t would be a huge number. An empty table rejects every index, and
// with three entries 0 to 2 pass and 3 fails.
template <class T>
bool InTable(const std::vector<T>& table, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < table.size();
}

}  // namespace

// Copies settings, not running state: component pointers, pools, pool handles, base colours and
// fade progress are left out, because they belong to the source's own scene object and Awake
// builds them anew for the copy. The tables hold shared pointers, so source and copy refer to the
// same meshes, materials and textures. A new settings field has to be added to this list, or
// clones will start with its default.
TextureText2D3D::TextureText2D3D(const TextureText2D3D& other)
    : CloneableComponent(other),
      ISwitchable(other),
      IAnimatorSwitchedWidget(other),
      AnimationTarget(other),
      m_ManualTurnOnOff(other.m_ManualTurnOnOff),
      m_AutoFade(other.m_AutoFade),
      m_AutoWrapText(other.m_AutoWrapText),
      m_ConstantAnimation(other.m_ConstantAnimation),
      m_TurnOnAnimation(other.m_TurnOnAnimation),
      m_TurnOffAnimation(other.m_TurnOffAnimation),
      m_TurnOnAnimatorTrigger(other.m_TurnOnAnimatorTrigger),
      m_TurnOffAnimatorTrigger(other.m_TurnOffAnimatorTrigger),
      m_ParticleTriggerInfos(other.m_ParticleTriggerInfos),
      m_TurnOnParticleTriggerInfoIndexes(other.m_TurnOnParticleTriggerInfoIndexes),
      m_UseSharedMaterial(other.m_UseSharedMaterial),
      m_SetColourTable(other.m_SetColourTable),
      m_SetMaterialTable(other.m_SetMaterialTable),
      m_SetTextureTable(other.m_SetTextureTable),
      m_MeshesToSwapIn(other.m_MeshesToSwapIn),
      m_SetScaleTable(other.m_SetScaleTable),
      m_AnimationScaleFactor(other.m_AnimationScaleFactor),
      m_CameraToTurnOnOff(other.m_CameraToTurnOnOff),
      m_CameraControllerToTurnOnOff(other.m_CameraControllerToTurnOnOff),
      m_CameraControllerRequestID(other.m_CameraControllerRequestID),
      m_FadeInTimeInSeconds(other.m_FadeInTimeInSeconds),
      m_FadeOutTimeInSeconds(other.m_FadeOutTimeInSeconds) {}

// After the copy constructor the references still name what the source named, so each one that
// points at a scene object or component goes through the map. A new reference field needs a line
// here as well as in the constructor.
void TextureText2D3D::RemapReferences(const CloneMap& map) {
    if (m_AutoWrapText) {
        m_AutoWrapText->m_RendererToWrapTextTo = map.Map(m_AutoWrapText->m_RendererToWrapTextTo);
    }
    for (ParticleTriggerInfo& info : m_ParticleTriggerInfos) {
        info.m_PositionGO = map.Map(info.m_PositionGO);
    }
    m_CameraToTurnOnOff = map.Map(m_CameraToTurnOnOff);
    m_CameraControllerToTurnOnOff = map.Map(m_CameraControllerToTurnOnOff);
}

// ---- Creation ----

void TextureText2D3D::Awake() {
    // Elements under the root object live across scenes and take the engine's pools.
    if (ZanthUtils::GetSceneObjectHierarchy(GetSceneObject()).starts_with(d_EngineObjectName)) {
        m_MeshPool = Engine::GetMeshPoolEngine();
        m_MaterialPool = Engine::GetMaterialPoolEngine();
    } else {
        m_MeshPool = Engine::GetMeshPoolScene();
        m_MaterialPool = Engine::GetMaterialPoolScene();
    }

    // The applied values start as d_NotYetApplied, which stands for nothing written so far.
    // SetAlphaAndBrightness compares against them, so its first call below writes the colours even
    // though it isn't forced.
    m_ScaleFactorFromSetScaleTable = 1.0f;
    m_BrightnessFracs.fill(1.0f);
    m_BrightnessFracsSet.fill(d_NotYetApplied);

    if (m_MeshPool != nullptr) {
        // The pool gets its instances now, so that SetMesh can later look one up by its source
        // mesh. Empty entries are skipped here, and SetMesh tests for them again.
        for (const std::shared_ptr<Mesh>& mesh : m_MeshesToSwapIn) {
            if (mesh) {
                m_MeshPool->CreateMeshInstance(*mesh);
            }
        }
    }
    m_SetMaterialTablePoolHandles.clear();
    for (const std::shared_ptr<Material>& material : m_SetMaterialTable) {
        // One handle per entry, -1 where there is nothing to copy, so positions stay those of the table.
        m_SetMaterialTablePoolHandles.push_back(
            material && m_MaterialPool != nullptr ? m_MaterialPool->CreateMaterialInstance(*material) : -1);
    }

    // A text mesh draws through the object's renderer: that renderer is the text's, and the
    // element then has no picture renderer of its own.
    m_TextMesh = GetComponent<TextMesh>();
    // From here on m_MeshRenderer and m_TextMeshRenderer are never both set, and later methods use
    // that to tell a picture from a text. Picture operations such as SetMaterial, SetTexture and
    // SetMesh therefore do nothing on a text element.
    if (m_TextMesh != nullptr) {
        m_TextMeshRenderer = GetComponent<MeshRenderer>();
        m_MeshRenderer = nullptr;
        // A text renderer with no material takes the one of its font. The font is used without a
        // null test, so the text mesh must have one by this point.
        if (m_TextMeshRenderer != nullptr && m_TextMeshRenderer->GetSharedMaterials().empty()) {
            m_TextMeshRenderer->SetSharedMaterial(m_TextMesh->GetFont()->GetMaterial());
        }
    } else {
        m_MeshRenderer = GetComponent<MeshRenderer>();
        m_TextMeshRenderer = nullptr;
    }
    m_MeshFilter = GetComponent<MeshFilter>();
    m_Animation = GetComponent<Animation>();
    m_AnimatorController = GetComponent<AnimatorControllerSimple>();
    m_Collider = GetComponent<Collider>();
    // The scale found here is the base that both scale factors multiply, so it must be read before
    // anything applies a factor.
    m_ScaleLocalOriginal = GetTransform().GetLocalScale();
    m_ScaleLocalCurrent = m_ScaleLocalOriginal;

    // Base colours must be read before the first SetAlphaAndBrightness below, which overwrites the
    // colours in the materials. A picture gets one entry per material, in slot order. A text, or
    // an element with no renderer, gets exactly one, so index 0 is valid for it too. Where there
    // is no material the entry is transparent black, which keeps the positions aligned.
    m_ColorsOriginal.clear();
    if (m_MeshRenderer == nullptr) {
        std::shared_ptr<Material> textMaterial =
            m_TextMeshRenderer != nullptr ? m_TextMeshRenderer->GetMaterial() : nullptr;
        m_ColorsOriginal.push_back(textMaterial ? textMaterial->m_Color : Color(0.0f, 0.0f, 0.0f, 0.0f));
    } else {
        for (const std::shared_ptr<Material>& material : ColourMaterials()) {
            m_ColorsOriginal.push_back(material ? material->m_Color : Color(0.0f, 0.0f, 0.0f, 0.0f));
        }
    }
    // A shared material keeps the alpha last written to it. With auto fade on, Awake itself ends
    // by writing alpha 0, so a second element waking with the same material would read 0 as its
    // base and stay invisible at full fade. Taking 1 as the base avoids that.
    if (m_UseSharedMaterial) {
        for (Color& colour : m_ColorsOriginal) {
            colour.a = 1.0f;
        }
    }

    m_FadeState = EFadeStates::eOff;
    m_FadeCurrFrac = 0.0f;
    // Both fade times return to their defaults here, so a time meant to last has to be set after
    // Awake.
    m_FadeInTimeInSeconds = d_FadeInTimeInSecondsDefault;
    m_FadeOutTimeInSeconds = d_FadeOutTimeInSecondsDefault;
    m_MasterAlphaFrac = 1.0f;
    m_FadeEndedCallback = {};
    m_MasterAlphaFracSet = d_NotYetApplied;
    m_FadeFracSet = d_NotYetApplied;

    // The element starts off and disabled, and switching it on enables it again. The fade fraction
    // is already 0, so with auto fade on the colours are written fully transparent.
    SetEnabled(false);
    m_OnFlag = false;
    SetAlphaAndBrightness(false);
    SetVisibleInternal(false);
    m_VisibleIfTurnedOnFlag = true;
    if (Camera* camera = m_CameraToTurnOnOff.Get()) {
        camera->SetEnabled(false);
    }
    if (CameraOnOffController* controller = m_CameraControllerToTurnOnOff.Get()) {
        controller->TurnCameraOff(m_CameraControllerRequestID, CameraOnOffController::EBackgroundClearModes::eLeaveAsIs);
    }
    m_ParticleEffectsTriggeredList.clear();
    m_BannerTurnOnParticleTriggerInfoIndexesOverride.reset();
}

// ---- Switching ----

void TextureText2D3D::TurnOnOff(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    // An element marked manual ignores this general switch, so that a group switched together can
    // contain elements which answer to TurnOnOffManually alone.
    if (!m_ManualTurnOnOff) {
        TurnOnOffManually(bOn);
    }
}

// Starts a switch in either direction; Update finishes it, apart from a switch off that has
// neither fade, clip nor trigger to wait for.
void TextureText2D3D::TurnOnOffManually(bool bOn) {
    // Asking for the current state changes nothing, so repeated calls don't restart a fade or
    // clip. The flag changes when a switch begins, not when it ends, so an element still fading
    // out counts as off and can be turned on again.
    if (bOn == m_OnFlag) {
        return;
    }
    if (bOn) {
        m_OnFlag = true;
        m_FadeState = EFadeStates::eComingOn;
        // The fade in begins at 0 even when it interrupts a fade out: at fraction 0.6 the element
        // drops to 0 first. Its alpha is written before the renderer is enabled below, so no frame
        // shows the old value. The step is the reciprocal of the time, so 0.5 seconds gives 2 per
        // second; the time must not be zero.
        if (m_AutoFade) {
            m_FadeCurrFrac = 0.0f;
            m_FadeStepFracPerSecond = 1.0f / m_FadeInTimeInSeconds;
            SetAlphaAndBrightness(false);
        }
        m_AnimationScaleFactor = 1.0f;
        m_AnimationScaleFactorApplied = 1.0f;
        SetEnabled(true);
        SetVisibleInternal(m_VisibleIfTurnedOnFlag);
        if (m_Animation != nullptr && m_ConstantAnimation) {
            StartAnimationClip(m_ConstantAnimation);
        }
        // The animator trigger is the fallback. It is used when there is no turn-on clip, no
        // Animation component, or the clip doesn't start.
        if (!StartAnimationClip(m_TurnOnAnimation) && !m_TurnOnAnimatorTrigger.empty()) {
            StartAnimatorState(m_TurnOnAnimatorTrigger, true, 0);
        }
        ParticleEffects_Trigger(m_TurnOnParticleTriggerInfoIndexes, m_BannerTurnOnParticleTriggerInfoIndexesOverride);
        if (Camera* camera = m_CameraToTurnOnOff.Get()) {
            camera->SetEnabled(true);
        }
        if (CameraOnOffController* controller = m_CameraControllerToTurnOnOff.Get()) {
            controller->TurnCameraOn(m_CameraControllerRequestID, CameraOnOffController::EBackgroundClearModes::eLeaveAsIs);
        }
        return;
    }

    m_OnFlag = false;
    if (m_FadeState == EFadeStates::eOff) {
        return;
    }
    // Effects marked to stop on turn-off end as the switch begins, not when the fade is over.
    ParticleEffects_Stop();
    m_FadeState = EFadeStates::eGoingOff;
    // The fade out runs from the present fraction, so an interrupted fade in doesn't jump to full
    // first. At 0.4 with a fade-out time of 0.5 seconds the step is -2 per second, and zero is
    // reached after 0.2 seconds.
    if (m_AutoFade) {
        m_FadeStepFracPerSecond = -1.0f / m_FadeOutTimeInSeconds;
    } else if (!m_TurnOffAnimation && m_TurnOffAnimatorTrigger.empty()) {
        GoneOffWithoutFade();
        return;
    }
    // If neither the clip nor the trigger starts and there is no auto fade, the next Update finds
    // nothing playing and ends the switch there.
    if (!StartAnimationClip(m_TurnOffAnimation) && !m_TurnOffAnimatorTrigger.empty()) {
        StartAnimatorState(m_TurnOffAnimatorTrigger, true, 0);
    }
}

// Ends a switch off for elements without auto fade, either at once or when their clip or animator
// has finished. The banner's particle list is dropped, so it lasts for one showing.
void TextureText2D3D::GoneOffWithoutFade() {
    m_FadeState = EFadeStates::eOff;
    m_FadeCurrFrac = 0.0f;
    SetVisibleInternal(false);
    SetEnabled(false);
    m_BannerTurnOnParticleTriggerInfoIndexesOverride.reset();
}

// Auto fade decides when the element counts as on, so its time wins over the clip's length. With a
// fade of 0.5 seconds and a clip of 2 seconds the answer is 0.5 with auto fade and 2 without. An
// element driven by an animator trigger alone also reports the fade time.
float TextureText2D3D::GetFadeOnTimeInSeconds() const {
    if (m_AutoFade || !m_TurnOnAnimation) {
        return m_FadeInTimeInSeconds;
    }
    return m_TurnOnAnimation->GetLength();
}

float TextureText2D3D::GetFadeOffTimeInSeconds() const {
    if (m_AutoFade || !m_TurnOffAnimation) {
        return m_FadeOutTimeInSeconds;
    }
    return m_TurnOffAnimation->GetLength();
}

// ---- Per-frame step ----

void TextureText2D3D::Update() {
    // SetAnimatedField stores the factor without touching the transform. Comparing it with the
    // last applied value means the scale is written just when the factor has moved.
    if (m_AnimationScaleFactor != m_AnimationScaleFactorApplied) {
        m_AnimationScaleFactorApplied = m_AnimationScaleFactor;
        ApplyScaleLocal();
    }
    if (m_FadeState == EFadeStates::eComingOn || m_FadeState == EFadeStates::eGoingOff) {
        ProcessFade();
    }
}

// Moves the switch on by one frame. With auto fade the fraction decides when it ends; otherwise it
// ends when neither the animation nor the animator is playing.
void TextureText2D3D::ProcessFade() {
    if (m_AutoFade) {
        m_FadeCurrFrac += m_FadeStepFracPerSecond * Time::GetDeltaTime();
        // The sign of the step gives the direction. The last step usually overshoots, so the
        // fraction is clamped: 0.95 plus 0.2 becomes 1, and 0.05 minus 0.2 becomes 0.
        if (m_FadeStepFracPerSecond > 0.0f) {
            if (m_FadeCurrFrac >= 1.0f) {
                m_FadeState = EFadeStates::eOn;
                m_FadeCurrFrac = 1.0f;
            }
        } else if (m_FadeCurrFrac <= 0.0f) {
            m_FadeState = EFadeStates::eOff;
            m_FadeCurrFrac = 0.0f;
            SetVisibleInternal(false);
            if (m_Animation != nullptr) {
                m_Animation->Stop();
            }
            if (m_AnimatorController != nullptr) {
                m_AnimatorController->Stop();
            }
            m_BannerTurnOnParticleTriggerInfoIndexesOverride.reset();
            SetEnabled(false);
            if (Camera* camera = m_CameraToTurnOnOff.Get()) {
                camera->SetEnabled(false);
            }
            if (CameraOnOffController* controller = m_CameraControllerToTurnOnOff.Get()) {
                controller->TurnCameraOff(m_CameraControllerRequestID,
                                          CameraOnOffController::EBackgroundClearModes::eLeaveAsIs);
            }
            // The callback comes after the state, components and cameras have been put off, so one
            // that turns the element on again starts from a finished switch and isn't undone by
            // the lines above.
            if (m_FadeEndedCallback) {
                m_FadeEndedCallback();
            }
        }
        // Runs after the clamp, so the final 0 or 1 reaches the materials even though the element
        // may just have been disabled.
        SetAlphaAndBrightness(false);
        return;
    }
    if ((m_Animation != nullptr && m_Animation->IsPlaying()) ||
        (m_AnimatorController != nullptr && m_AnimatorController->IsPlaying())) {
        return;
    }
    if (m_FadeState == EFadeStates::eComingOn) {
        m_FadeState = EFadeStates::eOn;
    } else {
        GoneOffWithoutFade();
    }
}

// ---- Colours ----

std::vector<std::shared_ptr<Material>> TextureText2D3D::ColourMaterials() const {
    // A text element gets an empty list; SetAlphaAndBrightness colours its material separately.
    // With shared materials, a colour written through this list shows on every renderer that uses
    // them.
    if (m_MeshRenderer == nullptr) {
        return {};
    }
    return m_UseSharedMaterial ? m_MeshRenderer->GetSharedMaterials() : m_MeshRenderer->GetMaterials();
}

// Writes base colour times brightness, and base alpha times master alpha and fade, into the
// materials. Without the force flag it returns early when none of these factors has changed since
// the last write. The base colours aren't part of that test, so whoever changes one must force the
// write.
void TextureText2D3D::SetAlphaAndBrightness(bool forceFlag) {
    bool changed = false;
    for (int i = 0; i < d_NumBrightnessChannels; ++i) {
        const auto n = static_cast<std::size_t>(i);
        // The loop doesn't stop at the first difference, because each channel's applied value has
        // to be brought up to date.
        if (forceFlag || m_BrightnessFracs[n] != m_BrightnessFracsSet[n]) {
            m_BrightnessFracsSet[n] = m_BrightnessFracs[n];
            changed = true;
        }
    }
    if (!forceFlag && !changed && m_MasterAlphaFrac == m_MasterAlphaFracSet && m_FadeCurrFrac == m_FadeFracSet) {
        return;
    }
    float brightness = 1.0f;
    // The channels multiply, so several callers can dim the element independently: 0.5 and 0.5
    // with the rest at 1 give 0.25. Brightness leaves alpha alone.
    for (float channel : m_BrightnessFracs) {
        brightness *= channel;
    }
    const std::vector<std::shared_ptr<Material>> materials = ColourMaterials();
    std::shared_ptr<Material> textMaterial =
        m_TextMesh != nullptr && m_TextMeshRenderer != nullptr ? m_TextMeshRenderer->GetMaterial() : nullptr;
    for (std::size_t i = 0; i < m_ColorsOriginal.size(); ++i) {
        const Color& base = m_ColorsOriginal[i];
        // A base alpha of 0.8 with master alpha 0.5 halfway through a fade gives 0.8 * 0.5 * 0.5 =
        // 0.2. Without auto fade the fraction is left out, as it stays at 0 there and would hide
        // the element.
        float alpha = base.a * m_MasterAlphaFrac;
        if (m_AutoFade) {
            alpha *= m_FadeCurrFrac;
        }
        const Color colour(base.r * brightness, base.g * brightness, base.b * brightness, alpha);
        if (i < materials.size() && materials[i]) {
            materials[i]->m_Color = colour;
        }
        if (textMaterial) {
            textMaterial->m_Color = colour;
        }
    }
    m_MasterAlphaFracSet = m_MasterAlphaFrac;
    m_FadeFracSet = m_FadeCurrFrac;
}

void TextureText2D3D::SetMasterAlpha(float alphaFrac) {
    m_MasterAlphaFrac = alphaFrac;
    SetAlphaAndBrightness(false);
}

void TextureText2D3D::SetBrightness(float brightnessFrac, int brightnessIndex) {
    if (brightnessIndex < 0 || brightnessIndex >= d_NumBrightnessChannels) {
        return;
    }
    m_BrightnessFracs[static_cast<std::size_t>(brightnessIndex)] = brightnessFrac;
    SetAlphaAndBrightness(false);
}

float TextureText2D3D::GetBrightness(int brightnessIndex) const {
    if (brightnessIndex < 0 || brightnessIndex >= d_NumBrightnessChannels) {
        return 1.0f;
    }
    return m_BrightnessFracs[static_cast<std::size_t>(brightnessIndex)];
}

// Gives the base colour of the first slot, not the drawn one, so fade, brightness and master alpha
// don't show in it.
Color TextureText2D3D::GetColour() const {
    return m_ColorsOriginal.empty() ? Color(0.0f, 0.0f, 0.0f, 0.0f) : m_ColorsOriginal.front();
}

void TextureText2D3D::SetColour(const Color& colour) {
    SetColour(0, colour);
}

void TextureText2D3D::SetColour(int materialIndex, const Color& colour) {
    if (!InTable(m_ColorsOriginal, materialIndex)) {
        return;
    }
    m_ColorsOriginal[static_cast<std::size_t>(materialIndex)] = colour;
    SetAlphaAndBrightness(true);
}

void TextureText2D3D::SetColourFromColourTable(int indexIntoColourTable, int materialIndex) {
    if (!InTable(m_SetColourTable, indexIntoColourTable)) {
        return;
    }
    SetColour(materialIndex, m_SetColourTable[static_cast<std::size_t>(indexIntoColourTable)]);
}

// ---- Visibility ----

void TextureText2D3D::SetVisibleInternal(bool visibleFlag) {
    if (m_MeshRenderer != nullptr) {
        m_MeshRenderer->SetEnabled(visibleFlag);
    }
    if (m_Collider != nullptr) {
        m_Collider->SetEnabled(visibleFlag);
    }
}

// While the element is off, or fading out, the wish is just remembered, and TurnOnOffManually
// applies it at the next turn on. Hiding an element this way doesn't stop its fade or clips.
void TextureText2D3D::SetVisible(bool visibleFlag) {
    if (visibleFlag != m_VisibleIfTurnedOnFlag && m_OnFlag) {
        SetVisibleInternal(visibleFlag);
    }
    m_VisibleIfTurnedOnFlag = visibleFlag;
}

// Lasts until the next SetVisibleInternal, which sets the collider to match the visibility.
void TextureText2D3D::SetCollisionEnable(bool enableFlag) {
    if (m_Collider != nullptr) {
        m_Collider->SetEnabled(enableFlag);
    }
}

// ---- Materials, textures, meshes ----

std::shared_ptr<Material> TextureText2D3D::GetMaterial() {
    return GetMaterial(0);
}

std::shared_ptr<Material> TextureText2D3D::GetMaterial(int materialIndex) {
    if (m_MeshRenderer == nullptr || materialIndex < 0) {
        return nullptr;
    }
    const std::vector<std::shared_ptr<Material>>& materials =
        m_UseSharedMaterial ? m_MeshRenderer->GetSharedMaterials() : m_MeshRenderer->GetMaterials();
    return InTable(materials, materialIndex) ? materials[static_cast<std::size_t>(materialIndex)] : nullptr;
}

std::shared_ptr<Material> TextureText2D3D::GetMaterialFromTable(int index) const {
    return InTable(m_SetMaterialTable, index) ? m_SetMaterialTable[static_cast<std::size_t>(index)] : nullptr;
}

void TextureText2D3D::SetMaterial(int indexIntoMaterialTable, int materialInTextureIndex) {
    if (!InTable(m_SetMaterialTable, indexIntoMaterialTable) || m_MeshRenderer == nullptr) {
        return;
    }
    const auto n = static_cast<std::size_t>(indexIntoMaterialTable);
    std::shared_ptr<Material> pooled = m_MaterialPool != nullptr && n < m_SetMaterialTablePoolHandles.size()
                                           ? m_MaterialPool->GetMaterialInstanceShared(m_SetMaterialTablePoolHandles[n])
                                           : nullptr;
    // A negative index becomes a huge slot number here, but the InTable test below rejects it
    // before the slot is used. The slot must exist both in the base colours and in the renderer.
    const auto slot = static_cast<std::size_t>(materialInTextureIndex);
    if (!pooled || !InTable(m_ColorsOriginal, materialInTextureIndex) ||
        slot >= m_MeshRenderer->GetSharedMaterials().size()) {
        return;
    }
    // Always the renderer's own materials: the pooled copy, shared by every element using it.
    m_MeshRenderer->SetOwnMaterial(slot, std::move(pooled));
    // The base colour comes from the table's source material, because the pooled copy may already
    // carry the faded or dimmed colour of another element. The forced write then puts this
    // element's own alpha and brightness on it.
    m_ColorsOriginal[slot] = m_SetMaterialTable[n]->m_Color;
    SetAlphaAndBrightness(true);
}

// The first entry with the name wins. The returned index says that the name was found, not that
// the swap took place: SetMaterial may still refuse the slot.
int TextureText2D3D::SetMaterialFromName(std::string_view materialName, int materialInTextureIndex) {
    for (std::size_t i = 0; i < m_SetMaterialTable.size(); ++i) {
        if (m_SetMaterialTable[i] && m_SetMaterialTable[i]->GetName() == materialName) {
            SetMaterial(static_cast<int>(i), materialInTextureIndex);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TextureText2D3D::SetTexture(std::shared_ptr<Texture2D> texture, int materialIndex,
                                 const std::string& shaderSamplerName,
                                 std::optional<std::vector<int>> bannerTurnOnParticleTriggerInfoIndexes) {
    if (texture && m_MeshRenderer != nullptr) {
        if (std::shared_ptr<Material> material = GetMaterial(materialIndex)) {
            material->SetTexture(shaderSamplerName.empty() ? std::string(d_MainTextureName) : shaderSamplerName,
                                 std::move(texture));
        }
    }
    // This is stored even when there was no texture or material to change. An absent list keeps
    // the earlier one, while an empty list replaces it and so starts no extra effects.
    if (bannerTurnOnParticleTriggerInfoIndexes) {
        m_BannerTurnOnParticleTriggerInfoIndexesOverride = std::move(bannerTurnOnParticleTriggerInfoIndexes);
    }
}

void TextureText2D3D::SetTextureFromTable(int index, int materialIndex, const std::string& shaderSamplerName) {
    if (!InTable(m_SetTextureTable, index)) {
        return;
    }
    SetTexture(m_SetTextureTable[static_cast<std::size_t>(index)], materialIndex, shaderSamplerName);
}

bool TextureText2D3D::SetTextureFromTableByName(std::string_view textureName, int materialIndex,
                                                const std::string& shaderSamplerName) {
    for (const std::shared_ptr<Texture2D>& texture : m_SetTextureTable) {
        if (texture && texture->GetName() == textureName) {
            SetTexture(texture, materialIndex, shaderSamplerName);
            return true;
        }
    }
    return false;
}

std::shared_ptr<Texture2D> TextureText2D3D::GetTextureFromTable(int index) const {
    return InTable(m_SetTextureTable, index) ? m_SetTextureTable[static_cast<std::size_t>(index)] : nullptr;
}

void TextureText2D3D::SetMesh(int meshIndex) {
    if (m_MeshRenderer == nullptr || m_MeshFilter == nullptr || m_MeshPool == nullptr ||
        !InTable(m_MeshesToSwapIn, meshIndex)) {
        return;
    }
    const std::shared_ptr<Mesh>& mesh = m_MeshesToSwapIn[static_cast<std::size_t>(meshIndex)];
    if (!mesh) {
        return;
    }
    // The pool is asked with the source mesh, the same key Awake used when creating the instance.
    // If it has none, the current mesh stays.
    if (std::shared_ptr<Mesh> pooled = m_MeshPool->GetMeshInstanceShared(*mesh)) {
        m_MeshFilter->SetSharedMesh(std::move(pooled));
    }
}

int TextureText2D3D::SetMeshFromName(std::string_view nameOfMesh) {
    for (std::size_t i = 0; i < m_MeshesToSwapIn.size(); ++i) {
        if (m_MeshesToSwapIn[i] && m_MeshesToSwapIn[i]->GetName() == nameOfMesh) {
            SetMesh(static_cast<int>(i));
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---- Transform ----

void TextureText2D3D::ApplyScaleLocal() {
    // Starts from the original scale, so factors replace one another instead of piling up. An
    // original x of 2 with animation factor 1.5 and table factor 0.5 gives 1.5.
    const float factor = m_AnimationScaleFactor * m_ScaleFactorFromSetScaleTable;
    m_ScaleLocalCurrent = m_ScaleLocalOriginal * factor;
    GetTransform().SetLocalScale(m_ScaleLocalCurrent);
}

void TextureText2D3D::SetScaleFromTable(int indexIntoScaleTable) {
    if (!InTable(m_SetScaleTable, indexIntoScaleTable)) {
        return;
    }
    m_ScaleFactorFromSetScaleTable = m_SetScaleTable[static_cast<std::size_t>(indexIntoScaleTable)];
    ApplyScaleLocal();
}

Vector3 TextureText2D3D::GetScaleLocal() const {
    return GetTransform().GetLocalScale();
}

// The value becomes the new base and the factors still apply to it, so GetScaleLocal may return
// something else: setting 2 with a table factor of 0.5 reads back as 1.
void TextureText2D3D::SetScaleLocal(const Vector3& scale) {
    m_ScaleLocalOriginal = scale;
    ApplyScaleLocal();
}

void TextureText2D3D::SetRotationLocal(const Vector3& eulerDegrees) {
    GetTransform().SetLocalEulerAngles(eulerDegrees);
}

Vector3 TextureText2D3D::GetPosition() const {
    return GetTransform().GetPosition();
}

Vector3 TextureText2D3D::GetPositionLocal() const {
    return GetTransform().GetLocalPosition();
}

float TextureText2D3D::GetX() const {
    return GetTransform().GetPosition().x;
}

float TextureText2D3D::GetZ() const {
    return GetTransform().GetPosition().z;
}

void TextureText2D3D::SetPosition(const Vector3& position) {
    GetTransform().SetPosition(position);
}

void TextureText2D3D::SetPositionLocal(const Vector3& position) {
    GetTransform().SetLocalPosition(position);
}

void TextureText2D3D::SetX(float x) {
    Vector3 position = GetTransform().GetPosition();
    position.x = x;
    GetTransform().SetPosition(position);
}

void TextureText2D3D::SetZ(float z) {
    Vector3 position = GetTransform().GetPosition();
    position.z = z;
    GetTransform().SetPosition(position);
}

// ---- Text ----

std::string TextureText2D3D::ProcessText(std::string_view text, bool allowCRsToBeAdded) const {
    std::string processed(text);
    if (!allowCRsToBeAdded) {
        return processed;
    }
    // The marks become line breaks before wrapping, because the wrapper starts a fresh line width
    // at each break. "One#Two" thus becomes two lines, whereas with allowCRsToBeAdded false the #
    // stays in the text.
    std::replace(processed.begin(), processed.end(), '#', TextMeshWidthCalculator::d_NewLineChar);
    if (m_AutoWrapText && m_TextMesh != nullptr && Engine::ms_TextMeshWidthCalculator) {
        if (MeshRenderer* wrapRenderer = m_AutoWrapText->m_RendererToWrapTextTo.Get()) {
            // The extents are half the renderer's size, which suits the calculator's table of half
            // widths. Doubling either one alone would wrap at the wrong place.
            const float maxWidth =
                wrapRenderer->GetBounds().extents.x * d_WrapWidthFrac * m_AutoWrapText->m_AdjustmentFrac;
            int numLines = 0;
            processed = Engine::ms_TextMeshWidthCalculator->AddCRsToString(processed, maxWidth, *m_TextMesh, numLines);
        }
    }
    return processed;
}

std::string TextureText2D3D::SetText(std::string_view text, bool allowCRsToBeAdded) {
    std::string processed = ProcessText(text, allowCRsToBeAdded);
    if (m_TextMesh != nullptr) {
        m_TextMesh->SetText(processed);
    }
    return processed;
}

// The new piece is processed alone: its wrapping counts from its own start and the text already
// there isn't wrapped again. The returned string is the processed piece, not the whole text.
std::string TextureText2D3D::AppendText(std::string_view text, bool allowCRsToBeAdded) {
    std::string processed = ProcessText(text, allowCRsToBeAdded);
    if (m_TextMesh != nullptr) {
        m_TextMesh->SetText(m_TextMesh->GetText() + processed);
    }
    return processed;
}

std::optional<std::string> TextureText2D3D::GetText() const {
    if (m_TextMesh == nullptr) {
        return std::nullopt;
    }
    return m_TextMesh->GetText();
}

void TextureText2D3D::SetTextLineSpacingFrac(float lineSpacingFrac) {
    if (m_TextMesh != nullptr) {
        m_TextMesh->SetLineSpacing(lineSpacingFrac);
    }
}

// ---- Animation and sound ----

bool TextureText2D3D::StartAnimationClip(const std::shared_ptr<AnimationClip>& clip) {
    if (m_Animation == nullptr || !clip) {
        return false;
    }
    // Clips are looked up by name, so one is added the first time it is played, and a different
    // clip under a name already present isn't added.
    if (m_Animation->GetClip(clip->GetName()) == nullptr) {
        m_Animation->AddClip(clip);
    }
    return m_Animation->Play(clip->GetName());
}

bool TextureText2D3D::StartAnimationClip(const std::string& nameOfClipToPlay) {
    if (m_Animation == nullptr || nameOfClipToPlay.empty()) {
        return false;
    }
    // The result says that there was a component and a name to play, not whether the clip started,
    // unlike the overload that takes a clip.
    m_Animation->Play(nameOfClipToPlay);
    return true;
}

bool TextureText2D3D::IsAnimationClipPlaying(const std::string& clipName) const {
    return m_Animation != nullptr && m_Animation->IsPlaying(clipName);
}

float TextureText2D3D::GetAnimationCompletedFrac(const std::string& clipName) const {
    return m_Animation != nullptr ? m_Animation->GetNormalizedTime(clipName) : 0.0f;
}

void TextureText2D3D::StartAnimatorState(const std::string& triggerName, bool resetAllPreviousTriggers,
                                         int layerToWaitForStopTagOn, ReachedStopTagCallback reachedStopTagCallback,
                                         std::string reachedStopTagCallbackDataStr, float delayTillStartInSeconds) {
    // The explicit vector selects the overload below, so both forms share one path to the
    // controller.
    StartAnimatorState(std::vector<std::string>{triggerName}, resetAllPreviousTriggers, layerToWaitForStopTagOn,
                       std::move(reachedStopTagCallback), std::move(reachedStopTagCallbackDataStr),
                       delayTillStartInSeconds);
}

void TextureText2D3D::StartAnimatorState(std::vector<std::string> triggerNames, bool resetAllPreviousTriggers,
                                         int layerToWaitForStopTagOn, ReachedStopTagCallback reachedStopTagCallback,
                                         std::string reachedStopTagCallbackDataStr, float delayTillStartInSeconds) {
    (void)resetAllPreviousTriggers;  // the wrapper resets earlier triggers on every start anyway
    // Without a controller the request is dropped, and the callback isn't called from here. A
    // caller that waits for it must know that the element has an animator.
    if (m_AnimatorController == nullptr) {
        return;
    }
    m_AnimatorController->Trigger(std::move(triggerNames), false, layerToWaitForStopTagOn,
                                  std::move(reachedStopTagCallback), std::move(reachedStopTagCallbackDataStr),
                                  delayTillStartInSeconds);
}

TextureText2D3D::EAnimatorPlayState TextureText2D3D::GetAnimatorPlayState(int layerIndex) const {
    (void)layerIndex;
    if (m_AnimatorController == nullptr) {
        return EAnimatorPlayState::eUninitialised;
    }
    return m_AnimatorController->IsPlaying() ? EAnimatorPlayState::ePlaying : EAnimatorPlayState::eIdle;
}

float TextureText2D3D::GetAnimatorPlaybackPositionFrac(int layerIndex) const {
    return m_AnimatorController != nullptr ? m_AnimatorController->GetCurrentStatesPlaybackPositionFrac(layerIndex)
                                           : 0.0f;
}

void TextureText2D3D::TriggerSFX_AnimController_TT(const std::string& playName) {
    if (Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->PlaySFXOneShot(playName, 1.0f, -1, false, 1.0f);
    }
}

// Lets an animation event call a method by name. False means the name isn't one handled here.
bool TextureText2D3D::CallAnimationOperation(std::string_view operation, const std::string& argument) {
    if (operation == d_SFXEventFunctionName) {
        TriggerSFX_AnimController_TT(argument);
        return true;
    }
    return false;
}

bool TextureText2D3D::SetAnimatedField(std::string_view field, float value) {
    if (field == d_AnimationScaleFactorField) {
        m_AnimationScaleFactor = value;
        return true;
    }
    return false;
}

// ---- Particles ----

void TextureText2D3D::ParticleEffects_Trigger(const std::optional<std::vector<int>>& indexes,
                                              const std::optional<std::vector<int>>& bannerIndexes) {
    // The banner's list is played in addition to the element's own, so an index present in both
    // starts its effect twice. The loop goes over pointers because an initializer list of the
    // optionals themselves would copy both vectors.
    for (const std::optional<std::vector<int>>* list : {&indexes, &bannerIndexes}) {
        if (!*list) {
            continue;
        }
        for (int index : **list) {
            if (!InTable(m_ParticleTriggerInfos, index)) {
                continue;  // a bad index in the scene data starts nothing
            }
            const ParticleTriggerInfo& info = m_ParticleTriggerInfos[static_cast<std::size_t>(index)];
            ParticleEffectHandler* handler =
                info.m_eParticleEffectHandlerToUse == EParticleEffectHandlerTypes::eEngine
                    ? Engine::ms_ParticleEffectHandlerEngine
                    : Engine::GetParticleEffectHandlerScene();
            if (handler == nullptr) {
                continue;
            }
            const int handle = handler->StartEffect(info.m_ParticleEffectName, info.m_PositionGO.Get(), info.m_ZOffset,
                                                    info.m_DelayToStartInSeconds, false);
            // A negative handle means there is nothing to stop later. Effects not marked to stop
            // on turn-off aren't recorded, so ParticleEffects_Stop leaves them running.
            if (handle >= 0 && info.m_StopOnTurnOff) {
                m_ParticleEffectsTriggeredList.emplace_back(Handle<ParticleEffectHandler>(handler), handle);
            }
        }
    }
}

void TextureText2D3D::ParticleEffects_Stop() {
    for (Pair<Handle<ParticleEffectHandler>, int>& started : m_ParticleEffectsTriggeredList) {
        // The handler is kept through a Handle and tested again here, since it may have gone since
        // the effect was started.
        if (ParticleEffectHandler* handler = started.First().Get()) {
            handler->StopEffect(started.Second());
        }
    }
    // Clearing the list keeps a later turn off from stopping old handle numbers again.
    m_ParticleEffectsTriggeredList.clear();
}

}  // namespace zp
