/*
 * Builds and parses the binary frames of the link, with a build and a read function for each
 * direction. To send, a Make function turns fields or a command into a Payload holding both the
 * bytes and the text the receiver will see, and BuildOutgoing puts the header and hash in front.
 * Reading goes the other way: header, then hash, then the remaining bytes go to ReadPayload, which
 * picks the decoder by kind. The readers check form only and return the hash uncompared, so
 * comparing it is up to the caller. Nothing is kept between calls.
 */
#include "online/link/NetworkMessageFrame.h"

#include "platform/codec/ByteReader.h"
#include "platform/codec/ByteWriter.h"
#include "platform/codec/Lz4Block.h"
#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"
#include "platform/crypto/Md5.h"

namespace zp {

namespace {

using Bytes = NetworkMessageFrame::Bytes;

constexpr std::uint8_t d_SixBitSplitCode = 62;
constexpr std::uint8_t d_SixBitUnderscoreCode = 63;

bool IsAscii(std::string_view text) {
    for (char c : text) {
        // Plain char may be signed, in which case bytes from 0x80 up are negative and would pass
        // the comparison without the cast.
        if (static_cast<unsigned char>(c) > 0x7f) {
            return false;
        }
    }
    return true;
}

std::uint8_t SixBitCode(char c) {
    if (c >= 'A' && c <= 'Z') {
        return static_cast<std::uint8_t>(c - 'A');
    }
    if (c >= 'a' && c <= 'z') {
        return static_cast<std::uint8_t>(26 + (c - 'a'));
    }
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(52 + (c - '0'));
    }
    if (c == NetworkMessageFrame::d_SplitChar) {
        return d_SixBitSplitCode;
    }
    if (c == '_') {
        return d_SixBitUnderscoreCode;
    }
    // A character outside the set shares code 0 with 'A', so "a-b" comes back as "aAb";
    // SixBitRoundTrips detects that.
    return 0;
}

// Inverse of SixBitCode for codes 0 to 63. The caller masks to six bits first, because any larger
// value would also come out as '_'.
char SixBitChar(std::uint8_t code) {
    if (code < 26) {
        return static_cast<char>('A' + code);
    }
    if (code < 52) {
        return static_cast<char>('a' + (code - 26));
    }
    if (code < 62) {
        return static_cast<char>('0' + (code - 52));
    }
    return code == d_SixBitSplitCode ? NetworkMessageFrame::d_SplitChar : '_';
}

// The byte count in 7-bit groups, least significant first, then the bytes.
void WriteLibraryString(ByteWriter& writer, std::string_view text) {
    std::size_t length = text.size();
    // The loop body runs at least once, so an empty text still writes its single zero count byte.
    // A length of 300 gives 0xac (low bits 44 plus the continue bit) and then 0x02.
    do {
        std::uint8_t group = static_cast<std::uint8_t>(length & 0x7f);
        length >>= 7;
        if (length != 0) {
            group |= 0x80;
        }
        writer.WriteU8(group);
    } while (length != 0);
    writer.WriteBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::optional<std::string> ReadLibraryString(ByteReader& reader) {
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        // Five groups cover 32 bits; a longer count is damage.
        if (shift > 28) {
            return std::nullopt;
        }
        const std::uint8_t group = reader.ReadU8();
        if (reader.Failed()) {
            return std::nullopt;
        }
        // The first group is the lowest: 0xac 0x02 gives 44 + (2 << 7) = 300. A clear top bit ends
        // the count.
        length |= static_cast<std::size_t>(group & 0x7f) << shift;
        if ((group & 0x80) == 0) {
            break;
        }
    }
    // The count comes from the frame itself, so it is held against the bytes really left before
    // anything is read with it.
    if (length > reader.Remaining()) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> bytes = reader.ReadBytes(length);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A view, not a copy: the bytes must outlive it. Callers that keep the text wrap it in a
// std::string.
std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A text payload's text from its bytes (unpacked first when compressed).
std::optional<std::string> ReadTextBytes(std::span<const std::uint8_t> bytes, bool compressed) {
    if (!compressed) {
        return std::string(AsText(bytes));
    }
    ByteReader reader(bytes);
    const std::uint32_t plainLength = reader.ReadU32();
    // The failure test also guards subspan(4) below, which needs at least four bytes. The size
    // limit is applied before any unpacking.
    if (reader.Failed() || plainLength > NetworkMessageFrame::d_MaxPlainTextBytes) {
        return std::nullopt;
    }
    std::optional<Bytes> plain =
        Lz4Block::Decode(bytes.subspan(4), plainLength, NetworkMessageFrame::d_MaxPlainTextBytes);
    if (!plain) {
        return std::nullopt;
    }
    return std::string(AsText(*plain));
}

// The text and, for commands, the data of a payload of the given kind.
bool ReadPayload(NetworkMessageFrame::EPayloadKind kind, std::span<const std::uint8_t> bytes, bool compressed,
                 std::string& text, Bytes& data) {
    using Kind = NetworkMessageFrame::EPayloadKind;
    // Only the command case fills data; for the other kinds it stays as the caller passed it. A
    // failing case returns before text is assigned.
    switch (kind) {
        case Kind::eText: {
            std::optional<std::string> plain = ReadTextBytes(bytes, compressed);
            if (!plain) {
                return false;
            }
            text = std::move(*plain);
            return true;
        }
        case Kind::eSixBitText:
            text = NetworkMessageFrame::DecodeSixBit(bytes);
            return true;
        case Kind::eTypedFields: {
            std::optional<std::vector<std::string>> fields = NetworkMessageFrame::ReadTypedFields(bytes);
            if (!fields) {
                return false;
            }
            text = NetworkMessageFrame::JoinFields(*fields);
            return true;
        }
        case Kind::eCommandAndBytes: {
            ByteReader reader(bytes);
            std::optional<std::string> command = ReadLibraryString(reader);
            if (!command) {
                return false;
            }
            text = std::move(*command);
            // The data has no length of its own: it is whatever follows the command up to the end
            // of the frame, possibly nothing. No field can therefore be added behind it.
            const std::span<const std::uint8_t> rest = reader.ReadBytes(reader.Remaining());
            data.assign(rest.begin(), rest.end());
            return true;
        }
    }
    // Reached only for a value outside the enum, which both frame readers have already turned away
    // through IsKnownKind.
    return false;
}

bool IsKnownKind(std::uint8_t kind) {
    // Relies on the kinds being numbered without gaps and eCommandAndBytes being the highest. A
    // kind added after it must replace it here, or its frames are rejected.
    return kind <= static_cast<std::uint8_t>(NetworkMessageFrame::EPayloadKind::eCommandAndBytes);
}

}  // namespace

// Fields are not escaped: one that contains the separator splits into more fields later. An empty
// list and a list with one empty field both give an empty text.
std::string NetworkMessageFrame::JoinFields(const std::vector<std::string>& fields) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i != 0) {
            text += d_SplitChar;
        }
        text += fields[i];
    }
    return text;
}

std::vector<std::string> NetworkMessageFrame::SplitFields(std::string_view text) {
    const std::vector<std::string_view> pieces = TextSplit::Split(text, d_SplitChar);
    return {pieces.begin(), pieces.end()};
}

std::string NetworkMessageFrame::Hash(std::uint32_t count, std::string_view text) {
    std::string hashed = std::to_string(count);
    hashed += text;
    // The digits of the count use up part of the limit: with count 12, only the first 215
    // characters of the text affect the hash. Both ends must cut at the same place to agree.
    if (hashed.size() > d_MaxCharsUsedForHash) {
        hashed.resize(d_MaxCharsUsedForHash);
    }
    const std::optional<std::string> hex = Md5::HexDigest(hashed);
    // Without MD5 no hash can match; an empty one fails every check honestly.
    return hex ? hex->substr(4, d_HashLength) : std::string();
}

Bytes NetworkMessageFrame::EncodeSixBit(std::string_view text) {
    // A final '_' (code 63) in a fourth character position would look just like the filler bits
    // set below, so it is never packed. "abc_" therefore packs as "abc".
    if (!text.empty() && text.back() == '_') {
        text.remove_suffix(1);
    }
    const std::size_t numBits = text.size() * 6;
    // Rounded up to whole bytes, so 3 characters are 18 bits and take 3 bytes. The zero fill
    // matters because the loop only ORs bits in.
    Bytes bytes((numBits + 7) / 8, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint32_t code = SixBitCode(text[i]);
        const std::size_t bit = i * 6;
        bytes[bit / 8] |= static_cast<std::uint8_t>(code << (bit % 8));
        // The offset inside the byte cycles through 0, 6, 4 and 2. At 0 and 2 the six bits fit; at
        // 6 only two fit and four go to the next byte, at 4 the split is four and two.
        if (bit % 8 > 2) {
            bytes[bit / 8 + 1] |= static_cast<std::uint8_t>(code >> (8 - bit % 8));
        }
    }
    // A last byte holding only two code bits has its six spare bits set, so the reader can tell it
    // from a byte that starts another code.
    if (numBits % 8 == 2) {
        bytes.back() |= 0xfc;
    }
    return bytes;
}

std::string NetworkMessageFrame::DecodeSixBit(std::span<const std::uint8_t> bytes) {
    const std::size_t numBits = bytes.size() * 8;
    std::size_t numChars = numBits / 6;
    // Three bytes can hold 3 or 4 characters. A last byte of 252 or more has its upper six bits
    // set, which is the filler EncodeSixBit leaves after 3 characters, so the fourth is not
    // counted.
    if (numBits % 6 == 0 && !bytes.empty() && bytes.back() > 251) {
        --numChars;
    }
    std::string text;
    text.reserve(numChars);
    for (std::size_t i = 0; i < numChars; ++i) {
        const std::size_t bit = i * 6;
        std::uint32_t code = bytes[bit / 8] >> (bit % 8);
        // Mirrors the split in EncodeSixBit: the missing high bits are the low bits of the next
        // byte. Bits of the neighbouring code that come along are masked off below.
        if (bit % 8 > 2) {
            code |= static_cast<std::uint32_t>(bytes[bit / 8 + 1]) << (8 - bit % 8);
        }
        text += SixBitChar(static_cast<std::uint8_t>(code & 0x3f));
    }
    return text;
}

// Fails for any character outside the set and for every text ending in '_', since the packing
// drops that one. The empty text passes.
bool NetworkMessageFrame::SixBitRoundTrips(std::string_view text) {
    return DecodeSixBit(EncodeSixBit(text)) == text;
}

std::optional<NetworkMessageFrame::Payload> NetworkMessageFrame::MakeTextPayload(
    const std::vector<std::string>& fields) {
    Payload payload;
    payload.m_Kind = EPayloadKind::eText;
    payload.m_Text = JoinFields(fields);
    if (!IsAscii(payload.m_Text)) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> bytes = AsBytes(payload.m_Text);
    payload.m_Bytes.assign(bytes.begin(), bytes.end());
    return payload;
}

std::optional<NetworkMessageFrame::Payload> NetworkMessageFrame::MakeTypedPayload(
    const std::vector<std::string>& fields, std::string_view formatString) {
    // The format needs exactly one code per field, which also keeps formatString[i] in range in
    // the loop. The upper limit lets the count fit its single byte.
    if (fields.size() != formatString.size() || fields.size() > d_MaxTypedFields) {
        return std::nullopt;
    }
    ByteWriter writer;
    writer.WriteU8(static_cast<std::uint8_t>(fields.size()));
    // All codes go first and the values follow in the same order. Fields "true" and "hi" with
    // format "bt" become 2, 'b', 't', 1, 2, 'h', 'i'.
    writer.WriteBytes(AsBytes(formatString));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string& field = fields[i];
        switch (formatString[i]) {
            case '6': {
                if (!SixBitRoundTrips(field)) {
                    return std::nullopt;
                }
                const Bytes packed = EncodeSixBit(field);
                // The limit is on packed bytes, not characters: 255 bytes hold 2040 bits, so up to
                // 340 characters fit.
                if (packed.size() > d_MaxTypedFieldBytes) {
                    return std::nullopt;
                }
                writer.WriteU8(static_cast<std::uint8_t>(packed.size()));
                writer.WriteBytes(packed);
                break;
            }
            case 'b':
                // Any other text, the empty one included, is sent as 0 and arrives as "False";
                // this code never rejects a field.
                writer.WriteU8(field == "True" || field == "true" ? 1 : 0);
                break;
            case 'f': {
                const std::optional<float> value = NumberText::ParseFloat(field);
                if (!value) {
                    return std::nullopt;
                }
                writer.WriteF32(*value);
                break;
            }
            case 'i': {
                const std::optional<std::int32_t> value = NumberText::ParseInt(field);
                if (!value) {
                    return std::nullopt;
                }
                writer.WriteI32(*value);
                break;
            }
            case 't':
                if (!IsAscii(field) || field.size() > d_MaxTypedFieldBytes) {
                    return std::nullopt;
                }
                writer.WriteU8(static_cast<std::uint8_t>(field.size()));
                writer.WriteBytes(AsBytes(field));
                break;
            default:
                return std::nullopt;
        }
    }
    Payload payload;
    payload.m_Kind = EPayloadKind::eTypedFields;
    payload.m_Bytes = writer.TakeBytes();
    // The receiver's text, by the receiver's own reading.
    std::optional<std::vector<std::string>> received = ReadTypedFields(payload.m_Bytes);
    // Hashing the input fields instead would not match when a value changes its spelling on the
    // way: "true" goes in, but the receiver rebuilds and hashes "True".
    if (!received) {
        return std::nullopt;
    }
    payload.m_Text = JoinFields(*received);
    return payload;
}

std::optional<NetworkMessageFrame::Payload> NetworkMessageFrame::MakeCommandPayload(
    std::string_view command, std::span<const std::uint8_t> data) {
    // Only the command must be ASCII, as it is the text of this payload; the data may hold any
    // bytes.
    if (!IsAscii(command)) {
        return std::nullopt;
    }
    ByteWriter writer;
    WriteLibraryString(writer, command);
    writer.WriteBytes(data);
    Payload payload;
    payload.m_Kind = EPayloadKind::eCommandAndBytes;
    payload.m_Bytes = writer.TakeBytes();
    payload.m_Text = std::string(command);
    return payload;
}

std::optional<std::vector<std::string>> NetworkMessageFrame::ReadTypedFields(
    std::span<const std::uint8_t> bytes) {
    ByteReader reader(bytes);
    const std::size_t numFields = reader.ReadU8();
    // This span points into the input while the reader moves on to the values, so codes and values
    // are walked side by side.
    const std::span<const std::uint8_t> format = reader.ReadBytes(numFields);
    if (reader.Failed()) {
        return std::nullopt;
    }
    std::vector<std::string> fields;
    fields.reserve(numFields);
    for (const std::uint8_t code : format) {
        switch (code) {
            case '6':
            case 't': {
                const std::size_t length = reader.ReadU8();
                const std::span<const std::uint8_t> field = reader.ReadBytes(length);
                // Checked before the bytes are used, so a field cut short by the end of the input
                // is not turned into a shorter text.
                if (reader.Failed()) {
                    return std::nullopt;
                }
                fields.push_back(code == '6' ? DecodeSixBit(field) : std::string(AsText(field)));
                break;
            }
            case 'b':
                fields.emplace_back(reader.ReadU8() == 1 ? "True" : "False");
                break;
            case 'f':
                fields.push_back(NumberText::FormatG9(reader.ReadF32()));
                break;
            case 'i':
                fields.push_back(std::to_string(reader.ReadI32()));
                break;
            default:
                return std::nullopt;
        }
        // Covers the fixed-size codes above, whose value is pushed before the check; the partly
        // filled list is dropped on failure.
        if (reader.Failed()) {
            return std::nullopt;
        }
    }
    // Bytes left after the last field mean that format and values do not belong together, so the
    // whole payload is refused.
    if (!reader.AtEnd()) {
        return std::nullopt;
    }
    return fields;
}

Bytes NetworkMessageFrame::BuildOutgoing(ERoute route, std::int32_t sendOrder, const Payload& payload) {
    ByteWriter writer;
    writer.WriteU8(static_cast<std::uint8_t>(route));
    writer.WriteI32(sendOrder);
    writer.WriteU8(static_cast<std::uint8_t>(payload.m_Kind));
    // The hash takes the send order as unsigned, so -1 is hashed as "4294967295". A reader has to
    // convert m_SendOrder the same way before comparing.
    WriteLibraryString(writer, Hash(static_cast<std::uint32_t>(sendOrder), payload.m_Text));
    writer.WriteBytes(payload.m_Bytes);
    return writer.TakeBytes();
}

std::optional<NetworkMessageFrame::Outgoing> NetworkMessageFrame::ReadOutgoing(
    std::span<const std::uint8_t> frame) {
    ByteReader reader(frame);
    Outgoing message;
    const std::uint8_t route = reader.ReadU8();
    message.m_SendOrder = reader.ReadI32();
    const std::uint8_t kind = reader.ReadU8();
    // One failure check serves the three reads above, and it comes before the casts to the enums.
    // Six-bit text is accepted only in the server's direction, and no Make function here produces
    // it.
    if (reader.Failed() || route > 1 || !IsKnownKind(kind) ||
        kind == static_cast<std::uint8_t>(EPayloadKind::eSixBitText)) {
        return std::nullopt;
    }
    message.m_Route = static_cast<ERoute>(route);
    message.m_Payload.m_Kind = static_cast<EPayloadKind>(kind);
    std::optional<std::string> hash = ReadLibraryString(reader);
    if (!hash) {
        return std::nullopt;
    }
    message.m_Hash = std::move(*hash);
    const std::span<const std::uint8_t> payload = reader.ReadBytes(reader.Remaining());
    message.m_Payload.m_Bytes.assign(payload.begin(), payload.end());
    // The raw bytes stay in m_Payload.m_Bytes next to the decoded text. Compression is passed as
    // false because this direction has no flags byte to announce it.
    if (!ReadPayload(message.m_Payload.m_Kind, payload, false, message.m_Payload.m_Text, message.m_Data)) {
        return std::nullopt;
    }
    return message;
}

// The payload is taken from payloadBytes alone; m_Text and m_Data of the message are not written.
// The caller must pass bytes that already match m_Kind and, for compressed text, the packed form.
Bytes NetworkMessageFrame::BuildIncoming(const Incoming& message,
                                         std::span<const std::uint8_t> payloadBytes) {
    ByteWriter writer;
    std::uint8_t flags = 0;
    if (message.m_Relayed) {
        flags |= d_FlagRelayed;
    }
    if (message.m_Compressed) {
        flags |= d_FlagCompressed;
    }
    writer.WriteU8(flags);
    writer.WriteU32(message.m_HashCount);
    // The relay order is present only under its flag, so the payload offset varies: with an
    // 8-character hash it starts at byte 15, or at byte 19 when relayed.
    if (message.m_Relayed) {
        writer.WriteU32(message.m_RelayOrder);
    }
    writer.WriteU8(static_cast<std::uint8_t>(message.m_Kind));
    WriteLibraryString(writer, message.m_Hash);
    writer.WriteBytes(payloadBytes);
    return writer.TakeBytes();
}

std::optional<NetworkMessageFrame::Incoming> NetworkMessageFrame::ReadIncoming(
    std::span<const std::uint8_t> frame) {
    ByteReader reader(frame);
    Incoming message;
    const std::uint8_t flags = reader.ReadU8();
    message.m_Relayed = (flags & d_FlagRelayed) != 0;
    message.m_Compressed = (flags & d_FlagCompressed) != 0;
    message.m_HashCount = reader.ReadU32();
    // Must follow the same condition as BuildIncoming, or every later field is read four bytes
    // off. Without the flag m_RelayOrder stays 0.
    if (message.m_Relayed) {
        message.m_RelayOrder = reader.ReadU32();
    }
    const std::uint8_t kind = reader.ReadU8();
    // Checked after the optional field, so a frame that ends anywhere in the header is refused
    // here.
    if (reader.Failed() || !IsKnownKind(kind)) {
        return std::nullopt;
    }
    message.m_Kind = static_cast<EPayloadKind>(kind);
    std::optional<std::string> hash = ReadLibraryString(reader);
    if (!hash) {
        return std::nullopt;
    }
    message.m_Hash = std::move(*hash);
    const std::span<const std::uint8_t> payload = reader.ReadBytes(reader.Remaining());
    // The compressed flag changes the reading of plain text only. For other kinds it is still
    // reported in m_Compressed, but their bytes are read as they stand.
    if (!ReadPayload(message.m_Kind, payload, message.m_Compressed && message.m_Kind == EPayloadKind::eText,
                     message.m_Text, message.m_Data)) {
        return std::nullopt;
    }
    return message;
}

}  // namespace zp
