// The root object's network side: which links the service step ticks, the warning icon, the
// network service choice, chain-server disconnects, the quit step and the pause report.
#include "app/root/engine_test_support.h"

#include "online/link/NetworkBase.h"

#include <algorithm>

namespace zp::test {
namespace {

// A link whose state the test sets; the spy services answer with it.
class TestLink : public NetworkBase {
public:
    bool SendControlMessageToServer(const std::vector<std::string>&) override { return true; }
    // This answer is fixed. The tests steer the connection state through the spy's m_LinkStates,
    // which is keyed by the link's address, so a link can count as fully connected there while it
    // says otherwise here.
    EConnectedStates IsConnectedToServer() const override { return EConnectedStates::eNotConnected; }
};

// The tests begin with the root object made and "FrontEnd" loaded, so a single RunFrame runs an
// ordinary service step. The creation calls are still in m_Calls, which is why tests that compare
// whole frames clear it first.
class EngineNetworkTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StartGame(1.0);
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // half-started game.
        ASSERT_TRUE(RunUntilLoaded("FrontEnd"));
    }

    // Registers the link's name and state with the spy, then appends an entry to the engine's
    // list. The order of the calls is the list order, and so the order of the ticks, disconnects
    // and shutdowns that the tests expect.
    std::shared_ptr<NetworkBase> AddChainServer(const std::string& name, EngineServices::ELinkState state) {
        auto link = std::make_shared<TestLink>();
        m_Spy->m_LinkNames.emplace_back(link.get(), name);
        m_Spy->m_LinkStates.emplace_back(link.get(), state);
        Engine::ms_NetworkZanthChainServers.push_back(
            std::make_shared<Engine::ChainServerInfo>(link, "10.0.0." + name, 14243));
        return link;
    }

    std::vector<std::string> CallsStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        // rfind with position 0 can match only at the very start, so this is a prefix test that
        // does not search the rest of the string. The found calls keep the order in which they
        // were made.
        std::copy_if(m_Calls.begin(), m_Calls.end(), std::back_inserter(found),
                     [&prefix](const std::string& call) { return call.rfind(prefix, 0) == 0; });
        return found;
    }
};

TEST_F(EngineNetworkTest, ChainServerEntriesStartWithNoPlayersAndNoPing) {
    const Engine::ChainServerInfo entry(nullptr, "10.0.0.1", 14243);
    EXPECT_EQ(entry.m_NumConnectedOnConnection, 0);
    // Zero would be a possible measurement, so -1 marks a ping that has not been taken.
    EXPECT_EQ(entry.m_PingInMSOnConnection, -1);
    EXPECT_EQ(entry.m_Port, 14243);
}

TEST_F(EngineNetworkTest, WithoutAServiceOnlyChainLinksAreTickedAndTheIconIsOff) {
    AddChainServer("A", EngineServices::ELinkState::eFullyConnectedWithEncryption);
    // An empty entry between two real ones must be passed over without ending the loop: B behind
    // it still gets its tick.
    Engine::ms_NetworkZanthChainServers.push_back(nullptr);
    AddChainServer("B", EngineServices::ELinkState::eNotConnected);
    // The lost flag is raised on purpose. With no link in use the icon must stay off all the same.
    m_Spy->m_ConnectionLost = true;
    m_Calls.clear();
    m_Runtime->RunFrame();
    // Ticking does not depend on the state: B is not connected and is ticked like A.
    EXPECT_EQ(CallsStartingWith("TickNetworkLink"),
              (std::vector<std::string>{"TickNetworkLink(A)", "TickNetworkLink(B)"}));
    EXPECT_EQ(CallsStartingWith("EnableNetworkWarningIcon"),
              std::vector<std::string>{"EnableNetworkWarningIcon(false)"});
    // Without an active entry there is no chain server to return, and the type falls back to the
    // game server.
    EXPECT_EQ(Engine::GetChainServer(), nullptr);
    EXPECT_EQ(Engine::GetChainServerType(), Engine::EChainServerTypes::eGameServer);
}

TEST_F(EngineNetworkTest, IconFollowsTheLostFlagOfTheFullyConnectedLinkInUse) {
    auto active = AddChainServer("A", EngineServices::ELinkState::eFullyConnectedWithEncryption);
    // The active entry is the same object as the one in the list, not a second entry for the link.
    Engine::ms_NetworkZanthChainServerActive = Engine::ms_NetworkZanthChainServers.front();
    EXPECT_EQ(Engine::GetChainServer(), active.get());
    EXPECT_EQ(Engine::GetChainServerType(), Engine::EChainServerTypes::eChainServer);
    struct Case {
        EngineServices::ELinkState m_State;
        bool m_Lost;
        const char* m_Expected;
    };
    // The icon needs both conditions. A link that is still setting up its encryption keeps it off
    // even with the lost flag raised.
    const Case cases[] = {
        {EngineServices::ELinkState::eFullyConnectedWithEncryption, true, "EnableNetworkWarningIcon(true)"},
        {EngineServices::ELinkState::eFullyConnectedWithEncryption, false, "EnableNetworkWarningIcon(false)"},
        {EngineServices::ELinkState::ePartiallyConnected_EstablishingEncrytedLink, true,
         "EnableNetworkWarningIcon(false)"},
    };
    for (const Case& c : cases) {
        // The whole table is replaced, so the state of the case before cannot be found first.
        m_Spy->m_LinkStates = {{active.get(), c.m_State}};
        m_Spy->m_ConnectionLost = c.m_Lost;
        m_Calls.clear();
        m_Runtime->RunFrame();
        // Comparing the full list also checks that a frame sets the icon exactly once.
        EXPECT_EQ(CallsStartingWith("EnableNetworkWarningIcon"), std::vector<std::string>{c.m_Expected});
    }
}

TEST_F(EngineNetworkTest, MakeNetworkServiceSelectsTheGameServerLinkOnce) {
    auto zanth = std::make_shared<TestLink>();
    m_Spy->m_LinkNames.emplace_back(zanth.get(), "Zanth");
    // The link has to be in place before the service is chosen, because the choice puts this
    // pointer into ms_NetworkBase.
    Engine::ms_NetworkZanth = zanth;
    m_Calls.clear();
    Engine::MakeNetworkService(Engine::NetworkTypes::ZanthGameServer);
    EXPECT_EQ(Engine::ms_NetworkBase, zanth.get());
    EXPECT_EQ(Engine::GetNetworkType(), Engine::NetworkTypes::ZanthGameServer);
    Engine::MakeNetworkService(Engine::NetworkTypes::ZanthGameServer);
    // The calls were cleared before the first choice, so this also shows that choosing a service
    // with no earlier one disconnects nothing.
    EXPECT_TRUE(CallsStartingWith("DisconnectLink").empty());  // the same type again changes nothing
    Engine::MakeNetworkService(Engine::NetworkTypes::BlueTooth);
    EXPECT_EQ(CallsStartingWith("DisconnectLink"),
              std::vector<std::string>{"DisconnectLink:NetworkTypeChanging(Zanth)"});
    EXPECT_EQ(Engine::ms_NetworkBase, zanth.get());  // other types leave the slot as it was
    m_Calls.clear();
    // As the slot still holds the game server link, the service step goes on ticking it after the
    // change of type.
    m_Runtime->RunFrame();
    EXPECT_EQ(CallsStartingWith("TickNetworkLink"), std::vector<std::string>{"TickNetworkLink(Zanth)"});
}

TEST_F(EngineNetworkTest, ChainServerDisconnectsSkipTheActiveAndTheUnconnected) {
    using EState = EngineServices::ELinkState;
    // The four links cover the states that matter: A is fully connected, B and D only partly, and
    // C not at all. Partly connected counts as connected, so C alone is left out of the
    // disconnects.
    AddChainServer("A", EState::eFullyConnectedWithEncryption);
    AddChainServer("B", EState::ePartiallyConnected_EstablishingEncrytedLink);
    AddChainServer("C", EState::eNotConnected);
    AddChainServer("D", EState::ePartiallyConnected);
    EXPECT_FALSE(Engine::ChainServer_CheckAllDisconnected());

    Engine::ChainServer_DisconnectAllExceptActive();  // no active entry: every connected link
    EXPECT_EQ(CallsStartingWith("DisconnectLink"),
              (std::vector<std::string>{"DisconnectLink:ChainServerThatsNotNeeded(A)",
                                        "DisconnectLink:ChainServerThatsNotNeeded(B)",
                                        "DisconnectLink:ChainServerThatsNotNeeded(D)"}));
    m_Calls.clear();
    // Index 1 is B, which therefore drops out of the next list. A and D are disconnected again,
    // because the spy only records the call and leaves their states as they were.
    Engine::ms_NetworkZanthChainServerActive = Engine::ms_NetworkZanthChainServers[1];
    Engine::ChainServer_DisconnectAllExceptActive();
    EXPECT_EQ(CallsStartingWith("DisconnectLink"),
              (std::vector<std::string>{"DisconnectLink:ChainServerThatsNotNeeded(A)",
                                        "DisconnectLink:ChainServerThatsNotNeeded(D)"}));
    m_Calls.clear();
    // This call makes no exception for the active entry, so B is back in the list, while C is
    // still passed over.
    Engine::ChainServer_DisconnectAll();
    EXPECT_EQ(CallsStartingWith("DisconnectLink"),
              (std::vector<std::string>{"DisconnectLink:ChainServerDisconnectAll(A)",
                                        "DisconnectLink:ChainServerDisconnectAll(B)",
                                        "DisconnectLink:ChainServerDisconnectAll(D)"}));

    // The states are changed by hand, since the recorded disconnects did not touch them. The
    // binding is a reference, so the assignment reaches the spy's table.
    for (auto& [link, state] : m_Spy->m_LinkStates) {
        state = EState::eNotConnected;
    }
    EXPECT_TRUE(Engine::ChainServer_CheckAllDisconnected());
    Engine::ms_NetworkZanthChainServers.clear();
    // An empty list counts as all disconnected, even though an active entry is still set.
    EXPECT_TRUE(Engine::ChainServer_CheckAllDisconnected());
}

TEST_F(EngineNetworkTest, QuitShutsDownTheServiceThenEveryChainLink) {
    auto zanth = std::make_shared<TestLink>();
    m_Spy->m_LinkNames.emplace_back(zanth.get(), "Zanth");
    Engine::ms_NetworkZanth = zanth;
    Engine::MakeNetworkService(Engine::NetworkTypes::ZanthGameServer);
    // Neither chain link is connected, yet both are shut down on quitting, whereas a disconnect
    // passes over such links.
    AddChainServer("A", EngineServices::ELinkState::eNotConnected);
    AddChainServer("B", EngineServices::ELinkState::eNotConnected);
    m_Calls.clear();
    m_Runtime->Quit();
    // The chosen service goes first and the chain links follow in list order.
    EXPECT_EQ(CallsStartingWith("ShutdownLink"),
              (std::vector<std::string>{"ShutdownLink(Zanth)", "ShutdownLink(A)", "ShutdownLink(B)"}));
}

TEST_F(EngineNetworkTest, PauseIsReportedOncePerChangeWhenALinkCanTakeIt) {
    // A link that records what the global settings send to it.
    class RecordingLink : public TestLink {
    public:
        bool SendControlMessageToServer(const std::vector<std::string>& fields) override {
            m_Sent.push_back(fields);
            return true;
        }
        std::vector<std::vector<std::string>> m_Sent;
    };
    // Passes the message on to the link, so that the test can look at the fields themselves.
    class ForwardingServices : public SpyEngineServices {
    public:
        using SpyEngineServices::SpyEngineServices;
        void SendControlMessageToServer(NetworkBase& link, const std::vector<std::string>& fields) override {
            link.SendControlMessageToServer(fields);
        }
    };
    auto link = std::make_shared<RecordingLink>();
    auto services = std::make_unique<ForwardingServices>(m_Calls);
    services->m_LinkStates = {{link.get(), EngineServices::ELinkState::ePartiallyConnected}};
    // The plain pointer must be taken before the move, which empties the unique_ptr and hands the
    // object to the engine. The states are later changed through it.
    ForwardingServices* spy = services.get();
    Engine::InstallServices(std::move(services));
    Engine::ms_NetworkZanth = link;
    Engine::MakeNetworkService(Engine::NetworkTypes::ZanthGameServer);

    m_Runtime->SetApplicationPaused(true);
    m_Runtime->RunFrames(3);
    EXPECT_TRUE(link->m_Sent.empty());  // not fully connected: tried again every frame
    spy->m_LinkStates = {{link.get(), EngineServices::ELinkState::eFullyConnectedWithEncryption}};
    // The report held back so far goes out once the link is fully connected, and the remaining
    // frames add none: three frames, one message.
    m_Runtime->RunFrames(3);
    ASSERT_EQ(link->m_Sent.size(), 1u);
    EXPECT_EQ(link->m_Sent[0], (std::vector<std::string>{"PeerWentIntoBackground", "True", "False"}));
    // Resuming is a change of its own and gives a second message, again only one over three
    // frames.
    m_Runtime->SetApplicationPaused(false);
    m_Runtime->RunFrames(3);
    ASSERT_EQ(link->m_Sent.size(), 2u);
    // The second field carries the pause state, "True" when pausing and "False" here.
    EXPECT_EQ(link->m_Sent[1][1], "False");
}

}  // namespace
}  // namespace zp::test
