/*
 * Keeps posted strings in a map whose keys outlive their values: reading or erasing empties the
 * entry but leaves it in place until Clear.
 */
#include "platform/scene/CommunicationDataTable.h"

namespace zp {

void CommunicationDataTable::Set(const std::string& key, std::string value) {
    m_Table[key] = std::move(value);
}

std::optional<std::string> CommunicationDataTable::GetOneShot(std::string_view key) {
    const auto it = m_Table.find(key);
    if (it == m_Table.end()) {
        return std::nullopt;
    }
    std::optional<std::string> value = std::move(it->second);
    // A moved-from optional still holds a value, so without this reset a second read would not
    // give nullopt.
    it->second.reset();
    return value;
}

void CommunicationDataTable::Erase(std::string_view key) {
    const auto it = m_Table.find(key);
    if (it != m_Table.end()) {
        it->second.reset();
    }
}

std::optional<std::string> CommunicationDataTable::Peek(std::string_view key) const {
    const auto it = m_Table.find(key);
    return it == m_Table.end() ? std::nullopt : it->second;
}

bool CommunicationDataTable::HasAnyValue() const {
    // The map's size says nothing here, since emptied entries remain.
    for (const auto& [key, value] : m_Table) {
        if (value.has_value()) {
            return true;
        }
    }
    return false;
}

}  // namespace zp
