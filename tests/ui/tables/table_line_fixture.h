// A table line built headless on the button fixture's frame loop: text widgets on the fixed-metric
// font, picture widgets, scrollable buttons (with a count badge), progress bars that record what
// they are told, and cameo animators, all under one line object that wakes last, as a pooled line
// template does. Everything lives under the root object "GameEngine" and takes the engine's pools.
#pragma once

#include "ui/buttons/button_fixture.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/render/Font.h"
#include "platform/render/Mesh.h"
#include "ui/buttons/MenuButtonMeshScrollable.h"
#include "ui/buttons/MenuButtonNewMarker.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/indicators/IProgressBarView.h"
#include "ui/tables/TableLine.h"
#include "ui/text/TextMeshWidthCalculator.h"
#include "ui/text/TextureText2D3D.h"

#include <memory>
#include <string>

namespace zp::test {

// A progress bar that keeps what it was last told.
class RecordingProgressBar : public CloneableComponent<RecordingProgressBar>, public IProgressBarView {
public:
    void TurnOnOff(bool bOn, const std::string& parameterString) override {
        (void)parameterString;
        m_On = bOn;
    }
    void SetNumSteps(int numSteps) override { m_NumSteps = numSteps; }
    void SetProgress(float progressFrac) override { m_Progress = progressFrac; }
    void SetVisible(bool visibleFlag) override { m_Visible = visibleFlag; }

    bool m_On = false;
    int m_NumSteps = -1;
    float m_Progress = -1.0f;
    bool m_Visible = true;
};

class TableLineFixture : public ButtonFixture {
protected:
    TableLineFixture() {
        EngineRoot();
        m_SavedCalculator = Engine::ms_TextMeshWidthCalculator;
        Engine::ms_TextMeshWidthCalculator = std::make_shared<TextMeshWidthCalculator>();
        m_Font = Font::MakeFixed("Fixed", 0.5f);
    }
    ~TableLineFixture() override { Engine::ms_TextMeshWidthCalculator = m_SavedCalculator; }

    // The line object, inactive until Wake.
    SceneObject& LineObject(const std::string& name = "Line") {
        SceneObject& line = World().CreateObject(name, &EngineRoot());
        line.SetActive(false);
        line.SetLayer(d_ButtonLayer);
        return line;
    }

    TextureText2D3D& AddTextWidget(SceneObject& line, const std::string& name, const Color& colour) {
        SceneObject& object = World().CreateObject(name, &line.GetTransform());
        object.SetLayer(d_ButtonLayer);
        object.AddComponent<MeshFilter>();
        auto material = std::make_shared<Material>(name + "Material", "Text");
        material->m_Color = colour;
        object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
        object.AddComponent<TextMesh>().SetFont(m_Font);
        return object.AddComponent<TextureText2D3D>();
    }

    TextureText2D3D& AddPictureWidget(SceneObject& line, const std::string& name) {
        SceneObject& object = World().CreateObject(name, &line.GetTransform());
        object.SetLayer(d_ButtonLayer);
        auto mesh = std::make_shared<Mesh>("Quad");
        mesh->m_Vertices = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
        mesh->RecalculateBounds();
        object.AddComponent<MeshFilter>().SetSharedMesh(mesh);
        auto material = std::make_shared<Material>("Face", "Unlit");
        object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
        return object.AddComponent<TextureText2D3D>();
    }

    // A scrollable button with a picture "Texture0", a text "Text0" and a count badge.
    MenuButtonMeshScrollable& AddLineButton(SceneObject& line, const std::string& name, float x, float y) {
        SceneObject& object = World().CreateObject(name, &line.GetTransform());
        object.SetLayer(d_ButtonLayer);
        object.GetTransform().SetPosition({x, y, 0.0f});
        object.AddComponent<BoxCollider>(Vector3::Zero(), Vector3(100.0f, 50.0f, 0.0f));
        AddPicture(object, "Texture0", Color(0.8f, 0.6f, 0.4f, 1.0f));
        AddText(object, "Text0", name, Color(1.0f, 1.0f, 1.0f, 1.0f));
        SceneObject& badge = World().CreateObject("NewBadge", &object.GetTransform());
        auto& button = object.AddComponent<MenuButtonMeshScrollable>();
        button.m_ButtonNewMarker = Handle<MenuButtonNewMarker>(&badge.AddComponent<MenuButtonNewMarker>());
        return button;
    }

    RecordingProgressBar& AddBar(SceneObject& line, const std::string& name) {
        return World().CreateObject(name, &line.GetTransform()).AddComponent<RecordingProgressBar>();
    }

    // Idle (tagged Stop) -> "Start" -> a long clip -> End (tagged Stop); "Stop" from anywhere ends it.
    AnimatorControllerSimple& AddCameo(SceneObject& line, const std::string& name) {
        auto controller = std::make_shared<AnimatorController>(name);
        AnimatorLayer& base = controller->AddLayer("Base");
        base.m_States = {{"Idle", "Stop", nullptr, false, {}},
                         {"Play", "", std::make_shared<AnimationClip>("Shine", 5.0f), false, "End"},
                         {"End", "Stop", nullptr, false, {}}};
        base.m_Transitions = {{"", "Start", "Play"}, {"", "Stop", "End"}};
        controller->AddTrigger("Start");
        controller->AddTrigger("Stop");
        SceneObject& object = World().CreateObject(name, &line.GetTransform());
        object.AddComponent<Animator>().SetController(controller);
        return object.AddComponent<AnimatorControllerSimple>();
    }

    template <class Line = TableLine>
    Line& Wake(SceneObject& line) {
        Line& component = line.AddComponent<Line>();
        component.m_TextHilightColours = {d_Hilight0, d_Hilight1, d_Hilight2};
        line.SetActive(true);
        return component;
    }

    static constexpr Color d_Hilight0{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr Color d_Hilight1{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr Color d_Hilight2{0.0f, 0.0f, 1.0f, 1.0f};

    std::shared_ptr<Font> m_Font;
    std::shared_ptr<TextMeshWidthCalculator> m_SavedCalculator;
};

}  // namespace zp::test
