// The shipped tables gallery headless, used as a person uses it through the platform's event
// queue: the list's lines come through its table from the offline text in the profile store, the
// game controller's left stick glides the list by a line and its shoulder buttons step the cards,
// a tap on a line's button is reported with that line through the table, and a swipe on the card
// row steps one card and lights the row's next page dot.
#include "ui/widgets_fixture.h"

#include "game/SceneFileComponents.h"
#include "game/TablesGalleryController.h"
#include "game/TablesGalleryList.h"
#include "platform/render/Camera.h"
#include "platform/scenefiles/SceneFile.h"
#include "profile/store/PersistentDataContainer.h"
#include "ui/indicators/MenuTablePositionDots.h"
#include "ui/tables/TableDisplayerScrollableCards.h"
#include "ui/tables/TableDisplayerScrollableTable.h"

#include <cmath>
#include <filesystem>
#include <vector>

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
        m_Table = m_Gallery->m_ListTable.Get();
        m_Cards = m_Gallery->m_Cards.Get();
        ASSERT_NE(m_List, nullptr);
        ASSERT_NE(m_Table, nullptr);
        ASSERT_NE(m_Cards, nullptr);
        m_CardDots = m_Runtime.GetWorld().FindObject("Gallery/CardDots")->GetComponent<MenuTablePositionDots>();
        ASSERT_NE(m_CardDots, nullptr);
    }
    void SwipeCards(float pixelsPerFrame) {
        const Vector3 at =
            Pixel(m_Runtime.GetWorld().FindObject("Gallery/CardsTouchArea")->GetTransform().GetPosition());
        Frame({Down(at.x, at.y)});
        for (int i = 1; i <= 8; ++i) {
            Frame({Move(at.x + pixelsPerFrame * static_cast<float>(i), at.y)});
        }
        Frame({Up(at.x + pixelsPerFrame * 8.0f, at.y)});
        FramesFor(0.6);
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
    TablesGalleryList* m_Table = nullptr;
    MenuTablePositionDots* m_CardDots = nullptr;
    TableDisplayerScrollableCards* m_Cards = nullptr;
};

TEST_F(TablesGalleryTest, TheListHasFiftyLinesAndTheRowTenCards) {
    EXPECT_EQ(m_Gallery->GetListLineCount(), 50);
    // Through the table: it read the offline text from the profile store and is on display.
    EXPECT_EQ(m_Table->GetNumTableLines(), 50);
    EXPECT_TRUE(m_Table->IsTableDisplayedAndReady());
    EXPECT_EQ(m_Table->GetDisplayer(), m_List);
    EXPECT_EQ(Profile().GetString(m_Table->m_PersistentDataThreadName, m_Table->m_PersistentDataName),
              m_Gallery->m_ListOfflineData);
    EXPECT_EQ(m_Table->TableGetSQLFieldText(2, TablesGalleryList::d_FieldName), "Cleo_3");
    EXPECT_EQ(m_Table->TableGetSQLFieldText(49, TablesGalleryList::d_FieldScore), "3187");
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
    SwipeCards(-15.0f);
    bool stationary = false;
    EXPECT_EQ(m_Cards->GetTableLineAtCentre(stationary), 1);
    EXPECT_TRUE(stationary);
}

// The row's page dots light the dot of the card in view, swipe by swipe, to the last card and back.
TEST_F(TablesGalleryTest, TheRowsPageDotsFollowTheCards) {
    const int dotCount = m_CardDots->GetNumDots();
    ASSERT_GE(dotCount, 2);
    EXPECT_EQ(m_CardDots->GetLitDot(), 0);
    const int lastCard = m_Cards->GetLineCount() - 1;
    const auto dotOf = [&](int card) {
        return static_cast<int>(std::lround(static_cast<float>(card) / static_cast<float>(lastCard) *
                                            static_cast<float>(dotCount - 1)));
    };
    bool stationary = false;
    std::vector<int> lit;
    for (int card = 1; card <= lastCard; ++card) {
        SwipeCards(-15.0f);
        ASSERT_EQ(m_Cards->GetTableLineAtCentre(stationary), card);
        EXPECT_EQ(m_CardDots->GetLitDot(), dotOf(card)) << "card " << card;
        lit.push_back(m_CardDots->GetLitDot());
    }
    EXPECT_EQ(lit.back(), dotCount - 1) << "the last card lights the last dot";
    SwipeCards(15.0f);
    ASSERT_EQ(m_Cards->GetTableLineAtCentre(stationary), lastCard - 1);
    EXPECT_EQ(m_CardDots->GetLitDot(), dotOf(lastCard - 1)) << "swiped back";
}

}  // namespace
}  // namespace zp
