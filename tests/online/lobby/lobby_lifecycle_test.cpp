// The lobby's life cycle: the one receiver of the links' control messages while it lives, going
// online only with an internet connection, and the connection to the game server that its frame
// step makes once the server information (from our web server's page) is in, or gives up when
// that failed. Over loopback, the connected link carries a request to our game server and its
// reply back into the lobby.
#include "LinkServer.h"

#include "online/lobby/lobby_fixture.h"
#include "online/netbase_loopback.h"
#include "online/web_test_support.h"

#include "online/link/NetworkZanth.h"

namespace zp::test {
namespace {

using Status = NetworkLobby::EServerRequestStatus;
using States = NetworkBase::EConnectedStates;
using InfoState = NetworkServerInfo::EServerInfoRequestState;

class LobbySink : public LobbyFixture {
protected:
    // A control message from the server, read by the link in its frame step.
    void FromServer(const std::vector<std::string>& fields) {
        m_Relay.ControlToEnd(0, fields);
        m_Relay.Link(0).Tick();
    }
    LoopbackRelay m_Relay;
};

TEST_F(LobbySink, TheLastStartedLobbyHearsTheLinksUntilItGoes) {
    FromServer({"NBCN", "1"});
    EXPECT_EQ(m_Lobby.NameBuilder_CheckExists_GetStatus(), Status::eNotStarted) << "not started: not registered";

    m_Lobby.Start();
    FromServer({"NBCN", "1"});
    EXPECT_EQ(m_Lobby.NameBuilder_CheckExists_GetStatus(), Status::eExists);

    auto second = std::make_unique<NetworkLobby>(m_Lobby);
    second->Start();
    FromServer({"NBCN", "0"});
    EXPECT_EQ(second->NameBuilder_CheckExists_GetStatus(), Status::eSuccess);
    EXPECT_EQ(m_Lobby.NameBuilder_CheckExists_GetStatus(), Status::eExists);

    // A copy that is not the receiver going away leaves the receiver in place.
    NetworkLobby copy(m_Lobby);
    copy.OnDestroy();
    FromServer({"NBCN", "1"});
    EXPECT_EQ(second->NameBuilder_CheckExists_GetStatus(), Status::eExists);

    // The receiver going away leaves no dangling receiver behind (the sanitiser would see one).
    second.reset();
    FromServer({"NBCN", "0"});
    EXPECT_EQ(m_Lobby.NameBuilder_CheckExists_GetStatus(), Status::eExists);
}

// The client over our web server's page and our game server on loopback ports.
class LobbyLifeCycle : public webtest::WebClientFixture {
protected:
    void SetUp() override {
        WebClientFixture::SetUp();
        Engine::ms_NetworkServerInfo = std::make_shared<NetworkServerInfo>();
        m_Link = std::make_shared<NetworkZanth>(NetworkZanth::EEncryptionTypes::eDiffieHellmanAES);
        Engine::ms_NetworkZanth = m_Link;
        Engine::ms_NetworkBase = m_Link.get();
    }

    void TearDown() override {
        m_Lobby->OnDestroy();
        m_Link->Shutdown();
        if (m_GameServer) {
            m_GameServer->Stop();
        }
        WebClientFixture::TearDown();
    }

    // Our game server on a free port, named by the information page.
    void StartServers(int protocolVersion = 18) {
        m_GameServer = std::make_unique<LinkServer>(LinkServerSettings{}, LinkServerCore::ERole::eGameServer, 0, nullptr);
        ASSERT_TRUE(m_GameServer->Start("127.0.0.1", 0));
        WebServerSettings settings = webtest::ShippedServerSettings();
        settings.m_GameServerAddress = "127.0.0.1";
        settings.m_GameServerPort = m_GameServer->GetPort();
        settings.m_ProtocolVersion = protocolVersion;
        StartServer(settings);
    }

    // One frame of the root object's services that the lobby meets: the fetcher, the lobby, the link.
    void LobbyFrame() {
        Frame();
        Engine::ms_NetworkServerInfo->Process();
        m_Lobby->Update();
        m_Link->Tick();
    }

    bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < d_MaxFrames; ++i) {
            if (done()) {
                return true;
            }
            LobbyFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }

    bool FetchServerInfo() {
        return FramesUntil([] { return !Engine::ms_NetworkServerInfo->RequestInProgress(); });
    }

    std::shared_ptr<NetworkZanth> m_Link;
    std::unique_ptr<LinkServer> m_GameServer;
};

TEST_F(LobbyLifeCycle, WithTheInformationInItConnectsNextFrameAndRepliesComeBack) {
    StartServers();
    m_Lobby->Start();  // asks for the information
    ASSERT_TRUE(FetchServerInfo());
    ASSERT_EQ(Engine::ms_NetworkServerInfo->GetRequestStatus(), InfoState::eSuccess);
    EXPECT_EQ(m_Link->IsConnectedToServer(), States::eNotConnected);

    // Less than 60 s after the fetch no new one starts, so the next frame connects.
    ASSERT_TRUE(m_Lobby->StartLobbyServiceAndGameServer());
    EXPECT_TRUE(m_Lobby->GetStartGameServerFlag());
    EXPECT_EQ(Engine::ms_NetworkServerInfo->GetRequestStatus(), InfoState::eSuccess);
    LobbyFrame();
    EXPECT_FALSE(m_Lobby->GetStartGameServerFlag());
    EXPECT_NE(m_Link->IsConnectedToServer(), States::eNotConnected);
    ASSERT_TRUE(FramesUntil([this] { return m_Link->IsConnectedToServer() == States::eFullyConnectedWithEncryption; }));

    // A request over the link: the server refuses a password for an id this connection did not make.
    m_Lobby->SetPasswordHash_Request("1", "hash");
    EXPECT_EQ(m_Lobby->SetPasswordHash_GetStatus(), Status::ePending);
    ASSERT_TRUE(FramesUntil([this] { return m_Lobby->SetPasswordHash_GetStatus() != Status::ePending; }));
    EXPECT_EQ(m_Lobby->SetPasswordHash_GetStatus(), Status::eFailure);
}

TEST_F(LobbyLifeCycle, WhileTheInformationIsFetchedTheFlagWaits) {
    StartServers();
    ASSERT_TRUE(m_Lobby->StartLobbyServiceAndGameServer());
    EXPECT_TRUE(Engine::ms_NetworkServerInfo->RequestInProgress()) << "it asks for the information";
    LobbyFrame();
    EXPECT_TRUE(m_Lobby->GetStartGameServerFlag());
    EXPECT_EQ(m_Link->IsConnectedToServer(), States::eNotConnected);
    ASSERT_TRUE(FramesUntil([this] { return !m_Lobby->GetStartGameServerFlag(); }));
    EXPECT_NE(m_Link->IsConnectedToServer(), States::eNotConnected);
}

TEST_F(LobbyLifeCycle, FailedInformationEndsTheWaitWithoutConnecting) {
    StartServers(8);  // a server older than this game takes: the fetch fails at once
    m_Lobby->Start();
    ASSERT_TRUE(FetchServerInfo());
    ASSERT_EQ(Engine::ms_NetworkServerInfo->GetRequestStatus(), InfoState::eFailed);
    ASSERT_TRUE(m_Lobby->StartLobbyServiceAndGameServer());
    EXPECT_EQ(Engine::ms_NetworkServerInfo->GetRequestStatus(), InfoState::eFailed) << "no new fetch within 60 s";
    LobbyFrame();
    EXPECT_FALSE(m_Lobby->GetStartGameServerFlag());
    EXPECT_EQ(m_Link->IsConnectedToServer(), States::eNotConnected);
}

TEST_F(LobbyLifeCycle, StopLobbyServiceEndsTheWaitAndResetsTheRequests) {
    StartServers();
    ASSERT_TRUE(m_Lobby->StartLobbyServiceAndGameServer());
    m_Lobby->MessageInFromNetwork("GetTable", {""}, {});
    ASSERT_EQ(m_Lobby->RequestTableStatus(), Status::eSuccess);
    m_Lobby->StopLobbyService();
    EXPECT_FALSE(m_Lobby->GetStartGameServerFlag());
    EXPECT_EQ(m_Lobby->RequestTableStatus(), Status::eNotStarted);
    ASSERT_TRUE(FetchServerInfo());
    LobbyFrame();
    EXPECT_EQ(m_Link->IsConnectedToServer(), States::eNotConnected);
}

TEST_F(LobbyLifeCycle, GoingOnlineNeedsAnInternetConnectionButBearsAShortInterruption) {
    NetworkReachability::SetOverride(NetworkReachability::EReachability::eNotReachable);
    m_Lobby->MessageInFromNetwork("GetTable", {""}, {});
    m_Lobby->SetError(NetworkLobby::ELobbyErrorCodes::eWWWError, "kept");
    EXPECT_FALSE(m_Lobby->StartLobbyServiceAndGameServer());
    EXPECT_FALSE(m_Lobby->GetStartGameServerFlag());
    EXPECT_EQ(m_Lobby->RequestTableStatus(), Status::eSuccess) << "nothing changed";
    EXPECT_EQ(Engine::ms_NetworkServerInfo->GetRequestStatus(), InfoState::eNone);
    EXPECT_EQ(m_Lobby->GetErrorOneShot(), NetworkLobby::ELobbyErrorCodes::eWWWError);

    // Connected once, a moment without the network still lets the lobby start.
    NetworkReachability::SetOverride(NetworkReachability::EReachability::eReachableViaLocalAreaNetwork);
    ASSERT_TRUE(Engine::IsThereAnInternetConnection(Engine::EInternetConnectedCheckMode::eInstantaneous));
    NetworkReachability::SetOverride(NetworkReachability::EReachability::eNotReachable);
    m_Lobby->SetError(NetworkLobby::ELobbyErrorCodes::eWWWError, "cleared");
    EXPECT_TRUE(m_Lobby->StartLobbyServiceAndGameServer());
    EXPECT_TRUE(m_Lobby->GetStartGameServerFlag());
    EXPECT_EQ(m_Lobby->RequestTableStatus(), Status::eNotStarted);
    EXPECT_EQ(m_Lobby->GetErrorOneShot(), NetworkLobby::ELobbyErrorCodes::eNone);
}

}  // namespace
}  // namespace zp::test
