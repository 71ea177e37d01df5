// The view that shows one help message: the whole screen darkened but for a round spotlight that
// the overlay's animation moves over what the help is about, the help's text in a colour of its
// table (set and cleared by the animation's events) and a "Got it" button that dismisses it. One
// per run, a child of the engine object (Engine::ms_HelpSystemSpotlight); the in-game help set
// drives it and is called back once the player presses the button.
#pragma once

#include "platform/anim/AnimationTarget.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class AnimatorController;
class AnimatorControllerSimple;
class Camera;
class Material;
class MenuButtonMesh;
class SceneObject;
class TextureText2D3D;
class Transform;

class HelpSystemSpotlight : public CloneableComponent<HelpSystemSpotlight>, public AnimationTarget {
public:
    using EndedCallback = std::function<void()>;

    // The overlay's own layer, seen only by its own camera, drawn over the head-up display and
    // under the pop-up boxes.
    static constexpr int d_SpotlightLayer = 27;
    static constexpr float d_SpotlightCameraDepth = 45.0f;
    // The spot's size in the shader's units (fractions of the screen height) per unit of scale.
    static constexpr float d_RingSizePerScale = 0.64f;
    static constexpr const char* d_AspectRatioName = "_AspectRatio";
    static constexpr const char* d_HelpRingPosName = "_HelpRingPos";
    static constexpr const char* d_HelpRingSizeName = "_HelpRingSize";

    HelpSystemSpotlight() = default;
    HelpSystemSpotlight(const HelpSystemSpotlight& other) = default;
    void RemapReferences(const CloneMap& map) override;

    // Editor data: the overlay's parts.
    Handle<TextureText2D3D> m_StencilTT;
    Handle<TextureText2D3D> m_StencilFrameTT;
    Handle<TextureText2D3D> m_StencilDarkenerTT;
    Handle<TextureText2D3D> m_HelpText;
    Handle<SceneObject> m_MoveMeGO;
    Handle<SceneObject> m_ScaleMeGO;
    Handle<SceneObject> m_PositionAdjust;
    Handle<MenuButtonMesh> m_ButtonGotIt;
    // Registered for touches while a help shows, so the button can be pressed.
    Handle<Camera> m_Camera;
    std::vector<Color> m_TextColourTable;
    // Weights of the three position offsets; the animation drives them.
    float m_AnimVal_PositionAdjustFrac_1 = 0.0f;
    float m_AnimVal_PositionAdjustFrac_2 = 0.0f;
    float m_AnimVal_PositionAdjustFrac_3 = 0.0f;

    // A controller given before the creation step waits for it. A null controller or an empty
    // table keeps the overlay's own.
    void Init(std::shared_ptr<AnimatorController> animatorController, std::vector<Color> textColourTable);

    // Shows a help: the overlay's animation of that trigger name, the text in colour n of the
    // table, the three position offsets and the button at (aspect x, y, z) of its layout.
    void Trigger(const std::string& animatorTriggerName, int textColourIndex, const Vector3& positionOffset1,
                 const Vector3& positionOffset2, const Vector3& positionOffset3,
                 const Vector3& gotItButtonPosInScreenFracs, EndedCallback helpEndedCallback);

    // Clip events: the help's text on ("#" breaks a line), and off; ignored while fading out.
    void AnimEvent_TextOn(const std::string& text);
    void AnimEvent_TextOff();

    // --- AnimationTarget ---
    bool CallAnimationOperation(std::string_view operation, const std::string& argument) override;
    bool SetAnimatedField(std::string_view field, float value) override;

    bool IsShowing() const { return IsEnabled() && !m_WaitingForTurnOffToFinish; }
    bool IsWaitingForTurnOffToFinish() const { return m_WaitingForTurnOffToFinish; }
    bool IsAwakeCalled() const { return m_AwakeCalled; }
    const std::shared_ptr<AnimatorController>& GetRuntimeAnimatorControllerPending() const {
        return m_RuntimeAnimatorControllerPending;
    }
    AnimatorControllerSimple* GetAnimator() const { return m_Animator; }
    const std::shared_ptr<Material>& GetDarkenerMaterial() const { return m_DarkenerMaterial; }
    const std::array<Vector3, 3>& GetPositionAdjustOffsets() const { return m_PositionAdjustOffsets; }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void TurnOnInternal(int textColourIndex);
    void TurnOffInternal();
    bool AllPartsOff() const;
    // The darkener's values; its quad is kept the size of the screen, whose shape may change.
    void WriteDarkenerValues();

    AnimatorControllerSimple* m_Animator = nullptr;
    EndedCallback m_HelpEndedCallback;
    bool m_WaitingForTurnOffToFinish = false;
    std::array<Vector3, 3> m_PositionAdjustOffsets{};
    Vector3 m_PositionAdjustOriginal;
    bool m_AwakeCalled = false;
    std::shared_ptr<AnimatorController> m_RuntimeAnimatorControllerPending;
    std::shared_ptr<Material> m_DarkenerMaterial;
};

}  // namespace zp
