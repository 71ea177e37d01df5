// Display names: the name builder (state eNameBuilder, sub-states 56 to 69) with its name pack,
// the setting of a display name on the lobby, restore by PIN, the typed-name screen and the
// invalid-name messages of the online screens.
#include "frontend/controller/GUIController.h"

#include "app/globals/GameSettings.h"
#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "frontend/controller/FrontEndProfileFlags.h"
#include "frontend_screens/panel/IMainPanelView.h"
#include "online/http/ZanthServerLib.h"
#include "online/lobby/NetworkLobby.h"
#include "platform/codec/TextSplit.h"
#include "platform/files/TextFile.h"
#include "platform/log/Log.h"
#include "platform/scene/Handle.h"
#include "profile/device/StreamingAssetsHelpers.h"
#include "screens/framework/IScreenView.h"
#include "ui/buttons/IButtonView.h"
#include "ui/popups/MessagePopUp.h"

#include <algorithm>
#include <string_view>

namespace zp {

namespace {

using EServerRequestStatus = NetworkBase::EServerRequestStatus;
using ELoginTypes = Engine::ELoginTypes;

constexpr const char* d_ScreenName = "NameBuilder";
constexpr const char* d_TableName = "NameBuilder";
// Both buttons stay hidden until the tables are ready; the skip button is not part of that.
constexpr const char* d_ButtonRandom = "ButtonRandom";
constexpr const char* d_ButtonConfirm = "ButtonConfirm";
constexpr const char* d_ButtonSkip = "ButtonSkip";
// This text is more than a label: the button handler compares the pressed text with it to tell a
// free name from a taken one. Label and comparison must go on using the same constant.
constexpr const char* d_ConfirmSelect = "Select";
constexpr const char* d_ConfirmTaken = "Already Taken";
constexpr const char* d_ConfirmChecking = "Checking....";
// The confirm button's colours: free, taken, waiting for the check.
constexpr int d_ConfirmColourFree = 0;
constexpr int d_ConfirmColourTaken = 1;
constexpr int d_ConfirmColourChecking = 2;
// Added to the engine's time when a check is sent; a reply still pending after that opens the
// time-out message.
constexpr float d_CheckNameExistsTimeoutInSeconds = 20.0f;
// Used both for the new PINs drawn here and for the limit of the PIN keyboard, so a drawn PIN can
// always be typed in full.
constexpr int d_PINLength = 6;
constexpr const char* d_PopUpKeyboard = "MessageKeyboard00";
constexpr const char* d_ConnectingText = "Connecting to server...";
constexpr const char* d_NameInUseText = "Name already in use##Please try again";
constexpr const char* d_RestoreFailedText =
    "ERROR: Restore failed!!##Make sure PIN entered is correct for the Name selected";

// A shortcut that can return null. Callers turn a missing lobby into a status or skip the request;
// code that reads a reply relies on a success status being possible only with a lobby.
NetworkLobby* Lobby() { return Engine::ms_NetworkLobby; }

// Both requests to change the name are settled by any successful new name, so they are cleared
// together, after a restore as well as after a name was set.
void ClearChangeNameFlags() {
    FrontEndProfileFlags::Set("Global", "SettingChangeNameRequested", false);
    FrontEndProfileFlags::Set("Global", "SettingChangeNameRequired", false);
}

// "{0}", "{1}" ... replaced by the values in order.
std::string Format(std::string text, const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string marker = "{" + std::to_string(i) + "}";
        // The search goes on behind the inserted value, so a value that contains its own marker
        // does not loop for ever. "{0}-{1}" with "x" and "y" first becomes "x-{1}", then "x-y"; a
        // marker that occurs twice is replaced twice.
        for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + values[i].size())) {
            text.replace(at, marker.size(), values[i]);
        }
    }
    return text;
}

// The words of a text between single spaces, empty words kept ("a  b" has three).
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    for (const std::string_view word : TextSplit::Split(text, ' ')) {
        // The split gives views into the text, so each word is copied and stays valid after the
        // text is gone.
        words.emplace_back(word);
    }
    return words;
}

// An index outside the list, such as the -1 of a table without a line, gives an empty part. The
// fallback is static because a reference is returned and has to outlive the call.
const std::string& PartAt(const std::vector<std::string>& parts, int index) {
    static const std::string none;
    return index >= 0 && index < static_cast<int>(parts.size()) ? parts[static_cast<std::size_t>(index)] : none;
}

}  // namespace

// ---- The name pack ----

GUIController::NameBuilderNamePack GUIController::NameBuilderNamePackFromText(std::string_view csvText) {
    // Turns rows into three lists by column. The rows "Red,Fox,12" and ",Cat," give {Red}, {Fox,
    // Cat} and {12}: blank cells are skipped, so the lists may differ in length and an index
    // counts within its own list, not by row.
    NameBuilderNamePack pack;
    for (const StreamingAssetsHelpers::Row& row : StreamingAssetsHelpers::LoadCSV(csvText)) {
        // The double limit lets short rows stop early and ignores columns beyond the pack's lists.
        for (std::size_t k = 0; k < pack.m_NamePackParts.size() && k < row.size(); ++k) {
            const std::string_view part = ZanthUtils::Trim(row[k]);
            if (!part.empty()) {
                pack.m_NamePackParts[k].emplace_back(part);
            }
        }
    }
    return pack;
}

// An unreadable file gives no pack instead of an empty one, so the caller can leave its list of
// packs empty.
std::optional<GUIController::NameBuilderNamePack> GUIController::NameBuilderNamePackLoad(
    const std::string& dataFolderFile) {
    const std::optional<std::string> text = TextFile::Read(GameSettings::ShippedDataFolder() / dataFolderFile);
    if (!text) {
        Log::Error("frontend: the name pack \"" + dataFolderFile + "\" cannot be read");
        return std::nullopt;
    }
    return NameBuilderNamePackFromText(*text);
}

// Callers need no check of their own: without a pack they get a static one with empty lists. A
// reference to a loaded pack lasts only until NameBuilder_Enter clears the packs again.
const GUIController::NameBuilderNamePack& GUIController::NameBuilder_GetCurrentNamePack() const {
    static const NameBuilderNamePack empty;
    return m_NameBuilder_NamePacks.empty() ? empty : m_NameBuilder_NamePacks.front();
}

// ---- Entry and the screen's tick ----

void GUIController::NameBuilder_Enter() {
    // Old packs go first, so a failed load leaves no names from an earlier visit behind.
    m_NameBuilder_NamePacks.clear();
    if (m_NamePacks.empty()) {
        Log::Warning("frontend: the scene lists no name pack; the name builder's lists are empty");
    } else if (std::optional<NameBuilderNamePack> pack = NameBuilderNamePackLoad(m_NamePacks.front())) {
        // Only the first pack listed by the scene is loaded, which is also the one
        // NameBuilder_GetCurrentNamePack returns.
        m_NameBuilder_NamePacks.push_back(std::move(*pack));
    }
    const NameBuilderNamePack& pack = NameBuilder_GetCurrentNamePack();
    Log::Info("frontend: name builder with " + std::to_string(pack.m_NamePackParts[0].size()) + ", " +
              std::to_string(pack.m_NamePackParts[1].size()) + " and " +
              std::to_string(pack.m_NamePackParts[2].size()) + " name parts");
    // With these flags down, the choosing step shows the buttons again once the tables are ready
    // and displays the answer for the first name at rest.
    m_NameBuilder_ButtonsShown = false;
    m_NameBuilder_CheckAnswerShown = false;
    if (IScreenView* screen = GetScreenViewCurrent()) {
        for (const char* name : {d_ButtonRandom, d_ButtonConfirm}) {
            if (IButtonView* button = screen->ButtonGetFromName(name)) {
                button->SetVisible(false);
            }
        }
        // Table k gets list k in unchanged order. The line number a table reports is later used
        // directly as an index into the same list, so the tables must not sort or filter these
        // entries.
        for (int k = 0; k < static_cast<int>(pack.m_NamePackParts.size()); ++k) {
            screen->TableSetTableParameters(d_TableName, pack.m_NamePackParts[static_cast<std::size_t>(k)], k);
        }
    }
    m_NameBuilder_OriginalName = Engine::GetPlayerName();
    // Makes the first resting position count as not yet checked.
    m_NameBuilder_CheckExistsDoneFlag = false;
}

// One step per frame, chosen by the sub-state. Adding a name runs from the lobby's add to setting
// the display name, a success message and a reconnect; a taken name runs from the question through
// the PIN to the restore reply. Errors lead back to choosing or, when the connection is in doubt,
// out to the main menu.
void GUIController::ProcessScreen_NameBuilder() {
    switch (m_eSubStateCurrent) {
        case ESubStates::eNone: NameBuilder_ProcessChoosing(); break;

        case ESubStates::eNameBuilder_WaitingForRandomName: NameBuilder_ProcessRandomName(); break;

        case ESubStates::eNameBuilder_WaitingForNameToAddGameServer: {
            NetworkLobby* lobby = Lobby();
            if (lobby != nullptr && lobby->NameBuilder_Add_GetStatus() == EServerRequestStatus::eSuccess) {
                // A successful request only means that the lobby has answered; whether the name
                // was added is a separate question. An answer with no add is shown as a name in
                // use.
                if (!lobby->NameBuilder_Add_WasAddSuccessful()) {
                    Log::Info("frontend: name builder: the lobby did not add the name");
                    // The waiting pop-up has no button to end it, so it is closed before the error
                    // message takes its place.
                    SubStatePopupForceClose();
                    SubStatePopUpStdOKTrigger(d_NameInUseText, EMessageBoxSizes::eAutoSize,
                                              ESubStates::eNameBuilder_ErrorAddingNameMessageOn);
                } else {
                    // The name is now reserved, but the player does not bear it yet. The second
                    // request sets it as display name, with no approval needed, and the next
                    // sub-state waits for that reply.
                    NetworkSetDisplayNameOnServerWithPasswordTrigger(
                        m_NameBuilder_NameSelected, FrontEndProfileFlags::Get("Global", "SettingChangeNameRequested"), false, "");
                    SetSubState(ESubStates::eNameBuilder_WaitingForDisplayNameToBeSetOnGameServer, false);
                }
            } else if (Engine::ms_TimeUpdateStartTime > m_TimeoutTime) {
                // The add has no answer of its own but success: without one the wait would never end.
                Log::Info("frontend: name builder: the add-name request timed out");
                SubStatePopupForceClose();
                SubStatePopUpStdOKTrigger(d_NameInUseText, EMessageBoxSizes::eAutoSize,
                                          ESubStates::eNameBuilder_ErrorAddingNameMessageOn);
            }
            break;
        }

        case ESubStates::eNameBuilder_WaitingForDisplayNameToBeSetOnGameServer:
            // The reply is looked at only while the game server connection holds; otherwise the
            // connection check deals with the frame.
            if (ProcessGameServerConnected(false)) {
                // Existing, rejected and failed all share one sub-state here, whose OK leaves for
                // the main menu.
                SetDisplayName_Tick(ELoginTypes::eNameBuilder, ESubStates::eNameBuilder_SuccessAddingNameMessageOn,
                                    ESubStates::eNameBuilder_ErrorSettingDisplayNameOnServer,
                                    ESubStates::eNameBuilder_ErrorSettingDisplayNameOnServer,
                                    ESubStates::eNameBuilder_ErrorSettingDisplayNameOnServer);
            }
            break;

        // These errors leave the connection usable, so OK returns to the tables for another try.
        case ESubStates::eNameBuilder_ErrorAddingNameMessageOn:
        case ESubStates::eNameBuilder_ErrorGettingRandomNameBadNameMessageOn:
        case ESubStates::eNameBuilder_RestoreFailed_MessageBoxOn:
            if (SubStatePopupStdOkHasBeenPressed()) {
                SetSubState(ESubStates::eNone, false);
            }
            break;

        case ESubStates::eNameBuilder_ErrorSettingDisplayNameOnServer:
        case ESubStates::eNameBuilder_ErrorCheckingNameExistsTimeoutMessageOn:
        case ESubStates::eNameBuilder_ErrorGettingRandomNameExistsTimeoutMessageOn:
            if (SubStatePopupStdOkHasBeenPressed()) {
                // The reason is built before the state changes, because it contains the name of
                // the current sub-state.
                const std::string reason = std::string("NameBuilder-SubState-") + GetSubStateName(m_eSubStateCurrent);
                Log::Info("frontend: name builder: network-error exit (" + reason + ")");
                // The server did not answer as needed, so the connection is given up before the
                // main menu is entered.
                DisconnectFromGameServer(NetworkBase::EDisconnectReasons::eNetworkError, reason);
                SetState(EStates::eMainMenu);
            }
            break;

        case ESubStates::eNameBuilder_SuccessAddingNameMessageOn:
            if (SubStatePopupStdOkHasBeenPressed()) {
                NameBuilder_ReconnectWithNewName();
            }
            break;

        case ESubStates::eNameBuilder_AlreadyTaken_MessageBoxOn:
            // Cancel goes back to choosing. OK means the player claims the taken name as their own
            // and goes on to the PIN.
            if (SubStatePopupStdCancelHasBeenPressed()) {
                SetSubState(ESubStates::eNone, false);
            } else if (SubStatePopupStdOkHasBeenPressed()) {
                // Clears what was typed in an earlier attempt; otherwise pressing OK without
                // typing would send the old PIN again.
                m_MessagePopupKeyboardText.clear();
                const int handle =
                    SubStatePopUpStdTrigger(EPopUpTypes::eNumericKeyboard, "Enter Online PIN",
                                            EMessageBoxSizes::eDontAlter, ESubStates::eNameBuilder_EnterPIN_MessageBoxOn);
                if (Engine::ms_MessagePopupHandler != nullptr) {
                    // The form is fetched by its handle after the trigger and may be missing. The
                    // length limit and the text callback need the form; the sub-state has changed
                    // either way.
                    if (const std::shared_ptr<MessagePopUpForm> form =
                            Engine::ms_MessagePopupHandler->GetMessagePopUpForm(handle)) {
                        form->Keyboard_SetMaxCharacters(d_PopUpKeyboard, d_PINLength, 0);
                        // The callback holds a Handle instead of the bare pointer, since the
                        // pop-up can outlive the controller. When the controller is gone, Get
                        // returns null and the text is dropped.
                        form->Keyboard_AddValueChangedCallback(
                            d_PopUpKeyboard, [controller = Handle<GUIController>(this)](const std::string& keyboardName,
                                                                                        const std::string& text) {
                                if (GUIController* alive = controller.Get()) {
                                    alive->MessagePopupKeyboardTextChanged(keyboardName, text);
                                }
                            });
                    }
                }
            }
            break;

        case ESubStates::eNameBuilder_EnterPIN_MessageBoxOn:
            if (SubStatePopupStdCancelHasBeenPressed()) {
                SetSubState(ESubStates::eNone, false);
            } else if (SubStatePopupStdOkHasBeenPressed()) {
                NameBuilder_SendRestoreRequest();
            }
            break;

        case ESubStates::eNameBuilder_EnterPIN_WaitingForRestoreReplyFromServer: NameBuilder_ProcessRestoreReply(); break;

        // The restore has already replaced the identity by now; OK only leaves the screen.
        case ESubStates::eNameBuilder_RestoreSucceeded_MessageBoxOn:
            if (SubStatePopupStdOkHasBeenPressed()) {
                SetState(EStates::eMainMenu);
            }
            break;

        default: break;
    }
}

// Runs while no sub-state is on. Moving tables make the check stale, the first frame at rest sends
// one question to the lobby, and the following frames wait for the reply and show it once.
void GUIController::NameBuilder_ProcessChoosing() {
    IScreenView* screen = GetScreenViewCurrent();
    // Until the first table is displayed, a line number would mean nothing, so neither the buttons
    // nor the check start.
    if (screen == nullptr || !screen->IsTableDisplayedAndReady(0)) {
        return;
    }
    IButtonView* confirm = screen->ButtonGetFromName(d_ButtonConfirm);
    // Done once per visit, in the first frame in which the table is ready.
    if (!m_NameBuilder_ButtonsShown) {
        m_NameBuilder_ButtonsShown = true;
        for (const char* name : {d_ButtonRandom, d_ButtonConfirm}) {
            if (IButtonView* button = screen->ButtonGetFromName(name)) {
                button->SetVisible(true);
            }
        }
    }
    int lines[3] = {-1, -1, -1};
    // As long as one table moves, the name is not settled: the confirm button is blocked and both
    // flags are dropped. That makes each new stop ask the lobby again, even when the tables come
    // to rest on the same name.
    if (!NameBuilderGetSelectorsStationary(lines[0], lines[1], lines[2])) {
        if (confirm != nullptr) {
            confirm->SetClickableState(false, true);
            confirm->SetMaterialColour(d_ConfirmColourChecking, 0, 0);
            confirm->SetText(d_ConfirmChecking, 0);
        }
        m_NameBuilder_CheckExistsDoneFlag = false;
        m_NameBuilder_CheckAnswerShown = false;
        return;
    }
    const NameBuilderNamePack& pack = NameBuilder_GetCurrentNamePack();
    const std::string& part1 = PartAt(pack.m_NamePackParts[0], lines[0]);
    const std::string& part2 = PartAt(pack.m_NamePackParts[1], lines[1]);
    const std::string& part3 = PartAt(pack.m_NamePackParts[2], lines[2]);
    if (!m_NameBuilder_CheckExistsDoneFlag) {
        // Set before the request, so the frames that follow wait for this reply instead of sending
        // the question again.
        m_NameBuilder_CheckExistsDoneFlag = true;
        m_NameBuilder_CheckAnswerShown = false;
        if (NetworkLobby* lobby = Lobby()) {
            lobby->NameBuilder_CheckNameExists(part1, part2, part3);
        }
        if (confirm != nullptr) {
            confirm->SetClickableState(false, true);
            confirm->SetText(d_ConfirmChecking, 0);
        }
        // The limit is kept apart from m_TimeoutTime because the wait happens inside the choosing
        // step, without a sub-state of its own.
        m_NameBuilder_CheckExistsTimeoutTime = Engine::ms_TimeUpdateStartTime + d_CheckNameExistsTimeoutInSeconds;
        Log::Info("frontend: name builder: asked whether \"" + part1 + " " + part2 + " " + part3 + "\" is taken");
        return;
    }
    const NetworkLobby* lobby = Lobby();
    const EServerRequestStatus status =
        lobby != nullptr ? lobby->NameBuilder_CheckExists_GetStatus() : EServerRequestStatus::eFailure;
    // Only a pending reply keeps the step waiting. The time-out message changes the sub-state, so
    // this step does not run again and the message is opened once.
    if (status == EServerRequestStatus::ePending) {
        if (Engine::ms_TimeUpdateStartTime > m_NameBuilder_CheckExistsTimeoutTime) {
            SubStatePopUpStdOKTrigger("ERROR!##Timed out check if name already used", EMessageBoxSizes::eSmall5Lines,
                                      ESubStates::eNameBuilder_ErrorCheckingNameExistsTimeoutMessageOn);
        }
        return;
    }
    // The answer stays on the button until a table moves; without this the panel and the button
    // would be set again in each frame.
    if (m_NameBuilder_CheckAnswerShown) {
        return;
    }
    m_NameBuilder_CheckAnswerShown = true;
    const bool taken = status == EServerRequestStatus::eExists;
    Log::Info(std::string("frontend: name builder: the name is ") + (taken ? "taken" : "free"));
    if (confirm != nullptr) {
        confirm->SetMaterialColour(taken ? d_ConfirmColourTaken : d_ConfirmColourFree, 0, 0);
        // The button becomes clickable for a taken name too: its text then leads to the restore by
        // PIN instead of to the add.
        confirm->SetClickableState(true, false);
        confirm->SetText(taken ? d_ConfirmTaken : d_ConfirmSelect, 0);
    }
    if (m_MainPanel != nullptr) {
        // The panel previews the candidate with the last two parts joined: "Red", "Fox" and "12"
        // show as "Red Fox12". The name used for requests keeps a space between all three.
        m_MainPanel->PlayersNameRefresh(part1 + " " + part2 + part3);
    }
}

void GUIController::NameBuilder_ProcessRandomName() {
    const NetworkLobby* lobby = Lobby();
    // Without a lobby the status reads as not started, so this wait ends through the time-out and
    // not as an immediate failure.
    const EServerRequestStatus status =
        lobby != nullptr ? lobby->NameBuilder_RandomName_GetStatus() : EServerRequestStatus::eNotStarted;
    if (status == EServerRequestStatus::eSuccess) {
        std::vector<std::string> parts;
        for (const std::optional<std::string>& part : lobby->NameBuilder_RandomName_GetName()) {
            // A missing part becomes an empty text. The pack stores no empty parts, so the search
            // below fails and the bad-name message appears.
            parts.push_back(part.value_or(std::string()));
        }
        std::array<int, 3> indexes{};
        // All three parts are looked up before a table is turned, so a name that is only partly
        // known does not leave the tables half moved.
        if (!NameBuilder_ConvertNamePartsToNamePackIndexes(parts, indexes)) {
            Log::Info("frontend: name builder: the random name has a part the pack lacks");
            SubStatePopUpStdOKTrigger("ERROR!##Error(1) getting random name from server",
                                      EMessageBoxSizes::eSmall5Lines,
                                      ESubStates::eNameBuilder_ErrorGettingRandomNameBadNameMessageOn);
            return;
        }
        if (IScreenView* screen = GetScreenViewCurrent()) {
            for (int k = 0; k < static_cast<int>(indexes.size()); ++k) {
                screen->TableSendTableSpecificData(
                    {std::to_string(indexes[static_cast<std::size_t>(k)]), "Speed" + std::to_string(k)}, k);
            }
        }
        Log::Info("frontend: name builder: the tables turn to the random name");
        // Choosing takes over again. The turning tables count as moving there, so the random name
        // is checked like a hand-picked one when they stop.
        SetSubState(ESubStates::eNone, false);
    } else if (status == EServerRequestStatus::eFailure) {
        SubStatePopUpStdOKTrigger("ERROR!##Error(2) getting random name from server", EMessageBoxSizes::eSmall5Lines,
                                  ESubStates::eNameBuilder_ErrorGettingRandomNameBadNameMessageOn);
    } else if (Engine::ms_TimeUpdateStartTime > m_TimeoutTime) {
        SubStatePopUpStdOKTrigger("ERROR!##Timed out getting random name from server", EMessageBoxSizes::eSmall5Lines,
                                  ESubStates::eNameBuilder_ErrorGettingRandomNameExistsTimeoutMessageOn);
    }
}

// Sends two PINs: the one typed by the player, which proves the claim to the name, and a new one
// that replaces it if the restore succeeds.
void GUIController::NameBuilder_SendRestoreRequest() {
    const std::optional<std::string> pinNew = ZanthUtils::GetRandomNumericString(d_PINLength);
    NetworkLobby* lobby = Lobby();
    // Without a new PIN the player could not restore a second time, so nothing is sent and the
    // failure is shown at once.
    if (!pinNew || lobby == nullptr) {
        Log::Error("frontend: name builder: no restore request (no new PIN or no lobby)");
        SubStatePopUpStdOKTrigger(d_RestoreFailedText, EMessageBoxSizes::eSmall5Lines,
                                  ESubStates::eNameBuilder_RestoreFailed_MessageBoxOn);
        return;
    }
    // Held apart from the real restore PIN until the reply is known; a refused restore must leave
    // the valid PIN alone.
    m_RestorePin_PinIfSuccessful = *pinNew;
    // An identity that still has its default name is given up in favour of the restored one. An
    // identity with a chosen name is not marked for deletion.
    const bool deleteCurrent = Engine::GetLoginType() == ELoginTypes::eDefaultName;
    lobby->RestoreUniqueID(NetworkLobby::d_ProductName, Engine::GetOnlineUniqueID(), Engine::GetPasswordHash(),
                           m_NameBuilder_NameSelected, m_MessagePopupKeyboardText, m_RestorePin_PinIfSuccessful,
                           deleteCurrent);
    Log::Info(std::string("frontend: name builder: restore requested for the chosen name") +
              (deleteCurrent ? ", the current id to be deleted" : ""));
    SetSubState(ESubStates::eNameBuilder_EnterPIN_WaitingForRestoreReplyFromServer, false);
}

// Waits for the reply and, on success only, replaces the whole local identity: id, salt, password
// hash, rank, achievements, name, login type and PIN.
void GUIController::NameBuilder_ProcessRestoreReply() {
    const NetworkLobby* lobby = Lobby();
    const EServerRequestStatus status =
        lobby != nullptr ? lobby->RestoreUniqueID_GetStatus() : EServerRequestStatus::eFailure;
    // A request not yet started counts as waiting here too, and the shared time-out ends both
    // cases.
    if (status == EServerRequestStatus::ePending || status == EServerRequestStatus::eNotStarted) {
        if (Engine::ms_TimeUpdateStartTime > m_TimeoutTime) {
            Log::Info("frontend: name builder: the restore timed out");
            SubStatePopUpStdOKTrigger(d_RestoreFailedText, EMessageBoxSizes::eSmall5Lines,
                                      ESubStates::eNameBuilder_RestoreFailed_MessageBoxOn);
        }
        return;
    }
    if (status != EServerRequestStatus::eSuccess) {
        // The identity stays as it was: only a successful restore replaces it.
        Log::Info("frontend: name builder: the restore was refused");
        SubStatePopUpStdOKTrigger(d_RestoreFailedText, EMessageBoxSizes::eSmall5Lines,
                                  ESubStates::eNameBuilder_RestoreFailed_MessageBoxOn);
        return;
    }
    // The success status also proves that the lobby exists, since a missing one was turned into a
    // failure above. Id, salt and hash come from the same reply and belong together.
    Engine::SetUniqueID(lobby->RestoreUniqueID_GetUniqueIDReturned(), lobby->RestoreUniqueID_GetPasswordSaltReturned());
    Engine::SetPasswordHash(lobby->RestoreUniqueID_GetPasswordHashReturned());
    std::string trophiesCS;
    // One call gives both results: the rank is returned and the trophies are written to the text
    // as a comma-separated list.
    const int rank = lobby->RestoreUniqueID_GetRankReturned(trophiesCS);
    Engine::SetRank(rank);
    if (m_MainPanel != nullptr) {
        m_MainPanel->PlayersRankRefresh(false);
    }
    // Rank achievements are brought into line with the restored rank, while the separate trophies
    // in the reply are handled below.
    SetAllRankAcheivements(rank);
    if (!trophiesCS.empty()) {
        std::vector<std::string> trophies;
        for (const std::string_view trophy : TextSplit::Split(trophiesCS, ',')) {
            // Empty entries are skipped: "a,,b" gives two trophies, not three.
            if (!trophy.empty()) {
                trophies.emplace_back(trophy);
            }
        }
        Achievement_CheckOnlinePending(trophies);
    }
    // The name is the one chosen on the tables, as the lobby has just accepted it for this
    // restore.
    Engine::SetPlayerName(m_NameBuilder_NameSelected);
    if (m_MainPanel != nullptr) {
        m_MainPanel->PlayersNameRefresh(std::nullopt);
    }
    Engine::SetLoginType(ELoginTypes::eNameBuilder);
    ClearChangeNameFlags();
    // From here on the new PIN is the valid one. The message below is where the player is told
    // about it, so both use the same stored value.
    Engine::SetOnlineRestorePIN(m_RestorePin_PinIfSuccessful);
    Log::Info("frontend: name builder: identity restored at rank " + std::to_string(rank));
    SubStatePopUpStdOKTrigger(Format("SUCCESS!##Online ID, Rank and#Achievements restored##New Restore/Sync PIN: "
                                     "{0}##You will need this PIN to relink to this account!##(PIN also available "
                                     "from Settings)",
                                     {m_RestorePin_PinIfSuccessful}),
                              EMessageBoxSizes::eAutoSize, ESubStates::eNameBuilder_RestoreSucceeded_MessageBoxOn);
}

// The new name only counts for the server after a fresh connect. The state is entered first and
// the waiting sub-state second, because that sub-state belongs to the connecting state. The
// typed-name screen uses this as well.
void GUIController::NameBuilder_ReconnectWithNewName() {
    SetState(EStates::eConnectingToServer_ReEnter);
    SubStatePopUpStdTrigger(d_ConnectingText, EMessageBoxSizes::eSmall5Lines,
                            ESubStates::eConnectingToServer_GoingToOnline_WaitingForInitialConnectDataResponse);
}

void GUIController::ProcessButtonPresses_NameBuilder(const std::string& buttonPressedName,
                                                     const std::optional<std::string>& buttonPressedText) {
    // While a request or a message is on, presses are ignored, so a second click cannot start
    // another request.
    if (m_eSubStateCurrent != ESubStates::eNone) {
        return;
    }
    NetworkLobby* lobby = Lobby();
    if (buttonPressedName == d_ButtonRandom) {
        if (lobby != nullptr) {
            // The reply is not used here: the sub-state set below polls for it in
            // NameBuilder_ProcessRandomName.
            lobby->NameBuilder_RandomName_Request();
        }
        SetSubState(ESubStates::eNameBuilder_WaitingForRandomName, false);
    } else if (buttonPressedName == d_ButtonConfirm) {
        // Kept for the steps that follow; the add, the setting of the display name and the restore
        // all work with this stored name and do not read the tables again.
        m_NameBuilder_NameSelected = NameBuilder_GetCurrentNameSelected();
        // The text on the pressed button decides, not the last status: "Select" adds the name, and
        // any other text opens the question about the PIN.
        if (buttonPressedText.value_or(std::string()) == d_ConfirmSelect) {
            std::vector<std::string> parts = Words(m_NameBuilder_NameSelected);
            // Makes the three indexes below valid whatever the split gave. "Red Fox 12" gives
            // exactly three words; this relies on pack parts having no space inside, as such a
            // part would be split further and the tail cut off.
            parts.resize(3);
            std::vector<std::string> oldParts = Words(Engine::GetPlayerName());
            // The old name is passed along only when it was itself built from three parts. A
            // default name such as "Player 123" has two words and is replaced by three empty
            // parts.
            if (Engine::GetLoginType() != ELoginTypes::eNameBuilder || oldParts.size() != 3) {
                oldParts.assign(3, std::string());
            }
            if (lobby != nullptr) {
                lobby->NameBuilder_Add_Request(parts[0], parts[1], parts[2], oldParts[0], oldParts[1], oldParts[2]);
            }
            Log::Info("frontend: name builder: adding \"" + m_NameBuilder_NameSelected + "\"");
            SubStatePopUpStdTrigger("Adding name....", EMessageBoxSizes::eSmall5Lines,
                                    ESubStates::eNameBuilder_WaitingForNameToAddGameServer);
        } else {
            std::string text = "Name already taken##If this is your Online ID then enter the PIN to Restore";
            // For a player who came to change the name, the restore does more than expected, so
            // the text adds that the whole identity would change.
            if (FrontEndProfileFlags::Get("Global", "SettingChangeNameRequested") || FrontEndProfileFlags::Get("Global", "SettingChangeNameRequired")) {
                text += "##NOTE: This will change your Online ID not just your Display Name!";
            }
            const int handle = SubStatePopUpStdOKCancelTrigger(text, EMessageBoxSizes::eAutoSize,
                                                               ESubStates::eNameBuilder_AlreadyTaken_MessageBoxOn);
            PopUpSetButtonText(handle, "PopupButtonOK", "Enter PIN");
        }
    } else if (buttonPressedName == d_ButtonSkip) {
        // The choosing step may have put a candidate name on the panel; the refresh without a name
        // takes it off again before leaving.
        if (m_MainPanel != nullptr) {
            m_MainPanel->PlayersNameRefresh(std::nullopt);
        }
        SetState(EStates::eOnline_MainMenu);
    }
}

// ---- The three tables ----

bool GUIController::NameBuilderGetSelectorsStationary(int& lineNumP1, int& lineNumP2, int& lineNumP3) const {
    // All outputs start at -1, so tables that are not reached hold no leftover number. The three
    // lines may be used together only when the result is true.
    lineNumP1 = lineNumP2 = lineNumP3 = -1;
    IScreenView* screen = GetScreenViewCurrent();
    if (screen == nullptr) {
        return false;
    }
    int* lines[3] = {&lineNumP1, &lineNumP2, &lineNumP3};
    for (int k = 0; k < 3; ++k) {
        bool stationary = false;
        *lines[k] = screen->TableGetTableLineAtCentre(k, stationary);
        // One moving table settles the answer, so the rest are not asked and their lines stay at
        // -1.
        if (!stationary) {
            return false;
        }
    }
    return true;
}

// Joins the centre lines of the three tables with single spaces, whether or not the tables are at
// rest. The two separators are there even for missing parts, so splitting the result at spaces
// still gives three words.
std::string GUIController::NameBuilder_GetCurrentNameSelected() const {
    IScreenView* screen = GetScreenViewCurrent();
    const NameBuilderNamePack& pack = NameBuilder_GetCurrentNamePack();
    std::string name;
    for (int k = 0; k < 3; ++k) {
        bool stationary = false;
        const int line = screen != nullptr ? screen->TableGetTableLineAtCentre(k, stationary) : -1;
        name += (k > 0 ? " " : "") + PartAt(pack.m_NamePackParts[static_cast<std::size_t>(k)], line);
    }
    return name;
}

// Finds each part in its own list by exact comparison. A part that is not found, or not given at
// all, gets -1 and makes the result false, but the others are still looked up. For a part listed
// twice the first index is used.
bool GUIController::NameBuilder_ConvertNamePartsToNamePackIndexes(const std::vector<std::string>& nameParts,
                                                                  std::array<int, 3>& namePartIndexes) const {
    const NameBuilderNamePack& pack = NameBuilder_GetCurrentNamePack();
    bool allFound = true;
    for (std::size_t k = 0; k < namePartIndexes.size(); ++k) {
        const std::vector<std::string>& list = pack.m_NamePackParts[k];
        const auto found =
            k < nameParts.size() ? std::find(list.begin(), list.end(), nameParts[k]) : list.end();
        namePartIndexes[k] = found == list.end() ? -1 : static_cast<int>(found - list.begin());
        allFound = allFound && found != list.end();
    }
    return allFound;
}

// ---- Setting the display name ----

void GUIController::NetworkSetDisplayNameOnServerWithPasswordTrigger(const std::string& displayName,
                                                                     bool changingDisplayName, bool requiresApproval,
                                                                     const std::string& preApprovalDisplayName) {
    const std::optional<std::string> pin = ZanthUtils::GetRandomNumericString(d_PINLength);
    NetworkLobby* lobby = Lobby();
    // Nothing is sent and the PIN waiting for a reply stays as it was.
    if (!pin || lobby == nullptr) {
        Log::Error("frontend: no set-display-name request (no new PIN or no lobby)");
        return;
    }
    // Stored with the request, because the reply is handled in a later frame and must show the
    // same PIN that was sent.
    m_RestorePin_PinIfSuccessful = *pin;
    lobby->SetDisplayName(NetworkLobby::d_ProductName, Engine::GetOnlineUniqueID(), displayName,
                          Engine::GetPasswordHash(), changingDisplayName, requiresApproval, preApprovalDisplayName,
                          m_RestorePin_PinIfSuccessful);
    Log::Info("frontend: display name \"" + displayName + "\" sent to the lobby");
}

void GUIController::SetDisplayName_Tick(Engine::ELoginTypes eLoginTypeToSetOnSuccess, ESubStates eSubStateOnSuccess,
                                        ESubStates eSubStateOnFailure, ESubStates eSubStateOnExists,
                                        ESubStates eSubStateOnRejected) {
    const NetworkLobby* lobby = Lobby();
    // A missing lobby reads as a failure, so the player gets a message instead of an endless wait.
    const EServerRequestStatus status =
        lobby != nullptr ? lobby->SetDisplayNameGetStatus() : EServerRequestStatus::eFailure;
    if (status == EServerRequestStatus::ePending) {
        return;
    }
    // Any answer ends the waiting pop-up. It is closed once here, so that each case below can open
    // its own message.
    SubStatePopupForceClose();
    switch (status) {
        case EServerRequestStatus::eRejected:
            Log::Info("frontend: the lobby rejected the display name");
            SubStatePopUpStdOKTrigger("Server rejected that name##Please try a different name",
                                      EMessageBoxSizes::eAutoSize, eSubStateOnRejected);
            break;
        case EServerRequestStatus::eExists:
            Log::Info("frontend: the display name is taken");
            SubStatePopUpStdOKTrigger("Name already taken##Please try a different name", EMessageBoxSizes::eAutoSize,
                                      eSubStateOnExists);
            break;
        case EServerRequestStatus::eSuccess: {
            // The name in the reply is used, not the one sent, so that the local name matches what
            // the server holds.
            const std::string name = lobby->SetDisplayNameGetDisplayNameReturned();
            Engine::SetPlayerName(name);
            if (m_MainPanel != nullptr) {
                m_MainPanel->PlayersNameRefresh(std::nullopt);
            }
            // The caller chooses the login type; the same value also decides below which text is
            // shown.
            Engine::SetLoginType(eLoginTypeToSetOnSuccess);
            ClearChangeNameFlags();
            std::string text;
            // A typed name needs approval and is only queued, so its message speaks of a delay and
            // shows no PIN.
            if (eLoginTypeToSetOnSuccess == ELoginTypes::eEnteredName) {
                text = "Success##Your new Online Name is queued on the server##It may be a few days before your name "
                       "gets updated";
            } else {
                // The PIN drawn for this request becomes the restore PIN only now that the server has it.
                Engine::SetOnlineRestorePIN(m_RestorePin_PinIfSuccessful);
                text = Format("Success##Online name: {0}##New Restore/Sync PIN: {1}##You will need this PIN to relink "
                              "to this account!##(PIN available from Settings)",
                              {Engine::FormatNameBuilderPlayerName(name), m_RestorePin_PinIfSuccessful});
            }
            Log::Info("frontend: display name \"" + name + "\" set");
            SubStatePopUpStdOKTrigger(text, EMessageBoxSizes::eAutoSize, eSubStateOnSuccess);
            break;
        }
        // Takes the failure and each status without a case of its own, so the wait cannot end
        // without a message.
        default:
            Log::Info("frontend: the display name was not set");
            SubStatePopUpStdOKTrigger("ERROR##Failed to set name on server", EMessageBoxSizes::eAutoSize,
                                      eSubStateOnFailure);
            break;
    }
}

// The whole text replaces the stored one at each change, so what is stored when OK is pressed goes
// into the restore request.
void GUIController::MessagePopupKeyboardTextChanged(const std::string& keyboardName, const std::string& textEntered) {
    (void)keyboardName;
    m_MessagePopupKeyboardText = textEntered;
}

// ---- The typed-name screen (no flow enters it) ----

void GUIController::ProcessScreen_Online_EnterName() {
    if (!ProcessGameServerConnected(true)) {
        return;
    }
    switch (m_eSubStateCurrent) {
        case ESubStates::eNone: {
            IScreenView* screen = GetScreenViewCurrent();
            // Waits until the player has finished typing; a text still being edited is not looked
            // at.
            if (screen == nullptr || !screen->KeyboardIsPresent() || !screen->KeyboardEnded()) {
                return;
            }
            const std::optional<std::string> name =
                EnterName_TrimmedIfAllowed(screen->KeyboardGetTypedText(0).value_or(std::string()));
            if (!name) {
                // The name is turned down before any request is sent, and OK on the message
                // returns to the input step.
                SubStatePopUpStdOKTrigger("Only two spaces allowed in an online Name##Please try again",
                                          EMessageBoxSizes::eSmall5Lines,
                                          ESubStates::eOnline_EnterName_ExistsOrRejected);
                return;
            }
            // A typed name is sent as needing approval, together with a name built from the online
            // id to be used before it is approved.
            NetworkSetDisplayNameOnServerWithPasswordTrigger(*name, FrontEndProfileFlags::Get("Global", "SettingChangeNameRequested"),
                                                             true, "Player " + Engine::GetOnlineUniqueID());
            SubStatePopUpStdTrigger("Registering name ....", EMessageBoxSizes::eSmall5Lines,
                                    ESubStates::eOnline_EnterName_WaitingForDisplayNameToBeSent);
            break;
        }
        case ESubStates::eOnline_EnterName_WaitingForDisplayNameToBeSent:
            // A taken and a rejected name share a sub-state, as the player has to type another one
            // in both cases.
            SetDisplayName_Tick(ELoginTypes::eEnteredName, ESubStates::eOnline_EnterName_SuccessMessageOn,
                                ESubStates::eOnline_EnterName_FailureMessageOn,
                                ESubStates::eOnline_EnterName_ExistsOrRejected,
                                ESubStates::eOnline_EnterName_ExistsOrRejected);
            break;
        case ESubStates::eOnline_EnterName_SuccessMessageOn:
            if (SubStatePopupStdOkHasBeenPressed()) {
                NameBuilder_ReconnectWithNewName();
            }
            break;
        case ESubStates::eOnline_EnterName_FailureMessageOn:
        case ESubStates::eOnline_EnterName_ExistsOrRejected:
            if (SubStatePopupStdOkHasBeenPressed()) {
                SetSubState(ESubStates::eNone, false);
            }
            break;
        default: break;
    }
}

// Spaces are counted after trimming, so those at the ends do not matter: " Al Bo Cy " has two and
// passes as "Al Bo Cy", while "a b c d" has three and gives no value. Neighbouring spaces count
// one by one.
std::optional<std::string> GUIController::EnterName_TrimmedIfAllowed(std::string_view typedName) {
    const std::string_view name = ZanthUtils::Trim(typedName);
    if (std::count(name.begin(), name.end(), ' ') > 2) {
        return std::nullopt;
    }
    return std::string(name);
}

// Buttons have no effect on this screen; the end of the keyboard input drives it.
void GUIController::ProcessButtonPresses_Online_EnterName(const std::string& buttonPressedName) {
    (void)buttonPressedName;
}

// ---- The invalid-name messages of the online screens ----

void GUIController::Online_DisplayNameInvalidMessageAndReturnToMainMenu() {
    // This message and the two after it run as a state of their own, not as a sub-state, because
    // they replace the online screen they come from. The main menu is handed over as the state
    // that follows OK.
    StatePopUpStdOKTrigger("Your Display Name is invalid!.##You will need to enter a new one.",
                           EMessageBoxSizes::eAutoSize, EStates::eMainMenu);
}
void GUIController::Online_DisplayNameBlockedMessageAndReturnToMainMenu() {
    StatePopUpStdOKTrigger("Your Display Name has been blocked.##You will need to enter a new one.",
                           EMessageBoxSizes::eAutoSize, EStates::eMainMenu);
}
void GUIController::Online_DisplayNameRejectedMessageAndReturnToMainMenu() {
    StatePopUpStdOKTrigger("The server has rejected your Online Name.##You will need to enter a new name",
                           EMessageBoxSizes::eAutoSize, EStates::eMainMenu);
}

// Rank 1 is not enough; the right begins at rank 2.
bool GUIController::IsRankHighEnoughToHaveCustomDisplayName() const { return Engine::GetRank() > 1; }

// ---- Debugging identities ----
// A built-in credential must not ship: these exist only in builds with the debug controls, and
// their values are settings ("debugIdentity.*"), never part of the code.

#ifdef ZP_DEBUG_CONTROLS
namespace {
// Puts the common prefix in front, so callers name only the last part of the setting, and a
// missing entry comes back as empty text.
std::string DebugSetting(const std::string& name) { return GameSettings::Get("debugIdentity." + name, ""); }
}  // namespace

void GUIController::SetUniqueIDForDebugging() {
    const std::string uniqueID = DebugSetting("uniqueId");
    // Tested before anything is changed, so an incomplete setup keeps the current identity.
    if (uniqueID.empty()) {
        Log::Warning("frontend: no debug identity in the settings");
        return;
    }
    Engine::SetUniqueID(uniqueID, DebugSetting("salt"));
    Engine::SetPasswordHash(DebugSetting("passwordHash"));
    Engine::SetRank(1);
    // The display name is stored encrypted in the settings. If it cannot be decrypted, the
    // identity is still set, with an empty name.
    const std::optional<std::string> name = ZanthServerLib::EncryptDecrypt::DecryptBase64(
        DebugSetting("displayNameEncrypted"), GlobalsGame::GetServerKeys().d_DisplayNameKey);
    Engine::SetPlayerName(name.value_or(std::string()));
    Engine::SetLoginType(ELoginTypes::eNameBuilder);
    Log::Info("frontend: debug identity set");
}

// Chooses between two sets of settings by prefix, for example "debugIdentity.second.uniqueId".
// Unlike SetUniqueIDForDebugging it reads the name in plain form and leaves rank and login type as
// they are.
void GUIController::SetDebugUniqueID(bool useSecond) {
    const std::string prefix = useSecond ? "second." : "first.";
    const std::string uniqueID = DebugSetting(prefix + "uniqueId");
    if (uniqueID.empty()) {
        Log::Warning("frontend: no debug identity in the settings");
        return;
    }
    Engine::SetUniqueID(uniqueID, "");
    Engine::SetPasswordHash(DebugSetting(prefix + "passwordHash"));
    Engine::SetPlayerName(DebugSetting(prefix + "displayName"));
    Log::Info("frontend: debug identity set");
}
#else
// Other builds keep both methods so that callers link without conditions of their own; they change
// nothing and only log.
void GUIController::SetUniqueIDForDebugging() { Log::Warning("frontend: debug identities exist only in debug builds"); }
void GUIController::SetDebugUniqueID(bool useSecond) {
    (void)useSecond;
    Log::Warning("frontend: debug identities exist only in debug builds");
}
#endif

}  // namespace zp
