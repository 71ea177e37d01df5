/*
 * Encrypts message bodies behind a bit-length prefix and reverses this on receipt. FromKeyText
 * derives the key and vector once; Encrypt and Decrypt only read them.
 */
#include "platform/udp/UdpAesEncryption.h"

#include "platform/codec/ByteReader.h"
#include "platform/codec/ByteWriter.h"
#include "platform/crypto/Aes.h"

#include <limits>

namespace zp {

std::optional<UdpAesEncryption> UdpAesEncryption::FromKeyText(std::string_view keyText) {
    // The vector loop below reads 16 bytes of text, and the modulo needs a size above 0.
    if (keyText.size() < d_IvSize) {
        return std::nullopt;
    }
    UdpAesEncryption encryption;
    for (std::size_t i = 0; i < d_KeySize; ++i) {
        // A 20-byte text starts again at key byte 20, so key byte 31 is text byte 11; text beyond
        // 32 bytes is not used.
        encryption.m_Key[i] = static_cast<std::uint8_t>(keyText[i % keyText.size()]);
    }
    for (std::size_t i = 0; i < d_IvSize; ++i) {
        encryption.m_Iv[d_IvSize - 1 - i] = static_cast<std::uint8_t>(keyText[i]);
    }
    return encryption;
}

std::optional<UdpAesEncryption::Bytes> UdpAesEncryption::Encrypt(std::span<const std::uint8_t> plain) const {
    // The prefix counts bits in 32 bits, so 536870911 bytes is the largest length that fits.
    if (plain.size() > std::numeric_limits<std::uint32_t>::max() / 8) {
        return std::nullopt;
    }
    const std::optional<Bytes> cipher = Aes::EncryptCbc(m_Key, m_Iv, plain);
    if (!cipher) {
        return std::nullopt;
    }
    ByteWriter writer;
    writer.WriteU32(static_cast<std::uint32_t>(plain.size() * 8));
    writer.WriteBytes(*cipher);
    return writer.TakeBytes();
}

std::optional<UdpAesEncryption::Bytes> UdpAesEncryption::Decrypt(std::span<const std::uint8_t> body) const {
    ByteReader reader(body);
    const std::uint32_t bits = reader.ReadU32();
    // Checked before subspan(4), which needs a body of at least 4 bytes.
    if (reader.Failed() || bits % 8 != 0) {
        return std::nullopt;
    }
    std::optional<Bytes> plain = Aes::DecryptCbc(m_Key, m_Iv, body.subspan(4));
    if (!plain || plain->size() != bits / 8) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace zp
