// The shipped tables gallery headless, used as a person uses it through the platform's event
// queue: the game controller's left stick glides the list by a line and its shoulder buttons step
// the cards, a tap on a line's button is reported with that line, and a swipe on the card row
// steps one card.
#include "ui/widgets_fixture.h"

#include "game/SceneFileComponents.h"
#include "game/TablesGalleryController.h"
#include "platform/render/Camera.h"
#include "platform/scenefiles/SceneFile.h"
#include "ui/tables/TableDisplayerScrollableCards.h"
#include "ui/tables/TableDisplayerScrollableTable.h"

#include <filesystem>

namespace zp {
namespace {

class TablesGalleryTest : public test::WidgetFixture {
protected:
    void SetUp() override {
        const std::filesystem::path data = std::filesystem::path(ZP_SOURCE_DIR) / "data";
        SceneFile(data / "scenes" / "TablesGallery.scene.json", data)
            .AddToScene(m_Runtime.GetWorld(), SceneFileComponents::Get());
        m_Gallery = m_Runtime.GetWorld().FindComponent<TablesGalleryController>();
        ASSERT_NE(m_Gallery, nullptr);
        FramesFor(0.6);  // turned on and faded in
        m_List = m_Gallery->m_List.Get();
        m_Cards = m_Gallery->m_Cards.Get();
        ASSERT_NE(m_List, nullptr);
        ASSERT_NE(m_Cards, nullptr);
    }
    Vector3 Pixel(const Vector3& world) const { return m_Gallery->m_Camera.Get()->WorldToScreenPoint(world); }
    void Press(const char* control) {
        Frame({PadButton(control, true)});
        Frames(2);
        Frame({PadButton(control, false)});
        Frames(2);
    }

    TablesGalleryController* m_Gallery = nullptr;
    TableDisplayerScrollableTable* m_List = nullptr;
    TableDisplayerScrollableCards* m_Cards = nullptr;
};

TEST_F(TablesGalleryTest, TheListHasFiftyLinesAndTheRowTenCards) {
    EXPECT_EQ(m_Gallery->GetListLineCount(), 50);
    EXPECT_EQ(m_List->GetLineCount(), 50);
    EXPECT_EQ(m_Cards->GetLineCount(), 10);
    EXPECT_EQ(m_List->GetTableGuiLines().size(), 6u);
    EXPECT_EQ(m_Cards->GetTableGuiLines().size(), 4u);
}

TEST_F(TablesGalleryTest, AGameControllerMovesTheListAndTheCards) {
    m_Runtime.AddHook(Runtime::EHook::eBeforeUpdate,
                      [] { Engine::ms_JoypadManager->GetButtonDown(JoypadManager::EJoypadButtons::eSelect); });
    Press("buttonSouth");
    ASSERT_EQ(Engine::ms_JoypadManager->GetDeviceTypeLastUsed(), JoypadManager::EDeviceTypes::eGamepad);
    bool stationary = false;
    const int listLine = m_List->GetTableLineAtCentre(stationary);
    Frame({InputEvent::Stick(m_GamepadDevice, "leftStick", {0.0f, -1.0f})});
    Frame({InputEvent::Stick(m_GamepadDevice, "leftStick", {0.0f, 0.0f})});
    FramesFor(0.5);
    EXPECT_EQ(m_List->GetTableLineAtCentre(stationary), listLine + 1) << "the stick pushed down glides the list a line";
    Press("rightShoulder");
    FramesFor(0.5);
    EXPECT_EQ(m_Cards->GetTableLineAtCentre(stationary), 1) << "the right shoulder steps one card";
    EXPECT_TRUE(stationary);
    Press("leftShoulder");
    FramesFor(0.5);
    EXPECT_EQ(m_Cards->GetTableLineAtCentre(stationary), 0);
}

TEST_F(TablesGalleryTest, ATapOnALinesButtonIsReportedWithItsLine) {
    const TableDisplayerScrollableBase::TableGuiLine* third = nullptr;
    for (const auto& line : m_List->GetTableGuiLines()) {
        if (line.m_TableLineIndex == 2) {
            third = &line;
        }
    }
    ASSERT_NE(third, nullptr);
    const Vector3 at = Pixel(third->m_TableEntrySceneObject.Get()->GetTransform().Find("Button01")->GetPosition());
    // A line's button presses only after the finger has rested on it: a quick touch may be a drag.
    Tap(at.x, at.y, 0.2);
    EXPECT_EQ(m_Gallery->GetStatus(), "Pressed line 3");
}

TEST_F(TablesGalleryTest, ASwipeOnTheRowStepsOneCard) {
    const Vector3 at = Pixel(m_Runtime.GetWorld().FindObject("Gallery/CardsTouchArea")->GetTransform().GetPosition());
    Frame({Down(at.x, at.y)});
    for (int i = 1; i <= 8; ++i) {
        Frame({Move(at.x - 15.0f * static_cast<float>(i), at.y)});
    }
    Frame({Up(at.x - 120.0f, at.y)});
    FramesFor(0.6);
    bool stationary = false;
    EXPECT_EQ(m_Cards->GetTableLineAtCentre(stationary), 1);
    EXPECT_TRUE(stationary);
}

}  // namespace
}  // namespace zp
