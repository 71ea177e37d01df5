// Benchmarks of the shared utilities that run per frame or per network message.
#include <benchmark/benchmark.h>

#include <string>

#include "app/utils/RandomSimple.h"
#include "app/utils/ZanthUtils.h"

namespace {

void BM_RandomSimpleNextFloat(benchmark::State& state) {
    zp::RandomSimple random;
    // Seeded once before the loop, so the iterations draw successive values of one sequence and
    // the cost of seeding stays out of the figure.
    random.SetSeed({1, 1});
    for (auto _ : state) {
        benchmark::DoNotOptimize(random.GetNextFloat());
    }
}
BENCHMARK(BM_RandomSimpleNextFloat);

void BM_GetParameter(benchmark::State& state) {
    std::string parameters;
    // All six entries go in before timing starts, each with a value that itself contains a comma.
    // The lookup below asks for the last one added, when five others are already in the string.
    for (const char* name : {"ButtonName", "ScreenName", "State", "SubState", "TimeoutInSeconds", "Value"}) {
        zp::ZanthUtils::AddParameter(name, "SomeValue,WithComma", parameters);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(zp::ZanthUtils::GetParameter("Value", parameters));
    }
}
BENCHMARK(BM_GetParameter);

void BM_AddCRsToString(benchmark::State& state) {
    const std::string text =
        "Pot the eight ball after clearing your group of balls. A foul gives your opponent ball in hand "
        "anywhere on the table, so play safe when there is no clear pot.";
    for (auto _ : state) {
        benchmark::DoNotOptimize(zp::ZanthUtils::AddCRsToString(text, 24, ""));
    }
}
BENCHMARK(BM_AddCRsToString);

void BM_Md5SumFrame(benchmark::State& state) {
    // Built once, so the loop times the digest call without the string's construction.
    const std::string frame(256, 'x');
    for (auto _ : state) {
        benchmark::DoNotOptimize(zp::ZanthUtils::Md5Sum(frame, 200));
    }
}
BENCHMARK(BM_Md5SumFrame);

}  // namespace
