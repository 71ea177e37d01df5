// The online main menu and the two ways to play a person rather than a competition: a friendly
// game against whoever waits for the same game type, and a buddy game hosted with chosen options
// and joined by the host's unique id. Both wait for their pairing in one wait, which announces the
// opponent and launches the match; after a friendly or buddy match the front end comes back here.
#include "frontend/controller/GUIController.h"

#include "app/globals/ButtonDotSystem.h"
#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "online/http/NetworkServerInfo.h"
#include "online/pairing/OnlineStartInfo_Buddy.h"
#include "online/pairing/OnlineStartInfo_Friendly.h"
#include "platform/codec/NumberText.h"
#include "platform/log/Log.h"
#include "screens/framework/IScreenView.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "ui/buttons/IButtonView.h"
#include "ui/popups/BannerSetTextureInfo.h"
#include "ui/popups/MessagePopUp.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <optional>
#include <string>

namespace zp {

namespace {

using EPairingResults = OnlinePairingController::EPairingResults;
using EPairingStates = OnlinePairingController::EPairingStates;

// These strings must match the button names in the popup and screen layouts, because the controls
// are found by name.
constexpr const char* d_PopupCancel = "PopupButtonCancel";
constexpr const char* d_PopupOK = "PopupButtonOK";
constexpr const char* d_PlayButton = "Button00Play";
// Stands on the Play button when the ID screen opens and comes back when a lookup fails, until a
// later lookup returns a host name.
constexpr const char* d_PlayNotFound = "PLAY : ID not found";
// The two colour values go to SetMaterialColour as its first argument, so they are colour indexes
// and not colours.
constexpr int d_PlayColourNotFound = 0;
constexpr int d_PlayColourFound = 1;

// Asks for fresh server info just before a friendly player or a buddy client moves on to pairing.
// Without a NetworkServerInfo object it does nothing, and the pairing goes ahead regardless.
void ServerInfoRefresh() {
    if (Engine::ms_NetworkServerInfo != nullptr) {
        Engine::ms_NetworkServerInfo->TriggerRequest();
    }
}

// Whether the sub-state's 30 s have passed.
bool SubStateTimedOut(float timeoutTime) { return Engine::ms_TimeUpdateStartTime > timeoutTime; }

}  // namespace

// ---- The start info slot ----

GUIController::OnlineStartInfoSlot::OnlineStartInfoSlot(const OnlineStartInfoSlot& other)
    : std::unique_ptr<OnlineStartInfo_Pool>() {
    *this = other;
}

// A unique_ptr cannot be copied, so this makes the slot copyable by cloning the held object. The
// derived types are tested first and the plain pool type comes last, since a derived object also
// is a pool object and would lose its own part there. A new derived type therefore needs its own
// branch above the last one. The copy constructor starts empty and relies on this operator.
GUIController::OnlineStartInfoSlot& GUIController::OnlineStartInfoSlot::operator=(const OnlineStartInfoSlot& other) {
    // Assigning a slot to itself keeps the held object at its address instead of replacing it with
    // a clone.
    if (this == &other) {
        return *this;
    }
    const OnlineStartInfo_Pool* source = other.get();
    if (source == nullptr) {
        reset();
    } else if (const auto* buddy = dynamic_cast<const OnlineStartInfo_Buddy*>(source)) {
        // The clone is complete before the base assignment releases the old object, so a copy that
        // throws leaves the slot as it was. The base operator is named in full because this
        // class's own operator takes a slot.
        std::unique_ptr<OnlineStartInfo_Pool>::operator=(std::make_unique<OnlineStartInfo_Buddy>(*buddy));
    } else if (const auto* friendly = dynamic_cast<const OnlineStartInfo_Friendly*>(source)) {
        std::unique_ptr<OnlineStartInfo_Pool>::operator=(std::make_unique<OnlineStartInfo_Friendly>(*friendly));
    } else {
        std::unique_ptr<OnlineStartInfo_Pool>::operator=(std::make_unique<OnlineStartInfo_Pool>(*source));
    }
    return *this;
}

bool GUIController::TryConvertIDStrToID(const std::string& idStr, int& id) {
    // A whole decimal integer, blanks around it and a sign allowed, as the integer parse reads it.
    const std::optional<std::int32_t> value = NumberText::ParseInt(idStr);
    // On failure id is set to 0 rather than left alone. A typed 0 gives the same number, so
    // callers have to go by the return value and not by id.
    id = value.value_or(0);
    return value.has_value();
}

// ---- Online main menu ----

void GUIController::ProcessScreen_Online_MainMenu() {
    if (!ProcessGameServerConnected(true)) {
        return;
    }
    if (!m_ChainServerDisconnectWhenAllMessagesSentFlag) {
        (void)Engine::ChainServer_CheckAllDisconnected();
    }
    ButtonDotSystem* counter = GlobalsGame::ms_ButtonDotSystem_OnlineComps_Server.get();
    if (counter == nullptr) {
        return;
    }
    // The dirty state is read before the count is fetched, so a fetch that clears it cannot hide
    // the change.
    const bool wasDirty = counter->isDirty();
    const int count = counter->DotCountTryGet();
    // A marker is set again when the count differs, or when the counter was dirty and has a valid
    // count. With 3 remembered, a 5 updates the marker, and so does a dirty 3. A negative count is
    // remembered but leaves the marker alone; when 3 comes back it differs from the negative value
    // and is shown again.
    const bool changed = count != m_MainMenuDotCount_OnlineComps || (wasDirty && count >= 0);
    m_MainMenuDotCount_OnlineComps = count;
    if (changed && count >= 0) {
        if (IScreenView* screen = GetScreenViewCurrent()) {
            if (IButtonView* button = screen->ButtonGetFromName("Button01Competitions")) {
                button->SetNewMarker(count);
            }
        }
    }
}

// Presses count only while no sub-state is active, so a press cannot change state underneath a
// message. The friendly and buddy branches each put a new start info in the slot, which drops any
// choices left from an earlier visit.
void GUIController::ProcessButtonPresses_Online_MainMenu(const std::string& buttonPressedName) {
    if (m_eSubStateCurrent != ESubStates::eNone) {
        return;
    }
    if (buttonPressedName == "Button01Competitions") {
        // The mode is stored before SetState, so anything that runs on entering the new state
        // already sees it.
        m_PersistentData.m_FrontEndModeCurrent = EFrontEndGameModes::eOnlineCompetitions;
        SetState(EStates::eOnline_Leag_Comp_CompetitionSelect);
    } else if (buttonPressedName == "Button02Friendly") {
        m_PersistentData.m_FrontEndModeCurrent = EFrontEndGameModes::eOnlineFriendly;
        // The object's type carries the choice of way: the later steps work through the pool base
        // class, and the competition name for pairing is made by this object.
        m_OnlineMatchStartInfo = std::make_unique<OnlineStartInfo_Friendly>();
        SetState(EStates::eOnline_Friendly_GameTypeSelect);
    } else if (buttonPressedName == "Button03Buddy") {
        m_PersistentData.m_FrontEndModeCurrent = EFrontEndGameModes::eOnlineBuddy;
        m_OnlineMatchStartInfo = std::make_unique<OnlineStartInfo_Buddy>();
        SetState(EStates::eOnline_Buddy_HostOrClient);
    }
}

// ---- Friendly ----

bool GUIController::TakeOnlineGameTypeChoice(const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed,
                                             const char* way) {
    // The connection is checked on each call, also when nothing was pressed, so a lost connection
    // is noticed while the player is still choosing.
    if (!ProcessGameServerConnected(true)) {
        return false;
    }
    // Without a start info there is nowhere to store the choice, so the press is dropped and the
    // caller stays on its screen.
    if (m_eSubStateCurrent != ESubStates::eNone || !tableLineButtonPressed.has_value() ||
        m_OnlineMatchStartInfo == nullptr) {
        return false;
    }
    // The table line's name carries button flags besides the game type, and they have to come off
    // before the name can be converted.
    m_OnlineMatchStartInfo->SetGameType(
        GlobalsGame::ConvertGameTypeStrToGameType(ZanthUtils::RemoveButtonFlags(tableLineButtonPressed->m_ButtonName)));
    Log::Info(std::string("frontend: ") + way + " game type " +
              GetGameTypeEnumName(m_OnlineMatchStartInfo->GetGameType()));
    // True is returned just for the call that stored a choice. The caller must then change state
    // itself, which lets friendly and buddy share this step and go on to different screens.
    return true;
}

void GUIController::ProcessScreen_Online_Friendly_GameTypeSelect(
    const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed) {
    if (!TakeOnlineGameTypeChoice(tableLineButtonPressed, "friendly")) {
        return;
    }
    // A friendly game has no further options, so the server info is refreshed here, right before
    // pairing. The buddy client does the same once its host ID is accepted.
    ServerInfoRefresh();
    SetState(EStates::eOnline_Friendly_Pairing);
}

// ---- Buddy, host ----

void GUIController::ProcessButtonPresses_Online_Buddy_HostOrClient(const std::string& buttonPressedName) {
    if (m_eSubStateCurrent != ESubStates::eNone) {
        return;
    }
    if (buttonPressedName == "Button01Host") {
        // Host and client both go on with the buddy start info made at the main menu. The host
        // fills in game type, venue and options, the client the ID of its opponent.
        SetState(EStates::eOnline_Buddy_HostGameTypeSelect);
    } else if (buttonPressedName == "Button02Client") {
        SetState(EStates::eOnline_Buddy_ClientEnterID);
    }
}

void GUIController::ProcessScreen_Online_Buddy_GameTypeSelect(
    const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed) {
    if (!TakeOnlineGameTypeChoice(tableLineButtonPressed, "buddy")) {
        return;
    }
    SetState(EStates::eOnline_Buddy_HostLocationSelect);
}

// The second host step stores the venue in the start info. It keeps the same conditions as the
// game type choice: a connection, no active sub-state, a pressed line and a start info to write
// to.
void GUIController::ProcessScreen_Online_Buddy_LocationSelect(
    const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed) {
    if (!ProcessGameServerConnected(true)) {
        return;
    }
    if (m_eSubStateCurrent != ESubStates::eNone || !tableLineButtonPressed.has_value() ||
        m_OnlineMatchStartInfo == nullptr) {
        return;
    }
    // Every venue of the list is available: its press says so with "PopupID=0".
    const std::string* extraInfo = std::any_cast<std::string>(&tableLineButtonPressed->m_ExtraInfo);
    // The pointer form of any_cast gives null instead of throwing when the extra info is empty or
    // holds another type. Such a press is ignored, as is one whose PopupID is anything but 0.
    if (extraInfo == nullptr || ZanthUtils::GetParameter("PopupID", *extraInfo) != "0") {
        return;
    }
    m_OnlineMatchStartInfo->SetLocationName(ZanthUtils::RemoveButtonFlags(tableLineButtonPressed->m_ButtonName));
    Log::Info("frontend: buddy venue " + m_OnlineMatchStartInfo->GetLocationName().value_or(""));
    SetState(EStates::eOnline_Buddy_HostOptions);
}

// The options are read together when Play is pressed, not as the player changes them, so the
// controls on screen are the source until then. Other buttons, and the text passed with a press,
// have no effect here.
void GUIController::ProcessButtonPresses_Online_Buddy_HostOptions(const std::string& buttonPressedName,
                                                                 const std::optional<std::string>& buttonPressedText) {
    (void)buttonPressedText;
    if (buttonPressedName != d_StdOptions_Play || m_OnlineMatchStartInfo == nullptr) {
        return;
    }
    OnlineStartInfo_Pool& info = *m_OnlineMatchStartInfo;
    IScreenView* screen = GetScreenViewCurrent();
    // A null screen and a selector without a value both come back as an empty optional, so the
    // code below needs a single fallback.
    const auto selectorValue = [screen](const char* selectorName) -> std::optional<std::string> {
        return screen != nullptr ? screen->SelectorGetValue(selectorName) : std::nullopt;
    };
    // A control the screen lacks, or a value that is not one, keeps the start info's own value:
    // the host's name must still carry a sound option for every field.
    const auto keep = [](const char* control) { Log::Warning(std::string("frontend: buddy options: unreadable ") + control); };

    if (const std::optional<std::string> firstTo = selectorValue(d_StdOptions_FirstToFrames)) {
        const std::optional<int> frames = StdOptions_ReadFirstToFrames(*firstTo);
        // A parsed number is not enough: a match to 0 or fewer frames is refused and the earlier
        // value stays, just as for text that cannot be read.
        if (frames.has_value() && *frames > 0) {
            info.SetFirstTo(*frames);
        } else {
            keep(d_StdOptions_FirstToFrames);
        }
    } else {
        keep(d_StdOptions_FirstToFrames);
    }
    // A toggle has three outcomes here: true means the winner breaks, false means the break
    // alternates, and an empty result keeps the start info's value.
    if (const std::optional<bool> winner = StdOptions_ReadToggle(d_StdOptions_BreakSwap, 0)) {
        info.SetWhoBreaksOff(*winner ? OnlineStartInfo_Pool::EWhoBreaksOff::eWinner
                                     : OnlineStartInfo_Pool::EWhoBreaksOff::eAlternate);
    } else {
        keep(d_StdOptions_BreakSwap);
    }
    if (const std::optional<bool> lag = StdOptions_ReadToggle(d_StdOptions_Lag, 1)) {
        info.SetLagForBreakActive(*lag);
    } else {
        keep(d_StdOptions_Lag);
    }
    // The three-fouls rule has one toggle for 8-ball and another for 9- and 10-ball, so the game
    // type must already be set in order to read the right one.
    const bool nineOrTenBall = StdOptions_Is9Or10Ball(info.GetGameType());
    const char* threeFouls = nineOrTenBall ? d_StdOptions_ThreeFouls9And10Ball : d_StdOptions_ThreeFouls8Ball;
    if (const std::optional<bool> fouls = StdOptions_ReadToggle(threeFouls, 1)) {
        info.SetThreeFoulsRuleActive(*fouls);
    } else {
        keep(threeFouls);
    }
    if (nineOrTenBall) {
        if (const std::optional<bool> points = StdOptions_ReadToggle(d_StdOptions_ThreePoints9And10Ball, 1)) {
            info.SetThreePointsRuleActive(*points);
        } else {
            keep(d_StdOptions_ThreePoints9And10Ball);
        }
    } else {
        // 8-ball has no three-point rule, whatever a hidden toggle shows.
        info.SetThreePointsRuleActive(false);
    }
    const std::optional<std::string> clock = selectorValue(d_StdOptions_ShotClock);
    // An absent selector and an unreadable clock text both end as an empty value. Unlike the frame
    // count, a number that was read is taken without a lower limit.
    const std::optional<int> seconds = clock.has_value() ? StdOptions_ReadShotClock(*clock) : std::nullopt;
    if (seconds.has_value()) {
        info.SetShotClockTimeInSeconds(*seconds);
    } else {
        keep(d_StdOptions_ShotClock);
    }
    // Unreadable controls do not hold the host back. The setters have to run before this change of
    // state, because the competition name that the client will read the options from is built out
    // of the start info.
    SetState(EStates::eOnline_Buddy_HostWaitingForClient);
}

// ---- Buddy, client ----

void GUIController::OnlineBuddyPlayButtonSet(const std::string& text, int colourIndex) {
    // The button is looked up when the screen is entered and may not have been found; text and
    // colour changes are then skipped while the lookups themselves carry on.
    if (m_Buddy_PlayButton == nullptr) {
        return;
    }
    m_Buddy_PlayButton->SetText(text, 0);
    m_Buddy_PlayButton->SetMaterialColour(colourIndex, 0, 0);
}

// Has to run when the ID screen is entered, since the lookup results are shown through the button
// pointer kept here.
void GUIController::OnlineBuddyClientEnterIDEntry() {
    IScreenView* screen = GetScreenViewCurrent();
    m_Buddy_PlayButton = screen != nullptr ? screen->ButtonGetFromName(d_PlayButton) : nullptr;
    OnlineBuddyPlayButtonSet(d_PlayNotFound, d_PlayColourNotFound);
    // Resetting the count stops the screen from polling for answers to requests sent on an earlier
    // visit; polling starts again with the first new request.
    m_Buddy_Client_HostNameRequestSentWaitingForReply = 0;
}

// In the idle sub-state this first takes in a host name answer, then reads the keyboard and may
// send another request. The order lets an answer be shown even on a frame without typing. The
// screen gives feedback only: leaving it is up to the button handler below.
void GUIController::ProcessScreen_Online_Buddy_ClientEnterID() {
    if (!ProcessGameServerConnected(true)) {
        return;
    }
    switch (m_eSubStateCurrent) {
        case ESubStates::eNone: {
            NetworkLobby* lobby = Engine::ms_NetworkLobby;
            // The counter holds the requests still unanswered. If three scans in a row yield the
            // IDs 1, 12 and 123, it rises to 3, and each success or failure takes one off. At 0
            // the lobby is not asked for a status.
            if (lobby != nullptr && m_Buddy_Client_HostNameRequestSentWaitingForReply > 0) {
                // The status is a one-shot read, so it is fetched once per frame and handled
                // entirely in this switch; a second call could not be relied on to give the same
                // answer.
                switch (lobby->Buddy_GetHostName_GetRequestStatus_OneShot()) {
                    case NetworkBase::EServerRequestStatus::eFailure:
                        --m_Buddy_Client_HostNameRequestSentWaitingForReply;
                        OnlineBuddyPlayButtonSet(d_PlayNotFound, d_PlayColourNotFound);
                        break;
                    case NetworkBase::EServerRequestStatus::eSuccess:
                        --m_Buddy_Client_HostNameRequestSentWaitingForReply;
                        OnlineBuddyPlayButtonSet(
                            "PLAY : " + Engine::FormatNameBuilderPlayerName(lobby->Buddy_GetHostName_NameReturned()),
                            d_PlayColourFound);
                        break;
                    default: break;
                }
            }
            IScreenView* screen = GetScreenViewCurrent();
            // Without a scan result nothing has been typed on this frame, and stopping here keeps
            // the same ID from being requested again frame after frame.
            if (lobby == nullptr || screen == nullptr || !screen->KeyboardIsPresent() ||
                !screen->KeyboardScan().has_value()) {
                return;
            }
            int id = 0;
            if (TryConvertIDStrToID(screen->KeyboardGetTypedText(0).value_or(std::string()), id)) {
                // The parsed number is sent rather than the typed text, so blanks around it do not
                // reach the lobby: " 42 " is requested as "42".
                lobby->Buddy_GetHostName_Request(GlobalsGame::d_GameNameLowerCase, std::to_string(id));
                ++m_Buddy_Client_HostNameRequestSentWaitingForReply;
            }
            break;
        }
        case ESubStates::eOnline_Buddy_ClientEnterID_IllegalIDMessageOn:
            // OK on the illegal-ID message returns to the idle sub-state, where typing, lookups
            // and button presses work again.
            if (SubStatePopupStdOkHasBeenPressed()) {
                SetSubState(ESubStates::eNone, false);
            }
            break;
        default: break;
    }
}

// Any button on this screen counts as Play, since the name is ignored. Only the form of the ID is
// checked: the player may go on before a host name has arrived, or after the lookup has failed.
void GUIController::ProcessButtonPresses_Online_Buddy_ClientEnterID(const std::string& buttonPressedName) {
    (void)buttonPressedName;
    if (m_eSubStateCurrent != ESubStates::eNone) {
        return;
    }
    IScreenView* screen = GetScreenViewCurrent();
    // An absent screen or keyboard gives an empty text, which then takes the same path as an ID
    // that cannot be read.
    const std::string typed = screen != nullptr && screen->KeyboardIsPresent()
                                  ? screen->KeyboardGetTypedText(0).value_or(std::string())
                                  : std::string();
    int id = 0;
    if (TryConvertIDStrToID(typed, id) && m_OnlineMatchStartInfo != nullptr) {
        m_Online_Buddy_UniqueIDOfHost = id;
        // The ID is kept in the controller and in the start info too, because the start info is
        // what makes the client's competition name.
        m_OnlineMatchStartInfo->SetUniqueIDOpponent(id);
        ServerInfoRefresh();
        SetState(EStates::eOnline_Buddy_ClientWaitingToPairWithHost);
        return;
    }
    // The cursor goes back to the first field so that the player can correct the ID once the
    // message is closed.
    if (screen != nullptr && screen->KeyboardIsPresent()) {
        screen->KeyboardSetCursorField(0);
    }
    SubStatePopUpStdOKTrigger("Illegal ID", EMessageBoxSizes::eMedium,
                              ESubStates::eOnline_Buddy_ClientEnterID_IllegalIDMessageOn);
}

// ---- The pairing wait ----

void GUIController::OnlinePairingStart(bool asBuddyClient) {
    // Both values belong to one pairing attempt and are reset before it starts: Cancel is locked
    // again, and -1 says that no searching box exists yet.
    m_OnlinePairing_CancelAllowed = false;
    m_OnlineCompetition_Searching_PopupHandle = -1;
    if (m_OnlineMatchStartInfo == nullptr) {
        // No way set this match up: there is nothing to pair under.
        Log::Warning("frontend: pairing: no start info");
        m_OnlineMatchStartInfo = std::make_unique<OnlineStartInfo_Friendly>();
    }
    // Host and client build their names with different calls on the start info. A friendly game
    // has no client side at this point and uses the host form.
    const std::string name = asBuddyClient ? m_OnlineMatchStartInfo->CreateCompetitionNameForGameServer_Client()
                                           : m_OnlineMatchStartInfo->CreateCompetitionNameForGameServer_Host();
    Log::Info("frontend: pairing: started under " + name);
    m_OnlinePairingController.StartPairing(name);
}

// The two waiting sub-states share one tick and one Back rule. They differ in that the second also
// runs the deadline for the host's arrival.
bool GUIController::OnlinePairingWait_IsWaiting() const {
    return m_eSubStateCurrent == ESubStates::eOnline_BuddyAndFriendly_WaitingForPairing_InProgress ||
           m_eSubStateCurrent == ESubStates::eOnline_BuddyAndFriendly_WaitingForPairing_ClientWaitingForHostToArrive;
}

// The handle is forgotten along with the box, so the tick does not go on updating the Cancel
// button of a box that is gone.
void GUIController::OnlinePairingWait_ClosePopup() {
    SubStatePopupForceClose();
    m_OnlineCompetition_Searching_PopupHandle = -1;
}

void GUIController::OnlinePairingWait_BackToOnlineMenu() {
    OnlinePairingWait_ClosePopup();
    // The sub-state's name goes into the disconnect reason, so it must be read before SetState can
    // change it.
    DisconnectFromChainServerDelayed(NetworkBase::EDisconnectReasons::eNormalDisconnect,
                                     std::string("CancelPressed-") + GetSubStateName(m_eSubStateCurrent));
    SetState(EStates::eOnline_MainMenu);
}

// The searching box is closed before the message opens, as both use the sub-state's popup. The new
// sub-state then waits for OK and returns to the online menu.
void GUIController::OnlinePairingWait_Failed(const std::string& message) {
    OnlinePairingWait_ClosePopup();
    SubStatePopUpStdOKTrigger(message, EMessageBoxSizes::eSmall5Lines,
                              ESubStates::eOnline_BuddyAndFriendly_WaitingForPairing_FailedMessageOn);
}

void GUIController::OnlinePairingWait_BackPressed() {
    if (m_eSubStateCurrent == ESubStates::eOnline_BuddyAndFriendly_WaitingForPairing_AnnouncingOpponentsName) {
        // Once paired the match is on its way: Back does nothing.
        return;
    }
    if (OnlinePairingWait_IsWaiting() && m_OnlinePairing_CancelAllowed) {
        // The pairing is live at the server: it is aborted as by Cancel, and the wait goes on
        // until the server confirms.
        OnlinePairingWait_ClosePopup();
        // An abort is requested once. Further Back presses while it is pending just find the box
        // already closed. The sub-state stays a waiting one, so the tick keeps running until it
        // reports the abort and returns to the menu.
        if (!m_OnlinePairingController.IsAbortRequestInProgress()) {
            m_OnlinePairingController.RequestAbort();
        }
        return;
    }
    // Nothing waits at the server (only the display-name check was asked, or the pairing failed):
    // Back goes along the trail.
    Log::Info("frontend: pairing: left by Back before any pairing was asked for");
    OnlinePairingWait_ClosePopup();
    BreadCrumbBackButtonPressed();
}

// Runs the wait as a sequence of sub-states: open the box, tick the pairing, then show either a
// failure that returns to the menu or the opponent's name that leads into the match. The box is
// opened on one call and the pairing is first ticked on the next.
void GUIController::ProcessScreen_Online_FriendlyBuddy_WaitingForPairing(const std::string& popupMessage) {
    switch (m_eSubStateCurrent) {
        case ESubStates::eNone: {
            MessagePopUpForm form = PopUpFormMake({popupMessage}, EPopUpTypes::eBuddyJoin,
                                                  EMessageBoxSizes::eDontAlter, true);
            SubStatePopupStdSetButtonPressCallbacks(form);
            // Cancel waits until the lobby has accepted the display name.
            form.SetButtonClickable(d_PopupCancel, false);
            m_SubStatePopupHandle = MessageBoxScheduleWithTintColour(std::move(form));
            // The same handle is kept twice. The general one serves the sub-state popup helpers,
            // while this one tells the tick which box's Cancel button to unlock and is set to -1
            // as soon as that box is done with.
            m_OnlineCompetition_Searching_PopupHandle = m_SubStatePopupHandle;
            SetSubState(ESubStates::eOnline_BuddyAndFriendly_WaitingForPairing_InProgress, false);
            break;
        }
        case ESubStates::eOnline_BuddyAndFriendly_WaitingForPairing_InProgress:
        case ESubStates::eOnline_BuddyAndFriendly_WaitingForPairing_ClientWaitingForHostToArrive:
            OnlinePairingWait_Tick();
            break;
        case ESubStates::eOnline_BuddyAndFriendly_WaitingForPairing_FailedMessageOn:
        case ESubStates::eOnline_BuddyAndFriendly_WaitingForPairing_ServerErrorMessageOn:
            if (SubStatePopupStdOkHasBeenPressed()) {
                SetState(EStates::eOnline_MainMenu);
            }
            break;
        case ESubStates::eOnline_BuddyAndFriendly_WaitingForPairing_AnnouncingOpponentsName:
            // The match starts on OK or on the time-out, whichever comes first, so an unanswered
            // announcement cannot hold it up. After a time-out the box may still be open, which is
            // why it is closed before the state changes.
            if (SubStatePopupStdOkHasBeenPressed() || SubStateTimedOut(m_TimeoutTime)) {
                SubStatePopupForceClose();
                SetState(EStates::eGoingIntoGame_WaitingForFadeToFinish);
            }
            break;
        default: break;
    }
}

void GUIController::OnlinePairingWait_Tick() {
    // Cancel does not leave the screen itself. It clears the flag so that one press is handled
    // once, forgets the box and asks for an abort. Later ticks go on polling the controller until
    // it reports the abort as done or failed.
    if (SubStatePopupStdCancelHasBeenPressed()) {
        m_SubStatePopupStdCancelButtonPressedFlag = false;
        m_OnlineCompetition_Searching_PopupHandle = -1;
        m_SubStatePopupHandle = -1;
        if (!m_OnlinePairingController.IsAbortRequestInProgress()) {
            m_OnlinePairingController.RequestAbort();
        }
        return;
    }
    // The box may have come on screen after the lobby's answer: Cancel is made clickable again
    // each frame from then on.
    if (m_OnlinePairing_CancelAllowed && m_OnlineCompetition_Searching_PopupHandle != -1 &&
        Engine::ms_MessagePopupHandler != nullptr) {
        Engine::ms_MessagePopupHandler->UpdateButtonClickable(m_OnlineCompetition_Searching_PopupHandle, true);
    }

    // The controller is advanced once per frame and its result kept, since another call would move
    // the pairing on again. Cases that return have finished the frame; those that break go on to
    // the two time-outs below.
    const EPairingResults eResult = m_OnlinePairingController.Tick();
    const auto logResult = [eResult](const std::string& rest) {
        Log::Info(std::string("frontend: pairing: ") + OnlinePairingController::GetResultName(eResult) + rest);
    };
    switch (eResult) {
        case EPairingResults::eUniqueIDInvalid:
        case EPairingResults::ePasswordMismatch:
        case EPairingResults::eDisplayNameMismatch:
            logResult("");
            OnlinePairingWait_ClosePopup();
            Online_DisplayNameInvalidMessageAndReturnToMainMenu();
            return;
        case EPairingResults::eDisplayNameOK:
            // The flag is remembered besides unlocking the button at once, because the Back
            // handler and the display-name time-out depend on it too.
            m_OnlinePairing_CancelAllowed = true;
            if (Engine::ms_MessagePopupHandler != nullptr && m_OnlineCompetition_Searching_PopupHandle != -1) {
                Engine::ms_MessagePopupHandler->UpdateButtonClickable(m_OnlineCompetition_Searching_PopupHandle, true);
            }
            return;
        case EPairingResults::eDisplayNameBlocked:
            logResult("");
            OnlinePairingWait_ClosePopup();
            Online_DisplayNameBlockedMessageAndReturnToMainMenu();
            return;
        case EPairingResults::eDisplayNameRejected:
            logResult("");
            OnlinePairingWait_ClosePopup();
            Online_DisplayNameRejectedMessageAndReturnToMainMenu();
            return;
        case EPairingResults::ePairingSucceeded: OnlinePairingWait_Succeeded(); return;
        case EPairingResults::ePairingFailed:
            logResult("");
            OnlinePairingWait_Failed("ERROR!##Game Pairing failed!");
            return;
        case EPairingResults::ePairingFailedWithErrorMsg: {
            // The error text comes from the chain server link. If that link is already gone, the
            // fixed unknown-error text takes its place, so the message still has a reason.
            NetworkBase* link = Engine::GetChainServer();
            const std::string reason =
                link != nullptr ? link->GamePairingGetErrorStr() : std::string(NetworkBase::d_PairingErrorUnknown);
            logResult(": " + reason);
            OnlinePairingWait_Failed("ERROR!##Game Pairing failed!##Error: " + reason);
            return;
        }
        case EPairingResults::ePairingClientWaitingForHostToArrive:
            // The deadline is set only on the way into this sub-state. The controller may report
            // the same result on many frames, and renewing the deadline each time would keep it
            // from ever running out.
            if (m_eSubStateCurrent == ESubStates::eOnline_BuddyAndFriendly_WaitingForPairing_InProgress) {
                m_Buddy_ClientWaitingForHostToArrive_TimeoutTime =
                    Engine::ms_TimeUpdateStartTime + d_BuddyClientHostWaitInSeconds;
                SetSubState(ESubStates::eOnline_BuddyAndFriendly_WaitingForPairing_ClientWaitingForHostToArrive, false);
            }
            break;
        // A failed abort leaves for the menu just like a successful one, so a player who cancelled
        // is not kept waiting; the link is disconnected on the way.
        case EPairingResults::eAborted:
        case EPairingResults::eAbortFailed:
            logResult("");
            OnlinePairingWait_BackToOnlineMenu();
            return;
        default: break;
    }

    // When the host has not come by the deadline, the client pairs afresh and returns to the first
    // waiting sub-state, so the next such report sets a new deadline. A pending abort rules this
    // out, because a restart would work against the player's wish to leave.
    if (m_eSubStateCurrent == ESubStates::eOnline_BuddyAndFriendly_WaitingForPairing_ClientWaitingForHostToArrive &&
        Engine::ms_TimeUpdateStartTime > m_Buddy_ClientWaitingForHostToArrive_TimeoutTime &&
        !m_OnlinePairingController.IsAbortRequestInProgress()) {
        Log::Info("frontend: pairing: the host has not arrived: pairing again");
        m_OnlinePairingController.RestartPairing();
        SetSubState(ESubStates::eOnline_BuddyAndFriendly_WaitingForPairing_InProgress, false);
        return;
    }

    // Until the lobby has accepted the display name there is no Cancel: a check that never comes
    // back must not hold the player here for ever. After the sub-state's time-out, a pairing that
    // is already waiting at the server gets its Cancel; one that is not fails.
    if (!m_OnlinePairing_CancelAllowed && SubStateTimedOut(m_TimeoutTime)) {
        // Setting the flag is enough here: the check near the top of the next tick makes the
        // button clickable. It also ends this time-out, which applies just while Cancel is not
        // allowed.
        if (m_OnlinePairingController.GetState() == EPairingStates::WaitingForSomeoneToPlay) {
            Log::Info("frontend: pairing: no display-name answer in time: Cancel allowed");
            m_OnlinePairing_CancelAllowed = true;
        } else {
            Log::Info("frontend: pairing: timed out before the pairing started");
            OnlinePairingWait_Failed("ERROR!##Game Pairing failed!");
        }
    }
}

// Stores who was paired and which side hosts, takes over the host's options on the client, then
// swaps the searching box for the announcement. A null link is tolerated throughout: the
// opponent's ID and name become empty and the rank 0.
void GUIController::OnlinePairingWait_Succeeded() {
    NetworkBase* link = Engine::GetChainServer();
    const bool weHost = m_OnlinePairingController.GetWeAreTheHost();
    PersistentData& context = m_PersistentData;
    context.m_NetworkUniqueIDOfPairedPlayer = link != nullptr ? link->GetUniqueIDOfPairedPlayer() : std::string();
    context.m_NetworkWeAreTheHostFlag = weHost;
    Log::Info(std::string("frontend: pairing: ePairingSucceeded as ") + (weHost ? "host" : "client") + ", opponent " +
              context.m_NetworkUniqueIDOfPairedPlayer);
    // The host already holds the options it chose. The client reads them out of the paired
    // competition name, so both sides play by the host's settings.
    if (!weHost && m_OnlineMatchStartInfo != nullptr) {
        const std::optional<std::string> pairedName =
            link != nullptr ? link->GetPairedCompetitionName() : std::optional<std::string>();
        // A host's name outside the format leaves the options as they were, so both devices still
        // disagree visibly rather than play half-read options; the failure is logged.
        if (!pairedName.has_value() || !m_OnlineMatchStartInfo->ParseCompetitionNameIntoGameOptions(*pairedName)) {
            Log::Warning("frontend: pairing: the host's options could not be read from \"" +
                         pairedName.value_or(std::string()) + "\"");
        }
    }
    if (Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->PlaySFXOneShot("Connect");
    }
    OnlinePairingWait_ClosePopup();

    std::string opponentName = link != nullptr ? link->GetDisplayNameOfPairedPlayer() : std::string();
    // Names arrive with underscores in place of blanks: "Red_Fox" becomes "Red Fox" before it is
    // formatted for display.
    std::replace(opponentName.begin(), opponentName.end(), '_', ' ');
    const int rank = link != nullptr ? link->GetRankOfPairedPlayer() : 0;
    MessagePopUpForm form =
        PopUpFormMake({std::string("Connection Successful!"), Engine::FormatNameBuilderPlayerName(opponentName)},
                      EPopUpTypes::eAnnounceOpponentsName, EMessageBoxSizes::eDontAlter, true);
    SubStatePopupStdSetButtonPressCallbacks(form);
    // Ranks count from 1 and mesh indexes from 0, so rank 3 shows "UseMeshIndex:2". Rank 0 or less
    // means there is no rank to show, and the banner is hidden rather than given a negative index.
    if (rank > 0) {
        form.SetBannerInfos(std::vector<BannerSetTextureInfo>{
            BannerSetTextureInfo(std::string("UseMeshIndex:") + std::to_string(rank - 1), 0)});
        form.SetBannerVisibleFlags(std::vector<bool>{true});
    } else {
        form.SetBannerVisibleFlags(std::vector<bool>{false});
    }
    // The box presses its own OK after a set time, so the match can begin without either player
    // touching the screen.
    form.SetButtonAutoClickTime(d_PopupOK, d_AnnouncementAutoOKInSeconds);
    m_SubStatePopupHandle = MessageBoxScheduleWithTintColour(std::move(form));
    SetSubState(ESubStates::eOnline_BuddyAndFriendly_WaitingForPairing_AnnouncingOpponentsName, false);
}

// ---- Back from a friendly or buddy match ----

void GUIController::ProcessScreen_Online_Friendly_ReturningFromGame() {
    const NetworkLobby* lobby = Engine::ms_NetworkLobby;
    const bool timedOut = SubStateTimedOut(m_TimeoutTime);
    // Without a lobby both answers count as not received, so those waits end by the time-out
    // alone.
    const bool gameOverDone = lobby != nullptr && lobby->GameOver_GetSuccess();
    const bool connectEndDone =
        lobby != nullptr && lobby->ConnectEnd_GetStatus() == NetworkBase::EServerRequestStatus::eSuccess;
    switch (m_eSubStateCurrent) {
        case ESubStates::eNone:
        case ESubStates::eOnline_Friendly_ReturningFromGame_WaitingForGameOverAndScreenEndTime:
            if (gameOverDone || timedOut) {
                SetSubState(ESubStates::eOnline_Friendly_ReturningFromGame_WaitingForScreenEndTime, false);
            }
            break;
        case ESubStates::eOnline_Friendly_ReturningFromGame_MessageBoxOn:
            if (SubStatePopupStdOkHasBeenPressed()) {
                SetSubState(ESubStates::eOnline_Friendly_ReturningFromGame_WaitingForScreenEndTime, false);
            }
            break;
        case ESubStates::eOnline_Friendly_ReturningFromGame_WaitingForConnectEndAndScreenEndTime:
            if (connectEndDone || timedOut) {
                SetSubState(ESubStates::eOnline_Friendly_ReturningFromGame_WaitingForScreenEndTime, false);
            }
            break;
        // The two answers are awaited one after the other. If the connect end has already
        // succeeded by the time the game over is confirmed, the next sub-state passes on the
        // following call.
        case ESubStates::eOnline_Friendly_ReturningFromGame_WaitingForGameOverAndConnectEndAndScreenEndTime:
            if (gameOverDone || timedOut) {
                SetSubState(ESubStates::eOnline_Friendly_ReturningFromGame_WaitingForConnectEndAndScreenEndTime, false);
            }
            break;
        case ESubStates::eOnline_Friendly_ReturningFromGame_WaitingForScreenEndTime:
            // The menu needs both the score screen's end time to have passed and the chain server
            // link to be gone. With an end time of 50 and the clock at 51, an active link still
            // holds the screen. The time-out overrides both conditions.
            if ((Engine::ms_TimeUpdateStartTime > m_GameOverWaitForScoreUpdateScreenEndTime &&
                 Engine::ms_NetworkZanthChainServerActive == nullptr) ||
                timedOut) {
                SetState(EStates::eOnline_MainMenu);
            }
            break;
        default: break;
    }
}

}  // namespace zp
