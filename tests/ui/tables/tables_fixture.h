// The table displayer tests' frame loop: the button fixture's input (touches fed as events
// through the platform's event queue), an 800 x 600 screen seen as the menus see it (an
// orthographic camera of height 2 looking at world x = 1000), a pool for the line objects, and
// line templates in code: each line a TableLine with a text field "Text0" and one recording
// button "Button01" that logs the cameos started on it and can be pressed. A recording position
// indicator stands in for the scroll bar where a test only reads what it was told; real page dots
// where it reads the dot lit.
#pragma once

#include "ui/buttons/button_fixture.h"
#include "ui/keyboard/keyboard_fixture.h"

#include "app/pools/ObjectPool.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/Material.h"
#include "ui/buttons/IButtonView.h"
#include "ui/indicators/ITablePositionIndicator.h"
#include "ui/indicators/MenuTablePositionDots.h"
#include "ui/tables/ETableRefreshStates.h"
#include "ui/tables/TableButtonData.h"
#include "ui/tables/TableDisplayerScrollableCards.h"
#include "ui/tables/TableDisplayerScrollableTable.h"
#include "ui/tables/TableLine.h"
#include "ui/tables/TableLineCameoAnimTriggerData.h"
#include "ui/tables/TableProgressBarData.h"
#include "ui/tables/TableTextureData.h"
#include "ui/tables/TableTextData.h"
#include "ui/text/TextureText2D3D.h"

#include <string>
#include <utility>
#include <vector>

namespace zp::test {

// A line button that records what the displayer does to it.
class RecordingLineButton : public CloneableComponent<RecordingLineButton>, public IButtonView {
public:
    // Like a real button, it stops its step once off, so the pool can take its line back.
    void TurnOnOff(bool bOn, const std::string&) override {
        m_On = bOn;
        SetEnabled(bOn);
    }
    void Release() override {}
    bool IsCompletelyOff() const override { return !m_On; }
    // Filling a line names its buttons, so the count of names set is the count of fills.
    void SetName(const std::string& buttonName) override {
        m_Name = buttonName;
        ++m_Fills;
    }
    std::string GetName() const override { return m_Name.empty() ? GetSceneObject().GetName() : m_Name; }
    void SetNewMarker(int) override {}
    bool HasButtonBeenPressed() override { return std::exchange(m_Pressed, false); }
    void SetClickableState(bool clickableFlag, bool) override { m_Clickable = clickableFlag; }
    void SetWindowCamera(Camera*) override {}
    void SetTexture(std::shared_ptr<Texture2D>, int, int) override {}
    void SetTextureVisible(int, ButtonVisibilityOverrides) override {}
    void SetMesh(int, int) override {}
    void SetText(const std::string& sText, int) override { m_Text = sText; }
    void SetTextVisible(int, ButtonVisibilityOverrides) override {}
    std::optional<std::string> GetText(int) const override { return m_Text; }
    std::vector<std::shared_ptr<Material>> GetTextureMaterials(int) override { return {}; }
    void SetMaterial(int, int, int) override {}
    void SetMaterialColour(int, int, int) override {}
    void SetBrightness(float, EButtonBrightnessChannels) override {}
    void Pause(const std::string&, bool) override {}
    void Pause(const PauseController&) override {}
    void Press(float, float) override {
        m_Pressed = true;
        ++m_Presses;
    }
    void SetVisible(bool visibleFlag) override { m_Visible = visibleFlag; }
    void SetTurnOnTriggerName(const std::string&) override {}
    void CameoTrigger(const std::string& triggerName, bool pauseAllowed, int, CameoCallback, const std::string&,
                      float) override {
        m_Cameos.emplace_back(triggerName, pauseAllowed);
    }
    void SetAutoPressTimeout(float) override {}
    Vector3 GetPositionLocal() const override { return GetTransform().GetLocalPosition(); }
    void SetPositionLocal(const Vector3& localPosition) override { GetTransform().SetLocalPosition(localPosition); }
    void SetAutoUngrey(float) override {}
    void SetTextScaleModifier(const Vector2&, int) override {}
    void ResetTextScaleModifier(int) override {}
    void SetTexturePositionOffset(const Vector3&, int) override {}
    void ResetTexturePositionOffset(int) override {}
    void SetTextureScaleModifier(float, int) override {}
    void ResetTextureScaleModifier(int) override {}
    void SetOnOff(bool) override {}
    void SetTurnOnParticleEffects(const std::vector<int>&) override {}

    bool m_On = false;
    bool m_Visible = true;
    bool m_Clickable = true;
    bool m_Pressed = false;
    int m_Presses = 0;
    int m_Fills = 0;
    std::string m_Name;
    std::string m_Text;
    // (trigger name, pause allowed), in the order started.
    std::vector<std::pair<std::string, bool>> m_Cameos;
};

// What a table told its position indicator, last call first.
class RecordingIndicator : public CloneableComponent<RecordingIndicator>, public ITablePositionIndicator {
public:
    void TurnOnOffManually(bool bOn) override { m_On = bOn; }
    void ScrollAreaBeingTouched(bool touched) override { m_Touched = touched; }
    void SetSizeInPages(float pages) override { m_SizeInPages = pages; }
    void SetPosition(float position, bool snap) override {
        m_Position = position;
        m_Snap = snap;
        ++m_PositionCalls;
    }

    bool m_On = false;
    bool m_Touched = false;
    float m_SizeInPages = -1.0f;
    float m_Position = -1.0f;
    bool m_Snap = true;
    int m_PositionCalls = 0;
};

class TablesFixture : private EngineScreenSize800x600, public ButtonFixture {
protected:
    static constexpr float d_MenuCentreX = 1000.0f;
    static constexpr const char* d_LineTemplateName = "TestLine";

    TablesFixture() {
        SceneObject& cameraObject = World().CreateObject("MenuCamera");
        cameraObject.GetTransform().SetPosition({d_MenuCentreX, 0.0f, -10.0f});
        m_MenuCamera = &cameraObject.AddComponent<Camera>();
        m_MenuCamera->SetOrthographic(true);
        m_MenuCamera->SetOrthographicSize(1.0f);
        m_MenuCamera->SetNearClipPlane(0.1f);
        m_MenuCamera->SetFarClipPlane(100.0f);
        m_MenuCamera->SetCullingMask(1 << d_ButtonLayer);
        Engine::ms_TouchScreen->TouchCameraAdd(m_MenuCamera, 1 << d_ButtonLayer);
        m_Pool = &World().CreateObject("TestPool").AddComponent<ObjectPool>();
        MakeLineTemplate();
    }

    // A line: a TableLine with text field "Text0" and the recording button "Button01".
    void MakeLineTemplate() {
        SceneObject& line = World().CreateTemplate(d_LineTemplateName);
        line.SetLayer(d_ButtonLayer);
        SceneObject& text = World().CreateObject("Text0", &line.GetTransform());
        text.AddComponent<MeshFilter>();
        text.AddComponent<MeshRenderer>();
        text.AddComponent<TextMesh>();
        text.AddComponent<TextureText2D3D>();
        SceneObject& button = World().CreateObject("Button01", &line.GetTransform());
        button.AddComponent<RecordingLineButton>();
        line.AddComponent<TableLine>();
        m_LineTemplate = &line;
    }

    // The displayer's object, centred on the menu camera, with a touch area covering the screen.
    template <class Displayer>
    Displayer& MakeDisplayer(int linesPerPage = 5, bool leftToRight = false) {
        SceneObject& area = World().CreateObject("TouchArea");
        area.GetTransform().SetPosition({d_MenuCentreX, 0.0f, 0.0f});
        area.GetTransform().SetLocalScale({800.0f / 600.0f, 1.0f, 1.0f});
        SceneObject& holder = World().CreateObject("Table");
        holder.GetTransform().SetPosition({d_MenuCentreX, 0.0f, 0.0f});
        SceneObject& object = World().CreateObject("Displayer", &holder.GetTransform());
        object.SetActive(false);
        object.SetLayer(d_ButtonLayer);
        SceneObject& indicatorObject = World().CreateObject("Indicator");
        if (m_UsePageDots) {
            // Real page dots, for a test that reads which dot the table lights.
            indicatorObject.SetActive(false);
            m_PageDots = &indicatorObject.AddComponent<MenuTablePositionDots>();
            m_PageDots->m_DotsMaterial = std::make_shared<Material>("PageDot", "Unlit");
            indicatorObject.SetActive(true);
        } else {
            m_Indicator = &indicatorObject.AddComponent<RecordingIndicator>();
        }
        auto& displayer = object.AddComponent<Displayer>();
        displayer.SetObjectPool(m_Pool);
        displayer.m_TableEntryTemplate = m_LineTemplate;
        displayer.m_TouchAreaSceneObject = &area;
        displayer.m_ScrollBarSceneObject = &indicatorObject;
        displayer.m_NumberOfLinesOnOnePage = linesPerPage;
        displayer.m_ScrollLeftRightFlag = leftToRight;
        object.SetActive(true);
        return displayer;
    }

    // count lines "Line 0", "Line 1", ... each with its button, sent as a full refresh.
    static void SendLines(TableDisplayerScrollableBase& displayer, int count,
                          ETableRefreshStates refresh = ETableRefreshStates::eRefreshFull,
                          const std::string& prefix = "Line ") {
        std::vector<int> indices;
        ITableDisplayerView::LineArrays<TableTextData> texts;
        ITableDisplayerView::LineArrays<TableButtonData> buttons;
        for (int i = 0; i < count; ++i) {
            indices.push_back(i);
            texts.push_back({TableTextData(prefix + std::to_string(i), -1, -1)});
            buttons.push_back({TableButtonData("Line" + std::to_string(i), std::nullopt, std::nullopt, true, true,
                                               -1.0f, -1)});
        }
        displayer.InitialiseTable(indices, texts, buttons, {}, {}, {}, refresh);
    }

    void ShowLines(TableDisplayerScrollableBase& displayer, int count) {
        displayer.TurnOnOff(true, "");
        SendLines(displayer, count);
        displayer.FadeUpTable();
        Step();
    }

    // The text a line object's field "Text0" shows.
    static std::string TextOf(const TableDisplayerScrollableBase::TableGuiLine& line) {
        const SceneObject* instance = line.m_TableEntrySceneObject.Get();
        const Transform* field = instance != nullptr ? instance->GetTransform().Find("Text0") : nullptr;
        const auto* widget = field != nullptr ? field->GetSceneObject().GetComponent<TextureText2D3D>() : nullptr;
        return widget != nullptr ? widget->GetText().value_or("") : std::string();
    }

    static RecordingLineButton& ButtonOf(const TableDisplayerScrollableBase::TableGuiLine& line) {
        return *line.m_TableEntrySceneObject.Get()->GetComponentInChildren<RecordingLineButton>();
    }

    // A finger put down on the table at (x, y) pixels, moved by (dx, dy) pixels a frame for the
    // given frames, then lifted where it is.
    void Drag(float x, float y, float dx, float dy, int frames, bool lift = true) {
        Step({Down(0, x, y)});
        for (int i = 1; i <= frames; ++i) {
            Step({Move(0, x + dx * static_cast<float>(i), y + dy * static_cast<float>(i))});
        }
        if (lift) {
            Step({Up(0, x + dx * static_cast<float>(frames), y + dy * static_cast<float>(frames))});
        }
    }
    InputEvent Move(int finger, float x, float y) const {
        return InputEvent::Touch(m_Screen, finger, Touchscreen::ETouchPhase::eMoved, {x, y});
    }

    Camera* m_MenuCamera = nullptr;
    ObjectPool* m_Pool = nullptr;
    SceneObject* m_LineTemplate = nullptr;
    RecordingIndicator* m_Indicator = nullptr;
    // Set before MakeDisplayer: the displayer drives real page dots instead of the recorder.
    bool m_UsePageDots = false;
    MenuTablePositionDots* m_PageDots = nullptr;
};

}  // namespace zp::test
