// The tables gallery in a real window, dragged as a person drags it: the mouse presses on the
// list and moves up through the platform's input event queue, and once the list has come to rest
// the screenshot shows other lines at the place looked at before: the line objects there carry
// other lines' texts, and each line's button is drawn there in that line's own colour (checked
// with a tolerance).
#include "scene_window_fixture.h"

#include "game/TablesGalleryController.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/tables/TableDisplayerScrollableTable.h"
#include "ui/text/TextureText2D3D.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace zp::test {
namespace {

using Mode = TableDisplayerScrollableTable::EScrollModes;

class TablesGalleryScreenshotTest : public SceneWindowTest {
protected:
    // The list's table reads its lines from the profile store, as in the game: a profile of its own.
    void SetUp() override {
        SceneWindowTest::SetUp();
        if (!IsSkipped()) {
            UseOwnProfile();
            LoadScene("TablesGallery.scene.json", 60);  // the lines faded in
        }
    }

    struct Seen {
        std::set<std::string> texts;
        int lineAtPlace = -1;
        Color32 colourAtPlace;
    };

    // The texts of the list's laid-out lines, and which line's button covers the place.
    Seen Look(TableDisplayerScrollableTable& list, const Camera& camera, const Vector3& place) {
        Seen seen;
        seen.colourAtPlace = ShownAt(place);
        for (const auto& line : list.GetTableGuiLines()) {
            SceneObject* object = line.m_TableEntrySceneObject.Get();
            if (object == nullptr || line.m_TableLineIndex < 0) {
                continue;
            }
            const Transform* field = object->GetTransform().Find("Text0");
            const auto* widget = field != nullptr ? field->GetSceneObject().GetComponent<TextureText2D3D>() : nullptr;
            if (widget != nullptr) {
                seen.texts.insert(widget->GetText().value_or(""));
            }
            const Transform* button = object->GetTransform().Find("Button01");
            if (button != nullptr) {
                const Vector3 at = camera.WorldToScreenPoint(button->GetPosition());
                if (std::fabs(at.y - place.y) < 15.0f) {
                    seen.lineAtPlace = line.m_TableLineIndex;
                }
            }
        }
        return seen;
    }
};

TEST_F(TablesGalleryScreenshotTest, ADragOnTheListShowsOtherLines) {
    World& world = m_Runtime->GetWorld();
    auto* gallery = world.FindComponent<TablesGalleryController>();
    ASSERT_NE(gallery, nullptr);
    ASSERT_EQ(gallery->GetListLineCount(), 50);
    TableDisplayerScrollableTable* list = gallery->m_List.Get();
    Camera* camera = gallery->m_Camera.Get();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(list->GetTableGuiLines().size(), 6u);
    // The button of the line at the page's reference point (line 2 at the start).
    const auto& lines = list->GetTableGuiLines();
    const Transform* firstButton = nullptr;
    for (const auto& line : lines) {
        if (line.m_TableLineIndex == 2) {
            firstButton = line.m_TableEntrySceneObject.Get()->GetTransform().Find("Button01");
        }
    }
    ASSERT_NE(firstButton, nullptr);
    const Vector3 place = camera->WorldToScreenPoint(firstButton->GetPosition() + Vector3(0.0f, -0.05f, 0.0f));
    const auto* button = firstButton->GetSceneObject().GetComponent<MenuButtonMesh>();
    ASSERT_NE(button, nullptr);
    const auto& colours = button->m_SetColourTable;
    ASSERT_EQ(colours.size(), static_cast<std::size_t>(TablesGalleryController::d_LineColourCount));

    const Seen before = Look(*list, *camera, place);
    EXPECT_EQ(before.lineAtPlace, 2);
    EXPECT_TRUE(before.texts.contains("Ada 1"));
    EXPECT_TRUE(ColourNear(before.colourAtPlace, Expected(colours[2]), 20)) << "line 2's button before the drag";

    // Press on the list's name column, drag up a third of the window, let go.
    const Vector3 grab = camera->WorldToScreenPoint(firstButton->GetPosition() + Vector3(-0.8f, 0.0f, 0.0f));
    const int mouse = m_Backend->GetInput().GetMouseId();
    InputSystem::QueueEvent(InputEvent::Pointer(mouse, {grab.x, grab.y}));
    m_Runtime->RunFrames(2);
    InputSystem::QueueEvent(InputEvent::Button(mouse, "leftButton", true));
    m_Runtime->RunFrame();
    for (int step = 1; step <= 10; ++step) {
        InputSystem::QueueEvent(InputEvent::Pointer(mouse, {grab.x, grab.y + 12.0f * static_cast<float>(step)}));
        m_Runtime->RunFrame();
    }
    InputSystem::QueueEvent(InputEvent::Button(mouse, "leftButton", false));
    for (int frame = 0; frame < 600 && list->GetScrollMode() != Mode::eNone; ++frame) {
        m_Runtime->RunFrame();
    }
    ASSERT_EQ(list->GetScrollMode(), Mode::eNone) << "the list comes to rest";
    EXPECT_GT(list->GetScrollPositionInPages(), list->GetMinScrollPositionInPages() + 0.2f);

    const Seen after = Look(*list, *camera, place);
    EXPECT_NE(after.texts, before.texts);
    ASSERT_GE(after.lineAtPlace, 0) << "a line's button is at the place again";
    EXPECT_GT(after.lineAtPlace, before.lineAtPlace);
    EXPECT_FALSE(after.texts.contains("Ada 1")) << "the first line has scrolled away";
    EXPECT_TRUE(ColourNear(after.colourAtPlace,
                           Expected(colours[static_cast<std::size_t>(after.lineAtPlace) % colours.size()]), 20))
        << "line " << after.lineAtPlace << "'s button after the drag";
}

}  // namespace
}  // namespace zp::test
