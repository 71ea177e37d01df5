// Decompression of network payloads (length prefix and one LZ4 block): round trips, the exact length, and
// a table of malformed payloads that are all refused without allocating what they claim.
#include "profile/device/CompressionUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Stores the length low byte first, since each cast keeps just the lowest 8 bits: a length of 10
// becomes {10, 0, 0, 0}. The length need not match the block, which is how the malformed cases are
// made.
Bytes WithLength(uint32_t length, const Bytes& block) {
    Bytes payload{static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                  static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    payload.insert(payload.end(), block.begin(), block.end());
    return payload;
}

// The LZ4 block of a payload (everything after the length).
Bytes BlockOf(const Bytes& payload) {
    // The payload must hold at least the four length bytes, or the start iterator would lie past
    // its end.
    return Bytes(payload.begin() + 4, payload.end());
}

TEST(CompressionUtilsTest, RoundTripsPayloads) {
    std::string lobbyTable;
    for (int i = 0; i < 500; ++i) {
        // "\x01" stands apart from "1200" because a hex escape takes in every hex digit that
        // follows it. The 500 rows come to 10890 bytes of repetitive text.
        lobbyTable += "Player" + std::to_string(i) + "\x01" + "1200\x01" + "London\n";
    }
    for (const Bytes& data : {Bytes{}, Text("x"), Text(lobbyTable)}) {
        const auto payload = CompressionUtils::Compress(data);
        ASSERT_TRUE(payload);
        // A refused payload gives no value, which compares unequal even to empty data, so the
        // empty case must really decode.
        EXPECT_EQ(CompressionUtils::Decompress(*payload), data) << data.size();
    }
}

TEST(CompressionUtilsTest, LengthTenYieldsExactlyTenBytes) {
    const Bytes data = Text("0123456789");
    const Bytes payload = *CompressionUtils::Compress(data);
    ASSERT_EQ(Bytes(payload.begin(), payload.begin() + 4), (Bytes{10, 0, 0, 0}));
    const auto decoded = CompressionUtils::Decompress(payload);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), 10u);
    EXPECT_EQ(*decoded, data);
}

TEST(CompressionUtilsTest, RefusesMalformedPayloads) {
    // 607 bytes, so the two wrong-length cases below claim 608 and 606 around an otherwise valid
    // block.
    const Bytes data = Text(std::string(300, 'a') + "bcdefgh" + std::string(300, 'i'));
    const Bytes valid = *CompressionUtils::Compress(data);
    const Bytes block = BlockOf(valid);
    const auto size = static_cast<uint32_t>(data.size());

    struct Case {
        const char* m_What;
        Bytes m_Payload;
    };
    // Read as signed 32-bit numbers, 0xFFFFFFF6 is -10 and 0x80000000 is the minimum. Four zero
    // bytes are refused although they claim no data, so even an empty text needs a block after its
    // length.
    const Case cases[] = {
        {"no bytes", {}},
        {"one byte", {10}},
        {"two bytes", {10, 0}},
        {"three bytes", {10, 0, 0}},
        {"a length and no block", {0, 0, 0, 0}},
        {"a negative length", WithLength(0xFFFFFFF6u, block)},
        {"the most negative length", WithLength(0x80000000u, block)},
        {"a length far beyond the data", WithLength(0x7FFFFFFFu, block)},
        {"a length past the cap",
         WithLength(static_cast<uint32_t>(CompressionUtils::d_MaxDecompressedSize + 1), Bytes(100000, 0xFF))},
        {"a truncated block", Bytes(valid.begin(), valid.end() - 3)},
        {"a block that decodes to fewer bytes", WithLength(size + 1, block)},
        {"a block that decodes to more bytes", WithLength(size - 1, block)},
        {"garbage", WithLength(50, Text("\xF0\xFF\xFF\xFF\xFF garbage that is not a block"))},
    };
    for (const auto& testCase : cases) {
        EXPECT_FALSE(CompressionUtils::Decompress(testCase.m_Payload)) << testCase.m_What;
    }
}

}  // namespace
}  // namespace zp
