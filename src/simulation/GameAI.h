// The computer opponent of a match. This file holds its class-wide rank tables (abilities and
// break strength of a computer opponent by rank); the shot geometry and the shot search are
// further members of this class, defined in their own source files. One per match, owned by
// the match controller.
#pragma once

#include "simulation/GameAITypes.h"
#include "simulation/PoolPlayer.h"

namespace zp {

class GameAI : public GameAITypes {
public:
    // The rank is compared as an unsigned value, so a negative rank, like any rank above 9,
    // gets the row of the strongest opponent.
    static PoolPlayer::AbilityInfo GetCPUOpponentAbilityInfo(int rank_1To9);
    static int GetCPUOpponentBreakStrengthPercentage(int rank_1To9);
    // The percentage divided by 100.
    static float GetCPUOpponentBreakStrengthFrac(int rank_1To9);
};

}  // namespace zp
