// Unpacks the compressed payloads of the network link: a signed 32-bit little-endian length of the
// uncompressed data followed by one raw LZ4 block. Static and stateless; the link calls it on the main
// thread for every message body marked compressed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zp {

class CompressionUtils {
public:
    // Larger claimed lengths are refused before anything is allocated.
    static constexpr std::size_t d_MaxDecompressedSize = 16u * 1024u * 1024u;
    static constexpr std::size_t d_LengthPrefixSize = 4;

    // The uncompressed bytes, or nothing when the payload is shorter than its length field, the length is
    // negative or above the cap (or more than the block could ever hold), or the block is malformed or does
    // not decode to exactly that length.
    [[nodiscard]] static std::optional<std::vector<uint8_t>> Decompress(
        std::span<const uint8_t> dataToDecompress);

    // The payload form of data: its length and one LZ4 block (what the peers send; used by tests too).
    [[nodiscard]] static std::optional<std::vector<uint8_t>> Compress(std::span<const uint8_t> data);
};

}  // namespace zp
