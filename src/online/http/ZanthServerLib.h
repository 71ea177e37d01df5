// The AES text helper shared with the servers: short texts to AES-CBC cipher texts written as Base64 (with
// the initialisation vector appended after "::" when the caller chose one) and back, and byte payloads
// deciphered with the default vector. Static and stateless; every call is independent.
//
// Keys are texts of 16 or 32 bytes (ASCII characters), giving AES-128 or AES-256. No operation throws:
// a bad key, a vector of the wrong size, text that is not Base64, a wrong key or bad padding all give
// std::nullopt, so callers inside frame steps treat the text as not available.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class ZanthServerLib {
public:
    class EncryptDecrypt {
    public:
        // Base64 of the cipher of plainText's UTF-8 bytes; the vector is iv's bytes when given (then the
        // text ends with "::" + Base64(iv)), else the default vector. Nothing for a key that is not 16 or
        // 32 bytes or an iv that is not 16 bytes.
        [[nodiscard]] static std::optional<std::string> EncryptBase64(
            std::string_view plainText, std::string_view key,
            std::optional<std::string_view> iv = std::nullopt);

        // The first line (up to a carriage return or line feed) of the deciphered UTF-8 text; the vector
        // comes from the text after "::" when there is one, else the default. Nothing when the plain text
        // is empty or anything fails. Invalid UTF-8 in the plain text reads as U+FFFD.
        [[nodiscard]] static std::optional<std::string> DecryptBase64(std::string_view encryptedDataBase64,
                                                                      std::string_view key);

        // The plain bytes of encryptedData from offsetIntoEncryptedData on, deciphered with the default
        // vector; nothing on any failure (including an offset outside the data).
        [[nodiscard]] static std::optional<std::vector<uint8_t>> DecryptBytes(
            std::span<const uint8_t> encryptedData, std::string_view key, int offsetIntoEncryptedData);

        // The default initialisation vector (a setting shared with the servers).
        static std::string DefaultIv();
    };
};

}  // namespace zp
