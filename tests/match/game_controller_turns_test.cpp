// The turns the venue's ambience hears about in a match with a lag between two computer seats: seat
// 0's lag hands the table over as a turn swap that leaves the break-and-run chance alone, every later
// turn swap starts the new seat's turn in the ambience, and the start of the match and the lag
// start none.
#include "match/match_fixture.h"
#include "platform/random/GlobalRandom.h"
#include "presentation/audio/AmbienceController_Base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace zp::test {
namespace {

class TurnsTest : public MatchFixture {
protected:
    static GlobalsGame::GameStartInfo ComputerLag(EGameTypes game, RandomSimple::RandomSimpleSeed seed) {
        using Side = PoolPlayer::PlayerInfo::EBreakingSide;
        const auto seat = [](const char* name, int index) {
            return PoolPlayer::PlayerInfo(name, index, 5, PoolPlayer::EPlayerTypes::eCPU, false, false,
                                          GameAI::GetCPUOpponentBreakStrengthFrac(5), false, Side::Right,
                                          GameAI::GetCPUOpponentAbilityInfo(5));
        };
        GameController::MatchInfo match(EMatchModes::eSinglePlayerAgainstCPU, game, "Test", "PreGermany", 1,
                                        true, false, true, false, 0, std::nullopt);
        return GlobalsGame::GameStartInfo(std::move(match), seat("A", 0), seat("B", 1), {}, seed);
    }

    const std::vector<std::string>& AmbienceCalls() {
        SceneObject* object = m_Runtime->GetWorld().FindObject(GameController::d_StadiumObjectName);
        const AmbienceController_Base* ambience = object->GetComponent<Stadium>()->GetAmbienceController();
        static const std::vector<std::string> d_None;
        return ambience != nullptr ? ambience->GetCalls() : d_None;
    }

    // Frames until the seat's strike has set the balls moving; false after maxFrames.
    bool RunUntilStrikeOf(int seat, int maxFrames = 60 * 60) {
        for (int i = 0; i < maxFrames; ++i) {
            if (m_Controller->GetState() == S::eGamePlayerPlayingBallsInMotion &&
                m_Controller->GetPlayerIndexCurrent() == seat) {
                return true;
            }
            m_Runtime->RunFrame();
        }
        return false;
    }

    bool RunUntilBallsStop(int maxFrames = 60 * 60) {
        for (int i = 0; i < maxFrames && m_Controller->GetState() == S::eGamePlayerPlayingBallsInMotion;
             ++i) {
            m_Runtime->RunFrame();
        }
        return m_Controller->GetState() != S::eGamePlayerPlayingBallsInMotion;
    }

    static std::size_t Count(const std::vector<std::string>& calls, const std::string& call) {
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
    }
};

TEST_F(TurnsTest, SeatZerosLagSwapsTurnsAndLaterSwapsStartTheNewTurn) {
    GlobalRandom::Seed(5u);
    Build(ComputerLag(EGameTypes::e9Ball, {5u, 6u}));
    ASSERT_TRUE(RunUntilStrikeOf(0));
    ASSERT_TRUE(RunUntilBallsStop());
    ASSERT_TRUE(m_Controller->IsLaggingInProgress());
    ASSERT_EQ(m_Controller->GetPlayerIndexCurrent(), 1);
    // Seat 0's turn ended as any turn does; the lag starts no turn of its own.
    EXPECT_EQ(Count(AmbienceCalls(), "PlayerEndTurn"), 1u);
    EXPECT_EQ(Count(AmbienceCalls(), "PlayerStartTurn"), 0u);
    EXPECT_TRUE(m_Controller->GetBreakAndRunFlag());

    // The rest of the match: every swap after the lag ends one turn and starts the next.
    std::vector<GameController::VisitRecord> visits;
    m_Controller->SetVisitListener(
        [&visits](const GameController::VisitRecord& visit) { visits.push_back(visit); });
    ASSERT_TRUE(RunUntil(S::eReturningToFrontEndWaitingForFadeOut, 60 * 60 * 60));
    m_Controller->SetVisitListener(nullptr);
    const std::size_t swaps = static_cast<std::size_t>(std::count_if(
        visits.begin(), visits.end(),
        [](const GameController::VisitRecord& v) { return v.m_NextPlayerIndex != v.m_PlayerIndex; }));
    ASSERT_GT(swaps, 0u);
    const std::vector<std::string>& calls = AmbienceCalls();
    EXPECT_EQ(Count(calls, "PlayerStartTurn"), Count(calls, "PlayerEndTurn") - 1u);
    EXPECT_GE(Count(calls, "PlayerStartTurn"), swaps);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i] == "PlayerStartTurn") {
            EXPECT_EQ(calls[i - 1], "PlayerEndTurn") << "call " << i;
        }
    }
}

}  // namespace
}  // namespace zp::test
