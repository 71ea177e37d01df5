// The root object's chain servers and network service over real link objects: which link match
// traffic goes to, the service switch, and which links the disconnect operations close (a link
// still agreeing its key counts as connected).
#include "app/Engine.h"
#include "online/NetworkBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zp {
namespace {

using States = NetworkBase::EConnectedStates;
using Reasons = NetworkBase::EDisconnectReasons;

// A link whose connected state the test sets; it records every disconnect.
class FakeLink : public NetworkBase {
public:
    // The link stays in the given state until Disconnect is called, so a half-connected link looks
    // the same to the engine for the whole test.
    explicit FakeLink(States state = States::eNotConnected) : m_State(state) {}

    void Disconnect(EDisconnectReasons reason, const std::string& text) override {
        // The base class does its own part of the disconnect first; the record and the new state
        // come after it.
        NetworkBase::Disconnect(reason, text);
        m_Disconnects.emplace_back(reason, text);
        // Later calls of IsConnectedToServer now report the link as closed, which is what lets
        // ChainServer_CheckAllDisconnected turn true after a disconnect operation.
        m_State = States::eNotConnected;
    }
    bool SendControlMessageToServer(const std::vector<std::string>&) override { return false; }
    EConnectedStates IsConnectedToServer() const override { return m_State; }

    States m_State;
    std::vector<std::pair<Reasons, std::string>> m_Disconnects;
};

// The composition root's link operations, as the program binds them.
class LinkServices : public EngineServices {
public:
    ELinkState GetLinkState(NetworkBase& link) override {
        // The state crosses over by number, so ELinkState and NetworkBase::EConnectedStates must
        // keep their values in the same order; a value added to one alone would silently turn into
        // another state.
        return static_cast<ELinkState>(static_cast<int>(link.IsConnectedToServer()));
    }
    void DisconnectLink(NetworkBase& link, ELinkDisconnectReason reason, const std::string& text) override {
        // Just two reasons come through: whatever is not eNormalDisconnect reaches the link as
        // eNotSet, which is what the service switch test finds in the record.
        link.Disconnect(reason == ELinkDisconnectReason::eNormalDisconnect ? Reasons::eNormalDisconnect
                                                                           : Reasons::eNotSet,
                        text);
    }
};

class ChainServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine keeps this state in static members that outlive a test, so they are cleared
        // before the fixture puts in its own services and game server link.
        Engine::ResetClassState();
        Engine::InstallServices(std::make_unique<LinkServices>());
        Engine::ms_NetworkZanth = m_GameServer;
    }
    void TearDown() override {
        // Undoes SetUp, so the next test in the process does not begin with this one's services or
        // links.
        Engine::InstallServices(nullptr);
        Engine::ResetClassState();
    }

    // Appends an entry and returns its link, so the test can read the disconnects later. Entries
    // stand in call order, so index 0 is the first one added. Adding does not make an entry
    // active; a test sets ms_NetworkZanthChainServerActive itself.
    std::shared_ptr<FakeLink> AddChainServer(States state, std::string ip) {
        auto link = std::make_shared<FakeLink>(state);
        Engine::ms_NetworkZanthChainServers.push_back(
            std::make_shared<Engine::ChainServerInfo>(link, std::move(ip), 14243));
        return link;
    }

    // Built with the fixture object, before SetUp hands it to the engine; the fixture's own
    // pointer keeps the record readable whatever the engine does with its copy.
    std::shared_ptr<FakeLink> m_GameServer =
        std::make_shared<FakeLink>(States::eFullyConnectedWithEncryption);
};

TEST_F(ChainServerTest, NothingSelectedMeansNoLink) {
    // SetUp has put a connected game server link into the engine, yet it is not returned until
    // MakeNetworkService selects it.
    EXPECT_EQ(Engine::GetChainServer(), nullptr);
    EXPECT_EQ(Engine::GetChainServerType(), Engine::EChainServerTypes::eGameServer);
    EXPECT_EQ(Engine::GetNetworkType(), Engine::NetworkTypes::None);
    // An empty list counts as all disconnected. The game server link is fully connected here, so
    // the check looks at chain server entries alone.
    EXPECT_TRUE(Engine::ChainServer_CheckAllDisconnected());
}

TEST_F(ChainServerTest, NewEntryHasNoCountAndNoPing) {
    const Engine::ChainServerInfo info(std::make_shared<FakeLink>(), "10.0.0.7", 14243);
    EXPECT_EQ(info.m_IP, "10.0.0.7");
    EXPECT_EQ(info.m_Port, 14243);
    EXPECT_EQ(info.m_NumConnectedOnConnection, 0);
    // The ping starts at -1, which no measured time can be, so it differs from a ping of 0 ms.
    EXPECT_EQ(info.m_PingInMSOnConnection, -1);
}

TEST_F(ChainServerTest, SelectingTheGameServerTwiceDisconnectsNothing) {
    Engine::MakeNetworkService(Engine::NetworkTypes::ZanthGameServer);
    EXPECT_EQ(Engine::GetChainServer(), m_GameServer.get());
    EXPECT_EQ(Engine::GetNetworkType(), Engine::NetworkTypes::ZanthGameServer);
    Engine::MakeNetworkService(Engine::NetworkTypes::ZanthGameServer);
    // The record covers both calls: neither the first selection nor the repeated one may drop the
    // connection.
    EXPECT_TRUE(m_GameServer->m_Disconnects.empty());

    // Another type disconnects the current service but leaves the slot as it is.
    Engine::MakeNetworkService(Engine::NetworkTypes::BlueTooth);
    ASSERT_EQ(m_GameServer->m_Disconnects.size(), 1u);
    EXPECT_EQ(m_GameServer->m_Disconnects[0],
              std::make_pair(Reasons::eNotSet, std::string("NetworkTypeChanging")));
    // The closed link is still returned after the switch, so a caller cannot tell from
    // GetChainServer alone which network type is current.
    EXPECT_EQ(Engine::GetChainServer(), m_GameServer.get());
    EXPECT_EQ(Engine::GetNetworkType(), Engine::NetworkTypes::BlueTooth);
}

TEST_F(ChainServerTest, ActiveEntryCarriesTheMatch) {
    Engine::MakeNetworkService(Engine::NetworkTypes::ZanthGameServer);
    const auto first = AddChainServer(States::eFullyConnectedWithEncryption, "10.0.0.1");
    AddChainServer(States::eFullyConnectedWithEncryption, "10.0.0.2");
    // Both entries are equally connected, so the result below can come only from the active
    // pointer and not from a search for a connected link.
    Engine::ms_NetworkZanthChainServerActive = Engine::ms_NetworkZanthChainServers[0];
    EXPECT_EQ(Engine::GetChainServer(), first.get());
    EXPECT_EQ(Engine::GetChainServerType(), Engine::EChainServerTypes::eChainServer);
    // Without an active entry the game server link carries the match again, although both chain
    // links are still connected.
    Engine::ms_NetworkZanthChainServerActive.reset();
    EXPECT_EQ(Engine::GetChainServer(), m_GameServer.get());
}

TEST_F(ChainServerTest, DisconnectAllExceptActiveKeepsOnlyTheActiveLink) {
    const auto active = AddChainServer(States::eFullyConnectedWithEncryption, "10.0.0.1");
    const auto connecting = AddChainServer(States::ePartiallyConnected, "10.0.0.2");
    const auto agreeingKey = AddChainServer(States::ePartiallyConnected_EstablishingEncrytedLink, "10.0.0.3");
    const auto idle = AddChainServer(States::eNotConnected, "10.0.0.4");
    // An entry may have no link at all; the disconnect and the check both have to pass over it
    // without using the pointer.
    Engine::ms_NetworkZanthChainServers.push_back(
        std::make_shared<Engine::ChainServerInfo>(nullptr, "10.0.0.5", 1));
    Engine::ms_NetworkZanthChainServerActive = Engine::ms_NetworkZanthChainServers[0];

    Engine::ChainServer_DisconnectAllExceptActive();
    const std::pair<Reasons, std::string> expected{Reasons::eNormalDisconnect, "ChainServerThatsNotNeeded"};
    EXPECT_TRUE(active->m_Disconnects.empty());
    EXPECT_EQ(connecting->m_Disconnects, (std::vector{expected}));
    EXPECT_EQ(agreeingKey->m_Disconnects, (std::vector{expected}));
    // A link that is already closed gets no second disconnect, so its record stays empty.
    EXPECT_TRUE(idle->m_Disconnects.empty());
    // The active link is still up, and one connected entry is enough to make the check false.
    EXPECT_FALSE(Engine::ChainServer_CheckAllDisconnected());
    // The game server link is not in the list, so the operation must leave it alone.
    EXPECT_TRUE(m_GameServer->m_Disconnects.empty());
}

TEST_F(ChainServerTest, WithoutAnActiveEntryEveryConnectedLinkCloses) {
    const auto a = AddChainServer(States::eFullyConnectedWithEncryption, "10.0.0.1");
    const auto b = AddChainServer(States::ePartiallyConnected_EstablishingEncrytedLink, "10.0.0.2");
    // No active entry is set, so nothing is exempt: the fully connected link and the one still
    // agreeing its key each get one disconnect.
    Engine::ChainServer_DisconnectAllExceptActive();
    EXPECT_EQ(a->m_Disconnects.size(), 1u);
    EXPECT_EQ(b->m_Disconnects.size(), 1u);
    EXPECT_TRUE(Engine::ChainServer_CheckAllDisconnected());
}

TEST_F(ChainServerTest, DisconnectAllClosesTheActiveLinkToo) {
    const auto a = AddChainServer(States::eFullyConnectedWithEncryption, "10.0.0.1");
    const auto b = AddChainServer(States::ePartiallyConnected, "10.0.0.2");
    // An active entry is set so that this case differs from ChainServer_DisconnectAllExceptActive,
    // which would have spared the first link.
    Engine::ms_NetworkZanthChainServerActive = Engine::ms_NetworkZanthChainServers[0];
    EXPECT_FALSE(Engine::ChainServer_CheckAllDisconnected());
    Engine::ChainServer_DisconnectAll();
    const std::pair<Reasons, std::string> expected{Reasons::eNormalDisconnect, "ChainServerDisconnectAll"};
    EXPECT_EQ(a->m_Disconnects, (std::vector{expected}));
    EXPECT_EQ(b->m_Disconnects, (std::vector{expected}));
    EXPECT_TRUE(Engine::ChainServer_CheckAllDisconnected());
    // The check changes nothing and the list keeps its entries.
    EXPECT_EQ(Engine::ms_NetworkZanthChainServers.size(), 2u);
}

}  // namespace
}  // namespace zp
