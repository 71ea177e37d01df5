// GUIController's pop-ups: the state pop-up (an OK message, then a state) and the sub-state pop-up
// (any modal kind shown while a sub-state runs, its OK and Cancel kept as flags for the
// sub-state's tick), both tinted with the current pop-up colour and pausing the screen and the
// main panel while they are up.
#include "frontend/controller/GUIController.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Handle.h"
#include "ui/popups/MessagePopUp.h"

#include <utility>

namespace zp {

namespace {

// These names are the keys under which callbacks are attached to a form, so a PopUpButtonInfo
// whose ButtonName is one of them addresses the same button and takes over its flag callback.
constexpr const char* d_ButtonOK = "PopupButtonOK";
constexpr const char* d_ButtonCancel = "PopupButtonCancel";

// A callback of a pop-up that may outlive the controller (the pop-up handler lives across
// scenes): it reaches the controller only while the controller lives.
template <class Function>
auto WhileAlive(GUIController* controller, Function function) {
    // The closure keeps a Handle rather than the raw pointer, and its own copy of the function.
    // The generic argument pack lets one wrapper serve callbacks with no argument, with a button
    // name, or with a name and a modal flag. Once the controller is gone, Get() yields null and
    // the call does nothing.
    return [controller = Handle<GUIController>(controller), function](auto&&... arguments) {
        if (GUIController* alive = controller.Get()) {
            function(*alive, arguments...);
        }
    };
}

}  // namespace

// Builds a form without showing it. The flag subStatePopUp picks the started and ended pair, and
// with it the pause requester used and whether the end also drops the stored handle. Button
// callbacks are added by the trigger functions afterwards, and the tint by
// MessageBoxScheduleWithTintColour().
MessagePopUpForm GUIController::PopUpFormMake(std::vector<std::optional<std::string>> messages,
                                              EPopUpTypes ePopupType, EMessageBoxSizes eMessageBoxSize,
                                              bool subStatePopUp) {
    MessagePopUpForm::TriggeredCallback started;
    MessagePopUpForm::EndedCallback ended;
    if (subStatePopUp) {
        started.Add(WhileAlive(this, [](GUIController& self) { self.SubStateMessagePopupStartedCallback(); }));
        ended.Add(WhileAlive(this, [](GUIController& self, const std::optional<std::string>& name, bool modal) {
            self.SubStateMessagePopupEndedCallback(name, modal);
        }));
    } else {
        started.Add(WhileAlive(this, [](GUIController& self) { self.StdMessageBoxPopupStartedCallback(); }));
        ended.Add(WhileAlive(this, [](GUIController& self, const std::optional<std::string>& name, bool modal) {
            self.StdMessageBoxPopupEndedCallback(name, modal);
        }));
    }
    return MessagePopUpForm(std::move(messages), ePopupType, eMessageBoxSize,
                            GlobalsGame::d_MessageBoxOffsetInScreenFracs, std::nullopt, std::nullopt,
                            std::move(started), std::move(ended), MessagePopUpForm::d_DefaultUsableWidthFrac,
                            MessagePopUpForm::d_DefaultTextScaleFactor);
}

// ---- Scheduling ----

int GUIController::MessageBoxScheduleWithTintColour(MessagePopUpForm form) {
    // The tint has to go on before the form is moved into the handler, since the local form is not
    // usable after that.
    form.SetBGColour(m_PopupBGColour);
    if (Engine::ms_MessagePopupHandler == nullptr) {
        Log::Warning("frontend: no pop-up handler; a pop-up is not shown");
        // Callers store this value as their handle, so StatePopUpActive() or SubStatePopUpActive()
        // then reports that nothing is up.
        return MessagePopUp::d_NoHandle;
    }
    return Engine::ms_MessagePopupHandler->Schedule(std::move(form));
}

// Reaches into a pop-up that has already been scheduled. A handle for which the handler returns no
// form is passed over silently, so a caller may use it without first asking whether the pop-up is
// still there.
void GUIController::PopUpSetButtonText(int popUpHandle, const std::string& buttonName,
                                       const std::string& buttonText) {
    if (Engine::ms_MessagePopupHandler == nullptr) {
        return;
    }
    if (const std::shared_ptr<MessagePopUpForm> form = Engine::ms_MessagePopupHandler->GetMessagePopUpForm(popUpHandle)) {
        form->SetButtonText(buttonName, buttonText, 0);
    }
}

// ---- State pop-up ----

void GUIController::StatePopUpStdOKTrigger(const std::string& message, EMessageBoxSizes eMessageBoxSize,
                                           EStates eStateToSet) {
    // One member holds the handle of the state pop-up. Scheduling a second one over it would lose
    // the number needed to end the first, so the old one is closed before anything is built.
    if (StatePopUpActive()) {
        StatePopupForceClose();
    }
    // A state message takes the place of a sub-state pop-up too, so the two kinds are not left up
    // together.
    if (SubStatePopUpActive()) {
        SubStatePopupForceClose();
    }
    MessagePopUpForm form = PopUpFormMake({message}, EPopUpTypes::eWithOKButton, eMessageBoxSize, false);
    // The OK callback is attached and the flag cleared before the form is scheduled; a press left
    // over from an earlier message would otherwise count as the answer to this one.
    StatePopupStdOKButtonInit(form);
    m_StatePopupHandle = MessageBoxScheduleWithTintColour(std::move(form));
    // The target is only remembered here. The state entered now is the waiting one,
    // eStatePopupOKMessageOn, and the stored state is where to go after the message.
    m_StatePopupStateToGotoAfterMessage = eStateToSet;
    // The screen stays on under the message, and the breadcrumb stays the screen's.
    SetState(EStates::eStatePopupOKMessageOn, false, std::nullopt);
}

void GUIController::StatePopupStdOKButtonInit(MessagePopUpForm& form) {
    form.AddButtonPressedCallback(
        d_ButtonOK, WhileAlive(this, [](GUIController& self, const std::string& name) {
            self.StatePopupStdOKCallback(name);
        }));
    m_StatePopupStdOKButtonPressedFlag = false;
}

// Meant to be polled. A press drops the stored handle, so StatePopUpActive() turns false, but the
// flag itself stays set until StatePopupStdOKButtonInit() clears it for the next message. Asking
// again therefore still answers true.
bool GUIController::StatePopupStdOkHasBeenPressed() {
    if (m_StatePopupStdOKButtonPressedFlag) {
        m_StatePopupHandle = MessagePopUp::d_NoHandle;
    }
    return m_StatePopupStdOKButtonPressedFlag;
}

bool GUIController::StatePopUpActive() const { return m_StatePopupHandle != MessagePopUp::d_NoHandle; }

void GUIController::StatePopupForceClose() {
    // The member is emptied before ForceEnd() is called, so code that runs while the pop-up ends
    // already finds no active state pop-up. A second call reads d_NoHandle back and has no stored
    // pop-up left to end.
    const int handle = std::exchange(m_StatePopupHandle, MessagePopUp::d_NoHandle);
    if (handle >= 0 && Engine::ms_MessagePopupHandler != nullptr) {
        Engine::ms_MessagePopupHandler->ForceEnd(handle);
    }
}

// A press only leaves a flag behind; no state changes inside the pop-up's own callback. The change
// waits until StatePopupStdOkHasBeenPressed() is polled.
void GUIController::StatePopupStdOKCallback(const std::string& buttonName) {
    (void)buttonName;
    m_StatePopupStdOKButtonPressedFlag = true;
}

// The pause is tied to the start of the pop-up and not to its scheduling. State and sub-state
// pop-ups pause under different requesters, so each end callback withdraws the request made by its
// own kind.
void GUIController::StdMessageBoxPopupStartedCallback() { PauseScreen(d_StatePopUpPauseRequester, true); }

void GUIController::StdMessageBoxPopupEndedCallback(const std::optional<std::string>& buttonPressedName,
                                                    bool modalFlag) {
    (void)buttonPressedName;
    (void)modalFlag;
    // Must name the same requester as the started callback. The handle is left alone here: for a
    // state pop-up it is dropped when the press is polled or the pop-up is force closed.
    PauseScreen(d_StatePopUpPauseRequester, false);
}

// ---- Sub-state pop-up ----

int GUIController::SubStatePopUpStdTrigger(EPopUpTypes ePopupType, const std::vector<std::string>& messages,
                                           EMessageBoxSizes eMessageBoxSize, ESubStates eSubStateToSet,
                                           const std::optional<PopUpSfxInfo>& sfxOverride,
                                           const std::vector<PopUpButtonInfo>& buttonInfos) {
    // As with the state pop-up there is one handle member, so a former sub-state pop-up is ended
    // before its handle is overwritten.
    if (SubStatePopUpActive()) {
        SubStatePopupForceClose();
    }
    // The form takes optional lines, while callers pass plain strings; each one is copied into an
    // optional that holds a value, even when the string is empty.
    std::vector<std::optional<std::string>> texts(messages.begin(), messages.end());
    MessagePopUpForm form = PopUpFormMake(std::move(texts), ePopupType, eMessageBoxSize, true);
    // The flag callbacks go on before the loop over buttonInfos. In the other order they would
    // replace the callers' own callbacks.
    SubStatePopupStdSetButtonPressCallbacks(form);
    if (sfxOverride) {
        form.SetSfxOverride(sfxOverride->m_PlayName, sfxOverride->m_VelocityVolume);
    }
    // Text, callback and visibility are taken from the record unconditionally, so a record has to
    // fill in all three; TurnOnTrigger alone may be left out. If a record names PopupButtonOK, its
    // callback takes the press and SubStatePopupStdOkHasBeenPressed() stays false for this pop-up.
    for (const PopUpButtonInfo& info : buttonInfos) {
        form.SetButtonText(info.ButtonName, info.ButtonText, 0);
        // One callback a button name: a record for OK or Cancel replaces the flag callback.
        form.AddButtonPressedCallback(info.ButtonName, info.ButtonCallback);
        form.SetButtonVisible(info.ButtonName, info.ButtonVisible);
        if (info.TurnOnTrigger) {
            form.SetButtonTurnOnTrigger(info.ButtonName, *info.TurnOnTrigger);
        }
    }
    // Scheduling comes before SetSubState(), so the new handle is already stored when the
    // sub-state is entered.
    m_SubStatePopupHandle = MessageBoxScheduleWithTintColour(std::move(form));
    SetSubState(eSubStateToSet, false);
    // With the handle a caller can fetch the form and adjust it further, as
    // GameOverOnlineFriendlyAndBuddy() does to make OK press itself.
    return m_SubStatePopupHandle;
}

// Wraps the single message in a one-element vector and hands over to the vector overload, where
// all the work is done. The shorter triggers below differ only in the pop-up type they pass on.
int GUIController::SubStatePopUpStdTrigger(EPopUpTypes ePopupType, const std::string& message,
                                           EMessageBoxSizes eMessageBoxSize, ESubStates eSubStateToSet,
                                           const std::optional<PopUpSfxInfo>& sfxOverride,
                                           const std::vector<PopUpButtonInfo>& buttonInfos) {
    return SubStatePopUpStdTrigger(ePopupType, std::vector<std::string>{message}, eMessageBoxSize, eSubStateToSet,
                                   sfxOverride, buttonInfos);
}

int GUIController::SubStatePopUpStdTrigger(const std::string& message, EMessageBoxSizes eMessageBoxSize,
                                           ESubStates eSubStateToSet, const std::optional<PopUpSfxInfo>& sfxOverride,
                                           const std::vector<PopUpButtonInfo>& buttonInfos) {
    // ePlain is the default kind. The OK and Cancel callbacks are still registered for it, as
    // SubStatePopupStdSetButtonPressCallbacks() does not look at the type.
    return SubStatePopUpStdTrigger(EPopUpTypes::ePlain, message, eMessageBoxSize, eSubStateToSet, sfxOverride,
                                   buttonInfos);
}

int GUIController::SubStatePopUpStdOKTrigger(const std::string& message, EMessageBoxSizes eMessageBoxSize,
                                             ESubStates eSubStateToSet, const std::optional<PopUpSfxInfo>& sfxOverride,
                                             const std::vector<PopUpButtonInfo>& buttonInfos) {
    return SubStatePopUpStdTrigger(EPopUpTypes::eWithOKButton, message, eMessageBoxSize, eSubStateToSet,
                                   sfxOverride, buttonInfos);
}

int GUIController::SubStatePopUpStdCancelTrigger(const std::string& message, EMessageBoxSizes eMessageBoxSize,
                                                 ESubStates eSubStateToSet,
                                                 const std::optional<PopUpSfxInfo>& sfxOverride,
                                                 const std::vector<PopUpButtonInfo>& buttonInfos) {
    return SubStatePopUpStdTrigger(EPopUpTypes::eWithCancelButton, message, eMessageBoxSize, eSubStateToSet,
                                   sfxOverride, buttonInfos);
}

int GUIController::SubStatePopUpStdOKCancelTrigger(const std::string& message, EMessageBoxSizes eMessageBoxSize,
                                                   ESubStates eSubStateToSet,
                                                   const std::optional<PopUpSfxInfo>& sfxOverride,
                                                   const std::vector<PopUpButtonInfo>& buttonInfos) {
    return SubStatePopUpStdTrigger(EPopUpTypes::eWithOkAndCancelButtons, message, eMessageBoxSize, eSubStateToSet,
                                   sfxOverride, buttonInfos);
}

int GUIController::SubStatePopUpStdOKCancelCornerTrigger(const std::string& message,
                                                         EMessageBoxSizes eMessageBoxSize, ESubStates eSubStateToSet,
                                                         const std::optional<PopUpSfxInfo>& sfxOverride,
                                                         const std::vector<PopUpButtonInfo>& buttonInfos) {
    return SubStatePopUpStdTrigger(EPopUpTypes::eWithOkAndCancelCornerButtons, message, eMessageBoxSize,
                                   eSubStateToSet, sfxOverride, buttonInfos);
}

// Attaches both flag callbacks whatever buttons the form's type has, and clears both flags, so an
// answer given to the previous sub-state pop-up cannot be taken for an answer to this one.
void GUIController::SubStatePopupStdSetButtonPressCallbacks(MessagePopUpForm& form) {
    form.AddButtonPressedCallback(
        d_ButtonOK, WhileAlive(this, [](GUIController& self, const std::string& name) {
            self.SubStatePopupStdOKCallback(name);
        }));
    form.AddButtonPressedCallback(
        d_ButtonCancel, WhileAlive(this, [](GUIController& self, const std::string& name) {
            self.SubStatePopupStdCancelCallback(name);
        }));
    m_SubStatePopupStdOKButtonPressedFlag = false;
    m_SubStatePopupStdCancelButtonPressedFlag = false;
}

// The flag outlives the handle: it remains true after this call, and also after the pop-up has
// ended, until the next sub-state pop-up is set up. The sub-state's tick can thus read the answer
// even if the end callback ran first.
bool GUIController::SubStatePopupStdOkHasBeenPressed() {
    if (m_SubStatePopupStdOKButtonPressedFlag) {
        m_SubStatePopupHandle = MessagePopUp::d_NoHandle;
    }
    return m_SubStatePopupStdOKButtonPressedFlag;
}

bool GUIController::SubStatePopupStdCancelHasBeenPressed() {
    if (m_SubStatePopupStdCancelButtonPressedFlag) {
        m_SubStatePopupHandle = MessagePopUp::d_NoHandle;
    }
    return m_SubStatePopupStdCancelButtonPressedFlag;
}

bool GUIController::SubStatePopUpActive() const { return m_SubStatePopupHandle != MessagePopUp::d_NoHandle; }

void GUIController::SubStatePopupForceClose() {
    // Emptying the member first keeps the end callback, if it runs during ForceEnd(), from meeting
    // a handle that still looks active.
    const int handle = std::exchange(m_SubStatePopupHandle, MessagePopUp::d_NoHandle);
    if (handle != MessagePopUp::d_NoHandle && Engine::ms_MessagePopupHandler != nullptr) {
        Engine::ms_MessagePopupHandler->ForceEnd(handle);
    }
}

void GUIController::SubStatePopupStdOKCallback(const std::string& buttonName) {
    (void)buttonName;
    m_SubStatePopupStdOKButtonPressedFlag = true;
}

void GUIController::SubStatePopupStdCancelCallback(const std::string& buttonName) {
    (void)buttonName;
    m_SubStatePopupStdCancelButtonPressedFlag = true;
}

void GUIController::SubStateMessagePopupStartedCallback() { PauseScreen(d_SubStatePopUpPauseRequester, true); }

void GUIController::SubStateMessagePopupEndedCallback(const std::optional<std::string>& buttonPressedName,
                                                      bool modalFlag) {
    (void)buttonPressedName;
    (void)modalFlag;
    PauseScreen(d_SubStatePopUpPauseRequester, false);
    // Unlike the state pop-up, this kind also gives up its handle at the end itself, so
    // SubStatePopUpActive() turns false when it closes without an OK or Cancel press having been
    // polled.
    m_SubStatePopupHandle = MessagePopUp::d_NoHandle;
}

}  // namespace zp
