// The message frame every link message travels in, both ways: route or flags, order counts, payload
// kind, the 8-character order hash and the payload (text, six-bit text, typed fields, command and
// bytes). Static and stateless; the link (NetworkBase) frames what it sends and reads what it gets,
// and the servers and test relays use the other direction of each form.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class NetworkMessageFrame {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Fields of one message travel joined by this character.
    static constexpr char d_SplitChar = '\x01';
    static constexpr std::size_t d_MaxCharsUsedForHash = 217;
    static constexpr std::size_t d_HashLength = 8;
    // The typed form counts fields, and the length of text fields, in one byte.
    static constexpr std::size_t d_MaxTypedFields = 255;
    static constexpr std::size_t d_MaxTypedFieldBytes = 255;
    // A compressed text states its own plain length; nothing larger is ever unpacked.
    static constexpr std::size_t d_MaxPlainTextBytes = 1u << 20;

    enum class ERoute : std::uint8_t { eControl = 0, eRelay = 1 };
    enum class EPayloadKind : std::uint8_t {
        eText = 0,
        eSixBitText = 1,
        eTypedFields = 2,
        eCommandAndBytes = 3
    };
    // Bits of the flags byte of a message from the server.
    static constexpr std::uint8_t d_FlagRelayed = 0x01;
    static constexpr std::uint8_t d_FlagCompressed = 0x02;

    // A payload ready to frame: its kind, its bytes and the text its hash covers.
    struct Payload {
        EPayloadKind m_Kind = EPayloadKind::eText;
        Bytes m_Bytes;
        std::string m_Text;
    };

    // A message as a link sends it to the server; a command message's data in m_Data.
    struct Outgoing {
        ERoute m_Route = ERoute::eControl;
        std::int32_t m_SendOrder = 0;
        std::string m_Hash;
        Payload m_Payload;
        Bytes m_Data;
    };

    // A message as the server delivers it to a link. m_Text is what the hash covers; a command
    // message has its command there and its data in m_Data.
    struct Incoming {
        bool m_Relayed = false;
        bool m_Compressed = false;
        std::uint32_t m_HashCount = 0;
        std::uint32_t m_RelayOrder = 0;
        EPayloadKind m_Kind = EPayloadKind::eText;
        std::string m_Hash;
        std::string m_Text;
        Bytes m_Data;
    };

    static std::string JoinFields(const std::vector<std::string>& fields);
    // Every piece between separators; a text without one is a single field.
    static std::vector<std::string> SplitFields(std::string_view text);

    // Characters 4 to 11 of the lower-case MD5 of the count in decimal followed by the text, cut to
    // its first 217 characters.
    static std::string Hash(std::uint32_t count, std::string_view text);

    // The six-bit packing: A-Z, a-z, 0-9, U+0001 and '_' (other characters pack as 'A'); one
    // trailing '_' is dropped before packing.
    static Bytes EncodeSixBit(std::string_view text);
    static std::string DecodeSixBit(std::span<const std::uint8_t> bytes);
    // Whether the text packs and unpacks to itself.
    static bool SixBitRoundTrips(std::string_view text);

    // The payload forms. Nothing when the fields cannot travel as asked: a character outside ASCII
    // (it would arrive as '?' and fail the hash), a format that does not give one code per field,
    // an unknown code, a number that does not parse, a six-bit field that would not unpack to
    // itself, or a count beyond a byte. The typed form's text is what the receiver rebuilds from
    // the values (float and integer fields in their "G9" text, flags "True"/"False"), so the hash
    // always matches what arrives.
    static std::optional<Payload> MakeTextPayload(const std::vector<std::string>& fields);
    static std::optional<Payload> MakeTypedPayload(const std::vector<std::string>& fields,
                                                   std::string_view formatString);
    static std::optional<Payload> MakeCommandPayload(std::string_view command,
                                                     std::span<const std::uint8_t> data);
    // The field texts of a typed payload's bytes, or nothing when they are malformed.
    static std::optional<std::vector<std::string>> ReadTypedFields(std::span<const std::uint8_t> bytes);

    // Link to server: route, send order, kind, hash over the send order and the text, payload.
    static Bytes BuildOutgoing(ERoute route, std::int32_t sendOrder, const Payload& payload);
    static std::optional<Outgoing> ReadOutgoing(std::span<const std::uint8_t> frame);

    // Server to link. The hash travels as the sender made it (a relayed message's hash count is
    // its sender's send order). A compressed text payload is a 4-byte plain length and one LZ4
    // block. Nothing for a malformed frame, an unknown kind or an oversized compressed text; the
    // hash is checked by the caller (Hash over m_HashCount and m_Text).
    static Bytes BuildIncoming(const Incoming& message, std::span<const std::uint8_t> payloadBytes);
    static std::optional<Incoming> ReadIncoming(std::span<const std::uint8_t> frame);
};

}  // namespace zp
