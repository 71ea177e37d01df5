#include "ui/popups/MessagePopUp.h"

#include "app/root/Engine.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "profile/store/PersistentDataContainer.h"
#include "ui/popups/MessagePopUpPresentation.h"

#include <algorithm>
#include <cmath>

namespace zp {

namespace {

using EPopUpTypes = MessagePopUpForm::EPopUpTypes;

constexpr const char* d_OK = "PopupButtonOK";
constexpr const char* d_Cancel = "PopupButtonCancel";
// A profile value a slider binds to holds its position in percent.
constexpr float d_SliderProfileScale = 100.0f;

bool IsKnownKind(EPopUpTypes type) {
    return !MessagePopUpForm::GetPopUpTypeName(type).empty();
}

}  // namespace

const MessagePopUp::ButtonState* MessagePopUp::BoxState::FindButton(const std::string& name) const {
    for (const ButtonState& button : m_Buttons) {
        if (button.m_Name == name) {
            return &button;
        }
    }
    return nullptr;
}

const MessagePopUp::SliderState* MessagePopUp::BoxState::FindSlider(const std::string& name) const {
    for (const SliderState& slider : m_Sliders) {
        if (slider.m_Name == name) {
            return &slider;
        }
    }
    return nullptr;
}

std::string MessagePopUp::BoxState::GetText() const {
    return m_Texts.empty() || !m_Texts.front() ? std::string() : *m_Texts.front();
}

MessagePopUp::NonModalInfo::NonModalInfo(std::unique_ptr<BoxState> box, int handle, EPopUpTypes type,
                                         float timeVisibleInSeconds)
    : m_Box(std::move(box)),
      MessageBoxHandle(handle),
      MessageBoxType(type),
      m_TimeToEnd(Time::GetTime() + timeVisibleInSeconds) {}

bool MessagePopUp::NonModalInfo::IsTimeToEnd() {
    if (m_EndedFlag) {
        return false;
    }
    if (Time::GetTime() >= m_TimeToEnd || m_ForceEndFlag) {
        m_EndedFlag = true;
        return true;
    }
    return false;
}

MessagePopUp::MessagePopUp() : m_Templates(MakeDefaultTemplates()) {}

MessagePopUp::MessagePopUp(const MessagePopUp& other)
    : CloneableComponent<MessagePopUp>(other),
      m_Presentation(other.m_Presentation),
      m_PersistentData(other.m_PersistentData),
      m_Templates(other.m_Templates) {}

MessagePopUp::~MessagePopUp() = default;

std::map<EPopUpTypes, MessagePopUp::BoxTemplate> MessagePopUp::MakeDefaultTemplates() {
    const std::vector<std::string> okCancel = {d_OK, d_Cancel};
    std::map<EPopUpTypes, BoxTemplate> templates = {
        {EPopUpTypes::ePlain, {"m_MessageBoxTemplate", {}, {}, {}}},
        {EPopUpTypes::eWithOKButton, {"m_MessageBoxOKTemplate", {d_OK}, {}, {}}},
        {EPopUpTypes::eWithCancelButton, {"m_MessageBoxCancelTemplate", {d_Cancel}, {}, {}}},
        {EPopUpTypes::eWithOkAndCancelButtons, {"m_MessageBoxOKCancelTemplate", okCancel, {}, {}}},
        {EPopUpTypes::eWithOkAndCancelCornerButtons,
         {"m_MessageBoxOKCancelCornerTemplate", okCancel, {}, {}}},
        {EPopUpTypes::eSliderWithCancelButton,
         {"m_MessageBoxSliderCancel", {d_Cancel}, {"MessageSlider00"}, {}}},
        {EPopUpTypes::eAnnounceOpponentsName, {"m_MessageBoxOKAnnounceOpponentsName", {d_OK}, {}, {}}},
        {EPopUpTypes::eThreeButtonsPopup,
         {"m_MessageBoxReviewTemplate",
          {"PopupButtonLeft", "PopupButtonMiddle", "PopupButtonRight"},
          {},
          {}}},
        {EPopUpTypes::eNumericKeyboard, {"m_MessageBoxNumericKeyboard", okCancel, {}, {"MessageKeyboard00"}}},
        {EPopUpTypes::eConsentDoNotSell,
         {"m_MessageBoxConsentDoNotSellTemplate", {d_OK, "PopupButtonDoNotSell"}, {}, {}}},
        {EPopUpTypes::eConsentSettingsPopup, {"m_MessageBoxConsentSettingsTemplate", {d_OK}, {}, {}}},
        {EPopUpTypes::eShopBuyYesNo, {"m_MessageBoxShopBuyYesNoTemplate", okCancel, {}, {}}},
        {EPopUpTypes::eShopChalkBoostsAmountSelect,
         {"m_MessageBoxShopChalkBoostsSelectTemplate",
          {"PopupButtonCoinsBuy1", "PopupButtonCoinsBuy2", d_Cancel},
          {},
          {}}},
        {EPopUpTypes::eShopTicketsAmountSelect,
         {"m_MessageBoxShopTicketsSelectTemplate",
          {"PopupButtonCoinsBuy1", "PopupButtonCoinsBuy2", d_Cancel},
          {},
          {}}},
        {EPopUpTypes::eBuyChallengeYesNo,
         {"m_MessageBoxBuyChallengeYesNoTemplate", {"PopupButtonBuy", d_Cancel}, {}, {}}},
        {EPopUpTypes::eBuyOnlineCompYesNo,
         {"m_MessageBoxBuyOnlineCompYesNoTemplate", {"PopupButtonBuy", d_Cancel}, {}, {}}},
        {EPopUpTypes::eLoginRequest, {"m_MessageBoxLoginRequest", okCancel, {}, {}}},
        {EPopUpTypes::eBuddyJoin, {"m_MessageBoxBuddyJoin", {d_Cancel}, {}, {}}},
        {EPopUpTypes::eNotEnoughTicketsBuy,
         {"m_MessageBoxNotEnoughCoinsOrTickets", {"PopupButtonGotoShop", d_Cancel}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBox, {"m_HelpBoxTemplate", {}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBox_1Line, {"m_HelpBoxTemplate_1Line", {}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBoxTL, {"m_HelpBoxTemplateTL", {}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBoxTR, {"m_HelpBoxTemplateTR", {}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBoxBL, {"m_HelpBoxTemplateBL", {}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBoxBR, {"m_HelpBoxTemplateBR", {}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBoxTL_1Line, {"m_HelpBoxTemplateTL_1Line", {}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBoxTR_1Line, {"m_HelpBoxTemplateTR_1Line", {}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBoxBL_1Line, {"m_HelpBoxTemplateBL_1Line", {}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBoxBR_1Line, {"m_HelpBoxTemplateBR_1Line", {}, {}, {}}},
        {EPopUpTypes::eNonModalSingleInstance, {"m_InfoBox", {}, {}, {}}},
        {EPopUpTypes::eNonModalSingleInstance_1Line, {"m_InfoBox_1Line", {}, {}, {}}},
        {EPopUpTypes::eNonModalSingleInstanceOpaque, {"m_InfoBoxOpaque", {}, {}, {}}},
        {EPopUpTypes::eNonModalSingleInstanceOpaque_3Lines, {"m_InfoBoxOpaque_3Lines", {}, {}, {}}},
    };
    return templates;
}

const MessagePopUp::BoxTemplate* MessagePopUp::GetTemplate(EPopUpTypes popUpType) const {
    // A number without a kind uses the plain box.
    const EPopUpTypes kind = IsKnownKind(popUpType) ? popUpType : EPopUpTypes::ePlain;
    const auto found = m_Templates.find(kind);
    return found == m_Templates.end() ? nullptr : &found->second;
}

void MessagePopUp::SetTemplate(EPopUpTypes popUpType, std::optional<BoxTemplate> boxTemplate) {
    if (boxTemplate) {
        m_Templates[popUpType] = std::move(*boxTemplate);
    } else {
        m_Templates.erase(popUpType);
    }
}

bool MessagePopUp::IsKindSupported(EPopUpTypes popUpType) const {
    // A modal number without a kind would show the plain box, which has no button: its requester
    // would wait for ever for an answer.
    if (MessagePopUpForm::IsModal(popUpType) && !IsKnownKind(popUpType)) {
        return false;
    }
    return GetTemplate(popUpType) != nullptr;
}

void MessagePopUp::Awake() {
    // Idle until the first Schedule (one made before it woke keeps the step on).
    SwitchStepOffWhenIdle();
}

PersistentDataAccess* MessagePopUp::GetPersistentData() const {
    if (m_PersistentData != nullptr) {
        return m_PersistentData;
    }
    return Engine::ms_PersistentDataContainer.get();
}

void MessagePopUp::SwitchStepOn() {
    if (!IsEnabled()) {
        SetEnabled(true);
    }
}

void MessagePopUp::SwitchStepOffWhenIdle() {
    if (m_MessageBoxesEndingList.empty() && m_MessageList.empty() && m_NonModalInfoList.empty() &&
        !m_ModalBox) {
        SetEnabled(false);
    }
}

int MessagePopUp::Schedule(MessagePopUpForm messagePopUpForm) {
    return Schedule(std::make_shared<MessagePopUpForm>(std::move(messagePopUpForm)));
}

int MessagePopUp::Schedule(std::shared_ptr<MessagePopUpForm> form) {
    if (!form) {
        return d_NoHandle;
    }
    if (!IsKindSupported(form->PopupType)) {
        Log::Warning("MessagePopUp: a pop-up of kind " + std::to_string(static_cast<int>(form->PopupType)) +
                     " is not supported (no box template); ended at once");
        form->MessageEndedCallback(std::optional<std::string>(d_ForcedEnd), form->IsModal());
        return d_NoHandle;
    }
    const int handle = m_MessageCount;
    if (!form->IsModal()) {
        TriggerNonModal(form, handle);
        form->MessageEndedCallback(std::nullopt, false);
    }
    m_MessageList[handle] = form;
    SwitchStepOn();
    ++m_MessageCount;
    return handle;
}

std::shared_ptr<MessagePopUpForm> MessagePopUp::GetMessagePopUpForm(int handle) const {
    const auto found = m_MessageList.find(handle);
    return found == m_MessageList.end() ? nullptr : found->second;
}

std::shared_ptr<MessagePopUpForm> MessagePopUp::GetMessagePopupFormCurrentlyActive() const {
    return m_ModalBox ? GetMessagePopUpForm(m_CurrentlyActiveModalPopUpHandle) : nullptr;
}

bool MessagePopUp::IsNonModalPopUpActive(int handle) const {
    return std::any_of(m_NonModalInfoList.begin(), m_NonModalInfoList.end(),
                       [handle](const NonModalInfo& info) { return info.MessageBoxHandle == handle; });
}

std::unique_ptr<MessagePopUp::BoxState> MessagePopUp::BuildBox(const MessagePopUpForm& form, int handle) {
    const BoxTemplate& boxTemplate = *GetTemplate(form.PopupType);
    auto box = std::make_unique<BoxState>();
    box->m_Handle = handle;
    box->m_Type = form.PopupType;
    box->m_TemplateName = boxTemplate.m_Name;
    box->m_Texts = form.MessageTexts;
    box->m_Size = form.MessageBoxSize;
    box->m_PositionInScreenFracs = form.MessageBoxPositionInScreenFracs;
    for (const std::string& name : boxTemplate.m_ButtonNames) {
        box->m_Buttons.push_back(ButtonState{name, {}, true, true, -1, 0, {}, {}, std::nullopt});
    }
    for (const std::string& name : boxTemplate.m_SliderNames) {
        box->m_Sliders.push_back(SliderState{name, 0.0f, -1, std::nullopt, std::nullopt, -1});
    }
    if (form.BannerSetTextureInfos) {
        box->m_Banners = form.BannerSetTextureInfos;
    }
    if (form.MessageBoxColourBGOverrideFlag) {
        box->m_BGColour = form.MessageBoxColourBG;
    }
    // Settings for buttons the box does not have are passed over, as the box's own look-up does.
    auto button = [&box](const std::string& name) { return box->FindButton(name); };
    for (const auto& pair : form.SetButtonVisiblePairs) {
        if (ButtonState* found = button(pair.First())) {
            found->m_Visible = pair.Second();
        }
    }
    for (const auto& pair : form.SetButtonClickablePairs) {
        if (ButtonState* found = button(pair.First())) {
            found->m_Clickable = pair.Second();
        }
    }
    for (const auto& pair : form.SetButtonTurnOnParticleEffects) {
        if (ButtonState* found = button(pair.First())) {
            found->m_TurnOnParticleEffects = pair.Second();
        }
    }
    for (const auto& triple : form.SetButtonMeshTriples) {
        if (ButtonState* found = button(triple.First())) {
            found->m_MeshIndex = triple.Second();
            found->m_MeshTextureIndex = triple.Third();
        }
    }
    for (const auto& pair : form.ButtonSetTurnOnTriggerPairs) {
        if (ButtonState* found = button(pair.First())) {
            found->m_TurnOnTrigger = pair.Second();
        }
    }
    const float now = Time::GetTime();
    for (const auto& pair : form.AutoClickTimeInSecondsPairs) {
        if (ButtonState* found = button(pair.First())) {
            found->m_AutoClickAtTime = now + pair.Second();
        }
    }
    box->m_ShownAtTime = now;
    return box;
}

void MessagePopUp::PlayAppearSound(const MessagePopUpForm& form) {
    if (m_Presentation == nullptr) {
        return;
    }
    if (form.SfxOverride_PlayName) {
        m_Presentation->PlayPopUpSound(*form.SfxOverride_PlayName, form.SfxOverride_VelocityVolume);
    } else {
        m_Presentation->PlayPopUpSound(d_DefaultAppearSound, 1.0f);
    }
}

void MessagePopUp::TriggerModal(const std::shared_ptr<MessagePopUpForm>& form, int handle) {
    PlayAppearSound(*form);
    if (!form->ScreenDarkenerDisabled && m_Presentation != nullptr) {
        m_Presentation->DarkenScreen(d_ModalDarkenAlphaFrac, d_DarkenFadeTimeInSeconds, d_DarkenTextureIndex);
    }
    std::unique_ptr<BoxState> box = BuildBox(*form, handle);
    box->m_BannersVisible = form->BannerTTsVisible;  // none hides every banner
    ApplyButtonTextsAndSliders(*box, *form);
    m_ModalBox = std::move(box);
    m_ModalPressedButton.reset();
    m_ModalSliderChanges.clear();
    m_CurrentlyActiveModalPopUpHandle = handle;
    form->MessageTriggeredCallback();
    m_ModalBox->m_On = true;
}

void MessagePopUp::TriggerNonModal(const std::shared_ptr<MessagePopUpForm>& form, int handle) {
    if (MessagePopUpForm::IsSingleInstance(form->PopupType)) {
        for (NonModalInfo& info : m_NonModalInfoList) {
            if (MessagePopUpForm::IsSingleInstance(info.MessageBoxType)) {
                ForceEnd(info.MessageBoxHandle);
            }
        }
    }
    std::unique_ptr<BoxState> box = BuildBox(*form, handle);
    if (form->BannerTTsVisible || !form->BannerSetTextureInfos) {
        box->m_BannersVisible = form->BannerTTsVisible;
    }
    PlayAppearSound(*form);
    ApplyButtonTextsAndSliders(*box, *form);
    form->MessageTriggeredCallback();
    box->m_On = true;
    m_NonModalInfoList.emplace_back(std::move(box), handle, form->PopupType,
                                    form->NonModalTimeVisibleInSeconds);
}

void MessagePopUp::ApplyButtonTextsAndSliders(BoxState& box, const MessagePopUpForm& form) {
    for (const auto& triple : form.ButtonSetTextTriples) {
        if (auto* found = box.FindButton(triple.First())) {
            found->m_Texts[triple.Third()] = triple.Second();
        }
    }
    SetSliders(box, form.SliderInfosToSet);
}

void MessagePopUp::SetSliders(BoxState& box, const std::vector<MessagePopUpForm::SliderInfo>& sliderInfos) {
    PersistentDataAccess* persistentData = GetPersistentData();
    for (const MessagePopUpForm::SliderInfo& info : sliderInfos) {
        auto* slider = box.FindSlider(info.SliderName);
        if (!info.PersistentDataBindingThread || slider == nullptr) {
            continue;
        }
        slider->m_BindingThread = info.PersistentDataBindingThread;
        slider->m_BindingName = info.PersistentDataBindingName;
        slider->m_BindingPlayerNum = info.PersistentDataBindingPlayerNum;
        slider->m_MeshIndex = info.SliderMeshIndex;
        if (persistentData != nullptr && info.PersistentDataBindingName) {
            const int32_t stored =
                persistentData->GetInt(*info.PersistentDataBindingThread, *info.PersistentDataBindingName,
                                       info.PersistentDataBindingPlayerNum);
            slider->m_PositionFrac =
                std::clamp(static_cast<float>(stored) / d_SliderProfileScale, 0.0f, 1.0f);
        }
    }
}

void MessagePopUp::TurnOff(BoxState& box) const {
    if (box.m_On) {
        box.m_On = false;
        box.m_OffAtTime = Time::GetTime();
    }
}

bool MessagePopUp::IsCompletelyOff(const BoxState& box) {
    return !box.m_On && Time::GetTime() >= box.m_OffAtTime + d_BoxFadeOutTimeInSeconds;
}

std::shared_ptr<MessagePopUpForm> MessagePopUp::EndPopUp(const std::shared_ptr<MessagePopUpForm>& form,
                                                         const std::string& buttonNamePressed) {
    if (!form) {
        if (m_ModalBox) {
            TurnOff(*m_ModalBox);
            m_MessageBoxesEndingList.push_back(std::move(m_ModalBox));
        }
        m_ModalBox.reset();
        m_CurrentlyActiveModalPopUpHandle = d_NoHandle;
        return nullptr;
    }
    // A callback that force-ends pop-ups must not end this one a second time.
    const int previousEnding = m_EndingModalHandle;
    m_EndingModalHandle = m_CurrentlyActiveModalPopUpHandle;
    form->MessageEndedCallback(std::optional<std::string>(buttonNamePressed), true);
    m_EndingModalHandle = previousEnding;
    if (!form->DoesButtonEndPopup(buttonNamePressed)) {
        return form;
    }
    m_MessageList.erase(m_CurrentlyActiveModalPopUpHandle);
    if (m_ModalBox) {
        TurnOff(*m_ModalBox);
        m_MessageBoxesEndingList.push_back(std::move(m_ModalBox));
    }
    if (!form->ScreenDarkenerDisabled && m_Presentation != nullptr) {
        m_Presentation->EndDarkening(d_DarkenFadeTimeInSeconds, false);
    }
    m_ModalBox.reset();
    m_ModalPressedButton.reset();
    m_ModalSliderChanges.clear();
    m_CurrentlyActiveModalPopUpHandle = d_NoHandle;
    return form;
}

std::optional<std::string> MessagePopUp::GetPressedButtonName() const {
    if (!m_ModalBox) {
        return std::nullopt;
    }
    if (m_ModalPressedButton) {
        return m_ModalPressedButton;
    }
    const float now = Time::GetTime();
    for (const ButtonState& button : m_ModalBox->m_Buttons) {
        if (button.m_AutoClickAtTime && now >= *button.m_AutoClickAtTime && button.m_Visible) {
            return button.m_Name;
        }
    }
    return std::nullopt;
}

bool MessagePopUp::PressButtonOnActiveModalPopUp(const std::string& buttonName) {
    if (!m_ModalBox || !GetMessagePopupFormCurrentlyActive()) {
        return false;
    }
    const ButtonState* button = m_ModalBox->FindButton(buttonName);
    // Only what a finger could press: a hidden or greyed button does not react.
    if (button == nullptr || !button->m_Visible || !button->m_Clickable) {
        return false;
    }
    m_ModalPressedButton = buttonName;
    return true;
}

bool MessagePopUp::PressButton(int handle, const std::string& buttonName) {
    if (handle != d_NoHandle && handle != m_CurrentlyActiveModalPopUpHandle) {
        return false;
    }
    return PressButtonOnActiveModalPopUp(buttonName);
}

bool MessagePopUp::MoveSliderOnActiveModalPopUp(const std::string& sliderName, float positionFrac,
                                                ESliderGrabStatus grabStatus) {
    if (!m_ModalBox || !std::isfinite(positionFrac)) {
        return false;
    }
    auto* slider = m_ModalBox->FindSlider(sliderName);
    if (slider == nullptr) {
        return false;
    }
    slider->m_PositionFrac = std::clamp(positionFrac, 0.0f, 1.0f);
    PersistentDataAccess* persistentData = GetPersistentData();
    if (persistentData != nullptr && slider->m_BindingThread && slider->m_BindingName) {
        // The slider keeps its new position either way; a refused write is said, not lost unseen.
        if (!persistentData->SetInt(
                *slider->m_BindingThread, *slider->m_BindingName, slider->m_BindingPlayerNum,
                static_cast<int32_t>(std::lround(slider->m_PositionFrac * d_SliderProfileScale)))) {
            Log::Warning("MessagePopUp: the profile refused the value of slider " + sliderName);
        }
    }
    if (grabStatus != ESliderGrabStatus::eNone) {
        m_ModalSliderChanges.push_back({sliderName, grabStatus, slider->m_PositionFrac});
    }
    return true;
}

void MessagePopUp::ForceEnd(int handle) {
    if (handle == d_NoHandle) {
        return;
    }
    if (m_ModalBox && handle == m_CurrentlyActiveModalPopUpHandle) {
        if (handle != m_EndingModalHandle) {
            EndPopUp(GetMessagePopupFormCurrentlyActive(), d_ForcedEnd);
        }
        return;
    }
    m_MessageList.erase(handle);
    for (NonModalInfo& info : m_NonModalInfoList) {
        if (info.MessageBoxHandle == handle) {
            info.ForceEnd();
            break;
        }
    }
}

void MessagePopUp::ForceEndAll() {
    if (m_ModalBox && m_CurrentlyActiveModalPopUpHandle != m_EndingModalHandle) {
        EndPopUp(GetMessagePopupFormCurrentlyActive(), d_ForcedEndAll);
    }
    m_MessageList.clear();
    for (NonModalInfo& info : m_NonModalInfoList) {
        info.ForceEnd();
    }
}

void MessagePopUp::UpdateTextOnActivePopup(int handle, std::string text) {
    if (!m_ModalBox || handle != m_CurrentlyActiveModalPopUpHandle || !GetMessagePopUpForm(handle)) {
        return;
    }
    std::replace(text.begin(), text.end(), '#', '\n');
    if (m_ModalBox->m_Texts.empty()) {
        m_ModalBox->m_Texts.emplace_back();
    }
    m_ModalBox->m_Texts.front() = std::move(text);
}

void MessagePopUp::UpdateButtonClickable(int handle, bool clickableFlag) {
    if (!m_ModalBox || handle != m_CurrentlyActiveModalPopUpHandle) {
        return;
    }
    if (auto* button = m_ModalBox->FindButton(d_Cancel)) {
        button->m_Clickable = clickableFlag;
    }
}

void MessagePopUp::UpdateButtonAutoClickTimeOnActivePopup(int handle, const std::string& buttonName,
                                                          float autoClickDelayInSeconds) {
    if (!m_ModalBox || handle != m_CurrentlyActiveModalPopUpHandle) {
        return;
    }
    if (auto* button = m_ModalBox->FindButton(buttonName)) {
        button->m_AutoClickAtTime = Time::GetTime() + autoClickDelayInSeconds;
    }
}

const MessagePopUp::BoxState* MessagePopUp::GetShownBox(int handle) const {
    if (m_ModalBox && m_ModalBox->m_Handle == handle) {
        return m_ModalBox.get();
    }
    for (const NonModalInfo& info : m_NonModalInfoList) {
        if (info.MessageBoxHandle == handle) {
            return info.m_Box.get();
        }
    }
    for (const auto& box : m_MessageBoxesEndingList) {
        if (box->m_Handle == handle) {
            return box.get();
        }
    }
    return nullptr;
}

std::vector<const MessagePopUp::BoxState*> MessagePopUp::GetNonModalBoxes() const {
    std::vector<const BoxState*> boxes;
    for (const NonModalInfo& info : m_NonModalInfoList) {
        boxes.push_back(info.m_Box.get());
    }
    return boxes;
}

void MessagePopUp::Update() {
    // 1. The modal box on screen: slider moves, then a pressed button.
    bool modalStillShown = false;
    if (m_ModalBox) {
        std::shared_ptr<MessagePopUpForm> form = GetMessagePopupFormCurrentlyActive();
        if (form && !form->SliderChangedCallbackLookup.empty()) {
            const std::vector<PendingSliderChange> changes = std::move(m_ModalSliderChanges);
            m_ModalSliderChanges.clear();
            const int handle = m_CurrentlyActiveModalPopUpHandle;
            for (const PendingSliderChange& change : changes) {
                const auto found = form->SliderChangedCallbackLookup.find(change.m_SliderName);
                if (found != form->SliderChangedCallbackLookup.end()) {
                    found->second(handle, change.m_SliderName, change.m_GrabStatus, change.m_PositionFrac);
                }
            }
        }
        if (const std::optional<std::string> pressed = GetPressedButtonName(); pressed && m_ModalBox) {
            m_ModalPressedButton.reset();
            // An automatic press happens once.
            if (auto* button = m_ModalBox->FindButton(*pressed)) {
                button->m_AutoClickAtTime.reset();
            }
            form = GetMessagePopupFormCurrentlyActive();
            const std::shared_ptr<MessagePopUpForm> ended = EndPopUp(form, *pressed);
            if (ended) {
                const auto found = ended->ButtonNameCallbacks.find(*pressed);
                if (found != ended->ButtonNameCallbacks.end()) {
                    found->second(*pressed);
                }
            }
        }
        modalStillShown = m_ModalBox != nullptr;
    }

    // 2. The modal queue: the lowest handle still held and modal is shown next.
    if (!modalStillShown && !m_ModalBox) {
        for (; m_MessageNext < m_MessageCount; ++m_MessageNext) {
            const std::shared_ptr<MessagePopUpForm> form = GetMessagePopUpForm(m_MessageNext);
            if (form && form->IsModal()) {
                TriggerModal(form, m_MessageNext);
                break;
            }
        }
    }

    // 3. Modal boxes fading out are released once completely off.
    bool removed = false;
    for (std::size_t i = m_MessageBoxesEndingList.size(); i-- > 0;) {
        if (IsCompletelyOff(*m_MessageBoxesEndingList[i])) {
            m_MessageBoxesEndingList.erase(m_MessageBoxesEndingList.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }

    // 4. Non-modal boxes: time up or forced, then released when their fade has finished.
    for (NonModalInfo& info : m_NonModalInfoList) {
        if (info.IsTimeToEnd()) {
            TurnOff(*info.m_Box);
            m_MessageList.erase(info.MessageBoxHandle);
        }
    }
    for (std::size_t i = m_NonModalInfoList.size(); i-- > 0;) {
        if (IsCompletelyOff(*m_NonModalInfoList[i].m_Box)) {
            m_NonModalInfoList.erase(m_NonModalInfoList.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }

    // 5. Idle again once everything has gone.
    if (removed) {
        SwitchStepOffWhenIdle();
    }
}

}  // namespace zp
