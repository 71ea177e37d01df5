// Benchmarks of the maths types' hot paths: what the table simulation does per ball per tick.
#include <benchmark/benchmark.h>

#include "platform/math/Math.h"

namespace {

void BM_Vector3Normalized(benchmark::State& state) {
    zp::Vector3 v(0.3f, -1.7f, 2.9f);
    for (auto _ : state) {
        // Each result is the next input, so the calls form a chain that cannot be moved out of the
        // loop. Scaling to 1.5 and adding an offset of length about 0.037 keeps the vector's
        // length between roughly 1.46 and 1.54.
        v = v.Normalized() * 1.5f + zp::Vector3(0.01f, 0.02f, -0.03f);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_Vector3Normalized);

void BM_Vector3CrossDot(benchmark::State& state) {
    zp::Vector3 a(0.3f, -1.7f, 2.9f);
    zp::Vector3 b(1.1f, 0.4f, -0.2f);
    for (auto _ : state) {
        zp::Vector3 c = zp::Vector3::Cross(a, b);
        // The cross product is perpendicular to a, so the dot product is zero but for rounding,
        // and the sum is in effect the magnitude.
        benchmark::DoNotOptimize(zp::Vector3::Dot(c, a) + c.Magnitude());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Vector3CrossDot);

void BM_QuaternionRotate(benchmark::State& state) {
    zp::Quaternion q = zp::Quaternion::Euler(20.0f, 50.0f, -30.0f);
    zp::Vector3 v(0.3f, -1.7f, 2.9f);
    for (auto _ : state) {
        v = q * v;
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_QuaternionRotate);

void BM_QuaternionSlerp(benchmark::State& state) {
    zp::Quaternion a = zp::Quaternion::Euler(20.0f, 50.0f, -30.0f);
    zp::Quaternion b = zp::Quaternion::Euler(-60.0f, 10.0f, 95.0f);
    float t = 0.0f;
    for (auto _ : state) {
        // The test comes before the step, so a sweep takes about a thousand calls and its last one
        // passes a t just above 1 before the wrap to 0.
        t = t > 1.0f ? 0.0f : t + 0.001f;
        benchmark::DoNotOptimize(zp::Quaternion::Slerp(a, b, t));
    }
}
BENCHMARK(BM_QuaternionSlerp);

void BM_Matrix4x4TrsInverse(benchmark::State& state) {
    zp::Matrix4x4 m =
        zp::Matrix4x4::TRS(zp::Vector3(3.0f, -2.0f, 10.0f), zp::Quaternion::Euler(15.0f, 80.0f, -40.0f),
                           zp::Vector3(2.0f, 0.5f, 3.0f));
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.Inverse());
    }
}
BENCHMARK(BM_Matrix4x4TrsInverse);

}  // namespace
