// The AES text reader every downloaded or stored enciphered text goes through, on arbitrary texts and
// byte payloads: it never throws or reads outside its input, and a text it enciphers itself reads
// back as the first line of the plain text (invalid UTF-8 as U+FFFD), or as nothing when the plain
// text is empty. The first byte picks the key size and, for the byte form, the offset into the payload.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ShippedSettings.h"
#include "online/http/ZanthServerLib.h"
#include "platform/codec/Utf16.h"

namespace {

using zp::ZanthServerLib;

constexpr std::string_view d_Key16 = "fuzzKey16Bytes!!";
constexpr std::string_view d_Key32 = "fuzzKey32BytesLongEnoughForAes!!";
constexpr std::string_view d_Iv = "fuzzVector16Byte";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    zp::fuzz::InstallShippedSettings();
    if (size == 0) {
        return 0;
    }
    const std::string_view key = (data[0] & 1) != 0 ? d_Key32 : d_Key16;
    const int offset = data[0] >> 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    (void)ZanthServerLib::EncryptDecrypt::DecryptBase64(text, key);
    (void)ZanthServerLib::EncryptDecrypt::DecryptBytes(std::span<const uint8_t>(data + 1, size - 1), key,
                                                       offset);

    const std::string_view firstLine = text.substr(0, text.find_first_of("\r\n"));
    for (const std::optional<std::string_view> iv :
         {std::optional<std::string_view>(d_Iv), std::optional<std::string_view>()}) {
        const auto cipher = ZanthServerLib::EncryptDecrypt::EncryptBase64(text, key, iv);
        if (!cipher) {
            std::abort();
        }
        const auto plain = ZanthServerLib::EncryptDecrypt::DecryptBase64(*cipher, key);
        if (text.empty() ? plain.has_value() : plain != zp::Utf16::FromUtf16(zp::Utf16::ToUtf16(firstLine))) {
            std::abort();
        }
    }
    return 0;
}
