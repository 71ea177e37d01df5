// The list screens of the shipped menu scene headless, as the program builds it: entering each list
// state of the front end shows its table's lines (the first four within the screen, without a scroll),
// and a person's tap on a line, fed through the event queue, is what the current screen reports as
// table 0's pressed line, with that line's button name (and, for a venue, the extra info the front end
// goes on with), or, on a list whose step takes the line, the choice the front end keeps.
#include "ui/widgets_fixture.h"

#include "app/globals/GameSettings.h"
#include "app/pools/ObjectPool.h"
#include "app/utils/ZanthUtils.h"
#include "frontend/controller/GUIController.h"
#include "game/FrontEndSceneContent.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "app/root/Engine.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/PersistentDataGame.h"
#include "screens/framework/IScreenView.h"
#include "ui/tables/TableDisplayerScrollableBase.h"
#include "ui/tables/TableLine.h"
#include "ui/indicators/MenuProgressBarMesh.h"
#include "ui/tables/TableLineButtonPressedForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp {
namespace {

struct ListState {
    GUIController::EStates m_State;
    const char* m_Screen;
    std::string m_Parameters;
    std::vector<std::string> m_FirstButtons;  // of the first lines, in order
};

class ChoiceTableSceneTest : public test::WidgetFixture {
protected:
    void SetUp() override {
        // The profile with the game's keys and their defaults (the stored lists among them), registered
        // before its start-up check as the game's start-up does.
        Engine::ms_PersistentDataContainer = std::make_shared<PersistentDataContainer>(*m_Store);
        PersistentDataGame::DefineAllKeysAndSetDefaultValues(Profile());
        Profile().Init();
        (void)Profile().SetBool("Global", "Consent_Prime_Aquired", true);
        ASSERT_TRUE(m_Content.Build(m_Runtime.GetWorld())) << m_Content.GetProblem();
        // The program's root object hands the lists the scene's pool; without one here, they are given it.
        ObjectPool* pool = m_Runtime.GetWorld().FindObject("SceneObjectPool")->GetComponent<ObjectPool>();
        for (auto* list : m_Runtime.GetWorld().FindObject("Screens")->GetComponentsInChildren<TableDisplayerScrollableBase>(true)) {
            list->SetObjectPool(pool);
        }
        m_Controller = m_Runtime.GetWorld().FindComponent<GUIController>();
        ASSERT_NE(m_Controller, nullptr);
        FramesFor(1.0);
    }
    void TearDown() override {
        GUIController::ms_MenuScreensNameToIScreenViewTable.clear();
        GUIController::ms_CurrentScreenView = nullptr;
        GUIController::ms_CurrentScreenName.clear();
    }
    TableDisplayerScrollableBase* ListOf(const std::string& screen) {
        SceneObject* object = m_Runtime.GetWorld().FindObject("Screens/" + screen + "/ListHolder/List");
        return object != nullptr ? object->GetComponent<TableDisplayerScrollableBase>() : nullptr;
    }
    // The line objects shown, by the line index they show.
    std::vector<SceneObject*> LinesShown(TableDisplayerScrollableBase& list, int count) {
        std::vector<SceneObject*> lines(static_cast<std::size_t>(count), nullptr);
        for (const auto& line : list.GetTableGuiLines()) {
            if (line.m_TableLineIndex >= 0 && line.m_TableLineIndex < count) {
                lines[static_cast<std::size_t>(line.m_TableLineIndex)] = line.m_TableEntrySceneObject.Get();
            }
        }
        return lines;
    }
    Vector3 PixelOf(const SceneObject& object) {
        Camera* camera = m_Runtime.GetWorld().FindObject("MenuCamera")->GetComponent<Camera>();
        return camera->WorldToScreenPoint(object.GetTransform().GetPosition());
    }

    FrontEndSceneContent m_Content{GameSettings::ShippedDataFolder()};
    GUIController* m_Controller = nullptr;
};

TEST_F(ChoiceTableSceneTest, EachListStateShowsItsLinesAndATapOnALineIsTheScreensPressedLine) {
    using S = GUIController::EStates;
    const std::vector<ListState> states = {
        {S::eSinglePlayer_Prac_GameTypeSelect, "SinglePlayer_Prac_GameTypeSelect", "", {"8Ball", "9Ball", "10Ball"}},
        {S::eSinglePlayer_Championship_GameTypeSelect, "SinglePlayer_Championship_GameTypeSelect", "",
         {"8Ball", "8BallUPA", "9Ball", "10Ball"}},
        {S::eSinglePlayer_Prac_OpponentSelect, "SinglePlayer_Prac_OpponentSelect", "GameType=e9Ball",
         {"Rank1", "Rank2", "Rank3", "Rank4"}},
        {S::eSinglePlayer_Prac_LocationSelect, "SinglePlayer_Prac_LocationSelect", "",
         {"PreGarageBig", "PreStadium_One", "PreGamesRoom", "PreGermany"}},
        {S::eMultiPlayer_HandToHand_GameTypeSelect, "MultiPlayer_HandToHand_GameTypeSelect", "",
         {"8Ball", "8BallUPA", "9Ball", "10Ball"}},
        {S::eMultiPlayer_HandToHand_LocationSelect, "MultiPlayer_HandToHand_LocationSelect", "",
         {"PreGarageBig", "PreStadium_One", "PreGamesRoom", "PreGermany"}},
        {S::eOnline_Friendly_GameTypeSelect, "Online_Friendly_GameTypeSelect", "", {"8Ball", "9Ball", "10Ball"}},
        {S::eOnline_Buddy_HostGameTypeSelect, "Online_Buddy_HostGameTypeSelect", "", {"8Ball", "9Ball", "10Ball"}},
        {S::eOnline_Buddy_HostLocationSelect, "Online_Buddy_HostLocationSelect", "",
         {"PreGarageBig", "PreStadium_One", "PreGamesRoom", "PreGermany"}},
        // Last: its line starts the match, which leaves the menus.
        {S::eSinglePlayer_SimplePrac_GameTypeSelect, "SinglePlayer_SimplePrac_GameTypeSelect", "",
         {"8Ball", "9Ball", "10Ball"}},
    };
    for (const ListState& state : states) {
        SCOPED_TRACE(state.m_Screen);
        m_Controller->SetState(state.m_State, true,
                               state.m_Parameters.empty() ? std::nullopt : std::optional<std::string>(state.m_Parameters));
        FramesFor(0.8);
        ASSERT_EQ(GUIController::ms_CurrentScreenName, state.m_Screen);
        IScreenView* screen = GUIController::ms_CurrentScreenView;
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->TableGetNumTables(), 1);
        EXPECT_TRUE(screen->IsTableDisplayedAndReady(0));
        TableDisplayerScrollableBase* list = ListOf(state.m_Screen);
        ASSERT_NE(list, nullptr);
        const int count = static_cast<int>(state.m_FirstButtons.size());
        const std::vector<SceneObject*> lines = LinesShown(*list, count);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            SceneObject* line = lines[static_cast<std::size_t>(i)];
            ASSERT_NE(line, nullptr) << "line shown without a scroll";
            ASSERT_TRUE(line->IsActiveInHierarchy());
            // A copy of this screen's own line template (the scene's pool keeps copies by name).
            EXPECT_EQ(line->GetName(), std::string(state.m_Screen) + "_ListLine(Clone)");
            const auto& buttons = line->GetComponent<TableLine>()->GetAllButtonsOnLine();
            ASSERT_FALSE(buttons.empty());
            EXPECT_EQ(buttons.front()->GetName(), state.m_FirstButtons[static_cast<std::size_t>(i)]);
            if (state.m_State == S::eSinglePlayer_Championship_GameTypeSelect) {
                // The championship's progress bar shows on every line.
                auto* bar = line->GetComponentInChildren<MenuProgressBarMesh>();
                ASSERT_NE(bar, nullptr);
                EXPECT_TRUE(bar->IsDrawing());
            }
            const Vector3 pixel = PixelOf(*line);
            EXPECT_GT(pixel.y, 0.0f);
            EXPECT_LT(pixel.y, d_Height * 0.8f) << "below the top panel";
        }
        // A tap on the last of those lines, as a person makes it: resting a moment, since a line's
        // button tells a tap from the start of a drag.
        const Vector3 pixel = PixelOf(*lines.back());
        Tap(pixel.x, pixel.y, 0.15);
        FramesFor(0.5);
        if (m_Controller->GetGameStateCurrent() != state.m_State) {
            // The list's own step took the line and went on (the practice and hand-to-hand lists):
            // the choice it kept is the line's.
            const GUIController& c = *m_Controller;
            switch (state.m_State) {
                case S::eSinglePlayer_SimplePrac_GameTypeSelect:
                    EXPECT_EQ(c.m_SimplePractice_GameType, GlobalsGame::EGameTypes::e10Ball);
                    break;
                case S::eSinglePlayer_Prac_GameTypeSelect:
                    EXPECT_EQ(c.m_SinglePlayerGameType, GlobalsGame::EGameTypes::e10Ball);
                    break;
                case S::eSinglePlayer_Prac_OpponentSelect: EXPECT_EQ(c.m_SinglePlayerOppRank, count); break;
                case S::eMultiPlayer_HandToHand_GameTypeSelect:
                    EXPECT_EQ(c.m_MultiPlayer_HandToHand_GameType, GlobalsGame::EGameTypes::e10Ball);
                    break;
                default: EXPECT_EQ(c.m_StadiumTemplateName, state.m_FirstButtons.back()); break;
            }
            continue;
        }
        const std::optional<TableLineButtonPressedForm> pressed = screen->TableGetLineButtonPressed(0);
        ASSERT_TRUE(pressed);
        EXPECT_EQ(pressed->m_ButtonName, state.m_FirstButtons.back());
        EXPECT_EQ(pressed->m_TableLineIndex, count - 1);
        if (std::string(state.m_Screen).find("Location") != std::string::npos) {
            const auto* extra = std::any_cast<std::string>(&pressed->m_ExtraInfo);
            ASSERT_NE(extra, nullptr);
            EXPECT_EQ(ZanthUtils::GetParameter("PopupID", *extra), "0");
        }
    }
}

TEST_F(ChoiceTableSceneTest, AMouseClickThatRestsAMomentPressesALineAndAQuickOneDoesNot) {
    m_Controller->SetState(GUIController::EStates::eMultiPlayer_HandToHand_LocationSelect, true, std::nullopt);
    FramesFor(0.8);
    IScreenView* screen = GUIController::ms_CurrentScreenView;
    ASSERT_NE(screen, nullptr);
    TableDisplayerScrollableBase* list = ListOf("MultiPlayer_HandToHand_LocationSelect");
    ASSERT_NE(list, nullptr);
    const std::vector<SceneObject*> lines = LinesShown(*list, 3);
    ASSERT_NE(lines[2], nullptr);
    const Vector3 pixel = PixelOf(*lines[2]);
    auto click = [&](double heldSeconds) {
        Frame({MouseMove(pixel.x, pixel.y)});
        Frame({MouseButton(true)});
        FramesFor(heldSeconds);
        Frame({MouseButton(false)});
        FramesFor(0.5);
    };
    // Down and up in consecutive frames: a line's button cannot yet tell it from a drag's start.
    click(0.0);
    EXPECT_EQ(screen->TableGetLineButtonPressed(0)->m_TableLineIndex, -1);
    click(0.15);
    const std::optional<TableLineButtonPressedForm> pressed = screen->TableGetLineButtonPressed(0);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->m_ButtonName, "PreGamesRoom");
    EXPECT_EQ(pressed->m_TableLineIndex, 2);
}

}  // namespace
}  // namespace zp
