// The contact candidate search over 16 ball centres spread on the bed as after a break, on each
// implementation the processor has.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "simulation/physics/BallPairCandidates.h"

namespace zp {
namespace {

void BM_BallPairCandidatesFind(benchmark::State& state) {
    const auto path = static_cast<zp::ESimdPath>(state.range(0));
    if (!zp::IsSimdPathAvailable(path)) {
        state.SkipWithError("not on this processor");
        return;
    }
    BallPairCandidates search;
    for (int h = 0; h < BallPairCandidates::d_MaxSlots; ++h) {
        // A loose grid with one touching pair per row.
        const float x = -1.5f + 0.6f * static_cast<float>(h % 4) + (h % 4 == 1 ? -0.45f : 0.0f);
        const float z = -3.0f + 1.5f * static_cast<float>(h / 4);
        search.SetCentre(h, Vector3(x, 2.71975f, z));
    }
    std::array<std::uint32_t, BallPairCandidates::d_MaxSlots> masks{};
    for (auto _ : state) {
        search.Find(masks, path);
        benchmark::DoNotOptimize(masks);
    }
}
BENCHMARK(BM_BallPairCandidatesFind)
    ->ArgName("path")
    ->Arg(static_cast<int>(zp::ESimdPath::eReference))
    ->Arg(static_cast<int>(zp::ESimdPath::eSse2))
    ->Arg(static_cast<int>(zp::ESimdPath::eAvx2));

}  // namespace
}  // namespace zp
