// The controller's tables and the names of its states and sub-states.
#include "frontend/controller/GUIController.h"

#include "frontend_screens/tables/GameTypeEnumNames.h"
#include "presentation/audio/AmbienceController_Base.h"

#include <array>

namespace zp {

namespace {

// Translates controller states and sub-states to their names and back, and fills the tables that a
// controller starts with. The two name arrays are indexed by enum value, so a forward lookup is a
// bounds check and an array read, while a reverse lookup is a linear search whose position is cast
// back to the enum. The screen table built by BuildTables is keyed by those same state names and
// gives back targets as names too, so the spellings in both places have to agree. The string
// arrays are constant and shared, while the tables are filled when a controller is
// default-constructed, before anything can read them.
constexpr std::array<const char*, GUIController::d_NumStates> d_StateNames = {
    "eStartingUp",
    "eWaitingforLoadToComplete",
    "eLoadingScreenFadingOut",
    "eWaitingForGameServerReconnectReturningToFrontEnd",
    "eStartScreen",
    "eConsentScreenGameStart",
    "eConsentScreenSettings",
    "eUpgradeRequired",
    "eMainMenu",
    "eHelpScreenChooseLanguage",
    "eHelpScreen",
    "eConnectingToServer",
    "eConnectingToServer_ReEnter",
    "eNameBuilder",
    "eShop",
    "eShop_BallSets",
    "eShop_Error",
    "eTrophyCabinet",
    "eSettings",
    "eNotifications",
    "eSinglePlayer_MainMenu",
    "eSinglePlayer_Chall_Select",
    "eSinglePlayer_Chall_ShowTasks",
    "eSinglePlayer_Chall_ShowingAdvert",
    "eSinglePlayer_SimplePrac_GameTypeSelect",
    "eSinglePlayer_Championship_GameTypeSelect",
    "eSinglePlayer_Championship_ShowCards",
    "eSinglePlayer_Prac_GameTypeSelect",
    "eSinglePlayer_Prac_OpponentSelect",
    "eSinglePlayer_Prac_LocationSelect",
    "eSinglePlayer_Prac_Options",
    "eSinglePlayer_Prac_Options_LocationSkipped",
    "eMultiPlayer_MainMenu",
    "eMultiPlayer_HandToHand_GameTypeSelect",
    "eMultiPlayer_HandToHand_LocationSelect",
    "eMultiPlayer_HandToHand_GameOptions",
    "eMultiPlayer_HandToHand_GameOptions_LocationSkipped",
    "eOnline_TermsAndConditions",
    "eOnline_EnterName",
    "eOnline_MainMenu",
    "eOnline_Friendly_GameTypeSelect",
    "eOnline_Friendly_Pairing",
    "eOnline_Friendly_ReturningFromGame",
    "eOnline_Buddy_HostOrClient",
    "eOnline_Buddy_HostGameTypeSelect",
    "eOnline_Buddy_HostLocationSelect",
    "eOnline_Buddy_HostOptions",
    "eOnline_Buddy_HostOptions_LocationSkipped",
    "eOnline_Buddy_ClientEnterID",
    "eOnline_Buddy_HostWaitingForClient",
    "eOnline_Buddy_ClientWaitingToPairWithHost",
    "eOnline_Leag_Comp_GameTypeSelect",
    "eOnline_Leag_Comp_CompetitionSelect",
    "eOnline_Leag_Comp_TableSummaryLoading",
    "eOnline_Leag_Comp_TableSummary",
    "eOnline_Leag_Comp_ShowFullTable",
    "eOnline_Leag_Comp_ViewFullTable",
    "eOnline_Leag_Comp_PairingInProgress",
    "eOnline_Leag_Comp_ReturningFromGame",
    "eStatePopupOKMessageOn",
    "eGameStatesStartMarker",
    "eGameStartupStandalone",
    "eGoingIntoGame_WaitingForFadeToFinish",
    "eGoingIntoGame_LoadingGameScene",
    "eGame",
    "eGameStatesEndMarker",
    "eNumStandardGameStates",
};

// One name per sub-state, where the position is the numeric value. The eUnused_ entries keep the
// later names at their positions: eUnused_015 holds slot 15, so
// eGoingIntoGame_WaitingForFadeToFinish stays at 16. Deleting a placeholder would shift the names
// after it by one, and lookups in both directions would then give a neighbour's name or value. A
// list shorter than d_NumSubStates still compiles and leaves null pointers at the end, which the
// string comparison in GetSubStateFromName can't take, so the number of strings must match the
// constant exactly.
constexpr std::array<const char*, GUIController::d_NumSubStates> d_SubStateNames = {
    "eNone",
    "eUnused_001",
    "eConsent_DeleteAccount_AreYouSurePopupOn",
    "eConsent_DeleteAccount_NoOnlineAccountPopupOn",
    "eConsent_DeleteAccount_Start",
    "eConsent_DeleteAccount_InProgress",
    "eConsent_DeleteAccount_Success",
    "eConsent_DeleteAccount_Failed",
    "eUnused_008",
    "eUnused_009",
    "eMainMenu_LegendAchievementAchievedPending",
    "eMainMenu_UserReviewPopupOn",
    "eMainMenu_GameVersionTooOldMessageOn",
    "eMainMenu_GoingOnlineErrorMessageOn",
    "eMainMenu_AddingFreeTickets",
    "eUnused_015",
    "eGoingIntoGame_WaitingForFadeToFinish",
    "eConnectingToServer_NewLogin_Start",
    "eConnectingToServer_NewLogin_WaitingToConnect",
    "eConnectingToServer_NewLogin_NewUserWaitingToGetUniqueID",
    "eConnectingToServer_NewLogin_NewUserWaitingForPasswordHashToBeSetOnServer",
    "eConnectingToServer_NewLogin_NewUserWaitingForDefaultDisplayNameToBeSetOnServer",
    "eConnectingToServer_NewLogin_SetDefaultDisplayNameFailedMessageOn",
    "eConnectingToServer_NewLogin_SetDefaultDisplayNameSuccessMessageOn",
    "eConnectingToServer_GoingToOnline_Start",
    "eConnectingToServer_GoingToOnline_WaitingToConnect",
    "eConnectingToServer_GoingToOnline_WaitingForInitialConnectDataResponse",
    "eConnectingToServer_GoingToOnline_DisplayNameApprovedMessageOn",
    "eConnectingToServer_GoingToOnline_DisplayNameRejectedMessageOn",
    "eConnectingToServer_GoingToOnline_DisplayNameBlockedMessageOn",
    "eConnectingToServer_GoingToOnline_ExistingUserWaitingForDisplayNameValidCheck",
    "eConnectingToServer_GoingToOnline_ExistingUserWaitingForOnlineStatusToBeSet",
    "eConnectingToServer_GoingToOnline_ChooseLoginTypePopupOn",
    "eConnectingToServer_Login_Guest_WaitingForDisplayNameToBeSetOnGameServer",
    "eConnectingToServer_Login_Guest_ErrorSettingDisplayNameOnServer",
    "eConnectingToServer_Login_Guest_SuccessMessageOn",
    "eConnectingToServer_Login_NoInternetMessageOn",
    "eConnectingToServer_Login_TimeoutMessageOn",
    "eConnectingToServer_Login_ServerMaintainenceMessageOn",
    "eConnectingToServer_Login_NewUserCreationErrorMessageOn",
    "eConnectingToServer_Login_LostGameServerConnection",
    "eConnectingToServer_GoingToOnline_ChooseCustomNameNowMessageOn",
    "eConnectingToServer_GoingToOnline_NoInternetMessageOn",
    "eConnectingToServer_GoingToOnline_TimeoutMessageOn",
    "eConnectingToServer_GoingToOnline_ServerMaintainenceMessageOn",
    "eConnectingToServer_GoingToOnline_AlreadyOnlineMessageOn",
    "eConnectingToServer_GoingToOnline_AccountCorruptedMessageOn",
    "eConnectingToServer_Reconnect_WaitingToConnect",
    "eConnectingToServer_Reconnect_WaitingForInitialConnectDataResponse",
    "eConnectingToServer_Reconnect_ExistingUserWaitingForOnlineStatusToBeSet",
    "eConnectingToServer_Reconnect_TimeoutMessageOn",
    "eConnectingToServer_Reconnect_NoInternetMessageOn",
    "eConnectingToServer_Reconnect_ServerMaintainenceMessageOn",
    "eConnectingToServer_Reconnect_AccountCorruptedMessageOn",
    "eConnectingToServer_Reconnect_DisplayNameBlockedMessageOn",
    "eConnectingToServer_Reconnect_DisplayNameRejectedMessageOn",
    "eNameBuilder_WaitingForRandomName",
    "eNameBuilder_WaitingForNameToAddGameServer",
    "eNameBuilder_WaitingForDisplayNameToBeSetOnGameServer",
    "eNameBuilder_ErrorAddingNameMessageOn",
    "eNameBuilder_ErrorSettingDisplayNameOnServer",
    "eNameBuilder_SuccessAddingNameMessageOn",
    "eNameBuilder_ErrorCheckingNameExistsTimeoutMessageOn",
    "eNameBuilder_ErrorGettingRandomNameExistsTimeoutMessageOn",
    "eNameBuilder_ErrorGettingRandomNameBadNameMessageOn",
    "eNameBuilder_AlreadyTaken_MessageBoxOn",
    "eNameBuilder_EnterPIN_MessageBoxOn",
    "eNameBuilder_EnterPIN_WaitingForRestoreReplyFromServer",
    "eNameBuilder_RestoreFailed_MessageBoxOn",
    "eNameBuilder_RestoreSucceeded_MessageBoxOn",
    "eTrophyCabinet_AchievementsCleared_MessageOn",
    "eShop_StoreDataErrorMessageOn",
    "eUnused_072",
    "eShop_BuyAreYouSureMessageOn",
    "eUnused_074",
    "eShop_BuySpecialItemPopupOn",
    "eShop_AlreadyPurchasedMessageOn",
    "eUnused_077",
    "eUnused_078",
    "eShop_PurchaseUsingCoinsCompletedFailedInfoMessageOn",
    "eUnused_080",
    "eUnused_081",
    "eSettings_ChangeName_AreYouSureMessageOn",
    "eSettings_ChangeName_SuccessMessageOn",
    "eSettings_ShowOnlinePinGettingPINFromServer",
    "eSettings_ShowOnlinePinGettingPINFromServerStayOnlineAfterwards",
    "eSettings_ShowOnlinePin_ErrorMessageOn",
    "eSettings_ShowOnlinePin_PINMessageOn",
    "eUnused_088",
    "eUnused_089",
    "eUnused_090",
    "eUnused_091",
    "eUnused_092",
    "eUnused_093",
    "eUnused_094",
    "eUnused_095",
    "eUnused_096",
    "eUnused_097",
    "eUnused_098",
    "eUnused_099",
    "eUnused_100",
    "eUnused_101",
    "eUnused_102",
    "eUnused_103",
    "eSinglePlayer_MainMenu_UserReviewPopupOn",
    "eSinglePlayer_MainMenu_DownloadRequestPopupOn",
    "eUnused_106",
    "eSinglePlayer_Chall_Select_ErrorMessageOn",
    "eSinglePlayer_Chall_Select_MessageOn108",
    "eSinglePlayer_Chall_Select_ChallengeEndedMessageOn",
    "eSinglePlayer_Chall_Select_BuyPackWithTicketsTooExpensiveMessageOn",
    "eSinglePlayer_Chall_Select_UseTicketToBuyPackMessageOn",
    "eUnused_112",
    "eUnused_113",
    "eSinglePlayer_Chall_Select_MessageOn114",
    "eUnused_115",
    "eSinglePlayer_Chall_Select_ReplayMessageOn",
    "eUnused_117",
    "eSinglePlayer_Chall_ShowTasks_PackCompletedFireworksOn",
    "eSinglePlayer_Chall_ShowTasks_LoadSaveMessageOn",
    "eSinglePlayer_Chall_ShowTasks_UserReviewPopupOn",
    "eUnused_121",
    "eUnused_122",
    "eUnused_123",
    "eUnused_124",
    "eUnused_125",
    "eSinglePlayer_Championship_GameTypeSelect_RestartMessageOn",
    "eMultiPlayer_MainMenu_UserReviewPopupOn",
    "eUnused_128",
    "eUnused_129",
    "eUnused_130",
    "eUnused_131",
    "eUnused_132",
    "eUnused_133",
    "eUnused_134",
    "eUnused_135",
    "eOnline_Leag_Comp_GameTypeSelect_DownloadRequestPopupOn",
    "eOnline_EnterName_WaitingForDisplayNameToBeSent",
    "eOnline_EnterName_SuccessMessageOn",
    "eOnline_EnterName_FailureMessageOn",
    "eOnline_EnterName_ExistsOrRejected",
    "eUnused_141",
    "eUnused_142",
    "eUnused_143",
    "eUnused_144",
    "eUnused_145",
    "eUnused_146",
    "eUnused_147",
    "eUnused_148",
    "eOnline_Buddy_ClientEnterID_IllegalIDMessageOn",
    "eOnline_BuddyAndFriendly_WaitingForPairing_InProgress",
    "eOnline_BuddyAndFriendly_WaitingForPairing_FailedMessageOn",
    "eOnline_BuddyAndFriendly_WaitingForPairing_ServerErrorMessageOn",
    "eOnline_BuddyAndFriendly_WaitingForPairing_AnnouncingOpponentsName",
    "eOnline_BuddyAndFriendly_WaitingForPairing_ClientWaitingForHostToArrive",
    "eOnline_Friendly_ReturningFromGame_MessageBoxOn",
    "eOnline_Friendly_ReturningFromGame_WaitingForGameOverAndScreenEndTime",
    "eOnline_Friendly_ReturningFromGame_WaitingForConnectEndAndScreenEndTime",
    "eOnline_Friendly_ReturningFromGame_WaitingForGameOverAndConnectEndAndScreenEndTime",
    "eOnline_Friendly_ReturningFromGame_WaitingForScreenEndTime",
    "eOnline_Leag_Comp_CompetitionSelect_ServerMaintainenceMessageOn",
    "eOnline_Leag_Comp_CompetitionSelect_NoJoinInfoBoxOn",
    "eOnline_Leag_Comp_CompetitionSelect_BuyGetPopupMessageOn",
    "eOnline_Leag_Comp_CompetitionSelect_BuyWithTicketTooExpensiveMessageOn",
    "eOnline_Leag_Comp_CompetitionSelect_WaitingForJoin",
    "eOnline_Leag_Comp_CompetitionSelect_PayToEnterFailedToJoinMessageOn",
    "eOnline_Leag_Comp_CompetitionSelect_TableLoadError",
    "eUnused_167",
    "eUnused_168",
    "eUnused_169",
    "eUnused_170",
    "eUnused_171",
    "eUnused_172",
    "eUnused_173",
    "eUnused_174",
    "eOnline_Leag_Comp_TableSummaryLoading_WaitingForDisplayNameValidCheck",
    "eOnline_Leag_Comp_TableSummaryLoading_WaitingForOnlineStatusToBeSet",
    "eOnline_Leag_Comp_TableSummaryLoading_DisplayNameRejectedMessageOn",
    "eOnline_Leag_Comp_ShowTable_PopupMessageOn",
    "eOnline_Leag_Comp_ShowTable_WaitingForInitialData",
    "eOnline_Leag_Comp_ShowTable_WaitingForOnlineStatusToBeSet",
    "eOnline_Leag_Comp_ShowTable_DisplayNameRejectedMessageOn",
    "eOnline_Leag_Comp_ShowTable_ServerMaintainenceMessageOn",
    "eOnline_Leag_Comp_Pairing_WaitingForChainServerInfoToSend",
    "eOnline_Leag_Comp_Pairing_InProgress",
    "eOnline_Leag_Comp_DisplayNameRejectedMessageOn",
    "eOnline_Leag_Comp_Pairing_FailedMessageOn",
    "eOnline_Leag_Comp_Pairing_AnnouncingOpponentsName",
    "eOnline_Leag_Comp_ReturningFromGame_WaitingForLeagueTableToBeUpdatedJustOursWaitForGameOverAndScreenEndTime",
    "eOnline_Leag_Comp_ReturningFromGame_WaitingForLeagueTableToBeUpdatedJustOursWaitForConnectEndAndScreenEndTime",
    "eOnline_Leag_Comp_ReturningFromGame_WaitingForLeagueTableToBeUpdatedAndConnectEndAndScreenEndTime",
    "eOnline_Leag_Comp_ReturningFromGame_WaitingForLeagueTableToBeUpdatedAndGameOverAndConnectEndAndScreenEndTime",
    "eOnline_Leag_Comp_ReturningFromGame_WaitingForOpponentToUpdateLeagueTableAndConnectEndAndScreenEndTime",
    "eOnline_Leag_Comp_ReturningFromGame_WaitingForGameOverAndOpponentToUpdateLeagueTableAndConnectEndAndScreenEndTime",
    "eOnline_Leag_Comp_ReturningFromGame_WaitingForGameOverAndScreenEndTime",
    "eOnline_Leag_Comp_ReturningFromGame_WaitingForGameOverAndConnectEndAndScreenEndTime",
    "eOnline_Leag_Comp_ReturningFromGame_WaitingForConnectEndAndScreenEndTime",
    "eOnline_Leag_Comp_ReturningFromGame_WaitingForScreenEndTime",
};

}  // namespace

// The closing enumerator has a name slot of its own, so it equals the size minus one rather than
// the size: it is value 66 and the array has 67 entries. This ties the enum to d_NumStates at
// compile time. It doesn't look at the strings, so a new state needs its enumerator, the constant
// and a string at the same position changed together.
static_assert(static_cast<int>(GUIController::EStates::eNumStandardGameStates) == GUIController::d_NumStates - 1);
// The same check for sub-states, made on the last real enumerator because this enum's names don't
// end with a count entry: value 197 against 198 names. Adding a sub-state after it means naming
// the new last enumerator here as well as raising d_NumSubStates.
static_assert(static_cast<int>(GUIController::ESubStates::eOnline_Leag_Comp_ReturningFromGame_WaitingForScreenEndTime) ==
              GUIController::d_NumSubStates - 1);

// Gives the name of a state by using its value as an index, for instance 8 for eMainMenu. The
// pointer refers to a string literal, so it stays valid for the whole run and the caller must not
// free it. The marker entries have names too, so a non-empty result doesn't prove that the value
// is a real screen.
const char* GUIController::GetStateName(EStates eState) {
    // The unsigned cast lets one comparison cover both ends of the range: a negative value would
    // turn into a very large index and fail the size test just as a value past the end does.
    const auto index = static_cast<std::size_t>(eState);
    // A value outside the table gives an empty string instead of null, so the result can be put
    // straight into a std::string or a log line.
    return index < d_StateNames.size() ? d_StateNames[index] : "";
}

// Works as GetStateName does, but on the sub-state table. Placeholder slots return their eUnused_
// text, so an unused value inside the range is not reported as unknown.
const char* GUIController::GetSubStateName(ESubStates eSubState) {
    // As with states, the conversion to unsigned makes the upper bound check reject negative
    // values too.
    const auto index = static_cast<std::size_t>(eSubState);
    return index < d_SubStateNames.size() ? d_SubStateNames[index] : "";
}

// Reverse of GetStateName: finds the position of the name and turns it into the enum value. The
// match is exact and case-sensitive, with no trimming. A marker such as "[BackToPreviousScreen]"
// in the screen table is not a state name and gives nullopt, so a caller following a back target
// has to deal with the marker separately. The cost is one pass over the table, which matters if it
// is called very often.
std::optional<GUIController::EStates> GUIController::GetStateFromName(const std::string& stateName) {
    for (std::size_t i = 0; i < d_StateNames.size(); ++i) {
        // This compares the text and not the pointers, so a name built at run time matches the
        // literal. It needs a non-null entry in the slots it reaches.
        if (stateName == d_StateNames[i]) {
            // The index can be cast directly because the names stand in enum order from zero: a
            // match at index 8 becomes eMainMenu.
            return static_cast<EStates>(i);
        }
    }
    // No name matched. The empty optional keeps this apart from value 0, which is the valid state
    // eStartingUp.
    return std::nullopt;
}

// The same search over the sub-state names. The two name sets overlap:
// eGoingIntoGame_WaitingForFadeToFinish is sub-state 16 here but state 62 in GetStateFromName, so
// the caller must know which kind of name it holds before choosing the function.
std::optional<GUIController::ESubStates> GUIController::GetSubStateFromName(const std::string& subStateName) {
    for (std::size_t i = 0; i < d_SubStateNames.size(); ++i) {
        if (subStateName == d_SubStateNames[i]) {
            // The position is the value here too, which is why the placeholder names have to stay
            // in the array even though they stand for nothing.
            return static_cast<ESubStates>(i);
        }
    }
    // An unknown name must stay distinct from eNone, which is a real sub-state with value 0.
    return std::nullopt;
}

// Passes the value straight to the shared game type names instead of keeping a table here. There
// is no range check at this level, so the result for an unlisted value is whatever ToName gives,
// not necessarily the empty string that the state lookups return.
const char* GUIController::GetGameTypeEnumName(GlobalsGame::EGameTypes eGameType) {
    return GameTypeEnumNames::ToName(eGameType);
}

// Cuts the text at its commas and returns the pieces in order, giving one more field than there
// are commas. Title trails such as "Main Menu,Multi Player,Game Type" have this form: the commas
// are at 9 and 22, so the pieces start at 0, 10 and 23. Empty pieces are kept, so "a,,b" gives
// three fields, a trailing comma adds an empty last one, and empty text gives a single empty field
// rather than an empty vector. Spaces are not trimmed, and there is no way to escape a comma
// inside a field.
std::vector<std::string> GUIController::SplitAtCommas(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // The loop has no condition because its exit is in the middle: the last field has no comma
    // after it but must still be stored before returning.
    while (true) {
        const std::size_t comma = text.find(',', start);
        // The second argument of substr is a length, not an end position, hence comma minus start;
        // with no comma left, npos takes the rest. After a trailing comma start equals the text
        // length, which substr accepts and answers with an empty string instead of throwing.
        fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            return fields;
        }
        // Stepping past the comma keeps it out of the next field and makes the loop finish, since
        // searching from the comma itself would find it again.
        start = comma + 1;
    }
}

// Default construction is where the tables get their contents, so code run before this body, such
// as a member initialiser, must not rely on them.
GUIController::GUIController() { BuildTables(); }

// Copies member by member and doesn't run BuildTables, so the new controller takes the tables as
// they stand in the source, including changes made since it was built.
GUIController::GUIController(const GUIController& other) = default;

GUIController::~GUIController() = default;

// Assigns complete contents to the tables, so a second call would replace them, not add
// duplicates. Back targets are fixed per state, which is why some screens have two states:
// eSinglePlayer_Prac_Options goes back to the location choice, while its _LocationSkipped twin
// goes back to the opponent choice. Readers must accept a third element that is nullopt as well as
// one that is absent. Some states, such as eStartingUp and eShop_Error, have no entry, so a lookup
// by state name can miss.
void GUIController::BuildTables() {
    // Title trail; back target (a state name, "" for no Back, or "[BackToPreviousScreen]");
    // special flags carried out by Back. The two-player and going-into-game entries have no third
    // element.
    m_BreadCrumbScreenNameToCSTrail = {
        {"eWaitingForGameServerReconnectReturningToFrontEnd", {"Connecting", "eMainMenu", std::nullopt}},
        {"eStartScreen", {"Start Screen", "", std::nullopt}},
        {"eConsentScreenGameStart", {"Consent", "", "SetConsent"}},
        {"eConsentScreenSettings", {"Consent", "eSettings", "SetConsent"}},
        {"eUpgradeRequired", {"UpgradeRequired", "eMainMenu", std::nullopt}},
        {"eMainMenu", {"Main Menu", "", std::nullopt}},
        {"eHelpScreenChooseLanguage", {"Help Screen Language", "[BackToPreviousScreen]", std::nullopt}},
        {"eHelpScreen", {"Help Screen", "[BackToPreviousScreen]", std::nullopt}},
        {"eConnectingToServer", {"Connecting", "eMainMenu", std::nullopt}},
        {"eConnectingToServer_ReEnter", {"Connecting", "eMainMenu", std::nullopt}},
        {"eNameBuilder", {"Name Builder", "eMainMenu", "SetPlayerName"}},
        {"eShop", {"Shop", "[BackToPreviousScreen]", std::nullopt}},
        {"eShop_BallSets", {"BallSets Shop", "eShop", std::nullopt}},
        {"eTrophyCabinet", {"Trophy Cabinet", "[BackToPreviousScreen]", "CancelHelpPopups"}},
        {"eSettings", {"Settings", "[BackToPreviousScreen]", "SaveSettings"}},
        {"eNotifications", {"Notifications", "", std::nullopt}},
        {"eSinglePlayer_MainMenu", {"Single Player", "eMainMenu", std::nullopt}},
        {"eSinglePlayer_Chall_Select", {"Challenge Select", "eSinglePlayer_MainMenu", std::nullopt}},
        {"eSinglePlayer_Chall_ShowTasks", {"[ChallName]", "eSinglePlayer_Chall_Select", std::nullopt}},
        {"eSinglePlayer_Chall_ShowingAdvert", {"[ChallName]", "eSinglePlayer_Chall_ShowTasks", std::nullopt}},
        {"eSinglePlayer_SimplePrac_GameTypeSelect", {"Game Type", "eMainMenu", std::nullopt}},
        {"eSinglePlayer_Championship_GameTypeSelect", {"Game Type", "eSinglePlayer_MainMenu", std::nullopt}},
        {"eSinglePlayer_Championship_ShowCards", {"Championship Cards", "eSinglePlayer_Championship_GameTypeSelect", std::nullopt}},
        {"eSinglePlayer_Prac_GameTypeSelect", {"Game Type", "eSinglePlayer_MainMenu", std::nullopt}},
        {"eSinglePlayer_Prac_OpponentSelect", {"Opponent", "eSinglePlayer_Prac_GameTypeSelect", std::nullopt}},
        {"eSinglePlayer_Prac_LocationSelect", {"Location", "eSinglePlayer_Prac_OpponentSelect", std::nullopt}},
        {"eSinglePlayer_Prac_Options", {"Options", "eSinglePlayer_Prac_LocationSelect", std::nullopt}},
        {"eSinglePlayer_Prac_Options_LocationSkipped", {"Options", "eSinglePlayer_Prac_OpponentSelect", std::nullopt}},
        {"eMultiPlayer_MainMenu", {"Main Menu,Multi Player", "eMainMenu"}},
        {"eMultiPlayer_HandToHand_GameTypeSelect", {"Main Menu,Multi Player,Game Type", "eMultiPlayer_MainMenu"}},
        {"eMultiPlayer_HandToHand_LocationSelect", {"Main Menu,Multi Player,Game Type,Location", "eMultiPlayer_HandToHand_GameTypeSelect"}},
        {"eMultiPlayer_HandToHand_GameOptions", {"Main Menu,Multi Player,Game Type,Location,Game Options", "eMultiPlayer_HandToHand_LocationSelect"}},
        {"eMultiPlayer_HandToHand_GameOptions_LocationSkipped", {"Main Menu,Multi Player,Game Type,Game Options", "eMultiPlayer_HandToHand_GameTypeSelect"}},
        {"eOnline_TermsAndConditions", {"Online terms and conditions", "eMainMenu", std::nullopt}},
        {"eOnline_EnterName", {"Online", "eMainMenu", "ServerDisconnect"}},
        {"eOnline_MainMenu", {"Online", "eMainMenu", "ServerDisconnect"}},
        {"eOnline_Friendly_GameTypeSelect", {"Online", "eOnline_MainMenu", std::nullopt}},
        {"eOnline_Friendly_Pairing", {"Online", "eOnline_Friendly_GameTypeSelect", std::nullopt}},
        {"eOnline_Friendly_ReturningFromGame", {"Online", "", std::nullopt}},
        {"eOnline_Buddy_HostOrClient", {"Online", "eOnline_MainMenu", std::nullopt}},
        {"eOnline_Buddy_HostGameTypeSelect", {"Online", "eOnline_Buddy_HostOrClient", std::nullopt}},
        {"eOnline_Buddy_HostLocationSelect", {"Online", "eOnline_Buddy_HostGameTypeSelect", std::nullopt}},
        {"eOnline_Buddy_HostOptions", {"Online", "eOnline_Buddy_HostLocationSelect", std::nullopt}},
        {"eOnline_Buddy_HostOptions_LocationSkipped", {"Online", "eOnline_Buddy_HostGameTypeSelect", std::nullopt}},
        {"eOnline_Buddy_ClientEnterID", {"Online", "eOnline_MainMenu", std::nullopt}},
        {"eOnline_Buddy_HostWaitingForClient", {"Online", "eOnline_MainMenu", std::nullopt}},
        {"eOnline_Buddy_ClientWaitingToPairWithHost", {"Online", "eOnline_MainMenu", std::nullopt}},
        {"eOnline_Leag_Comp_GameTypeSelect", {"Online", "eOnline_MainMenu", std::nullopt}},
        {"eOnline_Leag_Comp_CompetitionSelect", {"Competition Select", "eOnline_MainMenu", std::nullopt}},
        {"eOnline_Leag_Comp_TableSummaryLoading", {"Competition Summary Load", "eOnline_Leag_Comp_CompetitionSelect", std::nullopt}},
        {"eOnline_Leag_Comp_TableSummary", {"Competition Summary", "eOnline_Leag_Comp_CompetitionSelect", std::nullopt}},
        {"eOnline_Leag_Comp_ShowFullTable", {"Show Table", "eOnline_Leag_Comp_TableSummary", std::nullopt}},
        {"eOnline_Leag_Comp_ViewFullTable", {"Show Table", "eOnline_Leag_Comp_CompetitionSelect", std::nullopt}},
        {"eOnline_Leag_Comp_PairingInProgress", {"Show Table", "eOnline_Leag_Comp_PairingInProgress", std::nullopt}},
        {"eOnline_Leag_Comp_ReturningFromGame", {"Game Over", "", std::nullopt}},
        {"eGoingIntoGame_WaitingForFadeToFinish", {"Game", ""}},
        {"eGoingIntoGame_LoadingGameScene", {"Game", ""}},
        {"eGame", {"Game", ""}},
    };

    // Nine values, so valid indexes run from 0 to 8 and a reader has to stop there. Position
    // carries the meaning: 2000 stands at indexes 2, 3 and 4, so searching by value can't tell
    // those entries apart.
    m_NextRankXPTable = {500, 1000, 2000, 2000, 2000, 3000, 4000, 5000, 6000};

    // The row order is significant and "default" comes first, at index 0 of 16. The three strings
    // of a row belong together and can't be derived from one another: IRELAND goes with Ballset_NI
    // and BLACKBALL with Ballset_Brit8Ball. Compare the first string in full, because the
    // identifier ending in ballseteng is also the beginning of the one ending in ballsetengbb, and
    // a prefix test would confuse the two rows.
    m_BallSetsInGameOrder = {
        {"default", "Standard", "Ballset_Default"},
        {"kelvara.ballsetemoticons", "EMOTICONS", "Ballset_Emoticons"},
        {"kelvara.ballsetlottery", "LOTTERY", "Ballset_Lottery"},
        {"kelvara.ballsetmodern", "MODERN", "Ballset_Modern"},
        {"kelvara.ballsetmarb", "MARBLE", "Ballset_Marbled"},
        {"kelvara.ballsetengbb", "BLACKBALL", "Ballset_Brit8Ball"},
        {"kelvara.ballsetphilippines", "PHILIPPINES", "Ballset_Phil"},
        {"kelvara.ballsetusa", "USA", "Ballset_USA"},
        {"kelvara.ballsetchina", "CHINA", "Ballset_China"},
        {"kelvara.ballsetgermany", "GERMANY", "Ballset_Germany"},
        {"kelvara.ballsetnetherlands", "NETHERLANDS", "Ballset_Neth"},
        {"kelvara.ballsetspain", "SPAIN", "Ballset_Spain"},
        {"kelvara.ballseteng", "ENGLAND", "Ballset_England"},
        {"kelvara.ballsetireland", "IRELAND", "Ballset_NI"},
        {"kelvara.ballsetscotland", "SCOTLAND", "Ballset_Scotland"},
        {"kelvara.ballsetwales", "WALES", "Ballset_Wales"},
    };

    // Held as enum values, unlike the name-keyed screen table, so a misspelt state fails to
    // compile. Related states are not implied by the ones listed: eConnectingToServer is here but
    // eConnectingToServer_ReEnter is not, and eMultiPlayer_MainMenu is here without the two-player
    // screens below it. A state that should count has to be added itself.
    m_GameUpgradeCheck_ValidStates = {EStates::eSinglePlayer_Chall_Select, EStates::eSinglePlayer_Chall_ShowTasks,
                                      EStates::eMultiPlayer_MainMenu, EStates::eConnectingToServer};
}

}  // namespace zp
