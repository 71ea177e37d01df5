// The front-end controller: the one component of the menu scene "FrontEnd" that runs the menus as
// a state machine of states (one per screen or step) and sub-states (one per pop-up or wait inside
// a state), drives the screens and the top panel, and keeps the breadcrumb Back navigation. Owned
// by its scene object; made fresh at every entry into the scene, so whatever must outlive the game
// scene travels in PersistentData and the root object's records.
#pragma once

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "match/GameController.h"
#include "match/GameStartInfo.h"
#include "match/ReturnFromGameInfo.h"
#include "online/link/NetworkBase.h"
#include "online/lobby/NetworkLobby.h"
#include "online/pairing/OnlinePairingController.h"
#include "online/pairing/OnlineStartInfo_Pool.h"
#include "platform/audio/AudioClipInfo.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "simulation/rules/Referee.h"
#include "simulation/seats/PoolPlayer.h"
#include "ui/popups/MessagePopUpForm.h"
#include "ui/tables/TableLineButtonPressedForm.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class AmbienceController_Base;
class IButtonView;
class IMainPanelView;
class IScreenView;

class GUIController : public CloneableComponent<GUIController> {
public:
    // The values are fixed: the scripted tests and the breadcrumb table name them, and a state no
    // flow enters keeps its place so that the others keep their numbers.
    enum class EStates : std::int32_t {
        eStartingUp = 0,
        eWaitingforLoadToComplete = 1,
        eLoadingScreenFadingOut = 2,
        eWaitingForGameServerReconnectReturningToFrontEnd = 3,
        eStartScreen = 4,
        eConsentScreenGameStart = 5,
        eConsentScreenSettings = 6,
        eUpgradeRequired = 7,
        eMainMenu = 8,
        eHelpScreenChooseLanguage = 9,
        eHelpScreen = 10,
        eConnectingToServer = 11,
        eConnectingToServer_ReEnter = 12,
        eNameBuilder = 13,
        eShop = 14,
        eShop_BallSets = 15,
        eShop_Error = 16,
        eTrophyCabinet = 17,
        eSettings = 18,
        eNotifications = 19,
        eSinglePlayer_MainMenu = 20,
        eSinglePlayer_Chall_Select = 21,
        eSinglePlayer_Chall_ShowTasks = 22,
        eSinglePlayer_Chall_ShowingAdvert = 23,
        eSinglePlayer_SimplePrac_GameTypeSelect = 24,
        eSinglePlayer_Championship_GameTypeSelect = 25,
        eSinglePlayer_Championship_ShowCards = 26,
        eSinglePlayer_Prac_GameTypeSelect = 27,
        eSinglePlayer_Prac_OpponentSelect = 28,
        eSinglePlayer_Prac_LocationSelect = 29,
        eSinglePlayer_Prac_Options = 30,
        eSinglePlayer_Prac_Options_LocationSkipped = 31,
        eMultiPlayer_MainMenu = 32,
        eMultiPlayer_HandToHand_GameTypeSelect = 33,
        eMultiPlayer_HandToHand_LocationSelect = 34,
        eMultiPlayer_HandToHand_GameOptions = 35,
        eMultiPlayer_HandToHand_GameOptions_LocationSkipped = 36,
        eOnline_TermsAndConditions = 37,
        eOnline_EnterName = 38,
        eOnline_MainMenu = 39,
        eOnline_Friendly_GameTypeSelect = 40,
        eOnline_Friendly_Pairing = 41,
        eOnline_Friendly_ReturningFromGame = 42,
        eOnline_Buddy_HostOrClient = 43,
        eOnline_Buddy_HostGameTypeSelect = 44,
        eOnline_Buddy_HostLocationSelect = 45,
        eOnline_Buddy_HostOptions = 46,
        eOnline_Buddy_HostOptions_LocationSkipped = 47,
        eOnline_Buddy_ClientEnterID = 48,
        eOnline_Buddy_HostWaitingForClient = 49,
        eOnline_Buddy_ClientWaitingToPairWithHost = 50,
        eOnline_Leag_Comp_GameTypeSelect = 51,
        eOnline_Leag_Comp_CompetitionSelect = 52,
        eOnline_Leag_Comp_TableSummaryLoading = 53,
        eOnline_Leag_Comp_TableSummary = 54,
        eOnline_Leag_Comp_ShowFullTable = 55,
        eOnline_Leag_Comp_ViewFullTable = 56,
        eOnline_Leag_Comp_PairingInProgress = 57,
        eOnline_Leag_Comp_ReturningFromGame = 58,
        eStatePopupOKMessageOn = 59,
        eGameStatesStartMarker = 60,
        eGameStartupStandalone = 61,
        eGoingIntoGame_WaitingForFadeToFinish = 62,
        eGoingIntoGame_LoadingGameScene = 63,
        eGame = 64,
        eGameStatesEndMarker = 65,
        eNumStandardGameStates = 66,
    };

    enum class ESubStates : std::int32_t {
        eNone = 0,
        eUnused_001 = 1,
        eConsent_DeleteAccount_AreYouSurePopupOn = 2,
        eConsent_DeleteAccount_NoOnlineAccountPopupOn = 3,
        eConsent_DeleteAccount_Start = 4,
        eConsent_DeleteAccount_InProgress = 5,
        eConsent_DeleteAccount_Success = 6,
        eConsent_DeleteAccount_Failed = 7,
        eUnused_008 = 8,
        eUnused_009 = 9,
        eMainMenu_LegendAchievementAchievedPending = 10,
        eMainMenu_UserReviewPopupOn = 11,
        eMainMenu_GameVersionTooOldMessageOn = 12,
        eMainMenu_GoingOnlineErrorMessageOn = 13,
        eMainMenu_AddingFreeTickets = 14,
        eUnused_015 = 15,
        eGoingIntoGame_WaitingForFadeToFinish = 16,
        eConnectingToServer_NewLogin_Start = 17,
        eConnectingToServer_NewLogin_WaitingToConnect = 18,
        eConnectingToServer_NewLogin_NewUserWaitingToGetUniqueID = 19,
        eConnectingToServer_NewLogin_NewUserWaitingForPasswordHashToBeSetOnServer = 20,
        eConnectingToServer_NewLogin_NewUserWaitingForDefaultDisplayNameToBeSetOnServer = 21,
        eConnectingToServer_NewLogin_SetDefaultDisplayNameFailedMessageOn = 22,
        eConnectingToServer_NewLogin_SetDefaultDisplayNameSuccessMessageOn = 23,
        eConnectingToServer_GoingToOnline_Start = 24,
        eConnectingToServer_GoingToOnline_WaitingToConnect = 25,
        eConnectingToServer_GoingToOnline_WaitingForInitialConnectDataResponse = 26,
        eConnectingToServer_GoingToOnline_DisplayNameApprovedMessageOn = 27,
        eConnectingToServer_GoingToOnline_DisplayNameRejectedMessageOn = 28,
        eConnectingToServer_GoingToOnline_DisplayNameBlockedMessageOn = 29,
        eConnectingToServer_GoingToOnline_ExistingUserWaitingForDisplayNameValidCheck = 30,
        eConnectingToServer_GoingToOnline_ExistingUserWaitingForOnlineStatusToBeSet = 31,
        eConnectingToServer_GoingToOnline_ChooseLoginTypePopupOn = 32,
        eConnectingToServer_Login_Guest_WaitingForDisplayNameToBeSetOnGameServer = 33,
        eConnectingToServer_Login_Guest_ErrorSettingDisplayNameOnServer = 34,
        eConnectingToServer_Login_Guest_SuccessMessageOn = 35,
        eConnectingToServer_Login_NoInternetMessageOn = 36,
        eConnectingToServer_Login_TimeoutMessageOn = 37,
        eConnectingToServer_Login_ServerMaintainenceMessageOn = 38,
        eConnectingToServer_Login_NewUserCreationErrorMessageOn = 39,
        eConnectingToServer_Login_LostGameServerConnection = 40,
        eConnectingToServer_GoingToOnline_ChooseCustomNameNowMessageOn = 41,
        eConnectingToServer_GoingToOnline_NoInternetMessageOn = 42,
        eConnectingToServer_GoingToOnline_TimeoutMessageOn = 43,
        eConnectingToServer_GoingToOnline_ServerMaintainenceMessageOn = 44,
        eConnectingToServer_GoingToOnline_AlreadyOnlineMessageOn = 45,
        eConnectingToServer_GoingToOnline_AccountCorruptedMessageOn = 46,
        eConnectingToServer_Reconnect_WaitingToConnect = 47,
        eConnectingToServer_Reconnect_WaitingForInitialConnectDataResponse = 48,
        eConnectingToServer_Reconnect_ExistingUserWaitingForOnlineStatusToBeSet = 49,
        eConnectingToServer_Reconnect_TimeoutMessageOn = 50,
        eConnectingToServer_Reconnect_NoInternetMessageOn = 51,
        eConnectingToServer_Reconnect_ServerMaintainenceMessageOn = 52,
        eConnectingToServer_Reconnect_AccountCorruptedMessageOn = 53,
        eConnectingToServer_Reconnect_DisplayNameBlockedMessageOn = 54,
        eConnectingToServer_Reconnect_DisplayNameRejectedMessageOn = 55,
        eNameBuilder_WaitingForRandomName = 56,
        eNameBuilder_WaitingForNameToAddGameServer = 57,
        eNameBuilder_WaitingForDisplayNameToBeSetOnGameServer = 58,
        eNameBuilder_ErrorAddingNameMessageOn = 59,
        eNameBuilder_ErrorSettingDisplayNameOnServer = 60,
        eNameBuilder_SuccessAddingNameMessageOn = 61,
        eNameBuilder_ErrorCheckingNameExistsTimeoutMessageOn = 62,
        eNameBuilder_ErrorGettingRandomNameExistsTimeoutMessageOn = 63,
        eNameBuilder_ErrorGettingRandomNameBadNameMessageOn = 64,
        eNameBuilder_AlreadyTaken_MessageBoxOn = 65,
        eNameBuilder_EnterPIN_MessageBoxOn = 66,
        eNameBuilder_EnterPIN_WaitingForRestoreReplyFromServer = 67,
        eNameBuilder_RestoreFailed_MessageBoxOn = 68,
        eNameBuilder_RestoreSucceeded_MessageBoxOn = 69,
        eTrophyCabinet_AchievementsCleared_MessageOn = 70,
        eShop_StoreDataErrorMessageOn = 71,
        eUnused_072 = 72,
        eShop_BuyAreYouSureMessageOn = 73,
        eUnused_074 = 74,
        eShop_BuySpecialItemPopupOn = 75,
        eShop_AlreadyPurchasedMessageOn = 76,
        eUnused_077 = 77,
        eUnused_078 = 78,
        eShop_PurchaseUsingCoinsCompletedFailedInfoMessageOn = 79,
        eUnused_080 = 80,
        eUnused_081 = 81,
        eSettings_ChangeName_AreYouSureMessageOn = 82,
        eSettings_ChangeName_SuccessMessageOn = 83,
        eSettings_ShowOnlinePinGettingPINFromServer = 84,
        eSettings_ShowOnlinePinGettingPINFromServerStayOnlineAfterwards = 85,
        eSettings_ShowOnlinePin_ErrorMessageOn = 86,
        eSettings_ShowOnlinePin_PINMessageOn = 87,
        eUnused_088 = 88,
        eUnused_089 = 89,
        eUnused_090 = 90,
        eUnused_091 = 91,
        eUnused_092 = 92,
        eUnused_093 = 93,
        eUnused_094 = 94,
        eUnused_095 = 95,
        eUnused_096 = 96,
        eUnused_097 = 97,
        eUnused_098 = 98,
        eUnused_099 = 99,
        eUnused_100 = 100,
        eUnused_101 = 101,
        eUnused_102 = 102,
        eUnused_103 = 103,
        eSinglePlayer_MainMenu_UserReviewPopupOn = 104,
        eSinglePlayer_MainMenu_DownloadRequestPopupOn = 105,
        eUnused_106 = 106,
        eSinglePlayer_Chall_Select_ErrorMessageOn = 107,
        eSinglePlayer_Chall_Select_MessageOn108 = 108,
        eSinglePlayer_Chall_Select_ChallengeEndedMessageOn = 109,
        eSinglePlayer_Chall_Select_BuyPackWithTicketsTooExpensiveMessageOn = 110,
        eSinglePlayer_Chall_Select_UseTicketToBuyPackMessageOn = 111,
        eUnused_112 = 112,
        eUnused_113 = 113,
        eSinglePlayer_Chall_Select_MessageOn114 = 114,
        eUnused_115 = 115,
        eSinglePlayer_Chall_Select_ReplayMessageOn = 116,
        eUnused_117 = 117,
        eSinglePlayer_Chall_ShowTasks_PackCompletedFireworksOn = 118,
        eSinglePlayer_Chall_ShowTasks_LoadSaveMessageOn = 119,
        eSinglePlayer_Chall_ShowTasks_UserReviewPopupOn = 120,
        eUnused_121 = 121,
        eUnused_122 = 122,
        eUnused_123 = 123,
        eUnused_124 = 124,
        eUnused_125 = 125,
        eSinglePlayer_Championship_GameTypeSelect_RestartMessageOn = 126,
        eMultiPlayer_MainMenu_UserReviewPopupOn = 127,
        eUnused_128 = 128,
        eUnused_129 = 129,
        eUnused_130 = 130,
        eUnused_131 = 131,
        eUnused_132 = 132,
        eUnused_133 = 133,
        eUnused_134 = 134,
        eUnused_135 = 135,
        eOnline_Leag_Comp_GameTypeSelect_DownloadRequestPopupOn = 136,
        eOnline_EnterName_WaitingForDisplayNameToBeSent = 137,
        eOnline_EnterName_SuccessMessageOn = 138,
        eOnline_EnterName_FailureMessageOn = 139,
        eOnline_EnterName_ExistsOrRejected = 140,
        eUnused_141 = 141,
        eUnused_142 = 142,
        eUnused_143 = 143,
        eUnused_144 = 144,
        eUnused_145 = 145,
        eUnused_146 = 146,
        eUnused_147 = 147,
        eUnused_148 = 148,
        eOnline_Buddy_ClientEnterID_IllegalIDMessageOn = 149,
        eOnline_BuddyAndFriendly_WaitingForPairing_InProgress = 150,
        eOnline_BuddyAndFriendly_WaitingForPairing_FailedMessageOn = 151,
        eOnline_BuddyAndFriendly_WaitingForPairing_ServerErrorMessageOn = 152,
        eOnline_BuddyAndFriendly_WaitingForPairing_AnnouncingOpponentsName = 153,
        eOnline_BuddyAndFriendly_WaitingForPairing_ClientWaitingForHostToArrive = 154,
        eOnline_Friendly_ReturningFromGame_MessageBoxOn = 155,
        eOnline_Friendly_ReturningFromGame_WaitingForGameOverAndScreenEndTime = 156,
        eOnline_Friendly_ReturningFromGame_WaitingForConnectEndAndScreenEndTime = 157,
        eOnline_Friendly_ReturningFromGame_WaitingForGameOverAndConnectEndAndScreenEndTime = 158,
        eOnline_Friendly_ReturningFromGame_WaitingForScreenEndTime = 159,
        eOnline_Leag_Comp_CompetitionSelect_ServerMaintainenceMessageOn = 160,
        eOnline_Leag_Comp_CompetitionSelect_NoJoinInfoBoxOn = 161,
        eOnline_Leag_Comp_CompetitionSelect_BuyGetPopupMessageOn = 162,
        eOnline_Leag_Comp_CompetitionSelect_BuyWithTicketTooExpensiveMessageOn = 163,
        eOnline_Leag_Comp_CompetitionSelect_WaitingForJoin = 164,
        eOnline_Leag_Comp_CompetitionSelect_PayToEnterFailedToJoinMessageOn = 165,
        eOnline_Leag_Comp_CompetitionSelect_TableLoadError = 166,
        eUnused_167 = 167,
        eUnused_168 = 168,
        eUnused_169 = 169,
        eUnused_170 = 170,
        eUnused_171 = 171,
        eUnused_172 = 172,
        eUnused_173 = 173,
        eUnused_174 = 174,
        eOnline_Leag_Comp_TableSummaryLoading_WaitingForDisplayNameValidCheck = 175,
        eOnline_Leag_Comp_TableSummaryLoading_WaitingForOnlineStatusToBeSet = 176,
        eOnline_Leag_Comp_TableSummaryLoading_DisplayNameRejectedMessageOn = 177,
        eOnline_Leag_Comp_ShowTable_PopupMessageOn = 178,
        eOnline_Leag_Comp_ShowTable_WaitingForInitialData = 179,
        eOnline_Leag_Comp_ShowTable_WaitingForOnlineStatusToBeSet = 180,
        eOnline_Leag_Comp_ShowTable_DisplayNameRejectedMessageOn = 181,
        eOnline_Leag_Comp_ShowTable_ServerMaintainenceMessageOn = 182,
        eOnline_Leag_Comp_Pairing_WaitingForChainServerInfoToSend = 183,
        eOnline_Leag_Comp_Pairing_InProgress = 184,
        eOnline_Leag_Comp_DisplayNameRejectedMessageOn = 185,
        eOnline_Leag_Comp_Pairing_FailedMessageOn = 186,
        eOnline_Leag_Comp_Pairing_AnnouncingOpponentsName = 187,
        eOnline_Leag_Comp_ReturningFromGame_WaitingForLeagueTableToBeUpdatedJustOursWaitForGameOverAndScreenEndTime = 188,
        eOnline_Leag_Comp_ReturningFromGame_WaitingForLeagueTableToBeUpdatedJustOursWaitForConnectEndAndScreenEndTime = 189,
        eOnline_Leag_Comp_ReturningFromGame_WaitingForLeagueTableToBeUpdatedAndConnectEndAndScreenEndTime = 190,
        eOnline_Leag_Comp_ReturningFromGame_WaitingForLeagueTableToBeUpdatedAndGameOverAndConnectEndAndScreenEndTime = 191,
        eOnline_Leag_Comp_ReturningFromGame_WaitingForOpponentToUpdateLeagueTableAndConnectEndAndScreenEndTime = 192,
        eOnline_Leag_Comp_ReturningFromGame_WaitingForGameOverAndOpponentToUpdateLeagueTableAndConnectEndAndScreenEndTime = 193,
        eOnline_Leag_Comp_ReturningFromGame_WaitingForGameOverAndScreenEndTime = 194,
        eOnline_Leag_Comp_ReturningFromGame_WaitingForGameOverAndConnectEndAndScreenEndTime = 195,
        eOnline_Leag_Comp_ReturningFromGame_WaitingForConnectEndAndScreenEndTime = 196,
        eOnline_Leag_Comp_ReturningFromGame_WaitingForScreenEndTime = 197,
    };

    static constexpr int d_NumStates = 67;
    static constexpr int d_NumSubStates = 198;

    // The mode that set up a match; it picks the start record and the result handling.
    enum class EFrontEndGameModes : std::int32_t {
        eStandAlone = 0,
        eSimplePractice = 1,
        eSinglePlayerPractice = 2,
        eSinglePlayerChallenge = 3,
        eSinglePlayerChampionship = 4,
        eMultiPlayerHandToHand = 5,
        eOnlineCompetitions = 6,
        eOnlineFriendly = 7,
        eOnlineBuddy = 8,
    };

    // The purpose of going online, kept until the login ends.
    enum class EConnectToGameServerTypes : std::int32_t {
        eGoToOnlineMainMenu = 0,
        eGotoDeleteAccount = 1,
        eGotoFetchOnlinePINFromServer = 2,
    };

    // One ball set as the settings and the shop offer it; its place in m_BallSetsInGameOrder is the
    // index the profile stores.
    struct BallSetInfo {
        std::string m_ItemID;
        std::string m_CommonName;
        std::string m_DisplayPictureName;
    };

    // The front end's context across the game scene: made empty at a fresh start, parked as bytes
    // in the root object while a match runs and taken back on the return.
    struct PersistentData {
        EFrontEndGameModes m_FrontEndModeCurrent = EFrontEndGameModes::eStandAlone;
        std::string m_ChallengePackTitle;
        std::string m_ChallengePackDataName;
        std::string m_ChallengeDescription;
        std::string m_ChallengeGameTypeStr;
        std::string m_ChallengePackStadiumTemplateName;
        GlobalsGame::EGameTypes m_ChallengePackGameType = GlobalsGame::EGameTypes::eNone;
        int m_ChallengePackGameTypeLineIndexPressed = 0;
        int m_ChallengePackNumRounds = 0;
        int m_ChallengeNumRoundsCompleted = 0;
        int m_ChallengeOppRank = 0;
        int m_ChallengeBonusMultiplier = 0;
        int m_ChallengePackPrice = 0;
        GameController::MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes m_ChallengeTaskType =
            GameController::MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes::eSimplePractice;
        std::string m_NetworkUniqueIDOfPairedPlayer;
        bool m_NetworkWeAreTheHostFlag = false;
        GlobalsGame::EGameTypes m_LastMatch_GameType = GlobalsGame::EGameTypes::eNone;
        int m_OnlineCompetition_CostInCoins = 0;
        // The chosen competition's start info joins here with the online start info records.
        EStates m_Online_Leag_Comp_ReturnState = EStates::eStartingUp;
        GlobalsGame::EGameTypes m_OnlineCompetitionSelected_GameType = GlobalsGame::EGameTypes::eNone;
        float m_PopupBGColour_Store_r = 0.0f;
        float m_PopupBGColour_Store_g = 0.0f;
        float m_PopupBGColour_Store_b = 0.0f;
        float m_PopupBGColour_Store_a = 0.0f;
        float m_BGTintColour_r = 0.0f;
        float m_BGTintColour_g = 0.0f;
        float m_BGTintColour_b = 0.0f;
        float m_BGTintColour_a = 0.0f;
        float m_BGBrightenFrac = 0.0f;

        bool operator==(const PersistentData&) const = default;
    };

    static constexpr float c_TimeoutDefaultInSeconds = 30.0f;
    // How long an armed disconnect waits, so the last messages still leave.
    static constexpr float d_DisconnectDelayInSeconds = 1.0f;
    // The screen of the states that show nothing of their own.
    static constexpr const char* d_BlankScreenName = "General_BlankScreen";

    // ---- Names of the enum values (the breadcrumb table, Back, the sequencer and the logs) ----
    // The value's name; "" for a number outside the enum.
    static const char* GetStateName(EStates eState);
    static const char* GetSubStateName(ESubStates eSubState);
    // The value of that name; null for a name that is not one.
    static std::optional<EStates> GetStateFromName(const std::string& stateName);
    static std::optional<ESubStates> GetSubStateFromName(const std::string& subStateName);
    // The game type's enum name ("e8Ball"), as parameters and profile names carry it.
    static const char* GetGameTypeEnumName(GlobalsGame::EGameTypes eGameType);

    // Brings a stored profile of an older layout version up to newVersionNum. No layout change
    // exists yet between the versions this program can meet, so there is nothing to convert and
    // the answer is true; a false answer would make the profile store reset the profile.
    static bool ConvertDataToNewVersion(int oldVersionNum, int newVersionNum) {
        (void)oldVersionNum;
        (void)newVersionNum;
        return true;
    }

    // The constructor builds the tables (breadcrumbs, tints, ball sets, upgrade-check list).
    GUIController();
    GUIController(const GUIController& other);
    ~GUIController() override;

    // ---- State and sub-state ----
    void SetState(EStates eNewState);
    void SetState(EStates eNewState, bool turnCurrentScreenOff);
    void SetState(EStates eNewState, bool turnCurrentScreenOff,
                  const std::optional<std::string>& commaSeperatedGameSpecificParameterString);
    void SetSubState(ESubStates eSubStateToSet, bool allowMainPanelSubScreens);
    EStates GetGameStateCurrent() const { return m_eStateCurrent; }
    ESubStates GetGameSubStateCurrent() const { return m_eSubStateCurrent; }

    // ---- Screens ----
    // The screen named after the state without its leading "e".
    void TurnScreenOn(EStates eNewState, bool bOn, const std::optional<std::string>& parameters);
    // A name missing from the screen table logs a warning and leaves the current screen as it is;
    // the sub-state is still cleared.
    void TurnScreenOn(const std::string& screenName, bool bOn, const std::optional<std::string>& parameters);
    void TurnScreenViewOn(IScreenView* screen, bool bOn, const std::optional<std::string>& parameters);
    void TurnScreenViewOn(IScreenView* screen, bool bOn);
    void TurnCurrentScreenOff();
    IScreenView* GetScreenViewFromScreenName(const std::string& screenName) const;
    IScreenView* GetScreenViewCurrent() const { return ms_CurrentScreenView; }
    const std::string& GetScreenNameCurrent() const { return ms_CurrentScreenName; }
    void PauseScreen(const std::string& requestersName, bool pauseOnOff);
    // Opens the options screen "Std_GameOptions" for the game type with the parameters: the
    // three-foul and three-point toggles of that game type's family show, the others hide.
    void StdGameOptionsScreenStart(GlobalsGame::EGameTypes eGameType, const std::optional<std::string>& parameters);

    // ---- Main panel (null when the scene has none) ----
    void TurnMainPanelOnOff(bool bOn);
    void SetMainPanelButtonsClickableState();
    IMainPanelView* GetMainPanel() const { return m_MainPanel; }
    IScreenView* GetMainPanelScreenView() const;
    void SetTintColours(const Color& BGTint, float BGBrightenFrac, float BGChangeTimeInSeconds, const Color& PopupTint);

    // ---- Breadcrumbs and Back ----
    void BreadCrumbSetForScreen(EStates eNewState);
    void BreadCrumbSetForScreen(const std::string& eNewStateString);
    void BreadCrumbBackToStashColours();
    void BreadCrumbForceReturnFromThread();
    // The main panel's "ButtonBack": the special flags, then the back target or the recorded
    // previous screen; nothing without either.
    void BreadCrumbBackButtonPressed();
    // The index of the first ball set of that common name; -1 when none.
    int BallSet_ConvertSequenceListNameToBallsetIndex(const std::string& sequenceListName) const;

    // ---- Queries of the scripted sequencer ----
    bool GetTableDisplayedAndReady() const;
    int GetLinearCardsRemainingOnCurrentScreen() const;
    bool GetWeWonLastMatchFlag() const { return m_WeWonMatchFlag; }
    // Whether the selected online competition still has matches to play, from what the controller
    // knows now: online competitions come later, so no competition is ever selected yet and the
    // answer is false (with one selected, the controller still keeps no match counts of it).
    bool GetOnlineCompetitionHasMatchesRemainingForCurrentCompetition() const;

    // ---- Front-end ambience ----
    void FrontEndAmbience_Start();
    void FrontEndAmbience_StartFadeToStop();
    void FrontEndAmbience_Stop();
    AmbienceController_Base* GetAmbienceControllerFE() const { return m_AmbienceControllerFE.get(); }

    // ---- Network ----
    // Only with a game-server link: hides the activity marker and arms the game-server disconnect
    // for 1 s from now (an earlier arming is replaced), and the chain-server one with
    // eNormalDisconnect and the same message.
    void DisconnectFromGameServer(NetworkBase::EDisconnectReasons eReason, const std::string& reasonMsg);
    // Only with an active chain server and a game-server link: arms the chain-server disconnect
    // for 1 s from now (an earlier arming is replaced).
    void DisconnectFromChainServerDelayed(NetworkBase::EDisconnectReasons eReason, const std::string& reasonMsg);
    // The online screens' link check: their tick runs only when it answers true.
    bool ProcessGameServerConnected(bool doServerMaintenanceCheck);
    // Plays "Disconnect", arms the delayed game-server disconnect, disconnects the link now, stops
    // the lobby service and shows the message as a state pop-up, after which the state is entered.
    void ShowNetworkErrorDisconnectAllAndSetState(const std::string& errorMessageForModalMessageBox,
                                                  NetworkBase::EDisconnectReasons eDisconnectReason,
                                                  const std::string& reasonMsg, EStates eStateToSetAfterModalError);
    // The tick of eConnectingToServer and eConnectingToServer_ReEnter (sub-states 17 to 46).
    void ProcessScreen_ConnectingToServer();
    // The password hash of an online identity: 32 lower-case hexadecimal digits of the MD5 of the
    // prefix, the password, the unique id and the salt, in that order.
    static std::optional<std::string> OnlinePasswordHash(std::string_view hashPrefix, std::string_view password,
                                                         std::string_view uniqueID, std::string_view salt);
    // The new identity's password: this many secure-random decimal digits.
    static constexpr int d_OnlinePasswordLength = 12;
    // Longer than this in the background, a lost link goes straight to the main menu.
    static constexpr float d_PausedTimeShort = 80.0f;
    // Pop-up button callbacks that no flow registers.
    void ChangeDisplayNameCallback(const std::string& buttonName, int popupHandle);
    void ClearUniqueIDCallback(const std::string& buttonName, int popupHandle);
    void PopupPasswordNowRequiredOkButtonPressedCallback(const std::string& buttonName, int popupHandle);

private:
    // Steps of the connect flow.
    // Stores the unique id and salt, a new password (enciphered) and its hash; false when no
    // password could be made.
    bool NewIdentityStore(const std::string& uniqueID, const std::string& salt, std::string& passwordHash);
    bool ConnectStartLobbyService();
    void ConnectTimeout(const std::string& reasonMsg, const std::string& message, ESubStates eSubState);
    void ConnectServerMaintenance(ESubStates eSubState);
    void ConnectAccountCorruptedExit(const std::string& reason);
    void ConnectOnlineIDCheckFailed(ESubStates eSubState);
    // The requests sent on entering the user-info and display-name-check sub-states.
    void ConnectSubStateEntry(ESubStates eSubState);
    void ConnectDisplayNameVerdict(NetworkLobby::EDisplayNameValidResult eResult);
    void ConnectTakeReturnedDisplayName();
    void ConnectGoToDestination();
    // The reconnect after a chain-server match.
    void ReconnectTimeout(const std::string& message, const std::string& reasonMsg);
    // A failed reconnect: what the match earned offline is applied at once.
    void ReconnectFailedApplyResultOffline();

public:
    // ---- Display names and the name builder ----
    // The three part lists of a name pack (list k: field k of every line, empty fields left out).
    struct NameBuilderNamePack {
        std::array<std::vector<std::string>, 3> m_NamePackParts;
    };
    // The name pack shipped with the game: its first file.
    static constexpr const char* d_NamePackFile = "names/NamePack01.csv";
    void NameBuilder_Enter();
    void ProcessScreen_NameBuilder();
    void ProcessButtonPresses_NameBuilder(const std::string& buttonPressedName,
                                          const std::optional<std::string>& buttonPressedText);
    const NameBuilderNamePack& NameBuilder_GetCurrentNamePack() const;
    bool NameBuilderGetSelectorsStationary(int& lineNumP1, int& lineNumP2, int& lineNumP3) const;
    std::string NameBuilder_GetCurrentNameSelected() const;
    bool NameBuilder_ConvertNamePartsToNamePackIndexes(const std::vector<std::string>& nameParts,
                                                       std::array<int, 3>& namePartIndexes) const;
    void NetworkSetDisplayNameOnServerWithPasswordTrigger(const std::string& displayName, bool changingDisplayName,
                                                          bool requiresApproval,
                                                          const std::string& preApprovalDisplayName);
    void SetDisplayName_Tick(Engine::ELoginTypes eLoginTypeToSetOnSuccess, ESubStates eSubStateOnSuccess,
                             ESubStates eSubStateOnFailure, ESubStates eSubStateOnExists,
                             ESubStates eSubStateOnRejected);
    void ProcessScreen_Online_EnterName();
    void ProcessButtonPresses_Online_EnterName(const std::string& buttonPressedName);
    void Online_DisplayNameInvalidMessageAndReturnToMainMenu();
    void Online_DisplayNameBlockedMessageAndReturnToMainMenu();
    void Online_DisplayNameRejectedMessageAndReturnToMainMenu();
    bool IsRankHighEnoughToHaveCustomDisplayName() const;
    // Debug builds only: replace the local identity by a test identity from the settings.
    void SetUniqueIDForDebugging();
    void SetDebugUniqueID(bool useSecond);
    // A pop-up keyboard's change callback: keeps its text in m_MessagePopupKeyboardText.
    void MessagePopupKeyboardTextChanged(const std::string& keyboardName, const std::string& textEntered);
    // The three lists of a name pack's comma-separated text (fields trimmed, empty ones left out).
    static NameBuilderNamePack NameBuilderNamePackFromText(std::string_view csvText);
    // The pack of a file of the shipped data folder ("names/NamePack01.csv"); nothing (logged) when
    // it cannot be read.
    static std::optional<NameBuilderNamePack> NameBuilderNamePackLoad(const std::string& dataFolderFile);
    // A typed name trimmed; nothing when it still holds more than two spaces.
    static std::optional<std::string> EnterName_TrimmedIfAllowed(std::string_view typedName);

    // ---- Upgrade check ----
    bool GameUpgrade_CheckValidState(EStates eStateBeingSet) const;
    bool GameUpgrade_Check(EStates eStateBeingSet) const;

    // ---- Per-frame dispatch (run by Update; public for the sequencer and tests) ----
    void ProcessScreenSpecific();
    void ProcessScreenButtonPresses();

    // ---- Ball sets ----
    const std::vector<BallSetInfo>& GetBallSetsInGameOrder() const { return m_BallSetsInGameOrder; }

    // ==== Pop-ups ====
    // A pop-up button's text, callback, visibility and turn-on trigger.
    struct PopUpButtonInfo {
        PopUpButtonInfo(std::string name, std::string text, MessagePopUpForm::ButtonPressDelegate::Target pressedCallback,
                        bool buttonVisible, std::optional<std::string> turnOnTriggerOveride)
            : ButtonName(std::move(name)),
              ButtonText(std::move(text)),
              ButtonCallback(std::move(pressedCallback)),
              ButtonVisible(buttonVisible),
              TurnOnTrigger(std::move(turnOnTriggerOveride)) {}

        std::string ButtonName;
        std::string ButtonText;
        MessagePopUpForm::ButtonPressDelegate::Target ButtonCallback;
        bool ButtonVisible = true;
        std::optional<std::string> TurnOnTrigger;
    };
    // The sound a pop-up plays in place of its default one.
    struct PopUpSfxInfo {
        PopUpSfxInfo(std::string playName, float velocityVolume)
            : m_PlayName(std::move(playName)), m_VelocityVolume(velocityVolume) {}

        std::string m_PlayName;
        float m_VelocityVolume = 1.0f;
    };

    using EPopUpTypes = MessagePopUpForm::EPopUpTypes;
    using EMessageBoxSizes = MessagePopUpForm::EMessageBoxSizes;

    // State pop-up: a modal OK message, after which the remembered state is entered.
    void StatePopUpStdOKTrigger(const std::string& message, EMessageBoxSizes eMessageBoxSize, EStates eStateToSet);
    void StatePopupStdOKButtonInit(MessagePopUpForm& form);
    bool StatePopupStdOkHasBeenPressed();
    bool StatePopUpActive() const;
    void StatePopupForceClose();
    void StatePopupStdOKCallback(const std::string& buttonName);
    void StdMessageBoxPopupStartedCallback();
    void StdMessageBoxPopupEndedCallback(const std::optional<std::string>& buttonPressedName, bool modalFlag);

    // Sub-state pop-up: shown while the controller sits in the given sub-state; each trigger
    // returns the pop-up's handle.
    int SubStatePopUpStdTrigger(EPopUpTypes ePopupType, const std::vector<std::string>& messages,
                                EMessageBoxSizes eMessageBoxSize, ESubStates eSubStateToSet,
                                const std::optional<PopUpSfxInfo>& sfxOverride = std::nullopt,
                                const std::vector<PopUpButtonInfo>& buttonInfos = {});
    int SubStatePopUpStdTrigger(EPopUpTypes ePopupType, const std::string& message, EMessageBoxSizes eMessageBoxSize,
                                ESubStates eSubStateToSet, const std::optional<PopUpSfxInfo>& sfxOverride = std::nullopt,
                                const std::vector<PopUpButtonInfo>& buttonInfos = {});
    // ePlain.
    int SubStatePopUpStdTrigger(const std::string& message, EMessageBoxSizes eMessageBoxSize, ESubStates eSubStateToSet,
                                const std::optional<PopUpSfxInfo>& sfxOverride = std::nullopt,
                                const std::vector<PopUpButtonInfo>& buttonInfos = {});
    int SubStatePopUpStdOKTrigger(const std::string& message, EMessageBoxSizes eMessageBoxSize, ESubStates eSubStateToSet,
                                  const std::optional<PopUpSfxInfo>& sfxOverride = std::nullopt,
                                  const std::vector<PopUpButtonInfo>& buttonInfos = {});
    int SubStatePopUpStdCancelTrigger(const std::string& message, EMessageBoxSizes eMessageBoxSize,
                                      ESubStates eSubStateToSet,
                                      const std::optional<PopUpSfxInfo>& sfxOverride = std::nullopt,
                                      const std::vector<PopUpButtonInfo>& buttonInfos = {});
    int SubStatePopUpStdOKCancelTrigger(const std::string& message, EMessageBoxSizes eMessageBoxSize,
                                        ESubStates eSubStateToSet,
                                        const std::optional<PopUpSfxInfo>& sfxOverride = std::nullopt,
                                        const std::vector<PopUpButtonInfo>& buttonInfos = {});
    int SubStatePopUpStdOKCancelCornerTrigger(const std::string& message, EMessageBoxSizes eMessageBoxSize,
                                              ESubStates eSubStateToSet,
                                              const std::optional<PopUpSfxInfo>& sfxOverride = std::nullopt,
                                              const std::vector<PopUpButtonInfo>& buttonInfos = {});
    void SubStatePopupStdSetButtonPressCallbacks(MessagePopUpForm& form);
    bool SubStatePopupStdOkHasBeenPressed();
    bool SubStatePopupStdCancelHasBeenPressed();
    bool SubStatePopUpActive() const;
    void SubStatePopupForceClose();
    void SubStatePopupStdOKCallback(const std::string& buttonName);
    void SubStatePopupStdCancelCallback(const std::string& buttonName);
    void SubStateMessagePopupStartedCallback();
    void SubStateMessagePopupEndedCallback(const std::optional<std::string>& buttonPressedName, bool modalFlag);

    // Gives the form the current pop-up colour and schedules it; the handle (-1 without a pop-up
    // handler).
    int MessageBoxScheduleWithTintColour(MessagePopUpForm form);

    int m_StatePopupHandle = -1;
    EStates m_StatePopupStateToGotoAfterMessage = EStates::eMainMenu;
    bool m_StatePopupStdOKButtonPressedFlag = false;
    int m_SubStatePopupHandle = -1;
    bool m_SubStatePopupStdOKButtonPressedFlag = false;
    bool m_SubStatePopupStdCancelButtonPressedFlag = false;

    // The requesters under which a pop-up pauses the current screen and the main panel.
    static constexpr const char* d_StatePopUpPauseRequester = "StateMessagePopUp";
    static constexpr const char* d_SubStatePopUpPauseRequester = "SubStateMessagePopUp";

private:
    // A form with the settings every front-end pop-up shares (the message-box offset, no banners,
    // the usual width and text scale) and the started and ended callbacks of its kind; those
    // callbacks, like every callback these operations give a form, reach the controller only
    // while it lives, since the pop-up handler outlives the menu scene.
    MessagePopUpForm PopUpFormMake(std::vector<std::optional<std::string>> messages, EPopUpTypes ePopupType,
                                   EMessageBoxSizes eMessageBoxSize, bool subStatePopUp);
    // A button callback that runs the operation only while the controller lives.
    MessagePopUpForm::ButtonPressDelegate::Target PopUpButtonCallback(
        void (GUIController::*operation)(const std::string& buttonName));
    // Changes a button's text on a scheduled pop-up that is still the handler's.
    static void PopUpSetButtonText(int popUpHandle, const std::string& buttonName,
                                   const std::string& buttonText);

public:
    // ==== End of pop-ups ====

    // ==== Consent and main menu ====
    enum class EDownloadDataMessageTypes : std::int32_t { eChallenge = 0, eOnlineCompetitions = 1 };
    enum class EDownloadRequestPopupStatus : std::int32_t {
        eNone = 0,
        ePopupOn = 1,
        ePopupCancelPressed = 2,
        ePopupAllowPressed = 3,
        ePopupAlwaysAllowPressed = 4,
    };

    void ProcessButtonPresses_ConsentScreenAtGameStart(const std::string& buttonPressedName);
    void ProcessButtonPresses_ConsentScreen(const std::string& buttonPressedName);
    void ProcessScreen_Consent();
    void SetStatsDisabledByConsentOverride(bool statsAllowedFlag);
    void ProcessScreen_MainMenu();
    void ProcessButtonPresses_MainMenu(const std::string& buttonPressedName,
                                       const std::optional<std::string>& buttonPressedText);
    void ProcessScreen_HelpScreen();
    void ShowEarnCoinsFromChallengesNonModalPopupAndSetState();
    void DownloadDataMessage_Trigger(EDownloadDataMessageTypes eDownloadMessageType);
    void DownloadRequestCallback(const std::string& buttonName);
    EDownloadRequestPopupStatus DownloadDataMessage_GetStatus() const;
    // Starts going online for the purpose; true when it started.
    bool OnlineConnectToGameServer(EConnectToGameServerTypes eConnectToGameServerType);

    bool m_ConsentScreen_OnScreenStart_AllowStats = false;
    EStates m_ConsentScreen_ReturnState = EStates::eMainMenu;
    EDownloadDataMessageTypes m_eDownloadDataMessage_Type = EDownloadDataMessageTypes::eChallenge;
    EDownloadRequestPopupStatus m_DownloadDataMessage_Status = EDownloadRequestPopupStatus::eNone;

    // Opens the privacy-policy page (a setting) in the device's browser.
    static void OpenPrivacyPolicyPage();

    // The lobby's account deletion request, sent in sub-state 4 and read in sub-state 5.
    enum class EDeleteAccountRequestStatus : std::int32_t {
        eNone = 0,
        eInProgress = 1,
        eSuccess = 2,
        eFailed = 3,
    };
    EDeleteAccountRequestStatus m_DeleteAccountRequestStatus = EDeleteAccountRequestStatus::eNone;

    // The main menu's new-item counts as last read (-1: not counted).
    int m_MainMenuDotCount_ChallLocal = -1;
    int m_MainMenuDotCount_ChallServer = -1;
    int m_MainMenuDotCount_OnlineComps = -1;

private:
    void DeleteAccount_SendRequest();
    // The lobby's deletion status as the privacy screen reads it.
    EDeleteAccountRequestStatus DeleteAccount_ReadStatus() const;
    // After the server deleted the account: nothing of the online identity stays on the device.
    void DeleteAccount_ClearLocalIdentity();
    void MainMenu_GoOnline();
    void MainMenu_UpdateNewItemMarkers();
    // The review question, shown in the sub-state of the menu that asks it.
    void MainMenu_UserReviewPromptShow(ESubStates eSubStateToSet = ESubStates::eMainMenu_UserReviewPopupOn);
    void MainMenu_UserReviewPromptProcess();

public:
    // ==== End of consent and main menu ====

    // ==== Match launch and results ====
    // ---- Launch (the start record, the parked context, the going-into-game sequence) ----
    // The start record of the mode that set up the match; records the last-match game type and
    // clears m_WeWonMatchFlag.
    GlobalsGame::GameStartInfo CalcGameStartInfo();
    // "Match-Started1", then the start record and the context parked in the root object; false
    // (logged, nothing parked that could be half a record) when either cannot be encoded.
    bool SaveGameStartInfoForGame(const GlobalsGame::GameStartInfo& gameStartInfo);
    // Parks the context (with the current tints) in the root object; false when it cannot be encoded.
    bool GUIController_PersistentData_Save();
    // The parked context back, with its tints; a context that cannot be read back gives a fresh one
    // (logged) and false.
    bool GUIController_PersistentData_Restore();

    // A seat of the start record: the player's own (a test seat while a scripted test runs, with
    // the abilities of the player's rank) and the computer's of a rank.
    PoolPlayer::PlayerInfo MakeOwnSeat(int playerIndex, bool testSeat) const;
    // valuesRank: the rank whose computer play (abilities, break) the seat gets.
    static PoolPlayer::PlayerInfo MakeCPUSeat(const std::string& name, int playerIndex, int rank, int valuesRank);
    // The menu a mode's matches are set up from (where a launch that cannot start goes back to).
    static EStates GetMenuStateOfMode(EFrontEndGameModes eMode);

    // The time after which the fade wait gives up (now + 2 s when it begins).
    float m_GoingIntoGameFadeFinshedTimeoutTime = 0.0f;
    GlobalsGame::GameStartInfo m_GameStartInfo;
    static constexpr float d_GoingIntoGameReleaseDelayInSeconds = 0.6f;
    static constexpr float d_GoingIntoGameFadeTimeoutInSeconds = 2.0f;
    // Set by the entry of the going-into-game state when the records could not be parked.
    bool m_GoingIntoGameLaunchFailed = false;

    // ---- Results ----
    void GameOver(GameController::EGameEndedReturnCodes eGameEndedReturnCode,
                  const std::optional<std::map<std::string, std::string>>& gameEndedKeyValueData);
    void GameOverSinglePlayerChallengeAnChampionship(
        GameController::EGameEndedReturnCodes eGameEndedReturnCode,
        const std::optional<std::map<std::string, std::string>>& gameEndedKeyValueData);
    void GameOverOnlineFriendlyAndBuddy(GameController::EGameEndedReturnCodes eGameEndedReturnCode,
                                        const std::optional<std::map<std::string, std::string>>& gameEndedKeyValueData);
    void GameOverOnlineCompetition(GameController::EGameEndedReturnCodes eGameEndedReturnCode,
                                   const std::optional<std::map<std::string, std::string>>& gameEndedKeyValueData);
    // Doubled while the double-experience item is owned; then the main panel's bar.
    void XPAdd(int amount, bool useShortVersion, float delayTillStartInSeconds);
    void XPFullCallback();
    int GetXPRequiredForNextRank(int rank) const;
    void SetAllRankAcheivements(int rank);
    bool Achievement_CheckForLegend() const;
    void Achievement_CheckOnlinePending(const std::optional<std::vector<std::string>>& onlinePendingResults);
    // Main-menu sub-state 10: the legend announcement one second after it began.
    void ProcessLegendAwardedSubstate();
    static std::string GetHowMatchEndedStatsStr(GameController::EGameEndedReturnCodes eGameEndedReturnCode);
    static const char* GetGameEndedReturnCodeName(GameController::EGameEndedReturnCodes eGameEndedReturnCode);
    // Up to three parameters describing the match, by the context's mode.
    std::vector<std::pair<std::string, std::string>> Stats_GetMatchInfo() const;
    void SendMatchStats(const std::string& eventName);
    // The card award on entering the task or card screen from a match.
    void ChallengeCardAwardOnEntry(EStates eNewState, const std::string& parameters);

    float m_GameOverWaitForScoreUpdateScreenEndTime = 0.0f;
    NetworkBase::EDisconnectReasons m_GameOverDisconnectReason = NetworkBase::EDisconnectReasons::eNotSet;
    int m_GameOverSubStatePopupHandle = -1;
    bool m_NetworkMajorMatchWon = false;
    // Set while a result is applied after a failed reconnect: the online handlers award and queue
    // their reports but enter no online return state.
    bool m_GameOverAppliedOffline = false;

    // ---- Lobby reports ----
    // What the online results tell the lobby: sent at once while the game-server link is up, else
    // logged and queued here, outliving the scene, for the next connection to the online menu.
    struct LobbyReport {
        enum class EKinds : std::int32_t { eGameOver = 0, eConnectEnd = 1, eUpdateLeagueTable = 2, eSendUserInfo = 3 };
        EKinds m_Kind = EKinds::eGameOver;
        std::vector<std::string> m_Fields;
        bool operator==(const LobbyReport&) const = default;
    };
    static const char* GetLobbyReportKindName(LobbyReport::EKinds eKind);
    void LobbyReport_Send(LobbyReport::EKinds eKind, std::vector<std::string> fields);
    // False when no lobby is connected (nothing sent).
    static bool LobbyReport_SendNow(const LobbyReport& report);
    static void LobbyReports_SendQueued();
    static std::vector<LobbyReport> ms_LobbyReportsQueued;

private:
    // The return path of the start-up tick; the return record applied (consumed once).
    void ProcessStartingUp_ReturnFromMatch();
    // The going-into-game state's entry: darkening, no touches, the records built and parked.
    void GoingIntoGameEntry();
    void ApplyReturnFromGameInfo();
    void ProcessGameStartupStandalone();
    void ProcessGoingIntoGame();
    void ProcessWaitingForGameServerReconnect();
    void GameOverAwardTrophy(const std::string& achievementName, bool perGameType);
    // Enters the online return state and its sub-state (or only records it after a failed reconnect).
    void GameOverEnterOnlineState(EStates eState, ESubStates eSubState);
    void LeagueUpdate(const std::string& uniqueID, int points, int bpiFrac1000);

public:
    // ==== End of match launch and results ====
    // ==== Practice, hand to hand and the options screen ====
    // The list steps: each gets the table line pressed in this frame (none most frames), stores
    // the choice it carries and enters the next state of its flow.
    void ProcessScreen_SinglePlayer_SimplePrac_GameTypeSelect(
        const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed);
    void ProcessScreen_SinglePlayer_Prac_GameTypeSelect(
        const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed);
    void ProcessScreen_SinglePlayer_Prac_OpponentSelect(
        const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed);
    void ProcessScreen_SinglePlayer_Prac_LocationSelect(
        const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed);
    void ProcessScreen_MultiPlayer_HandToHand_GameTypeSelect(
        const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed);
    void ProcessScreen_MultiPlayer_Std_LocationSelect(
        const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed);
    // The two-player menu's step: the review prompt when the review request comes due.
    void ProcessScreen_MultiPlayer_MainMenu();
    // Only "Button05Play" acts: reads the options from the screen's controls into the
    // m_StdOptionsScreen_* fields and enters eNextState.
    void ProcessButtonPresses_StdOpionsScreen(const std::string& buttonPressedName, EStates eNextState);

    // The options screen's controls.
    static constexpr const char* d_StdOptionsScreenName = "Std_GameOptions";
    static constexpr const char* d_StdOptions_FirstToFrames = "Selector01FirstToFrames";
    static constexpr const char* d_StdOptions_ShotClock = "Selector02ShotClock";
    static constexpr const char* d_StdOptions_BreakSwap = "Button01ToggleBreakSwap";
    static constexpr const char* d_StdOptions_Lag = "Button04Lag";
    static constexpr const char* d_StdOptions_ThreeFouls8Ball = "Button06ThreeFoulsOnOff_8Ball";
    static constexpr const char* d_StdOptions_ThreeFouls9And10Ball = "Button03ThreeFoulsOnOff_9_10Ball";
    static constexpr const char* d_StdOptions_ThreePoints9And10Ball = "Button02ThreePointsOnOff_9_10Ball";
    static constexpr const char* d_StdOptions_Play = "Button05Play";

    // A selector value as the options read it: its first two characters, trailing blanks trimmed,
    // as a number ("5 " gives 5, "10" 10); null when they are not a number. The shot clock's "off"
    // (any letter case) gives 0.
    static std::optional<int> StdOptions_ReadFirstToFrames(const std::string& selectorValue);
    static std::optional<int> StdOptions_ReadShotClock(const std::string& selectorValue);
    // 9-ball and 10-ball have their own three-foul toggle and the three-point rule.
    static bool StdOptions_Is9Or10Ball(GlobalsGame::EGameTypes eGameType);

private:
    // A toggle's text of that index equals "On"; null without the control or the text.
    std::optional<bool> StdOptions_ReadToggle(const std::string& buttonName, int textIndex) const;
    // A pressed line of a game-type list: the game type its button names into eChoice, then the
    // next state.
    void GameTypeChosen(const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed,
                        GlobalsGame::EGameTypes& eChoice, const char* wayName, EStates eNextState);
    // A pressed line of a venue list (in sub-state eNone): its button names the venue template.
    void VenueChosen(const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed, const char* wayName,
                     EStates eNextState);

public:
    // ==== End of practice, hand to hand and the options screen ====

    // ==== Online menus, friendly and buddy games ====
    // The online main menu: the competitions' new-item marker, and the three ways to play.
    void ProcessScreen_Online_MainMenu();
    void ProcessButtonPresses_Online_MainMenu(const std::string& buttonPressedName);
    void ProcessScreen_Online_Friendly_GameTypeSelect(
        const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed);
    // The pairing wait of the friendly game, the buddy host and the buddy client.
    void ProcessScreen_Online_FriendlyBuddy_WaitingForPairing(const std::string& popupMessage);
    void ProcessScreen_Online_Friendly_ReturningFromGame();
    void ProcessButtonPresses_Online_Buddy_HostOrClient(const std::string& buttonPressedName);
    void ProcessScreen_Online_Buddy_GameTypeSelect(
        const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed);
    // The friendly and buddy game-type lists: with the link up, no sub-state and a start info, the
    // pressed line's game type goes into the start info (logged for the way); false otherwise.
    bool TakeOnlineGameTypeChoice(const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed,
                                  const char* way);
    void ProcessScreen_Online_Buddy_LocationSelect(
        const std::optional<TableLineButtonPressedForm>& tableLineButtonPressed);
    // States 46 and 47: "Button05Play" reads the options screen into the start info.
    void ProcessButtonPresses_Online_Buddy_HostOptions(const std::string& buttonPressedName,
                                                       const std::optional<std::string>& buttonPressedText);
    void ProcessScreen_Online_Buddy_ClientEnterID();
    void ProcessButtonPresses_Online_Buddy_ClientEnterID(const std::string& buttonPressedName);
    // Nothing to do: the options screen's presses do the work (not part of the dispatch).
    void ProcessScreen_Online_Buddy_Options() {}
    // A whole decimal integer (surrounding blanks allowed); false and id 0 otherwise.
    static bool TryConvertIDStrToID(const std::string& idStr, int& id);
    // The pairing wait's pop-up texts.
    static constexpr const char* d_PairingSearchingText = "Searching for game....";
    static constexpr const char* d_PairingHostCreatedText = "Created Game##ID: ";
    static constexpr const char* d_PairingClientFindingText = "Finding Game##ID: ";
    // How long a buddy client waits for its host before pairing again, and how long the
    // announcement of the opponent stays before it goes on by itself.
    static constexpr float d_BuddyClientHostWaitInSeconds = 5.0f;
    static constexpr float d_AnnouncementAutoOKInSeconds = 3.0f;

    // The options of the online match being arranged (a friendly or a buddy start info), made by
    // the online menu's button. A copied controller gets its own copy.
    class OnlineStartInfoSlot : public std::unique_ptr<OnlineStartInfo_Pool> {
    public:
        OnlineStartInfoSlot() = default;
        OnlineStartInfoSlot(const OnlineStartInfoSlot& other);
        OnlineStartInfoSlot& operator=(const OnlineStartInfoSlot& other);
        OnlineStartInfoSlot(OnlineStartInfoSlot&&) = default;
        OnlineStartInfoSlot& operator=(OnlineStartInfoSlot&&) = default;
        OnlineStartInfoSlot& operator=(std::unique_ptr<OnlineStartInfo_Pool> startInfo) {
            std::unique_ptr<OnlineStartInfo_Pool>::operator=(std::move(startInfo));
            return *this;
        }
    };
    OnlineStartInfoSlot m_OnlineMatchStartInfo;
    // One pairing controller for the front end's life; each pairing state's entry restarts it.
    OnlinePairingController m_OnlinePairingController;
    int m_Online_Buddy_UniqueIDOfHost = 0;
    // The client screen's play button (null off that screen).
    IButtonView* m_Buddy_PlayButton = nullptr;
    // Host-name look-ups sent and not yet answered.
    int m_Buddy_Client_HostNameRequestSentWaitingForReply = 0;
    float m_Buddy_ClientWaitingForHostToArrive_TimeoutTime = 0.0f;
    // The pairing pop-up's handle (-1 when there is none).
    int m_OnlineCompetition_Searching_PopupHandle = -1;

private:
    // The entries of the pairing states 41, 49 and 50: the pairing started under the start info's
    // name for that side.
    void OnlinePairingStart(bool asBuddyClient);
    // The entry of the client's id screen: the play button prepared, no look-up outstanding.
    void OnlineBuddyClientEnterIDEntry();
    // The pairing wait's steps.
    void OnlinePairingWait_Tick();
    void OnlinePairingWait_Succeeded();
    void OnlinePairingWait_Failed(const std::string& message);
    void OnlinePairingWait_BackToOnlineMenu();
    // Back on the main panel during the pairing wait: the pairing is aborted as by Cancel.
    void OnlinePairingWait_BackPressed();
    bool OnlinePairingWait_IsWaiting() const;
    void OnlinePairingWait_ClosePopup();
    // The play button of the client's screen with that text and colour-table index.
    void OnlineBuddyPlayButtonSet(const std::string& text, int colourIndex);
    // Set once the lobby accepted the display name (Cancel clickable from then on).
    bool m_OnlinePairing_CancelAllowed = false;

public:
    // ==== End of online menus, friendly and buddy games ====

    // ---- State (read by tests and the sequencer; written through the operations above) ----
    EStates m_eStateCurrent = EStates::eStartingUp;
    ESubStates m_eSubStateCurrent = ESubStates::eNone;
    float m_StateStartTime = 0.0f;
    float m_StateRealStartTime = 0.0f;
    float m_SubStateStartTime = 0.0f;
    float m_SubStateStartTimeReal = 0.0f;
    bool m_SubStateAllowMainPanelSubScreens = false;
    float m_TimeoutTime = 0.0f;

    // The scene's screens by the name of their scene object, and the one that is on. Class-wide:
    // one front-end scene lives at a time, and a new controller rebuilds them.
    static std::map<std::string, IScreenView*> ms_MenuScreensNameToIScreenViewTable;
    static IScreenView* ms_CurrentScreenView;
    static std::string ms_CurrentScreenName;

    IMainPanelView* m_MainPanel = nullptr;
    bool m_MainPanelOnOff = false;

    // Breadcrumbs: state name -> title trail, back target and (optionally) special flags.
    std::map<std::string, std::vector<std::optional<std::string>>> m_BreadCrumbScreenNameToCSTrail;
    std::optional<std::string> m_BreadCrumbBackScreenName;
    std::optional<std::string> m_BreadCrumbBackToPreviousScreenName;
    std::string m_BreadCrumbSpecialFlagsString;
    Color m_BreadCrumbBackToTintColour;
    Color m_BreadCrumbBackToPopupColour;
    float m_BreadCrumbBackToBrightenFrac = 0.0f;
    Color m_BreadCrumbBackToTintColourStash;
    Color m_BreadCrumbBackToPopupColourStash;
    float m_BreadCrumbBackToBrightenFracStash = 0.0f;

    // Current tints (the brighten fraction lives in m_PersistentData).
    Color m_BGTintColour;
    Color m_PopupBGColour;

    // Armed disconnects, carried out once by the per-frame step.
    bool m_NetworkDisconnectWhenAllMessagesSentFlag = false;
    float m_NetworkDisconnectWhenAllMessagesSentTime = 0.0f;
    NetworkBase::EDisconnectReasons m_NetworkDisconnectWhenAllMessagesSentError = NetworkBase::EDisconnectReasons::eNotSet;
    std::string m_NetworkDisconnectWhenAllMessagesSentErrorReasonMsg;
    bool m_ChainServerDisconnectWhenAllMessagesSentFlag = false;
    float m_ChainServerDisconnectWhenAllMessagesSentTime = 0.0f;
    NetworkBase::EDisconnectReasons m_ChainServerDisconnectWhenAllMessagesSentError =
        NetworkBase::EDisconnectReasons::eNotSet;
    std::string m_ChainServerDisconnectWhenAllMessagesSentErrorReasonMsg;

    // Null until the front-end ambience first starts.
    std::shared_ptr<AmbienceController_Base> m_AmbienceControllerFE;
    // Real time of the last pause into the background; -1 = not paused.
    float m_ApplicationPausedRealTime = -1.0f;
    PersistentData m_PersistentData;

    // ---- Fields the match launch reads and the menus set ----
    // The choices of simple practice, practice against the computer and hand to hand.
    GlobalsGame::EGameTypes m_SimplePractice_GameType = GlobalsGame::EGameTypes::e8Ball;
    GlobalsGame::EGameTypes m_SinglePlayerGameType = GlobalsGame::EGameTypes::e8Ball;
    std::string m_SinglePlayerOppName;
    int m_SinglePlayerOppRank = 1;
    GlobalsGame::EGameTypes m_MultiPlayer_HandToHand_GameType = GlobalsGame::EGameTypes::e8Ball;
    std::string m_StadiumTemplateName = "PrePoolHall";
    // The options screen's game type and choices (shot clock 0 = off).
    GlobalsGame::EGameTypes m_StdOptionsGameType = GlobalsGame::EGameTypes::e8Ball;
    int m_StdOptionsScreen_FirstToFrames = 1;
    bool m_StdOptionsScreen_WinnerBreaksFlag = false;
    bool m_StdOptionsScreen_LagForBreakFlag = false;
    bool m_StdOptionsScreen_ThreeFoulsFlag = false;
    bool m_StdOptionsScreen_ThreePointsFlag = false;
    int m_StdOptionsScreen_ShotClockTimeInSeconds = 0;
    // The current challenge card (set by the challenges flow).
    std::string m_ChallengeBallPositionsString;
    int m_ChallengeBallsActiveMask = 0xFFFF;
    int m_ChallengeNumExtraLivesPerFrame = 0;
    int m_ChallengeNumExtraLivesCurrent = 0;
    int m_ChallengeAgainstTheClockTimeInSeconds = -1;
    int m_ChallengePlayerToStartIndex = 0;
    int m_ChallengePlayerWhoBrokeOffThisFrame = 0;
    int m_ChallengeNumChalks = 0;
    bool m_ChallengeBreakFlag = true;
    std::string m_ChallengeOppName;
    int m_ChallengeOppFirstToFrames = 1;
    Referee::EBallGroups m_ChallengeBallGroupForPlayer = Referee::EBallGroups::eOpenTable;
    std::vector<int> m_ChallengePlayerScores;
    bool m_ChallengeLoadedFromSaveDataFlag = false;
    // The last match's "WeWon" (false when absent); cleared at every launch.
    bool m_WeWonMatchFlag = false;

    // ---- Tables built by the constructor ----
    Color m_MainMenuTintColour{1.0f, 0.5f, 0.5f, 1.0f};
    Color m_MainMenuPopupColour{1.0f, 0.5f, 0.5f, 1.0f};
    Color m_SinglePlayerTintColour{0.5f, 1.0f, 0.5f, 1.0f};
    Color m_SinglePlayerPopupColour{0.5f, 1.0f, 0.5f, 1.0f};
    Color m_MultiPlayerTintColour{0.5f, 1.0f, 0.5f, 1.0f};
    Color m_MultiPlayerPopupColour{0.5f, 1.0f, 0.5f, 1.0f};
    Color m_OnlineTintColour{0.5f, 1.0f, 0.5f, 1.0f};
    Color m_OnlinePopupColour{0.5f, 1.0f, 0.5f, 1.0f};
    Color m_ShopTintColour{0.5f, 1.0f, 0.5f, 1.0f};
    Color m_ShopPopupColour{0.5f, 1.0f, 0.5f, 1.0f};
    std::array<int, 9> m_NextRankXPTable{};
    std::vector<BallSetInfo> m_BallSetsInGameOrder;
    std::vector<EStates> m_GameUpgradeCheck_ValidStates;
    std::array<int, 2> m_ShopBuyPriceInCoins{};

    // ---- Scene-set ----
    std::vector<AudioClipInfo> m_FrontEndSpecificAudio;
    bool m_OnDeviceSmokeTestActive = false;
    // The on-device smoke-test scripts (the first is the active one, the others its includes by
    // name), used when m_OnDeviceSmokeTestActive is on. Nothing in the shipped scene sets them:
    // this platform's tests come from the documents folder.
    Engine::SmokeTestTextAssets m_OnDeviceSmokeTextFiles;
    std::vector<std::string> m_NamePacks;

    // ---- Going online and the name builder ----
    EConnectToGameServerTypes m_eConnectToGameServerType = EConnectToGameServerTypes::eGoToOnlineMainMenu;
    std::vector<NameBuilderNamePack> m_NameBuilder_NamePacks;
    std::string m_NameBuilder_OriginalName;
    bool m_NameBuilder_CheckExistsDoneFlag = false;
    float m_NameBuilder_CheckExistsTimeoutTime = 0.0f;
    std::string m_NameBuilder_NameSelected;
    std::string m_RestorePin_PinIfSuccessful;
    std::string m_MessagePopupKeyboardText;
    // Set once the choosing step has shown the buttons, and once it has shown the check's answer.
    bool m_NameBuilder_ButtonsShown = false;
    bool m_NameBuilder_CheckAnswerShown = false;

protected:
    // Creation: the first state, the sounds, the championship lists, the screen table and panel.
    void Awake() override;
    // Armed disconnects, the ambience, the tick dispatch, the button dispatch.
    void Update() override;
    void OnApplicationPause(bool pausedFlag) override;
    // Forgets the scene's screens, which go with the scene.
    void OnDestroy() override;

private:
    // The tint sets of the state table.
    enum class ETintSet { eMainMenu, eSinglePlayer, eMultiPlayer, eOnline, eShop };

    void BuildTables();
    // Every field between commas, empty ones included, so that joining them gives the text back.
    static std::vector<std::string> SplitAtCommas(const std::string& text);
    void BreadCrumbCarryOutSpecialFlags();
    void ChampionshipPersistentDataCreate();
    void ProcessArmedDisconnects();
    void ProcessStartingUp();
    void ProcessHelpScreenChooseLanguageButtons(const std::string& buttonPressedName);
    void ProcessTrophyCabinetButtons(const std::string& buttonPressedName);
    void ProcessMultiPlayerMainMenuButtons(const std::string& buttonPressedName);
    void ProcessOnlineTermsButtons(const std::string& buttonPressedName);
    void ProcessStatePopupOKMessageOn();
    // The name builder's steps: choosing (sub-state 0), the random name, the restore request and
    // its reply, and the reconnect after a new name.
    void NameBuilder_ProcessChoosing();
    void NameBuilder_ProcessRandomName();
    void NameBuilder_SendRestoreRequest();
    void NameBuilder_ProcessRestoreReply();
    void NameBuilder_ReconnectWithNewName();
    // The state's entry action: its screen, tints and the rest (may change the parameters).
    void StateEntryAction(EStates eNewState, const std::optional<std::string>& parameters);
    void ApplyTintSet(ETintSet eTintSet);
    void SetTimesForState();
    void SetTimesForSubState();
};

// The parked context: tag "ZPFE"; version 1 is the field order of the struct (the online
// competition's start info joins it when that record exists).
constexpr RecordFormat RecordFormatOf(std::type_identity<GUIController::PersistentData>) {
    return RecordFormat{RecordTag("ZPFE"), 1, 1};
}
void WriteRecord(ByteWriter& writer, const GUIController::PersistentData& record);
void ReadRecord(ByteReader& reader, uint32_t version, GUIController::PersistentData& record);

}  // namespace zp
