// Benchmark of a whole match between two computer seats in a headless game scene (the venue, the
// head-up display with nothing drawn, the match controller; no camera, pop-ups or wipes, so every
// message moves the match on at once): a 9-ball match, first to 3 racks, between two rank-9 seats,
// from the start record to the return to the front end. Counters: visits, racks, display frames and
// physics frames per match.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "match/GameController.h"
#include "match/GameStartInfo.h"
#include "platform/random/GlobalRandom.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/World.h"
#include "platform/time/FixedStepClock.h"
#include "presentation/hud/Hud.h"
#include "presentation/venue/Stadium.h"
#include "simulation/physics/BallContainer.h"

namespace {

using zp::GameAI;
using zp::GameController;
using zp::PoolPlayer;
using S = GameController::EGameControllerStates;

// A match of first to 3 needs at most 5 racks; an hour of game time is far beyond any of them.
constexpr int d_MaxDisplayFrames = 60 * 60 * 60;

struct MatchCounts {
    long m_Visits = 0;
    long m_DisplayFrames = 0;
    long m_PhysicsFrames = 0;
    int m_Racks = 0;
    bool m_Ended = false;
};

// One whole match in its own scene; one seed (the racks' and the engine generator's) always plays
// the same match.
MatchCounts PlayMatch(GameAI::EGameTypes game, int firstTo, int rank, std::uint32_t seed) {
    zp::Engine::ResetClassState();
    zp::GlobalRandom::Seed(seed);
    using Side = PoolPlayer::PlayerInfo::EBreakingSide;
    const auto seat = [rank](const char* name, int index) {
        return PoolPlayer::PlayerInfo(name, index, rank, PoolPlayer::EPlayerTypes::eCPU, false, false,
                                      GameAI::GetCPUOpponentBreakStrengthFrac(rank), false, Side::Right,
                                      GameAI::GetCPUOpponentAbilityInfo(rank));
    };
    GameController::MatchInfo match(GameController::EMatchModes::eSinglePlayerAgainstCPU, game, "Bench",
                                    "PreGermany", firstTo, false, false, true, false, 0, std::nullopt);
    zp::GlobalsGame::GameStartInfo(std::move(match), seat("A", 0), seat("B", 1), {}, {7u, 8u})
        .StoreInEngine();
    zp::Runtime runtime(std::make_unique<zp::FixedStepClock>(1.0 / 60.0));
    runtime.SetPacing(false);
    runtime.AddHook(zp::Runtime::EHook::eBeforeUpdate, [] { zp::Engine::RefreshUpdateStartTimes(); });
    runtime.RunFrame();
    zp::World& world = runtime.GetWorld();
    zp::ObjectPool& pool = world.CreateObject("SceneObjectPool").AddComponent<zp::ObjectPool>();
    world.CreateObject(GameController::d_StadiumObjectName).AddComponent<zp::Stadium>().SetObjectPool(&pool);
    world.CreateObject(GameController::d_HudObjectName).AddComponent<zp::Hud>();
    GameController& controller = world.CreateObject("GameController").AddComponent<GameController>();
    MatchCounts counts;
    controller.SetVisitListener([&counts](const GameController::VisitRecord& record) {
        ++counts.m_Visits;
        // Every rack is won by one seat, so the scores add up to the racks finished.
        counts.m_Racks = record.m_Scores[0] + record.m_Scores[1];
    });
    bool physicsCounted = false;
    for (; counts.m_DisplayFrames < d_MaxDisplayFrames; ++counts.m_DisplayFrames) {
        runtime.RunFrame();
        if (!physicsCounted && controller.GetBallContainer() != nullptr) {
            physicsCounted = true;
            controller.GetBallContainer()->SetPhysicsFrameCallback([&counts](int) {
                ++counts.m_PhysicsFrames;
                return true;
            });
        }
        const S state = controller.GetState();
        if (state == S::eReturningToFrontEnd || state == S::eReturningToFrontEndWaitingForFadeOut ||
            state == S::eLoadingFrontEnd || state == S::eReturnToFrontEnd) {
            counts.m_Ended = true;
            break;
        }
    }
    if (controller.GetBallContainer() != nullptr) {
        controller.GetBallContainer()->SetPhysicsFrameCallback(nullptr);
    }
    controller.SetVisitListener(nullptr);
    runtime.Quit();
    zp::Engine::ResetClassState();
    return counts;
}

// A 9-ball match, first to 3, between two rank-9 seats; the CPU time per match is the figure. The
// seeds give a short match (3 racks, 28 visits), one of 5 racks (59 visits) and the longest of the
// first 14 seeds (5 racks, 109 visits: long safety exchanges, each visit a full search).
void BM_WholeMatch9BallFirstTo3Rank9(benchmark::State& state) {
    MatchCounts last;
    for (auto _ : state) {
        last = PlayMatch(GameAI::EGameTypes::e9Ball, 3, 9, static_cast<std::uint32_t>(state.range(0)));
        if (!last.m_Ended) {
            state.SkipWithError("the match did not end");
            break;
        }
    }
    state.counters["visits"] = static_cast<double>(last.m_Visits);
    state.counters["racks"] = static_cast<double>(last.m_Racks);
    state.counters["display_frames"] = static_cast<double>(last.m_DisplayFrames);
    state.counters["physics_frames"] = static_cast<double>(last.m_PhysicsFrames);
}
BENCHMARK(BM_WholeMatch9BallFirstTo3Rank9)
    ->ArgName("seed")
    ->Arg(3)
    ->Arg(2)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond);

}  // namespace
