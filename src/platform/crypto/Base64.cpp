/*
 * Converts between bytes and Base64 text by packing three bytes into a 24-bit group and cutting it
 * into four 6-bit indices, or the reverse. Decoding uses a table built at compile time from the
 * encoder's own alphabet, so the two cannot drift apart. It stops at the first fault and drops the
 * bytes gathered so far.
 */
#include "platform/crypto/Base64.h"

#include <array>

namespace zp {
namespace {

constexpr std::string_view d_Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t d_Invalid = -1;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    table.fill(d_Invalid);
    for (std::size_t i = 0; i < d_Alphabet.size(); ++i) {
        table[static_cast<uint8_t>(d_Alphabet[i])] = static_cast<int8_t>(i);
    }
    return table;
}

constexpr std::array<int8_t, 256> d_DecodeTable = MakeDecodeTable();

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text.push_back(d_Alphabet[(group >> 18) & 0x3F]);
        text.push_back(d_Alphabet[(group >> 12) & 0x3F]);
        text.push_back(d_Alphabet[(group >> 6) & 0x3F]);
        text.push_back(d_Alphabet[group & 0x3F]);
    }
    const std::size_t rest = bytes.size() - i;
    // One byte fills two characters, the second with four zero bits at its end: 0x4D becomes group
    // 0x4D0000, indices 19 and 16, so "TQ==".
    if (rest == 1) {
        const uint32_t group = uint32_t{bytes[i]} << 16;
        text.push_back(d_Alphabet[(group >> 18) & 0x3F]);
        text.push_back(d_Alphabet[(group >> 12) & 0x3F]);
        text.append("==");
    } else if (rest == 2) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
        text.push_back(d_Alphabet[(group >> 18) & 0x3F]);
        text.push_back(d_Alphabet[(group >> 12) & 0x3F]);
        text.push_back(d_Alphabet[(group >> 6) & 0x3F]);
        text.push_back('=');
    }
    return text;
}

std::string Base64::Encode(std::string_view bytes) {
    return Encode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t padHere = last ? padding : 0;
        uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // Padding still shifts the group by six bits, so the decoded bytes sit at the same
            // positions as in a full group.
            if (k >= 4 - padHere) {
                group <<= 6;  // a padding character of the final group
                continue;
            }
            // The cast to uint8_t keeps characters above 0x7F from turning into negative indices
            // where char is signed.
            const int8_t value = d_DecodeTable[static_cast<uint8_t>(text[i + k])];
            if (value == d_Invalid) {
                return std::nullopt;  // includes a "=" anywhere but the end
            }
            group = (group << 6) | static_cast<uint32_t>(value);
        }
        bytes.push_back(static_cast<uint8_t>(group >> 16));
        if (padHere == 2) {
            // "TQ==" gives 0x4D0000 and passes; "TR==" gives 0x4D1000 and is refused. Without this
            // test both would decode to 0x4D, and one value would have several accepted spellings.
            if ((group & 0xFFFF) != 0) {
                return std::nullopt;  // non-zero bits in the unused part
            }
            break;
        }
        bytes.push_back(static_cast<uint8_t>(group >> 8));
        if (padHere == 1) {
            if ((group & 0xFF) != 0) {
                return std::nullopt;
            }
            break;
        }
        bytes.push_back(static_cast<uint8_t>(group));
    }
    return bytes;
}

}  // namespace zp
