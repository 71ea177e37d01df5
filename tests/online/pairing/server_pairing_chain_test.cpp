// A chain server takes over a pairing the game server made for it: both halves of
// "SetChainServerPairing" must match the pairing (and come in time, in their own roles), then the
// pair relays and its result is recorded as on the game server.
#include "online/pairing/server_pairing_fixture.h"

#include <functional>

namespace zp::test {
namespace {

using Fields = std::vector<std::string>;
using Replies = std::vector<Fields>;

// Every test starts from a pairing already met and acknowledged on the game server core, then
// drives a second LinkServerCore in the chain server role by hand. The two cores share m_Registry,
// against which the halves are checked, and m_Results, which Results() reads. Both belong to the
// base fixture, so they exist before m_Chain is given their addresses and outlive it.
class ServerChainPairingTest : public ServerPairingTest {
protected:
    ServerChainPairingTest()
        : m_Chain(LinkServerSettings(), LinkServerCore::ERole::eChainServer, 0),
          m_Host(NewPlayer()),
          m_Guest(NewPlayer()) {
        m_Chain.SetRegistry(&m_Registry);
        m_Chain.SetResults(m_Results.get());
        // The pairing on the game server, for the chain server 127.0.0.2 both found.
        Meet(m_Host, m_Guest, m_Name, "127.0.0.2", "14243");
        // The false makes the client's acknowledgement carry "False" for using the game server, so
        // the host is told "False" too. That message is at index 1, because the answer to the
        // host's own acknowledgement comes first.
        Acknowledge(m_Host, m_Guest, m_Name, false);
        EXPECT_EQ(Heard(m_Host.m_Client).at(1), (Fields{"WaitForGamePairingHostUseGameServer", "False"}));
        Heard(m_Guest.m_Client);
    }

    struct ChainClient {
        LinkTestClient m_Link;
        LinkServerCore::ConnectionId m_Connection = 0;
    };
    ChainClient ConnectChain() {
        ChainClient client;
        // These ids belong to m_Chain only and have nothing to do with the ids the players hold on
        // the game server core.
        client.m_Connection = m_NextChain++;
        m_Chain.OnConnected(client.m_Connection, m_Now);
        m_Chain.OnData(client.m_Connection, client.m_Link.KeyExchange(), m_Now);
        EXPECT_TRUE(client.m_Link.TakeKeyAnswer(ChainSent(client.m_Connection).at(0)));
        return client;
    }
    // TakeSends hands over what is queued for every connection at once, so each message is filed
    // under its receiver and only this connection's list is returned and emptied. Without the
    // filing, reading the host's answer would lose what the guest was sent in the same step.
    std::vector<LinkTestClient::Bytes> ChainSent(LinkServerCore::ConnectionId connection) {
        for (LinkServerCore::Send& send : m_Chain.TakeSends()) {
            m_ChainSent[send.m_To].push_back(std::move(send.m_Message));
        }
        return std::exchange(m_ChainSent[connection], {});
    }
    // Relayed texts are kept apart only when the caller passes a vector. Without one, a relayed
    // message is split and lands among the replies, so a comparison with the expected replies
    // would show it.
    Replies ChainHeard(ChainClient& client, std::vector<std::string>* relayed = nullptr) {
        Replies replies;
        for (const LinkTestClient::Bytes& message : ChainSent(client.m_Connection)) {
            const std::optional<NetworkMessageFrame::Incoming> incoming = client.m_Link.Read(message);
            if (incoming && incoming->m_Relayed && relayed != nullptr) {
                relayed->push_back(incoming->m_Text);
            } else if (incoming) {
                replies.push_back(NetworkMessageFrame::SplitFields(incoming->m_Text));
            }
        }
        return replies;
    }
    Replies ChainSend(ChainClient& client, const Fields& fields) {
        m_Chain.OnData(client.m_Connection, client.m_Link.Control(fields), m_Now);
        return ChainHeard(client);
    }
    // A half as the game sends it: this device's five values, the other's, the host flag, the name.
    Fields Half(const Player& us, const Player& them, bool host, const std::string& name) const {
        const auto side = [&](const Player& player, bool isHost) {
            return Fields{player.Id(), player.Name(), "0", "True", isHost ? "Left" : "Left"};
        };
        // The result has 13 entries: the type at 0, our five values at 1 to 5, the other's at 6 to
        // 10, the host flag at 11 and the pairing name at 12. The refusal cases below rely on
        // these positions. The values agree with what PairingRequest sent and with the stored rank
        // 0.
        Fields fields = {"SetChainServerPairing"};
        for (const Fields& part : {side(us, host), side(them, !host)}) {
            fields.insert(fields.end(), part.begin(), part.end());
        }
        fields.push_back(host ? "True" : "False");
        fields.push_back(name);
        return fields;
    }

    const std::string m_Name = "pool_friendly_e9Ball";
    LinkServerCore m_Chain;
    std::map<LinkServerCore::ConnectionId, std::vector<LinkTestClient::Bytes>> m_ChainSent;
    LinkServerCore::ConnectionId m_NextChain = 1;
    Player m_Host;
    Player m_Guest;
};

TEST_F(ServerChainPairingTest, MatchingHalvesPairOnTheChainServerWhichRelaysAndRecords) {
    ChainClient host = ConnectChain();
    ChainClient guest = ConnectChain();
    EXPECT_EQ(ChainSend(host, {"OnlineStatusSet", m_Host.Id(), EncName(m_Host.Name()), "0", m_Name}),
              (Replies{{"OnlineStatusSet", "Success", EncName(m_Host.Name())}}));
    // An unknown id is refused, yet the connection stays usable: the guest's half is accepted on
    // it right after.
    EXPECT_EQ(ChainSend(guest, {"OnlineStatusSet", "424242", "", "0", m_Name}),
              (Replies{{"OnlineStatusSet", "Failure"}}));
    // The first half waits for the second; then both hear it.
    EXPECT_TRUE(ChainSend(guest, Half(m_Guest, m_Host, false, m_Name)).empty());
    EXPECT_EQ(ChainSend(host, Half(m_Host, m_Guest, true, m_Name)),
              (Replies{{"SetChainServerPairing", "Success", ""}}));
    // Nothing new is sent here: the guest's answer was filed by ChainSent while the host's was
    // being read.
    EXPECT_EQ(ChainHeard(guest), (Replies{{"SetChainServerPairing", "Success", ""}}));

    m_Chain.OnData(host.m_Connection, host.m_Link.Relay({"SYNC", "1", "2"}), m_Now);
    std::vector<std::string> relayed;
    ChainHeard(guest, &relayed);
    // The fields arrive joined by \x01. The literal is cut into pieces because a hex escape takes
    // in all hex digits that follow, so "\x011" would be one character.
    EXPECT_EQ(relayed, (std::vector<std::string>{"SYNC\x01" "1\x01" "2"}));

    m_Chain.OnData(host.m_Connection,
                   host.m_Link.Control({"GameOver", "1", "FriendlyNormalEnd", m_Host.Id(), m_Guest.Id()}), m_Now);
    EXPECT_EQ(ChainHeard(host), (Replies{{"GameOver", "1"}}));
    // The game server hears the same result after the reconnect: it is not recorded twice.
    EXPECT_EQ(Results(), (std::vector<std::string>{"FriendlyNormalEnd " + m_Host.Id() + " " + m_Guest.Id()}));
    m_Chain.OnDisconnected(host.m_Connection);
    // With the result in, the host's leaving brings the guest no PeerDisconnected.
    EXPECT_EQ(ChainHeard(guest), (Replies{}));
}

TEST_F(ServerChainPairingTest, HalvesThatDoNotMatchComeLateOrTakeATakenRoleAreRefused) {
    struct Case {
        const char* m_What;
        std::function<Fields()> m_Half;
        double m_Later;
        const char* m_Reason;
    };
    // A half with a wrong detail is a Mismatch. The wrong player in the host's role gets
    // NoRecentPairing, the same answer as a half that comes 20.5 s late.
    const Case cases[] = {
        {"another rank",
         [this] {
             Fields half = Half(m_Host, m_Guest, true, m_Name);
             half[3] = "7";
             return half;
         },
         0.0, "Mismatch"},
        {"another name",
         [this] {
             Fields half = Half(m_Host, m_Guest, true, m_Name);
             half[2] = "Someone Else";
             return half;
         },
         0.0, "Mismatch"},
        {"another pairing name",
         [this] { return Half(m_Host, m_Guest, true, "pool_friendly_e8Ball"); }, 0.0,
         "Mismatch"},
        {"the client claiming the host's role",
         [this] { return Half(m_Guest, m_Host, true, m_Name); }, 0.0,
         "NoRecentPairing"},
        {"stale", [this] { return Half(m_Host, m_Guest, true, m_Name); }, 20.5,
         "NoRecentPairing"},
    };
    for (const Case& test : cases) {
        ChainClient client = ConnectChain();
        m_Now += test.m_Later;
        EXPECT_EQ(ChainSend(client, test.m_Half()), (Replies{{"SetChainServerPairing", "Failure", test.m_Reason}}))
            << test.m_What;
        // The clock is set back so that the pairing is recent again for the role check after the
        // loop.
        m_Now -= test.m_Later;
    }
    // A role is taken once.
    ChainClient first = ConnectChain();
    ChainClient second = ConnectChain();
    // No answer means the half was accepted and waits. The refused halves before it, which also
    // claimed the host's role, have therefore not taken that role.
    EXPECT_TRUE(ChainSend(first, Half(m_Host, m_Guest, true, m_Name)).empty());
    EXPECT_EQ(ChainSend(second, Half(m_Host, m_Guest, true, m_Name)),
              (Replies{{"SetChainServerPairing", "Failure", "RoleTaken"}}));
    // A half whose partner does not come hears it failed.
    m_Now += 21.0;
    // No message arrives to set off the timeout, so only the tick can report it.
    m_Chain.Tick(m_Now);
    EXPECT_EQ(ChainHeard(first), (Replies{{"SetChainServerPairing", "Failure", "Timeout"}}));
}

// The half is correct in all its values; what differs from m_Chain is the last constructor
// argument, 1 instead of 0. This core is driven directly because the Chain helpers work on
// m_Chain.
TEST_F(ServerChainPairingTest, AnotherChainServerDoesNotTakeThePairing) {
    LinkServerCore other(LinkServerSettings(), LinkServerCore::ERole::eChainServer, 1);
    other.SetRegistry(&m_Registry);
    LinkTestClient link;
    other.OnConnected(1, m_Now);
    other.OnData(1, link.KeyExchange(), m_Now);
    // Taking the sends here also empties the queue, so the single message expected below is the
    // answer to the half.
    ASSERT_TRUE(link.TakeKeyAnswer(other.TakeSends().at(0).m_Message));
    other.OnData(1, link.Control(Half(m_Host, m_Guest, true, m_Name)), m_Now);
    const std::vector<LinkServerCore::Send> sent = other.TakeSends();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(link.Read(sent[0].m_Message)->m_Text, "SetChainServerPairing\x01" "Failure\x01" "OtherChainServer");
}

}  // namespace
}  // namespace zp::test
