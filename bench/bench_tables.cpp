// One frame of a scrolling 1000-line list on the CPU: the list displayer moved on by a quarter of
// a line every frame (so a line object is handed a new data line every fourth frame), its six
// pooled lines (two texts and a mesh button each) stepped by the frame loop with the touch
// screen feeding them, and the frame's draw list built from the scene. The driver's drawing is
// not in it. The budget is 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include "menu_frame_bench.h"

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scenefiles/BuiltInMeshes.h"
#include "ui/buttons/MenuButtonMeshScrollable.h"
#include "ui/tables/ETableRefreshStates.h"
#include "ui/tables/TableButtonData.h"
#include "ui/tables/TableDisplayerScrollableTable.h"
#include "ui/tables/TableLine.h"
#include "ui/tables/TableLineCameoAnimTriggerData.h"
#include "ui/tables/TableProgressBarData.h"
#include "ui/tables/TableTextureData.h"
#include "ui/tables/TableTextData.h"
#include "ui/text/TextureText2D3D.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The code fills a scrolling list with generated lines and times one scroll step together with the
// frame that follows it. The line template is assembled from small helper-built parts, and the
// displayer receives it with the pool and touch area while its object is still inactive. Once
// active, the list is turned on, filled and faded up, in that order, and is left to settle before
// timing begins. Each timed pass sets the scroll position first, so that the frame run by the
// bench works on the new position.
constexpr int d_Layer = 5;
constexpr int d_Lines = 1000;

// The position is local to the parent. The layer is set on every part separately and is the same
// one given to MenuFrameBench.
zp::SceneObject& Part(zp::World& world, const std::string& name, zp::Transform& parent, const zp::Vector3& position) {
    zp::SceneObject& object = world.CreateObject(name, &parent);
    object.SetLayer(d_Layer);
    object.GetTransform().SetLocalPosition(position);
    return object;
}

// The name serves three times: for the object, for its material and as the first text shown. Each
// call makes a new material, so the template's text fields do not start out sharing one.
void AddText(zp::World& world, const std::string& name, zp::Transform& parent, const zp::Vector3& position) {
    zp::SceneObject& object = Part(world, name, parent, position);
    object.GetTransform().SetLocalScale({0.05f, 0.05f, 1.0f});
    object.AddComponent<zp::MeshFilter>();
    object.AddComponent<zp::MeshRenderer>().SetSharedMaterial(std::make_shared<zp::Material>(name, "Text"));
    object.AddComponent<zp::TextMesh>().SetText(name);
    object.AddComponent<zp::TextureText2D3D>();
}

// A list line: two text fields and a button with a picture and a label.
zp::SceneObject& LineTemplate(zp::World& world) {
    zp::SceneObject& line = world.CreateTemplate("BenchLine");
    line.SetLayer(d_Layer);
    AddText(world, "Text0", line.GetTransform(), {-1.0f, 0.0f, 0.0f});
    AddText(world, "Text1", line.GetTransform(), {0.0f, 0.0f, 0.0f});
    zp::SceneObject& button = Part(world, "Button01", line.GetTransform(), {0.9f, 0.0f, 0.0f});
    // The box has the same 0.4 by 0.18 extent as the picture's scale below, so change the two
    // together to keep the touch area in step with what is drawn.
    button.AddComponent<zp::BoxCollider>(zp::Vector3::Zero(), zp::Vector3(0.4f, 0.18f, 0.0f));
    zp::SceneObject& picture = Part(world, "Texture0", button.GetTransform(), zp::Vector3::Zero());
    picture.GetTransform().SetLocalScale({0.4f, 0.18f, 1.0f});
    picture.AddComponent<zp::MeshFilter>().SetSharedMesh(zp::BuiltInMeshes::Find("Quad"));
    picture.AddComponent<zp::MeshRenderer>().SetSharedMaterial(std::make_shared<zp::Material>("Pic", "Unlit"));
    // This Text0 sits under the button, apart from the line's own Text0, so the repeated name is
    // told apart by its parent. The small z offset keeps the label out of the picture's plane.
    AddText(world, "Text0", button.GetTransform(), {0.0f, 0.0f, -0.01f});
    // The button and line components go on last, when the children they belong with are already in
    // place.
    button.AddComponent<zp::MenuButtonMeshScrollable>();
    line.AddComponent<zp::TableLine>();
    return line;
}

void BM_ScrollingTableFrame(benchmark::State& state) {
    // Engine's state is static and outlasts a single benchmark, so it is reset and given its
    // screen size before the bench and its runtime are created.
    zp::Engine::ResetClassState();
    zp::Engine::SetScreenSize(1280, 720);
    zp::bench::MenuFrameBench bench(d_Layer);
    zp::Runtime& runtime = bench.GetRuntime();
    zp::World& world = bench.World();

    zp::ObjectPool& pool = world.CreateObject("Pool").AddComponent<zp::ObjectPool>();
    zp::SceneObject& area = world.CreateObject("TouchArea");
    area.GetTransform().SetPosition({1000.0f, 0.0f, 0.0f});
    // The height is the unit here and the width is the aspect ratio, centred on the same point as
    // the table's holder.
    area.GetTransform().SetLocalScale({zp::bench::MenuFrameBench::d_Width / zp::bench::MenuFrameBench::d_Height, 1.0f, 1.0f});
    zp::SceneObject& holder = world.CreateObject("Table");
    holder.GetTransform().SetPosition({1000.0f, 0.0f, 0.0f});
    zp::SceneObject& object = world.CreateObject("List", &holder.GetTransform());
    object.SetLayer(d_Layer);
    // The object stays inactive until the pool, template, touch area and position are all set, so
    // the list does not go live half configured.
    object.SetActive(false);
    auto& list = object.AddComponent<zp::TableDisplayerScrollableTable>();
    list.SetObjectPool(&pool);
    list.m_TableEntryTemplate = &LineTemplate(world);
    list.m_TouchAreaSceneObject = &area;
    list.m_TablePosition = {0.0f, 0.8f, 0.0f};
    object.SetActive(true);

    std::vector<int> indices;
    zp::ITableDisplayerView::LineArrays<zp::TableTextData> texts;
    zp::ITableDisplayerView::LineArrays<zp::TableButtonData> buttons;
    for (int i = 0; i < d_Lines; ++i) {
        indices.push_back(i);
        texts.push_back({zp::TableTextData("Player_" + std::to_string(i), -1, -1),
                         zp::TableTextData(std::to_string(1000 - i) + " pts", -1, -1)});
        // Every data line carries two texts and one button, matching the fields of the line
        // template.
        buttons.push_back({zp::TableButtonData("Line" + std::to_string(i), std::nullopt, std::nullopt, true, true,
                                               -1.0f, -1)});
    }
    list.TurnOnOff(true, "");
    list.InitialiseTable(indices, texts, buttons, {}, {}, {}, zp::ETableRefreshStates::eRefreshFull);
    list.FadeUpTable();
    runtime.RunFrames(60);  // the lines' fade-in done

    using Mode = zp::TableDisplayerScrollableTable::EScrollModes;
    // The limits are read once, after the list has been filled, and hold for the run because the
    // data does not change afterwards.
    const float start = list.GetMinScrollPositionInPages();
    const float end = list.GetMaxScrollPositionInPages();
    float position = start;
    std::size_t draws = 0;
    for (auto _ : state) {
        // Positions are in pages: four steps of 0.05 make 0.2 of a page, which is one line, so a
        // page holds five lines.
        position += 0.05f;
        // Past the end the list jumps back to the start, so that one frame moves over the whole
        // list instead of a quarter of a line.
        if (position > end) {
            position = start;
        }
        // Setting the position outright ties the scroll to the number of passes and not to elapsed
        // time, so every run goes through the same sequence.
        list.SetScrollState(position, Mode::eLockedToFinger, 0.0f);
        draws = bench.FrameAndDrawList();
        benchmark::DoNotOptimize(draws);
    }
    // This is the count from the last timed frame, not an average.
    state.counters["draws"] = static_cast<double>(draws);
    // Reporting the line objects shows whether the list still reuses a handful of them instead of
    // holding one for each data line.
    state.counters["lineObjects"] = static_cast<double>(list.GetTableGuiLines().size());
}
BENCHMARK(BM_ScrollingTableFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
