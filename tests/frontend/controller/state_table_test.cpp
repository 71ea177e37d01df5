// The state table as a person meets it: entering each state from the main menu turns on its screen
// (or none), sets its tints and the breadcrumb the panel shows, and runs the entry actions whose
// effects a screen or the panel shows.
#include "frontend/controller/frontend_fixture.h"

#include "ui/text/TextureText2D3D.h"

#include <gtest/gtest.h>

namespace zp::test {
namespace {

// Selects which of the controller's tint and popup colour pairs a state applies on entry. eNone
// means that the entry leaves the current colours alone, which is itself checked.
enum class ETint { eNone, eMainMenu, eSinglePlayer, eMultiPlayer, eOnline, eShop };

// What one state must show after being entered from the main menu. The strings are compared whole,
// so a row holds the exact screen name, the full trail in order and the complete flags text.
struct StateRow {
    GUIController::EStates m_State;
    const char* m_Screen;  // "" = no screen is turned on
    ETint m_Tint;
    // The breadcrumb from its first to its last step; both the length and the order count.
    std::vector<std::string> m_Trail;
    const char* m_Back;  // "" none, "<previous>" the state it was entered from, else the target
    // The special flags string left by the entry, "" when the state sets none.
    const char* m_Flags;
};

// Hands out the expectations by reference. The table is a function-local static, so it is built on
// the first call and the test can call this repeatedly without copying it.
const std::vector<StateRow>& Rows() {
    using EStates = GUIController::EStates;
    // Each row stands alone, as the test returns to the main menu before it. Several states share
    // a screen and differ only in trail or Back: eSinglePlayer_Prac_Options goes back to the
    // location choice, its LocationSkipped twin to the opponent choice. "Nine Ball Masters" is no
    // fixed text but the challenge pack title that the test sets before the loop.
    static const std::vector<StateRow> rows = {
        {EStates::eWaitingforLoadToComplete, "", ETint::eNone, {"Main Menu"}, "", ""},
        {EStates::eLoadingScreenFadingOut, "", ETint::eNone, {"Main Menu"}, "", ""},
        {EStates::eWaitingForGameServerReconnectReturningToFrontEnd, "General_BlankScreen", ETint::eNone, {"Connecting"}, "eMainMenu", ""},
        {EStates::eStartScreen, "StartScreen", ETint::eNone, {"Start Screen"}, "", ""},
        {EStates::eConsentScreenGameStart, "ConsentScreenGameStart", ETint::eMainMenu, {"Consent"}, "", "SetConsent"},
        {EStates::eConsentScreenSettings, "ConsentScreenSettings", ETint::eNone, {"Consent"}, "eSettings", "SetConsent"},
        {EStates::eUpgradeRequired, "UpgradeRequired", ETint::eNone, {"UpgradeRequired"}, "eMainMenu", ""},
        {EStates::eMainMenu, "MainMenu", ETint::eMainMenu, {"Main Menu"}, "", ""},
        {EStates::eHelpScreenChooseLanguage, "HelpScreenChooseLanguage", ETint::eNone, {"Help Screen Language"}, "<previous>", ""},
        {EStates::eHelpScreen, "HelpScreen", ETint::eNone, {"Help Screen"}, "<previous>", ""},
        {EStates::eConnectingToServer, "General_BlankScreen", ETint::eNone, {"Connecting"}, "eMainMenu", ""},
        {EStates::eConnectingToServer_ReEnter, "General_BlankScreen", ETint::eNone, {"Connecting"}, "eMainMenu", ""},
        {EStates::eNameBuilder, "NameBuilder", ETint::eNone, {"Name Builder"}, "eMainMenu", "SetPlayerName"},
        {EStates::eShop, "Shop", ETint::eShop, {"Shop"}, "<previous>", ""},
        {EStates::eShop_BallSets, "Shop_BallSets", ETint::eNone, {"BallSets Shop"}, "eShop", ""},
        {EStates::eShop_Error, "General_BlankScreen", ETint::eNone, {"Main Menu"}, "", ""},
        {EStates::eTrophyCabinet, "TrophyCabinet", ETint::eNone, {"Trophy Cabinet"}, "<previous>", "CancelHelpPopups"},
        {EStates::eSettings, "Settings", ETint::eNone, {"Settings"}, "<previous>", "SaveSettings"},
        {EStates::eNotifications, "Notifications", ETint::eNone, {"Notifications"}, "", ""},
        {EStates::eSinglePlayer_MainMenu, "SinglePlayer_MainMenu", ETint::eSinglePlayer, {"Single Player"}, "eMainMenu", ""},
        {EStates::eSinglePlayer_Chall_Select, "SinglePlayer_Chall_Select", ETint::eSinglePlayer, {"Challenge Select"}, "eSinglePlayer_MainMenu", ""},
        {EStates::eSinglePlayer_Chall_ShowTasks, "SinglePlayer_Chall_ShowTasks", ETint::eNone, {"Nine Ball Masters"}, "eSinglePlayer_Chall_Select", ""},
        {EStates::eSinglePlayer_Chall_ShowingAdvert, "General_BlankScreen", ETint::eNone, {"Nine Ball Masters"}, "eSinglePlayer_Chall_ShowTasks", ""},
        {EStates::eSinglePlayer_SimplePrac_GameTypeSelect, "SinglePlayer_SimplePrac_GameTypeSelect", ETint::eNone, {"Game Type"}, "eMainMenu", ""},
        {EStates::eSinglePlayer_Championship_GameTypeSelect, "SinglePlayer_Championship_GameTypeSelect", ETint::eSinglePlayer, {"Game Type"}, "eSinglePlayer_MainMenu", ""},
        {EStates::eSinglePlayer_Championship_ShowCards, "SinglePlayer_Championship_ShowCards", ETint::eNone, {"Championship Cards"}, "eSinglePlayer_Championship_GameTypeSelect", ""},
        {EStates::eSinglePlayer_Prac_GameTypeSelect, "SinglePlayer_Prac_GameTypeSelect", ETint::eNone, {"Game Type"}, "eSinglePlayer_MainMenu", ""},
        {EStates::eSinglePlayer_Prac_OpponentSelect, "SinglePlayer_Prac_OpponentSelect", ETint::eNone, {"Opponent"}, "eSinglePlayer_Prac_GameTypeSelect", ""},
        {EStates::eSinglePlayer_Prac_LocationSelect, "SinglePlayer_Prac_LocationSelect", ETint::eNone, {"Location"}, "eSinglePlayer_Prac_OpponentSelect", ""},
        {EStates::eSinglePlayer_Prac_Options, "Std_GameOptions", ETint::eNone, {"Options"}, "eSinglePlayer_Prac_LocationSelect", ""},
        {EStates::eSinglePlayer_Prac_Options_LocationSkipped, "Std_GameOptions", ETint::eNone, {"Options"}, "eSinglePlayer_Prac_OpponentSelect", ""},
        {EStates::eMultiPlayer_MainMenu, "MultiPlayer_MainMenu", ETint::eMultiPlayer, {"Main Menu", "Multi Player"}, "eMainMenu", ""},
        {EStates::eMultiPlayer_HandToHand_GameTypeSelect, "MultiPlayer_HandToHand_GameTypeSelect", ETint::eNone, {"Main Menu", "Multi Player", "Game Type"}, "eMultiPlayer_MainMenu", ""},
        {EStates::eMultiPlayer_HandToHand_LocationSelect, "MultiPlayer_HandToHand_LocationSelect", ETint::eNone, {"Main Menu", "Multi Player", "Game Type", "Location"}, "eMultiPlayer_HandToHand_GameTypeSelect", ""},
        {EStates::eMultiPlayer_HandToHand_GameOptions, "Std_GameOptions", ETint::eNone, {"Main Menu", "Multi Player", "Game Type", "Location", "Game Options"}, "eMultiPlayer_HandToHand_LocationSelect", ""},
        {EStates::eMultiPlayer_HandToHand_GameOptions_LocationSkipped, "Std_GameOptions", ETint::eNone, {"Main Menu", "Multi Player", "Game Type", "Game Options"}, "eMultiPlayer_HandToHand_GameTypeSelect", ""},
        {EStates::eOnline_TermsAndConditions, "Online_TermsAndConditions", ETint::eNone, {"Online terms and conditions"}, "eMainMenu", ""},
        {EStates::eOnline_EnterName, "Online_EnterName", ETint::eNone, {"Online"}, "eMainMenu", "ServerDisconnect"},
        {EStates::eOnline_MainMenu, "Online_MainMenu", ETint::eOnline, {"Online"}, "eMainMenu", "ServerDisconnect"},
        {EStates::eOnline_Friendly_GameTypeSelect, "Online_Friendly_GameTypeSelect", ETint::eNone, {"Online"}, "eOnline_MainMenu", ""},
        {EStates::eOnline_Friendly_Pairing, "General_BlankScreen", ETint::eNone, {"Online"}, "eOnline_Friendly_GameTypeSelect", ""},
        {EStates::eOnline_Friendly_ReturningFromGame, "General_BlankScreen", ETint::eNone, {"Online"}, "", ""},
        {EStates::eOnline_Buddy_HostOrClient, "Online_Buddy_HostOrClient", ETint::eNone, {"Online"}, "eOnline_MainMenu", ""},
        {EStates::eOnline_Buddy_HostGameTypeSelect, "Online_Buddy_HostGameTypeSelect", ETint::eNone, {"Online"}, "eOnline_Buddy_HostOrClient", ""},
        {EStates::eOnline_Buddy_HostLocationSelect, "Online_Buddy_HostLocationSelect", ETint::eNone, {"Online"}, "eOnline_Buddy_HostGameTypeSelect", ""},
        {EStates::eOnline_Buddy_HostOptions, "Std_GameOptions", ETint::eNone, {"Online"}, "eOnline_Buddy_HostLocationSelect", ""},
        {EStates::eOnline_Buddy_HostOptions_LocationSkipped, "Std_GameOptions", ETint::eNone, {"Online"}, "eOnline_Buddy_HostGameTypeSelect", ""},
        {EStates::eOnline_Buddy_ClientEnterID, "Online_Buddy_ClientEnterID", ETint::eNone, {"Online"}, "eOnline_MainMenu", ""},
        {EStates::eOnline_Buddy_HostWaitingForClient, "General_BlankScreen", ETint::eNone, {"Online"}, "eOnline_MainMenu", ""},
        {EStates::eOnline_Buddy_ClientWaitingToPairWithHost, "General_BlankScreen", ETint::eNone, {"Online"}, "eOnline_MainMenu", ""},
        {EStates::eOnline_Leag_Comp_GameTypeSelect, "Online_Leag_Comp_GameTypeSelect", ETint::eNone, {"Online"}, "eOnline_MainMenu", ""},
        {EStates::eOnline_Leag_Comp_CompetitionSelect, "Online_Leag_Comp_CompetitionSelect", ETint::eNone, {"Competition Select"}, "eOnline_MainMenu", ""},
        {EStates::eOnline_Leag_Comp_TableSummaryLoading, "General_BlankScreen", ETint::eNone, {"Competition Summary Load"}, "eOnline_Leag_Comp_CompetitionSelect", ""},
        {EStates::eOnline_Leag_Comp_TableSummary, "Online_Leag_Comp_TableSummary", ETint::eNone, {"Competition Summary"}, "eOnline_Leag_Comp_CompetitionSelect", ""},
        {EStates::eOnline_Leag_Comp_ShowFullTable, "Online_Leag_Comp_ShowFullTable", ETint::eNone, {"Show Table"}, "eOnline_Leag_Comp_TableSummary", ""},
        {EStates::eOnline_Leag_Comp_ViewFullTable, "Online_Leag_Comp_ShowFullTable", ETint::eNone, {"Show Table"}, "eOnline_Leag_Comp_CompetitionSelect", ""},
        {EStates::eOnline_Leag_Comp_PairingInProgress, "General_BlankScreen", ETint::eNone, {"Show Table"}, "eOnline_Leag_Comp_PairingInProgress", ""},
        {EStates::eOnline_Leag_Comp_ReturningFromGame, "General_BlankScreen", ETint::eNone, {"Game Over"}, "", ""},
        {EStates::eStatePopupOKMessageOn, "", ETint::eNone, {"Main Menu"}, "", ""},
        {EStates::eGameStatesStartMarker, "", ETint::eNone, {"Main Menu"}, "", ""},
        {EStates::eGameStartupStandalone, "", ETint::eNone, {"Main Menu"}, "", ""},
        {EStates::eGoingIntoGame_WaitingForFadeToFinish, "General_BlankScreen", ETint::eNone, {"Game"}, "", ""},
        {EStates::eGoingIntoGame_LoadingGameScene, "", ETint::eNone, {"Game"}, "", ""},
        {EStates::eGame, "", ETint::eNone, {"Game"}, "", ""},
        {EStates::eGameStatesEndMarker, "", ETint::eNone, {"Main Menu"}, "", ""},
        {EStates::eNumStandardGameStates, "", ETint::eNone, {"Main Menu"}, "", ""},
    };
    return rows;
}

// Adds to the front-end fixture the colours that make the tint sets distinguishable, and the
// lookup from a row's ETint to the values expected on the panel and the popups.
class StateTableTest : public FrontEndFixture {
protected:
    // Distinct tints, as a scene may give them, so that each set can be told apart.
    void GiveDistinctTints(GUIController& controller) {
        // Each set has its own hue, and its popup colour uses 0.8 where the tint uses 0.9. A state
        // that applied the wrong set, or swapped tint and popup, would therefore fail the
        // comparison.
        controller.m_MainMenuTintColour = {0.9f, 0.1f, 0.1f, 1.0f};
        controller.m_MainMenuPopupColour = {0.8f, 0.1f, 0.1f, 1.0f};
        controller.m_SinglePlayerTintColour = {0.1f, 0.9f, 0.1f, 1.0f};
        controller.m_SinglePlayerPopupColour = {0.1f, 0.8f, 0.1f, 1.0f};
        controller.m_MultiPlayerTintColour = {0.1f, 0.1f, 0.9f, 1.0f};
        controller.m_MultiPlayerPopupColour = {0.1f, 0.1f, 0.8f, 1.0f};
        controller.m_OnlineTintColour = {0.9f, 0.9f, 0.1f, 1.0f};
        controller.m_OnlinePopupColour = {0.8f, 0.8f, 0.1f, 1.0f};
        controller.m_ShopTintColour = {0.1f, 0.9f, 0.9f, 1.0f};
        controller.m_ShopPopupColour = {0.1f, 0.8f, 0.8f, 1.0f};
    }
    // The three values a tinted entry writes: the panel's colour, the popup background and the
    // brighten fraction.
    struct Tints {
        Color m_Tint;
        Color m_Popup;
        float m_Brighten;
    };
    // Reads the colours from the controller when called, so the expectation follows whatever
    // GiveDistinctTints stored and no colour is written down twice.
    Tints TintsOf(ETint eTint) const {
        const GUIController& c = *m_Controller;
        switch (eTint) {
            case ETint::eMainMenu: return {c.m_MainMenuTintColour, c.m_MainMenuPopupColour, 0.0f};
            case ETint::eSinglePlayer: return {c.m_SinglePlayerTintColour, c.m_SinglePlayerPopupColour, 0.0f};
            case ETint::eMultiPlayer: return {c.m_MultiPlayerTintColour, c.m_MultiPlayerPopupColour, 0.0f};
            case ETint::eOnline: return {c.m_OnlineTintColour, c.m_OnlinePopupColour, 0.0f};
            // The shop is the one set with a brighten fraction above zero; the others expect 0.0,
            // so entering one of them must also reset the value.
            case ETint::eShop: return {c.m_ShopTintColour, c.m_ShopPopupColour, 0.5f};
            case ETint::eNone: break;
        }
        // Reached for eNone. The table test does not ask for that case, as it compares such rows
        // with the sentinel.
        return {};
    }
};

// Enters each state of the table from the main menu and compares the screen, the colours, the
// trail, the Back target and the flags with its row. Known wrong values are planted before each
// entry, so that "written" and "left alone" can be told apart.
TEST_F(StateTableTest, EachStateShowsItsScreenTintsAndBreadcrumb) {
    (void)m_Profile->SetBool("Global", "Consent_Prime_Aquired", true);
    // The consent flag is in the profile before the front end is built, so the start goes on to
    // the main menu and does not stop at the consent screen.
    GUIController& controller = BuildFrontEnd();
    // The colours are given before the first Step, so the controller has them from its first state
    // change on.
    GiveDistinctTints(controller);
    Step();
    FramesFor(0.5);
    ASSERT_EQ(StateName(), "eMainMenu");
    // Becomes the trail of the rows for eSinglePlayer_Chall_ShowTasks and
    // eSinglePlayer_Chall_ShowingAdvert.
    controller.m_PersistentData.m_ChallengePackTitle = "Nine Ball Masters";
    // A grey that is in none of the tint sets, so finding it after an entry means that nothing was
    // written over it.
    const Color sentinel{0.25f, 0.25f, 0.25f, 1.0f};

    // d_NumStates is 67 and the table has 66 rows, with eStartingUp left out. A state added to the
    // enum without a row stops the test here.
    ASSERT_EQ(Rows().size(), static_cast<std::size_t>(GUIController::d_NumStates - 1)) << "every state but start-up";
    for (const StateRow& row : Rows()) {
        // Puts the state's name into every failure message of this round; without it a failed
        // comparison would not say which row it belongs to.
        SCOPED_TRACE(GUIController::GetStateName(row.m_State));
        // Gives each row the same starting point: "<previous>" then means eMainMenu, and no trail
        // or Back target is left from the row before. The eMainMenu row enters the state from
        // itself and must still run the whole entry.
        controller.SetState(GUIController::EStates::eMainMenu, true);
        // The sentinels go in after the main menu's entry, because that entry applies its own tint
        // and would overwrite them.
        m_Panel->m_Tint = sentinel;
        // No row expects -1, so a state that should set the fraction to 0.0 cannot pass by leaving
        // it untouched.
        m_Panel->m_BrightenFrac = -1.0f;
        controller.m_PopupBGColour = sentinel;
        // Forgets the main menu's own screen call, so that the list read below holds just what
        // this row's entry turned on.
        m_Calls.clear();

        controller.SetState(row.m_State, true);

        EXPECT_EQ(controller.GetGameStateCurrent(), row.m_State);
        const std::vector<std::string> turnedOn = ScreensTurnedOn();
        if (std::string(row.m_Screen).empty()) {
            // front() is evaluated only when the expectation fails, and then the list has at least
            // one element.
            EXPECT_TRUE(turnedOn.empty()) << turnedOn.front();
        } else {
            // Comparing the whole list also catches a second screen, or the same screen turned on
            // twice.
            EXPECT_EQ(turnedOn, std::vector<std::string>{row.m_Screen});
            EXPECT_EQ(controller.GetScreenNameCurrent(), row.m_Screen);
            EXPECT_EQ(controller.GetScreenViewCurrent(), m_Screens[row.m_Screen]);
        }
        // An untinted state must leave both the panel and the popup background as they were, so
        // colours carry over from the state before.
        if (row.m_Tint == ETint::eNone) {
            EXPECT_EQ(m_Panel->m_Tint, sentinel);
            EXPECT_EQ(controller.m_PopupBGColour, sentinel);
        } else {
            const Tints tints = TintsOf(row.m_Tint);
            EXPECT_EQ(m_Panel->m_Tint, tints.m_Tint);
            EXPECT_FLOAT_EQ(m_Panel->m_BrightenFrac, tints.m_Brighten);
            EXPECT_FLOAT_EQ(m_Panel->m_TintChangeTime, 1.0f);
            EXPECT_EQ(controller.m_PopupBGColour, tints.m_Popup);
            // The fraction is kept in the persistent data as well as on the panel, and the two
            // must agree.
            EXPECT_FLOAT_EQ(controller.m_PersistentData.m_BGBrightenFrac, tints.m_Brighten);
        }
        EXPECT_EQ(m_Panel->m_Trail, row.m_Trail);
        const std::string back = row.m_Back;
        // Back is allowed exactly when the row names a target, whether a fixed state or
        // "<previous>".
        EXPECT_EQ(m_Panel->m_BackAllowed, !back.empty());
        // The two ways back use separate fields. For "<previous>" the fixed target stays empty and
        // the other field holds the state that was left, here eMainMenu.
        if (back == "<previous>") {
            EXPECT_EQ(controller.m_BreadCrumbBackScreenName, std::nullopt);
            EXPECT_EQ(controller.m_BreadCrumbBackToPreviousScreenName, std::optional<std::string>("eMainMenu"));
        } else if (back.empty()) {
            EXPECT_EQ(controller.m_BreadCrumbBackScreenName, std::nullopt);
            EXPECT_EQ(controller.m_BreadCrumbBackToPreviousScreenName, std::nullopt);
        } else {
            // A fixed target does not depend on where the state was entered from, so the row's own
            // text is the expected name.
            EXPECT_EQ(controller.m_BreadCrumbBackScreenName, std::optional<std::string>(back));
        }
        EXPECT_EQ(controller.m_BreadCrumbSpecialFlagsString, row.m_Flags);
    }
}

// Leads one controller through a chain of states and checks the buttons, the panel and the mode
// after each entry. The order matters: return states and cleared values depend on the state
// entered just before.
TEST_F(StateTableTest, EntryActionsShowOnTheScreensAndThePanel) {
    GUIController& controller = StartFrontEnd(false);
    ASSERT_EQ(StateName(), "eConsentScreenGameStart");
    MenuButtonMesh& ok = *m_Buttons["ConsentScreenGameStart"]["Button03OK"];
    EXPECT_EQ(ok.GetText(0), std::optional<std::string>("PLAY!"));
    EXPECT_TRUE(ok.GetVisible());
    EXPECT_FALSE(m_Buttons["ConsentScreenGameStart"]["Button04AllowCookies"]->GetClickableState());
    EXPECT_TRUE(m_Panel->m_On) << "the panel is on from the consent screen";
    // At the game's start the consent screen leads on to the main menu; opened from the settings,
    // further down, the same field must name the settings.
    EXPECT_EQ(controller.m_ConsentScreen_ReturnState, GUIController::EStates::eMainMenu);

    // The privacy screen: deleting needs an online login; the return state is where it was opened.
    EnterState(GUIController::EStates::eSettings);
    // Entered straight from eSettings, which is what makes eSettings the expected return state
    // below.
    EnterState(GUIController::EStates::eConsentScreenSettings);
    EXPECT_FALSE(m_Buttons["ConsentScreenSettings"]["Button03DeleteData"]->GetClickableState());
    EXPECT_FALSE(m_Buttons["ConsentScreenSettings"]["Button04AllowCookies"]->GetClickableState());
    EXPECT_EQ(controller.m_ConsentScreen_ReturnState, GUIController::EStates::eSettings);

    // Settings without a login, a restore PIN or a mouse mode: the three buttons are greyed.
    Engine::ms_TouchScreen->SetMouseMode(TouchScreen::EMouseModes::eInActive);
    // The mouse mode is set before this entry, because the entry is what decides whether the
    // buttons can be clicked.
    EnterState(GUIController::EStates::eSettings);
    for (const char* name : {"Button01_ChangeLoginName", "Button02_ShowRestorePIN", "Button09_MouseMode"}) {
        EXPECT_FALSE(m_Buttons["Settings"][name]->GetClickableState()) << name;
    }
    Engine::ms_TouchScreen->SetMouseMode(TouchScreen::EMouseModes::eNormal);
    // Leaves the settings and enters them again, so that the entry actions run with the new mouse
    // mode.
    EnterState(GUIController::EStates::eMainMenu);
    EnterState(GUIController::EStates::eSettings);
    EXPECT_TRUE(m_Buttons["Settings"]["Button09_MouseMode"]->GetClickableState()) << "with a mouse mode";

    // The shop and the trophy cabinet disable their own panel button.
    EnterState(GUIController::EStates::eMainMenu);
    EnterState(GUIController::EStates::eShop);
    EXPECT_FALSE(m_Panel->m_ShopEnabled);
    EnterState(GUIController::EStates::eMainMenu);
    EnterState(GUIController::EStates::eTrophyCabinet);
    EXPECT_FALSE(m_Panel->m_TrophyCabinetEnabled);

    EnterState(GUIController::EStates::eMainMenu);
    EnterState(GUIController::EStates::eOnline_Buddy_ClientEnterID);
    // No ID has been given in this test, and the entry alone must produce this text.
    EXPECT_EQ(m_Buttons["Online_Buddy_ClientEnterID"]["Button00Play"]->GetText(0),
              std::optional<std::string>("PLAY : ID not found"));

    // The modes set by the single-player entries.
    EnterState(GUIController::EStates::eSinglePlayer_Chall_Select);
    // The three entries from here on expect three different modes, so each must write its own; a
    // value left by the one before would fail.
    EXPECT_EQ(controller.m_PersistentData.m_FrontEndModeCurrent,
              GUIController::EFrontEndGameModes::eSinglePlayerChallenge);
    EnterState(GUIController::EStates::eSinglePlayer_Championship_GameTypeSelect);
    EXPECT_EQ(controller.m_PersistentData.m_FrontEndModeCurrent,
              GUIController::EFrontEndGameModes::eSinglePlayerChampionship);
    EnterState(GUIController::EStates::eSinglePlayer_Prac_GameTypeSelect);
    EXPECT_EQ(controller.m_PersistentData.m_FrontEndModeCurrent,
              GUIController::EFrontEndGameModes::eSinglePlayerPractice);

    // Going into the game leaves no current screen.
    EnterState(GUIController::EStates::eGoingIntoGame_LoadingGameScene);
    // The practice game type screen was current until this entry, so a null view shows that the
    // entry itself cleared it.
    EXPECT_EQ(controller.GetScreenViewCurrent(), nullptr);
}

// Checks the parameter string each screen receives: what the caller passes comes first, what the
// entry adds follows after a comma, and some entries add nothing or drop what they were given.
TEST_F(StateTableTest, EntriesAddTheirParametersToTheScreens) {
    (void)m_Profile->SetBool("Global", "Consent_Prime_Aquired", true);
    GUIController& controller = BuildFrontEnd();
    Step();
    FramesFor(0.5);
    // The name, the rounds and the multiplier all differ, so a value under the wrong key shows in
    // the string.
    controller.m_PersistentData.m_ChallengePackDataName = "Pack07";
    controller.m_PersistentData.m_ChallengeNumRoundsCompleted = 3;
    controller.m_PersistentData.m_ChallengeBonusMultiplier = 2;
    controller.m_SinglePlayerGameType = GlobalsGame::EGameTypes::e9Ball;

    EnterState(GUIController::EStates::eSinglePlayer_Chall_ShowTasks, std::string("From=Test"));
    // The caller's "From=Test" stays in front and the three challenge values are appended to it.
    EXPECT_EQ(ParametersOfLastTurnOn("SinglePlayer_Chall_ShowTasks"),
              "From=Test,DataName=Pack07,NumRoundsCompleted=3,BonusMultiplier=2");
    // The profile key is built from the pack's data name: "Pack07" gives Chall_Pack07_Seen.
    EXPECT_TRUE(m_Profile->GetBool("SinglePlayer", "Chall_Pack07_Seen", -1)) << "the pack is marked seen";

    EnterState(GUIController::EStates::eSinglePlayer_Championship_ShowCards);
    // With no caller parameters the string starts directly with DataName, without a leading comma.
    EXPECT_EQ(ParametersOfLastTurnOn("SinglePlayer_Championship_ShowCards"),
              "DataName=Pack07,NumRoundsCompleted=3,BonusMultiplier=2");

    EnterState(GUIController::EStates::eSinglePlayer_Prac_OpponentSelect);
    // The game type travels as its enumerator's name, not as a number.
    EXPECT_EQ(ParametersOfLastTurnOn("SinglePlayer_Prac_OpponentSelect"), "GameType=e9Ball");

    EnterState(GUIController::EStates::eSinglePlayer_Prac_Options, std::string("FirstTo=3"));
    // This entry passes the caller's string through unchanged and adds nothing of its own.
    EXPECT_EQ(ParametersOfLastTurnOn("Std_GameOptions"), "FirstTo=3") << "the options start's parameters";

    EnterState(GUIController::EStates::eShop_Error, std::string("Ignored=1"));
    EXPECT_EQ(ParametersOfLastTurnOn(GUIController::d_BlankScreenName), "") << "the error's blank screen takes none";
}

}  // namespace
}  // namespace zp::test
