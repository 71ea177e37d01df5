// Benchmarks of the scene system's hot paths: the per-frame loop over many components,
// world placement of deep hierarchies, template copies and routine resumption.
#include "platform/routines/RoutineWaits.h"
#include "platform/runtime/Runtime.h"
#include "platform/time/FixedStepClock.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Each benchmark builds its scene outside the timed loop and then repeats one operation on it: a
// whole frame, a world position lookup, or a template copy with its removal. Ticker gives the
// frame loop a minimal update to call, and also serves as the part inside the copied template and
// as the host of the routines. The two frame benchmarks go through Runtime, while the other two
// use a bare World, which keeps the frame loop out of their times.
class Ticker : public zp::CloneableComponent<Ticker> {
public:
    int m_Ticks = 0;

protected:
    void Update() override { ++m_Ticks; }
};

void BM_FrameWithComponents(benchmark::State& state) {
    zp::Runtime runtime(std::make_unique<zp::FixedStepClock>(1.0 / 60.0));
    for (int64_t i = 0; i < state.range(0); ++i) {
        runtime.GetWorld().CreateObject("Ticker").AddComponent<Ticker>();
    }
    for (auto _ : state) {
        runtime.RunFrame();
    }
    // One item is one component in one frame, so 10 frames of 100 components count as 1000 items
    // and the rates of the two sizes can be compared.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithComponents)->Arg(100)->Arg(2000);

void BM_WorldPositionOfDeepChild(benchmark::State& state) {
    zp::World world;
    zp::Transform* parent = nullptr;
    zp::Transform* root = nullptr;
    for (int64_t i = 0; i < state.range(0); ++i) {
        zp::SceneObject& object = world.CreateObject("Node", parent);
        object.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        // The 10 degree turn at every node makes the chain bend, so a child's world position
        // depends on the rotations above it and not on offsets alone.
        object.GetTransform().SetLocalRotation(zp::Quaternion::Euler(0.0f, 10.0f, 0.0f));
        parent = &object.GetTransform();
        // Only the first pass sets root; parent moves on and ends at the deepest node, the one
        // whose position is read.
        root = root == nullptr ? parent : root;
    }
    float angle = 0.0f;
    for (auto _ : state) {
        // Moving the root invalidates the whole chain, as a moving parent does each frame.
        root->SetLocalRotation(zp::Quaternion::Euler(0.0f, angle += 1.0f, 0.0f));
        benchmark::DoNotOptimize(parent->GetPosition());
    }
}
BENCHMARK(BM_WorldPositionOfDeepChild)->Arg(8)->Arg(64);

void BM_InstantiateTemplate(benchmark::State& state) {
    zp::World world;
    zp::SceneObject& prefab = world.CreateTemplate("Prefab");
    for (int i = 0; i < 8; ++i) {
        world.CreateObject("Part", &prefab.GetTransform()).AddComponent<Ticker>();
    }
    for (auto _ : state) {
        zp::SceneObject& copy = world.Instantiate(prefab);
        // Removing the copy inside the loop keeps the world the same size on every pass, so the
        // time covers both making and destroying the template object and its eight parts.
        world.DestroyImmediate(copy);
    }
}
BENCHMARK(BM_InstantiateTemplate);

zp::Routine EveryFrame() {
    // The endless loop keeps the routine alive for the whole run, so the number of routines to
    // resume stays constant.
    for (;;) {
        co_await zp::WaitForFrame();
    }
}

void BM_ResumeRoutines(benchmark::State& state) {
    zp::Runtime runtime(std::make_unique<zp::FixedStepClock>(1.0 / 60.0));
    Ticker& host = runtime.GetWorld().CreateObject("Host").AddComponent<Ticker>();
    for (int64_t i = 0; i < state.range(0); ++i) {
        host.StartRoutine(EveryFrame());
    }
    for (auto _ : state) {
        runtime.RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeRoutines)->Arg(1000);

}  // namespace
