// The match mode's name in statistics events, challenge tasks included.
#include "match/GameController.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace zp {
namespace {

// One info object serves all the rows, its mode overwritten each time. Only the challenge mode
// needs more than the mode, since its name also depends on the challenge record.
TEST(GameControllerTest, MatchModeText) {
    using EMatchModes = GameController::EMatchModes;
    using Task = GameController::MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes;
    GameController::MatchInfo info;
    // The last row casts a number to the enum to check that a mode the conversion does not know
    // gives "Unknown".
    const std::pair<EMatchModes, const char*> rows[] = {
        {EMatchModes::eSinglePlayerAgainstCPU, "SinglePlayerAgainstCPU"},
        {EMatchModes::eMultiPlayerHandToHand, "HandToHand"},
        {EMatchModes::eStandAloneTestMode, "StandAloneTest"},
        {EMatchModes::eOnlineCompetition, "OnlineCompetition"},
        {EMatchModes::eOnlineFriendly, "OnlineFriendly"},
        {EMatchModes::eBluetoothFriendly, "BluetoothFriendly"},
        {static_cast<EMatchModes>(9), "Unknown"},
    };
    for (const auto& [mode, text] : rows) {
        info.SetMatchMode(mode);
        EXPECT_EQ(GameController::ConvertMatchModeToStr(info), text);
    }
    // The mode stays on challenge from here and only the record changes: a championship opponent
    // gives "Championship", an ordinary opponent "Challenge".
    info.SetMatchMode(EMatchModes::eSinglePlayerChallenge);
    info.SetChallengeInfo(GameController::MatchInfo::ChallengeInfoContainer(Task::eCPUChampionshipOpponent));
    EXPECT_EQ(GameController::ConvertMatchModeToStr(info), "Championship");
    info.SetChallengeInfo(GameController::MatchInfo::ChallengeInfoContainer(Task::eCPUOpponent));
    EXPECT_EQ(GameController::ConvertMatchModeToStr(info), "Challenge");
    // With the record removed, the conversion must fall back to "Challenge" without reading the
    // empty optional.
    info.SetChallengeInfo(std::nullopt);
    EXPECT_EQ(GameController::ConvertMatchModeToStr(info), "Challenge");
}

}  // namespace
}  // namespace zp
