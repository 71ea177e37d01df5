/*
 * Fills a caller's span from OpenSSL's generator, or allocates a vector and fills it the same way.
 */
#include "platform/crypto/SecureRandom.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>

namespace zp {

bool SecureRandom::Fill(std::span<uint8_t> bytes) {
    // RAND_bytes takes an int count, so larger requests go in chunks.
    constexpr std::size_t d_MaxChunk = static_cast<std::size_t>(INT_MAX);
    std::size_t done = 0;
    // An empty span skips the loop and counts as success.
    while (done < bytes.size()) {
        const std::size_t chunk = std::min(bytes.size() - done, d_MaxChunk);
        if (RAND_bytes(bytes.data() + done, static_cast<int>(chunk)) != 1) {
            return false;
        }
        done += chunk;
    }
    return true;
}

std::optional<std::vector<uint8_t>> SecureRandom::Bytes(std::size_t count) {
    std::vector<uint8_t> bytes(count);
    // On failure the vector is dropped, so a partly filled buffer does not reach the caller.
    if (!Fill(bytes)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace zp
