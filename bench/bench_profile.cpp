// The profile store's hot paths: the start-up check over the whole catalogue (first run and a
// later start) and one checksummed write, on the in-memory preference store.
#include "platform/prefs/MemoryPrefStore.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/PersistentDataGame.h"

#include <benchmark/benchmark.h>

namespace zp {
namespace {

void Register(PersistentDataContainer& profile) {
    PersistentDataGame::DefineEngineKeys(profile);
    PersistentDataGame::DefineAllKeysAndSetDefaultValues(profile);
}

void BM_ProfileFirstRun(benchmark::State& state) {
    for (auto _ : state) {
        MemoryPrefStore store;
        PersistentDataContainer profile(store);
        Register(profile);
        benchmark::DoNotOptimize(profile.Init());
    }
}
BENCHMARK(BM_ProfileFirstRun);

void BM_ProfileLaterStart(benchmark::State& state) {
    MemoryPrefStore store;
    {
        PersistentDataContainer first(store);
        Register(first);
        first.Init();
    }
    for (auto _ : state) {
        PersistentDataContainer profile(store);
        Register(profile);
        benchmark::DoNotOptimize(profile.Init());
    }
}
BENCHMARK(BM_ProfileLaterStart);

void BM_ProfileSetInt(benchmark::State& state) {
    MemoryPrefStore store;
    PersistentDataContainer profile(store);
    Register(profile);
    profile.Init();
    int32_t value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(profile.SetInt("Engine", "Coins", ++value));
    }
}
BENCHMARK(BM_ProfileSetInt);

}  // namespace
}  // namespace zp
