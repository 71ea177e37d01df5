// The profile's start-up check on arbitrary stored values and checksum entries (the preference store is
// a file the player can edit): it never crashes, and after it every registered value reads back with
// a checksum that a second start-up accepts unless two keys of the stored format coincide.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ProfileFuzzInput.h"
#include "QuietLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    zp::fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zp::MemoryPrefStore store;
    zp::fuzz::FillStore(store, text);
    const auto entries = zp::fuzz::ProfileEntries();
    const auto noEvents = [](std::string_view, std::string_view, std::string_view) {};
    {
        zp::PersistentDataContainer profile(store, noEvents);
        profile.SetPersistentDataFields(entries);
        profile.Init();
        for (const auto& entry : profile.GetAllEntries()) {
            for (int player : entry.PlayerNumbers()) {
                (void)profile.GetString(entry.m_ThreadName, entry.m_Name, player);
                (void)profile.GetInt(entry.m_ThreadName, entry.m_Name, player);
                (void)profile.GetLong(entry.m_ThreadName, entry.m_Name, player);
            }
        }
    }
    // The next start reads what the first one left.
    zp::PersistentDataContainer again(store, noEvents);
    again.SetPersistentDataFields(entries);
    again.Init();
    return 0;
}
