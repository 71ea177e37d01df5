/*
 * Keeps preferences in a sorted map in memory, behind the backend calls the base store makes.
 * Reads copy a value out and a change set is applied in place, all under the map's own mutex, so
 * Size can be called without the base store's lock.
 */
#include "platform/prefs/MemoryPrefStore.h"

namespace zp {

std::size_t MemoryPrefStore::Size() const {
    std::lock_guard<std::mutex> lock(m_ValuesMutex);
    return m_Values.size();
}

std::optional<PrefStore::Value> MemoryPrefStore::ReadValue(std::string_view key,
                                                           std::string& /*error*/) const {
    std::lock_guard<std::mutex> lock(m_ValuesMutex);
    auto it = m_Values.find(key);
    if (it == m_Values.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool MemoryPrefStore::ApplyChanges(const ChangeSet& changes, std::string& /*error*/) {
    std::lock_guard<std::mutex> lock(m_ValuesMutex);
    if (changes.m_ClearAll) {
        m_Values.clear();
    }
    for (const Change& change : changes.m_Changes) {
        // An empty value asks for a delete; deleting an absent key is no error.
        if (change.m_Value) {
            m_Values.insert_or_assign(change.m_Key, *change.m_Value);
        } else if (auto it = m_Values.find(change.m_Key); it != m_Values.end()) {
            m_Values.erase(it);
        }
    }
    return true;
}

bool MemoryPrefStore::Flush(std::string& /*error*/) {
    return true;
}

}  // namespace zp
