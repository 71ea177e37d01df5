// One raw LZ4 block (no frame header), decoded with liblz4's bounds-checked decoder into exactly the size
// the caller expects, never more than a cap. Static, stateless, thread-safe.
//
// A block can expand at most about 255 times (each token byte can stand for at most 255 more output
// bytes), so a claimed size beyond that bound for the given input is refused before anything is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zp {

class Lz4Block {
public:
    using Bytes = std::vector<uint8_t>;

    // The largest output a block of blockSize bytes can decode to.
    static std::size_t MaxDecodedSizeFor(std::size_t blockSize);

    // The decoded bytes when the block is well formed and decodes to exactly decodedSize bytes, and
    // decodedSize is at most maxDecodedSize; otherwise nothing.
    [[nodiscard]] static std::optional<Bytes> Decode(std::span<const uint8_t> block, std::size_t decodedSize,
                                                     std::size_t maxDecodedSize);

    // One block holding data (for peers, tests and fuzz seeds); nothing when data is too large for LZ4.
    [[nodiscard]] static std::optional<Bytes> Encode(std::span<const uint8_t> data);
};

}  // namespace zp
