// The game server's judgement of its connections, apart from the network: the key agreement, the
// frames it refuses (each closing only that connection, with its reason), the relay between a
// pair and the answers of a lobby that does not exist yet.
#include "LinkServerCore.h"

#include "online/link/NetworkBase.h"
#include "online/link/link_test_client.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zp {
namespace {

using test::LinkTestClient;
using Frame = NetworkMessageFrame;
using Bytes = std::vector<std::uint8_t>;
using Refusal = LinkServerCore::ERefusal;
using Reasons = NetworkBase::EDisconnectReasons;

class LinkServerCoreTest : public ::testing::Test {
protected:
    LinkServerCoreTest() : m_Core(Settings(), LinkServerCore::ERole::eGameServer, 0) {}

    static LinkServerSettings Settings() {
        LinkServerSettings settings;
        settings.m_UnauthenticatedTimeoutSeconds = 30.0;
        return settings;
    }

    // What the server sent to a connection since the last call.
    std::vector<Bytes> SentTo(LinkServerCore::ConnectionId connection) {
        for (LinkServerCore::Send& send : m_Core.TakeSends()) {
            m_Sent[send.m_To].push_back(std::move(send.m_Message));
        }
        return std::exchange(m_Sent[connection], {});
    }

    // A new connection that has agreed its key.
    LinkServerCore::ConnectionId Agreed(LinkTestClient& client) {
        const LinkServerCore::ConnectionId connection = m_Next++;
        m_Core.OnConnected(connection, 0.0);
        m_Core.OnData(connection, client.KeyExchange(), 0.0);
        const std::vector<Bytes> sent = SentTo(connection);
        EXPECT_EQ(sent.size(), 1u);
        EXPECT_TRUE(!sent.empty() && client.TakeKeyAnswer(sent[0]));
        return connection;
    }

    // The server still serves: a new client agrees a key and is answered.
    void ExpectStillServing() {
        LinkTestClient client;
        const LinkServerCore::ConnectionId connection = Agreed(client);
        m_Core.OnData(connection, client.Control({"CreateUniqueID"}), 0.0);
        const std::vector<Bytes> sent = SentTo(connection);
        ASSERT_EQ(sent.size(), 1u);
        const std::optional<Frame::Incoming> reply = client.Read(sent[0]);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->m_Text, "CreateUniqueID\x01NotAvailable");
        EXPECT_EQ(reply->m_HashCount, 1u);
        EXPECT_TRUE(m_Core.TakeCloses().empty());
    }

    LinkServerCore m_Core;
    LinkServerCore::ConnectionId m_Next = 1;
    std::map<LinkServerCore::ConnectionId, std::vector<Bytes>> m_Sent;
};

TEST_F(LinkServerCoreTest, KeyAgreementIsAnsweredInTheClearThenEverythingIsEncrypted) {
    LinkTestClient client;
    const LinkServerCore::ConnectionId connection = m_Next++;
    m_Core.OnConnected(connection, 0.0);
    m_Core.OnData(connection, client.KeyExchange(), 0.0);
    std::vector<Bytes> sent = SentTo(connection);
    ASSERT_EQ(sent.size(), 1u);
    const std::optional<Frame::Incoming> answer = Frame::ReadIncoming(sent[0]);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->m_HashCount, 0u);
    EXPECT_EQ(answer->m_Hash, Frame::Hash(0, "DHKeyExchange"));
    EXPECT_TRUE(DiffieHellman::IsValidPublicValue(answer->m_Data));
    ASSERT_TRUE(client.TakeKeyAnswer(sent[0]));
    EXPECT_EQ(m_Core.GetNumEncrypted(), 1u);

    m_Core.OnData(connection, client.Control({"WaitForGamePairing", "pool", "pool_friendly_e9Ball"}), 0.0);
    sent = SentTo(connection);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(Frame::ReadIncoming(sent[0])) << "sent in the clear";
    const std::optional<Frame::Incoming> reply = client.Read(sent[0]);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->m_Text,
              "WaitForGamePairing\x01"
              "Failure\x01NotAvailable");
    EXPECT_EQ(reply->m_Hash, Frame::Hash(1, reply->m_Text));
}

TEST_F(LinkServerCoreTest, RefusesMalformedFramesClosingOnlyThatConnection) {
    struct Case {
        const char* what;
        bool afterKeyAgreement;
        std::function<Bytes(LinkTestClient&)> make;
        Refusal refusal;
        Reasons reason;
    };
    const auto withKind = [](LinkTestClient& client, std::uint8_t kind) {
        Bytes frame =
            Frame::BuildOutgoing(Frame::ERoute::eControl, client.m_Order++, *Frame::MakeTextPayload({"x"}));
        frame[5] = kind;
        return client.Seal(frame);
    };
    const std::vector<Case> cases = {
        {"text before the key agreement", false,
         [](LinkTestClient& c) { return c.Control({"CreateUniqueID"}); }, Refusal::eKeyAgreementFirst,
         Reasons::eNetworkError},
        {"key value out of range", false,
         [](LinkTestClient& c) {
             return c.Next(Frame::ERoute::eControl, *Frame::MakeCommandPayload("DHKeyExchange", Bytes{1}));
         },
         Refusal::eBadPublicValue, Reasons::eNetworkError},
        {"wrong order", false,
         [](LinkTestClient& c) {
             c.m_Order = 1;
             return c.KeyExchange();
         },
         Refusal::eWrongOrder, Reasons::eNetworkError},
        {"bad hash", false,
         [](LinkTestClient& c) {
             Bytes frame = c.KeyExchange();
             frame[7] ^= 1;
             return frame;
         },
         Refusal::eBadHash, Reasons::eNetworkHashmismatch},
        {"truncated", false,
         [](LinkTestClient& c) {
             const Bytes f = c.KeyExchange();
             return Bytes(f.begin(), f.begin() + 9);
         },
         Refusal::eMalformedFrame, Reasons::eNetworkError},
        {"unknown kind", false, [&](LinkTestClient& c) { return withKind(c, 7); }, Refusal::eUnknownKind,
         Reasons::eNetworkError},
        {"six-bit text from a client", false, [&](LinkTestClient& c) { return withKind(c, 1); },
         Refusal::eUnknownKind, Reasons::eNetworkError},
        {"oversized", false, [](LinkTestClient&) { return Bytes(16 * 1024 + 1, 0); },
         Refusal::eOversizedMessage, Reasons::eNetworkError},
        {"plain text after the key agreement", true,
         [](LinkTestClient& c) {
             return Frame::BuildOutgoing(Frame::ERoute::eControl, c.m_Order++,
                                         *Frame::MakeTextPayload({"CreateUniqueID"}));
         },
         Refusal::eNotEncrypted, Reasons::eNetworkError},
        {"encrypted, wrong order", true,
         [](LinkTestClient& c) {
             ++c.m_Order;
             return c.Control({"CreateUniqueID"});
         },
         Refusal::eWrongOrder, Reasons::eNetworkError},
        {"encrypted, bad hash", true,
         [](LinkTestClient& c) {
             Bytes frame =
                 Frame::BuildOutgoing(Frame::ERoute::eControl, c.m_Order++, *Frame::MakeTextPayload({"A"}));
             frame.back() = 'B';
             return c.Seal(frame);
         },
         Refusal::eBadHash, Reasons::eNetworkHashmismatch},
        {"encrypted, truncated", true,
         [](LinkTestClient& c) {
             const Bytes frame =
                 Frame::BuildOutgoing(Frame::ERoute::eControl, c.m_Order++, *Frame::MakeTextPayload({"A"}));
             return c.Seal(Bytes(frame.begin(), frame.begin() + 4));
         },
         Refusal::eMalformedFrame, Reasons::eNetworkError},
        {"encrypted, unknown kind", true, [&](LinkTestClient& c) { return withKind(c, 9); },
         Refusal::eUnknownKind, Reasons::eNetworkError},
        {"a second key agreement", true, [](LinkTestClient& c) { return c.KeyExchange(); },
         Refusal::eSecondKeyAgreement, Reasons::eNetworkError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkTestClient client;
        LinkServerCore::ConnectionId connection = 0;
        if (c.afterKeyAgreement) {
            connection = Agreed(client);
        } else {
            connection = m_Next++;
            m_Core.OnConnected(connection, 0.0);
        }
        m_Core.OnData(connection, c.make(client), 0.0);
        const std::vector<LinkServerCore::Close> closes = m_Core.TakeCloses();
        ASSERT_EQ(closes.size(), 1u);
        EXPECT_EQ(closes[0].m_Connection, connection);
        EXPECT_EQ(closes[0].m_Refusal, c.refusal) << LinkServerCore::RefusalName(closes[0].m_Refusal);
        EXPECT_EQ(closes[0].m_ReasonCode, static_cast<std::uint32_t>(c.reason));
        EXPECT_TRUE(SentTo(connection).empty());
        // What a closed connection sends later is not heard.
        m_Core.OnData(connection, client.Control({"CreateUniqueID"}), 0.0);
        EXPECT_TRUE(SentTo(connection).empty());
        ExpectStillServing();
    }
}

TEST_F(LinkServerCoreTest, ClosesConnectionsThatDoNotAgreeAKeyInTime) {
    LinkTestClient agreeing;
    const LinkServerCore::ConnectionId agreed = Agreed(agreeing);
    m_Core.OnConnected(50, 1.0);
    m_Core.Tick(30.5);
    EXPECT_TRUE(m_Core.TakeCloses().empty());
    m_Core.Tick(31.0);
    const std::vector<LinkServerCore::Close> closes = m_Core.TakeCloses();
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].m_Connection, 50u);
    EXPECT_EQ(closes[0].m_ReasonCode, static_cast<std::uint32_t>(Reasons::eTimeout));
    EXPECT_EQ(m_Core.GetNumConnections(), 1u);
    (void)agreed;
}

TEST_F(LinkServerCoreTest, RelaysInOrderBetweenAPairOnly) {
    LinkTestClient host;
    LinkTestClient client;
    LinkTestClient stranger;
    const auto hostId = Agreed(host);
    const auto clientId = Agreed(client);
    const auto strangerId = Agreed(stranger);
    // Before pairing a relayed message goes nowhere (and still counts in the sender's order).
    m_Core.OnData(hostId, host.Relay({"PushOutCalled"}), 0.0);
    EXPECT_TRUE(SentTo(clientId).empty());
    ASSERT_TRUE(m_Core.Pair(hostId, clientId));
    EXPECT_FALSE(m_Core.Pair(hostId, strangerId));
    m_Core.OnData(clientId, client.Control({"GetNumConnected", "0"}), 0.0);
    ASSERT_EQ(SentTo(clientId).size(), 1u);  // the client's sequence is now at 2
    m_Core.OnData(hostId, host.Relay({"SYNC", "1", "2"}), 0.0);
    m_Core.OnData(
        hostId, host.Next(Frame::ERoute::eRelay, *Frame::MakeTypedPayload({"CUEBALLHIT", "0.5"}, "6f")), 0.0);
    const std::vector<Bytes> sent = SentTo(clientId);
    ASSERT_EQ(sent.size(), 2u);
    const auto first = client.Read(sent[0]);
    const auto second = client.Read(sent[1]);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->m_Relayed);
    EXPECT_EQ(first->m_HashCount, 2u);   // the sender's order
    EXPECT_EQ(first->m_RelayOrder, 2u);  // the receiver's sequence
    EXPECT_EQ(first->m_Hash, Frame::Hash(2,
                                         "SYNC\x01"
                                         "1\x01"
                                         "2"));
    EXPECT_EQ(second->m_RelayOrder, 3u);
    EXPECT_EQ(second->m_Text,
              "CUEBALLHIT\x01"
              "0.5");
    EXPECT_TRUE(SentTo(strangerId).empty());
    // Command payloads are not relayed.
    m_Core.OnData(hostId, host.Next(Frame::ERoute::eRelay, *Frame::MakeCommandPayload("X", Bytes{1})), 0.0);
    EXPECT_TRUE(SentTo(clientId).empty());

    // The host leaves: the client hears it and is unpaired.
    m_Core.OnDisconnected(hostId);
    const std::vector<Bytes> notice = SentTo(clientId);
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_EQ(client.Read(notice[0])->m_Text,
              "PeerDisconnected\x01"
              "eOtherSideDisconnected");
    EXPECT_TRUE(m_Core.TakeCloses().empty());
}

TEST(LinkServerCoreChainTest, ChainServerReportsItsPlayers) {
    LinkServerCore core(LinkServerSettings(), LinkServerCore::ERole::eChainServer, 1);
    core.SetRoundTripSource([](LinkServerCore::ConnectionId) { return 12.4; });
    LinkTestClient client;
    core.OnConnected(1, 0.0);
    core.OnData(1, client.KeyExchange(), 0.0);
    std::vector<LinkServerCore::Send> sent = core.TakeSends();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(client.TakeKeyAnswer(sent[0].m_Message));
    core.OnData(1, client.Control({"GetNumConnected", "1"}), 0.0);
    sent = core.TakeSends();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(client.Read(sent[0].m_Message)->m_Text,
              "GetNumConnected\x01"
              "1\x01"
              "1\x01"
              "12");
}

}  // namespace
}  // namespace zp
