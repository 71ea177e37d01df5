/*
 * Plays one help at a time as a cycle driven by Trigger, Update and the animation's events.
 * Trigger stores the callback and offsets, starts the animation and enables the component; the
 * animation then sets the offset weights and switches the text by name through the AnimationTarget
 * calls. Update places the adjusted object and polls the button, and a press starts the fade-out
 * and runs the callback at once, before the fade has finished. m_WaitingForTurnOffToFinish marks
 * that last phase, which ends with the component disabling itself.
 */
#include "ui/help/HelpSystemSpotlight.h"

#include "app/root/Engine.h"
#include "input/TouchScreen.h"
#include "platform/anim/AnimatorController.h"
#include "platform/math/Vector4.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/text/TextureText2D3D.h"

#include <utility>

namespace zp {

namespace {

constexpr std::string_view d_TextOnEvent = "AnimEvent_TextOn";
constexpr std::string_view d_TextOffEvent = "AnimEvent_TextOff";
constexpr std::string_view d_WeightFieldPrefix = "HelpSystemSpotlight.m_AnimVal_PositionAdjustFrac_";

}  // namespace

// The copy constructor is defaulted, so a copy starts with its source's handles. Each one is
// passed through the map here, and a handle added to the class needs its own line.
void HelpSystemSpotlight::RemapReferences(const CloneMap& map) {
    m_StencilTT = map.Map(m_StencilTT);
    m_StencilFrameTT = map.Map(m_StencilFrameTT);
    m_StencilDarkenerTT = map.Map(m_StencilDarkenerTT);
    m_HelpText = map.Map(m_HelpText);
    m_MoveMeGO = map.Map(m_MoveMeGO);
    m_ScaleMeGO = map.Map(m_ScaleMeGO);
    m_PositionAdjust = map.Map(m_PositionAdjust);
    m_ButtonGotIt = map.Map(m_ButtonGotIt);
    m_Camera = map.Map(m_Camera);
}

void HelpSystemSpotlight::Awake() {
    if (SceneObject* adjust = m_PositionAdjust.Get()) {
        // Read once, before Update first moves the object: Update adds the offsets to this rest
        // position, so reading it again later would add them up.
        m_PositionAdjustOriginal = adjust->GetTransform().GetPosition();
    }
    m_Animator = GetComponent<AnimatorControllerSimple>();
    m_AwakeCalled = true;
    // Init may have run before there was an animator; its controller is handed over now.
    if (m_RuntimeAnimatorControllerPending && m_Animator != nullptr) {
        m_Animator->SetPlatformRuntimeAnimatorController(std::move(m_RuntimeAnimatorControllerPending));
        m_RuntimeAnimatorControllerPending = nullptr;
    }
    // The renderer's own copy, which its widget (created after this root) goes on fading.
    if (TextureText2D3D* darkener = m_StencilDarkenerTT.Get()) {
        if (auto* renderer = darkener->GetComponent<MeshRenderer>()) {
            m_DarkenerMaterial = renderer->GetMaterial();
        }
    }
    // Needs the material fetched above, since without one it returns at once.
    WriteDarkenerValues();
    SetEnabled(false);
}

void HelpSystemSpotlight::Init(std::shared_ptr<AnimatorController> animatorController,
                               std::vector<Color> textColourTable) {
    if (animatorController) {
        if (m_AwakeCalled && m_Animator != nullptr) {
            m_Animator->SetPlatformRuntimeAnimatorController(std::move(animatorController));
        } else {
            m_RuntimeAnimatorControllerPending = std::move(animatorController);
        }
    }
    if (!textColourTable.empty()) {
        m_TextColourTable = std::move(textColourTable);
    }
}

void HelpSystemSpotlight::Trigger(const std::string& animatorTriggerName, int textColourIndex,
                                  const Vector3& positionOffset1, const Vector3& positionOffset2,
                                  const Vector3& positionOffset3, const Vector3& gotItButtonPosInScreenFracs,
                                  EndedCallback helpEndedCallback) {
    m_HelpEndedCallback = std::move(helpEndedCallback);
    // With an aspect ratio of 1.5, an x of 0.4 places the button at 0.6; y and z are passed on
    // unscaled.
    if (MenuButtonMesh* button = m_ButtonGotIt.Get()) {
        // The layout's width grows with the screen's.
        button->SetPositionLocal(Vector3(Engine::GetAspectRatioActual() * gotItButtonPosInScreenFracs.x,
                                         gotItButtonPosInScreenFracs.y, gotItButtonPosInScreenFracs.z));
    }
    if (m_Animator != nullptr) {
        m_Animator->Trigger(animatorTriggerName, false, -1, {}, {}, 0.0f);
    }
    m_PositionAdjustOffsets = {positionOffset1, positionOffset2, positionOffset3};
    TurnOnInternal(textColourIndex);
}

void HelpSystemSpotlight::TurnOnInternal(int textColourIndex) {
    if (TextureText2D3D* darkener = m_StencilDarkenerTT.Get()) {
        darkener->TurnOnOffManually(true);
    }
    if (TextureText2D3D* ring = m_StencilFrameTT.Get()) {
        ring->TurnOnOffManually(true);
    }
    if (TextureText2D3D* text = m_HelpText.Get()) {
        // An index outside the table, such as -1, or 4 in a table of four, leaves the text in the
        // colour it already has.
        if (textColourIndex >= 0 && static_cast<std::size_t>(textColourIndex) < m_TextColourTable.size()) {
            text->SetColour(m_TextColourTable[static_cast<std::size_t>(textColourIndex)]);
        }
        // Drops the previous help's words. The text part is not switched on here; AnimEvent_TextOn
        // does that when the clip reaches it.
        text->SetText("");
    }
    if (MenuButtonMesh* button = m_ButtonGotIt.Get()) {
        button->TurnOnOffManually(true, {});
    }
    // Every time: a scene change may have cleared the touch cameras (a second registration
    // changes nothing).
    Camera* camera = m_Camera.Get();
    if (camera != nullptr && Engine::ms_TouchScreen) {
        Engine::ms_TouchScreen->TouchCameraAdd(camera, camera->GetCullingMask());
    }
    // Also rescues a help triggered while the last one is still fading: with the flag cleared,
    // Update no longer heads for the shutdown, and text events count again.
    m_WaitingForTurnOffToFinish = false;
    SetEnabled(true);
}

// Only starts the fade. The component stays enabled so that Update can wait for the parts and then
// finish the shutdown.
void HelpSystemSpotlight::TurnOffInternal() {
    m_WaitingForTurnOffToFinish = true;
    for (TextureText2D3D* part : {m_StencilDarkenerTT.Get(), m_StencilFrameTT.Get(), m_HelpText.Get()}) {
        if (part != nullptr) {
            part->TurnOnOffManually(false);
        }
    }
    if (MenuButtonMesh* button = m_ButtonGotIt.Get()) {
        button->TurnOnOffManually(false, {});
    }
    // The dismissing tap must not reach the game under the overlay.
    if (Engine::ms_TouchScreen) {
        Engine::ms_TouchScreen->TouchWaitForNoTouches();
    }
    // A copy: the callback may show the next help at once.
    const EndedCallback ended = m_HelpEndedCallback;
    // Comes last because the callback may call Trigger, which switches the parts on again and
    // clears the waiting flag; any switching off after it would undo the new help.
    if (ended) {
        ended();
    }
}

void HelpSystemSpotlight::AnimEvent_TextOn(const std::string& text) {
    // The clip goes on playing during the fade-out, and a late event that switched the text on
    // again would hold up AllPartsOff.
    if (m_WaitingForTurnOffToFinish) {
        return;
    }
    if (TextureText2D3D* helpText = m_HelpText.Get()) {
        helpText->SetText(text, true);
        helpText->TurnOnOffManually(true);
    }
}

void HelpSystemSpotlight::AnimEvent_TextOff() {
    if (m_WaitingForTurnOffToFinish) {
        return;
    }
    if (TextureText2D3D* helpText = m_HelpText.Get()) {
        helpText->TurnOnOffManually(false);
    }
}

// The result tells whether the name is known, not whether anything changed: a text event ignored
// during the fade-out still returns true.
bool HelpSystemSpotlight::CallAnimationOperation(std::string_view operation, const std::string& argument) {
    if (operation == d_TextOnEvent) {
        AnimEvent_TextOn(argument);
        return true;
    }
    if (operation == d_TextOffEvent) {
        AnimEvent_TextOff();
        return true;
    }
    return false;
}

bool HelpSystemSpotlight::SetAnimatedField(std::string_view field, float value) {
    // Exactly one character must follow the prefix, so a name ending in "_12" is refused, and
    // field.back() below is that one character.
    if (!field.starts_with(d_WeightFieldPrefix) || field.size() != d_WeightFieldPrefix.size() + 1) {
        return false;
    }
    switch (field.back()) {
        case '1':
            m_AnimVal_PositionAdjustFrac_1 = value;
            return true;
        case '2':
            m_AnimVal_PositionAdjustFrac_2 = value;
            return true;
        case '3':
            m_AnimVal_PositionAdjustFrac_3 = value;
            return true;
        default:
            return false;
    }
}

// A part that is missing counts as off, so an overlay without one can still finish its shutdown.
bool HelpSystemSpotlight::AllPartsOff() const {
    for (const TextureText2D3D* part :
         {m_StencilTT.Get(), m_StencilDarkenerTT.Get(), m_StencilFrameTT.Get(), m_HelpText.Get()}) {
        if (part != nullptr && part->GetFadeState() != TextureText2D3D::EFadeStates::eOff) {
            return false;
        }
    }
    const MenuButtonMesh* button = m_ButtonGotIt.Get();
    return button == nullptr || button->IsCompletelyOff();
}

void HelpSystemSpotlight::Update() {
    if (SceneObject* adjust = m_PositionAdjust.Get()) {
        // The weights are independent and need not add up to one. An offset of (0, 2, 0) at weight
        // 0.25, with the others at zero, lifts the object 0.5 above its rest position.
        adjust->GetTransform().SetPosition(m_PositionAdjustOriginal +
                                           m_PositionAdjustOffsets[0] * m_AnimVal_PositionAdjustFrac_1 +
                                           m_PositionAdjustOffsets[1] * m_AnimVal_PositionAdjustFrac_2 +
                                           m_PositionAdjustOffsets[2] * m_AnimVal_PositionAdjustFrac_3);
    }
    if (m_WaitingForTurnOffToFinish) {
        if (AllPartsOff()) {
            // Stopped only now, so the animation keeps running under the fading parts.
            if (m_Animator != nullptr) {
                m_Animator->Stop();
            }
            Camera* camera = m_Camera.Get();
            if (camera != nullptr && Engine::ms_TouchScreen) {
                Engine::ms_TouchScreen->TouchCameraRemove(camera);
            }
            SetEnabled(false);
        }
        // Skips the button while fading, so one help cannot be dismissed twice and its callback
        // runs once.
        return;
    }
    MenuButtonMesh* button = m_ButtonGotIt.Get();
    if (button != nullptr && button->HasButtonBeenPressed()) {
        TurnOffInternal();
    }
}

// Repeated while the overlay is enabled, because the spot moves and changes size with the
// animation.
void HelpSystemSpotlight::LateUpdate() {
    WriteDarkenerValues();
}

void HelpSystemSpotlight::WriteDarkenerValues() {
    if (!m_DarkenerMaterial) {
        return;
    }
    const float aspect = Engine::GetAspectRatioActual();
    m_DarkenerMaterial->SetFloat(d_AspectRatioName, aspect);
    if (TextureText2D3D* darkener = m_StencilDarkenerTT.Get()) {
        // The quad spans the screen, so its texture coordinates are screen fractions.
        const Vector3 screen(2.0f * aspect, 2.0f, 1.0f);
        // Compared first so that the scale is set only when the aspect ratio has changed. At 1.5
        // the quad is 3 wide and 2 high.
        if (darkener->GetTransform().GetLocalScale() != screen) {
            darkener->SetScaleLocal(screen);
        }
    }
    if (SceneObject* moveMe = m_MoveMeGO.Get()) {
        // The layout is centred on x = 1000 and spans -1 to 1 vertically: its centre maps to 0.5.
        const Vector3 p = moveMe->GetTransform().GetPosition();
        // A point at (1000.5, -0.5) becomes (0.75, 0.25). The x is not divided by the aspect
        // ratio: at 1.5 the right edge, x = 1001.5, gives 1.25, so both axes keep the same unit,
        // the screen's height.
        m_DarkenerMaterial->SetVector(d_HelpRingPosName,
                                      Vector4(0.5f + (p.x - 1000.0f) * 0.5f, 0.5f + p.y * 0.5f, p.z, 0.0f));
    }
    if (SceneObject* scaleMe = m_ScaleMeGO.Get()) {
        // Only the x scale counts, so the spot is taken as round: a scale of 0.5 gives a size of
        // 0.32.
        m_DarkenerMaterial->SetFloat(d_HelpRingSizeName,
                                     scaleMe->GetTransform().GetLossyScale().x * d_RingSizePerScale);
    }
}

}  // namespace zp
