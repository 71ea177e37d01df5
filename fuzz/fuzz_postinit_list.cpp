// The profile's list of keys registered after start-up ("PDC_PostInit", stored and so editable) on
// arbitrary texts: the parser never crashes, and what it keeps formats back to a text that reads
// back as the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "profile/store/PersistentDataContainer.h"

namespace {

bool SameEntries(const std::vector<zp::PersistentDataCheckSumEntry>& a,
                 const std::vector<zp::PersistentDataCheckSumEntry>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].m_ThreadName != b[i].m_ThreadName || a[i].m_Name != b[i].m_Name ||
            a[i].m_MaxNumPlayers != b[i].m_MaxNumPlayers || a[i].m_Type != b[i].m_Type ||
            a[i].m_DefaultValues != b[i].m_DefaultValues) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto entries = zp::PersistentDataContainer::ParsePostInitList(text);
    const auto again = zp::PersistentDataContainer::ParsePostInitList(
        zp::PersistentDataContainer::FormatPostInitList(entries));
    if (!SameEntries(entries, again)) {
        std::abort();
    }
    return 0;
}
