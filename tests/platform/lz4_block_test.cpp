// One LZ4 block: round trips, and refusal of any size other than the exact decoded size, of sizes past the
// cap or past what the block could ever expand to, and of malformed blocks.
#include "platform/codec/Lz4Block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::size_t d_Cap = 1u << 20;

Bytes Compressible(std::size_t size) {
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<uint8_t>("pool table "[i % 11]);
    }
    return data;
}

TEST(Lz4BlockTest, RoundTripsCompressibleAndIncompressibleData) {
    Bytes noise(5000);
    uint32_t state = 12345;
    for (auto& byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    for (const Bytes& data : {Bytes{}, Bytes{42}, Compressible(100000), noise}) {
        const auto block = Lz4Block::Encode(data);
        ASSERT_TRUE(block);
        EXPECT_EQ(Lz4Block::Decode(*block, data.size(), d_Cap), data) << data.size();
    }
}

TEST(Lz4BlockTest, RequiresTheExactDecodedSize) {
    const Bytes data = Compressible(1000);
    const Bytes block = *Lz4Block::Encode(data);
    for (std::size_t size : {0u, 1u, 999u, 1001u, 2000u}) {
        EXPECT_FALSE(Lz4Block::Decode(block, size, d_Cap)) << size;
    }
}

TEST(Lz4BlockTest, RefusesSizesPastTheCapOrTheExpansionBound) {
    const Bytes data = Compressible(100000);
    const Bytes block = *Lz4Block::Encode(data);
    EXPECT_FALSE(Lz4Block::Decode(block, data.size(), data.size() - 1));
    EXPECT_TRUE(Lz4Block::Decode(block, data.size(), data.size()));
    // A five-byte block can never expand to a megabyte, whatever it says.
    const Bytes tiny(block.begin(), block.begin() + 5);
    EXPECT_LT(Lz4Block::MaxDecodedSizeFor(tiny.size()), d_Cap);
    EXPECT_FALSE(Lz4Block::Decode(tiny, d_Cap, d_Cap));
}

TEST(Lz4BlockTest, RefusesMalformedBlocks) {
    const Bytes data = Compressible(1000);
    const Bytes block = *Lz4Block::Encode(data);
    EXPECT_FALSE(Lz4Block::Decode({}, 0, d_Cap));
    for (std::size_t keep : {std::size_t{1}, block.size() / 2, block.size() - 1}) {
        EXPECT_FALSE(Lz4Block::Decode(std::span(block).first(keep), data.size(), d_Cap)) << keep;
    }
    // A match whose offset points before the start of the output.
    const Bytes badOffset{0x10, 'a', 0xFF, 0x00, 0x00};
    EXPECT_FALSE(Lz4Block::Decode(badOffset, 20, d_Cap));
}

}  // namespace
}  // namespace zp
