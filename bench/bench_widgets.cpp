// One frame of a menu screen on the CPU: 60 widgets (40 texts, 19 mesh buttons, a slider) stepped
// by the frame loop with the touch screen feeding them, one button text changed as a counter
// would, and the frame's draw list built from the scene. The driver's drawing is not in it. The
// budget is 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include "menu_frame_bench.h"

#include "platform/render/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scenefiles/BuiltInMeshes.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/buttons/MenuSlider.h"
#include "ui/text/TextureText2D3D.h"

#include <memory>
#include <string>

namespace {

// The code builds a menu screen out of labels, buttons and a slider, lets it come to rest, and
// then times frames in which a single button text changes. Quad and Text make the visible pieces,
// and the benchmark adds the widget components to them or to their parent. Buttons and the slider
// are put together while inactive and activated when complete. All widgets are turned on only
// after the whole screen exists, and the settling frames keep their fades out of the measurement.
constexpr int d_Layer = 5;

// The size is given through the scale of the shared Quad mesh. Each call makes its own material,
// so a colour set here affects this quad alone.
zp::SceneObject& Quad(zp::World& world, const std::string& name, zp::Transform* parent, const zp::Vector3& position,
                      const zp::Vector3& scale, const zp::Color& colour) {
    zp::SceneObject& object = world.CreateObject(name, parent);
    object.SetLayer(d_Layer);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalScale(scale);
    object.AddComponent<zp::MeshFilter>().SetSharedMesh(zp::BuiltInMeshes::Find("Quad"));
    auto material = std::make_shared<zp::Material>(name, "Unlit");
    material->m_Color = colour;
    object.AddComponent<zp::MeshRenderer>().SetSharedMaterial(material);
    return object;
}

// Only the text mesh is added here: the labels get their TextureText2D3D from the caller, while a
// button's caption is left as a child of its button.
zp::SceneObject& Text(zp::World& world, const std::string& name, zp::Transform* parent, const zp::Vector3& position,
                      const std::string& text) {
    zp::SceneObject& object = world.CreateObject(name, parent);
    object.SetLayer(d_Layer);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalScale({0.05f, 0.05f, 1.0f});
    object.AddComponent<zp::TextMesh>().SetText(text);
    return object;
}

void BM_WidgetScreenFrame(benchmark::State& state) {
    zp::bench::MenuFrameBench bench(d_Layer);
    zp::Runtime& runtime = bench.GetRuntime();
    zp::World& world = bench.World();

    zp::SceneObject& screen = world.CreateObject("Screen");
    screen.GetTransform().SetPosition({1000.0f, 0.0f, 0.0f});
    std::vector<zp::TextureText2D3D*> texts;
    for (int i = 0; i < 40; ++i) {
        // Labels fill rows of eight, with the remainder as column and the quotient as row. Label
        // 39 is in column 7 of row 4, at x = -1.6 + 2.8 = 1.2 and y = 0.9 - 0.48 = 0.42.
        zp::SceneObject& label = Text(world, "Label" + std::to_string(i), &screen.GetTransform(),
                                      {-1.6f + 0.4f * static_cast<float>(i % 8), 0.9f - 0.12f * static_cast<float>(i / 8), 0.0f},
                                      "Label " + std::to_string(i));
        texts.push_back(&label.AddComponent<zp::TextureText2D3D>());
    }
    std::vector<zp::MenuButtonMesh*> buttons;
    for (int i = 0; i < 19; ++i) {
        zp::SceneObject& root = world.CreateObject("Button" + std::to_string(i), &screen.GetTransform());
        root.SetLayer(d_Layer);
        // The button stays inactive until its collider, picture, caption and button component are
        // all present.
        root.SetActive(false);
        // Seven buttons fit in a row, so 19 make rows of 7, 7 and 5. Button 18 lands in column 4
        // of row 2, at x = 0.5 and y = -0.4.
        root.GetTransform().SetLocalPosition(
            {-1.5f + 0.5f * static_cast<float>(i % 7), 0.1f - 0.25f * static_cast<float>(i / 7), 0.0f});
        root.AddComponent<zp::BoxCollider>(zp::Vector3::Zero(), zp::Vector3(0.4f, 0.18f, 0.0f));
        Quad(world, "Texture0", &root.GetTransform(), zp::Vector3::Zero(), {0.4f, 0.18f, 1.0f}, zp::Color::Green());
        Text(world, "Text0", &root.GetTransform(), {0.0f, 0.0f, -0.01f}, "Button " + std::to_string(i));
        // The vector holds plain pointers to components that belong to the world, so the objects
        // must stay alive while the benchmark uses them.
        buttons.push_back(&root.AddComponent<zp::MenuButtonMesh>());
        root.SetActive(true);
    }
    zp::SceneObject& sliderRoot = world.CreateObject("Slider", &screen.GetTransform());
    sliderRoot.SetLayer(d_Layer);
    sliderRoot.SetActive(false);
    sliderRoot.GetTransform().SetLocalPosition({0.0f, -0.8f, 0.0f});
    // The box is as wide as the track but 0.12 high against the track's 0.04, which leaves 0.04
    // above and below it for touches and also covers the 0.1 high knob.
    sliderRoot.AddComponent<zp::BoxCollider>(zp::Vector3::Zero(), zp::Vector3(1.2f, 0.12f, 0.0f));
    zp::SceneObject& track = Quad(world, "Track", &sliderRoot.GetTransform(), zp::Vector3::Zero(), {1.2f, 0.04f, 1.0f},
                                  zp::Color::White());
    // The z offset keeps the knob out of the track's plane, where the two would overlap at the
    // same depth.
    zp::SceneObject& knob = Quad(world, "Knob", &sliderRoot.GetTransform(), {0.0f, 0.0f, -0.01f}, {0.08f, 0.1f, 1.0f},
                                 zp::Color::Red());
    zp::MenuSlider& slider = sliderRoot.AddComponent<zp::MenuSlider>();
    // The slider is handed its track and knob before its object is activated, so it does not go
    // live without them.
    slider.m_BackgroundTT = &track.AddComponent<zp::TextureText2D3D>();
    slider.m_SliderTT = &knob.AddComponent<zp::TextureText2D3D>();
    sliderRoot.SetActive(true);

    // Labels, buttons and slider are each turned on by hand, as no menu screen object does it for
    // them here.
    for (zp::TextureText2D3D* text : texts) {
        text->TurnOnOffManually(true);
    }
    for (zp::MenuButtonMesh* button : buttons) {
        button->TurnOnOffManually(true, {});
    }
    slider.TurnOnOffManually(true);
    runtime.RunFrames(60);  // every fade done: the screen at rest, as a player sees it most of the time

    int frame = 0;
    std::size_t draws = 0;
    for (auto _ : state) {
        // The number steps through 0 to 99 and starts again, so each pass sets a text that differs
        // from the one before and the button has a real change to handle. The length changes too,
        // between one and two digits.
        buttons[0]->SetText("Coins " + std::to_string(frame++ % 100), 0);
        draws = bench.FrameAndDrawList();
        benchmark::DoNotOptimize(draws);
    }
    // The counter holds the draws of the last timed frame, which helps tell a slower frame from
    // one that simply draws more.
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_WidgetScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
