// The screen sample in a real window: once its controller has turned the screen on, the screenshot
// shows its widgets in their colours at their places (checked with a tolerance) over its moving
// background; a mouse click on the play button through the platform's input event queue is read
// back through the screen as "Button01Play"; and once the screen is turned off the same places, and
// the background's, show the camera's clear colour.
#include "scene_window_fixture.h"

#include "game/ScreenSampleController.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "screens/framework/MenuScreen.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zp::test {
namespace {

class ScreenSampleScreenshotTest : public SceneWindowTest {
protected:
    // The sample's table reads its lines from the profile store: a profile of its own.
    void SetUp() override {
        SceneWindowTest::SetUp();
        if (!IsSkipped()) {
            UseOwnProfile();
            LoadScene("ScreenSample.scene.json", 60);  // copied, turned on and faded in
        }
    }
    // The pixel of a point of the screen, in menu units from an object's place.
    Vector3 PixelOf(const std::string& path, const Vector3& offset) {
        SceneObject* object = m_Runtime->GetWorld().FindObject("ScreenSample/" + path);
        EXPECT_NE(object, nullptr) << path;
        return object == nullptr ? Vector3::Zero()
                                 : m_Sample->m_Camera.Get()->WorldToScreenPoint(object->GetTransform().GetPosition() +
                                                                                offset);
    }

    ScreenSampleController* m_Sample = nullptr;
};

TEST_F(ScreenSampleScreenshotTest, TheScreensWidgetsAreShownPressedAndTurnedOff) {
    m_Sample = m_Runtime->GetWorld().FindComponent<ScreenSampleController>();
    ASSERT_NE(m_Sample, nullptr);
    MenuScreen* screen = m_Sample->GetScreen();
    ASSERT_NE(screen, nullptr);
    const Color background(0.08f, 0.09f, 0.14f, 1.0f);
    // Points on the faces of a few widgets, clear of their texts.
    const std::vector<std::pair<Vector3, Color>> faces = {
        {PixelOf("Button01Play", {0.2f, -0.07f, 0.0f}), Color(0.2f, 0.3f, 0.85f, 1.0f)},
        {PixelOf("Button02Back$Back", {0.2f, -0.07f, 0.0f}), Color(0.8f, 0.15f, 0.15f, 1.0f)},
        {PixelOf("Panel", {-0.35f, -0.11f, 0.0f}), Color(0.15f, 0.2f, 0.45f, 1.0f)},
        {PixelOf("MessageBox/PopupButtonOK", {0.07f, -0.02f, 0.0f}), Color(0.15f, 0.55f, 0.25f, 1.0f)},
    };
    // Beside every widget the screen's moving background is drawn over the camera's clear colour.
    const Vector3 empty = m_Sample->m_Camera.Get()->WorldToScreenPoint(Vector3(1000.0f, -0.95f, 0.0f));
    EXPECT_FALSE(ColourNear(ShownAt(empty), Expected(background), 4)) << "the background is on";
    for (const auto& [pixel, colour] : faces) {
        EXPECT_TRUE(ColourNear(ShownAt(pixel), Expected(colour), 16)) << pixel.x << ", " << pixel.y;
    }

    ClickAt(faces[0].first);
    m_Runtime->RunFrames(10);
    EXPECT_EQ(m_Sample->GetStatus(), "Pressed Button01Play (Play)");

    screen->TurnOn(false, "");
    m_Runtime->RunFrames(30);  // faded out
    for (const auto& [pixel, colour] : faces) {
        EXPECT_TRUE(ColourNear(ShownAt(pixel), Expected(background), 12)) << "turned off: " << pixel.x << ", "
                                                                           << pixel.y;
    }
    EXPECT_TRUE(ColourNear(ShownAt(empty), Expected(background), 12)) << "the background turned off with it";
}

}  // namespace
}  // namespace zp::test
