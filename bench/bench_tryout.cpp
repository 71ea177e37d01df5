// Benchmarks of the computer's tryouts in the match controller of a headless game scene: one
// tryout display frame (0.5 s of physics) from a post-break layout, and whole searches (pot,
// safety, escape) for a strong and a weak seat, with the candidates, physics frames and display
// frames of each search as counters.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "match/GameController.h"
#include "match/GameStartInfo.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/World.h"
#include "platform/time/FixedStepClock.h"
#include "presentation/venue/Stadium.h"
#include "simulation/physics/BallContainer.h"

namespace {

using zp::BallContainer;
using zp::GameAI;
using zp::GameController;
using zp::PoolPlayer;
using zp::Vector3;
using S = GameController::EGameControllerStates;

struct Spot {
    const char* name;
    float x;
    float z;
};

// Spread over the table after a 9-ball break, the 1 open to the foot-right pocket and near enough
// for every spin entry of the strongest list (12 candidates).
const std::vector<Spot> d_PostBreak = {
    {"CueBall", 1.3f, 0.5f},    {"OneBall", 0.9f, 2.6f},    {"TwoBall", 1.5f, 0.1f},
    {"ThreeBall", 0.0f, -3.1f}, {"FourBall", -1.9f, -0.8f}, {"FiveBall", -1.2f, 3.6f},
    {"SixBall", -0.4f, 1.2f},   {"SevenBall", 2.0f, -2.4f}, {"EightBall", 0.5f, 0.9f},
    {"NineBall", -1.6f, -3.9f},
};
// The 1 boxed in with its pockets covered: a safety.
const std::vector<Spot> d_Safety = {
    {"CueBall", 0.0f, -3.0f},    {"OneBall", 0.0f, 3.0f},    {"TwoBall", 0.2f, 3.15f},
    {"ThreeBall", -0.2f, 3.15f}, {"FiveBall", 0.22f, 2.92f}, {"SixBall", -0.22f, 2.92f},
    {"SevenBall", 0.0f, 3.2f},   {"NineBall", 1.5f, -1.0f},
};
// The cue ball hidden from the 1: an escape.
const std::vector<Spot> d_Snookered = {
    {"CueBall", 0.0f, -2.0f}, {"TwoBall", -0.15f, -1.2f}, {"ThreeBall", 0.15f, -1.2f},
    {"OneBall", 0.0f, 1.5f},  {"NineBall", 1.5f, 3.0f},
};

// A headless game scene with two computer seats of one rank, stopped at the first visit.
class Scene {
public:
    explicit Scene(int rank) {
        zp::Engine::ResetClassState();
        using Side = PoolPlayer::PlayerInfo::EBreakingSide;
        const auto seat = [rank](const char* name, int index) {
            return PoolPlayer::PlayerInfo(name, index, rank, PoolPlayer::EPlayerTypes::eCPU, false, false,
                                          1.0f, false, Side::Right, GameAI::GetCPUOpponentAbilityInfo(rank));
        };
        GameController::MatchInfo match(GameController::EMatchModes::eSinglePlayerAgainstCPU,
                                        GameAI::EGameTypes::e9Ball, "Bench", "PreGermany", 1, false, false,
                                        true, false, 0, std::nullopt);
        zp::GlobalsGame::GameStartInfo(std::move(match), seat("A", 0), seat("B", 1), {}, {7u, 8u})
            .StoreInEngine();
        m_Runtime = std::make_unique<zp::Runtime>(std::make_unique<zp::FixedStepClock>(1.0 / 60.0));
        m_Runtime->SetPacing(false);
        m_Runtime->AddHook(zp::Runtime::EHook::eBeforeUpdate, [] { zp::Engine::RefreshUpdateStartTimes(); });
        m_Runtime->RunFrame();
        zp::World& world = m_Runtime->GetWorld();
        zp::ObjectPool& pool = world.CreateObject("SceneObjectPool").AddComponent<zp::ObjectPool>();
        world.CreateObject(GameController::d_StadiumObjectName)
            .AddComponent<zp::Stadium>()
            .SetObjectPool(&pool);
        m_Controller = &world.CreateObject("GameController").AddComponent<GameController>();
        for (int i = 0; i < 5000 && m_Controller->GetState() != S::eGame_AITryout_PlayerPlaying; ++i) {
            m_Runtime->RunFrame();
        }
        m_Controller->GetBallContainer()->SetPhysicsFrameCallback([this](int) {
            ++m_PhysicsFrames;
            return true;
        });
        m_Controller->SetTryoutListener([this](const GameController::TryoutRecord&) { ++m_Candidates; });
    }
    ~Scene() {
        m_Controller->GetBallContainer()->SetPhysicsFrameCallback(nullptr);
        m_Controller->SetTryoutListener(nullptr);
        m_Runtime->Quit();
        m_Runtime.reset();
        zp::Engine::ResetClassState();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The layout in place of the rack, the visit's shot set up again (which starts the search).
    void Place(const std::vector<Spot>& spots) {
        BallContainer& container = *m_Controller->GetBallContainer();
        const float y = container.GetBallPosition(container.GetBallHandleFromName("CueBall")).y;
        for (int h = 0; h < container.GetNumBallsInContainer(); ++h) {
            container.SetBallInPlay(h, false, true);
        }
        for (const Spot& spot : spots) {
            const int h = container.GetBallHandleFromName(spot.name);
            container.SnapBallToPosition(h, Vector3(spot.x, y, spot.z));
            container.SetBallInPlay(h, true, true);
        }
        m_Controller->GetReferee().PlayerToTheTable(m_Controller->GetPlayerIndexCurrent(), false);
        m_Controller->SetBreakShotFlag(false);
        m_Controller->SetBallInHandActive(false);
    }

    GameController* m_Controller = nullptr;
    std::unique_ptr<zp::Runtime> m_Runtime;
    long m_PhysicsFrames = 0;
    long m_Candidates = 0;
};

// One display frame of a candidate in motion: 120 physics frames at the tryout step.
void BM_TryoutDisplayFrame(benchmark::State& state) {
    Scene scene(9);
    scene.Place(d_PostBreak);
    GameController& controller = *scene.m_Controller;
    BallContainer& container = *controller.GetBallContainer();
    controller.SetupNextShot();
    container.BallReset_Create();
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        container.BallReset_Restore();
        controller.GetReferee().ResetPointRestore();
        controller.PlayShot(0.9f, 0.5f, 0.5f, true, GameController::ECueBallSpinLevels::eNormal);
        controller.SetState(S::eGame_AITryout_BallsInMotion);
        scene.m_PhysicsFrames = 0;
        state.ResumeTiming();
        controller.ProcessGameState(1.0f / 60.0f);
        frames += scene.m_PhysicsFrames;
    }
    state.counters["physics_frames_per_display_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TryoutDisplayFrame)->Unit(benchmark::kMicrosecond);

// A whole search, a display frame at a time, from the visit's set-up to its chosen shot.
void BM_TryoutSearch(benchmark::State& state) {
    const std::vector<Spot>* layouts[] = {&d_PostBreak, &d_Safety, &d_Snookered};
    Scene scene(static_cast<int>(state.range(1)));
    scene.Place(*layouts[state.range(0)]);
    GameController& controller = *scene.m_Controller;
    long displayFrames = 0;
    scene.m_PhysicsFrames = 0;
    scene.m_Candidates = 0;
    for (auto _ : state) {
        controller.SetupNextShot();
        controller.SetState(S::eGame_AITryout_PlayerPlaying);
        GameAI& ai = *controller.GetGameAI();
        while (ai.ShotSelectAI_IsActive() || controller.GetState() != S::eGame_AITryout_PlayerPlaying) {
            controller.ProcessGameState(1.0f / 60.0f);
            ++displayFrames;
        }
    }
    const auto perSearch = [&](long value) {
        return benchmark::Counter(static_cast<double>(value), benchmark::Counter::kAvgIterations);
    };
    state.counters["candidates"] = perSearch(scene.m_Candidates);
    state.counters["physics_frames"] = perSearch(scene.m_PhysicsFrames);
    state.counters["display_frames"] = perSearch(displayFrames);
}
// Layout (0 pot, 1 safety, 2 escape) and rank (9 strong, 1 weak).
BENCHMARK(BM_TryoutSearch)
    ->ArgNames({"layout", "rank"})
    ->Args({0, 9})
    ->Args({0, 1})
    ->Args({1, 9})
    ->Args({1, 1})
    ->Args({2, 9})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
