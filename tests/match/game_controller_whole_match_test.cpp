// Whole matches between two computer seats in the bare game scene (no pop-up service, so every
// message moves the match on as if read, as in the whole-match benchmark): the match runs from the
// start record to the return states, and the return record names the seat that reached the target.
#include "match/ReturnFromGameInfo.h"
#include "match/match_fixture.h"
#include "platform/random/GlobalRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zp::test {
namespace {

// Plays complete matches between two computer seats, once for each of three game types, and checks
// how each match ends. ComputerMatch builds a start record whose seats take their break strength
// and ability from their rank. The test then seeds the shared generator, builds the scene,
// collects each visit record through a listener and runs frames until the return state. The last
// visit's scores are checked against the target, and the return record is checked against those
// scores.
class WholeMatchTest : public MatchFixture {
protected:
    static GlobalsGame::GameStartInfo ComputerMatch(EGameTypes game, int firstTo, int rank0, int rank1,
                                                    RandomSimple::RandomSimpleSeed seed) {
        using Side = PoolPlayer::PlayerInfo::EBreakingSide;
        const auto seat = [](const char* name, int index, int rank) {
            return PoolPlayer::PlayerInfo(name, index, rank, PoolPlayer::EPlayerTypes::eCPU, false, false,
                                          GameAI::GetCPUOpponentBreakStrengthFrac(rank), false, Side::Right,
                                          GameAI::GetCPUOpponentAbilityInfo(rank));
        };
        GameController::MatchInfo match(EMatchModes::eSinglePlayerAgainstCPU, game, "Test", "PreGermany",
                                        firstTo, false, false, true, false, 0, std::nullopt);
        return GlobalsGame::GameStartInfo(std::move(match), seat("A", 0, rank0), seat("B", 1, rank1), {},
                                          seed);
    }
};

TEST_F(WholeMatchTest, TwoComputerSeatsPlayToTheReturnRecord) {
    struct Case {
        EGameTypes game;
        int firstTo;
        int rank0;
        int rank1;
        std::uint32_t seed;
    };
    for (const Case c : {Case{EGameTypes::e9Ball, 2, 9, 9, 7u}, Case{EGameTypes::e8Ball, 1, 4, 8, 3u},
                         Case{EGameTypes::e8BallBattle, 1, 6, 6, 5u}}) {
        SCOPED_TRACE(static_cast<int>(c.game));
        // Seeded before Build, so draws from the shared generator during the match build repeat
        // too. The match has its own seed pair, {7, 8} for the first case.
        GlobalRandom::Seed(c.seed);
        Build(ComputerMatch(c.game, c.firstTo, c.rank0, c.rank1, {c.seed, c.seed + 1u}));
        std::vector<GameController::VisitRecord> visits;
        m_Controller->SetVisitListener(
            [&visits](const GameController::VisitRecord& record) { visits.push_back(record); });
        // An upper bound, not a duration: 216000 frames of 1/60 second are one hour of game time,
        // and RunUntil stops as soon as the state is reached.
        ASSERT_TRUE(RunUntil(S::eReturningToFrontEndWaitingForFadeOut, 60 * 60 * 60));
        // The listener holds a reference to the local visits vector, so it is removed before that
        // vector goes out of scope.
        m_Controller->SetVisitListener(nullptr);

        ASSERT_FALSE(visits.empty());
        const GameController::VisitRecord& last = visits.back();
        EXPECT_EQ(last.m_MessageID, "MatchFinished");
        EXPECT_EQ(std::max(last.m_Scores[0], last.m_Scores[1]), c.firstTo);
        EXPECT_LT(std::min(last.m_Scores[0], last.m_Scores[1]), c.firstTo);
        const auto record = GlobalsGame::ReturnFromGameInfo::LoadFromEngine();
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->m_ReturningToFrontReturnCode, GameController::EGameEndedReturnCodes::eNormalEnd);
        const std::map<std::string, std::string> weWon = {
            {"WeWon", last.m_Scores[0] == c.firstTo ? "True" : "False"}};
        // The whole map is compared, so a further key would fail as well as a wrong WeWon, which
        // is told from seat 0's side.
        EXPECT_EQ(record->m_ReturningToFrontKeyValueData, weWon);

        m_Runtime->Quit();
        m_Runtime.reset();
    }
}

}  // namespace
}  // namespace zp::test
