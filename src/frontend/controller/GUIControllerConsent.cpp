// GUIController's consent screens: the start-up consent, the statistics consent applied to the
// recorder, the privacy screen's buttons and the deletion of the online account.
#include "frontend/controller/GUIController.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "frontend_screens/panel/IMainPanelView.h"
#include "online/lobby/NetworkLobby.h"
#include "platform/browser/WebPageOpener.h"
#include "platform/log/Log.h"
#include "profile/device/Stats.h"
#include "profile/store/PersistentDataContainer.h"
#include "ui/indicators/ActivityMarker.h"

namespace zp {

namespace {

// With no profile container the answer is false, so a consent that cannot be read counts as not
// given.
bool StoredBool(std::string_view threadName, std::string_view name) {
    return Engine::ms_PersistentDataContainer != nullptr &&
           Engine::ms_PersistentDataContainer->GetBool(threadName, name, -1);
}

// A write that fails does not stop the caller. With no container the value is silently dropped,
// and a refusal by the container only leaves a warning in the log.
void StoreBool(std::string_view threadName, std::string_view name, bool value) {
    if (Engine::ms_PersistentDataContainer != nullptr &&
        !Engine::ms_PersistentDataContainer->SetBool(threadName, name, value)) {
        Log::Warning("frontend: the profile refused " + std::string(threadName) + "/" + std::string(name));
    }
}

// DeleteAccount_SendRequest turns the marker on, and each of the three endings of the in-progress
// step (timeout, success, refusal) has to turn it off again. A new ending needs the same call, or
// the marker stays on.
void ActivityMarkerEnable(bool onOff) {
    if (Engine::ms_ActivityMarker != nullptr) {
        Engine::ms_ActivityMarker->Enable(onOff, ActivityMarker::EBackgroundClearModes::eDontClear, false);
    }
}

// Shared by the timeout and the refusal: the player reads the same text for both, and only the log
// tells them apart.
constexpr const char* d_DeleteAccountFailedMessage = "Unknown Error##Failed to delete Account!";

}  // namespace

// ---- Start-up consent ----

void GUIController::ProcessButtonPresses_ConsentScreenAtGameStart(const std::string& buttonPressedName) {
    // OK is the only button that ends this screen. Any other name returns before anything is
    // stored or changed.
    if (buttonPressedName != "Button03OK") {
        return;
    }
    const bool statsAllowed = StoredBool("Global", "Consent_Prime_Stats");
    // The recorder is touched only when the stored answer differs from
    // m_ConsentScreen_OnScreenStart_AllowStats. With false there and true stored, the override is
    // lifted and the consent event is recorded; with two equal values neither happens.
    if (statsAllowed != m_ConsentScreen_OnScreenStart_AllowStats) {
        SetStatsDisabledByConsentOverride(statsAllowed);
    }
    // Written as true whichever way the statistics question was answered: it marks that the screen
    // was completed, not that consent was given.
    StoreBool("Global", "Consent_Prime_Aquired", true);
    SetState(m_ConsentScreen_ReturnState);
    if (m_MainPanel != nullptr) {
        m_MainPanel->ButtonShopEnable(true);
        m_MainPanel->ButtonSettingsEnable(true);
        m_MainPanel->ButtonTrophyCabinetEnable(true);
    }
}

// Once the player has withdrawn consent nothing more is sent, not even the withdrawal: the
// override goes on first and no event follows. Consent given is reported once statistics are on.
void GUIController::SetStatsDisabledByConsentOverride(bool statsAllowedFlag) {
    Stats* stats = Engine::ms_Stats.get();
    // Without a recorder the answer is not kept here for later; it lives only in the profile.
    if (stats == nullptr) {
        return;
    }
    // The argument says "allowed" but the override says "disabled", hence the negation: true
    // clears the consent override and false sets it.
    stats->SetDisableOverride(Stats::eDisabledByConsentSettings, !statsAllowedFlag);
    if (statsAllowedFlag) {
        (void)stats->RecordEvent("Consent_Stats", "UserSet", "True");
    }
}

// ---- Privacy screen ----

void GUIController::OpenPrivacyPolicyPage() {
    (void)WebPageOpener::Open(GlobalsGame::GetPrivacyPolicyUrl());
}

// The presses only open popups. The deletion itself is carried out by ProcessScreen_Consent, which
// picks up the sub-state passed to the popup.
void GUIController::ProcessButtonPresses_ConsentScreen(const std::string& buttonPressedName) {
    if (buttonPressedName == "Button02ViewPrivacyPolicy") {
        OpenPrivacyPolicyPage();
    } else if (buttonPressedName == "Button03DeleteData") {
        // eNotSet stands for having no account. DeleteAccount_ClearLocalIdentity puts the login
        // type back to it, so pressing the button again after a successful deletion leads to the
        // "do not appear to have an Account" popup.
        if (Engine::GetLoginType() != Engine::ELoginTypes::eNotSet) {
            const int handle = SubStatePopUpStdOKCancelTrigger(
                "Delete Online Account?##You will lose your Display Name, be removed from all Competitions "
                "and you "
                "will not be able to relink to this account in the future with your PIN.##Are you sure?",
                EMessageBoxSizes::eAutoSize, ESubStates::eConsent_DeleteAccount_AreYouSurePopupOn);
            // Only the label changes. The press is still read as the popup's OK in
            // ProcessScreen_Consent.
            PopUpSetButtonText(handle, "PopupButtonOK", "DELETE");
        } else {
            SubStatePopUpStdOKTrigger(
                "Delete Online Account##You do not appear to have an Account##Maybe try relinking to it with "
                "you PIN "
                "first",
                EMessageBoxSizes::eAutoSize, ESubStates::eConsent_DeleteAccount_NoOnlineAccountPopupOn);
        }
    }
}

// ---- Account deletion ----

void GUIController::ProcessScreen_Consent() {
    // Runs as the privacy screen's tick, with the sub-state carrying the progress from one call to
    // the next: confirmation, start, in progress, then success or failure. Each call handles one
    // sub-state, so a change made here is acted on by a later call.
    switch (m_eSubStateCurrent) {
        case ESubStates::eConsent_DeleteAccount_AreYouSurePopupOn:
            // Cancel is tested first, so it wins over OK if both are reported in the same tick.
            if (SubStatePopupStdCancelHasBeenPressed()) {
                SetSubState(ESubStates::eNone, false);
            } else if (SubStatePopupStdOkHasBeenPressed()) {
                // Both name-change flags are cleared on confirmation, before the outcome is known,
                // and a later timeout or refusal does not put them back.
                StoreBool("Global", "SettingChangeNameRequested", false);
                StoreBool("Global", "SettingChangeNameRequired", false);
                const NetworkBase* link = Engine::ms_NetworkBase;
                // The request carries the password hash, so a link that is connected but not yet
                // encrypted does not count and goes through the connection step first.
                if (link == nullptr || link->IsConnectedToServer() !=
                                           NetworkBase::EConnectedStates::eFullyConnectedWithEncryption) {
                    // Going online comes back to this screen in sub-state 4 once connected.
                    (void)OnlineConnectToGameServer(EConnectToGameServerTypes::eGotoDeleteAccount);
                } else {
                    SetSubState(ESubStates::eConsent_DeleteAccount_Start, false);
                }
            }
            break;

        case ESubStates::eConsent_DeleteAccount_Start:
            // The status is not looked at here. If the lobby is absent, the send sets eFailed, the
            // sub-state still moves to in progress, and the next tick gets eFailed from
            // DeleteAccount_ReadStatus and shows the failure popup.
            DeleteAccount_SendRequest();
            SetSubState(ESubStates::eConsent_DeleteAccount_InProgress, false);
            break;

        case ESubStates::eConsent_DeleteAccount_InProgress:
            // The deadline is tested before the status, so once it has passed even a success that
            // has just arrived is handled as a timeout. A time equal to the deadline still waits.
            if (Engine::ms_TimeUpdateStartTime > m_TimeoutTime) {
                Log::Info("frontend: the account deletion timed out");
                ActivityMarkerEnable(false);
                // A timeout also drops the link, whereas a refusal further down leaves it up.
                DisconnectFromGameServer(NetworkBase::EDisconnectReasons::eTimeout, "FailedToDeleteAccount");
                SubStatePopupForceClose();
                SubStatePopUpStdOKTrigger(d_DeleteAccountFailedMessage, EMessageBoxSizes::eAutoSize,
                                          ESubStates::eConsent_DeleteAccount_Failed);
                break;
            }
            m_DeleteAccountRequestStatus = DeleteAccount_ReadStatus();
            if (m_DeleteAccountRequestStatus == EDeleteAccountRequestStatus::eSuccess) {
                Log::Info("frontend: the account was deleted");
                ActivityMarkerEnable(false);
                // The local identity is wiped only after the server has confirmed. A timeout or a
                // refusal keeps the login, so the player can try again.
                DeleteAccount_ClearLocalIdentity();
                SubStatePopUpStdOKTrigger("Success##Account Deleted", EMessageBoxSizes::eAutoSize,
                                          ESubStates::eConsent_DeleteAccount_Success);
            } else if (m_DeleteAccountRequestStatus != EDeleteAccountRequestStatus::eInProgress) {
                // Reached for every status other than success and in progress, so the wait cannot
                // go on with a status nobody handles.
                Log::Info("frontend: the server refused the account deletion");
                ActivityMarkerEnable(false);
                SubStatePopUpStdOKTrigger(d_DeleteAccountFailedMessage, EMessageBoxSizes::eAutoSize,
                                          ESubStates::eConsent_DeleteAccount_Failed);
            }
            break;

        case ESubStates::eConsent_DeleteAccount_Success:
            if (SubStatePopupStdOkHasBeenPressed()) {
                SetState(EStates::eMainMenu);
            }
            break;

        case ESubStates::eConsent_DeleteAccount_Failed:
            if (SubStatePopupStdOkHasBeenPressed()) {
                // Failure returns to the plain privacy screen, where the delete button can be
                // pressed again; success leaves for the main menu instead.
                SetSubState(ESubStates::eNone, false);
            }
            break;

        default:
            // Sub-state 3 (no account) has no step: the screen's buttons keep working.
            break;
    }
}

void GUIController::DeleteAccount_SendRequest() {
    // Turned on before the lobby check, so the marker is on even when the request fails at once.
    // The in-progress step turns it off in that case too.
    ActivityMarkerEnable(true);
    if (Engine::ms_NetworkLobby == nullptr) {
        m_DeleteAccountRequestStatus = EDeleteAccountRequestStatus::eFailed;
        return;
    }
    Log::Info("frontend: asking the server to delete the account");
    // The account is named by the ID, password hash and player name held in Engine, so this must
    // run before DeleteAccount_ClearLocalIdentity empties them. The outcome is polled later
    // through DeleteAccount_ReadStatus.
    Engine::ms_NetworkLobby->DeleteAccount(NetworkLobby::d_ProductName, Engine::GetOnlineUniqueID(),
                                           Engine::GetPasswordHash(), Engine::GetPlayerName());
    m_DeleteAccountRequestStatus = EDeleteAccountRequestStatus::eInProgress;
}

GUIController::EDeleteAccountRequestStatus GUIController::DeleteAccount_ReadStatus() const {
    if (Engine::ms_NetworkLobby == nullptr) {
        return EDeleteAccountRequestStatus::eFailed;
    }
    switch (Engine::ms_NetworkLobby->DeleteAccount_GetStatus()) {
        case NetworkBase::EServerRequestStatus::ePending: return EDeleteAccountRequestStatus::eInProgress;
        case NetworkBase::EServerRequestStatus::eSuccess: return EDeleteAccountRequestStatus::eSuccess;
        // Anything but pending or success counts as failed, which ends the wait rather than
        // prolonging it.
        default: return EDeleteAccountRequestStatus::eFailed;
    }
}

void GUIController::DeleteAccount_ClearLocalIdentity() {
    Engine::SetLoginType(Engine::ELoginTypes::eNotSet);
    Engine::SetPasswordHash(std::nullopt);
    Engine::SetUniqueID("", "");
    // The restore PIN and the enciphered password belong to the deleted account too; kept, they
    // would stay on the device and keep the settings' PIN button usable.
    Engine::SetOnlineRestorePIN("");
    Engine::SetPasswordEncrypted("");
    Engine::SetPlayerName("Player 1");
    if (m_MainPanel != nullptr) {
        // Comes after SetPlayerName, since an earlier refresh would run while the deleted
        // account's name was still set.
        m_MainPanel->PlayersNameRefresh(std::nullopt);
    }
}

}  // namespace zp
