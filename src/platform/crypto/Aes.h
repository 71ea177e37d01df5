// AES with a 128-bit block in CBC mode with PKCS7 padding, for 128- and 256-bit keys, on OpenSSL's EVP
// interface; and the AES text form built on it: Base64(cipher), optionally followed by "::" and
// Base64(initialisation vector). Static, stateless, thread-safe.
//
// Every failure (a key that is not 16 or 32 bytes, a vector that is not 16 bytes, a cipher text that is
// empty or not whole blocks, bad padding, text that is not strict Base64) is a miss (std::nullopt); no
// exception leaves these functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class Aes {
public:
    static constexpr std::size_t d_BlockSize = 16;
    static constexpr std::size_t d_IvSize = 16;
    // Between the cipher and the vector in the text form.
    static constexpr std::string_view d_TextIvSeparator = "::";

    using Bytes = std::vector<uint8_t>;

    static bool IsValidKeySize(std::size_t keyBytes) { return keyBytes == 16 || keyBytes == 32; }

    [[nodiscard]] static std::optional<Bytes> EncryptCbc(std::span<const uint8_t> key,
                                                         std::span<const uint8_t> iv,
                                                         std::span<const uint8_t> plain);
    [[nodiscard]] static std::optional<Bytes> DecryptCbc(std::span<const uint8_t> key,
                                                         std::span<const uint8_t> iv,
                                                         std::span<const uint8_t> cipher);

    // Base64(cipher of plain), then "::" + Base64(iv) when appendIv.
    [[nodiscard]] static std::optional<std::string> EncryptToText(std::span<const uint8_t> key,
                                                                  std::span<const uint8_t> iv,
                                                                  std::span<const uint8_t> plain,
                                                                  bool appendIv);
    // The plain bytes of a text form. The text is split at "::": the part before the first one is the
    // cipher; the part after it (up to a further "::", if any) is the vector, else defaultIv is used.
    [[nodiscard]] static std::optional<Bytes> DecryptFromText(std::span<const uint8_t> key,
                                                              std::span<const uint8_t> defaultIv,
                                                              std::string_view text);

    // The bytes of a text, for keys and vectors given as (ASCII) text.
    static std::span<const uint8_t> BytesOf(std::string_view text) {
        return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    }
};

}  // namespace zp
