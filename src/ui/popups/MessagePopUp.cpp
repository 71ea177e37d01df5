/*
 * Shows pop-up boxes on request: modal ones one at a time in handle order, non-modal ones at once
 * and side by side. Schedule gives a form its handle, and Update then runs the rest: it reports
 * input to the form's callbacks, shows the next modal form, and returns faded boxes to the pool. A
 * box moves from m_ModalBox to m_MessageBoxesEndingList when it ends, while a non-modal one stays
 * in m_NonModalInfoList until it has faded. Each box is kept as plain state and, where a pooled
 * copy exists, mirrored into its view, so the same flow works undrawn. The step switches itself
 * off once nothing is left.
 */
#include "ui/popups/MessagePopUp.h"

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "input/TouchScreen.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "profile/store/PersistentDataContainer.h"
#include "ui/popups/IMessageBoxView.h"
#include "ui/popups/MessagePopUpPresentation.h"
#include "ui/text/CameraOnOffController.h"

#include <algorithm>
#include <cmath>

namespace zp {

namespace {

using EPopUpTypes = MessagePopUpForm::EPopUpTypes;

// These strings are look-up keys twice over: for the button state built from a template row and
// for the view's buttons. Changing one without renaming the button in the box would leave the two
// out of step.
constexpr const char* d_OK = "PopupButtonOK";
constexpr const char* d_Cancel = "PopupButtonCancel";
// A profile value a slider binds to holds its position in percent.
constexpr float d_SliderProfileScale = 100.0f;

// A number counts as a kind when the form class has a non-empty name for it, so a value cast from
// an unlisted number is caught here.
bool IsKnownKind(EPopUpTypes type) {
    return !MessagePopUpForm::GetPopUpTypeName(type).empty();
}

}  // namespace

// Returns nullptr for a name the template row did not list; callers treat that as a setting to
// pass over or a press to refuse. The pointer reaches into m_Buttons, so it must not be kept
// across a change of that vector.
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

// A null result is the mark of an undrawn box. Callers test it to choose between the view's own
// fade, timers and presses and the ones kept in this state.
IMessageBoxView* MessagePopUp::BoxState::GetView() const {
    const SceneObject* copy = m_SceneObject.Get();
    return copy != nullptr ? copy->GetComponent<IMessageBoxView>() : nullptr;
}

// Gives the first text field alone. A box without texts and one whose first text is unset both
// give an empty string, so the two cannot be told apart here.
std::string MessagePopUp::BoxState::GetText() const {
    return m_Texts.empty() || !m_Texts.front() ? std::string() : *m_Texts.front();
}

// The end time is fixed at construction: a box made at second 10 with 3 seconds to show is due
// from second 13. TriggerNonModal therefore creates this entry last, after the box has been built
// and turned on.
MessagePopUp::NonModalInfo::NonModalInfo(std::unique_ptr<BoxState> box, int handle, EPopUpTypes type,
                                         float timeVisibleInSeconds)
    : m_Box(std::move(box)),
      MessageBoxHandle(handle),
      MessageBoxType(type),
      m_TimeToEnd(Time::GetTime() + timeVisibleInSeconds) {}

// Answers true a single time, at the first call at or after the end time or after a forced end.
// m_EndedFlag keeps later calls false while the box fades, so Update turns the box off once
// although the entry stays in the list.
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

// Only the set-up is carried over. Queue, boxes, handles and pending input are left at their
// initial values, so a copy made while pop-ups are showing starts with none of its own.
// Presentation, profile and pool are plain pointers shared with the source.
MessagePopUp::MessagePopUp(const MessagePopUp& other)
    : CloneableComponent<MessagePopUp>(other),
      // Carried into the copy so that RemapReferences can point it at the copy's own camera.
      m_CameraOnOffController(other.m_CameraOnOffController),
      m_Presentation(other.m_Presentation),
      m_PersistentData(other.m_PersistentData),
      m_ObjectPool(other.m_ObjectPool),
      m_Templates(other.m_Templates) {}

MessagePopUp::~MessagePopUp() = default;

void MessagePopUp::RemapReferences(const CloneMap& map) {
    m_CameraOnOffController = map.Map(m_CameraOnOffController);
}

// TriggerModal switches the camera on and Update switches it off. Both requests use the same
// requester name, so that the off request matches the earlier on request. Without a controller the
// call does nothing and the boxes still run.
void MessagePopUp::SetPopUpCamera(bool on) {
    if (m_CameraOnOffController == nullptr) {
        return;
    }
    using EClear = CameraOnOffController::EBackgroundClearModes;
    if (on) {
        m_CameraOnOffController->TurnCameraOn(d_CameraRequesterName, EClear::eLeaveAsIs);
    } else {
        m_CameraOnOffController->TurnCameraOff(d_CameraRequesterName, EClear::eLeaveAsIs);
    }
}

// Maps each kind to the names its box is made of. The rows hold no scene object, so a kind left as
// it is here is accepted by Schedule but shown undrawn. The button and slider lists decide which
// ones BuildBox creates state for; a name left out cannot be pressed through PressButton.
std::map<EPopUpTypes, MessagePopUp::BoxTemplate> MessagePopUp::MakeDefaultTemplates() {
    const std::vector<std::string> okCancel = {d_OK, d_Cancel};
    std::map<EPopUpTypes, BoxTemplate> templates = {
        {EPopUpTypes::ePlain, {"m_MessageBoxTemplate", {}, {}, {}, {}}},
        {EPopUpTypes::eWithOKButton, {"m_MessageBoxOKTemplate", {d_OK}, {}, {}, {}}},
        {EPopUpTypes::eWithCancelButton, {"m_MessageBoxCancelTemplate", {d_Cancel}, {}, {}, {}}},
        {EPopUpTypes::eWithOkAndCancelButtons, {"m_MessageBoxOKCancelTemplate", okCancel, {}, {}, {}}},
        {EPopUpTypes::eWithOkAndCancelCornerButtons,
         {"m_MessageBoxOKCancelCornerTemplate", okCancel, {}, {}, {}}},
        {EPopUpTypes::eSliderWithCancelButton,
         {"m_MessageBoxSliderCancel", {d_Cancel}, {"MessageSlider00"}, {}, {}}},
        {EPopUpTypes::eAnnounceOpponentsName, {"m_MessageBoxOKAnnounceOpponentsName", {d_OK}, {}, {}, {}}},
        {EPopUpTypes::eThreeButtonsPopup,
         {"m_MessageBoxReviewTemplate",
          {"PopupButtonLeft", "PopupButtonMiddle", "PopupButtonRight"},
          {},
          {}, {}}},
        {EPopUpTypes::eNumericKeyboard, {"m_MessageBoxNumericKeyboard", okCancel, {}, {"MessageKeyboard00"}, {}}},
        {EPopUpTypes::eConsentDoNotSell,
         {"m_MessageBoxConsentDoNotSellTemplate", {d_OK, "PopupButtonDoNotSell"}, {}, {}, {}}},
        {EPopUpTypes::eConsentSettingsPopup, {"m_MessageBoxConsentSettingsTemplate", {d_OK}, {}, {}, {}}},
        {EPopUpTypes::eShopBuyYesNo, {"m_MessageBoxShopBuyYesNoTemplate", okCancel, {}, {}, {}}},
        {EPopUpTypes::eShopChalkBoostsAmountSelect,
         {"m_MessageBoxShopChalkBoostsSelectTemplate",
          {"PopupButtonCoinsBuy1", "PopupButtonCoinsBuy2", d_Cancel},
          {},
          {}, {}}},
        {EPopUpTypes::eShopTicketsAmountSelect,
         {"m_MessageBoxShopTicketsSelectTemplate",
          {"PopupButtonCoinsBuy1", "PopupButtonCoinsBuy2", d_Cancel},
          {},
          {}, {}}},
        {EPopUpTypes::eBuyChallengeYesNo,
         {"m_MessageBoxBuyChallengeYesNoTemplate", {"PopupButtonBuy", d_Cancel}, {}, {}, {}}},
        {EPopUpTypes::eBuyOnlineCompYesNo,
         {"m_MessageBoxBuyOnlineCompYesNoTemplate", {"PopupButtonBuy", d_Cancel}, {}, {}, {}}},
        {EPopUpTypes::eLoginRequest, {"m_MessageBoxLoginRequest", okCancel, {}, {}, {}}},
        {EPopUpTypes::eBuddyJoin, {"m_MessageBoxBuddyJoin", {d_Cancel}, {}, {}, {}}},
        {EPopUpTypes::eNotEnoughTicketsBuy,
         {"m_MessageBoxNotEnoughCoinsOrTickets", {"PopupButtonGotoShop", d_Cancel}, {}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBox, {"m_HelpBoxTemplate", {}, {}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBox_1Line, {"m_HelpBoxTemplate_1Line", {}, {}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBoxTL, {"m_HelpBoxTemplateTL", {}, {}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBoxTR, {"m_HelpBoxTemplateTR", {}, {}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBoxBL, {"m_HelpBoxTemplateBL", {}, {}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBoxBR, {"m_HelpBoxTemplateBR", {}, {}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBoxTL_1Line, {"m_HelpBoxTemplateTL_1Line", {}, {}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBoxTR_1Line, {"m_HelpBoxTemplateTR_1Line", {}, {}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBoxBL_1Line, {"m_HelpBoxTemplateBL_1Line", {}, {}, {}, {}}},
        {EPopUpTypes::eNonModalHelpBoxBR_1Line, {"m_HelpBoxTemplateBR_1Line", {}, {}, {}, {}}},
        {EPopUpTypes::eNonModalSingleInstance, {"m_InfoBox", {}, {}, {}, {}}},
        {EPopUpTypes::eNonModalSingleInstance_1Line, {"m_InfoBox_1Line", {}, {}, {}, {}}},
        {EPopUpTypes::eNonModalSingleInstanceOpaque, {"m_InfoBoxOpaque", {}, {}, {}, {}}},
        {EPopUpTypes::eNonModalSingleInstanceOpaque_3Lines, {"m_InfoBoxOpaque_3Lines", {}, {}, {}, {}}},
    };
    return templates;
}

// Returns nullptr when the kind has no row, and for a number without a kind when the plain row is
// gone. The pointer stays valid while other rows are added, as map entries do not move, but not
// once its own row is erased.
const MessagePopUp::BoxTemplate* MessagePopUp::GetTemplate(EPopUpTypes popUpType) const {
    // A number without a kind uses the plain box.
    const EPopUpTypes kind = IsKnownKind(popUpType) ? popUpType : EPopUpTypes::ePlain;
    const auto found = m_Templates.find(kind);
    return found == m_Templates.end() ? nullptr : &found->second;
}

// A value replaces the whole row for the kind, name lists included; nullopt removes the row, after
// which Schedule refuses the kind. A row set after Awake missed the early pooling and is pooled
// when its first box is taken.
void MessagePopUp::SetTemplate(EPopUpTypes popUpType, std::optional<BoxTemplate> boxTemplate) {
    if (boxTemplate) {
        m_Templates[popUpType] = std::move(*boxTemplate);
    } else {
        m_Templates.erase(popUpType);
    }
}

// Schedule asks this before it accepts a form, and BuildBox then uses the result of GetTemplate
// without a check. An unknown non-modal number passes as long as the plain row exists, because
// such a box leaves by its timer and needs no button.
bool MessagePopUp::IsKindSupported(EPopUpTypes popUpType) const {
    // A modal number without a kind would show the plain box, which has no button: its requester
    // would wait for ever for an answer.
    if (MessagePopUpForm::IsModal(popUpType) && !IsKnownKind(popUpType)) {
        return false;
    }
    return GetTemplate(popUpType) != nullptr;
}

void MessagePopUp::Awake() {
    PrePoolTemplates();
    // Idle until the first Schedule (one made before it woke keeps the step on).
    SwitchStepOffWhenIdle();
}

// A pool set on this object wins over the engine's. The choice is made anew at each call, so a
// pool that appears later is picked up.
ObjectPool* MessagePopUp::GetObjectPool() const {
    return m_ObjectPool != nullptr ? m_ObjectPool : Engine::ms_ObjectPoolEngine;
}

void MessagePopUp::PrePoolTemplates() {
    // One box of every kind made now, so none is built in the middle of play.
    ObjectPool* pool = GetObjectPool();
    if (pool == nullptr) {
        return;
    }
    // Rows without a scene object are passed over; they have nothing to copy.
    for (auto& [type, boxTemplate] : m_Templates) {
        if (SceneObject* sceneTemplate = boxTemplate.m_SceneTemplate.Get()) {
            pool->AddToPoolIfLessThen(*sceneTemplate, 1, false);
        }
    }
}

// Walks depth first through the object and all its descendants, since a layer set on a parent does
// not reach its children by itself.
void MessagePopUp::SetLayerOfHierarchy(Transform& transform, int layer) {
    transform.GetSceneObject().SetLayer(layer);
    for (std::size_t i = 0; i < transform.GetChildCount(); ++i) {
        if (Transform* child = transform.GetChild(i)) {
            SetLayerOfHierarchy(*child, layer);
        }
    }
}

// Fills in the pool handle and scene object of a box whose state is already set. On each early
// return both stay unset, which makes the box undrawn rather than failed: its form still gets its
// callbacks and its buttons can still be pressed by name.
void MessagePopUp::TakeFromPool(BoxState& box, const BoxTemplate& boxTemplate, const MessagePopUpForm& form) {
    ObjectPool* pool = GetObjectPool();
    SceneObject* sceneTemplate = boxTemplate.m_SceneTemplate.Get();
    if (pool == nullptr || sceneTemplate == nullptr) {
        return;
    }
    // A pool made after this scheduler woke learns the template here.
    pool->AddToPoolIfLessThen(*sceneTemplate, 1, false);
    const int poolHandle = pool->GetFromPool(sceneTemplate->GetName(), &GetTransform(), true, true, false);
    SceneObject* copy = pool->GetSceneObject(poolHandle);
    if (copy == nullptr) {
        Log::Warning("MessagePopUp: no box could be taken for " + boxTemplate.m_Name + "; shown undrawn");
        return;
    }
    box.m_PoolHandle = poolHandle;
    box.m_SceneObject = copy;
    // Whatever layer the template's parts were made on, the pop-up camera draws them and its
    // touches reach them.
    SetLayerOfHierarchy(copy->GetTransform(), GetSceneObject().GetLayer());
    // The position is given in screen fractions; the manager's own scale and the screen's shape
    // turn it into a local one.
    const float adjustment = Engine::GetAspectRatioAdjustmentFrac();
    const float aspect = Engine::GetAspectRatioActual();
    const float ownScale = GetTransform().GetLocalScale().x;
    Transform& transform = copy->GetTransform();
    Vector3 local = transform.GetLocalPosition();
    // Both values are divisors, so at zero the copy keeps the position it has. In x the adjustment
    // cancels out: fraction 0.25, aspect 1.6, adjustment 0.8 and own scale 2 give 0.4 * 0.5 = 0.2.
    // In y a fraction of 0.1 gives 0.1 / 0.8 = 0.125, which is added to the copy's height, whereas
    // x is replaced.
    if (adjustment != 0.0f && ownScale != 0.0f) {
        const Vector2 fracs = form.MessageBoxPositionInScreenFracs;
        local.x = (adjustment / ownScale) * (fracs.x * aspect / adjustment);
        local.y += fracs.y / adjustment;
    }
    transform.SetLocalPosition(local);
}

// The view is released first, because clearing m_SceneObject below makes GetView return null.
// Modal boxes come here with whenOff set and non-modal ones without it. An undrawn box has a
// negative pool handle and returns early.
void MessagePopUp::ReleaseToPool(BoxState& box, bool whenOff) {
    if (IMessageBoxView* view = box.GetView()) {
        view->Release();
    }
    ObjectPool* pool = GetObjectPool();
    if (pool == nullptr || box.m_PoolHandle < 0) {
        return;
    }
    if (whenOff) {
        pool->ReleaseBackToPoolWhenOff(box.m_PoolHandle, d_ReleaseWhenOffTimeoutInSeconds);
    } else {
        pool->ReleaseBackToPool(box.m_PoolHandle);
    }
    // Forgetting handle and object marks the box as no longer owning the copy, so a second call
    // cannot give the same handle back twice.
    box.m_PoolHandle = -1;
    box.m_SceneObject = nullptr;
}

// A store set on this object comes before the engine's. The result can be null, and then sliders
// keep their position in the box state without reading or writing a profile.
PersistentDataAccess* MessagePopUp::GetPersistentData() const {
    if (m_PersistentData != nullptr) {
        return m_PersistentData;
    }
    return Engine::ms_PersistentDataContainer.get();
}

void MessagePopUp::SwitchStepOn() {
    if (!IsEnabled()) {
        SetEnabled(true);
        // Boxes on the pop-up camera's layers take touches (a second registration changes nothing).
        Camera* camera = m_CameraOnOffController != nullptr ? m_CameraOnOffController->GetCamera() : nullptr;
        if (camera != nullptr && Engine::ms_TouchScreen) {
            Engine::ms_TouchScreen->TouchCameraAdd(camera, camera->GetCullingMask());
        }
    }
}

// All four must be empty. A queued modal form appears in m_MessageList alone and a fading modal
// box in the ending list alone, so leaving out either test could stop the step with work still to
// do.
void MessagePopUp::SwitchStepOffWhenIdle() {
    if (m_MessageBoxesEndingList.empty() && m_MessageList.empty() && m_NonModalInfoList.empty() &&
        !m_ModalBox) {
        SetEnabled(false);
    }
}

int MessagePopUp::Schedule(MessagePopUpForm messagePopUpForm) {
    return Schedule(std::make_shared<MessagePopUpForm>(std::move(messagePopUpForm)));
}

// A non-modal form is shown inside this call, while a modal one waits in the list until Update
// finds no other modal box in its way. d_NoHandle comes back for a null form and for an
// unsupported kind.
int MessagePopUp::Schedule(std::shared_ptr<MessagePopUpForm> form) {
    if (!form) {
        return d_NoHandle;
    }
    if (!IsKindSupported(form->PopupType)) {
        Log::Warning("MessagePopUp: a pop-up of kind " + std::to_string(static_cast<int>(form->PopupType)) +
                     " is not supported (no box template); ended at once");
        // The requester is answered even though nothing was shown; otherwise code waiting for the
        // end of its pop-up would never go on.
        form->MessageEndedCallback(std::optional<std::string>(d_ForcedEnd), form->IsModal());
        return d_NoHandle;
    }
    const int handle = m_MessageCount;
    if (!form->IsModal()) {
        TriggerNonModal(form, handle);
        // For a non-modal form the ended callback comes at once and without a button name. It
        // means that there is no answer to wait for, not that the box has gone; the box stays up
        // until its time is over.
        form->MessageEndedCallback(std::nullopt, false);
    }
    // Non-modal forms are listed too. The modal queue passes over them by their kind, and Update
    // or ForceEnd takes them out when they end.
    m_MessageList[handle] = form;
    SwitchStepOn();
    ++m_MessageCount;
    return handle;
}

std::shared_ptr<MessagePopUpForm> MessagePopUp::GetMessagePopUpForm(int handle) const {
    const auto found = m_MessageList.find(handle);
    return found == m_MessageList.end() ? nullptr : found->second;
}

// Null when no modal box is up, and also when the box is up but its form has been taken out of the
// list, so callers have to check even after testing m_ModalBox.
std::shared_ptr<MessagePopUpForm> MessagePopUp::GetMessagePopupFormCurrentlyActive() const {
    return m_ModalBox ? GetMessagePopUpForm(m_CurrentlyActiveModalPopUpHandle) : nullptr;
}

// Stays true during the fade-out, because the entry leaves the list only when Update has released
// the box.
bool MessagePopUp::IsNonModalPopUpActive(int handle) const {
    return std::any_of(m_NonModalInfoList.begin(), m_NonModalInfoList.end(),
                       [handle](const NonModalInfo& info) { return info.MessageBoxHandle == handle; });
}

// Works in two passes: first the form is written into the box state, then, if a pooled copy was
// obtained, the same settings go to its view. The state is filled in both cases because presses
// are checked against it. The box is returned still off; the trigger methods turn it on after
// their callback.
std::unique_ptr<MessagePopUp::BoxState> MessagePopUp::BuildBox(const MessagePopUpForm& form, int handle,
                                                                bool modal) {
    const BoxTemplate& boxTemplate = *GetTemplate(form.PopupType);
    auto box = std::make_unique<BoxState>();
    box->m_Handle = handle;
    box->m_Type = form.PopupType;
    box->m_TemplateName = boxTemplate.m_Name;
    box->m_Texts = form.MessageTexts;
    box->m_Size = form.MessageBoxSize;
    box->m_PositionInScreenFracs = form.MessageBoxPositionInScreenFracs;
    // The template, not the form, decides which buttons exist. Each starts visible and clickable,
    // and the form's pairs below change that.
    for (const std::string& name : boxTemplate.m_ButtonNames) {
        box->m_Buttons.push_back(ButtonState{name, {}, true, true, -1, 0, {}, {}, std::nullopt});
    }
    for (const std::string& name : boxTemplate.m_SliderNames) {
        box->m_Sliders.push_back(SliderState{name, 0.0f, -1, std::nullopt, std::nullopt, -1});
    }
    // A modal box always takes the form's banner flags (none hides every banner); a non-modal one
    // keeps the pooled box's banners when the form gives pictures but no flags.
    const bool setBannerFlags = modal || form.BannerTTsVisible || !form.BannerSetTextureInfos;
    if (setBannerFlags) {
        box->m_BannersVisible = form.BannerTTsVisible;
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
    // One reading of the clock serves all timers and the shown time, so they share a start. Delays
    // count from the moment the box is built, not from Schedule: a modal form that queued for a
    // minute and is built at second 80 with a delay of 5 is pressed at second 85.
    const float now = Time::GetTime();
    for (const auto& pair : form.AutoClickTimeInSecondsPairs) {
        if (ButtonState* found = button(pair.First())) {
            found->m_AutoClickAtTime = now + pair.Second();
        }
    }
    box->m_ShownAtTime = now;
    TakeFromPool(*box, boxTemplate, form);
    if (IMessageBoxView* view = box->GetView()) {
        view->SetText(form.MessageTexts, form.MessageBoxSize, form.UsableWidthFrac, form.TextScaleFactor);
        if (setBannerFlags) {
            view->SetBannerTTsVisible(form.BannerTTsVisible);
        }
        if (form.BannerSetTextureInfos) {
            view->SetBannerTexturesOrMeshIndexes(*form.BannerSetTextureInfos);
        }
        if (form.MessageBoxColourBGOverrideFlag) {
            view->SetBGColour(form.MessageBoxColourBG);
        }
        for (const auto& pair : form.SetButtonVisiblePairs) {
            view->SetButtonVisible(pair.First(), pair.Second());
        }
        for (const auto& pair : form.SetButtonClickablePairs) {
            view->SetButtonClickable(pair.First(), pair.Second());
        }
        for (const auto& pair : form.SetButtonTurnOnParticleEffects) {
            view->SetButtonTurnOnParticleEffects(pair.First(), pair.Second());
        }
        for (const auto& triple : form.SetButtonMeshTriples) {
            view->SetButtonMesh(triple.First(), triple.Second(), triple.Third());
        }
        for (const auto& pair : form.ButtonSetTurnOnTriggerPairs) {
            view->SetButtonTurnOnTrigger(pair.First(), pair.Second());
        }
        // The drawn buttons press themselves: the state's own timer is for undrawn boxes only.
        for (const auto& pair : form.AutoClickTimeInSecondsPairs) {
            view->SetButtonAutoClickTime(pair.First(), pair.Second());
        }
        for (ButtonState& button : box->m_Buttons) {
            button.m_AutoClickAtTime.reset();
        }
    }
    return box;
}

// A form's own sound brings its own volume; the default sound is played at full volume. Without a
// presentation the pop-up is silent but otherwise unchanged.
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

// Shows a queued form as the one modal box; Update calls it when m_ModalBox is empty. The form
// stays in m_MessageList while it is shown, which is how the active form is found again by its
// handle.
void MessagePopUp::TriggerModal(const std::shared_ptr<MessagePopUpForm>& form, int handle) {
    PlayAppearSound(*form);
    if (!form->ScreenDarkenerDisabled && m_Presentation != nullptr) {
        m_Presentation->DarkenScreen(d_ModalDarkenAlphaFrac, d_DarkenFadeTimeInSeconds, d_DarkenTextureIndex);
    }
    std::unique_ptr<BoxState> box = BuildBox(*form, handle, true);
    ApplyButtonTextsAndSliders(*box, *form);
    if (IMessageBoxView* view = box->GetView()) {
        for (const auto& limit : form->keyboardSetMaxCharacterPairs) {
            view->KeyboardSetMaxCharacters(limit.KeyboardName, limit.MaxCharacters, limit.TextIndex);
        }
    }
    // The box and its handle are in place before the triggered callback runs, so the callback can
    // already use the handle to change the text or a button. Clearing the pending press and slider
    // moves keeps input meant for the previous box from reaching this one.
    m_ModalBox = std::move(box);
    m_ModalPressedButton.reset();
    m_ModalSliderChanges.clear();
    m_CurrentlyActiveModalPopUpHandle = handle;
    form->MessageTriggeredCallback();
    m_ModalBox->m_On = true;
    if (IMessageBoxView* view = m_ModalBox->GetView()) {
        view->TurnOnOffManual(true);
    }
    SetPopUpCamera(true);
}

void MessagePopUp::TriggerNonModal(const std::shared_ptr<MessagePopUpForm>& form, int handle) {
    // Single-instance kinds share one place between them: a new one of any such kind ends those
    // already up, even of a different kind. ForceEnd marks the entries without removing them, so
    // this loop over the same list stays valid, and the old box fades while the new one appears.
    if (MessagePopUpForm::IsSingleInstance(form->PopupType)) {
        for (NonModalInfo& info : m_NonModalInfoList) {
            if (MessagePopUpForm::IsSingleInstance(info.MessageBoxType)) {
                ForceEnd(info.MessageBoxHandle);
            }
        }
    }
    std::unique_ptr<BoxState> box = BuildBox(*form, handle, false);
    PlayAppearSound(*form);
    ApplyButtonTextsAndSliders(*box, *form);
    form->MessageTriggeredCallback();
    box->m_On = true;
    if (IMessageBoxView* view = box->GetView()) {
        view->TurnOnOffManual(true);
    }
    // The entry takes ownership of the box, so the view must be used before this. The visible time
    // starts here.
    m_NonModalInfoList.emplace_back(std::move(box), handle, form->PopupType,
                                    form->NonModalTimeVisibleInSeconds);
}

void MessagePopUp::ApplyButtonTextsAndSliders(BoxState& box, const MessagePopUpForm& form) {
    IMessageBoxView* view = box.GetView();
    // A triple holds button name, text and text index, in that order. In the state a later triple
    // for the same button and index replaces the earlier one.
    for (const auto& triple : form.ButtonSetTextTriples) {
        if (auto* found = box.FindButton(triple.First())) {
            found->m_Texts[triple.Third()] = triple.Second();
        }
        if (view != nullptr) {
            view->SetButtonText(triple.First(), triple.Second(), triple.Third());
        }
    }
    SetSliders(box, form.SliderInfosToSet);
}

// Entries without a binding thread, or for a slider the box does not have, are skipped whole, mesh
// index included. With a store and a binding name the starting position is read from the profile,
// otherwise the slider stays where it was, at 0 for a new box.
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
        if (IMessageBoxView* view = box.GetView()) {
            view->SliderSetPersistentDataBinding(info.SliderName, *info.PersistentDataBindingThread,
                                                 info.PersistentDataBindingName.value_or(std::string()),
                                                 info.PersistentDataBindingPlayerNum);
            view->SliderSetMeshIndex(info.SliderName, info.SliderMeshIndex);
        }
        if (persistentData != nullptr && info.PersistentDataBindingName) {
            const int32_t stored =
                persistentData->GetInt(*info.PersistentDataBindingThread, *info.PersistentDataBindingName,
                                       info.PersistentDataBindingPlayerNum);
            // The stored percentage becomes a fraction: 75 gives 0.75. The clamp keeps an
            // out-of-range value on the slider, so 130 gives 1 and -5 gives 0.
            slider->m_PositionFrac =
                std::clamp(static_cast<float>(stored) / d_SliderProfileScale, 0.0f, 1.0f);
        }
    }
}

// Acts on the first call alone. Without the m_On test a repeated call would move m_OffAtTime
// forward and so prolong the fade of an undrawn box.
void MessagePopUp::TurnOff(BoxState& box) const {
    if (box.m_On) {
        box.m_On = false;
        box.m_OffAtTime = Time::GetTime();
        if (IMessageBoxView* view = box.GetView()) {
            view->TurnOnOffManual(false);
        }
    }
}

bool MessagePopUp::IsCompletelyOff(const BoxState& box) {
    if (box.m_On) {
        return false;
    }
    // A drawn box says when its fade has ended; an undrawn one takes the usual fade time.
    if (const IMessageBoxView* view = box.GetView()) {
        return view->IsCompletelyOff();
    }
    return Time::GetTime() >= box.m_OffAtTime + d_BoxFadeOutTimeInSeconds;
}

// Reports a button to the active form and takes the box down if that button ends it. The form is
// returned in both cases, so that Update can run the button's own callback for a button that
// leaves the pop-up open as well.
std::shared_ptr<MessagePopUpForm> MessagePopUp::EndPopUp(const std::shared_ptr<MessagePopUpForm>& form,
                                                         const std::string& buttonNamePressed) {
    // With no form there is no callback to make, so the box is just turned off and left to fade.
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
    // Asked after the ended callback, so the callback also hears of buttons that keep the pop-up
    // open.
    if (!form->DoesButtonEndPopup(buttonNamePressed)) {
        return form;
    }
    // This drops the list's hold on the form, which is still read below. The caller's shared
    // pointer keeps it alive, so a reference to the list's own entry must not be passed in.
    m_MessageList.erase(m_CurrentlyActiveModalPopUpHandle);
    if (m_ModalBox) {
        TurnOff(*m_ModalBox);
        m_MessageBoxesEndingList.push_back(std::move(m_ModalBox));
    }
    // The same condition as in TriggerModal, so a form that never darkened the screen does not end
    // a darkening either.
    if (!form->ScreenDarkenerDisabled && m_Presentation != nullptr) {
        m_Presentation->EndDarkening(d_DarkenFadeTimeInSeconds, false);
    }
    m_ModalBox.reset();
    m_ModalPressedButton.reset();
    m_ModalSliderChanges.clear();
    m_CurrentlyActiveModalPopUpHandle = d_NoHandle;
    return form;
}

// Covers undrawn boxes: a remembered press comes first, then the first button in template order
// whose time has come. A due button must be visible but need not be clickable. BuildBox clears
// these timers for a drawn box, and Update asks its view instead.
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
    // A drawn box's button takes the press as a touch and reports it in the per-frame step.
    if (IMessageBoxView* view = m_ModalBox->GetView()) {
        return view->PressButton(buttonName);
    }
    // Kept until the next Update, which reports it to the form; a second press before then
    // replaces the first. True therefore means that the press was accepted, not that the pop-up
    // has ended.
    m_ModalPressedButton = buttonName;
    return true;
}

bool MessagePopUp::PressButton(int handle, const std::string& buttonName) {
    // d_NoHandle stands for whichever modal pop-up is showing. Any other handle must be the active
    // one, so a late press for an ended pop-up cannot reach its successor.
    if (handle != d_NoHandle && handle != m_CurrentlyActiveModalPopUpHandle) {
        return false;
    }
    return PressButtonOnActiveModalPopUp(buttonName);
}

bool MessagePopUp::MoveSliderOnActiveModalPopUp(const std::string& sliderName, float positionFrac,
                                                ESliderGrabStatus grabStatus) {
    // Infinity and NaN are refused up front, because the clamp below would let NaN through and it
    // has no whole-number value to store.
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
    // A move without a grab status changes position and profile silently. Other moves are queued,
    // and the form's callback hears of them in the next Update rather than inside this call.
    if (grabStatus != ESliderGrabStatus::eNone) {
        m_ModalSliderChanges.push_back({sliderName, grabStatus, slider->m_PositionFrac});
    }
    return true;
}

void MessagePopUp::ForceEnd(int handle) {
    // m_CurrentlyActiveModalPopUpHandle also holds d_NoHandle when nothing is active, so the value
    // must never be taken for a real pop-up.
    if (handle == d_NoHandle) {
        return;
    }
    // The active modal pop-up ends right here with its callback, unless that callback is what
    // brought us here; then the outer EndPopUp finishes the work.
    if (m_ModalBox && handle == m_CurrentlyActiveModalPopUpHandle) {
        if (handle != m_EndingModalHandle) {
            EndPopUp(GetMessagePopupFormCurrentlyActive(), d_ForcedEnd);
        }
        return;
    }
    // A modal form still in the queue simply leaves the list, and Update later steps over its
    // handle. A non-modal box is marked, and the next Update turns it off.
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
    // Cleared after the modal pop-up has ended, so a form scheduled by its ended callback is
    // dropped too. Non-modal entries stay until their boxes have faded.
    m_MessageList.clear();
    for (NonModalInfo& info : m_NonModalInfoList) {
        info.ForceEnd();
    }
}

// Changes the first text field of the active modal box; the other fields keep theirs. Size, width
// and scale come from the form again, so the new text is laid out by the same rules as the old.
void MessagePopUp::UpdateTextOnActivePopup(int handle, std::string text) {
    if (!m_ModalBox || handle != m_CurrentlyActiveModalPopUpHandle || !GetMessagePopUpForm(handle)) {
        return;
    }
    // '#' is the line break in texts given here: "Ready#Go" becomes two lines. A literal '#' can
    // therefore not be shown this way.
    std::replace(text.begin(), text.end(), '#', '\n');
    if (m_ModalBox->m_Texts.empty()) {
        m_ModalBox->m_Texts.emplace_back();
    }
    if (IMessageBoxView* view = m_ModalBox->GetView()) {
        const std::shared_ptr<MessagePopUpForm> form = GetMessagePopUpForm(handle);
        view->SetText(std::optional<std::string>(text), form->MessageBoxSize, form->UsableWidthFrac, 0,
                      form->TextScaleFactor);
    }
    m_ModalBox->m_Texts.front() = std::move(text);
}

// Reaches the cancel button alone, whatever buttons the box has. State and view are both changed,
// because PressButtonOnActiveModalPopUp checks the state before it passes a press to the view.
void MessagePopUp::UpdateButtonClickable(int handle, bool clickableFlag) {
    if (!m_ModalBox || handle != m_CurrentlyActiveModalPopUpHandle) {
        return;
    }
    if (auto* button = m_ModalBox->FindButton(d_Cancel)) {
        button->m_Clickable = clickableFlag;
    }
    if (IMessageBoxView* view = m_ModalBox->GetView()) {
        view->SetButtonClickable(d_Cancel, clickableFlag);
    }
}

void MessagePopUp::UpdateButtonAutoClickTimeOnActivePopup(int handle, const std::string& buttonName,
                                                          float autoClickDelayInSeconds) {
    if (!m_ModalBox || handle != m_CurrentlyActiveModalPopUpHandle) {
        return;
    }
    // The timer goes to the view or to the state, never to both, as two timers could press the
    // button twice. The delay counts from this call: 4 seconds asked for at second 30 means second
    // 34, whatever was set before.
    if (IMessageBoxView* view = m_ModalBox->GetView()) {
        view->SetButtonAutoClickTime(buttonName, autoClickDelayInSeconds);
    } else if (auto* button = m_ModalBox->FindButton(buttonName)) {
        button->m_AutoClickAtTime = Time::GetTime() + autoClickDelayInSeconds;
    }
}

// Looks in all three places a box can be, so one that is already fading is still found. The
// pointer is good until Update releases the box, so it should not be kept from one step to the
// next.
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

// Boxes that are fading out are included, oldest first.
std::vector<const MessagePopUp::BoxState*> MessagePopUp::GetNonModalBoxes() const {
    std::vector<const BoxState*> boxes;
    for (const NonModalInfo& info : m_NonModalInfoList) {
        boxes.push_back(info.m_Box.get());
    }
    return boxes;
}

// The order of the steps lets a modal pop-up that ends in step 1 be followed by the next one in
// step 2 of the same frame, while the old box is still fading. Callbacks may end or schedule
// pop-ups, so m_ModalBox is tested again after each group of them.
void MessagePopUp::Update() {
    // 1. The modal box on screen: slider moves, then a pressed button.
    bool modalStillShown = false;
    if (m_ModalBox) {
        std::shared_ptr<MessagePopUpForm> form = GetMessagePopupFormCurrentlyActive();
        IMessageBoxView* view = m_ModalBox->GetView();
        if (form && !form->SliderChangedCallbackLookup.empty()) {
            // The queue is emptied into a local list before any callback runs. A callback that
            // moves a slider adds to the fresh queue for the next step and does not disturb the
            // loop below.
            std::vector<PendingSliderChange> changes = std::move(m_ModalSliderChanges);
            m_ModalSliderChanges.clear();
            if (view != nullptr) {
                if (auto moved = view->SliderGetSlidersChangedList()) {
                    for (const SliderChangedInfo& info : *moved) {
                        changes.push_back({info.m_SliderName,
                                           static_cast<ESliderGrabStatus>(static_cast<int>(info.m_eGrabStatus)),
                                           info.m_PositionFracNew});
                    }
                }
            }
            // Copied because a callback may end the pop-up and reset the member; the remaining
            // changes are still reported under the right handle.
            const int handle = m_CurrentlyActiveModalPopUpHandle;
            for (const PendingSliderChange& change : changes) {
                const auto found = form->SliderChangedCallbackLookup.find(change.m_SliderName);
                if (found != form->SliderChangedCallbackLookup.end()) {
                    found->second(handle, change.m_SliderName, change.m_GrabStatus, change.m_PositionFrac);
                }
            }
        }
        // Typed text reaches the requester every frame, changed or not.
        if (form && view != nullptr && m_ModalBox && !form->KeyboardEnteredTextChangedCallbackLookup.empty()) {
            if (auto typed = view->KeyboardGetKeyboardTextChangedList()) {
                for (const KeyboardTextChangedInfo& info : *typed) {
                    const auto found = form->KeyboardEnteredTextChangedCallbackLookup.find(info.m_KeyboardName);
                    if (found != form->KeyboardEnteredTextChangedCallbackLookup.end()) {
                        found->second(info.m_KeyboardName, info.m_TextEntered);
                    }
                }
            }
        }
        // The state's own press or timer comes before the view's, and one button at most is
        // handled in a step. If a callback above ended the box, both look-ups are skipped.
        std::optional<std::string> pressed = GetPressedButtonName();
        if (!pressed && view != nullptr && m_ModalBox) {
            pressed = view->GetPressedButtonName();
        }
        if (pressed && m_ModalBox) {
            m_ModalPressedButton.reset();
            // An automatic press happens once.
            if (auto* button = m_ModalBox->FindButton(*pressed)) {
                button->m_AutoClickAtTime.reset();
            }
            // Fetched again because the callbacks above may have emptied the list. A null form
            // makes EndPopUp take the box down without calling anyone, and no button callback
            // follows.
            form = GetMessagePopupFormCurrentlyActive();
            const std::shared_ptr<MessagePopUpForm> ended = EndPopUp(form, *pressed);
            if (ended) {
                // The button's own callback runs after the general ended callback. When the button
                // ended the pop-up, the box has already been turned off by then.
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
        // m_MessageNext stays on the handle it shows and moves on once that form has left the
        // list. With 4 modal, 5 non-modal and 6 modal, it stops at 4; after 4 has ended, it passes
        // over 5 and stops at 6. Handles dropped by ForceEnd are passed over in the same way.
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
    // Runs from the back, so erasing an entry shifts only those already looked at.
    for (std::size_t i = m_MessageBoxesEndingList.size(); i-- > 0;) {
        if (IsCompletelyOff(*m_MessageBoxesEndingList[i])) {
            ReleaseToPool(*m_MessageBoxesEndingList[i], true);
            m_MessageBoxesEndingList.erase(m_MessageBoxesEndingList.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }

    // At this point the flag stands for modal boxes alone. The camera goes off when the last of
    // them has faded and no new one was shown in step 2, which avoids switching it off and on
    // between two queued pop-ups.
    if (removed && m_MessageBoxesEndingList.empty() && !m_ModalBox) {
        SetPopUpCamera(false);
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
            // Given back directly, without the wait used for modal boxes, since the box has just
            // been found completely off.
            ReleaseToPool(*m_NonModalInfoList[i].m_Box, false);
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
