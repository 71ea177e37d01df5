// Back on the main panel: from every state with a back target it returns along the breadcrumb
// trail; side screens return to the screen they were opened from with its tints; the special flags
// act on the way out; the panel's side-screen buttons grey out exactly while they must.
#include "frontend/controller/frontend_fixture.h"

#include <gtest/gtest.h>

namespace zp::test {
namespace {

// Each test starts the front end with StartFrontEnd, goes to a screen with EnterState or a panel
// button, and then reads the result from StateName, the controller and the values kept by m_Panel.
class BreadCrumbBackTest : public FrontEndFixture {};

// Walks the controller's own trail table, so a state added there is covered without a change here.
// Slot 1 of an entry is the name of the state that Back leads to.
TEST_F(BreadCrumbBackTest, BackFromEveryStateWithATargetEntersThatTarget) {
    GUIController& controller = StartFrontEnd();
    int checked = 0;
    for (const auto& [stateName, entry] : controller.m_BreadCrumbScreenNameToCSTrail) {
        const std::string target = entry[1].value_or("");
        // Entries without a target have nothing to check, and the marker stands for the screen the
        // player came from, which a walk straight into the state does not set up. The chains and
        // side screen tests cover that case.
        if (target.empty() || target == "[BackToPreviousScreen]") {
            continue;
        }
        SCOPED_TRACE(stateName);
        EnterState(*GUIController::GetStateFromName(stateName));
        PressPanelButton("ButtonBack");
        EXPECT_EQ(StateName(), target);
        ++checked;
    }
    // Guards against a loop that skips nearly everything and passes without testing: at least 41
    // states must have been checked.
    EXPECT_GT(checked, 40);
}

// After the main menu, m_Forward is entered in order; m_BackSteps holds the state expected after
// each press of Back, so its length is also the number of presses.
TEST_F(BreadCrumbBackTest, ChainsReturnAlongTheTrail) {
    struct Chain {
        std::vector<GUIController::EStates> m_Forward;
        std::vector<std::string> m_BackSteps;
    };
    using EStates = GUIController::EStates;
    // In the last chain three side screens follow one another, yet a single Back from the trophy
    // cabinet lands on the multiplayer menu: a side screen opened from another keeps the screen
    // recorded first. The consent screen differs, as its entry names the settings as its own
    // target.
    const std::vector<Chain> chains = {
        {{EStates::eSinglePlayer_MainMenu, EStates::eSinglePlayer_Prac_GameTypeSelect,
          EStates::eSinglePlayer_Prac_OpponentSelect, EStates::eSinglePlayer_Prac_LocationSelect,
          EStates::eSinglePlayer_Prac_Options},
         {"eSinglePlayer_Prac_LocationSelect", "eSinglePlayer_Prac_OpponentSelect", "eSinglePlayer_Prac_GameTypeSelect",
          "eSinglePlayer_MainMenu", "eMainMenu"}},
        {{EStates::eSinglePlayer_MainMenu, EStates::eSinglePlayer_Championship_GameTypeSelect,
          EStates::eSinglePlayer_Championship_ShowCards},
         {"eSinglePlayer_Championship_GameTypeSelect", "eSinglePlayer_MainMenu", "eMainMenu"}},
        {{EStates::eMultiPlayer_MainMenu, EStates::eMultiPlayer_HandToHand_GameTypeSelect,
          EStates::eMultiPlayer_HandToHand_LocationSelect, EStates::eMultiPlayer_HandToHand_GameOptions},
         {"eMultiPlayer_HandToHand_LocationSelect", "eMultiPlayer_HandToHand_GameTypeSelect", "eMultiPlayer_MainMenu",
          "eMainMenu"}},
        // Side screens chained: the consent entry's own target, then where the settings were opened.
        {{EStates::eSinglePlayer_MainMenu, EStates::eSettings, EStates::eConsentScreenSettings},
         {"eSettings", "eSinglePlayer_MainMenu", "eMainMenu"}},
        {{EStates::eMultiPlayer_MainMenu, EStates::eShop, EStates::eSettings, EStates::eTrophyCabinet},
         {"eMultiPlayer_MainMenu", "eMainMenu"}},
    };
    StartFrontEnd();
    // A cache entry keeps the settings' Back on the screen the settings were opened from.
    Engine::ms_DataCache = std::make_shared<DataCache>();
    // The cache must hold something, or Back from the settings would go to the main menu and the
    // chains through them would fail for another reason.
    ASSERT_TRUE(Engine::ms_DataCache->AddLocalDataToCache("Something", {1}));
    for (const Chain& chain : chains) {
        // All chains share one running front end, so each begins by going back to the same state.
        EnterState(EStates::eMainMenu);
        for (EStates eState : chain.m_Forward) {
            EnterState(eState);
        }
        // The whole path is collected before comparing, so a failure prints every step taken and
        // not just the first wrong one.
        std::vector<std::string> visited;
        for (std::size_t i = 0; i < chain.m_BackSteps.size(); ++i) {
            PressPanelButton("ButtonBack");
            visited.push_back(StateName());
        }
        EXPECT_EQ(visited, chain.m_BackSteps);
        // One press beyond the end of the chain, made while the main menu is showing.
        PressPanelButton("ButtonBack");
        EXPECT_EQ(StateName(), "eMainMenu") << "Back on the main menu does nothing";
        EXPECT_FALSE(m_Panel->m_BackAllowed);
    }
}

// Goes in and out by the panel's own buttons. The three colours set here all differ, so a tint
// taken from the wrong screen, or a pop-up colour mixed up with a tint, shows as a mismatch.
TEST_F(BreadCrumbBackTest, ShopFromSinglePlayerReturnsWithItsTintsAndTheShopButtonBack) {
    GUIController& controller = StartFrontEnd();
    controller.m_SinglePlayerTintColour = {0.2f, 0.7f, 0.3f, 1.0f};
    controller.m_SinglePlayerPopupColour = {0.3f, 0.6f, 0.2f, 1.0f};
    controller.m_ShopTintColour = {0.9f, 0.8f, 0.1f, 1.0f};
    EnterState(GUIController::EStates::eSinglePlayer_MainMenu);

    PressPanelButton("ButtonShop");
    ASSERT_EQ(StateName(), "eShop");
    EXPECT_EQ(m_Panel->m_Tint, controller.m_ShopTintColour);
    // The button for the screen that is already open is off, and it must come back on after the
    // return.
    EXPECT_FALSE(m_Panel->m_ShopEnabled);

    PressPanelButton("ButtonBack");
    EXPECT_EQ(StateName(), "eSinglePlayer_MainMenu");
    EXPECT_EQ(m_Panel->m_Tint, controller.m_SinglePlayerTintColour);
    EXPECT_FLOAT_EQ(m_Panel->m_BrightenFrac, 0.0f);
    EXPECT_EQ(controller.m_PopupBGColour, controller.m_SinglePlayerPopupColour);
    EXPECT_TRUE(m_Panel->m_ShopEnabled);
    // The return uses up the recorded screen. If the name stayed, a later Back could lead to a
    // screen from an earlier visit.
    EXPECT_EQ(controller.m_BreadCrumbBackToPreviousScreenName, std::nullopt);
}

// The same rule as for the shop button, checked with the trophy cabinet opened from the
// multiplayer menu.
TEST_F(BreadCrumbBackTest, TrophyCabinetBackReEnablesItsButton) {
    StartFrontEnd();
    EnterState(GUIController::EStates::eMultiPlayer_MainMenu);
    PressPanelButton("ButtonTrophyCabinet");
    ASSERT_EQ(StateName(), "eTrophyCabinet");
    EXPECT_FALSE(m_Panel->m_TrophyCabinetEnabled);
    PressPanelButton("ButtonBack");
    EXPECT_EQ(StateName(), "eMultiPlayer_MainMenu");
    EXPECT_TRUE(m_Panel->m_TrophyCabinetEnabled);
}

// The exception to the side screen rule: with nothing in the data cache, Back from the settings
// ignores the screen they were opened from.
TEST_F(BreadCrumbBackTest, SettingsBackWithAnEmptyDataCacheLandsOnTheMainMenu) {
    GUIController& controller = StartFrontEnd();
    Engine::ms_DataCache = std::make_shared<DataCache>();
    EnterState(GUIController::EStates::eMultiPlayer_MainMenu);
    PressPanelButton("ButtonSettings");
    ASSERT_EQ(StateName(), "eSettings");
    // Shows that the multiplayer menu was recorded, so the main menu reached below comes from the
    // empty cache and not from a missing record.
    ASSERT_EQ(controller.m_BreadCrumbBackToPreviousScreenName, std::optional<std::string>("eMultiPlayer_MainMenu"));
    PressPanelButton("ButtonBack");
    EXPECT_EQ(StateName(), "eMainMenu");
}

TEST_F(BreadCrumbBackTest, SettingsBackWithoutTheBallSetSelectorsStoresNoBallSet) {
    StartFrontEnd();
    Engine::ms_DataCache = std::make_shared<DataCache>();
    // Fills the cache so that Back takes the normal way to the single-player menu, not the way of
    // an empty cache.
    ASSERT_TRUE(Engine::ms_DataCache->AddLocalDataToCache("Something", {1}));
    // The indices are global and may carry a value from elsewhere, so the test compares them
    // before and after instead of expecting a fixed number.
    const int before8 = GlobalsGame::GetBallSetIndex(GlobalsGame::EGameTypes::e8Ball);
    const int before9 = GlobalsGame::GetBallSetIndex(GlobalsGame::EGameTypes::e9Ball);
    EnterState(GUIController::EStates::eSinglePlayer_MainMenu);
    PressPanelButton("ButtonSettings");
    PressPanelButton("ButtonBack");
    EXPECT_EQ(StateName(), "eSinglePlayer_MainMenu");
    EXPECT_EQ(GlobalsGame::GetBallSetIndex(GlobalsGame::EGameTypes::e8Ball), before8);
    EXPECT_EQ(GlobalsGame::GetBallSetIndex(GlobalsGame::EGameTypes::e9Ball), before9);
}

// The table names its targets as text, so a name can fail to match any state. Back must then still
// lead somewhere, and that is the main menu.
TEST_F(BreadCrumbBackTest, AnUnknownBackTargetLeadsToTheMainMenu) {
    GUIController& controller = StartFrontEnd();
    // Replaces the entry before the state is entered. The panel allows Back because a target is
    // present; that its name is unknown matters only once Back is pressed.
    controller.m_BreadCrumbScreenNameToCSTrail["eNotifications"] = {"Notifications", "eNoSuchState", std::nullopt};
    EnterState(GUIController::EStates::eNotifications);
    ASSERT_TRUE(m_Panel->m_BackAllowed);
    PressPanelButton("ButtonBack");
    EXPECT_EQ(StateName(), "eMainMenu");
}

TEST_F(BreadCrumbBackTest, SetPlayerNameRefreshesThePanelsName) {
    StartFrontEnd();
    EnterState(GUIController::EStates::eNameBuilder);
    // Forgets the calls made while the screen was entered, so the count of one below belongs to
    // the press of Back alone.
    m_Panel->m_Calls.clear();
    PressPanelButton("ButtonBack");
    EXPECT_EQ(StateName(), "eMainMenu");
    EXPECT_EQ(std::count(m_Panel->m_Calls.begin(), m_Panel->m_Calls.end(), "PlayersNameRefresh"), 1);
}

// On a game server link Back does not disconnect at once. It sets a flag, and the disconnect goes
// out later, once the main menu has been entered.
TEST_F(BreadCrumbBackTest, ServerDisconnectArmsTheGameServerDisconnect) {
    GUIController& controller = StartFrontEnd();
    RecordingLink link;
    link.m_State = NetworkBase::EConnectedStates::eFullyConnectedWithEncryption;
    // The engine holds a plain pointer to a local object, so the pointer is set back to null at
    // the end, before the link is destroyed.
    Engine::ms_NetworkBase = &link;
    Engine::m_eNetworkType = Engine::NetworkTypes::ZanthGameServer;
    EnterState(GUIController::EStates::eOnline_MainMenu);
    ASSERT_EQ(controller.m_BreadCrumbSpecialFlagsString, "ServerDisconnect");
    // Drops whatever was recorded on the way in, so the list below holds just what follows the
    // press.
    link.m_Disconnects.clear();

    // Pressed by hand with a single Step, so the flag can be seen set before the time allowed
    // below lets the disconnect go out.
    m_Panel->m_PendingPress = "ButtonBack";
    Step();
    EXPECT_EQ(StateName(), "eMainMenu");
    EXPECT_TRUE(controller.m_NetworkDisconnectWhenAllMessagesSentFlag);
    // Gives the armed disconnect time to be sent. Exactly one entry is expected, made of the
    // reason followed by its text.
    FramesFor(1.5);
    // The main menu's own arming ("GoingTo-MainMenu") came after Back's and replaced it.
    EXPECT_EQ(link.m_Disconnects, std::vector<std::string>{"eNotSet GoingTo-MainMenu"});
    Engine::ms_NetworkBase = nullptr;
}

// The counterpart of the game server case: with the BlueTooth type the disconnect is recorded
// within the same Step, with no waiting, and it carries the text of the Back button.
TEST_F(BreadCrumbBackTest, ServerDisconnectOnALocalLinkDisconnectsAtOnce) {
    StartFrontEnd();
    RecordingLink link;
    Engine::ms_NetworkBase = &link;
    Engine::m_eNetworkType = Engine::NetworkTypes::BlueTooth;
    EnterState(GUIController::EStates::eOnline_MainMenu);
    m_Panel->m_PendingPress = "ButtonBack";
    Step();
    EXPECT_EQ(link.m_Disconnects, std::vector<std::string>{"eNormalDisconnect BackButton-ServerDisconnect"});
    Engine::ms_NetworkBase = nullptr;
}

// Calls the controller directly, with no button press. From a side screen it must restore the
// recorded screen and its tint, just as Back does.
TEST_F(BreadCrumbBackTest, ForcedReturnFromASideScreenActsAsBack) {
    GUIController& controller = StartFrontEnd();
    controller.m_MultiPlayerTintColour = {0.3f, 0.3f, 0.9f, 1.0f};
    EnterState(GUIController::EStates::eMultiPlayer_MainMenu);
    EnterState(GUIController::EStates::eShop);
    controller.BreadCrumbForceReturnFromThread();
    EXPECT_EQ(StateName(), "eMultiPlayer_MainMenu");
    EXPECT_EQ(m_Panel->m_Tint, controller.m_MultiPlayerTintColour);

    EnterState(GUIController::EStates::eMainMenu);
    // The single-player menu is not a side screen, so entering it records no screen to return to.
    EnterState(GUIController::EStates::eSinglePlayer_MainMenu);
    controller.BreadCrumbForceReturnFromThread();
    EXPECT_EQ(StateName(), "eMainMenu") << "without a recorded screen";
}

// One case is one situation of the panel. A case without m_SubState makes no SetSubState call, so
// its m_AllowPanel has no effect.
TEST_F(BreadCrumbBackTest, PanelSideScreenButtonsGreyOutExactlyWhenTheyMust) {
    struct Case {
        const char* m_Name;
        GUIController::EStates m_State;
        std::optional<GUIController::ESubStates> m_SubState;
        bool m_AllowPanel;
        bool m_Enabled;
    };
    using EStates = GUIController::EStates;
    using ESubStates = GUIController::ESubStates;
    // The two sub-state cases share the main menu and differ in the allow flag: with false the
    // buttons grey out, with true they stay on. The first case shows them on in that same menu
    // without a sub-state.
    const std::vector<Case> cases = {
        {"main menu", EStates::eMainMenu, std::nullopt, false, true},
        {"start-up consent", EStates::eConsentScreenGameStart, std::nullopt, false, false},
        {"a side screen", EStates::eSettings, std::nullopt, false, false},
        {"a pop-up sub-state", EStates::eMainMenu, ESubStates::eMainMenu_GameVersionTooOldMessageOn, false, false},
        {"a sub-state that allows the panel", EStates::eMainMenu, ESubStates::eMainMenu_UserReviewPopupOn, true, true},
        {"a plain menu", EStates::eMultiPlayer_MainMenu, std::nullopt, false, true},
    };
    GUIController& controller = StartFrontEnd();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // Passes through the main menu first, so a side screen or sub-state from the previous case
        // is not the starting point of this one.
        EnterState(EStates::eMainMenu);
        EnterState(c.m_State);
        if (c.m_SubState) {
            controller.SetSubState(*c.m_SubState, c.m_AllowPanel);
        }
        // The buttons are read after a frame has run with the new state, and all three must agree
        // in every case.
        Step();
        EXPECT_EQ(m_Panel->m_ShopEnabled, c.m_Enabled);
        EXPECT_EQ(m_Panel->m_SettingsEnabled, c.m_Enabled);
        EXPECT_EQ(m_Panel->m_TrophyCabinetEnabled, c.m_Enabled);
    }
}

}  // namespace
}  // namespace zp::test
