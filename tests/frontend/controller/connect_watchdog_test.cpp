// The link watchdog that every online screen runs before its own step: a lost link shows the
// lost-connection message, records why and ends in the main menu (a "Timeout2" in the link's
// message also uploads the crash log); after more than 80 s in the background it goes straight to
// the main menu without a word; a server that went into maintenance ends the screen too. And the
// delayed disconnects: the game-server one also stops the lobby service, and neither is armed
// without a game-server link.
#include "frontend/controller/connect_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp::test {
namespace {

// Plays a lost link, a server in maintenance and delayed disconnects against a controller running
// in simulated frames. StartOnline brings the controller to the online menu with m_Link connected;
// a test then changes the link or the server info and lets frames pass so that the controller
// notices. The outcome is read from the controller's state, the modal's text and what m_Link, the
// stats and the crash logger recorded. m_Link belongs to the fixture and outlives a controller, so
// a test that loops over cases destroys the controller after each one.
class ConnectWatchdogTest : public ConnectFixture {
protected:
    // Online, on the online menu, whose step runs the watchdog with the maintenance check.
    GUIController& StartOnline() {
        GUIController& controller = StartOnMainMenuSettled();
        // The link has to be up before the online menu is entered: its step runs the watchdog,
        // which would take a link that is down for a lost one.
        m_Link.m_State = EConnected::eFullyConnectedWithEncryption;
        controller.SetState(EStates::eOnline_MainMenu);
        FramesFor(0.5);
        EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eOnline_MainMenu);
        m_StatsSent.clear();
        return controller;
    }
};

TEST_F(ConnectWatchdogTest, ALostLinkIsReportedAndEndsInTheMainMenu) {
    struct Case {
        const char* m_Name;
        const char* m_LinkMessage;
        int m_CrashLogs;
    };
    const Case cases[] = {
        {"server went away", "Disconnected by server", 0},
        {"second time-out", "Timeout2 while waiting", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // A recognisable ID, looked for again in the uploaded crash log.
        Engine::SetUniqueID("424242", "pepper");
        Engine::ms_CrashLogger = std::make_shared<CrashLogger>();
        Engine::ms_CrashLogger->AddSignificantEvent("NetworkMessage-IN", "SUI_GAP", {}, 0);
        m_CrashLogs.clear();
        GUIController& controller = StartOnline();
        m_Link.Lost(NetworkBase::EDisconnectReasons::eTimeout, c.m_LinkMessage);
        FramesFor(0.3);
        EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eStatePopupOKMessageOn);
        EXPECT_EQ(ModalText(), "ERROR\n\nLost Connection To GameServer!");
        EXPECT_EQ(m_Link.m_Disconnects.front(), "eNetworkError GameServer-LostConnection-FE");
        EXPECT_FALSE(Engine::ms_NetworkLobby->GetStartGameServerFlag());
        // The stats event and the crash log are looked for after 2.5 s more of frames, with the
        // message still waiting for its OK.
        FramesFor(2.5);
        EXPECT_EQ(StatsEvents("GameServer-LostConnection-FE1"),
                  std::vector<std::string>{std::string("GameServer-LostConnection-FE1 Reason=LostConnection:eTimeout "
                                                       "Message=") +
                                           c.m_LinkMessage});
        EXPECT_EQ(static_cast<int>(m_CrashLogs.size()), c.m_CrashLogs);
        if (c.m_CrashLogs > 0) {
            EXPECT_NE(m_CrashLogs[0].find("Disconnect-Timeout2"), std::string::npos);
            EXPECT_NE(m_CrashLogs[0].find("424242"), std::string::npos);
        }
        TapModalOK();
        EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMainMenu);
        DestroyController();
        // Without this the next case's front() would read the disconnect recorded in this one.
        m_Link.m_Disconnects.clear();
    }
}

TEST_F(ConnectWatchdogTest, AfterTooLongInTheBackgroundALostLinkGoesStraightToTheMainMenu) {
    struct Case {
        const char* m_Name;
        double m_SecondsAway;
        bool m_Message;
    };
    // The two absences lie on either side of the 80 s limit; the 0.3 s of frames after the loss
    // does not carry 70 s over it.
    for (const Case c : {Case{"81 s away", 81.0, false}, Case{"70 s away", 70.0, true}}) {
        SCOPED_TRACE(c.m_Name);
        GUIController& controller = StartOnline();
        // Stands in for a real pause: the pause time is set to now, and the frames that follow
        // make up the time away.
        controller.m_ApplicationPausedRealTime = Engine::ms_TimeUpdateStartTimeReal;
        m_Link.m_State = EConnected::eFullyConnectedWithEncryption;
        FramesFor(c.m_SecondsAway);
        m_Link.Lost(NetworkBase::EDisconnectReasons::eTimeout, "silence");
        FramesFor(0.3);
        if (c.m_Message) {
            EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eStatePopupOKMessageOn);
            TapModalOK();
        } else {
            EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMainMenu);
            EXPECT_EQ(ModalBox(), nullptr);
            EXPECT_EQ(controller.m_ApplicationPausedRealTime, -1.0f);
            // The same wait after which the reported loss shows its event, so an empty list means
            // that nothing was sent, not that it is still queued.
            FramesFor(2.5);
            EXPECT_TRUE(StatsEvents("GameServer-LostConnection-FE1").empty());
        }
        EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMainMenu);
        DestroyController();
    }
}

TEST_F(ConnectWatchdogTest, AServerGoneIntoMaintenanceEndsTheOnlineScreen) {
    GUIController& controller = StartOnline();
    // The link itself stays connected, so it is the server info alone that ends the screen.
    ServerInfoReplied("offline");
    FramesFor(0.3);
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eStatePopupOKMessageOn);
    EXPECT_EQ(ModalText(), "Server maintainence\n\nPlease try again later");
    EXPECT_EQ(m_Link.m_Disconnects.front(), "eNetworkError ServerMaintainence");
    TapModalOK();
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMainMenu);
}

TEST_F(ConnectWatchdogTest, TheDelayedGameServerDisconnectAlsoStopsTheLobbyService) {
    ZP_SKIP_WITHOUT_LOBBY_REQUESTS();
    GUIController& controller = StartOnMainMenuSettled();
    m_Link.m_State = EConnected::eFullyConnectedWithEncryption;
    ASSERT_TRUE(Engine::ms_NetworkLobby->StartLobbyServiceAndGameServer());
    controller.DisconnectFromGameServer(NetworkBase::EDisconnectReasons::eTimeout, "Test");
    // 0.5 s falls inside the one-second delay; with the next 0.8 s the total is 1.3 s, past it.
    FramesFor(0.5);
    EXPECT_TRUE(m_Link.m_Disconnects.empty());
    FramesFor(0.8);
    EXPECT_EQ(m_Link.m_Disconnects, std::vector<std::string>{"eTimeout Test"});
    EXPECT_FALSE(Engine::ms_NetworkLobby->GetStartGameServerFlag());
}

TEST_F(ConnectWatchdogTest, WithoutAGameServerLinkNoDisconnectIsArmed) {
    GUIController& controller = StartOnMainMenuSettled();
    Engine::m_eNetworkType = Engine::NetworkTypes::None;
    // An active chain server is present, so the chain-server call cannot be turned down for lack
    // of one: the network type None is what keeps it from arming.
    Engine::ms_NetworkZanthChainServerActive = std::make_shared<Engine::ChainServerInfo>(nullptr, "127.0.0.1", 1);
    controller.DisconnectFromGameServer(NetworkBase::EDisconnectReasons::eTimeout, "Test");
    controller.DisconnectFromChainServerDelayed(NetworkBase::EDisconnectReasons::eTimeout, "Test");
    EXPECT_FALSE(controller.m_NetworkDisconnectWhenAllMessagesSentFlag);
    EXPECT_FALSE(controller.m_ChainServerDisconnectWhenAllMessagesSentFlag);
    FramesFor(1.5);
    EXPECT_TRUE(m_Link.m_Disconnects.empty());
    EXPECT_NE(Engine::ms_NetworkZanthChainServerActive, nullptr);
    Engine::ms_NetworkZanthChainServerActive.reset();
}

}  // namespace
}  // namespace zp::test
