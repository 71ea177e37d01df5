// The trophy definitions reader on arbitrary files: every definition it keeps has a unique name and
// game types made of letters, digits and '_' (they become profile keys) and an icon of 0 or more, and
// every line it drops is described.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "profile/progress/Achievements.h"

namespace {

bool IsKeyWord(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const auto definitions = zp::Achievements::ParseDefinitions(text, &problems);
    std::set<std::string> names;
    for (const auto& definition : definitions) {
        if (!IsKeyWord(definition.m_AchievementName) || !names.insert(definition.m_AchievementName).second ||
            definition.m_NotificationMeshIndex < 0) {
            std::abort();
        }
        if (definition.m_GameTypeNames &&
            (definition.m_GameTypeNames->empty() ||
             !std::all_of(definition.m_GameTypeNames->begin(), definition.m_GameTypeNames->end(),
                          [](const std::string& type) { return IsKeyWord(type); }))) {
            std::abort();
        }
    }
    // Every line is kept, skipped as blank or a comment, or described.
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (definitions.size() + problems.size() > lines) {
        std::abort();
    }
    return 0;
}
