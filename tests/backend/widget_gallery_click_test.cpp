// The widget gallery in a real window, pressed as a person presses it: the mouse moves to the
// colour button's projected place and clicks there through the platform's input event queue, and
// the next screenshot shows the button in its next colour at that place (checked with a
// tolerance); a click beside every widget changes nothing.
#include "scene_window_fixture.h"

#include "game/WidgetGalleryController.h"
#include "platform/render/Camera.h"
#include "ui/buttons/MenuButtonMesh.h"

namespace zp::test {
namespace {

class WidgetGalleryClickTest : public SceneWindowTest {
protected:
    void SetUp() override {
        SceneWindowTest::SetUp();
        if (!IsSkipped()) {
            LoadScene("WidgetGallery.scene.json", 60);  // every widget faded in
        }
    }
};

TEST_F(WidgetGalleryClickTest, AClickOnTheColourButtonShowsItsNextColourThere) {
    World& world = m_Runtime->GetWorld();
    auto* gallery = world.FindComponent<WidgetGalleryController>();
    ASSERT_NE(gallery, nullptr);
    MenuButtonMesh* button = gallery->m_ColourButton.Get();
    ASSERT_NE(button, nullptr);
    ASSERT_GE(button->m_SetColourTable.size(), 2u);
    Camera* camera = gallery->m_Camera.Get();
    ASSERT_NE(camera, nullptr);
    // A point on the button's face, clear of its label.
    const Vector3 place =
        camera->WorldToScreenPoint(button->GetTransform().GetPosition() + Vector3(0.0f, -0.06f, 0.0f));

    EXPECT_TRUE(ColourNear(ShownAt(place), Expected(button->m_SetColourTable[0]), 16)) << "before the click";
    const Vector3 beside = camera->WorldToScreenPoint(Vector3(1000.0f, -0.95f, 0.0f));
    ClickAt(beside);
    EXPECT_TRUE(ColourNear(ShownAt(place), Expected(button->m_SetColourTable[0]), 16)) << "a click beside it";

    ClickAt(place);
    EXPECT_EQ(gallery->GetColourIndex(), 1);
    EXPECT_TRUE(ColourNear(ShownAt(place), Expected(button->m_SetColourTable[1]), 16)) << "after the click";
}

}  // namespace
}  // namespace zp::test
