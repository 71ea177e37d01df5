/*
 * Converts between plain bytes and a length-prefixed LZ4 block. Compress writes the four length
 * bytes and the block; Decompress checks the prefix and gives the decoder both the claimed length
 * and the cap.
 */
#include "profile/device/CompressionUtils.h"

#include <limits>

#include "platform/codec/Lz4Block.h"

namespace zp {

std::optional<std::vector<uint8_t>> CompressionUtils::Decompress(std::span<const uint8_t> dataToDecompress) {
    if (dataToDecompress.size() < d_LengthPrefixSize) {
        return std::nullopt;
    }
    // Each byte is widened before the shift so that the top one can't run into an int's sign bit.
    // The bytes 2C 01 00 00 give 300.
    const uint32_t raw = uint32_t{dataToDecompress[0]} | (uint32_t{dataToDecompress[1]} << 8) |
                         (uint32_t{dataToDecompress[2]} << 16) | (uint32_t{dataToDecompress[3]} << 24);
    const auto length = static_cast<int32_t>(raw);
    // A negative length would turn into a huge size in the cast below.
    if (length < 0) {
        return std::nullopt;
    }
    return Lz4Block::Decode(dataToDecompress.subspan(d_LengthPrefixSize), static_cast<std::size_t>(length),
                            d_MaxDecompressedSize);
}

std::optional<std::vector<uint8_t>> CompressionUtils::Compress(std::span<const uint8_t> data) {
    // Decompress reads the prefix as signed, so a larger size would come back negative.
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> block = Lz4Block::Encode(data);
    if (!block) {
        return std::nullopt;
    }
    const auto length = static_cast<uint32_t>(data.size());
    std::vector<uint8_t> payload{static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                 static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    payload.insert(payload.end(), block->begin(), block->end());
    return payload;
}

}  // namespace zp
