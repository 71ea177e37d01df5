// Going online: the connect flow of states eConnectingToServer and eConnectingToServer_ReEnter
// (sub-states 17 to 46: a new identity or a login with the stored one, the display-name check and
// the online status), the link watchdog of the online screens and the network-error exit.
#include "frontend/controller/GUIController.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "frontend_screens/panel/IMainPanelView.h"
#include "online/http/NetworkServerInfo.h"
#include "online/http/ZanthServerLib.h"
#include "online/lobby/NetworkLobby.h"
#include "platform/log/Log.h"
#include "profile/device/CrashLogger.h"
#include "profile/device/Stats.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/progress/Achievements.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "screens/framework/IScreenView.h"
#include "ui/help/HelpSystemPool.h"
#include "ui/indicators/ActivityMarker.h"

#include <array>

namespace zp {

namespace {

using EStatus = NetworkBase::EServerRequestStatus;
using EReasons = NetworkBase::EDisconnectReasons;

// Sent as the competition name with the online status, since this flow logs in without a
// competition.
constexpr const char* d_NoCompetitionName = "NoComp";
constexpr const char* d_ServerMaintenanceMessage = "Server maintainence\n\nPlease try again later";
constexpr const char* d_ConnectingMessage = "Connecting to server...";
constexpr const char* d_TimedOutMessage = "ERROR!##Connection timed out trying to connect";
constexpr const char* d_CreateIDErrorMessage = "Error creating OnlineID. Please try again.";
constexpr const char* d_AccountCorruptedMessage =
    "ERROR!##Account corrupted!##A new one will be created when you next log on";
constexpr const char* d_OnlineIDCheckFailedMessage = "ERROR!##Could not check your Online ID##Please try again later";

void ActivityMarkerEnable(bool onOff) {
    if (Engine::ms_ActivityMarker != nullptr) {
        Engine::ms_ActivityMarker->Enable(onOff, ActivityMarker::EBackgroundClearModes::eDontClear, false);
    }
}

// A missing container reads as false, so a caller cannot tell that case from a stored false.
bool StoredBool(std::string_view name) {
    return Engine::ms_PersistentDataContainer != nullptr &&
           Engine::ms_PersistentDataContainer->GetBool("Global", name, -1);
}

// A refused write is logged and the flow goes on; callers are not told that the value was not
// kept.
void StoreBool(std::string_view name, bool value) {
    if (Engine::ms_PersistentDataContainer != nullptr &&
        !Engine::ms_PersistentDataContainer->SetBool("Global", name, value)) {
        Log::Warning("frontend: the profile refused Global/" + std::string(name));
    }
}

// Both flags are cleared together because ConnectGoToDestination sends the player to the name
// builder if either one is set.
void ClearChangeNameFlags() {
    StoreBool("SettingChangeNameRequested", false);
    StoreBool("SettingChangeNameRequired", false);
}

// The arrays are matched by position: key1 belongs to value1 and key2 to value2. The result is
// dropped on purpose, so a failed event does not disturb the flow.
void RecordEvent2(const std::string& eventName, const std::string& key1, const std::string& value1,
                  const std::string& key2, const std::string& value2) {
    if (Engine::ms_Stats != nullptr) {
        const std::array<std::string, 2> keys{key1, key2};
        const std::array<std::string, 2> values{value1, value2};
        (void)Engine::ms_Stats->RecordEvent(eventName, keys, values);
    }
}

// Only the fully connected, encrypted state counts. In an intermediate state the waiting
// sub-states keep waiting, so no request goes out before encryption is up.
bool LinkFullyConnected() {
    return Engine::ms_NetworkBase != nullptr &&
           Engine::ms_NetworkBase->IsConnectedToServer() == NetworkBase::EConnectedStates::eFullyConnectedWithEncryption;
}

// A missing server-info object counts as offline here. Callers that want to treat it differently
// must test for it first, as ProcessGameServerConnected does.
bool ServerIsOnline() {
    return Engine::ms_NetworkServerInfo != nullptr &&
           Engine::ms_NetworkServerInfo->IsServerOnline(Engine::GetPlayerName(), Engine::GetOnlineUniqueID());
}

bool InternetAllowingShortInterruptions() {
    return Engine::IsThereAnInternetConnection(Engine::EInternetConnectedCheckMode::eAllowShortInterruptions);
}

// The text is used for log lines only. The empty string after the switch covers a value outside
// the enumeration.
const char* ConnectPurposeName(GUIController::EConnectToGameServerTypes eType) {
    switch (eType) {
        case GUIController::EConnectToGameServerTypes::eGoToOnlineMainMenu: return "the online menu";
        case GUIController::EConnectToGameServerTypes::eGotoDeleteAccount: return "the account deletion";
        case GUIController::EConnectToGameServerTypes::eGotoFetchOnlinePINFromServer: return "the restore PIN";
    }
    return "";
}

}  // namespace

// ---- Going online ----

bool GUIController::OnlineConnectToGameServer(EConnectToGameServerTypes eConnectToGameServerType) {
    // The purpose is stored before anything can fail and is read again at the very end of the
    // login, when ConnectGoToDestination chooses the screen.
    m_eConnectToGameServerType = eConnectToGameServerType;
    if (!InternetAllowingShortInterruptions()) {
        Log::Info("frontend: going online: no internet connection");
        SubStatePopUpStdOKTrigger("No internet connection found!", EMessageBoxSizes::eSmall5Lines,
                                  ESubStates::eConnectingToServer_Login_NoInternetMessageOn);
        return false;
    }
    Log::Info(std::string("frontend: going online for ") + ConnectPurposeName(eConnectToGameServerType));
    if (GlobalsGame::ms_HelpSystem != nullptr) {
        GlobalsGame::ms_HelpSystem->TriggerEnabled(false);
    }
    // The state is entered before its first sub-state is chosen. The current state is read back
    // because the switch can end in eUpgradeRequired, and then no connect sub-state may be
    // started.
    SetState(EStates::eConnectingToServer);
    if (m_eStateCurrent == EStates::eUpgradeRequired) {
        return false;
    }
    // The login type alone decides between the two paths. That is why setting it to eNotSet
    // elsewhere in this file is enough to make the next connection create a new identity.
    if (Engine::GetLoginType() != Engine::ELoginTypes::eNotSet) {
        Log::Info("frontend: going online with the stored identity");
        SetSubState(ESubStates::eConnectingToServer_GoingToOnline_Start, false);
    } else {
        // Whatever a device without a login type still holds belongs to no identity it can use.
        Log::Info("frontend: going online with a new identity");
        Engine::SetPasswordHash(std::nullopt);
        Engine::SetUniqueID("", "");
        SetSubState(ESubStates::eConnectingToServer_NewLogin_Start, false);
    }
    // True means that the flow has started, not that a connection exists;
    // ProcessScreen_ConnectingToServer does the rest step by step.
    return true;
}

// Hashes prefix, password, unique id and salt joined in exactly this order with no separators.
// Changing the order or any part gives another hash for the same password, which would no longer
// match one already set on the server.
std::optional<std::string> GUIController::OnlinePasswordHash(std::string_view hashPrefix, std::string_view password,
                                                             std::string_view uniqueID, std::string_view salt) {
    std::string text(hashPrefix);
    text += password;
    text += uniqueID;
    text += salt;
    return ZanthUtils::Md5Sum(text);
}

// Makes a random numeric password for a fresh id and stores the identity. Everything that can fail
// is computed before the first Set call, so a false return leaves the stored identity and
// passwordHash untouched.
bool GUIController::NewIdentityStore(const std::string& uniqueID, const std::string& salt,
                                     std::string& passwordHash) {
    const GlobalsGame::ServerKeys& keys = GlobalsGame::GetServerKeys();
    const std::optional<std::string> password = ZanthUtils::GetRandomNumericString(d_OnlinePasswordLength);
    if (!password) {
        return false;
    }
    // The password is kept only in enciphered form. The hash is worked out from the plain text, so
    // both have to be made while the plain password is at hand.
    const std::optional<std::string> enciphered =
        ZanthServerLib::EncryptDecrypt::EncryptBase64(*password, keys.d_PasswordKey);
    const std::optional<std::string> hash = OnlinePasswordHash(keys.d_PasswordHashPrefix, *password, uniqueID, salt);
    if (!enciphered || !hash) {
        return false;
    }
    Engine::SetUniqueID(uniqueID, salt);
    Engine::SetPasswordEncrypted(*enciphered);
    Engine::SetPasswordHash(std::string_view(*hash));
    // Handed back so that the caller can send the server the very hash that was stored.
    passwordHash = *hash;
    return true;
}

// Sub-states 17, 24 and the reconnect's start: the lobby service with the game-server link.
bool GUIController::ConnectStartLobbyService() {
    // The service has to be made before ms_NetworkLobby is tested. False covers both a missing
    // lobby and a failed start, and the start sub-states answer either with a no-internet message.
    Engine::MakeNetworkService(Engine::NetworkTypes::ZanthGameServer);
    m_NetworkDisconnectWhenAllMessagesSentFlag = false;
    return Engine::ms_NetworkLobby != nullptr && Engine::ms_NetworkLobby->StartLobbyServiceAndGameServer();
}

// Drops the link first, then closes the "Connecting" pop-up, and only then shows the message,
// since closing afterwards would take the new pop-up away. The given sub-state is the one that
// waits for OK.
void GUIController::ConnectTimeout(const std::string& reasonMsg, const std::string& message, ESubStates eSubState) {
    Log::Info("frontend: going online timed out (" + reasonMsg + ")");
    DisconnectFromGameServer(EReasons::eTimeout, reasonMsg);
    SubStatePopupForceClose();
    SubStatePopUpStdOKTrigger(message, EMessageBoxSizes::eAutoSize, eSubState);
}

// The same sequence as ConnectTimeout with a fixed message. The new-identity and known-identity
// paths differ only in the message sub-state they pass.
void GUIController::ConnectServerMaintenance(ESubStates eSubState) {
    Log::Info("frontend: going online: the server is in maintenance");
    DisconnectFromGameServer(EReasons::eNetworkError, "ServerMaintainence");
    SubStatePopupForceClose();
    SubStatePopUpStdOKTrigger(d_ServerMaintenanceMessage, EMessageBoxSizes::eAutoSize, eSubState);
}

// Shows the message and records the reason. The login type is not touched here: it is reset by
// ConnectDisplayNameVerdict before this call, and once more when the player presses OK.
void GUIController::ConnectAccountCorruptedExit(const std::string& reason) {
    Log::Info("frontend: going online: the account is not valid (" + reason + ")");
    ActivityMarkerEnable(false);
    SubStatePopupForceClose();
    SubStatePopUpStdOKTrigger(d_AccountCorruptedMessage, EMessageBoxSizes::eAutoSize,
                              ESubStates::eConnectingToServer_GoingToOnline_AccountCorruptedMessageOn);
    RecordEvent2("ERROR", "Problem", "Account corrupted", "Reason", reason);
}

// One refusal of the user-info request says nothing sure about the identity (the server may have
// hiccupped): the identity stays stored and the player is told to try again.
void GUIController::ConnectOnlineIDCheckFailed(ESubStates eSubState) {
    // Unlike the account-corrupted exit, this leaves the login type alone, so the next attempt
    // logs in with the same identity.
    Log::Info("frontend: going online: the server refused the user info; the identity is kept");
    ActivityMarkerEnable(false);
    SubStatePopupForceClose();
    SubStatePopUpStdOKTrigger(d_OnlineIDCheckFailedMessage, EMessageBoxSizes::eAutoSize, eSubState);
    RecordEvent2("ERROR", "Problem", "Online ID check failed", "Reason", "SendUserInfo Failed");
}

// Sends the requests that belong to a waiting sub-state, while ProcessScreen_ConnectingToServer
// only polls for the answers. Sending on entry keeps a request from being repeated on each poll.
// Without a lobby nothing is sent, and the wait ends with the time-out.
void GUIController::ConnectSubStateEntry(ESubStates eSubState) {
    NetworkLobby* lobby = Engine::ms_NetworkLobby;
    if (lobby == nullptr) {
        return;
    }
    // One call asks for two things, the user-info check and the pending achievements; the waiting
    // sub-state needs both answers.
    if (eSubState == ESubStates::eConnectingToServer_GoingToOnline_WaitingForInitialConnectDataResponse) {
        const std::string trophiesWon =
            Engine::ms_Achievements != nullptr ? Engine::ms_Achievements->GetAchievementsAchievedCS() : std::string();
        lobby->SendUserInfo_DisplayNameAcceptedCheck_Request_AchievementsPending_Request(
            NetworkLobby::d_ProductName, Engine::GetOnlineUniqueID(), Engine::GetRank(), trophiesWon);
    } else if (eSubState == ESubStates::eConnectingToServer_GoingToOnline_ExistingUserWaitingForDisplayNameValidCheck) {
        lobby->DisplayNameValidRequest(Engine::GetOnlineUniqueID(), Engine::GetPlayerName(), Engine::GetPasswordHash());
    }
}

// Each call handles the current sub-state once and returns, so waiting means coming back with the
// sub-state unchanged. A new identity goes through id, password hash and default name, then joins
// the known-identity path at the initial data request. That path goes on through the display-name
// check and the online status to the destination screen.
void GUIController::ProcessScreen_ConnectingToServer() {
    NetworkLobby* lobby = Engine::ms_NetworkLobby;
    // Compares the start time of the update with the deadline. The test is strict: with a deadline
    // of 30, a time of 30 is still in time and 30.1 is not.
    const bool timedOut = Engine::ms_TimeUpdateStartTime > m_TimeoutTime;
    switch (m_eSubStateCurrent) {
        // ---- New identity ----
        case ESubStates::eConnectingToServer_NewLogin_Start:
            if (ConnectStartLobbyService()) {
                ActivityMarkerEnable(true);
                // The last argument is the sub-state to enter, so showing the pop-up also moves
                // the flow on to waiting for the link.
                SubStatePopUpStdTrigger(d_ConnectingMessage, EMessageBoxSizes::eSmall5Lines,
                                        ESubStates::eConnectingToServer_NewLogin_WaitingToConnect);
            } else {
                SubStatePopUpStdOKTrigger("ERROR!#Can't connect to server!##No internet connection!",
                                          EMessageBoxSizes::eSmall5Lines,
                                          ESubStates::eConnectingToServer_Login_NoInternetMessageOn);
            }
            break;

        case ESubStates::eConnectingToServer_NewLogin_WaitingToConnect:
            // The deadline is tested before the link, so a link that comes up in the same update
            // as the time-out is still dropped.
            if (timedOut) {
                ConnectTimeout("TimeoutNewLoginWaitingToConnect", "ERROR!##Connection timed out trying to connect (5)",
                               ESubStates::eConnectingToServer_Login_TimeoutMessageOn);
            } else if (LinkFullyConnected()) {
                m_NetworkDisconnectWhenAllMessagesSentFlag = false;
                // The server must be online before an id is requested; in maintenance the link is
                // closed again.
                if (!ServerIsOnline()) {
                    ConnectServerMaintenance(ESubStates::eConnectingToServer_Login_ServerMaintainenceMessageOn);
                } else if (lobby != nullptr) {
                    lobby->CreateUniqueIDRequest();
                    SetSubState(ESubStates::eConnectingToServer_NewLogin_NewUserWaitingToGetUniqueID, false);
                }
            }
            break;

        case ESubStates::eConnectingToServer_NewLogin_NewUserWaitingToGetUniqueID:
            // When ProcessGameServerConnected returns false it has already changed the state or
            // put up a pop-up, so this step must not touch either. It also means that a lost link
            // is reported as such rather than as a time-out.
            if (!ProcessGameServerConnected(false) || lobby == nullptr) {
                break;
            }
            if (timedOut) {
                ConnectTimeout("Timeout-NewLogin_NewUserWaitingToGetUniqueID", "ERROR!##Connection timed out (6)",
                               ESubStates::eConnectingToServer_Login_TimeoutMessageOn);
            } else if (lobby->CreateUniqueIDGetStatus() == EStatus::ePending) {
                break;
            } else if (lobby->CreateUniqueIDGetStatus() == EStatus::eFailure) {
                SubStatePopupForceClose();
                SubStatePopUpStdOKTrigger(d_CreateIDErrorMessage, EMessageBoxSizes::eAutoSize,
                                          ESubStates::eConnectingToServer_Login_NewUserCreationErrorMessageOn);
            } else {
                // Neither pending nor failed is taken as success, so the returned id and salt can
                // be read.
                std::string passwordHash;
                const std::string uniqueID = lobby->CreateUniqueIDGetUniqueIDReturned();
                if (!NewIdentityStore(uniqueID, lobby->CreateUniqueIDGetSaltReturned(), passwordHash)) {
                    Log::Warning("frontend: a new password could not be made");
                    SubStatePopupForceClose();
                    SubStatePopUpStdOKTrigger(d_CreateIDErrorMessage, EMessageBoxSizes::eAutoSize,
                                              ESubStates::eConnectingToServer_Login_NewUserCreationErrorMessageOn);
                    break;
                }
                Log::Info("frontend: new online identity " + uniqueID + " stored");
                // The identity is stored on the device before the server is given the hash, so the
                // device already holds the password when the server starts to expect it.
                lobby->SetPasswordHash_Request(uniqueID, passwordHash);
                SetSubState(ESubStates::eConnectingToServer_NewLogin_NewUserWaitingForPasswordHashToBeSetOnServer,
                            false);
            }
            break;

        case ESubStates::eConnectingToServer_NewLogin_NewUserWaitingForPasswordHashToBeSetOnServer:
            if (!ProcessGameServerConnected(false) || lobby == nullptr) {
                break;
            }
            if (timedOut) {
                ConnectTimeout("Timeout-NewLogin_NewUserWaitingForPasswordHashToBeSetOnServer",
                               "ERROR!##Connection timed out (7)", ESubStates::eConnectingToServer_Login_TimeoutMessageOn);
            } else if (lobby->SetPasswordHash_GetStatus() == EStatus::ePending) {
                break;
            } else if (lobby->SetPasswordHash_GetStatus() == EStatus::eFailure) {
                SubStatePopupForceClose();
                SubStatePopUpStdOKTrigger(d_CreateIDErrorMessage, EMessageBoxSizes::eAutoSize,
                                          ESubStates::eConnectingToServer_Login_NewUserCreationErrorMessageOn);
            } else {
                // The default name is built from the new id: id 1234 gives "Player 1234".
                NetworkSetDisplayNameOnServerWithPasswordTrigger("Player " + Engine::GetOnlineUniqueID(), false, false,
                                                                 "");
                SetSubState(ESubStates::eConnectingToServer_NewLogin_NewUserWaitingForDefaultDisplayNameToBeSetOnServer,
                            false);
            }
            break;

        case ESubStates::eConnectingToServer_NewLogin_NewUserWaitingForDefaultDisplayNameToBeSetOnServer:
            if (!ProcessGameServerConnected(false) || lobby == nullptr) {
                break;
            }
            if (timedOut) {
                ConnectTimeout("Timeout-NewLogin_NewUserWaitingForDefaultDisplayNameToBeSetOnServer",
                               "ERROR!##Connection timed out (8)", ESubStates::eConnectingToServer_Login_TimeoutMessageOn);
            } else if (lobby->SetDisplayNameGetStatus() != EStatus::ePending) {
                // Closes the connecting pop-up for both outcomes, so that the error message below
                // does not compete with it.
                SubStatePopupForceClose();
                if (lobby->SetDisplayNameGetStatus() == EStatus::eSuccess) {
                    // The name the server returned is stored, not the one that was requested, so
                    // both sides hold the same name.
                    Engine::SetPlayerName(lobby->SetDisplayNameGetDisplayNameReturned());
                    // This login type marks the name as not yet chosen; ConnectGoToDestination
                    // sends such a player to the name builder instead of the requested screen.
                    Engine::SetLoginType(Engine::ELoginTypes::eDefaultName);
                    ClearChangeNameFlags();
                    Log::Info("frontend: the default name is set");
                    // From here a new identity takes the same steps as a known one.
                    SetSubState(ESubStates::eConnectingToServer_GoingToOnline_WaitingForInitialConnectDataResponse,
                                false);
                } else {
                    SubStatePopUpStdOKTrigger("Unknown error creating default name", EMessageBoxSizes::eAutoSize,
                                              ESubStates::eConnectingToServer_NewLogin_SetDefaultDisplayNameFailedMessageOn);
                }
            }
            break;

        case ESubStates::eConnectingToServer_NewLogin_SetDefaultDisplayNameFailedMessageOn:
        case ESubStates::eConnectingToServer_Login_NoInternetMessageOn:
        case ESubStates::eConnectingToServer_GoingToOnline_NoInternetMessageOn:
            // These messages lead back to the main menu on OK. Until then the sub-state simply
            // stays.
            if (SubStatePopupStdOkHasBeenPressed()) {
                SetState(EStates::eMainMenu);
            }
            break;

        // ---- Known identity ----
        case ESubStates::eConnectingToServer_GoingToOnline_Start:
            // Differs from the new-identity start in the waiting sub-state and the message only;
            // the identity on the device is used as it is.
            if (ConnectStartLobbyService()) {
                ActivityMarkerEnable(true);
                SubStatePopUpStdTrigger(d_ConnectingMessage, EMessageBoxSizes::eSmall5Lines,
                                        ESubStates::eConnectingToServer_GoingToOnline_WaitingToConnect);
            } else {
                SubStatePopUpStdOKTrigger("No internet connection!", EMessageBoxSizes::eSmall5Lines,
                                          ESubStates::eConnectingToServer_GoingToOnline_NoInternetMessageOn);
            }
            break;

        case ESubStates::eConnectingToServer_GoingToOnline_WaitingToConnect:
            if (timedOut) {
                ConnectTimeout("Timeout-GoingToOnline_WaitingToConnect",
                               "ERROR!##Connection timed out trying to connect to server",
                               ESubStates::eConnectingToServer_GoingToOnline_TimeoutMessageOn);
            } else if (LinkFullyConnected()) {
                m_NetworkDisconnectWhenAllMessagesSentFlag = false;
                if (ServerIsOnline()) {
                    // The user-info request itself is sent by ConnectSubStateEntry for this
                    // sub-state, which is why no lobby call appears here.
                    SetSubState(ESubStates::eConnectingToServer_GoingToOnline_WaitingForInitialConnectDataResponse,
                                false);
                } else {
                    ConnectServerMaintenance(ESubStates::eConnectingToServer_GoingToOnline_ServerMaintainenceMessageOn);
                }
            }
            break;

        case ESubStates::eConnectingToServer_GoingToOnline_WaitingForInitialConnectDataResponse:
            // The deadline comes before the link check in the known-identity steps, the reverse of
            // the new-identity ones. When both have failed, the player sees the time-out message.
            if (timedOut) {
                ConnectTimeout("Timeout-GoingToOnline_WaitingForInitialConnectDataResponse", d_TimedOutMessage,
                               ESubStates::eConnectingToServer_GoingToOnline_TimeoutMessageOn);
            } else if (ProcessGameServerConnected(false) && lobby != nullptr) {
                // The step goes on only when both answers have arrived. A failed user-info request
                // ends it at once, while an achievements request that does not succeed leaves the
                // wait to the deadline.
                if (lobby->SendUserInfoGetStatus() == EStatus::eSuccess &&
                    lobby->AchievementsPending_GetStatus() == EStatus::eSuccess) {
                    Achievement_CheckOnlinePending(lobby->AchievementsPending_GetResults());
                    SetSubState(ESubStates::eConnectingToServer_GoingToOnline_ExistingUserWaitingForDisplayNameValidCheck,
                                false);
                } else if (lobby->SendUserInfoGetStatus() == EStatus::eFailure) {
                    // The time-out message sub-state is reused for its exit: OK there reaches the
                    // default branch, which disconnects and returns to the main menu.
                    ConnectOnlineIDCheckFailed(ESubStates::eConnectingToServer_GoingToOnline_TimeoutMessageOn);
                }
            }
            break;

        case ESubStates::eConnectingToServer_GoingToOnline_ExistingUserWaitingForDisplayNameValidCheck:
            if (timedOut) {
                ConnectTimeout("Timeout-GoingToOnline_ExistingUserWaitingForDisplayNameValidCheck", d_TimedOutMessage,
                               ESubStates::eConnectingToServer_GoingToOnline_TimeoutMessageOn);
            } else if (ProcessGameServerConnected(false) && lobby != nullptr &&
                       lobby->DisplayNameValidGetStatus() != EStatus::ePending) {
                // Asks for the verdict only once the request is no longer pending.
                ConnectDisplayNameVerdict(lobby->DisplayNameValidGet());
            }
            break;

        case ESubStates::eConnectingToServer_GoingToOnline_DisplayNameRejectedMessageOn:
        case ESubStates::eConnectingToServer_GoingToOnline_DisplayNameBlockedMessageOn:
            if (SubStatePopupStdOkHasBeenPressed()) {
                // Stored before the switch, so a player who leaves the name builder without a new
                // name is sent there again after the next login.
                StoreBool("SettingChangeNameRequired", true);
                SetState(EStates::eNameBuilder);
            }
            break;

        case ESubStates::eConnectingToServer_GoingToOnline_ExistingUserWaitingForOnlineStatusToBeSet:
            if (timedOut) {
                ConnectTimeout("Timeout-GoingToOnline_ExistingUserWaitingForOnlineStatusToBeSet", d_TimedOutMessage,
                               ESubStates::eConnectingToServer_GoingToOnline_TimeoutMessageOn);
            } else if (ProcessGameServerConnected(false) && Engine::ms_NetworkBase != nullptr &&
                       Engine::ms_NetworkBase->OnlineStatusSetGetStatus() == EStatus::eSuccess) {
                // Only success leads out of this step; any other status keeps waiting until the
                // deadline. The returned name is taken before the destination is chosen, so the
                // next screen starts with the current name.
                SubStatePopupForceClose();
                ConnectTakeReturnedDisplayName();
                ConnectGoToDestination();
            }
            break;

        case ESubStates::eConnectingToServer_Login_NewUserCreationErrorMessageOn:
        case ESubStates::eConnectingToServer_GoingToOnline_AccountCorruptedMessageOn:
            if (SubStatePopupStdOkHasBeenPressed()) {
                // With the login type reset, the next attempt clears the stored id and hash in
                // OnlineConnectToGameServer and asks for a new identity.
                Engine::SetLoginType(Engine::ELoginTypes::eNotSet);
                ClearChangeNameFlags();
                SetState(EStates::eMainMenu);
            }
            break;

        // The range test relies on the order of the enumeration: sub-states of this flow have to
        // stay between the two limits, or OK on their message would do nothing here. Time-out and
        // maintenance messages end in this branch.
        default:
            // The network-error exit: every other sub-state of the range ends here on OK.
            if (m_eSubStateCurrent >= ESubStates::eConnectingToServer_NewLogin_Start &&
                m_eSubStateCurrent <= ESubStates::eConnectingToServer_GoingToOnline_AccountCorruptedMessageOn &&
                SubStatePopupStdOkHasBeenPressed()) {
                // The reason names the sub-state, so it has to be built before SetState moves away
                // from it.
                DisconnectFromGameServer(EReasons::eNetworkError,
                                         std::string("ConnectingToServer-SubState-") + GetSubStateName(m_eSubStateCurrent));
                SetState(EStates::eMainMenu);
            }
            break;
    }
}

// Sorts the server's answer into three ways on: a valid name continues the login, a rejected or
// blocked one leads to the name builder with the identity kept, and the remaining results give the
// identity up.
void GUIController::ConnectDisplayNameVerdict(NetworkLobby::EDisplayNameValidResult eResult) {
    using EResult = NetworkLobby::EDisplayNameValidResult;
    NetworkBase* link = Engine::ms_NetworkBase;
    // Without a link nothing is sent, and the following sub-state then ends by its deadline. The
    // lambda takes the name as a parameter because the smoke test sends an empty one.
    const auto setOnlineStatus = [link](const std::string& displayName) {
        if (link != nullptr) {
            link->OnlineStatusSet(Engine::GetOnlineUniqueID(), displayName, Engine::GetRank(), d_NoCompetitionName);
        }
    };
    switch (eResult) {
        case EResult::eOk:
            Log::Info("frontend: the display name is valid");
            setOnlineStatus(Engine::GetPlayerName());
            // The status request goes out just above, so this sub-state has only to wait for its
            // answer.
            SetSubState(ESubStates::eConnectingToServer_GoingToOnline_ExistingUserWaitingForOnlineStatusToBeSet, false);
            return;
        case EResult::eDisplayNameRejected:
            Log::Info("frontend: the server rejected the display name");
            SubStatePopupForceClose();
            SubStatePopUpStdOKTrigger("The server has rejected your Online Name###You will need to enter a new name",
                                      EMessageBoxSizes::eMedium,
                                      ESubStates::eConnectingToServer_GoingToOnline_DisplayNameRejectedMessageOn);
            return;
        case EResult::eDisplayNameBlocked:
            Log::Info("frontend: the server blocked the display name");
            SubStatePopupForceClose();
            SubStatePopUpStdOKTrigger("Your Online Name has been blocked###You will need to enter a new name",
                                      EMessageBoxSizes::eMedium,
                                      ESubStates::eConnectingToServer_GoingToOnline_DisplayNameBlockedMessageOn);
            return;
        case EResult::eDisplayNameMismatch:
            // A smoke test goes on despite a name mismatch and sends an empty name. In normal
            // running a mismatch falls through to the account-corrupted exit.
            if (Engine::GetSmokeTestActive()) {
                setOnlineStatus("");
                SetSubState(ESubStates::eConnectingToServer_GoingToOnline_ExistingUserWaitingForOnlineStatusToBeSet,
                            false);
                return;
            }
            break;
        case EResult::eUniqueIDInvalid:
        case EResult::ePasswordMismatch: break;
    }
    // A definite verdict on the stored identity: the next connection starts a new one (the id and
    // hash stay stored until then).
    Engine::SetLoginType(Engine::ELoginTypes::eNotSet);
    // The flags belong to the identity that is being given up; left set, they would send its
    // successor to the name builder.
    ClearChangeNameFlags();
    // Results that reach this point are an invalid id, a wrong password or a name mismatch, so the
    // last text needs no test of its own.
    const char* reason = eResult == EResult::eUniqueIDInvalid   ? "UniqueIDInvalid"
                         : eResult == EResult::ePasswordMismatch ? "PasswordMismatch"
                                                                 : "DisplayNameMismatch";
    ConnectAccountCorruptedExit(reason);
}

// Takes over the name that came back with the online status. The caller must have made sure that
// ms_NetworkBase exists, as the online-status step does; it is not tested here.
void GUIController::ConnectTakeReturnedDisplayName() {
    const std::optional<std::string>& returned = Engine::ms_NetworkBase->OnlineStatusSetGetDisplayNameEncryptedReturned();
    if (!returned || returned->empty()) {
        return;
    }
    // The name arrives enciphered. If it cannot be decrypted, the stored name stays and the panel
    // is not refreshed.
    const std::optional<std::string> displayName =
        ZanthServerLib::EncryptDecrypt::DecryptBase64(*returned, GlobalsGame::GetServerKeys().d_DisplayNameKey);
    if (displayName) {
        Engine::SetPlayerName(*displayName);
        if (m_MainPanel != nullptr) {
            m_MainPanel->PlayersNameRefresh(std::nullopt);
        }
    }
}

// Last step of the login. Choosing a name takes precedence over the purpose stored by
// OnlineConnectToGameServer, so a player who set out to fetch a PIN but still has the default name
// lands in the name builder.
void GUIController::ConnectGoToDestination() {
    const Engine::ELoginTypes eLoginType = Engine::GetLoginType();
    const bool changeName = StoredBool("SettingChangeNameRequested") || StoredBool("SettingChangeNameRequired");
    // A default name is enough on its own. With another login type one of the two flags has to be
    // set, and eNotSet does not count even then.
    if (eLoginType == Engine::ELoginTypes::eDefaultName ||
        (eLoginType != Engine::ELoginTypes::eNotSet && changeName)) {
        Log::Info("frontend: online; the name is still to be chosen");
        SetState(EStates::eNameBuilder);
        return;
    }
    Log::Info(std::string("frontend: online; on to ") + ConnectPurposeName(m_eConnectToGameServerType));
    switch (m_eConnectToGameServerType) {
        case EConnectToGameServerTypes::eGoToOnlineMainMenu: SetState(EStates::eOnline_MainMenu); break;
        case EConnectToGameServerTypes::eGotoDeleteAccount:
            // The state is set first and its sub-state second, because the sub-state belongs to
            // the screen being entered.
            SetState(EStates::eConsentScreenSettings);
            SetSubState(ESubStates::eConsent_DeleteAccount_Start, false);
            break;
        case EConnectToGameServerTypes::eGotoFetchOnlinePINFromServer:
            // The settings screen's step comes with the settings flow; the sub-state is entered as
            // that flow expects it.
            SetState(EStates::eSettings);
            SetSubState(ESubStates::eSettings_ShowOnlinePinGettingPINFromServer, false);
            break;
    }
}

// ---- The link watchdog ----

bool GUIController::ProcessGameServerConnected(bool doServerMaintenanceCheck) {
    // The server-info object is tested separately because ServerIsOnline also returns false when
    // it is missing, which would be reported as maintenance. The connect steps pass false and skip
    // this check, having made their own once the link was up.
    if (doServerMaintenanceCheck && Engine::ms_NetworkServerInfo != nullptr && !ServerIsOnline()) {
        Log::Info("frontend: the server went into maintenance");
        SubStatePopupForceClose();
        StatePopupForceClose();
        ShowNetworkErrorDisconnectAllAndSetState(d_ServerMaintenanceMessage, EReasons::eNetworkError,
                                                 "ServerMaintainence", EStates::eMainMenu);
        return false;
    }
    NetworkBase* link = Engine::ms_NetworkBase;
    // With no link, or with another network type such as Bluetooth, there is no game-server
    // connection to watch, so the caller may go on.
    if (link == nullptr || Engine::GetNetworkType() != Engine::NetworkTypes::ZanthGameServer) {
        return true;
    }
    // Only the plain not-connected state counts as lost. A link that is still being set up passes,
    // as long as there is internet.
    const bool notConnected = link->IsConnectedToServer() == NetworkBase::EConnectedStates::eNotConnected;
    const bool internet = InternetAllowingShortInterruptions();
    if (!notConnected && internet) {
        return true;
    }
    // Pop-ups of the interrupted step are closed before either exit, so that none stays over the
    // main menu or the error message.
    SubStatePopupForceClose();
    StatePopupForceClose();
    // A negative time means that no pause is recorded. With a pause at 100 and a limit of 20, a
    // loss noticed at 121 takes this branch and one at 120 does not. The mark is reset to -1, so
    // the same pause is not counted for a later loss.
    if (m_ApplicationPausedRealTime >= 0.0f &&
        Engine::ms_TimeUpdateStartTimeReal - m_ApplicationPausedRealTime > d_PausedTimeShort) {
        Log::Info("frontend: the link was lost after too long in the background");
        m_ApplicationPausedRealTime = -1.0f;
        // A long pause explains the loss, so the player goes straight to the main menu without the
        // error pop-up, the event or the crash log.
        DisconnectFromGameServer(EReasons::eNetworkError, "Game_InBackgroundTooLong");
        SetState(EStates::eMainMenu);
        return false;
    }
    std::string message;
    // The reason and message are read before the disconnects below, which bring in a reason of
    // their own.
    const EReasons eReason = link->GetReasonForDisconnect(message);
    std::string reasonText;
    // The two causes are joined without a separator: a lost link during an internet outage gives
    // "LostConnection:", the reason name and then "NoInternet". With the link still up, the text
    // is "NoInternet" alone.
    if (notConnected) {
        reasonText = std::string("LostConnection:") + NetworkBase::GetDisconnectReasonName(eReason);
    }
    if (!internet) {
        reasonText += "NoInternet";
    }
    if (reasonText.empty()) {
        reasonText = "Unknown";
    }
    Log::Info("frontend: the link to the game server was lost (" + reasonText + ")");
    RecordEvent2("GameServer-LostConnection-FE1", "Reason", reasonText, "Message", message);
    // Searches the link's message, not the reason text. Only this kind of time-out sends a crash
    // log, and it goes out before the connection is torn down.
    if (message.find("Timeout2") != std::string::npos && Engine::ms_CrashLogger != nullptr) {
        Engine::ms_CrashLogger->SendCrashLogToServer(Engine::GetOnlineUniqueID(), "Disconnect-Timeout2");
    }
    ShowNetworkErrorDisconnectAllAndSetState("ERROR##Lost Connection To GameServer!", EReasons::eNetworkError,
                                             "GameServer-LostConnection-FE", EStates::eMainMenu);
    return false;
}

// Common exit for network errors. It closes the game-server connection, then the link whatever its
// type, then the lobby service, and shows the message last. The state changes when the player
// presses OK, not on return from here.
void GUIController::ShowNetworkErrorDisconnectAllAndSetState(const std::string& errorMessageForModalMessageBox,
                                                             NetworkBase::EDisconnectReasons eDisconnectReason,
                                                             const std::string& reasonMsg,
                                                             EStates eStateToSetAfterModalError) {
    if (Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->PlaySFXOneShot("Disconnect");
    }
    DisconnectFromGameServer(eDisconnectReason, reasonMsg);
    if (Engine::ms_NetworkBase != nullptr) {
        Engine::ms_NetworkBase->Disconnect(eDisconnectReason, reasonMsg);
    }
    if (Engine::ms_NetworkLobby != nullptr) {
        Engine::ms_NetworkLobby->StopLobbyService();
    }
    StatePopUpStdOKTrigger(errorMessageForModalMessageBox, EMessageBoxSizes::eAutoSize, eStateToSetAfterModalError);
}

// Which button was pressed does not matter: closing the pop-up ends the pause held under the name
// "GUIController". The name has to match the one used when pausing.
void GUIController::ChangeDisplayNameCallback(const std::string& buttonName, int popupHandle) {
    (void)buttonName;
    (void)popupHandle;
    if (ms_CurrentScreenView != nullptr) {
        ms_CurrentScreenView->PauseScreen("GUIController", false);
    }
}

// Only resumes the current screen; the stored id is not changed here.
void GUIController::ClearUniqueIDCallback(const std::string& buttonName, int popupHandle) {
    (void)buttonName;
    (void)popupHandle;
    if (ms_CurrentScreenView != nullptr) {
        ms_CurrentScreenView->PauseScreen("GUIController", false);
    }
}

// Lifts the keyboard pause rather than the screen pause, so a screen paused by PauseScreen is not
// resumed by this call.
void GUIController::PopupPasswordNowRequiredOkButtonPressedCallback(const std::string& buttonName, int popupHandle) {
    (void)buttonName;
    (void)popupHandle;
    if (ms_CurrentScreenView != nullptr) {
        ms_CurrentScreenView->KeyboardPause("GUIController", false);
    }
}

}  // namespace zp
