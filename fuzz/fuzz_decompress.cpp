// Network payload decompression on arbitrary bytes: never crashes, never reads or writes out of bounds,
// never allocates more than the cap, and whatever it accepts has exactly the length the payload states.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "profile/device/CompressionUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> payload(data, size);
    const auto decoded = zp::CompressionUtils::Decompress(payload);
    if (decoded) {
        const uint32_t stated = uint32_t{data[0]} | (uint32_t{data[1]} << 8) | (uint32_t{data[2]} << 16) |
                                (uint32_t{data[3]} << 24);
        if (decoded->size() != stated || decoded->size() > zp::CompressionUtils::d_MaxDecompressedSize) {
            std::abort();
        }
        // What was accepted compresses and decompresses to the same bytes.
        const auto again = zp::CompressionUtils::Compress(*decoded);
        if (!again || zp::CompressionUtils::Decompress(*again) != decoded) {
            std::abort();
        }
    }
    return 0;
}
