// The request for one pop-up (MessagePopUp::MessagePopUpForm): texts, kind, size rule, position,
// banners, per-button settings, sliders, appear sound and the callbacks through which the
// requester learns what happened. Plain data: the requester fills it, the scheduler shares it from
// Schedule until the pop-up has ended and reads it when the box is built and while it is shown.
#pragma once

#include "app/utils/Pair.h"
#include "app/utils/Triple.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "ui/popups/BannerSetTextureInfo.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zp {

// How a slider is being moved when it reports a change.
enum class ESliderGrabStatus { eNone = 0, eGrab_Start = 1, eGrab_Held = 2, eGrab_Released = 3 };

// A list of targets called in the order they were added; requesters may add a further listener to
// a form that a shared routine built for them.
template <class... Args>
class PopUpCallbackList {
public:
    using Target = std::function<void(Args...)>;

    PopUpCallbackList() = default;
    PopUpCallbackList(
        Target target) {  // NOLINT(google-explicit-constructor): a single target reads as a list
        Add(std::move(target));
    }

    void Add(Target target) {
        if (target) {
            m_Targets.push_back(std::move(target));
        }
    }
    bool IsEmpty() const { return m_Targets.empty(); }
    std::size_t GetCount() const { return m_Targets.size(); }
    void operator()(Args... args) const {
        // A copy: a target may add listeners or schedule further pop-ups.
        const std::vector<Target> targets = m_Targets;
        for (const Target& target : targets) {
            target(args...);
        }
    }

private:
    std::vector<Target> m_Targets;
};

class MessagePopUpForm {
public:
    // Values 0 to 25 are modal (shown one at a time, in handle order), 26 and above non-modal
    // (shown at once, for a time); 36 and above are single-instance. Missing numbers have no kind.
    enum class EPopUpTypes {
        ePlain = 0,
        eWithOKButton = 1,
        eWithCancelButton = 3,
        eWithOkAndCancelButtons = 4,
        eWithOkAndCancelCornerButtons = 5,
        eSliderWithCancelButton = 6,
        eAnnounceOpponentsName = 7,
        eThreeButtonsPopup = 8,
        eNumericKeyboard = 9,
        eConsentDoNotSell = 10,
        eConsentSettingsPopup = 11,
        eShopBuyYesNo = 12,
        eShopChalkBoostsAmountSelect = 14,
        eShopTicketsAmountSelect = 16,
        eBuyChallengeYesNo = 17,
        eBuyOnlineCompYesNo = 18,
        eLoginRequest = 19,
        eBuddyJoin = 20,
        eNotEnoughTicketsBuy = 24,
        eNonModalHelpBox = 26,
        eNonModalHelpBox_1Line = 27,
        eNonModalHelpBoxTL = 28,
        eNonModalHelpBoxTR = 29,
        eNonModalHelpBoxBL = 30,
        eNonModalHelpBoxBR = 31,
        eNonModalHelpBoxTL_1Line = 32,
        eNonModalHelpBoxTR_1Line = 33,
        eNonModalHelpBoxBL_1Line = 34,
        eNonModalHelpBoxBR_1Line = 35,
        eNonModalSingleInstance = 36,
        eNonModalSingleInstance_1Line = 37,
        eNonModalSingleInstanceOpaque = 38,
        eNonModalSingleInstanceOpaque_3Lines = 39,
    };
    static constexpr int d_LastModalType = 25;
    static constexpr int d_FirstSingleInstanceType = 36;

    static bool IsModal(EPopUpTypes type) { return static_cast<int>(type) <= d_LastModalType; }
    static bool IsSingleInstance(EPopUpTypes type) {
        return static_cast<int>(type) >= d_FirstSingleInstanceType;
    }
    // The value's name as the scripted tests print it; empty for a number without a kind.
    static std::string GetPopUpTypeName(EPopUpTypes type);

    enum class EMessageBoxSizes {
        eDontAlter = 0,
        eXSize100Percent_YSize80Percent = 1,
        eXSize100Percent_YSize85Percent = 2,
        eSmall1Line = 3,
        eSmall3Lines = 4,
        eSmall5Lines = 5,
        eMedium1Line = 6,
        eMedium = 7,
        eLarge = 8,
        eLargeSmallText = 9,
        eAutoSize = 10,
        eAutoXSize = 11,
    };

    // A slider of the box bound to a profile value; it takes effect only with a binding thread.
    class SliderInfo {
    public:
        explicit SliderInfo(std::string sliderName, int meshIndex = -1,
                            std::optional<std::string> persistentThreadName = std::nullopt,
                            std::optional<std::string> persistentName = std::nullopt,
                            int persistentPlayerNum = -1)
            : SliderName(std::move(sliderName)),
              PersistentDataBindingThread(std::move(persistentThreadName)),
              PersistentDataBindingName(std::move(persistentName)),
              PersistentDataBindingPlayerNum(persistentPlayerNum),
              SliderMeshIndex(meshIndex) {}

        std::string SliderName;
        std::optional<std::string> PersistentDataBindingThread;
        std::optional<std::string> PersistentDataBindingName;
        int PersistentDataBindingPlayerNum = -1;
        int SliderMeshIndex = -1;
    };

    class KeyboardSetMaxCharactersInfo {
    public:
        KeyboardSetMaxCharactersInfo(std::string keyboardName, int maxCharacters, int textIndex)
            : KeyboardName(std::move(keyboardName)), MaxCharacters(maxCharacters), TextIndex(textIndex) {}

        std::string KeyboardName;
        int MaxCharacters = 0;
        int TextIndex = 0;
    };

    using ButtonPressDelegate = PopUpCallbackList<const std::string&>;
    using SliderChangedDelegate = PopUpCallbackList<int, const std::string&, ESliderGrabStatus, float>;
    using KeyboardEnteredTextChangedDelegate = PopUpCallbackList<const std::string&, const std::string&>;
    using TriggeredCallback = PopUpCallbackList<>;
    // (pressed button name, or none for a non-modal box; modal flag)
    using EndedCallback = PopUpCallbackList<const std::optional<std::string>&, bool>;

    static constexpr float d_DefaultUsableWidthFrac = 0.87f;
    static constexpr float d_DefaultTextScaleFactor = 1.0f;
    static constexpr float d_DefaultNonModalTimeVisibleInSeconds = 2.0f;

    // "#" in a text becomes a line break; a null text stays null.
    MessagePopUpForm(
        std::optional<std::string> messageText, EPopUpTypes popupType, EMessageBoxSizes messageBoxSize,
        Vector2 positionOffsetInScreenFracs = Vector2(0.0f, 0.0f),
        std::optional<std::vector<bool>> bannerTTsVisible = std::nullopt,
        std::optional<std::vector<BannerSetTextureInfo>> bannerTexturesOrMeshIndexes = std::nullopt,
        TriggeredCallback messageTriggeredCallback = {}, EndedCallback messageEndedCallback = {},
        float usableWidthFrac = d_DefaultUsableWidthFrac, float textScaleFactor = d_DefaultTextScaleFactor);
    MessagePopUpForm(
        std::vector<std::optional<std::string>> messageTexts, EPopUpTypes popupType,
        EMessageBoxSizes messageBoxSize, Vector2 positionOffsetInScreenFracs = Vector2(0.0f, 0.0f),
        std::optional<std::vector<bool>> bannerTTsVisible = std::nullopt,
        std::optional<std::vector<BannerSetTextureInfo>> bannerTexturesOrMeshIndexes = std::nullopt,
        TriggeredCallback messageTriggeredCallback = {}, EndedCallback messageEndedCallback = {},
        float usableWidthFrac = d_DefaultUsableWidthFrac, float textScaleFactor = d_DefaultTextScaleFactor);

    void SetPosition(float xPos, float yPos) { MessageBoxPositionInScreenFracs = Vector2(xPos, yPos); }
    void SetBGColour(const Color& backgroundColour);
    void SetSfxOverride(std::string playName, float velocityVolume);
    void SetButtonVisible(const std::string& buttonName, bool visibleFlag);
    void SetButtonClickable(const std::string& buttonName, bool clickableFlag);
    void SetButtonMesh(const std::string& buttonName, int meshIndex, int textureIndex = 0);
    void SetButtonParticlesOnTurnOn(const std::string& buttonName, std::vector<int> particleEffectIndexes);
    void SetButtonAutoClickTime(const std::string& buttonName, float timeInSeconds);
    // A null callback does nothing; otherwise it replaces any callback of that name. endsPopup false
    // keeps the pop-up on screen after a press of that button, also for later calls with true.
    void AddButtonPressedCallback(const std::string& buttonName, ButtonPressDelegate::Target buttonCallback,
                                  bool endsPopup = true);
    void SetButtonText(const std::string& buttonName, std::string buttonText, int textIndex = 0);
    void SetButtonTurnOnTrigger(const std::string& buttonName, std::string newStartTriggerName);
    void SetBannerInfos(std::optional<std::vector<BannerSetTextureInfo>> bannerSetTextureInfos) {
        BannerSetTextureInfos = std::move(bannerSetTextureInfos);
    }
    void SetBannerVisibleFlags(std::optional<std::vector<bool>> bannerVisibleFlags) {
        BannerTTsVisible = std::move(bannerVisibleFlags);
    }
    void Slider_SetInfo(SliderInfo sliderInfo);
    void Slider_AddValueChangedCallback(const std::string& sliderName,
                                        SliderChangedDelegate::Target sliderCallback);
    void Keyboard_SetMaxCharacters(const std::string& keyboardName, int maxCharacters, int textIndex);
    void Keyboard_AddValueChangedCallback(const std::string& keyboardName,
                                          KeyboardEnteredTextChangedDelegate::Target keyboardCallback);
    void SetNonModalTimeVisibleInSeconds(float timeVisibleInSeconds) {
        NonModalTimeVisibleInSeconds = timeVisibleInSeconds;
    }
    void DisableScreenDarkener() { ScreenDarkenerDisabled = true; }

    bool IsModal() const { return IsModal(PopupType); }
    bool DoesButtonEndPopup(const std::string& buttonName) const;

    // The fields, in the order the scheduler applies them. Lists and dictionaries are empty until
    // first used; entries apply in the order added, so the later of two for one button wins.
    std::vector<std::optional<std::string>> MessageTexts;
    EPopUpTypes PopupType = EPopUpTypes::ePlain;
    EMessageBoxSizes MessageBoxSize = EMessageBoxSizes::eDontAlter;
    float UsableWidthFrac = d_DefaultUsableWidthFrac;
    float TextScaleFactor = d_DefaultTextScaleFactor;
    std::optional<std::vector<BannerSetTextureInfo>> BannerSetTextureInfos;
    std::optional<std::vector<bool>> BannerTTsVisible;
    std::vector<Pair<std::string, bool>> SetButtonVisiblePairs;
    std::vector<Pair<std::string, bool>> SetButtonClickablePairs;
    std::vector<Triple<std::string, int, int>> SetButtonMeshTriples;
    std::vector<Pair<std::string, std::vector<int>>> SetButtonTurnOnParticleEffects;
    std::vector<Pair<std::string, float>> AutoClickTimeInSecondsPairs;
    std::optional<std::string> SfxOverride_PlayName;
    float SfxOverride_VelocityVolume = 0.0f;
    std::map<std::string, ButtonPressDelegate> ButtonNameCallbacks;
    std::vector<std::string> ButtonsThatDontEndPopup;
    std::vector<Triple<std::string, std::string, int>> ButtonSetTextTriples;
    std::vector<SliderInfo> SliderInfosToSet;
    std::vector<KeyboardSetMaxCharactersInfo> keyboardSetMaxCharacterPairs;
    std::map<std::string, SliderChangedDelegate> SliderChangedCallbackLookup;
    std::map<std::string, KeyboardEnteredTextChangedDelegate> KeyboardEnteredTextChangedCallbackLookup;
    TriggeredCallback MessageTriggeredCallback;
    EndedCallback MessageEndedCallback;
    std::vector<Pair<std::string, std::string>> ButtonSetTurnOnTriggerPairs;
    Vector2 MessageBoxPositionInScreenFracs;
    Color MessageBoxColourBG = Color(0.0f, 0.0f, 0.0f, 0.0f);
    bool MessageBoxColourBGOverrideFlag = false;
    float NonModalTimeVisibleInSeconds = d_DefaultNonModalTimeVisibleInSeconds;
    bool ScreenDarkenerDisabled = false;
};

}  // namespace zp
