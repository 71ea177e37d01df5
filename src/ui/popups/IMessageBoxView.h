// What the pop-up scheduler and the menu screens drive a message box through: its banners, texts
// with their size rules, colours, switching, and the buttons, sliders and keyboards inside it by
// name. Implemented by MenuMessageBox on the box's object; callers never own the box.
#pragma once

#include "platform/math/Color.h"
#include "ui/buttons/ButtonVisibilityOverrides.h"
#include "ui/popups/BannerSetTextureInfo.h"
#include "ui/popups/KeyboardTextChangedInfo.h"
#include "ui/popups/MessagePopUpForm.h"
#include "ui/popups/SliderChangedInfo.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class Texture2D;

class IMessageBoxView {
public:
    using EMessageBoxSizes = MessagePopUpForm::EMessageBoxSizes;

    static constexpr float d_TextScaleFracDefault = 1.0f;

    virtual ~IMessageBoxView() = default;

    virtual std::string GetName() const = 0;

    // ---- Banners ----
    virtual void SetBannerTexturesOrMeshIndexes(const std::vector<BannerSetTextureInfo>& textureNames) = 0;
    // An empty sampler name sets the main texture.
    virtual void SetBannerTexture(
        std::shared_ptr<Texture2D> texture, int textureIndex = 0, int materialIndex = 0,
        const std::string& shaderSamplerName = {},
        std::optional<std::vector<int>> turnOnParticleTriggerInfoIndexToAdd = std::nullopt) = 0;
    virtual void SetBannerTexureMesh(int textureIndex, int meshIndex) = 0;
    // No flags hide every banner; fewer flags than banners leave the rest as they are.
    virtual void SetBannerTTsVisible(const std::optional<std::vector<bool>>& visibleFlags) = 0;
    virtual void SetBannerTextureVisible(int textureIndex, bool visible) = 0;

    // ---- Texts ("#" is a line break; no text changes nothing) ----
    virtual void SetText(const std::optional<std::string>& text, EMessageBoxSizes eBoxSize,
                         float usableWidthFrac, int textIndex = 0,
                         float textScaleFrac = d_TextScaleFracDefault) = 0;
    virtual void SetText(const std::optional<std::string>& text, float usableWidthFrac, int textIndex = 0,
                         float textScaleFrac = d_TextScaleFracDefault) = 0;
    // Entry i goes to text field i.
    virtual void SetText(const std::vector<std::optional<std::string>>& texts, EMessageBoxSizes eBoxSize,
                         float usableWidthFrac, float textScaleFrac = d_TextScaleFracDefault) = 0;
    virtual void SetText(const std::vector<std::optional<std::string>>& texts, float usableWidthFrac,
                         float textScaleFrac = d_TextScaleFracDefault) = 0;

    // ---- Colours and switching ----
    virtual void SetBGColour(const Color& bgColour) = 0;
    virtual void SetTextColour(const Color& textColour) = 0;
    virtual void SetTextColour(const Color& textColour, int textIndex) = 0;
    virtual void TurnOnOffManual(bool onFlag) = 0;
    virtual bool IsCompletelyOff() const = 0;
    virtual void Release() = 0;

    // ---- Buttons by name ("first" button of that name, or "every" one where said) ----
    virtual void SetButtonText(const std::string& buttonName, const std::string& buttonText,
                               int textIndex) = 0;
    // A press in the middle of the button; false when no button has that name.
    virtual bool PressButton(const std::string& buttonName) = 0;
    // One-shot: the first button, in the box's order, that reports a press.
    virtual std::optional<std::string> GetPressedButtonName() = 0;
    virtual void SetButtonVisible(const std::string& buttonName, bool visibleFlag) = 0;
    virtual void SetButtonTextureVisibility(const std::string& buttonName, int textureIndex,
                                            ButtonVisibilityOverrides buttonVisibilityOverride) = 0;
    virtual void SetButtonTextVisibility(const std::string& buttonName, int textIndex,
                                         ButtonVisibilityOverrides buttonVisibilityOverride) = 0;
    // An unclickable button is shown greyed.
    virtual void SetButtonClickable(const std::string& buttonName, bool clickableFlag) = 0;
    virtual void SetButtonMesh(const std::string& buttonName, int meshIndex, int textureIndex = 0) = 0;
    virtual void SetButtonTurnOnTrigger(const std::string& buttonName,
                                        const std::string& turnOnTriggerName) = 0;
    // Every button of the box.
    virtual void SetButtonAutoUngreyTime(float timeInSeconds) = 0;
    // Every button of that name.
    virtual void SetButtonAutoClickTime(const std::string& buttonName, float timeInSeconds) = 0;
    virtual void SetButtonTurnOnParticleEffects(const std::string& buttonName,
                                                const std::vector<int>& particleEffectNames) = 0;

    // ---- Sliders and keyboards by name (a name the box lacks does nothing) ----
    virtual void SliderSetPersistentDataBinding(const std::string& sliderName, const std::string& threadName,
                                                const std::string& name, int playerNum) = 0;
    virtual void SliderSetMeshIndex(const std::string& sliderName, int meshIndex) = 0;
    // The sliders grabbed, held or let go this frame; none when no slider is.
    virtual std::optional<std::vector<SliderChangedInfo>> SliderGetSlidersChangedList() = 0;
    // One entry per keyboard, changed or not; none when the box has no keyboard.
    virtual std::optional<std::vector<KeyboardTextChangedInfo>> KeyboardGetKeyboardTextChangedList() = 0;
    virtual void KeyboardSetMaxCharacters(const std::string& keyboardName, int maxCharacters,
                                          int textIndex) = 0;
};

}  // namespace zp
