// A value stepped up and down with two arrow buttons: a number between a minimum and a maximum, or
// an index into a list of texts; shown as text, as a picture per value and on a position
// indicator, and kept in the profile when bound to a value. The arrows start the selector's press
// animation; the value steps when that animation's event calls back. A component on the
// selector's object, beside its animator wrapper; buttons and meshes are of its own tree.
#pragma once

#include "platform/anim/AnimationTarget.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/selectors/ISelectorView.h"
#include "ui/selectors/MenuSelectorDisplayPictureInfo.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class AnimatorControllerSimple;
class IButtonView;
class ITablePositionIndicator;
class SceneObject;
class TextureText2D3D;

class MenuSelector : public CloneableComponent<MenuSelector>, public ISelectorView, public AnimationTarget {
public:
    using ValueChangedCallback = std::function<void(int)>;
    using CalcNumberTextFunc = std::function<std::string(int)>;

    static constexpr const char* d_TriggerPressedUp = "PressedUp";
    static constexpr const char* d_TriggerPressedDown = "PressedDown";
    static constexpr const char* d_AnimCallbackName = "ButtonPressedAnimCallback";

    MenuSelector() = default;
    MenuSelector(const MenuSelector& other);
    void RemapReferences(const CloneMap& map) override;

    // --- ISelectorView ---
    void TurnOnOff(bool bOn, const std::string& parameterString) override;
    std::string GetCurrentValue() const override;
    // Clamps and stores the value, redraws without snapping.
    void SetCurrentValueIndex(int value) override;
    int GetCurrentValueIndex() const override { return m_SelectorValue; }
    std::optional<std::vector<std::string>> GetSequenceListText() const override;
    void SetSequenceList(const std::vector<std::string>& sequenceList,
                         const std::vector<MenuSelectorDisplayPictureInfo>& displayPictureInfos,
                         int startingPosition) override;

    virtual IButtonView* GetUpButton() const { return m_ButtonUpView; }
    virtual IButtonView* GetDownButton() const { return m_ButtonDownView; }
    // Called after each arrow step with the new value.
    virtual void SetSelectorValueChangedCallback(ValueChangedCallback callback);
    // Replaces the value text; the text is redrawn at once.
    virtual void SetCalcNumberTextFunc(CalcNumberTextFunc calcNumberTextFunc);

    // Adds the step (+1 or -1), clamps and stores, calls back and redraws.
    virtual void ButtonPressed(int step);
    virtual void WriteCurrentValueToDisplay(bool snapToPosition);
    // What the press animation's event calls: steps up after an up press, down otherwise.
    void ButtonPressedAnimCallback();
    void ClampSelectorValueAndStore();
    void WriteSelectorNumberTextToDisplay();

    bool CallAnimationOperation(std::string_view operation, const std::string& argument) override;

    bool IsListMode() const { return !m_SequenceList.empty(); }
    // The number of values the position indicator spans: the list length, or maximum - minimum.
    int GetValueCount() const;
    // The value's place on the position indicator, 0 to 1.
    float GetPositionIndicatorFrac() const;
    bool GetButtonUpPressedFlag() const { return m_ButtonUpPressedFlag; }
    ITablePositionIndicator* GetScrollBarView() const { return m_ScrollBarView; }

    // Editor data.
    Handle<SceneObject> m_ButtonUp;
    Handle<SceneObject> m_ButtonDown;
    Handle<TextureText2D3D> m_NumberTextTT;  // optional
    Handle<SceneObject> m_ScrollBar;         // optional: carries a position indicator
    std::string m_PersistentDataThread;
    std::string m_PersistentDataName;  // empty: the value is not kept
    int m_PersistentDataPlayerNum = -1;
    int m_NumberDefaultValue = 0;
    int m_MinValueIfNotSequenced = 0;
    int m_MaxValueIfNotSequenced = 99;
    std::vector<std::string> m_SequenceList;
    std::vector<Handle<TextureText2D3D>> m_DisplayPictureTTs;
    std::vector<MenuSelectorDisplayPictureInfo> m_DisplayPictureInfos;

protected:
    void Awake() override;
    void Update() override;

    virtual void AwakeVirtual() {}
    virtual void UpdateVirtual() {}
    virtual void TurnOnOffVirtual(bool bOn, const std::string& parameterString) {
        (void)bOn;
        (void)parameterString;
    }

    void Init();
    // The per-frame step while on.
    void Tick();
    // The stored value (0 when absent) or the default when the value is not kept.
    int ReadValue() const;

    bool m_InitDone = false;
    IButtonView* m_ButtonUpView = nullptr;
    IButtonView* m_ButtonDownView = nullptr;
    ITablePositionIndicator* m_ScrollBarView = nullptr;
    int m_SelectorValue = 0;
    ValueChangedCallback m_SelectorValueChangedCallback;
    CalcNumberTextFunc m_CalcNumberTextFunc;
    AnimatorControllerSimple* m_AnimatorController = nullptr;
    bool m_ButtonUpPressedFlag = false;
};

}  // namespace zp
