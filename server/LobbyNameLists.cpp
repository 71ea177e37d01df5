/*
 * Builds the three part lists from comma-separated text, then checks, draws and numbers names made
 * from them. FromText hands out a value only when each list has an entry, and Draw and NameAt
 * depend on that: they subtract one from a list's size or take a remainder by it.
 */
#include "LobbyNameLists.h"

#include "app/utils/ZanthUtils.h"
#include "platform/codec/TextSplit.h"

#include <algorithm>

namespace zp {

std::optional<LobbyNameLists> LobbyNameLists::FromText(std::string_view csvText) {
    LobbyNameLists lists;
    for (const std::string_view line : TextSplit::Lines(csvText)) {
        const std::vector<std::string_view> fields = TextSplit::Split(line, ',');
        // A short line fills just the lists it reaches, and fields past the third are ignored.
        for (std::size_t k = 0; k < lists.m_Lists.size() && k < fields.size(); ++k) {
            const std::string_view part = ZanthUtils::Trim(fields[k]);
            if (!part.empty()) {
                lists.m_Lists[k].emplace_back(part);
            }
        }
    }
    const bool complete = std::none_of(lists.m_Lists.begin(), lists.m_Lists.end(),
                                       [](const std::vector<std::string>& list) { return list.empty(); });
    return complete ? std::optional<LobbyNameLists>(std::move(lists)) : std::nullopt;
}

bool LobbyNameLists::AreAllListed(const Parts& parts) const {
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (std::find(m_Lists[k].begin(), m_Lists[k].end(), parts[k]) == m_Lists[k].end()) {
            return false;
        }
    }
    return true;
}

LobbyNameLists::Parts LobbyNameLists::Draw(std::mt19937& random) const {
    Parts parts;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        std::uniform_int_distribution<std::size_t> pick(0, m_Lists[k].size() - 1);
        parts[k] = m_Lists[k][pick(random)];
    }
    return parts;
}

std::size_t LobbyNameLists::GetNumNames() const {
    return m_Lists[0].size() * m_Lists[1].size() * m_Lists[2].size();
}

LobbyNameLists::Parts LobbyNameLists::NameAt(std::size_t index) const {
    Parts parts;
    // The index is split like a number whose last digit belongs to the last list. With sizes 2, 3
    // and 4, index 17 gives 17 % 4 = 1, then 4 % 3 = 1, then 1 % 2 = 1.
    for (std::size_t k = parts.size(); k-- > 0;) {
        parts[k] = m_Lists[k][index % m_Lists[k].size()];
        index /= m_Lists[k].size();
    }
    return parts;
}

}  // namespace zp
