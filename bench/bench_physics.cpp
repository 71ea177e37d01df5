// Benchmarks of one ball's physics frame (the move stage and the environment stage), rolling across
// the bed and asleep.
#include <benchmark/benchmark.h>

#include "platform/math/Matrix4x4.h"
#include "simulation/physics/BallPhysics.h"
#include "simulation/physics/Table.h"

namespace {

using zp::BallPhysics;
using zp::Matrix4x4;
using zp::Table;
using zp::Vector3;

const Table& StandardTable() {
    static const Table table(Vector3(0.0f, 2.626f, 0.0f), 4.5f, 9.0f);
    return table;
}

const Vector3 d_Start(-1.0f, 2.71975f, -3.0f);

// Struck with side and top spin towards the far cushions, so a run covers rolling and contacts.
void Strike(BallPhysics& ball) {
    ball.SnapToPosition(d_Start, Matrix4x4::Identity(), true);
    ball.ApplyForce(d_Start + Vector3(0.03f, 0.04f, 0.0f), Vector3(0.02f, 0.0f, 0.06f));
}

void BM_BallPhysicsFrameMoving(benchmark::State& state) {
    BallPhysics ball(d_Start, StandardTable(), "CueBall", nullptr, nullptr, nullptr);
    ball.SetActive(true);
    Strike(ball);
    for (auto _ : state) {
        ball.TickStageMove();
        ball.TickStageCollideWithEnvironment(false);
        if (ball.p_SleepingFlag() || !ball.p_ActiveFlag()) {
            ball.SetActive(true);
            Strike(ball);
        }
        benchmark::DoNotOptimize(ball.vPos);
    }
}
BENCHMARK(BM_BallPhysicsFrameMoving);

void BM_BallPhysicsFrameAsleep(benchmark::State& state) {
    BallPhysics ball(d_Start, StandardTable(), "CueBall", nullptr, nullptr, nullptr);
    ball.SetActive(true);
    ball.SnapToPosition(d_Start, Matrix4x4::Identity(), true);
    for (auto _ : state) {
        ball.TickStageMove();
        ball.TickStageCollideWithEnvironment(false);
        benchmark::DoNotOptimize(ball.vPos);
    }
}
BENCHMARK(BM_BallPhysicsFrameAsleep);

}  // namespace
