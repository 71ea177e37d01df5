// One registered key of the profile store: thread, name, type, how many values it holds (one, or
// one per player) and the default text of each, and whether every start-up writes it back to its
// default. A plain value record; the profile store keeps the registry of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class PersistentDataCheckSumEntry {
public:
    // The four value types, by the texts the profile stores them under.
    enum class EValueType { eString, eInt, eLong, eBool };

    static constexpr std::string_view d_TypeString = "String";
    static constexpr std::string_view d_TypeInt = "Int";
    static constexpr std::string_view d_TypeLong = "Long";
    static constexpr std::string_view d_TypeBool = "Bool";

    // A single value (m_MaxNumPlayers -1).
    PersistentDataCheckSumEntry(std::string threadName, std::string name, std::string type,
                                std::string defaultValue, bool forceSetToDefault);
    // Any size: maxNumPlayers -1 for a single value (one default), n > 0 for n per-player values.
    PersistentDataCheckSumEntry(std::string threadName, std::string name, int maxNumPlayers, std::string type,
                                std::vector<std::string> defaultValues, bool forceSetToDefault);

    // The type named by a text, or nothing for an unknown text.
    static std::optional<EValueType> ParseType(std::string_view type);
    // The type of this entry; an unknown type text counts as "String".
    EValueType GetValueType() const;
    // The player numbers of the entry's values: {-1} for a single value, else 0 to n-1.
    std::vector<int> PlayerNumbers() const;
    // The default text of the value of a player number (-1 for a single value); empty when the
    // entry holds fewer defaults than values.
    const std::string& DefaultFor(int playerNum) const;
    // Same thread and name, compared by length first.
    bool SameThreadAndName(std::string_view threadName, std::string_view name) const;

    std::string m_ThreadName;
    std::string m_Name;
    int m_NameLength = 0;  // UTF-16 code units of m_Name
    int m_MaxNumPlayers = -1;
    std::string m_MaxNumPlayersStr;
    std::string m_Type;
    std::vector<std::string> m_DefaultValues;
    bool m_ForceSetToDefault = false;
};

}  // namespace zp
