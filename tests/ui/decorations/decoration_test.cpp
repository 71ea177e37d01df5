// Decorations and touch areas as their screens meet them: the shipped decoration finds its
// numbered pictures, texts and shadows by name, switches with its screen unless its manual flags
// say otherwise, and writes a text to its shadow too; the shipped touch area latches a tap fed
// through the platform's event queue until it is read once, not while paused, and forgets it at
// turn-on; its extra touch camera is registered only while it is on.
#include "ui/selectors_fixture.h"

#include "platform/render/Camera.h"
#include "ui/decorations/MenuDecoration.h"
#include "ui/decorations/MenuScreenControllerBase.h"
#include "ui/decorations/MenuTouchable.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/text/TextureText2D3D.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zp {
namespace {

class DecorationTest : public test::SelectorFixture {
protected:
    MenuDecoration& MakeDecoration(bool manualOn = false, bool manualOff = false) {
        SceneObject& root = Instantiate("DecorationPanel");
        auto* decoration = root.GetComponent<MenuDecoration>();
        EXPECT_NE(decoration, nullptr);
        // The flags are set after the instance is made but before its screen is switched, so they
        // already hold at the first turn-on.
        decoration->m_ManualTurnOn = manualOn;
        decoration->m_ManualTurnOff = manualOff;
        return *decoration;
    }
    // The getter is a member pointer so that one loop serves textures, texts and shadows. The
    // count must come from the matching GetNum method: past the end the getter gives null, and the
    // name is read without a check.
    static std::vector<std::string> Names(const MenuDecoration& decoration, int count,
                                          TextureText2D3D* (MenuDecoration::*get)(int) const) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            names.push_back((decoration.*get)(i)->GetName());
        }
        return names;
    }
    static std::string TextOf(const TextureText2D3D* tt) { return tt->GetText().value_or(""); }
};

TEST_F(DecorationTest, PartsAreFoundByNumberedNamesWithShadowsApart) {
    MenuDecoration& decoration = MakeDecoration();
    EXPECT_EQ(Names(decoration, decoration.GetNumTextures(), &MenuDecoration::GetTextureTT),
              (std::vector<std::string>{"Texture00", "Texture01"}));
    EXPECT_EQ(Names(decoration, decoration.GetNumTexts(), &MenuDecoration::GetTextTT),
              (std::vector<std::string>{"Text00"}))
        << "TextTitle has no number and Texture00 is not a text";
    // The shadow's name also begins with "Text00", yet it has a list of its own and must not
    // appear among the texts checked above.
    EXPECT_EQ(Names(decoration, decoration.GetNumTextShadows(), &MenuDecoration::GetTextShadowTT),
              (std::vector<std::string>{"Text00Shadow"}));
    EXPECT_EQ(decoration.GetTextureTT(2), nullptr);
    EXPECT_EQ(decoration.GetTextTT(-1), nullptr);
}

TEST_F(DecorationTest, ATextGoesToItsShadowTooAndColoursLeaveTheShadowAlone) {
    MenuDecoration& decoration = MakeDecoration();
    // A # in the text turns into a line break, so "Score#12" is read back as two lines from the
    // text and from its shadow.
    decoration.SetText(std::string("Score#12"), 0, true);
    EXPECT_EQ(TextOf(decoration.GetTextTT(0)), "Score\n12");
    EXPECT_EQ(TextOf(decoration.GetTextShadowTT(0)), "Score\n12");
    decoration.SetText(std::nullopt, 0, true);
    EXPECT_EQ(TextOf(decoration.GetTextTT(0)), "Score\n12") << "no text leaves it";
    decoration.SetText(std::vector<std::string>{"Wins", "ignored: no text 1"}, false);
    EXPECT_EQ(TextOf(decoration.GetTextTT(0)), "Wins");
    const Color shadowColour = decoration.GetTextShadowTT(0)->GetColour();
    // Without an index the colour reaches the text. Had index 5 fallen back to text 0, the check
    // would find green instead of red. The shadow is compared with the colour saved before either
    // call.
    decoration.SetTextColour(Color(1.0f, 0.0f, 0.0f, 1.0f));
    decoration.SetTextColour(Color(0.0f, 1.0f, 0.0f, 1.0f), 5);  // beyond the texts: ignored
    EXPECT_EQ(decoration.GetTextTT(0)->GetColour(), Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(decoration.GetTextShadowTT(0)->GetColour(), shadowColour);
}

TEST_F(DecorationTest, ADecorationWithoutShadowsWritesOnlyItsText) {
    SceneObject& root = CreateObject("Plain", m_EngineRoot);
    // The object stays inactive until the text child and the decoration are both in place, so the
    // child is there to be found on activation.
    root.SetActive(false);
    auto& text = CreateObject("Text00", &root).AddComponent<TextureText2D3D>();
    auto& decoration = root.AddComponent<MenuDecoration>();
    root.SetActive(true);
    decoration.SetText(std::string("Score"), 0, true);
    EXPECT_EQ(decoration.GetNumTextShadows(), 0);
    EXPECT_EQ(decoration.GetTextTT(0), &text);
}

TEST_F(DecorationTest, SwitchingFollowsTheScreenUnlessTheManualFlagsSayOtherwise) {
    struct Row {
        bool m_ManualOn;
        bool m_ManualOff;
        bool m_OnAfterScreenOn;
        bool m_OnAfterScreenOff;
    };
    const Row rows[] = {
        {false, false, true, false},
        {true, false, false, false},  // stays off; its owner switches its pictures
        {false, true, true, true},    // keeps its meshes on; only the animation stops
    };
    for (const Row& row : rows) {
        // The trace shows the two flags as digits: "10" is manual on and "01" is manual off.
        SCOPED_TRACE(std::to_string(row.m_ManualOn) + std::to_string(row.m_ManualOff));
        MenuDecoration& decoration = MakeDecoration(row.m_ManualOn, row.m_ManualOff);
        SceneObject& root = decoration.GetSceneObject();
        SwitchScreen(root, true);
        FramesFor(0.5);
        EXPECT_EQ(decoration.GetTextureTT(0)->IsTurnedOn(), row.m_OnAfterScreenOn);
        EXPECT_EQ(decoration.GetTextShadowTT(0)->IsTurnedOn(), row.m_OnAfterScreenOn);
        decoration.TurnOnOffManually(true);  // the manual flags apply to it too
        EXPECT_EQ(decoration.GetTextTT(0)->IsTurnedOn(), row.m_OnAfterScreenOn);
        if (row.m_ManualOn) {
            // With the manual turn-on flag the owner switches one picture at a time, so texture 1
            // must stay off. Texture 0 is put back off because the check after the screen goes off
            // expects it so.
            decoration.SetTextureOnOffManually(0, true);
            EXPECT_TRUE(decoration.GetTextureTT(0)->IsTurnedOn());
            EXPECT_FALSE(decoration.GetTextureTT(1)->IsTurnedOn());
            decoration.SetTextureOnOffManually(0, false);
        }
        decoration.TurnOnOff(false, {});
        // The wait gives a fade time to end before IsCompletelyOff is asked. In the manual-off row
        // it must still be false, since the meshes stay on.
        FramesFor(0.5);
        EXPECT_EQ(decoration.GetTextureTT(0)->IsTurnedOn(), row.m_OnAfterScreenOff);
        EXPECT_EQ(decoration.IsCompletelyOff(), !row.m_OnAfterScreenOff);
        // The frame lets the destruction take effect, so the next row's decoration does not run
        // beside this one.
        root.Destroy();
        Frame();
    }
}

class TouchAreaTest : public test::SelectorFixture {
protected:
    void SetUp() override {
        // This is done in SetUp because a failed ASSERT here ends the test before its body can use
        // a null m_Area.
        m_Root = &Instantiate("DecorationTouchArea");
        m_Area = m_Root->GetComponent<MenuTouchable>();
        ASSERT_NE(m_Area, nullptr);
    }
    void TapArea() { Tap(d_CentreX, d_CentreY); }

    SceneObject* m_Root = nullptr;
    MenuTouchable* m_Area = nullptr;
};

TEST_F(TouchAreaTest, ATapIsLatchedUntilReadOnce) {
    EXPECT_FALSE(m_Area->GetColliders().empty());
    TapArea();
    EXPECT_FALSE(m_Area->GetTouched()) << "off: its colliders are off";
    SwitchScreen(*m_Root, true);
    Frame();
    Tap(d_CentreX + 200.0f, d_CentreY);  // beside it
    EXPECT_FALSE(m_Area->GetTouched());
    TapArea();
    // The finger is long gone after ten frames, so the first read can be true only because the tap
    // was kept.
    Frames(10);
    EXPECT_TRUE(m_Area->GetTouched());
    EXPECT_FALSE(m_Area->GetTouched()) << "read once";
    EXPECT_EQ(m_Area->GetPosition(), Vector3(d_CentreX, d_CentreY, 0.0f));
}

TEST_F(TouchAreaTest, ATapWhilePausedIsNotLatchedAndTurningOnForgetsAnOldOne) {
    SwitchScreen(*m_Root, true);
    Frame();
    m_Area->Pause("PopUp", true);
    TapArea();
    m_Area->Pause("PopUp", false);
    Frames(2);
    EXPECT_FALSE(m_Area->GetTouched());
    TapArea();
    // The tap is left unread on purpose, as a read would clear it and the test would prove
    // nothing. Turning on an area that is already on is enough to forget it.
    SwitchScreen(*m_Root, true);
    EXPECT_FALSE(m_Area->GetTouched()) << "a touch from before the turn-on";
}

TEST_F(TouchAreaTest, TheExtraTouchCameraIsRegisteredOnlyWhileTheAreaIsOn) {
    auto& camera = CreateObject("ExtraCamera").AddComponent<Camera>();
    camera.SetCullingMask(1 << 7);
    m_Area->m_ExtraTouchCamera = &camera;
    // Entries are counted rather than searched for, so a camera registered twice shows as 2. The
    // list is fetched anew on each call.
    const auto registered = [&camera] {
        const auto& cameras = Engine::ms_TouchScreen->GetTouchCameras();
        return std::count_if(
            cameras.begin(), cameras.end(),
            [&camera](const TouchScreen::TouchCamera& entry) { return entry.TheCamera.Get() == &camera; });
    };
    SwitchScreen(*m_Root, true);
    SwitchScreen(*m_Root, true);
    EXPECT_EQ(registered(), 1) << "once, however often it is turned on";
    SwitchScreen(*m_Root, false);
    EXPECT_EQ(registered(), 0);
    SwitchScreen(*m_Root, true);
    // The area goes away while still on, with no turn-off first. The camera sits on an object of
    // its own and lives on, so a count of 0 means that the entry itself was removed.
    m_Root->Destroy();
    Frame();
    EXPECT_EQ(registered(), 0) << "not left behind by a destroyed area";
}

// A screen controller that counts its steps.
class CountingController : public CloneableComponent<CountingController, MenuScreenControllerBase> {
public:
    int m_Awakes = 0;
    int m_Updates = 0;
    // One string for each switch, in order, holding both the direction and the parameters, as in
    // "on:Mode=1"; a switch without parameters leaves just "off:".
    std::vector<std::string> m_Switches;

protected:
    void AwakeVirtual() override { ++m_Awakes; }
    void UpdateVirtual() override { ++m_Updates; }
    void TurnOnOffVirtual(bool bOn, const std::string& parameterString) override {
        m_Switches.push_back((bOn ? "on:" : "off:") + parameterString);
    }
};

TEST_F(DecorationTest, AScreenControllerStepsOnlyWhileItsScreenIsOn) {
    SceneObject& screen = CreateObject("TableSummary", m_EngineRoot);
    auto& controller = screen.AddComponent<CountingController>();
    // Waking comes with adding the component and does not wait for the screen to be switched on,
    // as the updates do.
    EXPECT_EQ(controller.m_Awakes, 1);
    EXPECT_EQ(controller.GetName(), "TableSummary");
    Frames(3);
    EXPECT_EQ(controller.m_Updates, 0);
    SwitchScreen(screen, true, "Mode=1");
    Frames(3);
    // One update for each frame while on: three frames give 3, and the number then stands still
    // once the screen is off.
    EXPECT_EQ(controller.m_Updates, 3);
    SwitchScreen(screen, false);
    Frames(3);
    EXPECT_EQ(controller.m_Updates, 3);
    EXPECT_EQ(controller.m_Switches, (std::vector<std::string>{"on:Mode=1", "off:"}));
}

}  // namespace
}  // namespace zp
