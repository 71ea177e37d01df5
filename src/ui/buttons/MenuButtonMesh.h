// The mesh button of the menus and the HUD: pictures and texts found by name, shown with fades and
// grey-out, touches and joypad shortcuts turned into one-shot presses; the variants derive from
// it. A component owned by its scene object; controllers hold it as IButtonView.
#pragma once

#include "app/utils/Pair.h"
#include "app/utils/PauseController.h"
#include "input/JoypadManager.h"
#include "input/TouchScreen.h"
#include "platform/anim/AnimationTarget.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/buttons/ButtonVisibilityOverrides.h"
#include "ui/buttons/IButtonView.h"
#include "ui/buttons/TextMaxWidthInfo.h"
#include "ui/effects/ParticleTriggerInfo.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class AnimationClip;
class AnimatorControllerSimple;
class Collider;
class Animation;
class MaterialPool;
class Mesh;
class MeshFilter;
class MeshPool;
class MeshRenderer;
class MenuButtonNewMarker;
class MenuJoypadMarker;
class ObjectPool;
class ParticleEffectHandler;
class SceneObject;
class TextMesh;
class Texture2D;
class Transform;

class MenuButtonMesh : public CloneableComponent<MenuButtonMesh>, public IButtonView, public AnimationTarget {
public:
    enum class EFadeStates : std::int32_t { eOff = 0, eComingOn = 1, eOn = 2, eGoingOff = 3 };

    static constexpr int d_NumBrightnessChannels = static_cast<int>(EButtonBrightnessChannels::eNumEntries);
    static constexpr float d_FadeInStepPerSecond = 2.5f;
    static constexpr float d_FadeOutStepPerSecond = -3.5f;
    static constexpr float d_NotAppliedYet = -999.0f;
    static constexpr const char* d_TextureNamePrefix = "Texture";
    static constexpr const char* d_TextNamePrefix = "Text";
    static constexpr const char* d_ShadowNameMarker = "shadow";
    static constexpr const char* d_DefaultPressSound = "ButtonPressStd";
    // Clip events and clip curves name these.
    static constexpr const char* d_SlideFieldName = "MenuButtonMesh.m_SlideOnFracFromAnimator";

    // Where the build runs: buttons marked for development builds turn on only in one, and the
    // editor host moves debug auto-clicks by a random second. Set once by the composition root.
    static inline bool ms_DevelopmentBuild = false;
    static inline bool ms_EditorHost = false;

    // One picture.
    struct TextureInfo {
        Handle<MeshRenderer> m_MeshRenderer;
        Handle<MeshFilter> m_MeshFilter;
        std::shared_ptr<Mesh> m_Mesh;  // the mesh it had when found
        int m_Index = 0;               // the number after "Texture"
        std::vector<Color> m_MaterialsOriginalColours;
        Vector3 m_TexturePositionOriginal;
        Vector3 m_TextureScaleOriginal;
        ButtonVisibilityOverrides m_VisibilityOverride = ButtonVisibilityOverrides::eVisibleWhenOn;
    };

    // One text with its optional shadow. Each mesh brings its own colour, whichever is found
    // first.
    struct TextInfo {
        int m_Index = 0;  // the number after "Text"
        std::string m_ButtonTextOriginal;
        std::string m_ButtonTextCurrent;
        Handle<TextMesh> m_ButtonTextMesh;
        Handle<MeshRenderer> m_ButtonTextMeshRenderer;
        Vector3 m_TextScaleOriginal;
        bool m_HasTextScaleOriginal = false;
        Color m_MaterialsOriginalColorText = Color(0.0f, 0.0f, 0.0f, 0.0f);
        Handle<TextMesh> m_ButtonTextMeshShadow;
        Handle<MeshRenderer> m_ButtonTextMeshShadowRenderer;
        Color m_MaterialsOriginalColorTextShadow = Color(0.0f, 0.0f, 0.0f, 0.0f);
        ButtonVisibilityOverrides m_VisibilityOverride = ButtonVisibilityOverrides::eVisibleWhenOn;
    };

    static bool CompareTextureInfo(const TextureInfo& a, const TextureInfo& b) { return a.m_Index < b.m_Index; }
    static bool CompareTextInfo(const TextInfo& a, const TextInfo& b) { return a.m_Index < b.m_Index; }

    MenuButtonMesh();
    // A template copy takes the editor data only; the copy finds its own parts when it wakes.
    MenuButtonMesh(const MenuButtonMesh& other);
    ~MenuButtonMesh() override;
    void RemapReferences(const CloneMap& map) override;

    // --- Editor data ---
    bool m_ManualTurnOnOff = false;
    Handle<MenuButtonNewMarker> m_ButtonNewMarker;
    Handle<MenuJoypadMarker> m_JoypadMarker;
    JoypadManager::EJoypadButtons m_JoypadButton = JoypadManager::EJoypadButtons::eNone;
    std::vector<SceneObject*> m_IgnoreList;
    float m_PressedDelayInSeconds = -1.0f;
    std::string m_SFXPressedName = d_DefaultPressSound;
    std::vector<TextMaxWidthInfo> m_TextMaxWidthTable;
    bool m_CantBePausedFlag = false;
    float m_AutoUngreyDelayInSeconds = 0.0f;
    bool m_Hide = false;
    float m_GreyOutAlphaFrac = 0.5f;
    float m_GreyOutColourFrac = 0.5f;
    bool m_GreyOutOnPaused = false;
    std::vector<std::shared_ptr<Material>> m_SetMaterialTable;
    std::vector<Color> m_SetColourTable;
    float m_AutoClickTime = -1.0f;
    float m_AutoClickTimeDebug = -1.0f;
    bool m_AutoClickTimeDebugEditorRandomise = false;
    bool m_AutoFade = true;
    std::shared_ptr<AnimationClip> m_TurnOnAnimation;
    std::shared_ptr<AnimationClip> m_TurnOffAnimation;
    std::shared_ptr<AnimationClip> m_PressedAnimation;
    std::shared_ptr<AnimationClip> m_ReleasedAnimation;
    std::string m_TurnOnTriggerName;
    std::string m_TurnOffTriggerName;
    std::string m_PressedTriggerName;
    std::string m_ReleasedTriggerName;
    std::vector<ParticleTriggerInfo> m_ParticleTriggerInfos;
    std::vector<int> m_TurnOnParticleTriggerInfosIndexes;
    float m_SlideOnFracFromAnimator = -1.0f;
    bool m_SlideOnFromTop = false;
    float m_SlideOnStartValue = 2.5f;
    float m_SlideOnEndValue = 1.4f;
    std::vector<std::shared_ptr<Mesh>> m_MeshesToSwapIn;
    bool m_DevBuildsOnly = false;

    // --- IButtonView ---
    void TurnOnOff(bool bOn, const std::string& parameterString) override;
    void Release() override;
    bool IsCompletelyOff() const override;
    void SetName(const std::string& buttonName) override;
    std::string GetName() const override;
    void SetNewMarker(int numNew) override;
    bool HasButtonBeenPressed() override;
    void SetClickableState(bool clickableFlag, bool greyOut) override;
    void SetWindowCamera(Camera* windowCamera) override;
    void SetTexture(std::shared_ptr<Texture2D> texture, int textureIndex, int materialInTextureIndex) override;
    void SetTextureVisible(int textureIndex, ButtonVisibilityOverrides visibilityOverride) override;
    void SetMesh(int meshIndex, int textureIndex) override;
    void SetText(const std::string& sText, int textIndex) override;
    void SetTextVisible(int textIndex, ButtonVisibilityOverrides visibilityOverride) override;
    std::optional<std::string> GetText(int textIndex) const override;
    std::vector<std::shared_ptr<Material>> GetTextureMaterials(int textureIndex) override;
    void SetMaterial(int indexIntoMaterialTable, int textureIndex, int materialInTextureIndex) override;
    void SetMaterialColour(int indexIntoColourTable, int textureIndex, int materialInTextureIndex) override;
    void SetBrightness(float brightnessFrac, EButtonBrightnessChannels channel) override;
    void Pause(const std::string& requestersName, bool pauseFlag) override;
    void Pause(const PauseController& pauseControllerToCopy) override;
    void Press(float pressPosXFrac, float pressPosYFrac) override;
    void SetVisible(bool visibleFlag) override;
    void SetTurnOnTriggerName(const std::string& triggerName) override;
    void CameoTrigger(const std::string& triggerName, bool pauseAllowed, int layerToWaitForIdleOn,
                      CameoCallback callback, const std::string& callbackData,
                      float startDelayInSeconds) override;
    void SetAutoPressTimeout(float timeoutInSeconds) override;
    Vector3 GetPositionLocal() const override;
    void SetPositionLocal(const Vector3& localPosition) override;
    void SetAutoUngrey(float timeInSeconds) override;
    void SetTextScaleModifier(const Vector2& localScaleMultiplier, int textIndex) override;
    void ResetTextScaleModifier(int textIndex) override;
    void SetTexturePositionOffset(const Vector3& localPositionOffset, int textureIndex) override;
    void ResetTexturePositionOffset(int textureIndex) override;
    void SetTextureScaleModifier(float localScaleMultiplier, int textureIndex) override;
    void ResetTextureScaleModifier(int textureIndex) override;
    void SetOnOff(bool bOn) override;
    void SetTurnOnParticleEffects(const std::vector<int>& particleEffectInfoIndexes) override;

    // --- The button's own operations; the variants override the virtual ones ---
    virtual void TurnOnOffManually(bool bOn, const std::string& parameterString);
    virtual bool IsButtonTurnedOn() const { return m_OnFlag; }
    virtual bool IsButtonBeingHeld() const { return m_ButtonHeldFlag; }
    virtual float GetButtonPressedXFrac() const { return m_ButtonPressedXFrac; }
    virtual float GetButtonPressedYFrac() const { return m_ButtonPressedYFrac; }
    virtual bool GetClickableState() const { return m_ClickableFlag; }
    // Null maps and lists are "not given".
    virtual void SetDefinition(const std::string& definitionName,
                               const std::map<std::string, std::shared_ptr<Texture2D>>* texturesByObjectName,
                               const std::vector<std::string>* objectNamesToTurnOff);
    virtual Vector3 GetScaleLocal() const;
    virtual void SetScaleLocal(const Vector3& localScale);
    // Of the main text's renderer; nullptr for a number out of range or a text without a main mesh.
    virtual Transform* GetTextTransform(int textIndex) const;
    virtual Transform* GetTextureTransform(int textureIndex) const;
    virtual void SetTextColourFromTable(int indexIntoColourTable, int textIndex);
    virtual void SetMaterialColour(const Color& colour, int textureIndex, int materialInTextureIndex);
    virtual void SetMasterAlphaFrac(float alphaFrac);
    // A negative channel gives the combined brightness.
    virtual float GetBrightnessFrac(int brightnessIndex) const;
    virtual void CameoTrigger(const std::vector<std::string>& triggerNames, bool pauseAllowed,
                              int layerToWaitForIdleOn, CameoCallback callback, const std::string& callbackData,
                              float startDelayInSeconds);
    virtual bool CameoGetActive() const;
    // No list: every layer.
    virtual void CameoStop(const std::optional<std::vector<int>>& layersToStopList);
    virtual void TriggerParticlesAndOrSFX(int particleTableIndex);
    // Called at the end of creation; the variants set up here.
    virtual void Init() {}
    // The per-frame step, once per frame while the component is enabled.
    virtual void Tick();
    // Called on every switch request before the on flag is compared.
    virtual void TurnOnOffVirtual(bool bOn, const std::string& parameterString) {
        (void)bOn;
        (void)parameterString;
    }
    // This frame's clicks on the button (empty: none) and whether its joypad shortcut is down.
    virtual void ScanButtonForClickVirtual(const std::vector<TouchScreen::TouchClickInfo>& touchClickInfos,
                                           bool shortcutButtonPressed);

    // Timed change of one material slot's colour.
    void SetMaterialColour(const Color& colour, float changeTimeInSeconds, int textureIndex,
                           int materialInTextureIndex);
    void SetVisibleInternal(bool visibleFlag, bool forceFlag);
    bool GetVisible() const { return m_VisibilityRequiredWhenButtonIsOn; }
    ObjectPool* GetObjectPool() const { return m_ObjectPool; }

    // Clip-event hooks: one comma-separated text argument; fields that do not parse are skipped.
    void SetTexturesVisible_AnimCallback(const std::string& textureNumbersCS);
    void SetTexturesInvisible_AnimCallback(const std::string& textureNumbersCS);
    void SetTextsVisible_AnimCallback(const std::string& textNumbersCS);
    void SetTextsInvisible_AnimCallback(const std::string& textNumbersCS);
    void SetText_AnimCallback(const std::string& textNumberAndText);
    void SetTextureMesh_AnimCallback(const std::string& textureNumberAndMeshNumber);
    bool CallAnimationOperation(std::string_view operation, const std::string& argument) override;
    bool SetAnimatedField(std::string_view field, float value) override;

    // Read-outs for screens, indicators and tests.
    EFadeStates GetFadeState() const { return m_FadeState; }
    float GetFadeCurrent() const { return m_fFadeCurr; }
    bool GetGreyedOutFlag() const { return m_GreyedOutFlag; }
    bool IsPaused() const { return m_PauseController.GetIsPaused(); }
    int GetNumTextures() const { return static_cast<int>(m_TextureInfos.size()); }
    int GetNumTexts() const { return static_cast<int>(m_TextInfos.size()); }
    const std::vector<TextureInfo>& GetTextureInfos() const { return m_TextureInfos; }
    const std::vector<TextInfo>& GetTextInfos() const { return m_TextInfos; }
    const std::string& GetDefinitionNameCurrent() const { return m_DefinitionNameCurrent; }
    SceneObject* GetCurrentRoot() const;

    // Read directly by the progress indicators.
    float m_BrightnessCombinedFrac = 1.0f;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Switching, behind TurnOnOff and TurnOnOffManually.
    void TurnOnOffInternal(bool bOn, const std::string& parameterString);
    // The standard reaction to this frame's clicks: a press after a touch-free frame.
    void StdClick(const std::vector<TouchScreen::TouchClickInfo>& touchClickInfos, bool shortcutButtonPressed);
    bool IsButtonClickable() const;
    void ScanButtonForClick();
    bool CheckShortcutButtons();
    void ProcessSlideOnOff();
    void ProcessFade();
    void ApplyAlphaAndBrightnessToDisplay(bool forceFlag);
    void InitialiseTexturesAndRenderers();
    void InitialiseText();
    void CreateDefinitionLookupTables();
    // Pictures and texts shown by the rule of their overrides (shown) or all hidden.
    void ShowParts(bool showFlag);
    void ApplyTextureVisibility(const TextureInfo& info, bool showFlag) const;
    void ApplyTextVisibility(const TextInfo& info, bool showFlag) const;
    void SetCollidersEnabled(bool enabledFlag);
    void PlayClip(const std::shared_ptr<AnimationClip>& clip);
    bool AnyAnimationPlaying() const;
    void StopAllAnimations();
    void StopTriggeredParticles();
    void AdvanceMaterialColourChange();
    // Greyed out, or paused with the grey-out look asked for while paused.
    bool IsGreyOutLookActive() const;
    TextureInfo* TextureAt(int textureIndex);
    const TextureInfo* TextureAt(int textureIndex) const;
    TextInfo* TextAt(int textIndex);
    const TextInfo* TextAt(int textIndex) const;
    std::shared_ptr<Material> MaterialSlot(int textureIndex, int materialInTextureIndex);
    // The fields of a clip-event argument that parse as whole numbers.
    static std::vector<int> ParseNumberList(const std::string& numbersCS);

    // --- Run-time state ---
    bool m_OnFlag = false;
    ObjectPool* m_ObjectPool = nullptr;
    MeshPool* m_MeshPool = nullptr;
    MaterialPool* m_MaterialPool = nullptr;
    std::vector<Pair<ParticleEffectHandler*, int>> m_ParticlesTriggeredList;
    std::vector<Handle<Animation>> m_AnimationComponents;
    std::vector<TextureInfo> m_TextureInfos;
    std::vector<TextInfo> m_TextInfos;
    std::vector<Handle<Collider>> m_Colliders;
    std::map<std::string, Handle<MeshRenderer>, std::less<>> m_SceneObjectNameToMeshRendererTable;
    std::map<std::string, Handle<SceneObject>, std::less<>> m_SceneObjectNameToSceneObjectTable;
    bool m_ClickableFlag = true;
    bool m_GreyedOutFlag = false;
    bool m_ButtonHeldFlag = false;
    bool m_ButtonPressed = false;
    float m_ButtonPressedTime = 0.0f;
    float m_ButtonPressedXFrac = 0.0f;
    float m_ButtonPressedYFrac = 0.0f;
    std::vector<TouchScreen::TouchClickInfo> m_TouchClickInfos;
    EFadeStates m_FadeState = EFadeStates::eOff;
    float m_fFadeCurr = 0.0f;
    float m_fFadeDest = 0.0f;
    float m_fFadeStep = 0.0f;
    float m_MasterAlpha = 1.0f;
    float m_AlphaFracSet = d_NotAppliedYet;
    std::array<float, d_NumBrightnessChannels> m_BrightnessFracsSet{};
    std::array<float, d_NumBrightnessChannels> m_BrightnessFracs{};
    int m_MaterialColourTableIndexCurrent = -1;
    int m_TextMaterialColourTableIndexCurrent = -1;
    std::vector<int> m_SetMaterialTablePoolHandles;
    bool m_MaterialColourChange_Active = false;
    Color m_MaterialColourChange_Start;
    Color m_MaterialColourChange_Dest;
    int m_MaterialColourChange_TextureIndex = 0;
    int m_MaterialColourChange_MaterialInTextureIndex = 0;
    float m_MaterialColourChange_Frac = 0.0f;
    float m_MaterialColourChange_ChangeTimeInSecondsRecip = 0.0f;
    bool m_VisibilityRequiredWhenButtonIsOn = true;
    bool m_AutoUngreyActive = false;
    bool m_AutoUngreySetManually = false;
    float m_AutoUngreyTimeInSeconds = 0.0f;
    Handle<Camera> m_Camera;
    float m_AutoClickTimeForClick = -1.0f;
    std::string m_DefinitionNameCurrent;
    int m_DefinitionObjectHandle = -1;
    std::string m_ButtonName;
    bool m_CanBePressedFlag = false;
    bool m_OneShotWaitingForRelease = false;
    bool m_ButtonCanBeHeldFlag = false;
    int m_WaitForCollidersToSettleCnt = 0;
    std::vector<Handle<AnimatorControllerSimple>> m_CameoAnimatorControllers;
    Vector3 m_SlideOnOffPositionOriginal;
    PauseController m_PauseController;
    std::optional<std::string> m_TurnOnTriggerNameOriginal;
    std::optional<std::vector<int>> m_TurnOnParticleTriggerInfoIndexesOriginal;
    bool m_CreatedFlag = false;
};

}  // namespace zp
