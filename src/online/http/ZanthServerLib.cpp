/*
 * Checks keys, vectors and offsets before handing the AES work to the platform class, and reports
 * failure as an empty optional. Both decipher operations need a usable default vector from the
 * settings, while enciphering needs it only when the caller gives none.
 */
#include "online/http/ZanthServerLib.h"

#include "app/globals/GameSettings.h"
#include "platform/codec/Utf16.h"
#include "platform/crypto/Aes.h"
#include "platform/log/Log.h"

namespace zp {
namespace {

bool CheckedDefaultIv(std::string& iv) {
    iv = ZanthServerLib::EncryptDecrypt::DefaultIv();
    if (iv.size() != Aes::d_IvSize) {
        Log::Warning("AES text: the default initialisation vector setting is not 16 bytes");
        return false;
    }
    return true;
}

}  // namespace

std::string ZanthServerLib::EncryptDecrypt::DefaultIv() {
    return GameSettings::AesDefaultIv();
}

std::optional<std::string> ZanthServerLib::EncryptDecrypt::EncryptBase64(std::string_view plainText,
                                                                         std::string_view key,
                                                                         std::optional<std::string_view> iv) {
    if (!Aes::IsValidKeySize(key.size())) {
        return std::nullopt;
    }
    std::string defaultIv;
    // The setting is read only when no vector was given, so a wrong default does not stop callers
    // who bring their own.
    if (!iv && !CheckedDefaultIv(defaultIv)) {
        return std::nullopt;
    }
    // This view may point into defaultIv, which therefore has to live until the call below has
    // finished.
    const std::string_view vector = iv ? *iv : std::string_view(defaultIv);
    return Aes::EncryptToText(Aes::BytesOf(key), Aes::BytesOf(vector), Aes::BytesOf(plainText),
                              iv.has_value());
}

std::optional<std::string> ZanthServerLib::EncryptDecrypt::DecryptBase64(std::string_view encryptedDataBase64,
                                                                         std::string_view key) {
    if (!Aes::IsValidKeySize(key.size())) {
        return std::nullopt;
    }
    std::string defaultIv;
    // The default vector must be valid even for a text that carries its own, since it is handed
    // over in either case.
    if (!CheckedDefaultIv(defaultIv)) {
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> plain =
        Aes::DecryptFromText(Aes::BytesOf(key), Aes::BytesOf(defaultIv), encryptedDataBase64);
    if (!plain || plain->empty()) {
        return std::nullopt;
    }
    std::string_view text(reinterpret_cast<const char*>(plain->data()), plain->size());
    // Without a line break find_first_of gives npos and the whole text is kept. A plain text that
    // starts with a line break yields an empty string, not a missing result.
    text = text.substr(0, text.find_first_of("\r\n"));
    // Bytes that are not UTF-8 become U+FFFD, as a UTF-8 text reader would give them.
    return Utf16::FromUtf16(Utf16::ToUtf16(text));
}

std::optional<std::vector<uint8_t>> ZanthServerLib::EncryptDecrypt::DecryptBytes(
    std::span<const uint8_t> encryptedData, std::string_view key, int offsetIntoEncryptedData) {
    // The sign is tested before the cast, which would turn a negative offset into a huge size. An
    // offset equal to the size passes and hands on an empty span.
    if (!Aes::IsValidKeySize(key.size()) || offsetIntoEncryptedData < 0 ||
        static_cast<std::size_t>(offsetIntoEncryptedData) > encryptedData.size()) {
        return std::nullopt;
    }
    std::string defaultIv;
    if (!CheckedDefaultIv(defaultIv)) {
        return std::nullopt;
    }
    return Aes::DecryptCbc(Aes::BytesOf(key), Aes::BytesOf(defaultIv),
                           encryptedData.subspan(static_cast<std::size_t>(offsetIntoEncryptedData)));
}

}  // namespace zp
