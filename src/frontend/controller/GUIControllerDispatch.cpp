// The per-frame dispatch by state: each state's tick, then the presses of the main panel and of
// the current screen.
#include "frontend/controller/GUIController.h"

#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "frontend_screens/panel/IMainPanelView.h"
#include "profile/device/Stats.h"
#include "profile/progress/Achievements.h"
#include "profile/store/PersistentDataContainer.h"
#include "screens/framework/IScreenView.h"
#include "ui/help/HelpSystemPool.h"

#include <array>

namespace zp {

namespace {

// One row ties a button of the language screen to the parameter given to the help screen and to
// the value recorded in the statistics.
struct HelpLanguageButton {
    const char* m_ButtonName;
    const char* m_ParameterString;
    const char* m_StatsValue;
};

// The size is written out, so a new row needs the number raised with it: too many rows do not
// compile, while a number set too high leaves rows of null pointers that the name comparison in
// ProcessHelpScreenChooseLanguageButtons must not meet.
constexpr std::array<HelpLanguageButton, 11> d_HelpLanguageButtons{{
    {"Button01English", "Language=eEnglish", "English"},
    {"Button02French", "Language=eFrench", "French"},
    {"Button03German", "Language=eGerman", "German"},
    {"Button04Italian", "Language=eItalian", "Italian"},
    {"Button05Spanish", "Language=eSpanish", "Spanish"},
    {"Button06Portugese", "Language=ePortugese", "Portugese"},
    {"Button07Vietnamese", "Language=eVietnamese", "Vietnamese"},
    {"Button08Hindi", "Language=eHindi", "Hindi"},
    {"Button09Japanese", "Language=eJapanese", "Japanese"},
    {"Button10Russian", "Language=eRussian", "Russian"},
    {"Button11Chinese", "Language=eChinese", "Chinese"},
}};

}  // namespace

// Runs the tick of the current state, whether or not anything was pressed. The switch is entered
// once per call, so when a tick changes the state, the new state's tick waits for the next call.
void GUIController::ProcessScreenSpecific() {
    // The line taken here is handed to the list screens' ticks (the lists of the flows still to
    // come drop it).
    std::optional<TableLineButtonPressedForm> pressedLine;
    // The number of tables is checked before table 0 is asked about, and only table 0 is read.
    // With no screen, no table or no press, pressedLine stays empty and the list ticks still run,
    // so they have to accept an empty value.
    if (ms_CurrentScreenView != nullptr && ms_CurrentScreenView->TableGetNumTables() > 0 &&
        ms_CurrentScreenView->TableHasTableLineButtonBeenPressedOneShot(0)) {
        pressedLine = ms_CurrentScreenView->TableGetLineButtonPressed(0);
    }

    switch (m_eStateCurrent) {
        case EStates::eStartingUp: ProcessStartingUp(); break;
        case EStates::eWaitingForGameServerReconnectReturningToFrontEnd: ProcessWaitingForGameServerReconnect(); break;
        case EStates::eGameStartupStandalone: ProcessGameStartupStandalone(); break;
        case EStates::eGoingIntoGame_WaitingForFadeToFinish: ProcessGoingIntoGame(); break;
        case EStates::eStartScreen:
            // The start screen has no named buttons to tell apart here: whatever is touched leads
            // to the online main menu.
            if (ms_CurrentScreenView != nullptr && ms_CurrentScreenView->TouchableGetTouched().has_value()) {
                SetState(EStates::eOnline_MainMenu);
            }
            break;
        case EStates::eConsentScreenSettings: ProcessScreen_Consent(); break;
        case EStates::eMainMenu: ProcessScreen_MainMenu(); break;
        case EStates::eSinglePlayer_SimplePrac_GameTypeSelect:
            ProcessScreen_SinglePlayer_SimplePrac_GameTypeSelect(pressedLine);
            break;
        case EStates::eSinglePlayer_Prac_GameTypeSelect:
            ProcessScreen_SinglePlayer_Prac_GameTypeSelect(pressedLine);
            break;
        case EStates::eSinglePlayer_Prac_OpponentSelect:
            ProcessScreen_SinglePlayer_Prac_OpponentSelect(pressedLine);
            break;
        case EStates::eSinglePlayer_Prac_LocationSelect:
            ProcessScreen_SinglePlayer_Prac_LocationSelect(pressedLine);
            break;
        case EStates::eMultiPlayer_MainMenu: ProcessScreen_MultiPlayer_MainMenu(); break;
        case EStates::eMultiPlayer_HandToHand_GameTypeSelect:
            ProcessScreen_MultiPlayer_HandToHand_GameTypeSelect(pressedLine);
            break;
        // The hand-to-hand location list uses the standard multiplayer handler, so a change to
        // that handler shows up here.
        case EStates::eMultiPlayer_HandToHand_LocationSelect:
            ProcessScreen_MultiPlayer_Std_LocationSelect(pressedLine);
            break;
        case EStates::eShop_Error:
            if (SubStatePopupStdOkHasBeenPressed()) {
                // The handle is forgotten before leaving, so that of the dismissed popup is not
                // carried into the screen the breadcrumbs return to.
                m_SubStatePopupHandle = -1;
                BreadCrumbForceReturnFromThread();
            }
            break;
        // Entering and re-entering the connection are separate states with the same tick.
        case EStates::eConnectingToServer:
        case EStates::eConnectingToServer_ReEnter: ProcessScreen_ConnectingToServer(); break;
        case EStates::eNameBuilder: ProcessScreen_NameBuilder(); break;
        case EStates::eOnline_EnterName: ProcessScreen_Online_EnterName(); break;
        case EStates::eOnline_MainMenu: ProcessScreen_Online_MainMenu(); break;
        case EStates::eOnline_Friendly_GameTypeSelect: ProcessScreen_Online_Friendly_GameTypeSelect(pressedLine); break;
        case EStates::eOnline_Buddy_HostGameTypeSelect: ProcessScreen_Online_Buddy_GameTypeSelect(pressedLine); break;
        case EStates::eOnline_Buddy_HostLocationSelect: ProcessScreen_Online_Buddy_LocationSelect(pressedLine); break;
        case EStates::eOnline_Buddy_ClientEnterID: ProcessScreen_Online_Buddy_ClientEnterID(); break;
        // The result is dropped because these screens have no further step in their tick that a
        // lost link would have to hold back.
        case EStates::eOnline_Buddy_HostOrClient:
        case EStates::eOnline_Buddy_HostOptions:
        case EStates::eOnline_Buddy_HostOptions_LocationSkipped:
            // Their presses do the work; the link is still watched.
            (void)ProcessGameServerConnected(true);
            break;
        case EStates::eOnline_Friendly_Pairing:
            // The result matters here: when it is false, the pairing step is skipped for this
            // tick. The three pairing waits follow the same pattern and differ only in the text
            // they show.
            if (ProcessGameServerConnected(false)) {
                ProcessScreen_Online_FriendlyBuddy_WaitingForPairing(d_PairingSearchingText);
            }
            break;
        case EStates::eOnline_Buddy_HostWaitingForClient:
            if (ProcessGameServerConnected(false)) {
                // The host's own ID is put at the end of the text, so that it can be passed to the
                // player who is to join.
                ProcessScreen_Online_FriendlyBuddy_WaitingForPairing(d_PairingHostCreatedText +
                                                                     Engine::GetOnlineUniqueID());
            }
            break;
        case EStates::eOnline_Buddy_ClientWaitingToPairWithHost:
            if (ProcessGameServerConnected(false)) {
                // The client's text names the host it is looking for. That ID is held as a number
                // and has to be converted before it can be joined to the text.
                ProcessScreen_Online_FriendlyBuddy_WaitingForPairing(d_PairingClientFindingText +
                                                                     std::to_string(m_Online_Buddy_UniqueIDOfHost));
            }
            break;
        case EStates::eOnline_Friendly_ReturningFromGame: ProcessScreen_Online_Friendly_ReturningFromGame(); break;
        case EStates::eOnline_Leag_Comp_TableSummary:
        case EStates::eOnline_Leag_Comp_GameTypeSelect:
        case EStates::eOnline_Leag_Comp_CompetitionSelect:
        case EStates::eOnline_Leag_Comp_TableSummaryLoading:
        case EStates::eOnline_Leag_Comp_ShowFullTable:
        case EStates::eOnline_Leag_Comp_ViewFullTable:
            // The competitions' own ticks come with their flow.
            (void)ProcessGameServerConnected(true);
            break;
        // These two pass false like the pairing waits above, while the competition screens before
        // them pass true. A new competition state has to join the group whose argument it needs.
        case EStates::eOnline_Leag_Comp_PairingInProgress:
        case EStates::eOnline_Leag_Comp_ReturningFromGame:
            (void)ProcessGameServerConnected(false);
            break;
        case EStates::eStatePopupOKMessageOn: ProcessStatePopupOKMessageOn(); break;
        default:
            // The other states' ticks come with their flows (shop, settings, challenges, name
            // builder, trophy cabinet, the match launch) or there is none.
            break;
    }
}

// The message does not know where it leads: whoever raises it must have set
// m_StatePopupStateToGotoAfterMessage beforehand. Until OK is pressed the tick does nothing.
void GUIController::ProcessStatePopupOKMessageOn() {
    if (StatePopupStdOkHasBeenPressed()) {
        // Cleared before SetState, so the state being entered does not find the handle of a popup
        // that is already finished.
        m_StatePopupHandle = -1;
        SetState(m_StatePopupStateToGotoAfterMessage, true);
    }
}

void GUIController::ProcessScreenButtonPresses() {
    // Without a current screen the main panel is not read either, so its Back, Shop and Settings
    // presses have no effect.
    if (ms_CurrentScreenView == nullptr) {
        return;
    }

    if (m_MainPanel != nullptr) {
        // The clickable state is brought up to date before the press is read, so that the panel
        // fits the current state when it is asked for a button.
        SetMainPanelButtonsClickableState();
        std::optional<std::string> panelButtonText;
        // The panel's button text is required by the call but not used: the panel's buttons are
        // told apart by name alone.
        const std::optional<std::string> panelButton = m_MainPanel->GetButtonPressedName(panelButtonText);
        if (panelButton.has_value()) {
            if (*panelButton == "ButtonBack" && (m_eStateCurrent == EStates::eOnline_Friendly_Pairing ||
                                                 m_eStateCurrent == EStates::eOnline_Buddy_HostWaitingForClient ||
                                                 m_eStateCurrent == EStates::eOnline_Buddy_ClientWaitingToPairWithHost)) {
                // Entering another state would leave a live pairing behind: Back aborts it.
                OnlinePairingWait_BackPressed();
            } else if (*panelButton == "ButtonBack") {
                // Outside the three pairing waits, Back follows the breadcrumb trail rather than a
                // fixed state.
                BreadCrumbBackButtonPressed();
            } else if (*panelButton == "ButtonSettings") {
                SetState(EStates::eSettings);
            } else if (*panelButton == "ButtonShop") {
                SetState(EStates::eShop);
            } else if (*panelButton == "ButtonTrophyCabinet" && Engine::ms_AchivementsActive) {
                // Reached only while achievements are active; otherwise the press is read and
                // dropped, and the state stays as it is.
                SetState(EStates::eTrophyCabinet);
            }
        }
    }

    // Read from the screen that is current after the panel's press.
    if (ms_CurrentScreenView == nullptr) {
        return;
    }
    std::optional<std::string> buttonText;
    // A panel press does not end the call, so one call can act on a panel press and then on a
    // screen press.
    const std::optional<std::string> pressed = ms_CurrentScreenView->ButtonGetPressedName(buttonText);
    if (!pressed.has_value()) {
        return;
    }
    // The handlers compare whole names, so the flags have to come off first; a name that kept them
    // would match none of the cases. The button's text travels separately in buttonText.
    const std::string name = ZanthUtils::RemoveButtonFlags(*pressed);

    // The state is read here, after the panel's press has been handled. If that press changed it,
    // the screen's button is judged under the new state and not the one the call began with.
    switch (m_eStateCurrent) {
        case EStates::eConsentScreenGameStart: ProcessButtonPresses_ConsentScreenAtGameStart(name); break;
        case EStates::eConsentScreenSettings: ProcessButtonPresses_ConsentScreen(name); break;
        case EStates::eMainMenu: ProcessButtonPresses_MainMenu(name, buttonText); break;
        case EStates::eHelpScreenChooseLanguage: ProcessHelpScreenChooseLanguageButtons(name); break;
        // The name is not looked at: whichever button is pressed on the help screen, it closes to
        // the main menu.
        case EStates::eHelpScreen: SetState(EStates::eMainMenu); break;
        case EStates::eTrophyCabinet: ProcessTrophyCabinetButtons(name); break;
        case EStates::eSinglePlayer_MainMenu:
            // Presses count only while no sub-state is active, so a popup over this menu cannot be
            // bypassed by the buttons beneath it.
            if (m_eSubStateCurrent == ESubStates::eNone) {
                // The challenge pack list comes with the challenges flow.
                if (name == "Button02Championship") {
                    SetState(EStates::eSinglePlayer_Championship_GameTypeSelect);
                } else if (name == "Button03Practice") {
                    SetState(EStates::eSinglePlayer_Prac_GameTypeSelect);
                }
            }
            break;
        // Practice and hand-to-hand, each with and without a location step, share one handler. The
        // second argument is the state that follows, and for all four it is the fade into the
        // game.
        case EStates::eSinglePlayer_Prac_Options:
        case EStates::eSinglePlayer_Prac_Options_LocationSkipped:
        case EStates::eMultiPlayer_HandToHand_GameOptions:
        case EStates::eMultiPlayer_HandToHand_GameOptions_LocationSkipped:
            ProcessButtonPresses_StdOpionsScreen(name, EStates::eGoingIntoGame_WaitingForFadeToFinish);
            break;
        case EStates::eMultiPlayer_MainMenu: ProcessMultiPlayerMainMenuButtons(name); break;
        case EStates::eOnline_TermsAndConditions: ProcessOnlineTermsButtons(name); break;
        case EStates::eNameBuilder: ProcessButtonPresses_NameBuilder(name, buttonText); break;
        case EStates::eSettings:
            // The settings' other buttons come with their flow.
            if (name == "Button03_PrivacySettings") {
                // From here the privacy screen takes over: its presses go to
                // ProcessButtonPresses_ConsentScreen and its tick to ProcessScreen_Consent.
                SetState(EStates::eConsentScreenSettings);
            }
            break;
        case EStates::eOnline_EnterName: ProcessButtonPresses_Online_EnterName(name); break;
        case EStates::eOnline_MainMenu: ProcessButtonPresses_Online_MainMenu(name); break;
        case EStates::eOnline_Buddy_HostOrClient: ProcessButtonPresses_Online_Buddy_HostOrClient(name); break;
        case EStates::eOnline_Buddy_HostOptions:
        case EStates::eOnline_Buddy_HostOptions_LocationSkipped:
            ProcessButtonPresses_Online_Buddy_HostOptions(name, buttonText);
            break;
        case EStates::eOnline_Buddy_ClientEnterID: ProcessButtonPresses_Online_Buddy_ClientEnterID(name); break;
        default:
            // The other screens' buttons come with their flows (settings, name builder, online
            // menus) or do nothing.
            break;
    }
}

// Looks the button up in the table by exact name. For "Button03German" it enters the help screen
// with "Language=eGerman" and records "German" under HelpShown.
void GUIController::ProcessHelpScreenChooseLanguageButtons(const std::string& buttonPressedName) {
    for (const HelpLanguageButton& language : d_HelpLanguageButtons) {
        if (buttonPressedName == language.m_ButtonName) {
            SetState(EStates::eHelpScreen, true, std::optional<std::string>(language.m_ParameterString));
            // The statistics are optional: without a recorder the help screen still opens.
            if (Engine::ms_Stats != nullptr) {
                Engine::ms_Stats->RecordEvent("HelpShown", "Language", language.m_StatsValue);
            }
            // Leaving here is essential, because running on past the loop would replace the help
            // screen with the main menu.
            return;
        }
    }
    // Reached when no row matched, so a button that is not a language takes the player back to the
    // main menu.
    SetState(EStates::eMainMenu);
}

void GUIController::ProcessTrophyCabinetButtons(const std::string& buttonPressedName) {
    // Clearing every trophy with one touch is a developer's tool: only a build with the debug
    // controls acts on it.
#ifdef ZP_DEBUG_CONTROLS
    if (m_eSubStateCurrent == ESubStates::eNone && buttonPressedName == "Button01_D_ClearAchievements") {
        if (Engine::ms_Achievements != nullptr) {
            Engine::ms_Achievements->ClearAllAchievements();
        }
        // The popup brings its own sub-state, and with that in place the eNone test above keeps
        // the button from clearing again while the message is on.
        SubStatePopUpStdTrigger("Achievements Cleared##Quit game and restart", EMessageBoxSizes::eSmall5Lines,
                                ESubStates::eTrophyCabinet_AchievementsCleared_MessageOn);
    }
#else
    (void)buttonPressedName;
#endif
}

// Prepares the help system and the game mode for hand-to-hand play before opening its game type
// list. Other buttons change nothing.
void GUIController::ProcessMultiPlayerMainMenuButtons(const std::string& buttonPressedName) {
    if (buttonPressedName != "Button01HandToHand") {
        return;
    }
    if (GlobalsGame::ms_HelpSystem != nullptr) {
        // Help is triggered as enabled only if the profile exists and its setting reads true. The
        // null check has to stay first, since the second half goes through the same pointer; with
        // no profile, help is off.
        GlobalsGame::ms_HelpSystem->TriggerEnabled(
            Engine::ms_PersistentDataContainer != nullptr &&
            Engine::ms_PersistentDataContainer->GetBool("Global", "Settings_HelpOnOff", -1));
    }
    // Set before the state changes, so that the game type screen is entered with the hand-to-hand
    // mode already in place.
    m_PersistentData.m_FrontEndModeCurrent = EFrontEndGameModes::eMultiPlayerHandToHand;
    SetState(EStates::eMultiPlayer_HandToHand_GameTypeSelect);
}

// Agreeing is the only way online from this screen; the choice is made by button name, and an
// unknown name counts as declining.
void GUIController::ProcessOnlineTermsButtons(const std::string& buttonPressedName) {
    if (buttonPressedName == "ButtonAgree") {
        // The acceptance is stored before the connection is tried, so it stands even if connecting
        // fails. With no profile it is not kept, but the connection still goes ahead.
        if (Engine::ms_PersistentDataContainer != nullptr) {
            (void)Engine::ms_PersistentDataContainer->SetBool("Engine", "OnlineTermsAccepted", true);
        }
        (void)OnlineConnectToGameServer(EConnectToGameServerTypes::eGoToOnlineMainMenu);
    } else if (buttonPressedName == "ButtonViewPrivacyPolicy") {
        // The platform browser comes with the privacy screen.
    } else {
        // Declining stores nothing, so an acceptance saved earlier is not withdrawn here.
        SetState(EStates::eMainMenu);
    }
}

}  // namespace zp
