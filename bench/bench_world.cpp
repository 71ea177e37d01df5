// Benchmarks of the ball container: one physics frame of 16 balls (moving apart, a touching rack
// that takes the back-off path, all asleep), a break simulated to rest, and the snapshot.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "match/MatchRack.h"
#include "platform/math/Matrix4x4.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/HeadlessBall.h"
#include "simulation/physics/Table.h"

namespace {

using zp::BallContainer;
using zp::HeadlessBall;
using zp::IBallView;
using zp::Matrix4x4;
using zp::Table;
using zp::Vector3;

constexpr float d_Frame = BallContainer::d_BallMovementFramesPerSecondRecip;
constexpr float d_BallY = 2.71975f;

const Table& StandardTable() {
    static const Table table(Vector3(0.0f, 2.626f, 0.0f), 4.5f, 9.0f);
    return table;
}

const std::array<const char*, 16> d_Names = {"OneBall",      "TwoBall",      "ThreeBall",   "FourBall",
                                             "FiveBall",     "SixBall",      "SevenBall",   "EightBall",
                                             "NineBall",     "TenBall",      "ElevenBall",  "TwelveBall",
                                             "ThirteenBall", "FourteenBall", "FifteenBall", "CueBall"};

// The 8-ball rack's offsets from the foot spot, slot order (x, z).
const auto& d_EightBallRack = zp::MatchRack::m_BallBreakPositionOffsets_8Ball;

// Sixteen headless balls in a container, all in play, with no callbacks, or with the three table
// contact callbacks set to do nothing (as a match sets them for its referee, which takes the slower
// frame path that keeps the callbacks' order).
class BenchWorld {
public:
    explicit BenchWorld(bool withCallbacks = false) {
        const auto ignore = [](auto&&...) {};
        for (const char* name : d_Names) {
            m_Balls.emplace_back(name);
            const int handle =
                withCallbacks
                    ? m_Container.AddBall(&m_Balls.back(), Vector3(0.0f, d_BallY, 0.0f),
                                          Matrix4x4::Identity(), StandardTable(), ignore, ignore, ignore)
                    : m_Container.AddBall(&m_Balls.back(), Vector3(0.0f, d_BallY, 0.0f),
                                          Matrix4x4::Identity(), StandardTable(), nullptr, nullptr, nullptr);
            m_Container.SetBallInPlay(handle, true, true);
        }
    }

    void Place(int handle, float x, float z) {
        m_Container.SnapBallToPosition(handle, Vector3(x, d_BallY, z));
    }
    void Push(int handle, const Vector3& velocity) {
        m_Container.GetBall(handle)->GetBallPhysics()->ApplyLinearVelocity(velocity);
    }

    void RackWithCueBallAtHead() {
        const Vector3 foot = StandardTable().footSpotBH();
        for (int slot = 0; slot < 15; ++slot) {
            Place(slot, foot.x + d_EightBallRack[static_cast<std::size_t>(slot)].x,
                  foot.z + d_EightBallRack[static_cast<std::size_t>(slot)].y);
        }
        Place(15, 0.0f, -3.375f);
    }

    int Tick(float seconds, bool tryout = false) {
        return m_Container.Tick(seconds, m_Potted, nullptr, tryout, m_BreakCounter);
    }

    BallContainer& Container() { return m_Container; }

private:
    std::deque<HeadlessBall> m_Balls;
    BallContainer m_Container;
    std::deque<int> m_Potted;
    int m_BreakCounter = 0;
};

// Sixteen balls on a grid, each rolling in its own direction, none touching at first.
void SpreadAndRoll(BenchWorld& world) {
    for (int h = 0; h < 16; ++h) {
        const float x = -1.5f + 1.0f * static_cast<float>(h % 4);
        const float z = -3.0f + 2.0f * static_cast<float>(h / 4);
        world.Place(h, x, z);
        const float angle = 0.7f * static_cast<float>(h);
        world.Push(h, Vector3(std::sin(angle) * 0.03f, 0.0f, std::cos(angle) * 0.03f));
    }
}

void BM_WorldFrame16Moving(benchmark::State& state) {
    BenchWorld world;
    SpreadAndRoll(world);
    int frames = 0;
    for (auto _ : state) {
        world.Tick(d_Frame);
        if (++frames == 120) {
            // Re-placed before they slow down or meet.
            frames = 0;
            SpreadAndRoll(world);
        }
    }
}
BENCHMARK(BM_WorldFrame16Moving);

// A packed rack whose neighbours overlap slightly while each ball moves towards the rack centre, so
// every touching pair is backed off and refined. Each iteration re-places the rack, then runs the
// frame.
void BM_WorldFrameTouchingRack(benchmark::State& state) {
    BenchWorld world;
    const Vector3 foot = StandardTable().footSpotBH();
    constexpr float d_Spacing = 0.92f;  // of the rack's own spacing: the balls overlap
    auto setUp = [&]() {
        for (int slot = 0; slot < 15; ++slot) {
            const float ox = d_EightBallRack[static_cast<std::size_t>(slot)].x * d_Spacing;
            const float oz = d_EightBallRack[static_cast<std::size_t>(slot)].y * d_Spacing;
            world.Place(slot, foot.x + ox, foot.z + oz);
            world.Push(slot, Vector3(-ox * 0.05f, 0.0f, -(oz - 0.05f) * 0.05f));
        }
        world.Place(15, 0.0f, foot.z - 0.54f);
        world.Push(15, Vector3(0.0f, 0.0f, 0.06f));
    };
    for (auto _ : state) {
        setUp();
        world.Tick(d_Frame);
    }
}
BENCHMARK(BM_WorldFrameTouchingRack);

void BM_WorldFrameAllAsleep(benchmark::State& state) {
    BenchWorld world;
    world.RackWithCueBallAtHead();
    for (auto _ : state) {
        world.Tick(d_Frame);
    }
}
BENCHMARK(BM_WorldFrameAllAsleep);

// The 8-ball break: the cue ball from behind the head string into the full rack, ticked at 60 Hz
// (or in half-second tryout steps) until every ball rests. Each iteration restores the rack first.
void BM_WorldBreakToRest(benchmark::State& state) {
    const bool tryout = state.range(0) != 0;
    BenchWorld world(state.range(1) != 0);
    world.RackWithCueBallAtHead();
    world.Container().BallReset_Create();
    long frames = 0;
    for (auto _ : state) {
        world.Container().BallReset_Restore();
        world.Container().ApplyForceToBall(15, world.Container().GetBallPosition(15),
                                           Vector3(0.0f, 0.0f, 0.07f));
        do {
            frames += world.Tick(tryout ? 0.5f : 1.0f / 60.0f, tryout);
        } while (!world.Container().AreAllBallsAsleep());
    }
    state.counters["frames_per_break"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    state.counters["physics_frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
// With --benchmark_repetitions=N the fastest repetition is reported too: on a shared machine the
// others carry whatever else ran meanwhile.
BENCHMARK(BM_WorldBreakToRest)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"tryout", "callbacks"})
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMicrosecond);

void BM_WorldSnapshotCreate(benchmark::State& state) {
    BenchWorld world;
    world.RackWithCueBallAtHead();
    for (auto _ : state) {
        world.Container().BallReset_Create();
    }
}
BENCHMARK(BM_WorldSnapshotCreate);

void BM_WorldSnapshotRestore(benchmark::State& state) {
    BenchWorld world;
    world.RackWithCueBallAtHead();
    world.Container().BallReset_Create();
    for (auto _ : state) {
        world.Container().BallReset_Restore();
    }
}
BENCHMARK(BM_WorldSnapshotRestore);

}  // namespace
