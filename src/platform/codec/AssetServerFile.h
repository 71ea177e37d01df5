// The asset-server file format, shared by the game (which checks and deciphers downloads) and the
// local web server (which packs them): 8 header bytes, the MD5 of a 16-byte digest constant followed
// by the cipher bytes, then the payload enciphered with AES-CBC-PKCS7. The digest only detects damage
// in transit; it proves nothing about who wrote the file. Static and stateless.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zp {

class AssetServerFile {
public:
    static constexpr std::array<uint8_t, 8> d_AssetServerHeader = {0x63, 0x7B, 0x15, 0x23,
                                                                   0x4B, 0x27, 0xFF, 0xFE};
    static constexpr std::size_t d_MD5HashLength = 16;
    static constexpr std::size_t d_PayloadOffset = d_AssetServerHeader.size() + d_MD5HashLength;
    static constexpr std::size_t d_HashKeyLength = 16;

    // Why a body was refused.
    enum class ECheckResult { eOk = 0, eTooShort = 1, eBadHeader = 2, eBadDigest = 3, eBadHashKey = 4 };

    // The file for a payload: nothing when the key, vector or digest constant have the wrong size or
    // the cipher fails.
    static std::optional<std::vector<uint8_t>> Pack(std::span<const uint8_t> payload, std::string_view key,
                                                    std::string_view iv, std::string_view hashKey);
    // Header and digest of a downloaded body; the cipher then starts at d_PayloadOffset.
    static ECheckResult Check(std::span<const uint8_t> body, std::string_view hashKey);
};

}  // namespace zp
