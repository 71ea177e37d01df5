// The link's codecs pinned by bytes computed apart from this code (Python's hashlib, struct and pow):
// frames both ways, the library string, the order hash, the six-bit packing, the key agreement's
// secret text, and the agreement's states in either order.
#include "online/link/NetworkDiffieHellman.h"
#include "online/link/NetworkMessageFrame.h"
#include "platform/base_Hex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp {
namespace {

using Frame = NetworkMessageFrame;
using Bytes = std::vector<std::uint8_t>;

using test::FromHex;

TEST(LinkGoldenTest, OutgoingFrames) {
    struct Case {
        const char* what;
        Frame::ERoute route;
        std::int32_t order;
        std::optional<Frame::Payload> payload;
        const char* hex;
    };
    const std::vector<Case> cases = {
        // route 0 | order 0 | kind 0 | "\x08" + md5("0GetNumConnected")[4:12] | text
        {"first control text", Frame::ERoute::eControl, 0, Frame::MakeTextPayload({"GetNumConnected"}),
         "0000000000000839643437326235374765744e756d436f6e6e6563746564"},
        // kind 3: the command as a library string, then the bytes; only the command is hashed.
        {"key exchange", Frame::ERoute::eControl, 0,
         Frame::MakeCommandPayload("DHKeyExchange", Bytes{2, 0xff}),
         "0000000000030830396262613230610d44484b657945786368616e676502ff"},
        // kind 2: 3 fields "tbf", a 20-byte text, a flag, 0.25 as a little-endian float.
        {"typed relay", Frame::ERoute::eRelay, 7,
         Frame::MakeTypedPayload({"BallInHandCueBallPos", "True", "0.25"}, "tbf"),
         "010700000002086535303432316430037462661442616c6c496e48616e6443756542616c6c506f73010000803e"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.payload) << c.what;
        EXPECT_EQ(Frame::BuildOutgoing(c.route, c.order, *c.payload), FromHex(c.hex)) << c.what;
        const std::optional<Frame::Outgoing> read = Frame::ReadOutgoing(FromHex(c.hex));
        ASSERT_TRUE(read) << c.what;
        EXPECT_EQ(read->m_Hash, Frame::Hash(static_cast<std::uint32_t>(c.order), c.payload->m_Text))
            << c.what;
    }
    EXPECT_EQ(Frame::ReadOutgoing(FromHex(cases[1].hex))->m_Data, (Bytes{2, 0xff}));
}

TEST(LinkGoldenTest, IncomingRelayedTypedFrame) {
    // flags 1 | hash count 7 | relay order 3 | kind 2 | hash | the typed payload above.
    const Bytes frame = FromHex(
        "01070000000300000002086535303432316430037462661442616c6c496e48616e6443756542616c6c506f73010000803e");
    const std::optional<Frame::Incoming> read = Frame::ReadIncoming(frame);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->m_Relayed);
    EXPECT_EQ(read->m_HashCount, 7u);
    EXPECT_EQ(read->m_RelayOrder, 3u);
    EXPECT_EQ(read->m_Text,
              "BallInHandCueBallPos\x01True\x01"
              "0.25");
    EXPECT_EQ(read->m_Hash, "e50421d0");
    Frame::Incoming message = *read;
    EXPECT_EQ(Frame::BuildIncoming(
                  message, Frame::MakeTypedPayload({"BallInHandCueBallPos", "True", "0.25"}, "tbf")->m_Bytes),
              frame);
}

TEST(LinkGoldenTest, HashesAndLibraryStrings) {
    EXPECT_EQ(Frame::Hash(0, "DHKeyExchange"), "09bba20a");
    EXPECT_EQ(Frame::Hash(0, "GetNumConnected"), "9d472b57");
    // Cut to 217 characters: "12" and 215 of the 300.
    EXPECT_EQ(Frame::Hash(12, std::string(300, 'x')), "359a507c");
    // A 300-byte command takes two count bytes: 0xac 0x02.
    const Bytes command = Frame::MakeCommandPayload(std::string(300, 'x'), {})->m_Bytes;
    ASSERT_GE(command.size(), 3u);
    EXPECT_EQ(Bytes(command.begin(), command.begin() + 3), (Bytes{0xac, 0x02, 'x'}));
}

TEST(LinkGoldenTest, SixBitPackings) {
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"Ab", "c006"},
        {"Ab9", "c0d6ff"},  // two code bits in the last byte: the other six set
        {"Ab9z", "c0d6cf"},
        {"Ab9_", "c0d6ff"},  // a trailing '_' is dropped
        {"CUEBALLHIT", "024504c0b21cc804"},
        {"a_b\x01"
         "c",
         "dabff91c"},
        {"SYNC\x01"
         "1",
         "12d6087e0d"},
    };
    for (const auto& [text, hex] : cases) {
        EXPECT_EQ(Frame::EncodeSixBit(text), FromHex(hex)) << text;
    }
    EXPECT_EQ(Frame::DecodeSixBit(FromHex("c0d6ff")), "Ab9");
    EXPECT_EQ(Frame::DecodeSixBit(FromHex("c0d6cf")), "Ab9z");
}

const char* const d_ExponentA = "c3a5f0e1d2b4968778695a4b3c2d1e0f10213243";
const char* const d_PublicB =
    "4ca25b658269c25bc94b9456899828b68e5690f6fbe0e08f5d10280f0a5f6a6da91a54a74b657ee25af4e01a3426a1c7"
    "ce06c39ddea17a9de814d33977619ad369c4a281696495f25d050c2315ba5a0c0b4bb457ffffbb5c1b8532680cd89e17"
    "bbf93ad9ae87dd9474e6c168fbe0ecae0d9b2f6c9c5e9890a58c762fbcb407bd";

TEST(LinkGoldenTest, SharedSecretIsTheMd5OfTheAgreedValue) {
    const auto a = DiffieHellman::FromPrivateExponent(FromHex(d_ExponentA));
    ASSERT_TRUE(a);
    EXPECT_EQ(NetworkDiffieHellman::SharedSecretOf(*a, FromHex(d_PublicB)),
              "45eb4a2a1f8d9acffeae3825ad49f552");
    // 22^78 gives an agreed value of 127 bytes: it is hashed without a leading zero.
    const auto b = DiffieHellman::FromPrivateExponent(Bytes{78});
    ASSERT_TRUE(b);
    ASSERT_EQ(a->Agree(b->GetPublicValue())->size(), 127u);
    EXPECT_EQ(NetworkDiffieHellman::SharedSecretOf(*a, b->GetPublicValue()),
              "b535c1b6cb183787d37b9f6a77405b10");
    // The secret text always has 32 digits.
    EXPECT_EQ(NetworkDiffieHellman::Md5Sum(Bytes{}), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(NetworkDiffieHellmanTest, EitherOrderCompletesOnceWithTheSameSecret) {
    const auto server = DiffieHellman::Create();
    ASSERT_TRUE(server);
    for (const bool ourValueFirst : {true, false}) {
        SCOPED_TRACE(ourValueFirst);
        std::vector<std::string> secrets;
        NetworkDiffieHellman agreement([&](const std::string& secret) { secrets.push_back(secret); });
        EXPECT_EQ(agreement.GetStatus(), NetworkDiffieHellman::EStatus::eReady);
        Bytes ours;
        if (ourValueFirst) {
            ours = agreement.CreateA();
            EXPECT_EQ(agreement.GetState(), NetworkDiffieHellman::EKeyExchangeStates::eASent);
            EXPECT_EQ(agreement.GetStatus(), NetworkDiffieHellman::EStatus::eInProgress);
            EXPECT_TRUE(agreement.DHKeyExchange_SetRemoteA(server->GetPublicValue()));
        } else {
            EXPECT_TRUE(agreement.DHKeyExchange_SetRemoteA(server->GetPublicValue()));
            EXPECT_EQ(agreement.GetState(), NetworkDiffieHellman::EKeyExchangeStates::eAReceived);
            EXPECT_TRUE(secrets.empty());
            ours = agreement.CreateA();
        }
        EXPECT_EQ(agreement.GetStatus(), NetworkDiffieHellman::EStatus::eCompleted);
        ASSERT_EQ(secrets.size(), 1u);
        EXPECT_EQ(secrets[0].size(), 32u);
        EXPECT_EQ(secrets[0], NetworkDiffieHellman::SharedSecretOf(*server, ours));
        agreement.Reset();
        EXPECT_EQ(agreement.GetStatus(), NetworkDiffieHellman::EStatus::eReady);
        EXPECT_FALSE(agreement.GetSharedSecret());
    }
}

TEST(NetworkDiffieHellmanTest, AValueThatCannotBeCombinedChangesNothing) {
    int calls = 0;
    NetworkDiffieHellman agreement([&](const std::string&) { ++calls; });
    agreement.CreateA();
    for (const Bytes& value : {Bytes{}, Bytes{1}, Bytes{0, 7}, Bytes(200, 0xff)}) {
        EXPECT_FALSE(agreement.DHKeyExchange_SetRemoteA(value));
    }
    EXPECT_EQ(agreement.GetState(), NetworkDiffieHellman::EKeyExchangeStates::eASent);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace zp
