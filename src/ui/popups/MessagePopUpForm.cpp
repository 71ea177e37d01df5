/*
 * Collects what a requester wants from one pop-up without acting on it: the constructors convert
 * the texts, then each setter stores its arguments for later use. How a setting is stored decides
 * what a repeated call does. Button, slider and keyboard settings are appended to lists, so
 * earlier entries stay, while control callbacks go into maps keyed by control name, so a later one
 * takes over the slot. Names are stored as given, with no check that such a control exists.
 * AddButtonPressedCallback also feeds DoesButtonEndPopup, through ButtonsThatDontEndPopup.
 */
#include "ui/popups/MessagePopUpForm.h"

#include <algorithm>

namespace zp {

namespace {

// Replaces each '#' in its own copy of the text, so "Win#Lose" becomes two lines and "##" leaves a
// blank line between. There is no escape, so a text passed through here can't show a literal '#'.
// A null text is returned as null, which keeps it distinct from an empty one.
std::optional<std::string> ReplaceLineBreaks(std::optional<std::string> text) {
    if (text) {
        std::replace(text->begin(), text->end(), '#', '\n');
    }
    return text;
}

}  // namespace

// The switch has no default case, so a compiler that warns about unhandled enumerators can point
// out a kind added to the enum but not here. The strings must match the enumerator spelling, as
// nothing ties the two together.
std::string MessagePopUpForm::GetPopUpTypeName(EPopUpTypes type) {
    switch (type) {
        case EPopUpTypes::ePlain:
            return "ePlain";
        case EPopUpTypes::eWithOKButton:
            return "eWithOKButton";
        case EPopUpTypes::eWithCancelButton:
            return "eWithCancelButton";
        case EPopUpTypes::eWithOkAndCancelButtons:
            return "eWithOkAndCancelButtons";
        case EPopUpTypes::eWithOkAndCancelCornerButtons:
            return "eWithOkAndCancelCornerButtons";
        case EPopUpTypes::eSliderWithCancelButton:
            return "eSliderWithCancelButton";
        case EPopUpTypes::eAnnounceOpponentsName:
            return "eAnnounceOpponentsName";
        case EPopUpTypes::eThreeButtonsPopup:
            return "eThreeButtonsPopup";
        case EPopUpTypes::eNumericKeyboard:
            return "eNumericKeyboard";
        case EPopUpTypes::eConsentDoNotSell:
            return "eConsentDoNotSell";
        case EPopUpTypes::eConsentSettingsPopup:
            return "eConsentSettingsPopup";
        case EPopUpTypes::eShopBuyYesNo:
            return "eShopBuyYesNo";
        case EPopUpTypes::eShopChalkBoostsAmountSelect:
            return "eShopChalkBoostsAmountSelect";
        case EPopUpTypes::eShopTicketsAmountSelect:
            return "eShopTicketsAmountSelect";
        case EPopUpTypes::eBuyChallengeYesNo:
            return "eBuyChallengeYesNo";
        case EPopUpTypes::eBuyOnlineCompYesNo:
            return "eBuyOnlineCompYesNo";
        case EPopUpTypes::eLoginRequest:
            return "eLoginRequest";
        case EPopUpTypes::eBuddyJoin:
            return "eBuddyJoin";
        case EPopUpTypes::eNotEnoughTicketsBuy:
            return "eNotEnoughTicketsBuy";
        case EPopUpTypes::eNonModalHelpBox:
            return "eNonModalHelpBox";
        case EPopUpTypes::eNonModalHelpBox_1Line:
            return "eNonModalHelpBox_1Line";
        case EPopUpTypes::eNonModalHelpBoxTL:
            return "eNonModalHelpBoxTL";
        case EPopUpTypes::eNonModalHelpBoxTR:
            return "eNonModalHelpBoxTR";
        case EPopUpTypes::eNonModalHelpBoxBL:
            return "eNonModalHelpBoxBL";
        case EPopUpTypes::eNonModalHelpBoxBR:
            return "eNonModalHelpBoxBR";
        case EPopUpTypes::eNonModalHelpBoxTL_1Line:
            return "eNonModalHelpBoxTL_1Line";
        case EPopUpTypes::eNonModalHelpBoxTR_1Line:
            return "eNonModalHelpBoxTR_1Line";
        case EPopUpTypes::eNonModalHelpBoxBL_1Line:
            return "eNonModalHelpBoxBL_1Line";
        case EPopUpTypes::eNonModalHelpBoxBR_1Line:
            return "eNonModalHelpBoxBR_1Line";
        case EPopUpTypes::eNonModalSingleInstance:
            return "eNonModalSingleInstance";
        case EPopUpTypes::eNonModalSingleInstance_1Line:
            return "eNonModalSingleInstance_1Line";
        case EPopUpTypes::eNonModalSingleInstanceOpaque:
            return "eNonModalSingleInstanceOpaque";
        case EPopUpTypes::eNonModalSingleInstanceOpaque_3Lines:
            return "eNonModalSingleInstanceOpaque_3Lines";
    }
    // Reached only by a number cast to the enum that has no enumerator, such as 2 or 13.
    return {};
}

// Wraps the text in a list of one and delegates, so both constructors share one conversion path.
// Naming the vector type explicitly selects the other overload. A null text gives a list holding
// one null entry, not an empty list.
MessagePopUpForm::MessagePopUpForm(
    std::optional<std::string> messageText, EPopUpTypes popupType, EMessageBoxSizes messageBoxSize,
    Vector2 positionOffsetInScreenFracs, std::optional<std::vector<bool>> bannerTTsVisible,
    std::optional<std::vector<BannerSetTextureInfo>> bannerTexturesOrMeshIndexes,
    TriggeredCallback messageTriggeredCallback, EndedCallback messageEndedCallback, float usableWidthFrac,
    float textScaleFactor)
    : MessagePopUpForm(std::vector<std::optional<std::string>>{std::move(messageText)}, popupType,
                       messageBoxSize, positionOffsetInScreenFracs, std::move(bannerTTsVisible),
                       std::move(bannerTexturesOrMeshIndexes), std::move(messageTriggeredCallback),
                       std::move(messageEndedCallback), usableWidthFrac, textScaleFactor) {}

// Takes its arguments by value and moves them into the fields, so the caller's own strings are
// untouched by the line break conversion unless the caller moved them in.
MessagePopUpForm::MessagePopUpForm(
    std::vector<std::optional<std::string>> messageTexts, EPopUpTypes popupType,
    EMessageBoxSizes messageBoxSize, Vector2 positionOffsetInScreenFracs,
    std::optional<std::vector<bool>> bannerTTsVisible,
    std::optional<std::vector<BannerSetTextureInfo>> bannerTexturesOrMeshIndexes,
    TriggeredCallback messageTriggeredCallback, EndedCallback messageEndedCallback, float usableWidthFrac,
    float textScaleFactor)
    : PopupType(popupType),
      MessageBoxSize(messageBoxSize),
      UsableWidthFrac(usableWidthFrac),
      TextScaleFactor(textScaleFactor),
      BannerSetTextureInfos(std::move(bannerTexturesOrMeshIndexes)),
      BannerTTsVisible(std::move(bannerTTsVisible)),
      MessageTriggeredCallback(std::move(messageTriggeredCallback)),
      MessageEndedCallback(std::move(messageEndedCallback)),
      MessageBoxPositionInScreenFracs(positionOffsetInScreenFracs) {
    MessageTexts.reserve(messageTexts.size());
    // Entries keep their index, nulls included: {"A#B", null, "C"} stays three entries long, with
    // the second still null. Skipping nulls would shift the later texts to other positions.
    for (std::optional<std::string>& text : messageTexts) {
        MessageTexts.push_back(ReplaceLineBreaks(std::move(text)));
    }
}

// The flag records that a colour was chosen. The colour alone can't tell, because its default of
// all zeros is also a value a requester may pass.
void MessagePopUpForm::SetBGColour(const Color& backgroundColour) {
    MessageBoxColourBG = backgroundColour;
    MessageBoxColourBGOverrideFlag = true;
}

// The name is optional and stays null until this call, so its presence marks the override; the
// volume starts at 0 and belongs to that name. A second call replaces both.
void MessagePopUpForm::SetSfxOverride(std::string playName, float velocityVolume) {
    SfxOverride_PlayName = std::move(playName);
    SfxOverride_VelocityVolume = velocityVolume;
}

// Appends even if the button already has an entry: a call with true and then one with false leaves
// two pairs, and their order carries the result.
void MessagePopUpForm::SetButtonVisible(const std::string& buttonName, bool visibleFlag) {
    SetButtonVisiblePairs.emplace_back(buttonName, visibleFlag);
}

void MessagePopUpForm::SetButtonClickable(const std::string& buttonName, bool clickableFlag) {
    SetButtonClickablePairs.emplace_back(buttonName, clickableFlag);
}

// Both indexes are plain ints stored in the order mesh, texture, so swapped arguments would
// compile unnoticed.
void MessagePopUpForm::SetButtonMesh(const std::string& buttonName, int meshIndex, int textureIndex) {
    SetButtonMeshTriples.emplace_back(buttonName, meshIndex, textureIndex);
}

// Each call adds one entry holding the whole index list; it doesn't extend the list of an earlier
// entry for the same button.
void MessagePopUpForm::SetButtonParticlesOnTurnOn(const std::string& buttonName,
                                                  std::vector<int> particleEffectIndexes) {
    SetButtonTurnOnParticleEffects.emplace_back(buttonName, std::move(particleEffectIndexes));
}

// The time is stored without a range check, so zero or a negative value reaches the reader of the
// list unchanged.
void MessagePopUpForm::SetButtonAutoClickTime(const std::string& buttonName, float timeInSeconds) {
    AutoClickTimeInSecondsPairs.emplace_back(buttonName, timeInSeconds);
}

void MessagePopUpForm::AddButtonPressedCallback(const std::string& buttonName,
                                                ButtonPressDelegate::Target buttonCallback, bool endsPopup) {
    // Returns before endsPopup is looked at, so a null callback with endsPopup false doesn't keep
    // the pop-up open.
    if (!buttonCallback) {
        return;
    }
    // Assigns a fresh list with a single target, dropping all listeners stored under this name. To
    // add a listener beside the present ones, call Add on the map entry instead.
    ButtonNameCallbacks[buttonName] = ButtonPressDelegate(std::move(buttonCallback));
    // The second test keeps each name in the list once, however often the callback is replaced.
    // Nothing here removes a name again.
    if (!endsPopup && DoesButtonEndPopup(buttonName)) {
        ButtonsThatDontEndPopup.push_back(buttonName);
    }
}

// The text is stored as is: unlike the message texts, it doesn't pass through ReplaceLineBreaks,
// so a '#' stays a '#'.
void MessagePopUpForm::SetButtonText(const std::string& buttonName, std::string buttonText, int textIndex) {
    ButtonSetTextTriples.emplace_back(buttonName, std::move(buttonText), textIndex);
}

void MessagePopUpForm::SetButtonTurnOnTrigger(const std::string& buttonName,
                                              std::string newStartTriggerName) {
    ButtonSetTurnOnTriggerPairs.emplace_back(buttonName, std::move(newStartTriggerName));
}

void MessagePopUpForm::Slider_SetInfo(SliderInfo sliderInfo) {
    SliderInfosToSet.push_back(std::move(sliderInfo));
}

// A null target leaves an earlier callback for this slider in place, so it can't be used to clear
// one. A non-null target replaces the whole stored list.
void MessagePopUpForm::Slider_AddValueChangedCallback(const std::string& sliderName,
                                                      SliderChangedDelegate::Target sliderCallback) {
    if (sliderCallback) {
        SliderChangedCallbackLookup[sliderName] = SliderChangedDelegate(std::move(sliderCallback));
    }
}

void MessagePopUpForm::Keyboard_SetMaxCharacters(const std::string& keyboardName, int maxCharacters,
                                                 int textIndex) {
    keyboardSetMaxCharacterPairs.emplace_back(keyboardName, maxCharacters, textIndex);
}

// Follows the same rule as the slider callbacks: null is ignored, and anything else replaces what
// was stored for this keyboard.
void MessagePopUpForm::Keyboard_AddValueChangedCallback(
    const std::string& keyboardName, KeyboardEnteredTextChangedDelegate::Target keyboardCallback) {
    if (keyboardCallback) {
        KeyboardEnteredTextChangedCallbackLookup[keyboardName] =
            KeyboardEnteredTextChangedDelegate(std::move(keyboardCallback));
    }
}

// Ending the pop-up is the default: the result is true for any name not listed, including a button
// without a callback. The comparison is exact and case-sensitive.
bool MessagePopUpForm::DoesButtonEndPopup(const std::string& buttonName) const {
    return std::find(ButtonsThatDontEndPopup.begin(), ButtonsThatDontEndPopup.end(), buttonName) ==
           ButtonsThatDontEndPopup.end();
}

}  // namespace zp
