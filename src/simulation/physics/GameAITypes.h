// The computer opponent's vocabulary: game types, pockets, pot verdicts and search modes.
// GameAI derives from this class so that every name reads GameAI::E...; it stands apart, beside
// the table and the balls, so that the referee and the player seats, which the computer opponent
// itself uses, can name the types without reaching up to it.
#pragma once

#include <cstdint>

namespace zp {

class GameAITypes {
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

    // Left pockets lie at negative x, foot pockets at positive z.
    enum class EPockets : std::int32_t {
        eFootLeft = 0,
        eFootRight = 1,
        eMiddleLeft = 2,
        eMiddleRight = 3,
        eHeadLeft = 4,
        eHeadRight = 5,
        eNoPocket = 6,
    };

    // The enumerator's name ("eFootLeft" ...), as command tables and tools write a pocket;
    // "eNoPocket" for any other value.
    static constexpr const char* GetPocketName(EPockets ePocket) {
        constexpr const char* d_Names[] = {"eFootLeft",    "eFootRight", "eMiddleLeft",
                                           "eMiddleRight", "eHeadLeft",  "eHeadRight"};
        const auto index = static_cast<std::int32_t>(ePocket);
        return index >= 0 && index < 6 ? d_Names[index] : "eNoPocket";
    }

    // The verdict on a pot, shown by the aiming display and read by the shot search.
    enum class EAutoAimTypes : std::int32_t {
        eNotSet = 0,
        eSuccess = 1,
        eSuccessWithAimingErrorForAI = 2,
        eSuccessRequiresChalk = 3,
        eSuccessButTooHard = 4,
        eJawSnookeredOnObjectBall = 5,
        eFullBallSnookerOnObjectBall = 6,
        eBallBetweenCueballAndObjectBall = 7,
        eBallBetweenObjectBallAndPocket = 8,
        eBallBetweenBoth = 9,
        eMissingObjectBall = 10,
        eTooCloseToBallToHitAimPoint = 11,
        eCantGetToAimPointDueToCushion = 12,
        eIllegalBallToAimAt = 13,
    };

    // What the shot search is looking for; eInactive while no search runs.
    enum class EShotSelectAITypes : std::int32_t {
        eInactive = 0,
        ePotAndPosition = 1,
        eBattlePotToSafety = 2,
        eEscapeFromSnooker = 3,
        eSafety = 4,
        eSafetyRestarted = 5,
        eLag = 6,
        eBreak = 7,
    };

protected:
    GameAITypes() = default;
};

}  // namespace zp
