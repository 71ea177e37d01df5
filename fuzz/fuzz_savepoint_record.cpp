// The save-point decoder past the cipher: arbitrary record bytes, Base64-encoded and enciphered with the
// save-point key as a genuine save would be, so the fuzzer reaches the record reader and the checks after
// it. An accepted record must be the only encoding of itself (its bytes encode back exactly).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "app/globals/GameSettings.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "profile/store/SavePointManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const std::string ms_Key = zp::GameSettings::SavePointKey();
    static const std::string ms_Iv = zp::GameSettings::AesDefaultIv();
    const std::span<const uint8_t> bytes(data, size);
    const std::string plain = zp::Base64::Encode(bytes);
    const auto stored = zp::Aes::EncryptToText(zp::Aes::BytesOf(ms_Key), zp::Aes::BytesOf(ms_Iv),
                                               zp::Aes::BytesOf(plain), false);
    if (!stored) {
        std::abort();
    }
    const auto record = zp::SavePointManager::DecodeStoredText(*stored);
    if (record) {
        const auto encoded = zp::EncodeRecord(*record);
        if (!encoded || !std::equal(encoded->begin(), encoded->end(), bytes.begin(), bytes.end())) {
            std::abort();
        }
    }
    return 0;
}
