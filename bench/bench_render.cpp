// One frame of the match view on the CPU: the balls' views and the camera stepped, the cue laid
// along the aim and drawn back, the caption's text laid out again, the frame's draw list built from
// the scene (the venue, 16 balls, their shadows, the cue, the table, the HUD) and every draw's
// shader values worked out as the GL backend sends them. The driver's own drawing is not in it.
// The budget is 1 ms a frame.
#include <benchmark/benchmark.h>

#include "platform/render/DrawList.h"
#include "platform/render/DrawUniforms.h"
#include "platform/render/TextMesh.h"
#include "platform/runtime/Runtime.h"
#include "platform/time/FixedStepClock.h"
#include "presentation/content/MatchView.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

void BM_MatchViewFrameBuildAndSubmit(benchmark::State& state) {
    zp::Runtime runtime(std::make_unique<zp::FixedStepClock>(1.0 / 60.0));
    runtime.SetPacing(false);
    runtime.RunFrame();
    zp::MatchView view;
    std::string error;
    // The venue with the most objects of its own.
    if (!view.Build(runtime.GetWorld(), std::filesystem::path(ZP_SOURCE_DIR) / "data" / "venues", error,
                    "PreStadium_One")) {
        state.SkipWithError(error.c_str());
        return;
    }
    zp::DrawList list;
    int frame = 0;
    std::size_t draws = 0;
    for (auto _ : state) {
        view.Tick(1.0f / 60.0f);
        view.ShowCueAtTheBreak(static_cast<float>(frame % 60) / 60.0f, true);
        view.GetCaption()->SetText("Shot clock " + std::to_string(frame++ % 30));
        list.Build(runtime.GetWorld());
        draws = 0;
        for (const zp::DrawList::Pass& pass : list.GetPasses()) {
            const zp::Matrix4x4 viewProjection = pass.m_Projection * pass.m_WorldToCamera;
            for (const zp::DrawList::Draw& draw : pass.m_Draws) {
                benchmark::DoNotOptimize(zp::DrawUniforms::Make(viewProjection, draw));
                ++draws;
            }
        }
    }
    state.counters["draws"] = static_cast<double>(draws);
    runtime.Quit();
}
BENCHMARK(BM_MatchViewFrameBuildAndSubmit)->Unit(benchmark::kMicrosecond);

}  // namespace
