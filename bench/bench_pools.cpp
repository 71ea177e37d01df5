// Benchmarks of the object pool's hot path: handing a copy out under a parent and giving it back,
// in normal mode (moves and (de)activation only) and in low-memory mode (a copy made and
// destroyed each time), and the linear search for a free entry in a pool that is mostly taken.
#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "platform/runtime/Runtime.h"
#include "platform/time/FixedStepClock.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

zp::ObjectPool& MakePool(zp::World& world, zp::SceneObject& sceneObjectTemplate, int count) {
    zp::SceneObject& object = world.CreateObject("Pool");
    object.SetActive(false);
    zp::ObjectPool& pool = object.AddComponent<zp::ObjectPool>();
    pool.m_ObjectPoolEntries.push_back({sceneObjectTemplate, count});
    object.SetActive(true);
    return pool;
}

void BM_PoolHandOutAndGiveBack(benchmark::State& state) {
    zp::Engine::SetNativeRamSizeInMBOverride(state.range(0) != 0 ? std::optional<int>(512) : std::nullopt);
    zp::Runtime runtime(std::make_unique<zp::FixedStepClock>(1.0 / 60.0));
    zp::World& world = runtime.GetWorld();
    zp::SceneObject& box = world.CreateTemplate("Box");
    world.CreateTemplate("BoxChild").GetTransform().SetParent(&box.GetTransform(), false);
    zp::ObjectPool& pool = MakePool(world, box, 4);
    zp::SceneObject& parent = world.CreateObject("Parent");
    for (auto _ : state) {
        const int handle = pool.GetFromPool("Box", &parent.GetTransform(), true, true, false);
        benchmark::DoNotOptimize(handle);
        pool.ReleaseBackToPool(handle);
        if (state.range(0) != 0) {
            world.ProcessPendingDestruction();
        }
    }
    zp::Engine::SetNativeRamSizeInMBOverride(std::nullopt);
}
BENCHMARK(BM_PoolHandOutAndGiveBack)->Arg(0)->Arg(1);

void BM_PoolFindFreeInATakenPool(benchmark::State& state) {
    zp::Runtime runtime(std::make_unique<zp::FixedStepClock>(1.0 / 60.0));
    zp::World& world = runtime.GetWorld();
    zp::SceneObject& box = world.CreateTemplate("Box");
    const int count = static_cast<int>(state.range(0));
    zp::ObjectPool& pool = MakePool(world, box, count);
    for (int i = 0; i < count - 1; ++i) {
        pool.GetFromPool("Box");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(pool.FindFree("Box", false));
    }
}
BENCHMARK(BM_PoolFindFreeInATakenPool)->Arg(64)->Arg(512);

}  // namespace
