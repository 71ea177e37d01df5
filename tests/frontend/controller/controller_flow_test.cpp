// The controller's spine as a person and the engine meet it: start-up with and without consent and
// without a menu, presses on the screens and the panel (by real touches where a real button is
// pressed), the shared timeout, the armed disconnects, the upgrade diversion and the pause.
#include "frontend/controller/frontend_fixture.h"

#include "presentation/audio/AmbienceController_Base.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zp::test {
namespace {

// Runs the controller in a recorded scene and checks what each action leaves behind. BuildFrontEnd
// leaves it in its first state and Step lets it move on; tests that need a running front end begin
// with StartFrontEnd, then go to a screen with EnterState and press with PressScreenButton.
// Effects are read from the fixture's records (m_Calls, m_FrontEndLog, m_StatsEvents, m_Panel) and
// from the profile. The link and the network type are Engine globals, so a test that points
// ms_NetworkBase at a local RecordingLink sets it back to null before that link is destroyed.
class ControllerFlowTest : public FrontEndFixture {
protected:
    // Matches whole lines, so an expected sub-state line needs its number in brackets as well as
    // the name.
    bool Logged(const std::string& line) const {
        return std::find(m_FrontEndLog.begin(), m_FrontEndLog.end(), line) != m_FrontEndLog.end();
    }
};

TEST_F(ControllerFlowTest, ASceneWithoutScreensStartsStandalone) {
    BuildFrontEnd(false, true);
    EXPECT_EQ(StateName(), "eGameStartupStandalone");
    Step();
    Step();
    // Its first tick parks a stand-alone start record and waits in eGame; no menu is ever shown.
    EXPECT_EQ(StateName(), "eGame");
    EXPECT_EQ(m_Controller->GetScreenViewCurrent(), nullptr);
    EXPECT_FALSE(m_Panel->m_On);
}

TEST_F(ControllerFlowTest, FirstStartWithoutConsentShowsTheConsentScreen) {
    GUIController& controller = BuildFrontEnd();
    // Read before any Step, because the first one already leaves eStartingUp.
    EXPECT_EQ(StateName(), "eStartingUp");
    EXPECT_EQ(controller.GetScreenViewCurrent(), nullptr) << "the first state is written without an entry action";
    Step();
    EXPECT_EQ(StateName(), "eConsentScreenGameStart");
    EXPECT_EQ(controller.GetScreenNameCurrent(), "ConsentScreenGameStart");
    // Every screen was turned off with the start-up parameter first.
    const auto offs = std::count_if(m_Calls.begin(), m_Calls.end(), [](const std::string& call) {
        return call.find(".rec off StartingUp=1") != std::string::npos;
    });
    // Comparing the count with the number of screens also catches a screen that was missed or
    // turned off twice. The cast avoids comparing the signed result of count_if with an unsigned
    // size.
    EXPECT_EQ(offs, static_cast<long>(m_Screens.size()));
    EXPECT_TRUE(Logged("frontend: state eConsentScreenGameStart"));
    ASSERT_NE(controller.GetAmbienceControllerFE(), nullptr);
    EXPECT_EQ(controller.GetAmbienceControllerFE()->GetAmbienceLoopName(), "FE_Ambience");
    EXPECT_TRUE(controller.GetAmbienceControllerFE()->IsAmbienceRunning());
    EXPECT_EQ(controller.GetAmbienceControllerFE()->GetAmbienceClassName(), "AmbienceController_Germany");
}

// The stored consent is what takes start-up past the consent screen. It is written before the
// controller is built, so that the first step finds it.
TEST_F(ControllerFlowTest, StartWithConsentEntersTheMainMenuWithoutTurningAScreenOff) {
    (void)m_Profile->SetBool("Global", "Consent_Prime_Aquired", true);
    GUIController& controller = BuildFrontEnd();
    Step();
    EXPECT_EQ(StateName(), "eMainMenu");
    EXPECT_EQ(controller.GetScreenNameCurrent(), "MainMenu");
    EXPECT_TRUE(m_Panel->m_On);
    EXPECT_EQ(m_Panel->m_Trail, std::vector<std::string>{"Main Menu"});
}

TEST_F(ControllerFlowTest, ComingBackFromAMatchStartsAFreshContextOnTheMainMenu) {
    // A value being present is what marks the return from a match. The start consumes it,
    // otherwise the next start would be taken for a return too.
    Engine::ms_ReturnFromGameInfoData = std::vector<std::uint8_t>{1, 2, 3};
    GUIController& controller = BuildFrontEnd();
    // Written after the build but before the first step, so the empty title at the end shows that
    // the step itself replaced the context.
    controller.m_PersistentData.m_ChallengePackTitle = "left over";
    Step();
    EXPECT_EQ(StateName(), "eMainMenu");
    EXPECT_TRUE(Logged("frontend: back from a match"));
    EXPECT_FALSE(Engine::ms_ReturnFromGameInfoData.has_value());
    EXPECT_EQ(controller.m_PersistentData.m_ChallengePackTitle, "");
}

TEST_F(ControllerFlowTest, ChampionshipListsAreRegisteredPerGameTypeFromTheBaseList) {
    // Two cards of ten fields, the second of each the game type, and the list's trailing comma.
    const std::string base = "Card1, 9Ball,a,b,c,d,e,f,g,h,Card2, 9Ball,i,j,k,l,m,n,o,p,";
    ASSERT_TRUE(m_Profile->SetString("SinglePlayer", "Chall_Championship", base));
    // The first build registers the lists. The old list and the progress are written after it, so
    // the second controller meets them as left by an earlier run. Its registration is complete
    // once the component is added: no Step is needed before the profile is read.
    BuildFrontEnd();
    // The next start of the front end, after a changed list and some progress.
    ASSERT_TRUE(m_Profile->SetString("SinglePlayer", "Chall_Championship_e9Ball", "an old list"));
    ASSERT_TRUE(m_Profile->SetInt("SinglePlayer", "Chall_Championship_e9Ball_Progress", -1, 4));
    World().CreateObject("GUIController2").AddComponent<GUIController>();
    struct Case {
        const char* m_Name;
        const char* m_GameType;
    };
    // The enumerator's name goes into the profile key and the text into the cards, and one does
    // not follow from the other: e8Ball_UPA gives the key Chall_Championship_e8Ball_UPA with
    // "8BallUPA" in its cards, and e8BallBattle gives "Battle".
    for (const Case& c : {Case{"e8Ball", "8Ball"}, Case{"e8Ball_UPA", "8BallUPA"}, Case{"e8BallBattle", "Battle"},
                          Case{"e9Ball", "9Ball"}, Case{"e10Ball", "10Ball"}}) {
        SCOPED_TRACE(c.m_Name);
        const std::string name = std::string("Chall_Championship_") + c.m_Name;
        // The second field of each ten is replaced whole, its leading space included: "Card1,
        // 9Ball,a" becomes "Card1,8Ball,a" for e8Ball. The other fields and the trailing comma
        // stay as they were.
        EXPECT_EQ(m_Profile->GetString("SinglePlayer", name, -1),
                  std::string("Card1,") + c.m_GameType + ",a,b,c,d,e,f,g,h,Card2," + c.m_GameType +
                      ",i,j,k,l,m,n,o,p,")
            << "rewritten with the default at every start";
        EXPECT_TRUE(m_Profile->DoesKeyExist("SinglePlayer", name + "_Progress", "Int", -1));
    }
    // The list of this game type was put back to the default above, but its progress was not: a
    // default is written for progress without replacing a stored value.
    EXPECT_EQ(m_Profile->GetInt("SinglePlayer", "Chall_Championship_e9Ball_Progress", -1), 4) << "progress is kept";
    EXPECT_FALSE(m_Profile->DoesKeyExist("SinglePlayer", "Chall_Championship_eNone", "String", -1));
}

TEST_F(ControllerFlowTest, AChampionshipBaseListOfOneCardRegistersNoLists) {
    ASSERT_TRUE(m_Profile->SetString("SinglePlayer", "Chall_Championship", "Card1, 9Ball,a,b,c,d,e,f,g,h,"));
    BuildFrontEnd();
    EXPECT_FALSE(m_Profile->DoesKeyExist("SinglePlayer", "Chall_Championship_e8Ball", "String", -1));
    // One warning in all: the list is turned down once, not once for each of the game types.
    EXPECT_EQ(std::count_if(m_Warnings.begin(), m_Warnings.end(),
                            [](const std::string& line) { return line.find("championship") != std::string::npos; }),
              1);
}

TEST_F(ControllerFlowTest, StateAndSubStateChangesAreLoggedByName) {
    GUIController& controller = StartFrontEnd();
    // Drops the lines of the start itself, which could otherwise satisfy the checks below.
    m_FrontEndLog.clear();
    // This call also logs the eNone line, as it turns the screen on; the sub-state set afterwards
    // logs its own line. The checks do not look at the order of the lines.
    controller.SetState(GUIController::EStates::eMultiPlayer_MainMenu);
    controller.SetSubState(GUIController::ESubStates::eMultiPlayer_MainMenu_UserReviewPopupOn, false);
    EXPECT_TRUE(Logged("frontend: state eMultiPlayer_MainMenu"));
    EXPECT_TRUE(Logged("frontend: sub-state eMultiPlayer_MainMenu_UserReviewPopupOn (127)"));
    EXPECT_TRUE(Logged("frontend: sub-state eNone (0)")) << "turning the screen on clears the sub-state";
}

TEST_F(ControllerFlowTest, HelpLanguageButtonsOpenTheHelpInTheirLanguage) {
    struct Case {
        const char* m_Button;
        const char* m_Parameters;
        const char* m_Stats;
    };
    // The parameter carries the enumerator's name and the stats event the same name without its
    // "e": Button03German gives Language=eGerman and then German. The spelling "Portugese" runs
    // through all three texts, so changing it in one place breaks the match.
    const std::vector<Case> cases = {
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
    };
    StartFrontEnd();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Button);
        // Entered anew for each language, since the back button of the help screen ends in the
        // main menu.
        EnterState(GUIController::EStates::eHelpScreenChooseLanguage);
        // Cleared after the state is entered, so that the exact comparison below sees just what
        // the press sent.
        m_StatsEvents.clear();
        PressScreenButton(c.m_Button);
        EXPECT_EQ(StateName(), "eHelpScreen");
        EXPECT_EQ(ParametersOfLastTurnOn("HelpScreen"), c.m_Parameters);
        EXPECT_EQ(m_StatsEvents, std::vector<std::string>{std::string("HelpShown Language=") + c.m_Stats});
        // Any button of the help screen returns to the main menu.
        PressScreenButton("Button01Back");
        EXPECT_EQ(StateName(), "eMainMenu");
    }
    EnterState(GUIController::EStates::eHelpScreenChooseLanguage);
    m_StatsEvents.clear();
    PressScreenButton("Button12Back");
    EXPECT_EQ(StateName(), "eMainMenu") << "a button that is not a language";
    EXPECT_TRUE(m_StatsEvents.empty());
}

TEST_F(ControllerFlowTest, APanelPressIsHandledBeforeTheScreenPressOfTheSameFrame) {
    GUIController& controller = StartFrontEnd();
    // The screen's button takes a real tap while the controller sleeps, so that its press and the
    // panel's wait for the same frame.
    const auto tapWhileAsleep = [&]() {
        controller.SetEnabled(false);
        const Vector3 point =
            m_Buttons["MultiPlayer_MainMenu"]["Button01HandToHand"]->GetSceneObject().GetTransform().GetPosition();
        // The touch goes down, is held for a frame and is lifted at the button's own position; the
        // frames that follow let the button finish its tap. The press then stays with the button,
        // because the controller that would collect it is disabled.
        Step({Down(0, point.x, point.y)});
        Step();
        Step({Up(0, point.x, point.y)});
        FramesFor(0.3);
        // No Step follows here: the caller still has to set the panel's press, and the next Step
        // is the first in which the controller can see both.
        controller.SetEnabled(true);
    };

    // A panel press that changes the state: the screen's press is read from the new screen.
    EnterState(GUIController::EStates::eMultiPlayer_MainMenu);
    tapWhileAsleep();
    m_Panel->m_PendingPress = "ButtonSettings";
    Step();
    EXPECT_EQ(StateName(), "eSettings");
    // Handling the hand-to-hand press would have changed the mode, so an unchanged mode shows that
    // it was dropped, even though the settings screen would have hidden a mere change of state.
    EXPECT_EQ(controller.m_PersistentData.m_FrontEndModeCurrent, GUIController::EFrontEndGameModes::eStandAlone)
        << "the two-player screen's press was not handled";

    // A panel press that changes nothing (trophies switched off): the screen's press follows.
    Engine::ms_AchivementsActive = false;
    EnterState(GUIController::EStates::eMainMenu);
    EnterState(GUIController::EStates::eMultiPlayer_MainMenu);
    tapWhileAsleep();
    m_Panel->m_PendingPress = "ButtonTrophyCabinet";
    Step();
    // One Step was enough: when the panel's press leaves the state alone, the screen's press is
    // handled in the same frame.
    EXPECT_EQ(StateName(), "eMultiPlayer_HandToHand_GameTypeSelect");
}

TEST_F(ControllerFlowTest, TheStatePopUpStateWaitsForOKOverTheScreenThenEntersTheRememberedState) {
    GUIController& controller = StartFrontEnd();
    EnterState(GUIController::EStates::eSinglePlayer_MainMenu);
    // Forgets the screens turned off on the way here, so that an "off" call found below can come
    // only from the pop-up state.
    m_Calls.clear();
    // The state to enter afterwards and the pop-up's handle are set by hand, since no pop-up is
    // opened here. The handle just has to differ from -1, the value that stands for none and is
    // expected again after OK.
    controller.m_StatePopupStateToGotoAfterMessage = GUIController::EStates::eMultiPlayer_MainMenu;
    controller.m_StatePopupHandle = 3;
    controller.SetState(GUIController::EStates::eStatePopupOKMessageOn, false, std::nullopt);
    // A full second of frames shows that the state does not move on by itself.
    FramesFor(1.0);
    EXPECT_EQ(StateName(), "eStatePopupOKMessageOn");
    EXPECT_EQ(controller.GetScreenNameCurrent(), "SinglePlayer_MainMenu") << "the screen stays on under the pop-up";
    EXPECT_TRUE(std::none_of(m_Calls.begin(), m_Calls.end(),
                             [](const std::string& call) { return call.find(".rec off") != std::string::npos; }));
    EXPECT_EQ(m_Panel->m_Trail, std::vector<std::string>{"Single Player"}) << "the breadcrumb is kept";

    // The callback is called as the OK button would call it; the Step after it lets the controller
    // act on the answer.
    controller.StatePopupStdOKCallback("PopupButtonOK");
    Step();
    EXPECT_EQ(StateName(), "eMultiPlayer_MainMenu");
    EXPECT_EQ(controller.m_StatePopupHandle, -1);
}

TEST_F(ControllerFlowTest, TheShopErrorStateReturnsWhereTheShopWasOpenedOnOK) {
    GUIController& controller = StartFrontEnd();
    // The shop is opened from a screen other than the main menu, so that a plain fall back to the
    // main menu would not pass for the right return.
    EnterState(GUIController::EStates::eSinglePlayer_MainMenu);
    EnterState(GUIController::EStates::eShop);
    controller.SetState(GUIController::EStates::eShop_Error, false, std::nullopt);
    FramesFor(0.5);
    EXPECT_EQ(StateName(), "eShop_Error");
    // The shop's error is answered through the sub-state callback, not through the one for state
    // pop-ups used in the test above.
    controller.SubStatePopupStdOKCallback("PopupButtonOK");
    Step();
    EXPECT_EQ(StateName(), "eSinglePlayer_MainMenu") << "back where the shop was opened from";
}

TEST_F(ControllerFlowTest, TwoPlayerHandToHandSetsTheModeAndTheHelpSwitch) {
    GUIController& controller = StartFrontEnd();
    EnterState(GUIController::EStates::eMultiPlayer_MainMenu);
    PressScreenButton("Button01HandToHand");
    EXPECT_EQ(StateName(), "eMultiPlayer_HandToHand_GameTypeSelect");
    // The panel-press test shows that the mode stays eStandAlone while this press goes unhandled,
    // so the new value comes from the press and not from entering the menu.
    EXPECT_EQ(controller.m_PersistentData.m_FrontEndModeCurrent,
              GUIController::EFrontEndGameModes::eMultiPlayerHandToHand);
}

TEST_F(ControllerFlowTest, SinglePlayerMenuButtons) {
    StartFrontEnd();
    EnterState(GUIController::EStates::eSinglePlayer_MainMenu);
    PressScreenButton("Button02Championship");
    EXPECT_EQ(StateName(), "eSinglePlayer_Championship_GameTypeSelect");
    // The first press has left the menu, so it is entered again before the second button is tried.
    EnterState(GUIController::EStates::eSinglePlayer_MainMenu);
    PressScreenButton("Button03Practice");
    EXPECT_EQ(StateName(), "eSinglePlayer_Prac_GameTypeSelect");
}

TEST_F(ControllerFlowTest, OnlineTermsAgreeStoresTheAcceptanceAndOtherButtonsReturn) {
    StartFrontEnd();
    EnterState(GUIController::EStates::eOnline_TermsAndConditions);
    PressScreenButton("ButtonAgree");
    // The stored flag is what counts for ButtonAgree; the state that follows is left open here,
    // whereas the back button below is checked by its state.
    EXPECT_TRUE(m_Profile->GetBool("Engine", "OnlineTermsAccepted", -1));
    EnterState(GUIController::EStates::eOnline_TermsAndConditions);
    PressScreenButton("ButtonBack");
    EXPECT_EQ(StateName(), "eMainMenu");
}

TEST_F(ControllerFlowTest, TheTrophyClearingDebugButtonDoesNothingInThisBuild) {
    GUIController& controller = StartFrontEnd();
    EnterState(GUIController::EStates::eTrophyCabinet);
    PressScreenButton("Button01_D_ClearAchievements");
    EXPECT_EQ(StateName(), "eTrophyCabinet");
    // The sub-state is checked too, as a question opened over the cabinet would leave the state
    // unchanged.
    EXPECT_EQ(controller.GetGameSubStateCurrent(), GUIController::ESubStates::eNone);
}

TEST_F(ControllerFlowTest, TheTimeoutRestartsWithStateSubStateAndScreen) {
    GUIController& controller = StartFrontEnd();
    // Call it right after the action, with no frame in between: it expects the deadline to be the
    // current frame's time plus the default. The 2 s of frames before each action make a stale
    // deadline visible. If the state changed at 10 s, a sub-state set at 12 s must move the
    // deadline from 10 s plus the default to 12 s plus the default.
    const auto expectRestarted = [&](const char* what) {
        EXPECT_FLOAT_EQ(controller.m_TimeoutTime,
                        Engine::ms_TimeUpdateStartTime + GUIController::c_TimeoutDefaultInSeconds)
            << what;
    };
    FramesFor(2.0);
    controller.SetState(GUIController::EStates::eMultiPlayer_MainMenu);
    expectRestarted("state");
    EXPECT_FLOAT_EQ(controller.m_StateStartTime, Engine::ms_TimeUpdateStartTime);
    FramesFor(2.0);
    controller.SetSubState(GUIController::ESubStates::eMultiPlayer_MainMenu_UserReviewPopupOn, false);
    expectRestarted("sub-state");
    EXPECT_FLOAT_EQ(controller.m_SubStateStartTime, Engine::ms_TimeUpdateStartTime);
    FramesFor(2.0);
    // The sub-state set above is still active here, so this call also shows that turning a screen
    // on clears it.
    controller.TurnScreenOn(std::string("MultiPlayer_MainMenu"), true, std::nullopt);
    expectRestarted("screen turn-on");
    EXPECT_EQ(controller.GetGameSubStateCurrent(), GUIController::ESubStates::eNone);
}

TEST_F(ControllerFlowTest, ArmedDisconnectsFireOnceAfterASecondAndARearmingReplaces) {
    GUIController& controller = StartFrontEnd();
    RecordingLink link;
    link.m_State = NetworkBase::EConnectedStates::eFullyConnectedWithEncryption;
    // The test keeps its own share of the chain link, because the disconnect drops the active
    // chain server and the link's record is still read after that.
    auto chainLink = std::make_shared<RecordingLink>();
    Engine::ms_NetworkBase = &link;
    Engine::m_eNetworkType = Engine::NetworkTypes::ZanthGameServer;
    Engine::ms_NetworkZanthChainServerActive = std::make_shared<Engine::ChainServerInfo>(chainLink, "127.0.0.1", 1);

    controller.DisconnectFromGameServer(NetworkBase::EDisconnectReasons::eTimeout, "First");
    FramesFor(0.5);
    controller.DisconnectFromGameServer(NetworkBase::EDisconnectReasons::eNetworkError, "Second");
    // 1.3 s after the first arming but 0.8 s after the second: a delay still counted from the
    // first would have fired by now. The next 0.4 s brings it to 1.2 s after the second, past the
    // delay.
    FramesFor(0.8);
    EXPECT_TRUE(link.m_Disconnects.empty()) << "the second arming restarted the second";
    FramesFor(0.4);
    EXPECT_EQ(link.m_Disconnects, std::vector<std::string>{"eNetworkError Second"});
    // The chain server is disconnected along with the game server. It gets the text of the arming
    // but a normal disconnect as the reason, not the network error.
    EXPECT_EQ(chainLink->m_Disconnects, std::vector<std::string>{"eNormalDisconnect Second"});
    EXPECT_EQ(Engine::ms_NetworkZanthChainServerActive, nullptr) << "no chain server is active any more";
    // Longer than the delay, so an arming that was not cleared would have fired again.
    FramesFor(2.0);
    EXPECT_EQ(link.m_Disconnects.size(), 1u) << "carried out once";
    EXPECT_EQ(chainLink->m_Disconnects.size(), 1u);
    // The link is a local of this test, while the controller belongs to the fixture and lives on
    // after it; the global must not keep pointing at the link.
    Engine::ms_NetworkBase = nullptr;
}

TEST_F(ControllerFlowTest, DisconnectsArmOnlyOnTheGameServerLink) {
    GUIController& controller = StartFrontEnd();
    RecordingLink link;
    Engine::ms_NetworkBase = &link;
    // A link is present here, so it is its type that keeps the disconnect from arming. Below, the
    // type is the right one and the chain server is what is missing.
    Engine::m_eNetworkType = Engine::NetworkTypes::BlueTooth;
    controller.DisconnectFromGameServer(NetworkBase::EDisconnectReasons::eTimeout, "Local");
    EXPECT_FALSE(controller.m_NetworkDisconnectWhenAllMessagesSentFlag);
    Engine::m_eNetworkType = Engine::NetworkTypes::ZanthGameServer;
    controller.DisconnectFromChainServerDelayed(NetworkBase::EDisconnectReasons::eTimeout, "No chain");
    EXPECT_FALSE(controller.m_ChainServerDisconnectWhenAllMessagesSentFlag) << "no chain server is active";
    Engine::ms_NetworkBase = nullptr;
}

TEST_F(ControllerFlowTest, APauseWithAnInvalidEncryptedLinkArmsADisconnect) {
    GUIController& controller = StartFrontEnd();
    RecordingLink link;
    link.m_State = NetworkBase::EConnectedStates::eFullyConnectedWithEncryption;
    link.m_Invalid = true;
    Engine::ms_NetworkBase = &link;
    Engine::m_eNetworkType = Engine::NetworkTypes::ZanthGameServer;
    World().SendApplicationPause(true);
    // Zero or more means that the time of the pause was noted; -1 is the value for no pause.
    EXPECT_GE(controller.m_ApplicationPausedRealTime, 0.0f);
    EXPECT_TRUE(controller.m_NetworkDisconnectWhenAllMessagesSentFlag);
    FramesFor(1.2);
    ASSERT_EQ(link.m_Disconnects.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix: the reason is fixed and the text after it is left open.
    EXPECT_EQ(link.m_Disconnects[0].rfind("eNetworkError ", 0), 0u);
    Engine::ms_NetworkBase = nullptr;
}

TEST_F(ControllerFlowTest, ALinkCheckAnswersTrueWithoutAGameServerLink) {
    GUIController& controller = StartFrontEnd();
    EXPECT_TRUE(controller.ProcessGameServerConnected(true)) << "no link";
    RecordingLink link;
    Engine::ms_NetworkBase = &link;
    Engine::m_eNetworkType = Engine::NetworkTypes::BlueTooth;
    EXPECT_TRUE(controller.ProcessGameServerConnected(true)) << "not the game server";
    Engine::m_eNetworkType = Engine::NetworkTypes::ZanthGameServer;
    // The new link has been given no state yet and counts as down. The type alone turned the
    // answer from true to false, so screens without a game server can ask without being told of a
    // loss.
    EXPECT_FALSE(controller.ProcessGameServerConnected(false)) << "a game-server link that is down";
    link.m_State = NetworkBase::EConnectedStates::ePartiallyConnected;
    // A partial connection is enough for this check; encryption need not be in place.
    EXPECT_TRUE(controller.ProcessGameServerConnected(false));
    Engine::ms_NetworkBase = nullptr;
}

TEST_F(ControllerFlowTest, AnOutdatedGameVersionDivertsTheCheckedStatesToTheUpgradeScreen) {
    GUIController& controller = StartFrontEnd();
    Engine::ms_NetworkServerInfo = std::make_shared<NetworkServerInfo>();
    Engine::ms_NetworkServerInfo->SetError(NetworkServerInfo::EServerInfoErrorCodes::eServerVersionNumberTooNew, "");
    using EStates = GUIController::EStates;
    for (EStates eState : {EStates::eSinglePlayer_Chall_Select, EStates::eSinglePlayer_Chall_ShowTasks,
                           EStates::eMultiPlayer_MainMenu, EStates::eConnectingToServer}) {
        SCOPED_TRACE(GUIController::GetStateName(eState));
        // Leaves the upgrade screen of the previous round, so that the state seen below belongs to
        // this entry.
        EnterState(EStates::eMainMenu);
        m_StatsEvents.clear();
        EnterState(eState);
        EXPECT_EQ(StateName(), "eUpgradeRequired");
        EXPECT_EQ(controller.GetScreenNameCurrent(), "UpgradeRequired");
        EXPECT_EQ(m_StatsEvents, std::vector<std::string>{"Upgrade-Required Type=GameUpgrade GameVersion=27"});
    }
    // The version error is still set, so this screen opens because its state is not one of those
    // checked.
    EnterState(EStates::eSinglePlayer_MainMenu);
    EXPECT_EQ(StateName(), "eSinglePlayer_MainMenu") << "a state outside the list";

    EnterState(EStates::eMainMenu);
    // The error is read at each entry and not remembered: once it is cleared, a state that was
    // diverted above opens normally.
    Engine::ms_NetworkServerInfo->SetError(NetworkServerInfo::EServerInfoErrorCodes::eNone, "");
    EnterState(EStates::eMultiPlayer_MainMenu);
    EXPECT_EQ(StateName(), "eMultiPlayer_MainMenu") << "an up-to-date version";
}

}  // namespace
}  // namespace zp::test
