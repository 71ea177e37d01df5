// The view of one message box: a background, optional banners, numbered text fields with their
// shadow copies, numbered picture fields, and the "Popup" buttons, sliders and keyboards inside it.
// It finds its parts by name when it is created, keeps that layout as the reference of every size
// rule, sizes itself to its text and forwards button, slider and keyboard calls by name. A
// component on the box's object (every pop-up template and the boxes menu screens carry); it has
// no per-frame step of its own.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/popups/IMessageBoxView.h"
#include "ui/text/ISwitchable.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zp {

class IButtonView;
class IKeyboardView;
class ISliderView;
class TextureText2D3D;

class MenuMessageBox : public CloneableComponent<MenuMessageBox>, public IMessageBoxView, public ISwitchable {
public:
    using EMessageBoxSizes = IMessageBoxView::EMessageBoxSizes;

    class SliderInfo {
    public:
        SliderInfo(ISliderView* sliderView, const Vector3& originalPos)
            : m_SliderView(sliderView), m_OriginalPos(originalPos) {}
        ISliderView* m_SliderView = nullptr;
        Vector3 m_OriginalPos;
    };
    class KeyboardInfo {
    public:
        KeyboardInfo(IKeyboardView* keyboardView, const Vector3& originalPos)
            : m_KeyboardView(keyboardView), m_OriginalPos(originalPos) {}
        IKeyboardView* m_KeyboardView = nullptr;
        Vector3 m_OriginalPos;
    };
    // The factors of one size rule, applied to the creation layout.
    struct ScaleFactors {
        Vector2 m_Box{1.0f, 1.0f};
        float m_Text = 1.0f;
        float m_LineSpacingFrac = d_LineSpacingFracDefault;
    };

    static constexpr const char* d_TextPrefix = "MessageText";
    static constexpr const char* d_TexturePrefix = "MessageTexture";
    static constexpr const char* d_ShadowMarker = "Shadow";
    static constexpr const char* d_ButtonPrefix = "Popup";
    static constexpr const char* d_UseMeshIndexPrefix = "UseMeshIndex:";
    static constexpr float d_LineSpacingFracDefault = 0.8f;

    MenuMessageBox() = default;
    // A copy carries the editor data; it finds its parts again when it wakes.
    MenuMessageBox(const MenuMessageBox& other);
    void RemapReferences(const CloneMap& map) override;

    // ---- Editor data (template) ----
    Handle<TextureText2D3D> m_PositioningHolderTT;  // optional
    Handle<TextureText2D3D> m_BgTT;
    int m_BGTintMaterialIndex = 0;
    std::vector<Handle<TextureText2D3D>> m_BannerTTs;
    // Found by name at creation when the template leaves them empty.
    std::vector<Handle<TextureText2D3D>> m_MessageTextureTTs;
    std::vector<Handle<TextureText2D3D>> m_MessageTextTTs;
    std::vector<Handle<TextureText2D3D>> m_MessageTextShadowTTs;  // entry i shadows text i; may be empty

    // ---- IMessageBoxView ----
    std::string GetName() const override;
    void SetBannerTexturesOrMeshIndexes(const std::vector<BannerSetTextureInfo>& textureNames) override;
    void SetBannerTexture(
        std::shared_ptr<Texture2D> texture, int textureIndex = 0, int materialIndex = 0,
        const std::string& shaderSamplerName = {},
        std::optional<std::vector<int>> turnOnParticleTriggerInfoIndexToAdd = std::nullopt) override;
    void SetBannerTexureMesh(int textureIndex, int meshIndex) override;
    void SetBannerTTsVisible(const std::optional<std::vector<bool>>& visibleFlags) override;
    void SetBannerTextureVisible(int textureIndex, bool visible) override;
    void SetText(const std::optional<std::string>& text, EMessageBoxSizes eBoxSize, float usableWidthFrac,
                 int textIndex = 0, float textScaleFrac = d_TextScaleFracDefault) override;
    void SetText(const std::optional<std::string>& text, float usableWidthFrac, int textIndex = 0,
                 float textScaleFrac = d_TextScaleFracDefault) override;
    void SetText(const std::vector<std::optional<std::string>>& texts, EMessageBoxSizes eBoxSize,
                 float usableWidthFrac, float textScaleFrac = d_TextScaleFracDefault) override;
    void SetText(const std::vector<std::optional<std::string>>& texts, float usableWidthFrac,
                 float textScaleFrac = d_TextScaleFracDefault) override;
    void SetBGColour(const Color& bgColour) override;
    void SetTextColour(const Color& textColour) override;
    void SetTextColour(const Color& textColour, int textIndex) override;
    void TurnOnOffManual(bool onFlag) override;
    bool IsCompletelyOff() const override;
    void Release() override;
    void SetButtonText(const std::string& buttonName, const std::string& buttonText, int textIndex) override;
    bool PressButton(const std::string& buttonName) override;
    std::optional<std::string> GetPressedButtonName() override;
    void SetButtonVisible(const std::string& buttonName, bool visibleFlag) override;
    void SetButtonTextureVisibility(const std::string& buttonName, int textureIndex,
                                    ButtonVisibilityOverrides buttonVisibilityOverride) override;
    void SetButtonTextVisibility(const std::string& buttonName, int textIndex,
                                 ButtonVisibilityOverrides buttonVisibilityOverride) override;
    void SetButtonClickable(const std::string& buttonName, bool clickableFlag) override;
    void SetButtonMesh(const std::string& buttonName, int meshIndex, int textureIndex = 0) override;
    void SetButtonTurnOnTrigger(const std::string& buttonName, const std::string& turnOnTriggerName) override;
    void SetButtonAutoUngreyTime(float timeInSeconds) override;
    void SetButtonAutoClickTime(const std::string& buttonName, float timeInSeconds) override;
    void SetButtonTurnOnParticleEffects(const std::string& buttonName,
                                        const std::vector<int>& particleEffectNames) override;
    void SliderSetPersistentDataBinding(const std::string& sliderName, const std::string& threadName,
                                        const std::string& name, int playerNum) override;
    void SliderSetMeshIndex(const std::string& sliderName, int meshIndex) override;
    std::optional<std::vector<SliderChangedInfo>> SliderGetSlidersChangedList() override;
    std::optional<std::vector<KeyboardTextChangedInfo>> KeyboardGetKeyboardTextChangedList() override;
    void KeyboardSetMaxCharacters(const std::string& keyboardName, int maxCharacters, int textIndex) override;

    // ---- Switching (a menu screen calls this on its child views; the text is not read) ----
    void TurnOnOff(bool bOn, const std::string& commaSeperatedGameSpecificParameterString) override;

    // ---- Size rules, always from the creation layout ----
    void SetSize(EMessageBoxSizes eBoxSize);
    static ScaleFactors CalcScaleFactors(EMessageBoxSizes eBoxSize);
    void CalcScaleFactors(EMessageBoxSizes eBoxSize, Vector2& scaleFactorBox, float& scaleFactorText,
                          float& lineSpacingFrac) const;
    void ApplyScale(const Vector2& scaleFactorBox, float scaleFactorText, float textLineSpacingFrac);
    // The line width the text may fill under a rule (which it applies first, but eDontAlter).
    float GetLineWidthAsAMeshScale(EMessageBoxSizes eBoxSize);
    int GetNumLinesOfText(const std::string& text, EMessageBoxSizes eBoxSize, float usableWidthFrac,
                          std::string& textWithCRs, int textIndex = 0);
    // The rule eAutoSize picks for a text, with the text wrapped for it.
    EMessageBoxSizes CalcAutoSize(const std::string& text, float usableWidthFrac, std::string& textWithCRs,
                                  int textIndex = 0);

    // ---- Finding the parts by name ----
    // Children named prefix + two digits, without "Shadow", in name order; empty when none.
    static std::vector<TextureText2D3D*> GetTTs(const std::vector<TextureText2D3D*>& ttsToSearch,
                                                const std::string& nameStartsWith);
    // numEntriesToShadow entries: at index nn the child named prefix + nn + "...Shadow...", or
    // nullptr; a shadow numbered past the text fields is left out.
    static std::vector<TextureText2D3D*> GetShadowTTs(const std::vector<TextureText2D3D*>& ttsToSearch,
                                                      const std::string& nameStartsWith,
                                                      int numEntriesToShadow);
    static bool CompareTTName(const TextureText2D3D* a, const TextureText2D3D* b);

    // ---- What the box found and last applied ----
    TextureText2D3D* GetBgTT() const { return m_BgTT.Get(); }
    TextureText2D3D* GetTextTT(int textIndex) const;
    TextureText2D3D* GetTextShadowTT(int textIndex) const;
    TextureText2D3D* GetTextureTT(int textureIndex) const;
    TextureText2D3D* GetBannerTT(int bannerIndex) const;
    int GetNumTextTTs() const { return static_cast<int>(m_MessageTextTTs.size()); }
    int GetNumTextureTTs() const { return static_cast<int>(m_MessageTextureTTs.size()); }
    int GetNumBannerTTs() const { return static_cast<int>(m_BannerTTs.size()); }
    const std::vector<IButtonView*>& GetButtonViews() const { return m_ButtonViews; }
    ISliderView* GetSlider(const std::string& sliderName) const;
    IKeyboardView* GetKeyboard(const std::string& keyboardName) const;
    std::vector<std::string> GetSliderNames() const;
    std::vector<std::string> GetKeyboardNames() const;
    Vector2 GetScaleFactorBox() const { return m_ScaleFactorBox; }
    float GetScaleFactorText() const { return m_ScaleFactorText; }
    float GetTextLineSpacingFrac() const { return m_TextLineSpacingFrac; }
    EMessageBoxSizes GetSizeApplied() const { return m_SizeApplied; }

protected:
    void Awake() override;

private:
    void Init();
    // Every part switched with the box, the background first.
    std::vector<TextureText2D3D*> GetPartTTs() const;
    IButtonView* FindFirstButton(const std::string& buttonName) const;
    std::vector<IButtonView*> FindEveryButton(const std::string& buttonName) const;
    void SetTextIntoField(const std::string& text, int textIndex);
    void FitWidthToText(int textIndex, float usableWidthFrac);

    bool m_InitDone = false;
    std::vector<IButtonView*> m_ButtonViews;  // empty: the box has no buttons
    Vector3 m_BgScaleOriginal{1.0f, 1.0f, 1.0f};
    std::vector<Vector3> m_TexturePosOriginals;
    std::vector<Vector3> m_TextureScaleOriginals;
    std::vector<Vector3> m_TextPosOriginals;
    std::vector<Vector3> m_TextScaleOriginals;
    std::vector<Vector3> m_ButtonLocalPositionsOriginals;
    std::vector<Vector3> m_BannerPosOriginals;
    // In the order gathered, names unique (a later slider or keyboard of a taken name is left out).
    std::vector<std::pair<std::string, SliderInfo>> m_SliderNameToInfoLookupTable;
    std::vector<std::pair<std::string, KeyboardInfo>> m_KeyboardNameToInfoLookupTable;
    Vector2 m_ScaleFactorBox{1.0f, 1.0f};
    float m_ScaleFactorText = 1.0f;
    float m_TextLineSpacingFrac = d_LineSpacingFracDefault;
    EMessageBoxSizes m_SizeApplied = EMessageBoxSizes::eDontAlter;
};

}  // namespace zp
