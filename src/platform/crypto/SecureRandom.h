// Cryptographically secure random bytes from OpenSSL's RAND_bytes, for request tokens, generated passwords
// and key material. Stateless wrapper; OpenSSL's generator is thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zp {

class SecureRandom {
public:
    // Fills the span; false (and the span's contents unspecified) when the generator fails.
    [[nodiscard]] static bool Fill(std::span<uint8_t> bytes);
    // count fresh bytes, or nothing when the generator fails.
    static std::optional<std::vector<uint8_t>> Bytes(std::size_t count);
};

}  // namespace zp
