// Entering states and sub-states, and what each state does on entry: its screen, its tints and
// the rest of its entry action.
#include "frontend/controller/GUIController.h"

#include "app/globals/ButtonDotSystem.h"
#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "frontend_screens/panel/IMainPanelView.h"
#include "input/TouchScreen.h"
#include "online/http/NetworkServerInfo.h"
#include "platform/log/Log.h"
#include "presentation/transitions/ScreenDarkener.h"
#include "profile/device/Stats.h"
#include "profile/progress/Achievements.h"
#include "profile/store/PersistentDataContainer.h"
#include "screens/framework/IScreenView.h"
#include "ui/buttons/IButtonView.h"
#include "ui/indicators/ActivityMarker.h"
#include "ui/text/TextureText2D3D.h"

#include <array>
#include <string>
#include <utility>

namespace zp {

namespace {

// The engine services used here are global pointers that may be null, so this wrapper and the ones
// below turn a missing service into a no-op. State entries can then call them unguarded.
void ActivityMarkerEnable(bool onOff) {
    if (Engine::ms_ActivityMarker != nullptr) {
        Engine::ms_ActivityMarker->Enable(onOff, ActivityMarker::EBackgroundClearModes::eDontClear, false);
    }
}

void ScreenDarkeningEnd(float fadeTimeInSeconds) {
    if (Engine::ms_ScreenDarkener != nullptr) {
        Engine::ms_ScreenDarkener->End(fadeTimeInSeconds, true);
    }
}

// Takes the owning pointer by reference, so ownership stays with the global and an empty pointer
// is simply skipped.
void DotCountTrigger(const std::unique_ptr<ButtonDotSystem>& dotSystem) {
    if (dotSystem != nullptr) {
        dotSystem->DotCountTrigger();
    }
}

void ServerInfoRefresh() {
    if (Engine::ms_NetworkServerInfo != nullptr) {
        Engine::ms_NetworkServerInfo->TriggerRequest();
    }
}

// A missing data container reads as false, the same answer as a stored false, so callers cannot
// tell the two apart.
bool StoredBool(std::string_view threadName, std::string_view name) {
    return Engine::ms_PersistentDataContainer != nullptr &&
           Engine::ms_PersistentDataContainer->GetBool(threadName, name, -1);
}

// Tolerates both a null screen and a button name the screen does not have. Callers can pass the
// result of GetScreenViewCurrent() straight in, as the settings entry does.
void ButtonSetClickable(IScreenView* screen, const std::string& buttonName, bool clickable) {
    if (screen == nullptr) {
        return;
    }
    if (IButtonView* button = screen->ButtonGetFromName(buttonName)) {
        button->SetClickableState(clickable, true);
    }
}

}  // namespace

// Shorthand for the usual change: the current screen is turned off and the new state gets no
// parameters. All three overloads end in the one that takes a parameter string.
void GUIController::SetState(EStates eNewState) { SetState(eNewState, true, std::nullopt); }

void GUIController::SetState(EStates eNewState, bool turnCurrentScreenOff) {
    SetState(eNewState, turnCurrentScreenOff, std::nullopt);
}

// Runs a whole state change in a fixed order: validate the profile, turn off the old screen, clear
// the sub-state, possibly divert to the upgrade state, run the entry action, and only then record
// the new state and its times. Entry code therefore runs while m_eStateCurrent still holds the old
// state, and some of it depends on that.
void GUIController::SetState(EStates eNewState, bool turnCurrentScreenOff,
                             const std::optional<std::string>& commaSeperatedGameSpecificParameterString) {
    // A damaged profile is reset before the new state's entry reads it.
    Engine::ValidatePersistentData();
    BreadCrumbBackToStashColours();
    if (turnCurrentScreenOff) {
        TurnCurrentScreenOff();
    }
    // Cleared before the entry action, not after it, because an entry may set a sub-state of its
    // own. The main menu does so for the legend achievement, and clearing later would wipe that
    // out.
    m_eSubStateCurrent = ESubStates::eNone;

    // The requested state is replaced when the server has reported a version error and the state
    // is on the checked list. Overwriting eNewState makes everything below, from entry action to
    // breadcrumb, stored state and log, act on eUpgradeRequired. The caller's parameter string is
    // still passed along.
    if (GameUpgrade_Check(eNewState)) {
        if (Engine::ms_Stats != nullptr) {
            // Keys and values are matched by index, giving Type=GameUpgrade and GameVersion=27.
            // Both arrays must keep the same length and order.
            const std::array<std::string, 2> keys{"Type", "GameVersion"};
            const std::array<std::string, 2> values{"GameUpgrade", "27"};
            Engine::ms_Stats->RecordEvent("Upgrade-Required", keys, values);
        }
        eNewState = EStates::eUpgradeRequired;
    }

    StateEntryAction(eNewState, commaSeperatedGameSpecificParameterString);

    // The breadcrumb is worked out while m_eStateCurrent still names the state being left.
    if (eNewState != EStates::eStatePopupOKMessageOn) {
        // Skipped for the OK popup, so opening one leaves the breadcrumb as the previous state set
        // it.
        BreadCrumbSetForScreen(eNewState);
    }

    // Must stay after StateEntryAction: the settings consent screen reads the old value there to
    // know where to return.
    m_eStateCurrent = eNewState;
    SetTimesForState();
    Log::Info(std::string("frontend: state ") + GetStateName(eNewState));
}

// Performs the sub-state's entry request first, then stores the sub-state and restarts its times.
// While the request runs, m_eSubStateCurrent still holds the previous sub-state, which is why
// ConnectSubStateEntry is handed the new one as an argument. Sub-states without a case only get
// the bookkeeping.
void GUIController::SetSubState(ESubStates eSubStateToSet, bool allowMainPanelSubScreens) {
    // The other entry requests of the online sub-states come with the online screens.
    switch (eSubStateToSet) {
        case ESubStates::eOnline_Friendly_ReturningFromGame_WaitingForScreenEndTime:
        case ESubStates::eOnline_Leag_Comp_ReturningFromGame_WaitingForScreenEndTime:
            // Uses the reason stored in m_GameOverDisconnectReason, so that member has to be set
            // before either of these sub-states is entered.
            DisconnectFromChainServerDelayed(m_GameOverDisconnectReason, "ChainServer-GameOver");
            break;
        case ESubStates::eConnectingToServer_GoingToOnline_WaitingForInitialConnectDataResponse:
        case ESubStates::eConnectingToServer_GoingToOnline_ExistingUserWaitingForDisplayNameValidCheck:
            ConnectSubStateEntry(eSubStateToSet);
            break;
        case ESubStates::eOnline_Leag_Comp_ReturningFromGame_WaitingForConnectEndAndScreenEndTime:
            LobbyReport_Send(LobbyReport::EKinds::eConnectEnd,
                             {NetworkBase::GetDisconnectReasonName(NetworkBase::EDisconnectReasons::eNormalDisconnect)});
            break;
        default: break;
    }
    m_eSubStateCurrent = eSubStateToSet;
    m_SubStateAllowMainPanelSubScreens = allowMainPanelSubScreens;
    SetTimesForSubState();
    Log::Info(std::string("frontend: sub-state ") + GetSubStateName(eSubStateToSet) + " (" +
              std::to_string(static_cast<int>(eSubStateToSet)) + ")");
}

// Keeps the start on two engine clocks, but the timeout is counted from ms_TimeUpdateStartTime
// alone. Times come from the engine's update start rather than a fresh clock read, so everything
// entered in one update shares the same start.
void GUIController::SetTimesForState() {
    m_StateStartTime = Engine::ms_TimeUpdateStartTime;
    m_StateRealStartTime = Engine::ms_TimeUpdateStartTimeReal;
    m_TimeoutTime = Engine::ms_TimeUpdateStartTime + c_TimeoutDefaultInSeconds;
}

void GUIController::SetTimesForSubState() {
    m_SubStateStartTime = Engine::ms_TimeUpdateStartTime;
    m_SubStateStartTimeReal = Engine::ms_TimeUpdateStartTimeReal;
    // m_TimeoutTime is shared with the state, so entering a sub-state pushes the deadline back.
    // With a state entered at 100 and a sub-state at 105, the deadline becomes 105 plus
    // c_TimeoutDefaultInSeconds, and the earlier one is lost.
    m_TimeoutTime = Engine::ms_TimeUpdateStartTime + c_TimeoutDefaultInSeconds;
}

// "Valid" means the state is subject to the upgrade check, not that it may be entered with an old
// version. An empty list matches nothing, which turns the diversion off altogether.
bool GUIController::GameUpgrade_CheckValidState(EStates eStateBeingSet) const {
    for (EStates eState : m_GameUpgradeCheck_ValidStates) {
        if (eState == eStateBeingSet) {
            return true;
        }
    }
    return false;
}

// The list is tested first, then the pointer, so GetError() is only called for a listed state with
// server info present. Without server info the answer is false and the state change goes ahead as
// requested.
bool GUIController::GameUpgrade_Check(EStates eStateBeingSet) const {
    return GameUpgrade_CheckValidState(eStateBeingSet) && Engine::ms_NetworkServerInfo != nullptr &&
           Engine::ms_NetworkServerInfo->GetError() == NetworkServerInfo::EServerInfoErrorCodes::eServerVersionNumberTooNew;
}

// Each set pairs a tint colour with its popup colour. The shop is the exception in the numbers,
// passing 0.5 where the other sets pass 0.
void GUIController::ApplyTintSet(ETintSet eTintSet) {
    switch (eTintSet) {
        case ETintSet::eMainMenu: SetTintColours(m_MainMenuTintColour, 0.0f, 1.0f, m_MainMenuPopupColour); break;
        case ETintSet::eSinglePlayer:
            SetTintColours(m_SinglePlayerTintColour, 0.0f, 1.0f, m_SinglePlayerPopupColour);
            break;
        case ETintSet::eMultiPlayer:
            SetTintColours(m_MultiPlayerTintColour, 0.0f, 1.0f, m_MultiPlayerPopupColour);
            break;
        case ETintSet::eOnline: SetTintColours(m_OnlineTintColour, 0.0f, 1.0f, m_OnlinePopupColour); break;
        case ETintSet::eShop: SetTintColours(m_ShopTintColour, 0.5f, 1.0f, m_ShopPopupColour); break;
    }
}

// One options screen serves practice, hand-to-hand and hosted buddy games, so it has to be adapted
// to the game type on each entry. The type is stored before the screen is turned on, and the
// buttons are looked up afterwards, since they belong to the view that is then current.
void GUIController::StdGameOptionsScreenStart(GlobalsGame::EGameTypes eGameType,
                                              const std::optional<std::string>& parameters) {
    m_StdOptionsGameType = eGameType;
    TurnScreenOn(std::string(d_StdOptionsScreenName), true, parameters);
    IScreenView* screen = GetScreenViewCurrent();
    const bool nineOrTenBall = StdOptions_Is9Or10Ball(eGameType);
    // The nine/ten-ball buttons and the eight-ball button are mutually exclusive. For nine-ball
    // the first two are shown and the third hidden; for a type that is neither nine- nor ten-ball
    // it is the reverse. Both outcomes are set explicitly, so nothing depends on how the buttons
    // were left before.
    for (const auto& [buttonName, visible] : {std::pair{d_StdOptions_ThreePoints9And10Ball, nineOrTenBall},
                                              std::pair{d_StdOptions_ThreeFouls9And10Ball, nineOrTenBall},
                                              std::pair{d_StdOptions_ThreeFouls8Ball, !nineOrTenBall}}) {
        if (IButtonView* button = screen != nullptr ? screen->ButtonGetFromName(buttonName) : nullptr) {
            button->SetVisible(visible);
        }
    }
}

// Called by SetState before m_eStateCurrent changes, so eNewState is the state being entered and
// the member is the one being left. The switch has no default: a state without a case would get no
// screen and no entry work.
void GUIController::StateEntryAction(EStates eNewState, const std::optional<std::string>& parameters) {
    // A writable copy for entries that add parameters, empty when none were given. Additions do
    // not reach the original argument, so such entries must use ownScreenWithAddedParameters;
    // ownScreen would pass on the unextended string.
    std::string params = parameters.value_or("");
    auto ownScreen = [&]() { TurnScreenOn(eNewState, true, parameters); };
    auto ownScreenWithAddedParameters = [&]() {
        TurnScreenOn(eNewState, true, std::optional<std::string>(params));
    };
    auto blankScreen = [&]() { TurnScreenOn(std::string(d_BlankScreenName), true, parameters); };
    // Describes the chosen challenge pack from m_PersistentData, so the pack name, completed
    // rounds and bonus multiplier must be filled in before a state using this is entered.
    auto addPackParameters = [&]() {
        ZanthUtils::AddParameter("DataName", m_PersistentData.m_ChallengePackDataName, params);
        ZanthUtils::AddParameter("NumRoundsCompleted", std::to_string(m_PersistentData.m_ChallengeNumRoundsCompleted),
                                 params);
        ZanthUtils::AddParameter("BonusMultiplier", std::to_string(m_PersistentData.m_ChallengeBonusMultiplier),
                                 params);
    };
    // Some entries show the panel only if this switch is on. The single-player and online main
    // menus ignore it and turn the panel on regardless.
    auto mainPanelOnBySwitch = [&]() {
        if (Engine::ms_MainPanelActiveOnMainMenu) {
            TurnMainPanelOnOff(true);
        }
    };

    switch (eNewState) {
        // These states turn on no screen here. SetState may still have turned the previous one
        // off, depending on its turnCurrentScreenOff argument.
        case EStates::eStartingUp:
        case EStates::eWaitingforLoadToComplete:
        case EStates::eLoadingScreenFadingOut:
        case EStates::eGameStatesStartMarker:
        case EStates::eGameStartupStandalone:
        case EStates::eGame:
        case EStates::eGameStatesEndMarker:
        case EStates::eNumStandardGameStates:
        case EStates::eStatePopupOKMessageOn:
            break;

        case EStates::eWaitingForGameServerReconnectReturningToFrontEnd:
        case EStates::eConnectingToServer:
        case EStates::eConnectingToServer_ReEnter:
        case EStates::eSinglePlayer_Chall_ShowingAdvert:
        case EStates::eOnline_Friendly_ReturningFromGame:
        case EStates::eOnline_Leag_Comp_ReturningFromGame:
            blankScreen();
            break;

        case EStates::eGoingIntoGame_WaitingForFadeToFinish:
            GoingIntoGameEntry();
            blankScreen();
            break;

        case EStates::eShop_Error:
            // Unlike the other blank-screen states, this one drops the caller's parameters.
            TurnScreenOn(std::string(d_BlankScreenName), true, std::nullopt);
            break;

        case EStates::eStartScreen:
        case EStates::eUpgradeRequired:
        case EStates::eHelpScreenChooseLanguage:
        case EStates::eHelpScreen:
        case EStates::eShop_BallSets:
        case EStates::eNotifications:
        case EStates::eSinglePlayer_SimplePrac_GameTypeSelect:
        case EStates::eSinglePlayer_Prac_LocationSelect:
        case EStates::eMultiPlayer_HandToHand_GameTypeSelect:
        case EStates::eMultiPlayer_HandToHand_LocationSelect:
        case EStates::eOnline_TermsAndConditions:
        case EStates::eOnline_EnterName:
        case EStates::eOnline_Friendly_GameTypeSelect:
        case EStates::eOnline_Buddy_HostOrClient:
        case EStates::eOnline_Buddy_HostGameTypeSelect:
        case EStates::eOnline_Buddy_HostLocationSelect:
        case EStates::eOnline_Leag_Comp_GameTypeSelect:
        case EStates::eOnline_Leag_Comp_CompetitionSelect:
        case EStates::eOnline_Leag_Comp_TableSummary:
        case EStates::eOnline_Leag_Comp_ShowFullTable:
            ownScreen();
            break;

        case EStates::eOnline_Leag_Comp_ViewFullTable:
            // Asks for the full-table screen by name instead of by state, so this state needs no
            // screen of its own.
            TurnScreenOn(std::string("Online_Leag_Comp_ShowFullTable"), true, parameters);
            break;

        case EStates::eNameBuilder:
            ownScreen();
            NameBuilder_Enter();
            break;

        case EStates::eConsentScreenGameStart: {
            mainPanelOnBySwitch();
            ActivityMarkerEnable(false);
            ApplyTintSet(ETintSet::eMainMenu);
            ownScreen();
            // Both consent entries use the same button names but set them up differently. Here the
            // OK button is made visible and relabelled, which has to wait until the screen is on.
            if (IScreenView* screen = GetScreenViewCurrent()) {
                if (IButtonView* okButton = screen->ButtonGetFromName("Button03OK")) {
                    okButton->SetVisible(true);
                    okButton->SetText("PLAY!", 0);
                }
                ButtonSetClickable(screen, "Button04AllowCookies", false);
            }
            m_ConsentScreen_OnScreenStart_AllowStats = StoredBool("Global", "Consent_Prime_Stats");
            m_ConsentScreen_ReturnState = EStates::eMainMenu;
            break;
        }

        case EStates::eConsentScreenSettings: {
            ownScreen();
            const bool loggedIn = Engine::GetLoginType() != Engine::ELoginTypes::eNotSet;
            if (IScreenView* screen = GetScreenViewCurrent()) {
                ButtonSetClickable(screen, "Button04AllowCookies", false);
                ButtonSetClickable(screen, "Button03DeleteData", loggedIn);
                if (TextureText2D3D* text = screen->Decoration_GetTextTT(0, 0)) {
                    text->SetColourFromColourTable(loggedIn ? 0 : 1, 0);
                }
            }
            m_ConsentScreen_OnScreenStart_AllowStats = StoredBool("Global", "Consent_Prime_Stats");
            // Still the state being left, because SetState updates the member only after this
            // entry. Coming from eSettings, for example, the return state is eSettings; the
            // game-start variant always returns to the main menu.
            m_ConsentScreen_ReturnState = m_eStateCurrent;
            break;
        }

        case EStates::eMainMenu:
            mainPanelOnBySwitch();
            // Reaching the main menu ends any online session: the game server and all chain
            // servers are disconnected before the menu screen goes up.
            DisconnectFromGameServer(NetworkBase::EDisconnectReasons::eNotSet, "GoingTo-MainMenu");
            Engine::ChainServer_DisconnectAll();
            ActivityMarkerEnable(false);
            ScreenDarkeningEnd(0.4f);
            ApplyTintSet(ETintSet::eMainMenu);
            DotCountTrigger(GlobalsGame::ms_ButtonDotSystem_OnlineComps_Server);
            if (Engine::ms_ChallengesActive) {
                DotCountTrigger(GlobalsGame::ms_ButtonDotSystem_Chall_Local);
                DotCountTrigger(GlobalsGame::ms_ButtonDotSystem_Chall_Server);
            }
            TurnScreenOn(GlobalsGame::ms_ScreenName_MainMenu, true, parameters);
            if (Engine::ms_AchivementsActive && Achievement_CheckForLegend() && Engine::ms_Achievements != nullptr) {
                (void)Engine::ms_Achievements->RegisterAchievementAchieved("ACHIEVEMENT#AWARDED", "Trophy_Legend",
                                                                           std::nullopt, 0.0f, true);
                // Survives because SetState cleared the sub-state before calling this entry, and
                // it is set whatever the registration call returns.
                SetSubState(ESubStates::eMainMenu_LegendAchievementAchievedPending, false);
            }
            break;

        case EStates::eShop:
            ApplyTintSet(ETintSet::eShop);
            if (m_MainPanel != nullptr) {
                m_MainPanel->ButtonShopEnable(false);
            }
            ownScreen();
            break;

        case EStates::eTrophyCabinet:
            if (m_MainPanel != nullptr) {
                m_MainPanel->ButtonTrophyCabinetEnable(false);
            }
            ownScreen();
            DotCountTrigger(GlobalsGame::ms_ButtonDotSystem_Achievements);
            break;

        case EStates::eSettings: {
            ownScreen();
            IScreenView* screen = GetScreenViewCurrent();
            ButtonSetClickable(screen, "Button01_ChangeLoginName",
                               Engine::GetLoginType() != Engine::ELoginTypes::eNotSet);
            // A restore PIN of length 0 or 1 counts as none; the button becomes clickable from
            // length 2.
            ButtonSetClickable(screen, "Button02_ShowRestorePIN", Engine::GetOnlineRestorePIN().size() > 1);
            ButtonSetClickable(screen, "Button09_MouseMode",
                               Engine::ms_TouchScreen != nullptr &&
                                   static_cast<int>(Engine::ms_TouchScreen->GetMouseMode()) != 0);
            break;
        }

        case EStates::eSinglePlayer_MainMenu:
            TurnMainPanelOnOff(true);
            ApplyTintSet(ETintSet::eSinglePlayer);
            if (Engine::ms_ChallengesActive) {
                DotCountTrigger(GlobalsGame::ms_ButtonDotSystem_Chall_Local);
                DotCountTrigger(GlobalsGame::ms_ButtonDotSystem_Chall_Server);
            }
            ownScreen();
            break;

        case EStates::eSinglePlayer_Chall_Select:
            ApplyTintSet(ETintSet::eSinglePlayer);
            m_PersistentData.m_FrontEndModeCurrent = EFrontEndGameModes::eSinglePlayerChallenge;
            ownScreen();
            break;

        case EStates::eSinglePlayer_Chall_ShowTasks:
            addPackParameters();
            // Marks the pack as seen under a key built from its data name: a pack called Pack1 is
            // stored as Chall_Pack1_Seen in the SinglePlayer thread.
            if (Engine::ms_PersistentDataContainer != nullptr) {
                (void)Engine::ms_PersistentDataContainer->SetBool(
                    "SinglePlayer", "Chall_" + m_PersistentData.m_ChallengePackDataName + "_Seen", true);
            }
            ownScreenWithAddedParameters();
            // Runs once the screen is on and receives the extended parameter string. The new state
            // is passed explicitly because m_eStateCurrent does not hold it yet.
            ChallengeCardAwardOnEntry(eNewState, params);
            break;

        case EStates::eSinglePlayer_Championship_GameTypeSelect:
            m_PersistentData.m_FrontEndModeCurrent = EFrontEndGameModes::eSinglePlayerChampionship;
            ApplyTintSet(ETintSet::eSinglePlayer);
            ownScreen();
            break;

        case EStates::eSinglePlayer_Championship_ShowCards:
            addPackParameters();
            ownScreenWithAddedParameters();
            ChallengeCardAwardOnEntry(eNewState, params);
            break;

        case EStates::eSinglePlayer_Prac_GameTypeSelect:
            m_PersistentData.m_FrontEndModeCurrent = EFrontEndGameModes::eSinglePlayerPractice;
            ownScreen();
            break;

        case EStates::eSinglePlayer_Prac_OpponentSelect:
            ZanthUtils::AddParameter("GameType", GetGameTypeEnumName(m_SinglePlayerGameType), params);
            ownScreenWithAddedParameters();
            break;

        case EStates::eSinglePlayer_Prac_Options:
        case EStates::eSinglePlayer_Prac_Options_LocationSkipped:
            StdGameOptionsScreenStart(m_SinglePlayerGameType, parameters);
            break;

        case EStates::eMultiPlayer_MainMenu:
            ApplyTintSet(ETintSet::eMultiPlayer);
            ownScreen();
            break;

        case EStates::eMultiPlayer_HandToHand_GameOptions:
        case EStates::eMultiPlayer_HandToHand_GameOptions_LocationSkipped:
            StdGameOptionsScreenStart(m_MultiPlayer_HandToHand_GameType, parameters);
            break;

        case EStates::eOnline_MainMenu:
            // Results that could not reach the lobby when their match ended go now.
            LobbyReports_SendQueued();
            ActivityMarkerEnable(false);
            TurnMainPanelOnOff(true);
            // A chain-server link kept for the match just over goes once its armed disconnect ran.
            if (!m_ChainServerDisconnectWhenAllMessagesSentFlag) {
                (void)Engine::ChainServer_CheckAllDisconnected();
            }
            ApplyTintSet(ETintSet::eOnline);
            DotCountTrigger(GlobalsGame::ms_ButtonDotSystem_OnlineComps_Server);
            TurnScreenOn(GlobalsGame::ms_ScreenName_Online_MainMenu, true, parameters);
            break;

        case EStates::eOnline_Friendly_Pairing:
            ServerInfoRefresh();
            OnlinePairingStart(false);
            blankScreen();
            break;

        case EStates::eOnline_Buddy_HostOptions:
        case EStates::eOnline_Buddy_HostOptions_LocationSkipped:
            // The host's game type lives in the match start info; without that object the options
            // screen is set up for eNone.
            StdGameOptionsScreenStart(m_OnlineMatchStartInfo != nullptr ? m_OnlineMatchStartInfo->GetGameType()
                                                                        : GlobalsGame::EGameTypes::eNone,
                                      parameters);
            break;

        case EStates::eOnline_Buddy_ClientEnterID:
            ownScreen();
            OnlineBuddyClientEnterIDEntry();
            break;

        case EStates::eOnline_Buddy_HostWaitingForClient:
            ActivityMarkerEnable(false);
            ScreenDarkeningEnd(0.5f);
            ServerInfoRefresh();
            OnlinePairingStart(false);
            blankScreen();
            break;

        case EStates::eOnline_Buddy_ClientWaitingToPairWithHost:
            ActivityMarkerEnable(false);
            ScreenDarkeningEnd(0.5f);
            // The buddy client passes true here, while the buddy host and friendly pairing pass
            // false.
            OnlinePairingStart(true);
            blankScreen();
            break;

        case EStates::eOnline_Leag_Comp_PairingInProgress:
            ActivityMarkerEnable(false);
            ScreenDarkeningEnd(0.5f);
            blankScreen();
            break;

        case EStates::eOnline_Leag_Comp_TableSummaryLoading:
            ServerInfoRefresh();
            // The one entry that switches the activity marker on; the others that touch it switch
            // it off.
            ActivityMarkerEnable(true);
            blankScreen();
            break;

        case EStates::eGoingIntoGame_LoadingGameScene:
            // No screen is turned on for the load, and the shared view pointer is cleared so it no
            // longer refers to a front-end screen.
            ms_CurrentScreenView = nullptr;
            break;
    }
}

}  // namespace zp
