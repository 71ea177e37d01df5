// The three name-part lists of the name builder on the server: list k holds field k of every line of
// the shipped name pack (three comma-separated fields a line), in file order, empty fields left out,
// as the game builds its own. The lobby checks names against them and draws random names from them.
// A plain value owned by the lobby.
#pragma once

#include <array>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class LobbyNameLists {
public:
    using Parts = std::array<std::string, 3>;

    // Nothing when the text yields an empty list.
    static std::optional<LobbyNameLists> FromText(std::string_view csvText);

    // Whether every part is in its own list (exact, case-sensitive).
    bool AreAllListed(const Parts& parts) const;
    // One part drawn from each list.
    Parts Draw(std::mt19937& random) const;
    // Every name the lists make, numbered from 0 (the first list's part changing slowest).
    std::size_t GetNumNames() const;
    Parts NameAt(std::size_t index) const;
    const std::vector<std::string>& GetList(std::size_t index) const { return m_Lists[index]; }

private:
    std::array<std::vector<std::string>, 3> m_Lists;
};

}  // namespace zp
