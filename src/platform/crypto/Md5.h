// MD5 digests (RFC 1321) through OpenSSL, for message-frame checks and password hashes that peers and the
// server already use. Not a security primitive on its own. Stateless; callable from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zp {

class Md5 {
public:
    using Digest = std::array<uint8_t, 16>;

    // The digest of the bytes, or nothing when the crypto library refuses MD5 (for example in FIPS mode).
    static std::optional<Digest> Hash(std::span<const uint8_t> bytes);
    static std::optional<Digest> Hash(std::string_view bytes);

    // 32 lower-case hex digits, two per digest byte in order; nothing when hashing failed.
    static std::optional<std::string> HexDigest(std::string_view bytes);

    static std::string ToHex(const Digest& digest);
};

}  // namespace zp
