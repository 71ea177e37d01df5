/*
 * Describes one key of the profile store and works out what the store needs to walk its values.
 * PlayerNumbers gives the numbers to loop over and DefaultFor takes each of them, so both must
 * agree that -1 stands for a single value. Both constructors end in the same one, which derives
 * the name length and the count text; the fields are public and nothing derives these two again
 * after a change.
 */
#include "profile/store/PersistentDataCheckSumEntry.h"

#include "platform/codec/Utf16.h"

#include <utility>

namespace zp {

PersistentDataCheckSumEntry::PersistentDataCheckSumEntry(std::string threadName, std::string name,
                                                         std::string type, std::string defaultValue,
                                                         bool forceSetToDefault)
    : PersistentDataCheckSumEntry(std::move(threadName), std::move(name), -1, std::move(type),
                                  std::vector<std::string>{std::move(defaultValue)}, forceSetToDefault) {}

// Members are initialised in the order the class declares them, not in the order listed here.
// m_NameLength reads m_Name, so m_Name must stay declared before it.
PersistentDataCheckSumEntry::PersistentDataCheckSumEntry(std::string threadName, std::string name,
                                                         int maxNumPlayers, std::string type,
                                                         std::vector<std::string> defaultValues,
                                                         bool forceSetToDefault)
    : m_ThreadName(std::move(threadName)),
      m_Name(std::move(name)),
      m_NameLength(static_cast<int>(Utf16::Length(m_Name))),
      m_MaxNumPlayers(maxNumPlayers),
      m_MaxNumPlayersStr(std::to_string(maxNumPlayers)),
      m_Type(std::move(type)),
      m_DefaultValues(std::move(defaultValues)),
      m_ForceSetToDefault(forceSetToDefault) {}

// The match is exact, so "int" is no type. ParsePostInitList uses the empty result to drop damaged
// records.
std::optional<PersistentDataCheckSumEntry::EValueType> PersistentDataCheckSumEntry::ParseType(
    std::string_view type) {
    if (type == d_TypeString) {
        return EValueType::eString;
    }
    if (type == d_TypeInt) {
        return EValueType::eInt;
    }
    if (type == d_TypeLong) {
        return EValueType::eLong;
    }
    if (type == d_TypeBool) {
        return EValueType::eBool;
    }
    return std::nullopt;
}

PersistentDataCheckSumEntry::EValueType PersistentDataCheckSumEntry::GetValueType() const {
    return ParseType(m_Type).value_or(EValueType::eString);
}

std::vector<int> PersistentDataCheckSumEntry::PlayerNumbers() const {
    // Zero and every negative count are treated as a single value. A count of 3 gives 0, 1 and 2.
    if (m_MaxNumPlayers <= 0) {
        return {-1};
    }
    std::vector<int> players;
    players.reserve(static_cast<std::size_t>(m_MaxNumPlayers));
    for (int player = 0; player < m_MaxNumPlayers; ++player) {
        players.push_back(player);
    }
    return players;
}

const std::string& PersistentDataCheckSumEntry::DefaultFor(int playerNum) const {
    // The result is a reference, so the empty text must outlive the call.
    static const std::string ms_Empty;
    // Both -1 and player 0 take the first default. With the one default "5" in a two-player entry,
    // player 0 gets "5" and player 1 the empty text.
    const std::size_t index = playerNum < 0 ? 0 : static_cast<std::size_t>(playerNum);
    return index < m_DefaultValues.size() ? m_DefaultValues[index] : ms_Empty;
}

// Type and number of values are left out, so a key registered again in another shape still matches
// its old entry.
bool PersistentDataCheckSumEntry::SameThreadAndName(std::string_view threadName,
                                                    std::string_view name) const {
    return m_Name.size() == name.size() && m_Name == name && m_ThreadName == threadName;
}

}  // namespace zp
