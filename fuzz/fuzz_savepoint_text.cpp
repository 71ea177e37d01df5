// The save-point decoder on arbitrary stored texts (the "_Data" value is user-editable): it never crashes
// or throws, and whatever it accepts is a consistent record that encodes back to a text it accepts again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "profile/store/SavePointManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto record = zp::SavePointManager::DecodeStoredText(text);
    if (record) {
        if (!record->IsConsistent()) {
            std::abort();
        }
        const auto again = zp::SavePointManager::EncodeStoredText(*record);
        if (!again || zp::SavePointManager::DecodeStoredText(*again) != record) {
            std::abort();
        }
    }
    return 0;
}
