// The link's sends, reading, sync points and disconnects, end to end through two links joined in
// memory, and what an unconnected link reports.
#include "online/link/NetworkBase.h"

#include "online/link/NetworkZanth.h"
#include "online/netbase_loopback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp {
namespace {

using Frame = NetworkMessageFrame;
using test::LoopbackRelay;
using Reasons = NetworkBase::EDisconnectReasons;
using States = NetworkBase::EConnectedStates;

// A link that was never connected must refuse each kind of send without changing its counts, and
// must still record a reason when it is shut down.
TEST(NetworkLinkTest, WithoutAConnectionEverySendFails) {
    NetworkZanth link(NetworkZanth::EEncryptionTypes::eDiffieHellmanAES);
    // Forces the pairing so that the peer sends below fail for want of a connection and not for
    // want of an opponent.
    link.ForcePairingToHostConfirmed();
    EXPECT_EQ(link.IsConnectedToServer(), States::eNotConnected);
    EXPECT_FALSE(link.SendControlMessageToServer({"PeerWentIntoBackground", "True", "False"}));
    EXPECT_FALSE(link.SendControlMessageToServer("DHKeyExchange", {1, 2}));
    EXPECT_FALSE(link.SendToPairedPlayerWithErrorReturn({"PushOutGivenBack"}));
    EXPECT_FALSE(link.SendToPairedPlayerFormattedWithErrorReturn(
        {"BallInHandCueBallPos", "True", "1", "2", "3"}, "tbfff"));
    EXPECT_FALSE(link.SendSync({"1", "2"}));
    // A refused send uses up no order number.
    EXPECT_EQ(link.GetMessageSendOrderCount(), 0);
    // Not being connected is neither an invalid connection nor a lost one; both of those are
    // reported separately.
    EXPECT_FALSE(link.IsConnectionInvalid());
    EXPECT_FALSE(link.GetConnectionLostFlag());

    // Shutdown stores its reason even though there is nothing to close, and it also drops the
    // pairing forced above.
    link.Shutdown();
    std::string text;
    EXPECT_EQ(link.GetReasonForDisconnect(text), Reasons::eShutDown);
    EXPECT_EQ(text, "ShutDown");
    EXPECT_FALSE(link.GamePairingIsPaired());
}

TEST(NetworkLinkTest, ConnectedStatesFollowTheConnection) {
    LoopbackRelay relay;
    // A fresh relay has its links connected but no key agreed, which is the "establishing" state
    // and not yet a full connection.
    EXPECT_EQ(relay.Link(0).IsConnectedToServer(), States::ePartiallyConnected_EstablishingEncrytedLink);
    // The test ends of the relay are set by hand: without the connection but with a valid socket,
    // the link reports the plain partial state and refuses to send.
    relay.End(0).m_Connected = false;
    EXPECT_EQ(relay.Link(0).IsConnectedToServer(), States::ePartiallyConnected);
    EXPECT_FALSE(relay.Link(0).SendControlMessageToServer({"GetNumConnected"}));
    relay.End(0).m_SocketValid = false;
    EXPECT_TRUE(relay.Link(0).IsConnectionInvalid());
}

TEST(NetworkLinkTest, PeerMessagesNeedAConfirmedPairing) {
    LoopbackRelay relay;
    EXPECT_TRUE(relay.Link(0).SendControlMessageToServer({"GetNumConnected"}));
    // A control message needs only the connection, while a message for the opponent also needs a
    // confirmed pairing. This one is refused, so the count below stays at 1.
    EXPECT_FALSE(relay.Link(0).SendToPairedPlayerWithErrorReturn({"PushOutCalled"}));
    EXPECT_EQ(relay.Link(0).GetMessageSendOrderCount(), 1);
    // Must hold before the first element is read.
    ASSERT_EQ(relay.End(0).m_ControlMessages.size(), 1u);
    EXPECT_EQ(relay.End(0).m_ControlMessages[0].m_Payload.m_Text, "GetNumConnected");
}

TEST(NetworkLinkTest, ControlAndRelayedSendsShareOneOrderCount) {
    LoopbackRelay relay;
    relay.Pair();
    ASSERT_TRUE(relay.Link(0).SendToPairedPlayerWithErrorReturn({"PushOutCalled"}));
    // The control message sits between two relayed ones and takes number 1. With a separate count
    // for each route it would have been 0 and the last message 1.
    ASSERT_TRUE(relay.Link(0).SendControlMessageToServer({"PeerWentIntoBackground", "True", "False"}));
    ASSERT_TRUE(relay.Link(0).SendToPairedPlayerWithErrorReturn({"PushOutCancelled"}));
    std::vector<std::int32_t> orders;
    // Reads the order numbers from the raw frames, so the check covers what went out and not just
    // the link's own counter.
    for (const auto& frame : relay.End(0).m_SentFrames) {
        orders.push_back(Frame::ReadOutgoing(frame)->m_SendOrder);
    }
    EXPECT_EQ(orders, (std::vector<std::int32_t>{0, 1, 2}));
    // The first message after connecting is hashed with the count 0.
    EXPECT_EQ(Frame::ReadOutgoing(relay.End(0).m_SentFrames[0])->m_Hash, Frame::Hash(0, "PushOutCalled"));
}

TEST(NetworkLinkTest, PeerMessagesArriveAsSent) {
    LoopbackRelay relay;
    relay.Pair();
    // The float is spelled the way the receiver writes it back, "0.100000001", so that the fields
    // can be compared unchanged after the trip.
    const std::vector<std::string> strike = {"CUEBALLHIT", "0.100000001", "-2", "0", "1", "2",
                                             "3",          "0.5",         "4",  "5", "6"};
    ASSERT_TRUE(relay.Link(0).SendToPairedPlayerFormattedWithErrorReturn(strike, "6ffffffffff"));
    ASSERT_TRUE(relay.Link(0).SendToPairedPlayerWithErrorReturn({"PushOutCalled"}));
    ASSERT_TRUE(relay.Link(1).SendToPairedPlayerWithErrorReturn({"ControlGivenBack"}));
    // Sending only leaves the frames at the other end. A tick reads them, checks them and puts
    // them in the pairing's queue, from which the reader below takes them.
    relay.Link(0).Tick();
    relay.Link(1).Tick();

    std::vector<std::string> fields;
    // Each call takes one message, the oldest first, and splits it into its fields.
    ASSERT_TRUE(relay.Link(1).GetMessageFromPairedPlayerWithErrorReturn(fields));
    EXPECT_EQ(fields, strike);
    ASSERT_TRUE(relay.Link(1).GetMessageFromPairedPlayerWithErrorReturn(fields));
    EXPECT_EQ(fields, std::vector<std::string>{"PushOutCalled"});
    // An empty queue returns false at once.
    EXPECT_FALSE(relay.Link(1).GetMessageFromPairedPlayerWithErrorReturn(fields));
    ASSERT_TRUE(relay.Link(0).GetMessageFromPairedPlayerWithErrorReturn(fields));
    EXPECT_EQ(fields, std::vector<std::string>{"ControlGivenBack"});
    // Only the two messages that arrived are counted; the "ControlGivenBack" this link sent
    // belongs to its send count.
    EXPECT_EQ(relay.Link(1).GetMessageReceiveOrderCount(), 2);
}

TEST(NetworkLinkTest, SyncPointTakesOnlyTheSyncAndKeepsWhatCameFirst) {
    LoopbackRelay relay;
    relay.Pair();
    ASSERT_TRUE(relay.Link(0).SendToPairedPlayerWithErrorReturn({"PushOutCalled"}));
    // The largest unsigned 32-bit number comes back intact, since the values travel as text.
    ASSERT_TRUE(relay.Link(0).SendSync({"123", "4294967295"}));
    // A sync point without values, told apart below by an empty extra.
    ASSERT_TRUE(relay.Link(0).SendSync({}));
    relay.Link(1).Tick();
    NetworkBase& client = relay.Link(1);

    std::optional<std::vector<std::string>> extra;
    // The push-out came ahead of the sync point: it stays for the message reader.
    EXPECT_FALSE(client.WaitForSync(extra));
    std::vector<std::string> fields;
    ASSERT_TRUE(client.GetMessageFromPairedPlayerWithErrorReturn(fields));
    EXPECT_EQ(fields, std::vector<std::string>{"PushOutCalled"});
    // The message reader never takes a sync point's message.
    EXPECT_FALSE(client.GetMessageFromPairedPlayerWithErrorReturn(fields));

    // The leading "SYNC" is stripped, so extra holds only the two values that were sent.
    ASSERT_TRUE(client.WaitForSync(extra));
    EXPECT_EQ(extra, (std::vector<std::string>{"123", "4294967295"}));
    ASSERT_TRUE(client.WaitForSync(extra));
    // The values of the previous sync are cleared, so a caller cannot mistake them for this one's.
    EXPECT_FALSE(extra);
    EXPECT_FALSE(client.WaitForSync(extra));
}

TEST(NetworkLinkTest, DisconnectClosesWithTheByeTextAndEndsThePairing) {
    LoopbackRelay relay;
    relay.Pair();
    // Leaves one message received but unread on link 1, so that the checks below show the queue
    // and the receive count being cleared and not merely still empty.
    ASSERT_TRUE(relay.Link(0).SendToPairedPlayerWithErrorReturn({"PushOutCalled"}));
    relay.Link(1).Tick();
    relay.Link(1).Shutdown();
    // The text told to the other end is the name of the reason, " - ", then the detail given.
    EXPECT_EQ(relay.End(1).m_ByeTexts, std::vector<std::string>{"eShutDown - ShutDown"});
    EXPECT_EQ(relay.Link(1).IsConnectedToServer(), States::eNotConnected);
    EXPECT_FALSE(relay.Link(1).GamePairingIsPaired());
    EXPECT_EQ(relay.Link(1).GetGamePairInfo().GetNumMessagesQueued(), 0u);
    // Both order counts start again from 0, since the first message of a new connection is
    // numbered and hashed with 0.
    EXPECT_EQ(relay.Link(1).GetMessageReceiveOrderCount(), 0);
    EXPECT_FALSE(relay.Link(1).SendToPairedPlayerWithErrorReturn({"PushOutCalled"}));

    relay.Link(0).Disconnect(Reasons::eNormalDisconnect, "GameOver");
    EXPECT_EQ(relay.End(0).m_ByeTexts, std::vector<std::string>{"eNormalDisconnect - GameOver"});
    // This count was 1 after the push-out sent above.
    EXPECT_EQ(relay.Link(0).GetMessageSendOrderCount(), 0);
}

TEST(NetworkLinkTest, RefusesWhatArrivesWrong) {
    // Each case starts on a new relay, feeds link 1 something wrong, and names the reason and text
    // the link must then report. The feeds capture nothing, so they convert to plain function
    // pointers.
    struct Case {
        const char* what;
        bool paired;
        // Feeds the client end before its tick.
        void (*feed)(LoopbackRelay&);
        Reasons reason;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"relayed message ahead of its turn", true,
         [](LoopbackRelay& r) {
             // The frame is delivered as number 1 while link 1 still expects 0. A relayed message
             // out of turn ends the connection; a control message out of turn is only skipped, as
             // ControlMessagesOutOfOrderAreIgnoredWithoutCounting shows.
             r.End(1).m_NextReceiveNumber = 1;
             r.Link(0).SendToPairedPlayerWithErrorReturn({"PushOutCalled"});
         },
         Reasons::eNetworkError, "OutOfOrderMessage"},
        {"relayed message while not paired", false,
         [](LoopbackRelay& r) {
             // Only the sender is made to believe in a pairing. Without this its own check would
             // stop the message, and link 1 would have nothing to refuse.
             r.Link(0).ForcePairingToHostConfirmed();
             r.Link(0).SendToPairedPlayerWithErrorReturn({"PushOutCalled"});
         },
         Reasons::eNetworkError, "MessageFromPairedError"},
        {"damaged hash", true,
         [](LoopbackRelay& r) {
             // The hash has the usual eight characters but does not belong to the text, so the
             // frame can be read and fails at the comparison. The single byte of the next case
             // cannot even be read as a frame.
             Frame::Incoming message;
             message.m_Hash = "00000000";
             r.End(1).Deliver(Frame::BuildIncoming(message, Frame::Bytes{'x'}));
         },
         Reasons::eNetworkHashmismatch, "HashMismatch"},
        {"unreadable frame", true, [](LoopbackRelay& r) { r.End(1).Deliver({0x01}); }, Reasons::eNetworkError,
         "MalformedMessage"},
        {"server ends the connection", true,
         [](LoopbackRelay& r) { r.End(1).Notify(NetworkTransport::EEventType::eDisconnected, "Timeout2"); },
         Reasons::eNotSet, "StatusChange:Timeout2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new relay for each case, because each one ends with link 1 disconnected.
        LoopbackRelay relay;
        if (c.paired) {
            relay.Pair();
        }
        c.feed(relay);
        relay.Link(1).Tick();
        std::string text;
        // When the server ends the connection the reason stays eNotSet, and only the text,
        // "StatusChange:" with the server's own words, tells what happened.
        EXPECT_EQ(relay.Link(1).GetReasonForDisconnect(text), c.reason);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(relay.Link(1).IsConnectedToServer(), States::eNotConnected);
        EXPECT_FALSE(relay.Link(1).GamePairingIsPaired());
    }
}

TEST(NetworkLinkTest, ControlMessagesOutOfOrderAreIgnoredWithoutCounting) {
    LoopbackRelay relay;
    relay.End(1).m_NextReceiveNumber = 5;
    relay.ControlToEnd(1, {"OnlineStatusSet", "Success"});
    relay.Link(1).Tick();
    // The frame numbered 5 was skipped while 0 was expected. Had it been counted, the frame
    // numbered 0 below would be out of turn.
    EXPECT_EQ(relay.Link(1).GetMessageReceiveOrderCount(), 0);
    relay.End(1).m_NextReceiveNumber = 0;
    relay.ControlToEnd(1, {"OnlineStatusSet", "Success"});
    relay.Link(1).Tick();
    EXPECT_EQ(relay.Link(1).GetMessageReceiveOrderCount(), 1);
    // The skipped message did not cost the connection.
    EXPECT_EQ(relay.Link(1).IsConnectedToServer(), States::ePartiallyConnected_EstablishingEncrytedLink);
}

TEST(NetworkLinkTest, LostFlagFollowsTheConnectionNotices) {
    LoopbackRelay relay;
    relay.End(0).Notify(NetworkTransport::EEventType::eConnectionLost);
    // The notice takes effect through the tick, so each one is followed by a tick before the flag
    // is read.
    relay.Link(0).Tick();
    EXPECT_TRUE(relay.Link(0).GetConnectionLostFlag());
    relay.End(0).Notify(NetworkTransport::EEventType::eConnectionRegained);
    relay.Link(0).Tick();
    EXPECT_FALSE(relay.Link(0).GetConnectionLostFlag());
}

TEST(NetworkLinkTest, RefusesToSendTextThatWouldArriveDamaged) {
    LoopbackRelay relay;
    relay.Pair();
    EXPECT_FALSE(relay.Link(0).SendToPairedPlayerWithErrorReturn({"Name", "Jos\xc3\xa9"}));
    // "x" is no number, so the code 'f' cannot carry it.
    EXPECT_FALSE(relay.Link(0).SendToPairedPlayerFormattedWithErrorReturn({"CUEBALLHIT", "x"}, "6f"));
    // The payload is refused before a number is taken. A number used up without a frame would
    // leave a gap, and the opponent's link would close on the next relayed message.
    EXPECT_EQ(relay.Link(0).GetMessageSendOrderCount(), 0);
    EXPECT_TRUE(relay.End(0).m_SentFrames.empty());
}

TEST(NetworkLinkTest, VirtualNetworkClientPairing) {
    LoopbackRelay relay;
    EXPECT_FALSE(relay.Link(0).GamePairingToVirtualNetworkClient());
    // The flag alone is not a pairing; the link answers true once the host side is confirmed as
    // well. Forcing the confirmation leaves the flag as set.
    relay.Link(0).GetGamePairInfo().SetPairedAsHostUseCPUClient(true);
    relay.Link(0).ForcePairingToHostConfirmed();
    EXPECT_TRUE(relay.Link(0).GamePairingToVirtualNetworkClient());
    EXPECT_TRUE(relay.Link(0).AreWeTheHost());
    EXPECT_FALSE(relay.Link(0).AreWeTheClient());
}

}  // namespace
}  // namespace zp
