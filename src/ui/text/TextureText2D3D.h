// The text or picture element behind almost every visible part of the menus, pop-ups and head-up
// display: a mesh, a text mesh or both on one object, switched on and off with an alpha fade or
// with turn-on and turn-off animations, coloured through four brightness channels and a master
// alpha, with tables of colours, materials, textures, meshes and scales picked by index or name,
// "#" line breaks and word wrap, particle effects on turn-on and an overlay camera switched with
// it. A component on its object; its per-frame step runs only from turn-on until fully off.
#pragma once

#include "app/utils/Pair.h"
#include "platform/anim/AnimationTarget.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/effects/IAnimatorSwitchedWidget.h"
#include "ui/effects/ParticleTriggerInfo.h"
#include "ui/text/CameraOnOffController.h"
#include "ui/text/ISwitchable.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class Animation;
class AnimationClip;
class Camera;
class Collider;
class Material;
class MaterialPool;
class Mesh;
class MeshFilter;
class MeshPool;
class MeshRenderer;
class ParticleEffectHandler;
class TextMesh;
class Texture2D;
class Transform;

class TextureText2D3D : public CloneableComponent<TextureText2D3D>,
                        public ISwitchable,
                        public IAnimatorSwitchedWidget,
                        public AnimationTarget {
public:
    // Word wrap for SetText and AppendText: the renderer's bounds give the width.
    struct WrapTextInfo {
        Handle<MeshRenderer> m_RendererToWrapTextTo;  // none: no wrapping
        float m_AdjustmentFrac = 1.0f;
    };

    enum class EFadeStates { eOff = 0, eComingOn = 1, eOn = 2, eGoingOff = 3 };
    enum class EAnimatorPlayState { eUninitialised = 0, eIdle = 1, ePlaying = 2 };

    using FadeEndedCallback = std::function<void()>;
    using ReachedStopTagCallback = AnimatorControllerSimple::ReachedStopTagCallback;

    static constexpr int d_NumBrightnessChannels = 4;
    static constexpr float d_FadeInTimeInSecondsDefault = 0.4f;
    static constexpr float d_FadeOutTimeInSecondsDefault = 0.2857143f;
    static constexpr float d_NotYetApplied = -999.0f;
    // The share of the wrap renderer's half width that wrapped lines may fill.
    static constexpr float d_WrapWidthFrac = 0.75f;
    static constexpr const char* d_EngineObjectName = "GameEngine";
    static constexpr const char* d_MainTextureName = "_MainTex";
    static constexpr const char* d_SFXEventFunctionName = "TriggerSFX_AnimController_TT";
    static constexpr const char* d_AnimationScaleFactorField = "TextureText2D3D.m_AnimationScaleFactor";

    TextureText2D3D() = default;
    // A copy carries the editor data; its run-time state is made when it wakes.
    TextureText2D3D(const TextureText2D3D& other);
    void RemapReferences(const CloneMap& map) override;

    // ---- Editor data (scene or template) ----
    bool m_ManualTurnOnOff = false;
    bool m_AutoFade = true;
    std::optional<WrapTextInfo> m_AutoWrapText;
    std::shared_ptr<AnimationClip> m_ConstantAnimation;
    std::shared_ptr<AnimationClip> m_TurnOnAnimation;
    std::shared_ptr<AnimationClip> m_TurnOffAnimation;
    std::string m_TurnOnAnimatorTrigger;
    std::string m_TurnOffAnimatorTrigger;
    std::vector<ParticleTriggerInfo> m_ParticleTriggerInfos;
    std::optional<std::vector<int>> m_TurnOnParticleTriggerInfoIndexes;
    bool m_UseSharedMaterial = false;
    std::vector<Color> m_SetColourTable;
    std::vector<std::shared_ptr<Material>> m_SetMaterialTable;
    std::vector<std::shared_ptr<Texture2D>> m_SetTextureTable;
    std::vector<std::shared_ptr<Mesh>> m_MeshesToSwapIn;
    std::vector<float> m_SetScaleTable;
    float m_AnimationScaleFactor = 1.0f;
    Handle<Camera> m_CameraToTurnOnOff;
    Handle<CameraOnOffController> m_CameraControllerToTurnOnOff;
    std::string m_CameraControllerRequestID;

    // ---- Read and set directly by the widgets built on this one ----
    TextMesh* m_TextMesh = nullptr;
    bool m_VisibleIfTurnedOnFlag = true;
    float m_FadeInTimeInSeconds = d_FadeInTimeInSecondsDefault;
    float m_FadeOutTimeInSeconds = d_FadeOutTimeInSecondsDefault;

    // ---- Switching and state ----
    // From the screen: ignored with m_ManualTurnOnOff; the string is not read.
    void TurnOnOff(bool bOn, const std::string& parameterString) override;
    void TurnOnOffManually(bool bOn);
    bool IsTurnedOn() const { return m_OnFlag; }
    bool IsCompletelyOn() const { return m_FadeState == EFadeStates::eOn; }
    bool IsCompletelyOff() const { return m_FadeState == EFadeStates::eOff; }
    // SetEnabled (the component's per-frame step, directly), GetName (the object's name) and
    // GetTransform are the component's own.
    void SetFadedOffCallback(FadeEndedCallback callback) { m_FadeEndedCallback = std::move(callback); }
    void SetAutoFadeInTimeInSeconds(float seconds) { m_FadeInTimeInSeconds = seconds; }
    void SetAutoFadeOutTimeInSeconds(float seconds) { m_FadeOutTimeInSeconds = seconds; }
    float GetFadeOnTimeInSeconds() const;
    float GetFadeOffTimeInSeconds() const;

    EFadeStates GetFadeState() const { return m_FadeState; }
    float GetFadeCurrFrac() const { return m_FadeCurrFrac; }

    // ---- Appearance ----
    virtual void SetMasterAlpha(float alphaFrac);
    // brightnessIndex is an EButtonBrightnessChannels value; another one is ignored.
    virtual void SetBrightness(float brightnessFrac, int brightnessIndex);
    float GetMasterAlpha() const { return m_MasterAlphaFrac; }
    float GetBrightness(int brightnessIndex) const;
    void SetVisible(bool visibleFlag);
    bool GetVisible() const { return m_VisibleIfTurnedOnFlag; }
    void SetCollisionEnable(bool enableFlag);
    Color GetColour() const;
    void SetColour(const Color& colour);
    void SetColour(int materialIndex, const Color& colour);
    void SetColourFromColourTable(int indexIntoColourTable, int materialIndex);
    // The base colours the brightness and alphas multiply, one per material slot.
    const std::vector<Color>& GetBaseColours() const { return m_ColorsOriginal; }
    std::shared_ptr<Material> GetMaterial();
    std::shared_ptr<Material> GetMaterial(int materialIndex);
    int GetMaterialTableSize() const { return static_cast<int>(m_SetMaterialTable.size()); }
    std::shared_ptr<Material> GetMaterialFromTable(int index) const;
    void SetMaterial(int indexIntoMaterialTable, int materialInTextureIndex);
    int SetMaterialFromName(std::string_view materialName, int materialInTextureIndex);
    // An empty sampler name sets the main texture; a given index array adds its effects to the
    // next turn-on.
    void SetTexture(std::shared_ptr<Texture2D> texture, int materialIndex, const std::string& shaderSamplerName = {},
                    std::optional<std::vector<int>> bannerTurnOnParticleTriggerInfoIndexes = std::nullopt);
    void SetTextureFromTable(int index, int materialIndex, const std::string& shaderSamplerName = {});
    bool SetTextureFromTableByName(std::string_view textureName, int materialIndex,
                                   const std::string& shaderSamplerName = {});
    std::shared_ptr<Texture2D> GetTextureFromTable(int index) const;
    void SetMesh(int meshIndex);
    int SetMeshFromName(std::string_view nameOfMesh);
    void SetScaleFromTable(int indexIntoScaleTable);
    Vector3 GetScaleLocal() const;
    void SetScaleLocal(const Vector3& scale);
    void SetRotationLocal(const Vector3& eulerDegrees);
    Vector3 GetPosition() const;
    Vector3 GetPositionLocal() const;
    float GetX() const;
    float GetZ() const;
    void SetPosition(const Vector3& position);
    void SetPositionLocal(const Vector3& position);
    void SetX(float x);
    void SetZ(float z);
    void CheckMesh(const std::shared_ptr<Mesh>& mesh) const { (void)mesh; }

    // ---- Text ----
    // "#" becomes a line break and the text is wrapped when allowed; returns the text as set.
    std::string SetText(std::string_view text, bool allowCRsToBeAdded = true);
    std::string AppendText(std::string_view text, bool allowCRsToBeAdded = true);
    // The text mesh's text; nothing without a text mesh.
    std::optional<std::string> GetText() const;
    TextMesh* GetTextMesh() const { return m_TextMesh; }
    void SetTextLineSpacingFrac(float lineSpacingFrac);

    // ---- Animation and sound ----
    bool StartAnimationClip(const std::shared_ptr<AnimationClip>& clip);
    bool StartAnimationClip(const std::string& nameOfClipToPlay);
    bool IsAnimationClipPlaying(const std::string& clipName) const;
    float GetAnimationCompletedFrac(const std::string& clipName) const;
    void StartAnimatorState(const std::string& triggerName, bool resetAllPreviousTriggers, int layerToWaitForStopTagOn,
                            ReachedStopTagCallback reachedStopTagCallback = {},
                            std::string reachedStopTagCallbackDataStr = {}, float delayTillStartInSeconds = 0.0f);
    void StartAnimatorState(std::vector<std::string> triggerNames, bool resetAllPreviousTriggers,
                            int layerToWaitForStopTagOn, ReachedStopTagCallback reachedStopTagCallback = {},
                            std::string reachedStopTagCallbackDataStr = {}, float delayTillStartInSeconds = 0.0f);
    EAnimatorPlayState GetAnimatorPlayState(int layerIndex) const;
    float GetAnimatorPlaybackPositionFrac(int layerIndex) const;
    // Called by clip events: the sound once, at full volume.
    void TriggerSFX_AnimController_TT(const std::string& playName);

    // The components found on the object at creation.
    MeshRenderer* GetMeshRenderer() const { return m_MeshRenderer; }
    MeshRenderer* GetTextMeshRenderer() const { return m_TextMeshRenderer; }
    Collider* GetCollider() const { return m_Collider; }
    Animation* GetAnimation() const { return m_Animation; }
    AnimatorControllerSimple* GetAnimatorController() const { return m_AnimatorController; }
    MeshPool* GetMeshPool() const { return m_MeshPool; }
    MaterialPool* GetMaterialPool() const { return m_MaterialPool; }

    // The animator wrapper's switching.
    void SwitchWithAnimation(bool bOn) override { TurnOnOffManually(bOn); }
    // Clip events and curves.
    bool CallAnimationOperation(std::string_view operation, const std::string& argument) override;
    bool SetAnimatedField(std::string_view field, float value) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void SetAlphaAndBrightness(bool forceFlag);
    void SetVisibleInternal(bool visibleFlag);
    void ProcessFade();
    void ParticleEffects_Trigger(const std::optional<std::vector<int>>& indexes,
                                 const std::optional<std::vector<int>>& bannerIndexes);
    void ParticleEffects_Stop();
    void ApplyScaleLocal();
    std::string ProcessText(std::string_view text, bool allowCRsToBeAdded) const;
    // The material slots colours go to: the shared materials or the renderer's own copies.
    std::vector<std::shared_ptr<Material>> ColourMaterials() const;
    void GoneOffWithoutFade();

    bool m_OnFlag = false;
    MeshPool* m_MeshPool = nullptr;
    MaterialPool* m_MaterialPool = nullptr;
    MeshRenderer* m_MeshRenderer = nullptr;
    MeshFilter* m_MeshFilter = nullptr;
    MeshRenderer* m_TextMeshRenderer = nullptr;
    std::vector<Color> m_ColorsOriginal;
    float m_MasterAlphaFrac = 1.0f;
    Vector3 m_ScaleLocalOriginal{1.0f, 1.0f, 1.0f};
    Vector3 m_ScaleLocalCurrent{1.0f, 1.0f, 1.0f};
    float m_MasterAlphaFracSet = d_NotYetApplied;
    float m_FadeFracSet = d_NotYetApplied;
    std::array<float, d_NumBrightnessChannels> m_BrightnessFracs{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, d_NumBrightnessChannels> m_BrightnessFracsSet{d_NotYetApplied, d_NotYetApplied,
                                                                    d_NotYetApplied, d_NotYetApplied};
    EFadeStates m_FadeState = EFadeStates::eOff;
    float m_FadeCurrFrac = 0.0f;
    float m_FadeStepFracPerSecond = 0.0f;
    Animation* m_Animation = nullptr;
    AnimatorControllerSimple* m_AnimatorController = nullptr;
    Collider* m_Collider = nullptr;
    std::vector<int> m_SetMaterialTablePoolHandles;
    float m_AnimationScaleFactorApplied = 1.0f;
    FadeEndedCallback m_FadeEndedCallback;
    float m_ScaleFactorFromSetScaleTable = 1.0f;
    std::vector<Pair<Handle<ParticleEffectHandler>, int>> m_ParticleEffectsTriggeredList;
    std::optional<std::vector<int>> m_BannerTurnOnParticleTriggerInfoIndexesOverride;
};

}  // namespace zp
