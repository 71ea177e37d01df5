// The match driver on whole matches between two computer seats, as the match commands run them: a
// match reaches the front end again, a client's failure and the frame cap end the run, and in a lag
// each seat strikes its own lag ball from its own spot (a computer's break may be mirrored, a lag
// shot never is).
#include "harness/MatchDriver.h"

#include "match/MatchRack.h"
#include "platform/random/GlobalRandom.h"
#include "simulation/ai/GameAI.h"
#include "simulation/physics/BallContainer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zp::harness {
namespace {

using S = MatchDriver::S;
using EGameTypes = GameAITypes::EGameTypes;

GlobalsGame::GameStartInfo ComputerMatch(EGameTypes game, bool lag, RandomSimple::RandomSimpleSeed seed) {
    using Side = PoolPlayer::PlayerInfo::EBreakingSide;
    const auto seat = [](const char* name, int index) {
        return PoolPlayer::PlayerInfo(name, index, 5, PoolPlayer::EPlayerTypes::eCPU, false, false,
                                      GameAI::GetCPUOpponentBreakStrengthFrac(5), false, Side::Right,
                                      GameAI::GetCPUOpponentAbilityInfo(5));
    };
    GameController::MatchInfo match(GameController::EMatchModes::eSinglePlayerAgainstCPU, game, "Test",
                                    "PreGermany", 1, lag, false, true, false, 0, std::nullopt);
    return GlobalsGame::GameStartInfo(std::move(match), seat("A", 0), seat("B", 1), {}, seed);
}

// Plays a match and keeps what the tests look at.
class RecordingClient : public MatchDriver::Client {
public:
    RecordingClient(EGameTypes game, bool lag, RandomSimple::RandomSimpleSeed seed)
        : m_Game(game), m_Lag(lag), m_Seed(seed) {}

    GlobalsGame::GameStartInfo BuildStartInfo() override { return ComputerMatch(m_Game, m_Lag, m_Seed); }
    void OnSceneLoaded(const std::string& name) override { m_Scenes.push_back(name); }
    void OnBackInFrontEnd() override { m_Driver->Finish(); }
    void OnVisit(GameController&, const GameController::VisitRecord&) override {
        ++m_Visits;
        if (m_FailAtVisit == m_Visits) {
            m_Driver->Fail("planted failure");
        }
    }
    void OnStateChange(GameController& controller, S, S to) override {
        if (to != S::eGamePlayerPlayingBallsInMotion || !controller.IsLaggingInProgress()) {
            return;
        }
        const BallContainer& balls = *controller.GetBallContainer();
        const int second = balls.GetBallHandleFromName(controller.GetRack().GetLaggingSecondBallName());
        const int cue = balls.GetBallHandleFromName(MatchRack::d_CueBallName);
        const Table& table = *controller.GetTable();
        m_LagStrikes.push_back({controller.GetPlayerIndexCurrent(), balls.GetBallPosition(cue),
                                balls.GetBallPosition(second), MatchRack::LagCueBallPosition(table),
                                MatchRack::LagSecondBallPosition(table)});
        if (m_LagStrikes.size() == 2 && m_StopAfterLag) {
            m_Driver->Finish();
        }
    }

    struct LagStrike {
        int m_Seat;
        Vector3 m_Cue;
        Vector3 m_Second;
        Vector3 m_CueSpot;
        Vector3 m_SecondSpot;
    };

    MatchDriver* m_Driver = nullptr;
    int m_FailAtVisit = -1;
    bool m_StopAfterLag = false;
    int m_Visits = 0;
    std::vector<std::string> m_Scenes;
    std::vector<LagStrike> m_LagStrikes;

private:
    EGameTypes m_Game;
    bool m_Lag;
    RandomSimple::RandomSimpleSeed m_Seed;
};

MatchDriver::EEnd Play(RecordingClient& client, long maxFrames) {
    MatchDriver driver(client);
    client.m_Driver = &driver;
    const MatchDriver::EEnd end = driver.Run(maxFrames);
    client.m_Driver = nullptr;
    return end;
}

TEST(MatchDriver, EndsAtTheFrontEndOnAFailureOrAtTheFrameCap) {
    struct Case {
        const char* name;
        int failAtVisit;
        long maxFrames;
        MatchDriver::EEnd end;
    };
    for (const Case& c : {Case{"whole match", -1, 60L * 60L * 30L, MatchDriver::EEnd::eFinished},
                          Case{"failure", 1, 60L * 60L * 30L, MatchDriver::EEnd::eFailed},
                          Case{"frame cap", -1, 300L, MatchDriver::EEnd::eFrameCap}}) {
        SCOPED_TRACE(c.name);
        GlobalRandom::Seed(3u);
        RecordingClient client(EGameTypes::e9Ball, false, {3u, 4u});
        client.m_FailAtVisit = c.failAtVisit;
        EXPECT_EQ(Play(client, c.maxFrames), c.end);
        if (c.end == MatchDriver::EEnd::eFinished) {
            EXPECT_EQ(client.m_Scenes.back(), "FrontEnd");
            EXPECT_GT(client.m_Visits, 0);
        }
        if (c.end == MatchDriver::EEnd::eFailed) {
            EXPECT_EQ(client.m_Visits, 1) << "no visit after the failure";
        }
    }
}

TEST(MatchDriver, EachSeatLagsFromItsOwnSpot) {
    // The engine's generator mirrors a computer's break one time in four: over these seeds some lag
    // shots would be mirrored if a lag counted as a break.
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        GlobalRandom::Seed(seed);
        RecordingClient client(seed % 2 == 0 ? EGameTypes::e9Ball : EGameTypes::e8Ball, true, {seed, 7u});
        client.m_StopAfterLag = true;
        EXPECT_EQ(Play(client, 60L * 60L * 5L), MatchDriver::EEnd::eFinished);
        ASSERT_EQ(client.m_LagStrikes.size(), 2u);
        const RecordingClient::LagStrike& first = client.m_LagStrikes[0];
        const RecordingClient::LagStrike& second = client.m_LagStrikes[1];
        EXPECT_EQ(first.m_Seat, 0);
        EXPECT_EQ(second.m_Seat, 1);
        // At the strike, each struck ball is still on (or a hair from) its spot.
        EXPECT_NEAR(first.m_Cue.x, first.m_CueSpot.x, 0.05f);
        EXPECT_EQ(first.m_Second, first.m_SecondSpot);
        EXPECT_NEAR(second.m_Second.x, second.m_SecondSpot.x, 0.05f);
    }
}

}  // namespace
}  // namespace zp::harness
