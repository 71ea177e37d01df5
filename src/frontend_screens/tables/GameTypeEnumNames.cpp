/*
 * Translates game types to names and back by searching one table, so the two directions can't
 * disagree.
 */
#include "frontend_screens/tables/GameTypeEnumNames.h"

#include <array>
#include <utility>

namespace zp {

namespace {

using EGameTypes = GlobalsGame::EGameTypes;

// A new type needs a row here and a larger array size; an entry left unfilled would hold a null
// name.
constexpr std::array<std::pair<EGameTypes, const char*>, 6> d_Names = {{
    {EGameTypes::eNone, "eNone"},
    {EGameTypes::e8Ball, "e8Ball"},
    {EGameTypes::e8Ball_UPA, "e8Ball_UPA"},
    {EGameTypes::e8BallBattle, "e8BallBattle"},
    {EGameTypes::e9Ball, "e9Ball"},
    {EGameTypes::e10Ball, "e10Ball"},
}};

}  // namespace

const char* GameTypeEnumNames::ToName(GlobalsGame::EGameTypes eGameType) {
    for (const auto& [type, name] : d_Names) {
        if (type == eGameType) {
            return name;
        }
    }
    // A type without a row comes out as "eNone".
    return "eNone";
}

std::optional<GlobalsGame::EGameTypes> GameTypeEnumNames::FromName(std::string_view name) {
    for (const auto& [type, typeName] : d_Names) {
        if (name == typeName) {
            return type;
        }
    }
    return std::nullopt;
}

}  // namespace zp
