// The message frame: the order hash, the six-bit packing, typed fields and what cannot be framed,
// and the frames from the server that must be refused.
#include "online/link/NetworkMessageFrame.h"

#include "platform/codec/ByteWriter.h"
#include "platform/codec/Lz4Block.h"
#include "platform/crypto/Md5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp {
namespace {

using Frame = NetworkMessageFrame;

// Cuts the eight hex digits at offsets 4 to 11 out of the MD5 digest. The expected hashes are
// built here from plain MD5, so they check Frame::Hash without calling it.
std::string Md5Cut(const std::string& text) {
    return Md5::HexDigest(text)->substr(4, 8);
}

// The order count is written in decimal ahead of the text, and the limit of 217 applies to the two
// together. A longer count therefore leaves less room for the text.
TEST(NetworkMessageFrameTest, HashCoversTheCountAndTheTextUpTo217Characters) {
    // The literals are split after each \x01 because a hex escape takes in all hex digits that
    // follow: "\x011" would be one character, not a separator and a '1'.
    EXPECT_EQ(Frame::Hash(0,
                          "SYNC\x01"
                          "1\x01"
                          "2"),
              Md5Cut("0SYNC\x01"
                     "1\x01"
                     "2"));
    const std::string longText(300, 'x');
    // The count "12" uses two of the 217 characters, so only 215 of the 300 x's reach the digest.
    EXPECT_EQ(Frame::Hash(12, longText), Md5Cut("12" + std::string(215, 'x')));
    // The two texts part only after character 215, beyond the cut for this count, so they hash
    // alike.
    EXPECT_EQ(Frame::Hash(12, longText), Frame::Hash(12, longText.substr(0, 215) + "different tail"));
}

TEST(NetworkMessageFrameTest, SixBitPackings) {
    // One text, the number of bytes it packs into, and what unpacking those bytes gives back.
    struct Case {
        std::string text;
        std::size_t bytes;
        std::string decoded;
    };
    // Each character takes six bits, rounded up to whole bytes: "Ab" is 12 bits in 2 bytes, "Ab9"
    // is 18 bits in 3, and the ten letters of "CUEBALLHIT" are 60 bits in 8. The separator \x01
    // has a code of its own, and a '_' inside the text survives.
    const std::vector<Case> cases = {
        {"", 0, ""},
        {"_", 0, ""},
        {"Ab", 2, "Ab"},
        {"Ab9", 3, "Ab9"},
        {"Ab9z", 3, "Ab9z"},
        {"Ab9_", 3, "Ab9"},  // a trailing '_' is dropped
        {"CUEBALLHIT", 8, "CUEBALLHIT"},
        {"a_b\x01"
         "c",
         4,
         "a_b\x01"
         "c"},
        {"a-b", 3, "aAb"},  // outside the alphabet: 'A'
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Frame::Bytes packed = Frame::EncodeSixBit(c.text);
        EXPECT_EQ(packed.size(), c.bytes);
        EXPECT_EQ(Frame::DecodeSixBit(packed), c.decoded);
    }
    // Three characters leave two code bits in the last byte; its other six are set.
    EXPECT_EQ(Frame::EncodeSixBit("Ab9").back() & 0xfc, 0xfc);
    // Both pack to the same bytes, so the decoder cannot tell a real '_' at the end from filler.
    // MakeTypedPayload refuses such text under the code '6', as RefusesWhatCannotTravel checks.
    EXPECT_EQ(Frame::EncodeSixBit("Ab9_"), Frame::EncodeSixBit("Ab9"));
}

TEST(NetworkMessageFrameTest, TypedFieldsArriveAsTheReceiverWritesThem) {
    // The fields as the sender spells them, one format code per field, and the fields as the
    // receiver rebuilds them.
    struct Case {
        std::vector<std::string> fields;
        std::string format;
        std::vector<std::string> received;
    };
    // The codes used are 't' for text, '6' for six-bit text, 'b' for a flag, 'f' for a float and
    // 'i' for an integer. The first row holds "0.100000001" because that is how the float nearest
    // to 0.1 is written back; "0.1" itself would not return unchanged, as the third row shows.
    const std::vector<Case> cases = {
        {{"CUEBALLHIT", "0.100000001", "-2", "0", "1", "2", "3", "0.5", "4", "5", "6"},
         "6ffffffffff",
         {"CUEBALLHIT", "0.100000001", "-2", "0", "1", "2", "3", "0.5", "4", "5", "6"}},
        {{"BallInHandCueBallPos", "True", "0.25", "2.75", "-3.375"},
         "tbfff",
         {"BallInHandCueBallPos", "True", "0.25", "2.75", "-3.375"}},
        // Flags travel as a byte and floats as their bits: other spellings arrive rewritten.
        {{"t", "true", "False", "maybe", "0.1", "1.50", "-7"},
         "tbbbffi",
         {"t", "True", "False", "False", "0.100000001", "1.5", "-7"}},
        {{}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::optional<Frame::Payload> payload = Frame::MakeTypedPayload(c.fields, c.format);
        // ASSERT rather than EXPECT, because the lines below dereference the payload.
        ASSERT_TRUE(payload);
        EXPECT_EQ(Frame::ReadTypedFields(payload->m_Bytes), c.received);
        // The hash covers what the receiver rebuilds, so a sender's spelling can never fail it.
        EXPECT_EQ(payload->m_Text, Frame::JoinFields(c.received));
    }
}

TEST(NetworkMessageFrameTest, RefusesWhatCannotTravel) {
    struct Case {
        const char* what;
        std::vector<std::string> fields;
        std::string format;
    };
    // Each row breaks one rule. 3000000000 lies above the signed 32-bit maximum of 2147483647, and
    // a text of 256 characters is one more than a length byte can hold. The last row gives 256
    // codes for its 256 fields, so a mismatch between the two cannot be what refuses it.
    const std::vector<Case> cases = {
        {"one code too few", {"a", "1"}, "t"},
        {"unknown code", {"a"}, "x"},
        {"float that is no number", {"abc"}, "f"},
        {"integer that is no number", {"1.5"}, "i"},
        {"integer out of range", {"3000000000"}, "i"},
        {"text outside ASCII", {"caf\xc3\xa9"}, "t"},
        {"text longer than a byte counts", {std::string(256, 'a')}, "t"},
        {"six-bit text that would not come back", {"CUE-BALL"}, "6"},
        {"six-bit text ending in '_'", {"CUE_"}, "6"},
        {"more fields than a byte counts", std::vector<std::string>(256, "1"), std::string(256, 'i')},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Frame::MakeTypedPayload(c.fields, c.format)) << c.what;
    }
    // Text payloads keep the ASCII rule too: the accented letter is two bytes above 127.
    EXPECT_FALSE(Frame::MakeTextPayload({"Name", "Jos\xc3\xa9"}));
    // 255 characters is the longest text the length byte can count, so this is the accepted side
    // of the limit.
    EXPECT_TRUE(Frame::MakeTypedPayload({std::string(255, 'a')}, "t"));
}

TEST(NetworkMessageFrameTest, OutgoingFrameLayout) {
    const std::optional<Frame::Payload> payload = Frame::MakeTextPayload({"PushOutCalled"});
    ASSERT_TRUE(payload);
    const Frame::Bytes frame = Frame::BuildOutgoing(Frame::ERoute::eRelay, 5, *payload);
    // route, send order (LE), kind, hash as a counted string, then the text.
    ASSERT_GE(frame.size(), 7u + 8u);
    // The relay route is written as 1.
    EXPECT_EQ(frame[0], 1);
    // The order count fills four bytes with the lowest first, so 5 is followed by three zeros.
    EXPECT_EQ(frame[1], 5);
    EXPECT_EQ(frame[2] | frame[3] | frame[4], 0);
    // Kind 0 marks a plain text payload.
    EXPECT_EQ(frame[5], 0);
    EXPECT_EQ(frame[6], 8);
    EXPECT_EQ(std::string(frame.begin() + 7, frame.begin() + 15), Frame::Hash(5, "PushOutCalled"));
    // The text has no length of its own and runs to the end of the frame: 15 bytes of header and
    // 13 of text make 28.
    EXPECT_EQ(std::string(frame.begin() + 15, frame.end()), "PushOutCalled");

    const std::optional<Frame::Outgoing> read = Frame::ReadOutgoing(frame);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_SendOrder, 5);
    EXPECT_EQ(read->m_Payload.m_Text, "PushOutCalled");
}

TEST(NetworkMessageFrameTest, IncomingCompressedTextAndCommand) {
    // The long run of one letter gives the compressor something to shorten.
    const std::string text = "Lines\x01" + std::string(400, 'a');
    const std::optional<Frame::Bytes> block =
        Lz4Block::Encode({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    ASSERT_TRUE(block);
    ByteWriter packed;
    // An LZ4 block does not record its unpacked size, so the size goes ahead of it as 32 bits for
    // the reader to size its output.
    packed.WriteU32(static_cast<std::uint32_t>(text.size()));
    packed.WriteBytes(*block);
    Frame::Incoming message;
    message.m_Compressed = true;
    message.m_HashCount = 3;
    // The hash is taken over the plain text, not over the packed bytes.
    message.m_Hash = Frame::Hash(3, text);
    const std::optional<Frame::Incoming> read =
        Frame::ReadIncoming(Frame::BuildIncoming(message, packed.Bytes()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_Text, text);

    const std::vector<std::uint8_t> data = {1, 2, 3, 250};
    const std::optional<Frame::Payload> command = Frame::MakeCommandPayload("DHKeyExchange", data);
    ASSERT_TRUE(command);
    // Clears the compressed flag, count and hash left by the first half. The command frame then
    // carries no computed hash and can still be read: ReadIncoming only takes the frame apart, and
    // comparing the hash is left to its caller, as in LinkTestClient::TakeKeyAnswer.
    message = {};
    message.m_Kind = Frame::EPayloadKind::eCommandAndBytes;
    const std::optional<Frame::Incoming> readCommand =
        Frame::ReadIncoming(Frame::BuildIncoming(message, command->m_Bytes));
    ASSERT_TRUE(readCommand);
    EXPECT_EQ(readCommand->m_Text, "DHKeyExchange");
    EXPECT_EQ(readCommand->m_Data, data);
}

TEST(NetworkMessageFrameTest, RefusesMalformedIncomingFrames) {
    Frame::Incoming good;
    good.m_Hash = Frame::Hash(0, "x");
    const Frame::Bytes text = {'x'};
    const Frame::Bytes frame = Frame::BuildIncoming(good, text);
    // Shows that the unaltered frame is readable, so the refusals below come from the alterations.
    ASSERT_TRUE(Frame::ReadIncoming(frame));

    // A compressed text claiming more than the cap is refused before anything is unpacked.
    ByteWriter huge;
    // One byte over the cap, with a single byte of data behind it.
    huge.WriteU32(static_cast<std::uint32_t>(Frame::d_MaxPlainTextBytes + 1));
    huge.WriteBytes(text);
    Frame::Incoming compressed = good;
    compressed.m_Compressed = true;

    Frame::Bytes unknownKind = frame;
    // Byte 5 is the payload kind, and 7 is not a known one.
    unknownKind[5] = 7;
    // Announces two float fields, which need eight bytes of values, but only five bytes follow the
    // count, codes included.
    Frame::Bytes badTyped = Frame::BuildIncoming(
        Frame::Incoming{false, false, 0, 0, Frame::EPayloadKind::eTypedFields, good.m_Hash, {}, {}},
        Frame::Bytes{2, 'f', 'f', 0, 0, 128});

    const std::vector<std::pair<const char*, Frame::Bytes>> cases = {
        {"empty", {}},
        {"cut inside the counts", Frame::Bytes(frame.begin(), frame.begin() + 3)},
        {"cut inside the hash", Frame::Bytes(frame.begin(), frame.begin() + 9)},
        {"unknown payload kind", unknownKind},
        {"oversized compressed text", Frame::BuildIncoming(compressed, huge.Bytes())},
        {"typed fields cut short", badTyped},
    };
    for (const auto& [what, bytes] : cases) {
        EXPECT_FALSE(Frame::ReadIncoming(bytes)) << what;
    }
}

}  // namespace
}  // namespace zp
