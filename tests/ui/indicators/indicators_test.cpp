// The busy markers, the network warning icon and the console, by their state headless: what shows,
// what turns and by how much, the camera asked for, the icon's animation started only on a change,
// and the console keeping its last lines.
#include "ui/text/text_fixture.h"

#include "platform/anim/Animator.h"
#include "app/root/Engine.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/indicators/ActivityMarker.h"
#include "ui/indicators/ActivityMarkerSimple.h"
#include "ui/indicators/NetworkWarningIcon.h"
#include "ui/indicators/OnScreenConsole.h"

#include <cmath>

namespace zp {
namespace {


using EClear = CameraOnOffController::EBackgroundClearModes;

// Supplies the frame time that the spinning markers read from a static engine field, and takes it
// away again after each test.
class IndicatorsTest : public TextFixture {
protected:
    // The root object's frame clock, which the spinners turn by.
    IndicatorsTest() {
        // The copy is made before the update, so a marker updated in the same frame turns by that
        // frame's own step and not the previous one.
        m_Runtime.AddHook(Runtime::EHook::eBeforeUpdate, [] { Engine::ms_TimeUpdateDeltaTime = Time::GetDeltaTime(); });
    }
    // The field is static and outlives the fixture, so without this reset the last step would leak
    // into later tests.
    ~IndicatorsTest() override { Engine::ms_TimeUpdateDeltaTime = 0.0f; }
    // Callers compare the absolute value, so they check how far an object turned and not in which
    // direction.
    float AngleZ(const SceneObject& object) const { return object.GetTransform().GetLocalEulerAngles().z; }
};

TEST_F(IndicatorsTest, BusyMarkerShowsTurnsAndAsksForItsCamera) {
    SceneObject& cameraObject = MakeObject("MarkerCamera");
    cameraObject.AddComponent<Camera>();
    auto& camera = cameraObject.AddComponent<CameraOnOffController>();
    SceneObject& object = MakeObject("ActivityMarker");
    // The object stays inactive until its mesh parts and camera controller are in place, so the
    // marker wakes with everything it needs.
    object.SetActive(false);
    object.AddComponent<MeshFilter>();
    object.AddComponent<MeshRenderer>();
    auto& marker = object.AddComponent<ActivityMarker>();
    marker.m_CameraOnOffController = &camera;
    object.SetActive(true);
    EXPECT_FALSE(marker.GetRenderer()->IsEnabled());
    EXPECT_FALSE(marker.IsEnabled());

    // Hidden: invisible, yet the camera is on.
    marker.Enable(true, EClear::eLeaveAsIs, true);
    EXPECT_FALSE(marker.GetRenderer()->IsEnabled());
    EXPECT_EQ(camera.GetRequesters().count("ActivityMarker"), 1u);
    marker.Enable(true, EClear::eLeaveAsIs, false);
    EXPECT_TRUE(marker.IsShown());
    // No frame ran between the hidden and the shown Enable, so the whole angle comes from these
    // four frames at 700 degrees per second.
    Frame(4);
    EXPECT_NEAR(std::fabs(AngleZ(object)), static_cast<float>(4 * d_Step * 700.0) , 0.5f);

    marker.Enable(false, EClear::eLeaveAsIs, false);
    EXPECT_FALSE(marker.IsShown());
    EXPECT_TRUE(camera.GetRequesters().empty());
    const float stopped = AngleZ(object);
    Frame(4);
    EXPECT_FLOAT_EQ(AngleZ(object), stopped);
}

// Two frames run while the marker is still invisible, and the angle must already have changed, so
// turning does not depend on visibility.
TEST_F(IndicatorsTest, SimpleMarkerTurnsAllTheTimeAndOnlyItsVisibilityChanges) {
    SceneObject& object = MakeObject("ActivityMarkerSimple");
    object.SetActive(false);
    object.AddComponent<MeshFilter>();
    object.AddComponent<MeshRenderer>();
    auto& marker = object.AddComponent<ActivityMarkerSimple>();
    object.SetActive(true);
    EXPECT_FALSE(marker.GetVisibility());
    Frame(2);
    EXPECT_GT(std::fabs(AngleZ(object)), 1.0f);
    marker.SetVisibility(true);
    EXPECT_TRUE(marker.GetVisibility());
    EXPECT_TRUE(marker.IsEnabled());
}

TEST_F(IndicatorsTest, WarningIconChangesOnlyOnAChange) {
    SceneObject& object = MakeObject("NetworkWarningIcon");
    object.SetActive(false);
    auto& animator = object.AddComponent<AnimatorControllerSimple>();
    auto& icon = object.AddComponent<NetworkWarningIcon>();
    // Nothing hands this child to the icon, so it is built under the icon's object before
    // activation, ready to be found.
    SceneObject& child = m_Runtime.GetWorld().CreateObject("Icon", &object.GetTransform());
    child.AddComponent<MeshFilter>();
    child.AddComponent<MeshRenderer>();
    auto& iconTT = child.AddComponent<TextureText2D3D>();
    object.SetActive(true);
    (void)animator;
    EXPECT_FALSE(icon.IsEnabled());
    // Asks for the same state in five successive frames. Only the first request is a change, so
    // the count stays at 1; the two switch-offs below add just one more, making 2.
    for (int i = 0; i < 5; ++i) {
        icon.Enable(true);
        Frame();
    }
    EXPECT_EQ(icon.GetChangeCount(), 1);
    EXPECT_TRUE(icon.IsShown());
    EXPECT_TRUE(icon.IsEnabled());
    EXPECT_NE(iconTT.GetFadeState(), TextureText2D3D::EFadeStates::eOff);
    icon.Enable(false);
    icon.Enable(false);
    EXPECT_EQ(icon.GetChangeCount(), 2);
    EXPECT_FALSE(icon.IsEnabled());
}

class ConsoleTest : public TextFixture {
protected:
    // The text target and line limit are set before activation, and the console is switched on
    // last so that Print has a visible target.
    OnScreenConsole& MakeConsole(int lines) {
        SceneObject& object = MakeObject("Console");
        object.SetActive(false);
        auto& console = object.AddComponent<OnScreenConsole>();
        console.m_TextTT = &MakeText("ConsoleText");
        console.m_NumberOfLinesDisplayed = lines;
        object.SetActive(true);
        console.TurnOnOff(true, "");
        return console;
    }
};

// With a limit of 46, "a\nb" counts as two lines and the loop adds 44 (line2 to line45), which
// fills the console exactly. Printing "x\ny" then pushes out a and b, so the text begins at line2.
TEST_F(ConsoleTest, NewLinesBecomeLinesAndTheOldestGo) {
    OnScreenConsole& console = MakeConsole(46);
    console.Print("a\nb");
    // Every stored line ends with a newline, including the last, although the printed string had
    // none at its end.
    EXPECT_EQ(console.m_TextTT->GetText(), std::optional<std::string>("a\nb\n"));
    EXPECT_EQ(console.GetNumberOfLines(), 2);
    for (int i = 2; i < 46; ++i) {
        console.Print("line" + std::to_string(i));
    }
    EXPECT_EQ(console.GetNumberOfLines(), 46);
    console.Print("x\ny");
    EXPECT_EQ(console.GetNumberOfLines(), 46);
    // A missing text becomes an empty string, so the checks below fail normally instead of reading
    // an empty optional.
    const std::string text = console.m_TextTT->GetText().value_or("");
    EXPECT_EQ(text.substr(0, 6), "line2\n");
    EXPECT_TRUE(text.ends_with("line45\nx\ny\n"));
}

}  // namespace
}  // namespace zp
