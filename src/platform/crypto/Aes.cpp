/*
 * Encrypts and decrypts byte spans with AES-CBC; both directions go through one helper that checks
 * sizes, sets up an OpenSSL context and gathers the output. The text functions wrap the byte
 * functions: encryption encodes the cipher in Base64 and may append the vector, while decryption
 * splits the text, decodes its parts and chooses the vector. A failure at any stage travels up as
 * nullopt, so a caller gets the complete result or nothing.
 */
#include "platform/crypto/Aes.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

#include "platform/crypto/Base64.h"

namespace zp {
namespace {

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Tests for 16 alone, so the key size must be checked beforehand: a 24-byte key would land on
// AES-256, which reads 32 bytes.
const EVP_CIPHER* CipherFor(std::size_t keyBytes) {
    return keyBytes == 16 ? EVP_aes_128_cbc() : EVP_aes_256_cbc();
}

// Runs the whole input through one EVP cipher; PKCS7 padding is EVP's default.
std::optional<Aes::Bytes> RunCipher(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                    std::span<const uint8_t> input) {
    if (!Aes::IsValidKeySize(key.size()) || iv.size() != Aes::d_IvSize) {
        return std::nullopt;
    }
    // EVP counts in int and the output can be one block longer than the input, so this bound keeps
    // both the cast length and the total written within INT_MAX.
    if (input.size() > static_cast<std::size_t>(INT_MAX) - Aes::d_BlockSize) {
        return std::nullopt;
    }
    if (!encrypt && (input.empty() || input.size() % Aes::d_BlockSize != 0)) {
        return std::nullopt;
    }
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) {
        return std::nullopt;
    }
    if (EVP_CipherInit_ex(context.get(), CipherFor(key.size()), nullptr, key.data(), iv.data(),
                          encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // Leaves room for the padding block: 16 plain bytes encrypt to 32, and 20 also to 32. The
    // resize at the end trims what was not used.
    Aes::Bytes output(input.size() + Aes::d_BlockSize);
    int written = 0;
    // EVP wants a valid pointer even for no input.
    static const uint8_t d_NoInput = 0;
    const uint8_t* in = input.empty() ? &d_NoInput : input.data();
    if (EVP_CipherUpdate(context.get(), output.data(), &written, in, static_cast<int>(input.size())) != 1) {
        return std::nullopt;
    }
    int finalWritten = 0;
    // Has to write right behind the update's output. When encrypting it emits the padded last
    // block; when decrypting it checks the padding of the block held back and strips it.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) {
        return std::nullopt;  // bad padding on decryption
    }
    output.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
    return output;
}

}  // namespace

std::optional<Aes::Bytes> Aes::EncryptCbc(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                          std::span<const uint8_t> plain) {
    return RunCipher(true, key, iv, plain);
}

std::optional<Aes::Bytes> Aes::DecryptCbc(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                          std::span<const uint8_t> cipher) {
    return RunCipher(false, key, iv, cipher);
}

std::optional<std::string> Aes::EncryptToText(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                              std::span<const uint8_t> plain, bool appendIv) {
    std::optional<Bytes> cipher = EncryptCbc(key, iv, plain);
    if (!cipher) {
        return std::nullopt;
    }
    std::string text = Base64::Encode(*cipher);
    if (appendIv) {
        text.append(d_TextIvSeparator);
        text.append(Base64::Encode(iv));
    }
    return text;
}

std::optional<Aes::Bytes> Aes::DecryptFromText(std::span<const uint8_t> key,
                                               std::span<const uint8_t> defaultIv, std::string_view text) {
    std::string_view cipherText = text;
    std::optional<Bytes> carriedIv;
    // The split is unambiguous because ':' is not in the Base64 alphabet.
    if (const std::size_t split = text.find(d_TextIvSeparator); split != std::string_view::npos) {
        cipherText = text.substr(0, split);
        std::string_view ivText = text.substr(split + d_TextIvSeparator.size());
        if (const std::size_t further = ivText.find(d_TextIvSeparator); further != std::string_view::npos) {
            ivText = ivText.substr(0, further);
        }
        carriedIv = Base64::Decode(ivText);
        // A vector that is present but malformed fails the call instead of falling back to
        // defaultIv. Text ending right after the separator decodes to an empty vector, which the
        // size check in RunCipher then refuses.
        if (!carriedIv) {
            return std::nullopt;
        }
    }
    std::optional<Bytes> cipher = Base64::Decode(cipherText);
    if (!cipher) {
        return std::nullopt;
    }
    return DecryptCbc(key, carriedIv ? std::span<const uint8_t>(*carriedIv) : defaultIv, *cipher);
}

}  // namespace zp
