/*
 * Hashes bytes with a single OpenSSL call and can render the digest as hex; the text overloads
 * view their characters as bytes and join the same path.
 */
#include "platform/crypto/Md5.h"

#include <openssl/evp.h>

namespace zp {

std::optional<Md5::Digest> Md5::Hash(std::span<const uint8_t> bytes) {
    Digest digest{};
    unsigned int length = 0;
    // The reported length must match the array's 16 bytes, so a digest is handed out only when it
    // was filled completely.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != digest.size()) {
        return std::nullopt;
    }
    return digest;
}

std::optional<Md5::Digest> Md5::Hash(std::string_view bytes) {
    return Hash(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::string> Md5::HexDigest(std::string_view bytes) {
    const std::optional<Digest> digest = Hash(bytes);
    if (!digest) {
        return std::nullopt;
    }
    return ToHex(*digest);
}

std::string Md5::ToHex(const Digest& digest) {
    static constexpr char d_HexDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const uint8_t byte : digest) {
        // The high half goes first, so 0x3F becomes "3f".
        hex.push_back(d_HexDigits[byte >> 4]);
        hex.push_back(d_HexDigits[byte & 0x0F]);
    }
    return hex;
}

}  // namespace zp
