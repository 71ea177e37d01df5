// The match controller's tables, and the check that the game types and breaking sides the global
// settings name (app) keep the values of the simulation's, which is the layer that sees both.
#include "match/GameController.h"

#include "app/globals/GlobalsGame.h"
#include "simulation/ai/GameAITypes.h"
#include "simulation/seats/PoolPlayer.h"

#include <type_traits>

namespace zp {

namespace {

template <typename A, typename B>
constexpr bool SameValue(A a, B b) {
    return static_cast<std::underlying_type_t<A>>(a) == static_cast<std::underlying_type_t<B>>(b);
}

using AppGameTypes = GlobalsGame::EGameTypes;
using SimGameTypes = GameAITypes::EGameTypes;
static_assert(SameValue(AppGameTypes::eNone, SimGameTypes::eNone));
static_assert(SameValue(AppGameTypes::e8Ball, SimGameTypes::e8Ball));
static_assert(SameValue(AppGameTypes::e8Ball_UPA, SimGameTypes::e8Ball_UPA));
static_assert(SameValue(AppGameTypes::e8BallBattle, SimGameTypes::e8BallBattle));
static_assert(SameValue(AppGameTypes::e9Ball, SimGameTypes::e9Ball));
static_assert(SameValue(AppGameTypes::e10Ball, SimGameTypes::e10Ball));
static_assert(std::is_same_v<std::underlying_type_t<AppGameTypes>, std::underlying_type_t<SimGameTypes>>);

using AppBreakingSide = GlobalsGame::EBreakingSide;
using SimBreakingSide = PoolPlayer::PlayerInfo::EBreakingSide;
static_assert(SameValue(AppBreakingSide::Left, SimBreakingSide::Left));
static_assert(SameValue(AppBreakingSide::Right, SimBreakingSide::Right));

}  // namespace

std::string GameController::ConvertMatchModeToStr(const MatchInfo& matchInfo) {
    using ChallengeTaskTypes = MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes;
    switch (matchInfo.GetMatchMode()) {
        case EMatchModes::eSinglePlayerChallenge: {
            // A challenge record without its task is taken as a plain challenge.
            const auto& challenge = matchInfo.GetChallengeInfo();
            return challenge &&
                           challenge->GetChallengeTaskType() == ChallengeTaskTypes::eCPUChampionshipOpponent
                       ? "Championship"
                       : "Challenge";
        }
        case EMatchModes::eSinglePlayerAgainstCPU:
            return "SinglePlayerAgainstCPU";
        case EMatchModes::eMultiPlayerHandToHand:
            return "HandToHand";
        case EMatchModes::eStandAloneTestMode:
            return "StandAloneTest";
        case EMatchModes::eOnlineCompetition:
            return "OnlineCompetition";
        case EMatchModes::eOnlineFriendly:
            return "OnlineFriendly";
        case EMatchModes::eBluetoothFriendly:
            return "BluetoothFriendly";
    }
    return "Unknown";
}

}  // namespace zp
