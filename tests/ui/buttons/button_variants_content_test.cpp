// The scene-file loaders of the slider and the button variants: a slider read from a file works
// like one made by code, and what the widgets could only find wrong when used (a touch area that
// is not a box, limits out of order, a radio-group member that is not a toggle) is one error at load
// time naming the file and the place.
#include "ui/widgets_fixture.h"

#include "platform/content/ContentError.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "platform/scenefiles/SceneFile.h"
#include "ui/buttons/ButtonContentLoaders.h"
#include "ui/buttons/ButtonVariantsContentLoaders.h"
#include "ui/buttons/MenuButtonMeshToggleText.h"
#include "ui/buttons/MenuSlider.h"
#include "ui/text/TextContentLoaders.h"
#include "ui/text/TextureText2D3D.h"

#include <string>

namespace zp {
namespace {

// Feeds scene JSON built in memory through SceneFile and a loader registry into the fixture's
// world, then checks the widgets that come out or the text of the error. SliderScene and
// RadioScene paste raw JSON fragments into a fixed scene, so a test varies one detail at a time.
// Load returns the root objects for the tests of working scenes. ErrorOf wraps Load and turns a
// ContentError into a string, which the table-driven tests search for the file name and the
// expected wording.
class VariantsContentTest : public test::WidgetFixture {
protected:
    // The scenes mix platform components such as BoxCollider and TextMesh with text widgets,
    // buttons and sliders, so the four sets of loaders share one registry.
    VariantsContentTest() {
        PlatformSceneComponents::Register(m_Registry);
        TextContentLoaders::Register(m_Registry);
        ButtonContentLoaders::Register(m_Registry);
        ButtonVariantsContentLoaders::Register(m_Registry);
    }

    // A scene with one slider object whose slider component has the given extra fields and whose
    // touch area is the given component.
    static std::string SliderScene(const std::string& sliderFields, const std::string& area,
                                   const std::string& knob = "./Knob#TextureText2D3D") {
        // sliderFields lands directly after the 40, so it must be empty or begin with a comma. The
        // knob reference is an object path, a # and a component type; the default points at the
        // Knob child's own text widget.
        return R"({"format": "zp-scene/1", "name": "Test", "objects": [
            {"name": "Slider", "layer": 5, "position": [400, 300, 0], "components": [
                {"type": "MenuSlider", "m_SliderTT": ")" + knob + R"(",
                 "m_PersistentDataThread": "Settings", "m_PersistentDataName": "Slider_File",
                 "m_PersistentDataDefaultPercentage": 40)" +
               sliderFields + R"(}],
             "children": [
                {"name": "Area", "layer": 5, "components": [)" +
               area + R"(]},
                {"name": "Knob", "layer": 5, "components": [{"type": "TextureText2D3D"}]}]}]})";
    }
    // The text is handed over directly, and "Test.scene.json" is the name the error tests expect
    // to find in the message. Objects go straight into the runtime's world, so a test can also
    // look there for leftovers after a failure.
    std::vector<SceneObject*> Load(const std::string& text) {
        return SceneFile("Test.scene.json", text, SceneFile::EKind::eScene, m_Dir.Path())
            .AddToScene(m_Runtime.GetWorld(), m_Registry);
    }
    // The error a broken file gives.
    std::string ErrorOf(const std::string& text) {
        // Only ContentError is caught; another exception type escapes and fails the test. A load
        // that succeeds gives "no error", which contains none of the searched fragments, so a
        // missing error fails the checks and shows up in their output.
        try {
            Load(text);
        } catch (const ContentError& error) {
            return error.what();
        }
        return "no error";
    }

    ComponentLoaderRegistry m_Registry;
};

// With the slider at x 400 and a width of 200, this area covers x 300 to 500.
constexpr const char* d_BoxArea = R"({"type": "BoxCollider", "size": [200, 40, 0]})";

TEST_F(VariantsContentTest, ASliderFromAFileTakesTouchesAndItsStoredDefault) {
    const std::vector<SceneObject*> roots = Load(SliderScene("", d_BoxArea));
    // Area and Knob are children, so the single root is the slider object itself.
    ASSERT_EQ(roots.size(), 1u);
    auto* slider = roots[0]->GetComponent<MenuSlider>();
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(slider->m_SliderTT.Get(), nullptr);
    Transform* knob = roots[0]->GetTransform().Find("Knob");
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(slider->m_SliderTT.Get(), knob->GetSceneObject().GetComponent<TextureText2D3D>())
        << "the copy's own knob";
    slider->TurnOnOff(true, {});
    ISliderView::ESliderGrabStatus grab;
    // The scene stores a default of 40 percent, and a new profile has no other value, so the
    // slider reads 0.4 before a touch.
    EXPECT_NEAR(slider->GetPositionFrac(grab), 0.4f, 1e-4f);
    // Pixel 480 is 0.9 of the way across the box, yet the slider reads 1.0: its upper limit is
    // reached before the box's right edge. The value is in the profile, as 100, while the finger
    // is still down.
    Frame({Down(300.0f + 0.9f * 200.0f, 300.0f)});
    EXPECT_NEAR(slider->GetPositionFrac(grab), 1.0f, 1e-4f);
    EXPECT_EQ(Profile().GetInt("Settings", "Slider_File", -1), 100);
}

TEST_F(VariantsContentTest, ABrokenSliderIsOneErrorNamingThePlace) {
    struct Case {
        const char* m_What;
        std::string m_Text;
        const char* m_Expected;
    };
    // The percentage case writes its field a second time, after the 40 in the fixed text, and
    // counts on the later 140 being the one read. The last case points the knob at an object and
    // component that do exist, so what is refused is the component's type and not a bad path.
    const Case cases[] = {
        {"a round touch area", SliderScene("", R"({"type": "SphereCollider", "radius": 20})"),
         "must be a BoxCollider"},
        {"limits out of order", SliderScene(R"(, "m_SliderColliderFracMin": 0.6, "m_SliderColliderFracMax": 0.5)", d_BoxArea),
         "must be above m_SliderColliderFracMin"},
        {"a default over 100", SliderScene(R"(, "m_PersistentDataDefaultPercentage": 140)", d_BoxArea),
         "must be from 0 to 100"},
        {"a knob that is no text widget", SliderScene("", d_BoxArea, "./Area#BoxCollider"), "names"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.m_Text);
        EXPECT_NE(error.find("Test.scene.json"), std::string::npos) << c.m_What << ": " << error;
        EXPECT_NE(error.find(c.m_Expected), std::string::npos) << c.m_What << ": " << error;
    }
    // Looked up once after the loop, so an object left by one of the four failed loads would be
    // found here.
    EXPECT_EQ(m_Runtime.GetWorld().FindObject("Slider"), nullptr) << "a failed file leaves nothing behind";
}

// Three radio members side by side; the third's type and the group's list as given.
std::string RadioScene(const std::string& thirdType, const std::string& group) {
    // group is a JSON array pasted in as text. Positions come out at x 150, 400 and 650; with
    // boxes 200 wide that leaves 50 pixels between neighbours, so a tap on a centre meets one
    // button.
    std::string objects;
    for (int i = 0; i < 3; ++i) {
        const std::string type = i == 2 ? thirdType : "MenuButtonMeshToggleText";
        // A plain MenuButtonMesh gets no toggle fields, which leaves the wrong type as the thing
        // to report. For toggles the fragment starts with a comma because it follows the type, and
        // Radio0 is the one that starts on.
        const std::string toggleFields =
            type == "MenuButtonMesh"
                ? ""
                : R"(, "m_PersistentDataThread": "Gallery", "m_PersistentDataName": "Radio)" + std::to_string(i) +
                      R"(", "m_ButtonStartsOn": )" + (i == 0 ? "true" : "false") + R"(, "m_RadioGroupButtons": )" +
                      group;
        objects += std::string(i == 0 ? "" : ",") + R"({"name": "Radio)" + std::to_string(i) +
                   R"(", "layer": 5, "position": [)" + std::to_string(150 + 250 * i) +
                   R"(, 300, 0], "components": [{"type": "BoxCollider", "size": [200, 60, 0]}, {"type": ")" + type +
                   "\"" + toggleFields + R"(}], "children": [{"name": "Text0", "components": [{"type": "TextMesh"}]}]})";
    }
    // Label has a text but no button, so a group list can name an object that exists and still is
    // no member.
    objects += R"(, {"name": "Label", "components": [{"type": "TextMesh", "text": "Pick one"}]})";
    return R"({"format": "zp-scene/1", "name": "Test", "objects": [)" + objects + "]}";
}

constexpr const char* d_WholeGroup = R"(["Radio0", "Radio1", "Radio2"])";

TEST_F(VariantsContentTest, ARadioGroupFromAFileKeepsOneMemberOn) {
    const std::vector<SceneObject*> roots = Load(RadioScene("MenuButtonMeshToggleText", d_WholeGroup));
    std::vector<MenuButtonMeshToggleText*> members;
    for (int i = 0; i < 3; ++i) {
        members.push_back(roots[static_cast<std::size_t>(i)]->GetComponent<MenuButtonMeshToggleText>());
        ASSERT_NE(members.back(), nullptr);
        // The list in the file names three objects, the member itself among them; its own entry is
        // left out, which makes two.
        EXPECT_EQ(members.back()->GetRadioButtonList().size(), 2u);
        members.back()->TurnOnOffManually(true, {});
    }
    FramesFor(0.5);
    int presses = 0;
    // Polled once per frame from the animation hook, the way a controller would, so a press
    // lasting one frame is not missed.
    m_Runtime.AddHook(Runtime::EHook::eAnimation, [&] { presses += members[2]->HasButtonBeenPressed() ? 1 : 0; });
    Tap(650, 300);
    EXPECT_EQ(presses, 1);
    // Radio0 was on from the file, so the result shows both halves of the switch: the tapped third
    // member goes on and the first goes off.
    EXPECT_EQ((std::vector<bool>{members[0]->GetButtonOnFlag(), members[1]->GetButtonOnFlag(),
                                 members[2]->GetButtonOnFlag()}),
              (std::vector<bool>{false, false, true}));
}

TEST_F(VariantsContentTest, ARadioGroupMemberThatIsNoToggleIsALoadError) {
    struct Case {
        const char* m_What;
        std::string m_Text;
        const char* m_Expected;
    };
    // In the first case Radio0 and Radio1 are proper toggles whose lists name the plain button
    // Radio2, so the error has to come from checking the listed objects. Radio9 in the last case
    // is not in the scene at all.
    const Case cases[] = {
        {"a plain button in the group", RadioScene("MenuButtonMesh", d_WholeGroup), "this button is not one"},
        {"an object without a button", RadioScene("MenuButtonMeshToggleText", R"(["Radio0", "Radio1", "Label"])"),
         "this object has no button"},
        {"an object not in the file", RadioScene("MenuButtonMeshToggleText", R"(["Radio0", "Radio9"])"), "no object"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.m_Text);
        EXPECT_NE(error.find("Test.scene.json"), std::string::npos) << c.m_What << ": " << error;
        // The field name is required as well as the file name, so that an author can tell which
        // list to correct.
        EXPECT_NE(error.find("m_RadioGroupButtons"), std::string::npos) << c.m_What << ": " << error;
        EXPECT_NE(error.find(c.m_Expected), std::string::npos) << c.m_What << ": " << error;
    }
    EXPECT_EQ(m_Runtime.GetWorld().FindObject("Radio0"), nullptr) << "a failed file leaves nothing behind";
}

}  // namespace
}  // namespace zp
