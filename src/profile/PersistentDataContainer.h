// The player's profile: typed values in the platform's preference store, each with a checksum,
// addressed by thread name, value name and player number. The root object makes the one instance
// (Engine::ms_PersistentDataContainer) and registers its own keys.
// Built so far: the key registry (SetPersistentDataFields, SetPersistentDataField, DoesKeyExist),
// which writes nothing to the store. The profile store issue completes the class: the start-up
// check, typed reads and writes with checksums, post-start registration and the reset.
#pragma once

#include <string>
#include <vector>

namespace zp {

class PersistentDataContainer {
public:
    // One registered key.
    struct PersistentDataCheckSumEntry {
        // A single value (m_MaxNumPlayers -1).
        PersistentDataCheckSumEntry(std::string threadName, std::string name, std::string type,
                                    std::string defaultValue, bool forceSetToDefault);
        // n per-player values 0 to n-1 (-1 for a single value).
        PersistentDataCheckSumEntry(std::string threadName, std::string name, int maxNumPlayers,
                                    std::string type, std::vector<std::string> defaultValues,
                                    bool forceSetToDefault);

        std::string m_ThreadName;
        std::string m_Name;
        int m_NameLength = 0;  // characters of m_Name, compared before the names
        int m_MaxNumPlayers = -1;
        std::string m_MaxNumPlayersStr;
        std::string m_Type;
        std::vector<std::string> m_DefaultValues;
        bool m_ForceSetToDefault = false;
    };

    PersistentDataContainer() = default;

    // Appends, in order, each entry whose thread, name and player count are not registered yet
    // (the type is not compared). Writes nothing to the store.
    void SetPersistentDataFields(const std::vector<PersistentDataCheckSumEntry>& entries);
    void SetPersistentDataField(const PersistentDataCheckSumEntry& entry);
    // The registry holds an entry with this thread, name, type and player count.
    bool DoesKeyExist(const std::string& threadName, const std::string& name, const std::string& type,
                      int maxNumPlayers) const;

    const std::vector<PersistentDataCheckSumEntry>& GetAllEntries() const { return m_AllEntries; }

private:
    const PersistentDataCheckSumEntry* Find(const std::string& threadName, const std::string& name,
                                            int maxNumPlayers) const;

    bool m_InitialisedFlag = false;
    std::vector<PersistentDataCheckSumEntry> m_AllEntries;
};

}  // namespace zp
