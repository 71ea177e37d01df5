/*
 * Keeps a list of registered keys in memory, in the order they were added. Thread name, value name
 * and player count together identify an entry, and both adding and checking go through the one
 * look-up that compares them. The first entry with an identity stays; a later one is dropped,
 * whatever its type or defaults.
 */
#include "profile/PersistentDataContainer.h"

#include "platform/codec/Utf16.h"

namespace zp {

PersistentDataContainer::PersistentDataCheckSumEntry::PersistentDataCheckSumEntry(std::string threadName,
                                                                                  std::string name,
                                                                                  std::string type,
                                                                                  std::string defaultValue,
                                                                                  bool forceSetToDefault)
    : PersistentDataCheckSumEntry(std::move(threadName), std::move(name), -1, std::move(type),
                                  std::vector<std::string>{std::move(defaultValue)}, forceSetToDefault) {}

PersistentDataContainer::PersistentDataCheckSumEntry::PersistentDataCheckSumEntry(
    std::string threadName, std::string name, int maxNumPlayers, std::string type,
    std::vector<std::string> defaultValues, bool forceSetToDefault)
    : m_ThreadName(std::move(threadName)),
      m_Name(std::move(name)),
      m_MaxNumPlayers(maxNumPlayers),
      m_MaxNumPlayersStr(std::to_string(maxNumPlayers)),
      m_Type(std::move(type)),
      m_DefaultValues(std::move(defaultValues)),
      m_ForceSetToDefault(forceSetToDefault) {
    // Counted in UTF-16 units, so a character outside the basic plane counts as two. It must read
    // m_Name, as the parameter has been moved from.
    m_NameLength = static_cast<int>(Utf16::Length(m_Name));
}

const PersistentDataContainer::PersistentDataCheckSumEntry* PersistentDataContainer::Find(
    const std::string& threadName, const std::string& name, int maxNumPlayers) const {
    for (const auto& entry : m_AllEntries) {
        if (entry.m_MaxNumPlayers == maxNumPlayers && entry.m_Name == name &&
            entry.m_ThreadName == threadName) {
            // Points into the vector, so a later push_back may invalidate it; use it at once and
            // do not keep it.
            return &entry;
        }
    }
    return nullptr;
}

void PersistentDataContainer::SetPersistentDataFields(
    const std::vector<PersistentDataCheckSumEntry>& entries) {
    // Each entry is looked up after the one before it was added, so duplicates within the list are
    // dropped as well.
    for (const auto& entry : entries) {
        SetPersistentDataField(entry);
    }
}

void PersistentDataContainer::SetPersistentDataField(const PersistentDataCheckSumEntry& entry) {
    if (Find(entry.m_ThreadName, entry.m_Name, entry.m_MaxNumPlayers) == nullptr) {
        m_AllEntries.push_back(entry);
    }
}

bool PersistentDataContainer::DoesKeyExist(const std::string& threadName, const std::string& name,
                                           const std::string& type, int maxNumPlayers) const {
    const PersistentDataCheckSumEntry* entry = Find(threadName, name, maxNumPlayers);
    // Find ignores the type, so a key registered as "Int" answers false for "String", yet still
    // blocks a second registration as "String".
    return entry != nullptr && entry->m_Type == type;
}

}  // namespace zp
