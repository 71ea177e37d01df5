// Benchmarks of the computer opponent's rating on an open 8-ball table in mid-frame (the cue ball and
// fifteen object balls): one pot's difficulty, the next-ball choice and a position dislike, on a
// static layout and, for the next ball, on the match's ball container.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "simulation/ai/GameAI.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/BallNames.h"
#include "simulation/physics/HeadlessBall.h"
#include "simulation/physics/Table.h"
#include "simulation/rules/Referee.h"
#include "simulation/rules/RefereeBallContainerView.h"
#include "simulation/seats/PoolPlayer.h"

namespace {

using zp::BallContainer;
using zp::GameAI;
using zp::HeadlessBall;
using zp::LineCollisionInfo;
using zp::Matrix4x4;
using zp::PoolPlayer;
using zp::Referee;
using zp::Table;
using zp::Vector3;

// A ball's number and its place on the bed. Number 99 is the cue ball. There is no height here:
// the static layout takes only x and z, and the container scene supplies the height itself.
struct Spot {
    int number;
    float x;
    float z;
};

// Spread over the table after the break: some pots open, some blocked, a few near cushions.
const std::vector<Spot> d_MidFrame = {
    {99, 0.2f, -1.6f}, {1, -1.2f, 2.9f},  {2, 1.5f, 0.1f},   {3, 0.0f, -3.1f},
    {4, -1.9f, -0.8f}, {5, 0.9f, 3.6f},   {6, -0.4f, 1.2f},  {7, 2.0f, -2.4f},
    {8, 0.5f, 0.9f},   {9, -1.6f, -3.9f}, {10, 0.1f, -2.2f}, {11, 1.2f, 1.9f},
    {12, -0.9f, 0.2f}, {13, 1.8f, 4.1f},  {14, -2.0f, 3.8f}, {15, 0.6f, -0.5f},
};

// The table is built on the first call and lives until the program ends, so it outlasts every
// scene and references to it stay valid.
const Table& StandardTable() {
    static const Table table(Vector3(0.0f, 2.626f, 0.0f), 4.5f, 9.0f);
    return table;
}

// A computer of rank 5 in seat 0.
class CpuSeat {
public:
    // The rank is given twice, once in the player's record and once to look up the abilities;
    // change both together, or the seat will carry one rank and play with the abilities of
    // another.
    CpuSeat()
        : m_Info("Computer", 0, 5, PoolPlayer::EPlayerTypes::eCPU, false, false, 0.86f, false,
                 PoolPlayer::PlayerInfo::EBreakingSide::Left, GameAI::GetCPUOpponentAbilityInfo(5)),
          m_Seat(nullptr, {}, {}) {
        m_Seat.InitOnLevelLoad(m_Info);
    }
    const PoolPlayer& Get() const { return m_Seat; }

private:
    PoolPlayer::PlayerInfo m_Info;
    PoolPlayer m_Seat;
};

// The rating reads a fixed list of ball positions. The layout and the referee are declared before
// the AI that is built from them, so they are destroyed after it.
struct StaticScene {
    StaticScene() : layout(StandardTable()) {
        for (const Spot& spot : d_MidFrame) {
            layout.AddBall(spot.number, spot.x, spot.z);
        }
        // Order matters: the layout is filled before the referee receives it, and the referee has
        // started an 8-ball frame with seat 0 at the table before the AI is made. Seat 0 is also
        // the index that CpuSeat gives its player.
        referee.InitOnLevelLoad(&layout, false, true);
        referee.StartOfFrame(GameAI::EGameTypes::e8Ball);
        referee.PlayerToTheTable(0, false);
        ai = std::make_unique<GameAI>(layout, StandardTable(), referee, GameAI::EGameTypes::e8Ball);
    }
    GameAI::StaticBallLayout layout;
    Referee referee;
    std::unique_ptr<GameAI> ai;
    CpuSeat seat;
};

// The same balls as in StaticScene, held in the match's container. Declaration order carries the
// lifetimes: the container is given raw pointers to the views, so the views come first and are
// destroyed last, and the referee's adapter is initialised from a container that already exists.
struct ContainerScene {
    ContainerScene() : balls(container, StandardTable()) {
        for (const Spot& spot : d_MidFrame) {
            // Each view has its own heap allocation, so the pointer given to the container stays
            // valid when the vector grows and moves its elements.
            views.push_back(std::make_unique<HeadlessBall>(
                std::string(zp::BallNames::NameFromNumber(spot.number))));
            // The container returns its own handle, which is what the later calls take; it need
            // not equal the ball's number. The three callbacks are empty because the benchmark has
            // no use for the ball events.
            const int handle = container.AddBall(
                views.back().get(), Vector3(spot.x, 2.71975f, spot.z), Matrix4x4::Identity(), StandardTable(),
                [](const std::string&, const Vector3&, zp::ZanthCollisionPool::SurfaceTypes, float,
                   const zp::BallPhysics::CushionCollisionInfo&) {},
                [](const std::string&, const Vector3&, const Vector3&) {},
                [](const std::string&, const Vector3&, float, bool) {});
            container.SetBallInPlay(handle, true, false);
        }
        referee.InitOnLevelLoad(&balls, false, true);
        referee.StartOfFrame(GameAI::EGameTypes::e8Ball);
        referee.PlayerToTheTable(0, false);
        // The AI takes the container itself, while the referee was given the adapter around it.
        ai = std::make_unique<GameAI>(container, StandardTable(), referee, GameAI::EGameTypes::e8Ball);
    }
    std::vector<std::unique_ptr<HeadlessBall>> views;
    BallContainer container;
    zp::RefereeBallContainerView balls;
    Referee referee;
    std::unique_ptr<GameAI> ai;
    CpuSeat seat;
};

void BM_CalcShotDifficultyFrac(benchmark::State& state) {
    StaticScene scene;
    const int cue = scene.layout.GetBallHandleFromNumber(99);
    const int object = scene.layout.GetBallHandleFromNumber(11);
    const Vector3 o = scene.layout.GetBallPosition(object);
    // The aim point for ball 11 into the right foot pocket is worked out before the loop, so only
    // the rating is timed. The cue ball at (0.2, -1.6) and ball 11 at (1.2, 1.9) are about 3.64
    // apart.
    const Vector3 aim =
        GameAI::CalcPotBallAimPoint(o, scene.ai->GetPocketAimingPositionBH(GameAI::EPockets::eFootRight, o));
    std::vector<LineCollisionInfo> infos;
    for (auto _ : state) {
        // The result starts from zero on each pass, while the vector of collision records is made
        // once and handed to every call.
        float difficulty = 0.0f;
        benchmark::DoNotOptimize(scene.ai->CalcShotDifficultyFrac(
            cue, object, aim, GameAI::EPockets::eFootRight, scene.seat.Get(), difficulty, infos, false));
        benchmark::DoNotOptimize(difficulty);
    }
}
BENCHMARK(BM_CalcShotDifficultyFrac);

void BM_CalcNextBallEightBall(benchmark::State& state) {
    StaticScene scene;
    const int cue = scene.layout.GetBallHandleFromNumber(99);
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.ai->CalcNextBall(cue, false, scene.seat.Get()));
    }
}
BENCHMARK(BM_CalcNextBallEightBall);

void BM_CalcNextBallEightBallOnContainer(benchmark::State& state) {
    ContainerScene scene;
    const int cue = scene.container.GetBallHandleFromName("CueBall");
    for (auto _ : state) {
        // The same question as in the static benchmark, so the gap between the two figures comes
        // from reading the balls through the container.
        benchmark::DoNotOptimize(scene.ai->CalcNextBall(cue, false, scene.seat.Get()));
    }
}
BENCHMARK(BM_CalcNextBallEightBallOnContainer);

void BM_RatePositionDislikeForBall(benchmark::State& state) {
    StaticScene scene;
    const int cue = scene.layout.GetBallHandleFromNumber(99);
    // Ball 2 lies at (1.5, 0.1), about 2.14 from the cue ball.
    const int ball = scene.layout.GetBallHandleFromNumber(2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.ai->RatePositionDislikeForBall(cue, ball, scene.seat.Get()));
    }
}
BENCHMARK(BM_RatePositionDislikeForBall);

}  // namespace
