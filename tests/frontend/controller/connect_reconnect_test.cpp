// The reconnect after a match the chain server carried: the front end waits on the blank screen,
// connects, sends the user info and the online status, and only then applies the result (the
// online return screens and their reports). Every failure (no internet, maintenance, a refused user
// info, each time-out) applies the offline parts of the result at once, keeps the identity and its
// lobby reports, and ends in the main menu with its disconnect.
#include "frontend/controller/connect_link.h"
#include "frontend/controller/launch_fixture.h"

#include "online/http/ZanthServerLib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp::test {
namespace {

using EModes = GUIController::EFrontEndGameModes;
using ECodes = GameController::EGameEndedReturnCodes;
using EConnected = NetworkBase::EConnectedStates;

class ConnectReconnectTest : public LaunchFixture {
protected:
    ConnectReconnectTest() {
        Engine::ms_NetworkBase = &m_Link;
        Engine::m_eNetworkType = Engine::NetworkTypes::ZanthGameServer;
        Engine::ms_NetworkServerInfo = std::make_shared<NetworkServerInfo>();
        ServerInfoReplied("online");
        Engine::SetUniqueID("111", "salt");
        Engine::SetPasswordHash(std::string_view("0123456789abcdef0123456789abcdef"));
        Engine::SetLoginType(Engine::ELoginTypes::eNameBuilder);
    }
    ~ConnectReconnectTest() override {
        Engine::ms_NetworkServerInfo.reset();
        Engine::ms_NetworkBase = nullptr;
    }

    // A won competition match on the chain server, back at the front end.
    void ReturnFromAChainServerMatch() {
        Engine::ms_NetworkZanthChainServerActive =
            std::make_shared<Engine::ChainServerInfo>(nullptr, "127.0.0.1", 5000);
        GUIController::PersistentData context;
        context.m_FrontEndModeCurrent = EModes::eOnlineCompetitions;
        context.m_NetworkWeAreTheHostFlag = true;
        context.m_NetworkUniqueIDOfPairedPlayer = "222";
        context.m_LastMatch_GameType = GlobalsGame::EGameTypes::e9Ball;
        ParkContext(context);
        ParkReturnRecord(ECodes::eNormalEnd, std::map<std::string, std::string>{{"WeWon", "True"}, {"BPIFrac1000", "612"}});
        BuildFrontEnd();
        Step();
        Step();
    }
    static void Reply(const std::string& type, const std::vector<std::string>& fields) {
        Engine::ms_NetworkLobby->MessageInFromNetwork(type, fields, {});
    }
    // The result was applied offline: its awards, no online return screen, the reports queued.
    void ExpectAppliedOffline() {
        EXPECT_TRUE(Logged("frontend: the result is applied offline"));
        EXPECT_FALSE(Engine::ms_ReturnFromGameInfoData.has_value());
        EXPECT_TRUE(Has("Trophy_OnlineMatch", "9Ball"));
        EXPECT_FALSE(GUIController::ms_LobbyReportsQueued.empty());
    }

    ConnectLink m_Link;
};

TEST_F(ConnectReconnectTest, AReconnectSendsTheUserInfoAndTheStatusThenAppliesTheResult) {
    ZP_SKIP_WITHOUT_LOBBY_REQUESTS();
    ReturnFromAChainServerMatch();
    EXPECT_EQ(StateName(), "eWaitingForGameServerReconnectReturningToFrontEnd");
    EXPECT_EQ(m_Controller->GetGameSubStateCurrent(), ESubStates::eConnectingToServer_Reconnect_WaitingToConnect);
    EXPECT_TRUE(Engine::ms_ReturnFromGameInfoData.has_value()) << "the result waits for the reconnect";
    m_Link.m_State = EConnected::eFullyConnectedWithEncryption;
    Step();
    ASSERT_EQ(m_Link.m_Sent.size(), 1u);
    EXPECT_EQ(m_Link.m_Sent[0], (std::vector<std::string>{"SendUserInfo", "pool", "111", "0"}));
    Reply("SendUserInfo", {"Success"});
    Step();
    EXPECT_EQ(m_Controller->GetGameSubStateCurrent(),
              ESubStates::eConnectingToServer_Reconnect_ExistingUserWaitingForOnlineStatusToBeSet);
    EXPECT_TRUE(Engine::ms_ReturnFromGameInfoData.has_value());
    m_Link.OnlineStatusReplied();
    Step();
    EXPECT_FALSE(Engine::ms_ReturnFromGameInfoData.has_value());
    EXPECT_EQ(StateName(), "eOnline_Leag_Comp_ReturningFromGame") << "the online return screen";
    EXPECT_TRUE(Logged("frontend: reconnected: the result is applied"));
}

struct FailureCase {
    const char* m_Name;
    int m_Steps;  // 0: no internet, 1: maintenance, 2: user info refused; 3 to 5: the three time-outs
    const char* m_Logged;
};
std::ostream& operator<<(std::ostream& out, const FailureCase& c) { return out << c.m_Name; }

const FailureCase d_FailureCases[] = {
    {"no internet", 0, "frontend: the reconnect failed: no internet connection"},
    {"maintenance", 1, "frontend: the reconnect failed: the server is in maintenance"},
    {"user info refused", 2,
     "frontend: the reconnect failed: the server refused the user info; the identity is kept"},
    {"time-out connecting", 3, "frontend: the reconnect timed out (Timeout-Reconnect)"},
    {"time-out on the user info", 4,
     "frontend: the reconnect timed out (Timeout-Reconnect-WaitingForInitialConnectResponse)"},
    {"time-out on the status", 5,
     "frontend: the reconnect timed out (Timeout-Reconnect_ExistingUserWaitingForOnlineStatusToBeSet)"},
};

class ConnectReconnectFailureTest : public ConnectReconnectTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ConnectReconnectFailureTest, AppliesTheResultOfflineKeepsTheIdentityAndEndsInTheMainMenu) {
    const FailureCase& c = GetParam();
    if (c.m_Steps != 0) {
        ZP_SKIP_WITHOUT_LOBBY_REQUESTS();
    }
    NetworkLobby* const lobby = Engine::ms_NetworkLobby;
    if (c.m_Steps == 0) {
        Engine::ms_NetworkLobby = nullptr;  // the lobby service cannot start
    }
    if (c.m_Steps == 1) {
        ServerInfoReplied("offline");
    }
    ReturnFromAChainServerMatch();
    Engine::ms_NetworkLobby = lobby;
    if (c.m_Steps == 1 || c.m_Steps == 2 || c.m_Steps >= 4) {
        m_Link.m_State = EConnected::eFullyConnectedWithEncryption;
        Step();
    }
    if (c.m_Steps == 2) {
        Reply("SendUserInfo", {"Failure"});
        Step();
    }
    if (c.m_Steps == 5) {
        Reply("SendUserInfo", {"Success"});
        Step();
    }
    if (c.m_Steps >= 3) {
        FramesFor(29.0);
        EXPECT_EQ(StateName(), "eWaitingForGameServerReconnectReturningToFrontEnd") << "not before 30 s";
        EXPECT_TRUE(Engine::ms_ReturnFromGameInfoData.has_value());
    }
    FramesFor(2.5);
    EXPECT_TRUE(Logged(c.m_Logged));
    EXPECT_EQ(StateName(), "eMainMenu");
    ExpectAppliedOffline();
    EXPECT_EQ(Engine::ms_NetworkZanthChainServerActive, nullptr) << "the next return does not wait for it";
    EXPECT_EQ(Engine::GetOnlineUniqueID(), "111") << "the identity is kept";
    EXPECT_EQ(Engine::GetLoginType(), Engine::ELoginTypes::eNameBuilder);
}

INSTANTIATE_TEST_SUITE_P(Failures, ConnectReconnectFailureTest, ::testing::ValuesIn(d_FailureCases));

}  // namespace
}  // namespace zp::test
