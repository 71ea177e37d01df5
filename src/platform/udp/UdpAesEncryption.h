// The UDP library's AES encryption hook, keyed with a text: AES-256 in CBC mode with PKCS7, the
// key the text's bytes repeated to 32 bytes, the initialisation vector the text's first 16 bytes in
// reverse order. An encrypted message body is the plain body's length in bits (32-bit little-endian)
// followed by the cipher text. One per connection, owned by the link or the server connection that
// agreed the key; stateless once made, so callable from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zp {

class UdpAesEncryption {
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr std::size_t d_KeySize = 32;
    static constexpr std::size_t d_IvSize = 16;

    // Nothing for a key text shorter than the vector.
    static std::optional<UdpAesEncryption> FromKeyText(std::string_view keyText);

    std::optional<Bytes> Encrypt(std::span<const std::uint8_t> plain) const;
    // Nothing for a body that is cut short, does not decipher, or whose plain length differs
    // from the length it states.
    std::optional<Bytes> Decrypt(std::span<const std::uint8_t> body) const;

    const std::array<std::uint8_t, d_KeySize>& GetKey() const { return m_Key; }
    const std::array<std::uint8_t, d_IvSize>& GetIv() const { return m_Iv; }

private:
    UdpAesEncryption() = default;

    std::array<std::uint8_t, d_KeySize> m_Key{};
    std::array<std::uint8_t, d_IvSize> m_Iv{};
};

}  // namespace zp
