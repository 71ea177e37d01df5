// Interim bodies of the controller's pop-up, consent and main-menu operations, so that the state
// machine links and runs before those flows exist: pop-ups keep only their handles and flags, the
// consent and main-menu steps do nothing. The files that build those flows replace this one.
#include "frontend/controller/GUIController.h"

namespace zp {

// ---- Pop-ups ----
void GUIController::StatePopUpStdOKTrigger(const std::string& message, EMessageBoxSizes eMessageBoxSize,
                                           EStates eStateToSet) {
    (void)message;
    (void)eMessageBoxSize;
    // The follow-up state and the cleared flag are set before the state changes, so a press left
    // from an earlier message cannot answer this one.
    m_StatePopupStateToGotoAfterMessage = eStateToSet;
    m_StatePopupStdOKButtonPressedFlag = false;
    SetState(EStates::eStatePopupOKMessageOn, false, std::nullopt);
}

// Leaves the form as it is and only forgets an earlier press; a real form would get its button
// callback here.
void GUIController::StatePopupStdOKButtonInit(MessagePopUpForm& form) {
    (void)form;
    m_StatePopupStdOKButtonPressedFlag = false;
}

// Reading a press also gives up the handle, so StatePopUpActive turns false with it. The flag
// itself stays set: repeated calls keep returning true until the next trigger or init clears it.
bool GUIController::StatePopupStdOkHasBeenPressed() {
    if (m_StatePopupStdOKButtonPressedFlag) {
        m_StatePopupHandle = -1;
    }
    return m_StatePopupStdOKButtonPressedFlag;
}

// A handle of -1 means no pop-up. The bodies here only ever write -1 to it.
bool GUIController::StatePopUpActive() const { return m_StatePopupHandle != -1; }

// Drops the handle without touching the pressed flag, so a forced close is not mistaken for an OK.
void GUIController::StatePopupForceClose() { m_StatePopupHandle = -1; }

// The flag is raised here and read later by the polling method; the callback changes no state
// itself.
void GUIController::StatePopupStdOKCallback(const std::string& buttonName) {
    (void)buttonName;
    m_StatePopupStdOKButtonPressedFlag = true;
}

// Pausing goes by a named reason. The ended callback must use the same text, or the pause set here
// would not be lifted.
void GUIController::StdMessageBoxPopupStartedCallback() { PauseScreen("StateMessagePopUp", true); }

void GUIController::StdMessageBoxPopupEndedCallback(const std::optional<std::string>& buttonPressedName,
                                                    bool modalFlag) {
    (void)buttonPressedName;
    (void)modalFlag;
    PauseScreen("StateMessagePopUp", false);
}

// The overload that the other sub-state triggers end in. It drops the content, clears both answers
// so that an old press cannot count for the new sub-state, enters that sub-state and returns the
// handle unchanged.
int GUIController::SubStatePopUpStdTrigger(EPopUpTypes ePopupType, const std::vector<std::string>& messages,
                                           EMessageBoxSizes eMessageBoxSize, ESubStates eSubStateToSet,
                                           const std::optional<PopUpSfxInfo>& sfxOverride,
                                           const std::vector<PopUpButtonInfo>& buttonInfos) {
    (void)ePopupType;
    (void)messages;
    (void)eMessageBoxSize;
    (void)sfxOverride;
    (void)buttonInfos;
    m_SubStatePopupStdOKButtonPressedFlag = false;
    m_SubStatePopupStdCancelButtonPressedFlag = false;
    SetSubState(eSubStateToSet, false);
    return m_SubStatePopupHandle;
}

// Wraps the single message in a list of one so that both forms share the same path.
int GUIController::SubStatePopUpStdTrigger(EPopUpTypes ePopupType, const std::string& message,
                                           EMessageBoxSizes eMessageBoxSize, ESubStates eSubStateToSet,
                                           const std::optional<PopUpSfxInfo>& sfxOverride,
                                           const std::vector<PopUpButtonInfo>& buttonInfos) {
    return SubStatePopUpStdTrigger(ePopupType, std::vector<std::string>{message}, eMessageBoxSize, eSubStateToSet,
                                   sfxOverride, buttonInfos);
}

// Without a type the pop-up is plain, which suits waiting messages that carry no button.
int GUIController::SubStatePopUpStdTrigger(const std::string& message, EMessageBoxSizes eMessageBoxSize,
                                           ESubStates eSubStateToSet, const std::optional<PopUpSfxInfo>& sfxOverride,
                                           const std::vector<PopUpButtonInfo>& buttonInfos) {
    return SubStatePopUpStdTrigger(EPopUpTypes::ePlain, message, eMessageBoxSize, eSubStateToSet, sfxOverride,
                                   buttonInfos);
}

// This and the three triggers after it differ only in the pop-up type they pass on. The call runs
// through the single-message overload to the list overload, so a change to the shared behaviour
// belongs there.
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

int GUIController::SubStatePopUpStdOKCancelCornerTrigger(const std::string& message, EMessageBoxSizes eMessageBoxSize,
                                                         ESubStates eSubStateToSet,
                                                         const std::optional<PopUpSfxInfo>& sfxOverride,
                                                         const std::vector<PopUpButtonInfo>& buttonInfos) {
    return SubStatePopUpStdTrigger(EPopUpTypes::eWithOkAndCancelCornerButtons, message, eMessageBoxSize,
                                   eSubStateToSet, sfxOverride, buttonInfos);
}

// Both answers are cleared together, since one form can carry both buttons.
void GUIController::SubStatePopupStdSetButtonPressCallbacks(MessagePopUpForm& form) {
    (void)form;
    m_SubStatePopupStdOKButtonPressedFlag = false;
    m_SubStatePopupStdCancelButtonPressedFlag = false;
}

// A press releases the handle but is not used up: the flag stays true for later calls until the
// next trigger. A caller therefore has to leave the sub-state once it has acted on the answer.
bool GUIController::SubStatePopupStdOkHasBeenPressed() {
    if (m_SubStatePopupStdOKButtonPressedFlag) {
        m_SubStatePopupHandle = -1;
    }
    return m_SubStatePopupStdOKButtonPressedFlag;
}

// Works like the OK query with its own flag, but both give up the same handle, as the two buttons
// belong to one pop-up.
bool GUIController::SubStatePopupStdCancelHasBeenPressed() {
    if (m_SubStatePopupStdCancelButtonPressedFlag) {
        m_SubStatePopupHandle = -1;
    }
    return m_SubStatePopupStdCancelButtonPressedFlag;
}

bool GUIController::SubStatePopUpActive() const { return m_SubStatePopupHandle != -1; }

// The pressed flags survive a forced close; the next trigger clears them.
void GUIController::SubStatePopupForceClose() { m_SubStatePopupHandle = -1; }

void GUIController::SubStatePopupStdOKCallback(const std::string& buttonName) {
    (void)buttonName;
    m_SubStatePopupStdOKButtonPressedFlag = true;
}

void GUIController::SubStatePopupStdCancelCallback(const std::string& buttonName) {
    (void)buttonName;
    m_SubStatePopupStdCancelButtonPressedFlag = true;
}

void GUIController::SubStateMessagePopupStartedCallback() { PauseScreen("SubStateMessagePopUp", true); }

// Unlike the state pop-up's ended callback, this one also drops the handle, so SubStatePopUpActive
// turns false even when the pop-up went without a button press. Steps that test for an unanswered
// message depend on that.
void GUIController::SubStateMessagePopupEndedCallback(const std::optional<std::string>& buttonPressedName,
                                                      bool modalFlag) {
    (void)buttonPressedName;
    (void)modalFlag;
    PauseScreen("SubStateMessagePopUp", false);
    m_SubStatePopupHandle = -1;
}

// The form is taken by value and dropped on return. The result is -1, the same value that marks no
// pop-up in the handles above.
int GUIController::MessageBoxScheduleWithTintColour(MessagePopUpForm form) {
    (void)form;
    return -1;
}

// ---- Consent and main menu ----
void GUIController::ProcessButtonPresses_ConsentScreenAtGameStart(const std::string& buttonPressedName) {
    (void)buttonPressedName;
}

void GUIController::ProcessButtonPresses_ConsentScreen(const std::string& buttonPressedName) {
    (void)buttonPressedName;
}

void GUIController::ProcessScreen_Consent() {}

void GUIController::SetStatsDisabledByConsentOverride(bool statsAllowedFlag) { (void)statsAllowedFlag; }

void GUIController::ProcessScreen_MainMenu() {}

void GUIController::ProcessButtonPresses_MainMenu(const std::string& buttonPressedName,
                                                  const std::optional<std::string>& buttonPressedText) {
    (void)buttonPressedName;
    (void)buttonPressedText;
}

void GUIController::ProcessScreen_HelpScreen() {}

void GUIController::ShowEarnCoinsFromChallengesNonModalPopupAndSetState() {}

// No pop-up appears, but the type is still noted and the status reset, so a caller that polls
// finds a defined value.
void GUIController::DownloadDataMessage_Trigger(EDownloadDataMessageTypes eDownloadMessageType) {
    m_eDownloadDataMessage_Type = eDownloadMessageType;
    m_DownloadDataMessage_Status = EDownloadRequestPopupStatus::eNone;
}

// The press is ignored, so the status stays at eNone after a trigger and a flow waiting for
// permission does not go on.
void GUIController::DownloadRequestCallback(const std::string& buttonName) { (void)buttonName; }

GUIController::EDownloadRequestPopupStatus GUIController::DownloadDataMessage_GetStatus() const {
    return m_DownloadDataMessage_Status;
}

// Reports that no connection was started, whichever type is asked for.
bool GUIController::OnlineConnectToGameServer(EConnectToGameServerTypes eConnectToGameServerType) {
    (void)eConnectToGameServerType;
    return false;
}

}  // namespace zp
