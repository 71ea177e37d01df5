// The game types by their enumeration names ("e8Ball", "e9Ball" ...): the form the front end hands a
// table in its turn-on parameters ("GameType=e9Ball") and the form the stored championship keys end in
// ("Chall_Championship_e9Ball"). Static look-ups only.
#pragma once

#include "app/globals/GlobalsGame.h"

#include <optional>
#include <string_view>

namespace zp {

class GameTypeEnumNames {
public:
    static const char* ToName(GlobalsGame::EGameTypes eGameType);
    // Exact and case-sensitive; none for any other text.
    static std::optional<GlobalsGame::EGameTypes> FromName(std::string_view name);
};

}  // namespace zp
