// The computer opponent. For now this header holds only the game types, which the referee, the
// player statistics and the match records share; the opponent itself is added to this class later.
#pragma once

#include <cstdint>

namespace zp {

class GameAI {
public:
    // The five pool games; the values are stored in start records and match records.
    enum class EGameTypes : std::int32_t {
        eNone = 0,
        e8Ball = 1,
        // 8-ball under US rules.
        e8Ball_UPA = 2,
        e8BallBattle = 3,
        e9Ball = 4,
        e10Ball = 5,
    };
};

}  // namespace zp
