#include "platform/codec/Lz4Block.h"

#include <lz4.h>

#include <climits>

namespace zp {

std::size_t Lz4Block::MaxDecodedSizeFor(std::size_t blockSize) {
    // A sequence costs at least one token byte; every further length byte adds at most 255 bytes of output.
    // 255 per input byte plus a small allowance is a safe upper bound for any valid block.
    constexpr std::size_t d_MaxRatio = 255;
    constexpr std::size_t d_Allowance = 16;
    if (blockSize > (SIZE_MAX - d_Allowance) / d_MaxRatio) {
        return SIZE_MAX;
    }
    return blockSize * d_MaxRatio + d_Allowance;
}

std::optional<Lz4Block::Bytes> Lz4Block::Decode(std::span<const uint8_t> block, std::size_t decodedSize,
                                                std::size_t maxDecodedSize) {
    if (decodedSize > maxDecodedSize || decodedSize > static_cast<std::size_t>(INT_MAX) ||
        block.size() > static_cast<std::size_t>(INT_MAX) || block.empty() ||
        decodedSize > MaxDecodedSizeFor(block.size())) {
        return std::nullopt;
    }
    Bytes output(decodedSize);
    // The decoder wants valid pointers even for an empty output.
    char noOutput = 0;
    char* destination = decodedSize == 0 ? &noOutput : reinterpret_cast<char*>(output.data());
    const int decoded = LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()), destination,
                                            static_cast<int>(block.size()), static_cast<int>(decodedSize));
    if (decoded < 0 || static_cast<std::size_t>(decoded) != decodedSize) {
        return std::nullopt;
    }
    return output;
}

std::optional<Lz4Block::Bytes> Lz4Block::Encode(std::span<const uint8_t> data) {
    if (data.size() > static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE)) {
        return std::nullopt;
    }
    const int bound = LZ4_compressBound(static_cast<int>(data.size()));
    Bytes block(static_cast<std::size_t>(bound));
    const char noInput = 0;
    const char* source = data.empty() ? &noInput : reinterpret_cast<const char*>(data.data());
    const int written = LZ4_compress_default(source, reinterpret_cast<char*>(block.data()),
                                             static_cast<int>(data.size()), bound);
    if (written <= 0) {
        return std::nullopt;
    }
    block.resize(static_cast<std::size_t>(written));
    return block;
}

}  // namespace zp
