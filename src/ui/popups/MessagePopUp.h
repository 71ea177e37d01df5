// The pop-up scheduler (Engine::ms_MessagePopupHandler, on the engine template's object
// "MessagePopUpHandler"): hands out handles, shows modal forms one at a time in request order and
// non-modal ones at once, reports presses, auto-clicks and slider moves through the forms'
// callbacks, and keeps what each box shows as readable state. The engine object owns it.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/popups/MessagePopUpForm.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zp {

class CameraOnOffController;
class IMessageBoxView;
class MessagePopUpPresentation;
class ObjectPool;
class PersistentDataAccess;
class SceneObject;
class Transform;

class MessagePopUp : public CloneableComponent<MessagePopUp> {
public:
    using MessagePopUpForm = zp::MessagePopUpForm;
    using EPopUpTypes = MessagePopUpForm::EPopUpTypes;
    using EMessageBoxSizes = MessagePopUpForm::EMessageBoxSizes;

    static constexpr int d_NoHandle = -1;
    static constexpr float d_ModalDarkenAlphaFrac = 0.6f;
    static constexpr float d_DarkenFadeTimeInSeconds = 0.3f;
    static constexpr int d_DarkenTextureIndex = 1;
    // How long a box takes to fade out once turned off; it is released after that.
    static constexpr float d_BoxFadeOutTimeInSeconds = 0.25f;
    // A modal box whose fade never ends goes back to the pool after this long anyway.
    static constexpr float d_ReleaseWhenOffTimeoutInSeconds = 10.0f;
    static constexpr const char* d_DefaultAppearSound = "PopupAppear_NonModal";
    static constexpr const char* d_ForcedEnd = "ForcedEnd";
    static constexpr const char* d_ForcedEndAll = "ForcedEndAll";

    // The box template of one kind: the controls its box offers, found by name, and the scene
    // template the drawn box is copied from (none: the box is kept as state only, as headless
    // programs and tests have it).
    struct BoxTemplate {
        std::string m_Name;
        std::vector<std::string> m_ButtonNames;
        std::vector<std::string> m_SliderNames;
        std::vector<std::string> m_KeyboardNames;
        Handle<SceneObject> m_SceneTemplate;
    };

    struct ButtonState {
        std::string m_Name;
        std::map<int, std::string> m_Texts;  // by text index
        bool m_Visible = true;
        bool m_Clickable = true;
        int m_MeshIndex = -1;
        int m_MeshTextureIndex = 0;
        std::string m_TurnOnTrigger;
        std::vector<int> m_TurnOnParticleEffects;
        std::optional<float> m_AutoClickAtTime;  // frame time at which it presses itself
    };

    struct SliderState {
        std::string m_Name;
        float m_PositionFrac = 0.0f;
        int m_MeshIndex = -1;
        std::optional<std::string> m_BindingThread;
        std::optional<std::string> m_BindingName;
        int m_BindingPlayerNum = -1;
    };

    // What one box on screen shows.
    struct BoxState {
        int m_Handle = d_NoHandle;
        EPopUpTypes m_Type = EPopUpTypes::ePlain;
        std::string m_TemplateName;
        std::vector<std::optional<std::string>> m_Texts;
        EMessageBoxSizes m_Size = EMessageBoxSizes::eDontAlter;
        Vector2 m_PositionInScreenFracs;
        std::optional<Color> m_BGColour;
        std::optional<std::vector<bool>> m_BannersVisible;
        std::optional<std::vector<BannerSetTextureInfo>> m_Banners;
        std::vector<ButtonState> m_Buttons;
        std::vector<SliderState> m_Sliders;
        bool m_On = false;
        // The drawn copy: its handle in the object pool (-1: none), the copy and its view (none:
        // the box is kept as this state only).
        int m_PoolHandle = -1;
        Handle<SceneObject> m_SceneObject;
        IMessageBoxView* GetView() const;
        float m_ShownAtTime = 0.0f;
        float m_OffAtTime = 0.0f;  // when it was turned off; completely off a fade later

        const ButtonState* FindButton(const std::string& name) const;
        ButtonState* FindButton(const std::string& name) {
            return const_cast<ButtonState*>(std::as_const(*this).FindButton(name));
        }
        const SliderState* FindSlider(const std::string& name) const;
        SliderState* FindSlider(const std::string& name) {
            return const_cast<SliderState*>(std::as_const(*this).FindSlider(name));
        }
        // The first text field, or empty.
        std::string GetText() const;
    };

    MessagePopUp();
    MessagePopUp(const MessagePopUp& other);
    ~MessagePopUp() override;
    void RemapReferences(const CloneMap& map) override;

    // Editor data: the camera that draws the boxes (optional; on while a modal box shows or
    // fades, and registered with the touch screen so its boxes take touches).
    CameraOnOffController* m_CameraOnOffController = nullptr;
    static constexpr const char* d_CameraRequesterName = "MessagePopUp";
    // The layer the boxes are drawn on, and their camera: in front of the manager, drawn over the
    // darkener's tint (depth 40) and under the wipe (depth 60).
    static constexpr int d_PopUpLayer = 28;
    static constexpr float d_PopUpCameraDistance = 10.0f;
    static constexpr float d_PopUpCameraDepth = 50.0f;

    // Services: the presentation for sounds and dimming (none: silent, undimmed) and the profile
    // the sliders bind to (none: the engine's).
    void SetPresentation(MessagePopUpPresentation* presentation) { m_Presentation = presentation; }
    void SetPersistentData(PersistentDataAccess* persistentData) { m_PersistentData = persistentData; }
    // The pool the drawn boxes are taken from (none: the engine's).
    void SetObjectPool(ObjectPool* objectPool) { m_ObjectPool = objectPool; }

    // The template of a kind; every kind of the form's table has one by default, and a number
    // without a kind uses the plain box's. Clearing one makes that kind unsupported.
    const BoxTemplate* GetTemplate(EPopUpTypes popUpType) const;
    void SetTemplate(EPopUpTypes popUpType, std::optional<BoxTemplate> boxTemplate);

    // Stores the form under a new handle and returns it. A non-modal form is shown at once and its
    // ended callback called with (none, false); a modal one waits for its turn. A form whose kind
    // has no template is refused: it returns d_NoHandle, logs why and ends the form at once
    // (ended callback "ForcedEnd") so that its requester does not wait for an answer.
    int Schedule(std::shared_ptr<MessagePopUpForm> messagePopUpForm);
    int Schedule(MessagePopUpForm messagePopUpForm);

    std::shared_ptr<MessagePopUpForm> GetMessagePopUpForm(int handle) const;
    std::shared_ptr<MessagePopUpForm> GetMessagePopupFormCurrentlyActive() const;
    bool IsNonModalPopUpActive(int handle) const;
    bool GetIsMessageBoxOn() const { return !m_MessageList.empty(); }
    bool IsModalShowing() const { return m_CurrentlyActiveModalPopUpHandle != d_NoHandle; }
    int GetCurrentlyActiveModalPopUpHandle() const { return m_CurrentlyActiveModalPopUpHandle; }
    // The per-frame step runs only while something is pending.
    bool IsStepActive() const { return IsEnabled(); }

    // Presses a button of the modal box shown, as a touch would: true when the box has a visible
    // button of that name; the press reaches the requester in the next per-frame step.
    bool PressButtonOnActiveModalPopUp(const std::string& buttonName);
    // The same for the box with that handle (d_NoHandle: the modal box shown); false when that box
    // is not the modal one on screen.
    bool PressButton(int handle, const std::string& buttonName);
    std::optional<std::string> GetPressedButtonName() const;
    // Moves a slider of the modal box shown, as a finger would: stores the bound profile value and
    // reports the move to the form's slider callback in the next per-frame step.
    bool MoveSliderOnActiveModalPopUp(const std::string& sliderName, float positionFrac,
                                      ESliderGrabStatus grabStatus);

    void ForceEnd(int handle);
    void ForceEndAll();
    void UpdateTextOnActivePopup(int handle, std::string text);
    void UpdateButtonClickable(int handle, bool clickableFlag);
    void UpdateButtonAutoClickTimeOnActivePopup(int handle, const std::string& buttonName,
                                                float autoClickDelayInSeconds);

    // What is on screen: the modal box, and every box by handle (modal, non-modal or fading).
    const BoxState* GetActiveModalBox() const { return m_ModalBox.get(); }
    const BoxState* GetShownBox(int handle) const;
    std::vector<const BoxState*> GetNonModalBoxes() const;
    std::size_t GetEndingBoxCount() const { return m_MessageBoxesEndingList.size(); }

protected:
    void Awake() override;
    void Update() override;

private:
    struct NonModalInfo {
        NonModalInfo(std::unique_ptr<BoxState> box, int handle, EPopUpTypes type, float timeVisibleInSeconds);
        bool IsTimeToEnd();
        void ForceEnd() { m_ForceEndFlag = true; }

        std::unique_ptr<BoxState> m_Box;
        int MessageBoxHandle = d_NoHandle;
        EPopUpTypes MessageBoxType = EPopUpTypes::ePlain;
        bool m_ForceEndFlag = false;
        bool m_EndedFlag = false;
        float m_TimeToEnd = 0.0f;
    };
    struct PendingSliderChange {
        std::string m_SliderName;
        ESliderGrabStatus m_GrabStatus = ESliderGrabStatus::eNone;
        float m_PositionFrac = 0.0f;
    };

    static std::map<EPopUpTypes, BoxTemplate> MakeDefaultTemplates();
    ObjectPool* GetObjectPool() const;
    void PrePoolTemplates();
    void TakeFromPool(BoxState& box, const BoxTemplate& boxTemplate, const MessagePopUpForm& form);
    void ReleaseToPool(BoxState& box, bool whenOff);
    static void SetLayerOfHierarchy(Transform& transform, int layer);
    bool IsKindSupported(EPopUpTypes popUpType) const;
    std::unique_ptr<BoxState> BuildBox(const MessagePopUpForm& form, int handle, bool modal);
    void TriggerModal(const std::shared_ptr<MessagePopUpForm>& form, int handle);
    void TriggerNonModal(const std::shared_ptr<MessagePopUpForm>& form, int handle);
    std::shared_ptr<MessagePopUpForm> EndPopUp(const std::shared_ptr<MessagePopUpForm>& form,
                                               const std::string& buttonNamePressed);
    void ApplyButtonTextsAndSliders(BoxState& box, const MessagePopUpForm& form);
    void SetSliders(BoxState& box, const std::vector<MessagePopUpForm::SliderInfo>& sliderInfos);
    void PlayAppearSound(const MessagePopUpForm& form);
    void TurnOff(BoxState& box) const;
    static bool IsCompletelyOff(const BoxState& box);
    PersistentDataAccess* GetPersistentData() const;
    void SwitchStepOn();
    void SetPopUpCamera(bool on);
    void SwitchStepOffWhenIdle();

    MessagePopUpPresentation* m_Presentation = nullptr;
    PersistentDataAccess* m_PersistentData = nullptr;
    ObjectPool* m_ObjectPool = nullptr;
    std::map<EPopUpTypes, BoxTemplate> m_Templates;

    std::map<int, std::shared_ptr<MessagePopUpForm>> m_MessageList;
    int m_MessageCount = 0;
    int m_MessageNext = 0;
    std::unique_ptr<BoxState> m_ModalBox;
    std::optional<std::string> m_ModalPressedButton;
    std::vector<PendingSliderChange> m_ModalSliderChanges;
    std::vector<std::unique_ptr<BoxState>> m_MessageBoxesEndingList;
    int m_CurrentlyActiveModalPopUpHandle = d_NoHandle;
    int m_EndingModalHandle = d_NoHandle;  // the modal pop-up whose ended callback is running
    std::vector<NonModalInfo> m_NonModalInfoList;
};

}  // namespace zp
