// Benchmarks of the platform layer's hot paths.
#include <benchmark/benchmark.h>

#include <cmath>

static void BM_FloatSqrt(benchmark::State& state) {
    float x = 2.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x = std::sqrt(x + 1.0f));
    }
}
BENCHMARK(BM_FloatSqrt);
