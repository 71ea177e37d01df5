// The sequencer's front-end step kinds on the shipped menu scene (data/scenes/FrontEnd.scene.json)
// at 1280 x 720, headless, as the smoke-test scripts drive it: the steps are made from script
// lines and ticked frame by frame; they press the real main menu and top panel buttons, the real
// list tables' lines (game type, opponent, venue), the options screen's selector and toggles and
// Play. The table kinds fail with their reason on a line or button the shown table lacks.
#include "game/shipped_frontend_fixture.h"
#include "sequencer/frontend_step_lines.h"

#include "app/root/Engine.h"
#include "frontend/controller/GUIController.h"
#include "screens/framework/MenuScreen.h"
#include "sequencer/GUISequencer.h"
#include "ui/buttons/IButtonView.h"
#include "ui/selectors/MenuSelector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp {
namespace {

using EStates = GUIController::EStates;

class FrontEndStepsSceneTest : public test::ShippedFrontEndFixture {
protected:
    FrontEndStepsSceneTest() : m_SavedSceneName(Engine::Scene_GetSceneName()) { Engine::Scene_Init("FrontEnd"); }
    ~FrontEndStepsSceneTest() override {
        GUISequencer::ReleaseFrontEndReferences();
        Engine::Scene_Init(m_SavedSceneName);
    }
    // The menus on the main menu, their controller attached to the sequencer.
    void SetUp() override {
        ShippedFrontEndFixture::SetUp();
        GUISequencer::RestoreFrontEndReferences(m_Controller);
    }

    // One script line: made, ticked once per frame until it answers (at most 10 s), then 1 s of
    // frames for what it pressed to come through.
    struct Line {
        const char* m_Line;
        const char* m_Result;
        const char* m_ReasonPart;  // in the failure reason; "" when none is expected
        EStates m_StateAfter;
    };
    void RunLines(const std::vector<Line>& lines) {
        for (const Line& l : lines) {
            SCOPED_TRACE(l.m_Line);
            std::string problem;
            const std::unique_ptr<SequenceStep> step = test::MakeStepFromLine(l.m_Line, problem);
            ASSERT_NE(step, nullptr) << problem;
            std::string result = "W";
            for (int frame = 0; frame < static_cast<int>(10.0 / d_Step) && result == "W"; ++frame) {
                Frame();
                result = test::StepResultName(step->Tick(static_cast<float>(d_Step), 1));
            }
            FramesFor(1.0);
            EXPECT_EQ(result, l.m_Result);
            EXPECT_NE(step->GetFailureText().find(l.m_ReasonPart), std::string::npos) << step->GetFailureText();
            EXPECT_EQ(GUIController::GetStateName(m_Controller->GetGameStateCurrent()),
                      std::string(GUIController::GetStateName(l.m_StateAfter)));
        }
    }
    // From the main menu to the practice game-type list, its table shown.
    void ToPracticeGameTypes() {
        RunLines({
            {"ButtonPress,PreDelayInMS=0,ButtonIndex=1", "S", "", EStates::eSinglePlayer_MainMenu},
            {"ButtonPress,PreDelayInMS=0,ButtonIndex=3", "S", "", EStates::eSinglePlayer_Prac_GameTypeSelect},
            {"WaitUntil_Equal,PreDelayInMS=100,TableLoaded=TRUE,TimeoutInSeconds=5", "S", "",
             EStates::eSinglePlayer_Prac_GameTypeSelect},
        });
    }

    std::string Shown(const char* selector) {
        return m_Runtime.GetWorld()
            .FindObject(std::string("Screens/Std_GameOptions/") + selector, true)
            ->GetComponent<MenuSelector>()
            ->GetCurrentValue();
    }

    std::string m_SavedSceneName;
};

TEST_F(FrontEndStepsSceneTest, AScriptPlaysPracticeThroughTheMenusListsAndOptions) {
    using S = EStates;
    RunLines({
        {"CheckScreenName,PreDelayInMS=0,ScreenName=MainMenu", "S", "", S::eMainMenu},
        {"ButtonPress,PreDelayInMS=200,ButtonName=Button01SinglePlayer", "S", "", S::eSinglePlayer_MainMenu},
        {"CheckGameState,PreDelayInMS=0,State=eSinglePlayer_MainMenu", "S", "", S::eSinglePlayer_MainMenu},
        // The top panel's Back, as the panel's own button.
        {"BackButton,PreDelayInMS=0", "S", "", S::eMainMenu},
        {"CheckGameStateAndSubState,PreDelayInMS=0,State=eMainMenu,SubState=eNone", "S", "", S::eMainMenu},
    });
    ToPracticeGameTypes();
    RunLines({
        {"Test_Equal,PreDelayInMS=0,Screen=SinglePlayer_Prac_GameTypeSelect", "T", "",
         S::eSinglePlayer_Prac_GameTypeSelect},
        {"Table_PressLineButton,PreDelayInMS=0,ButtonIndex=0,Key=GameTypeName,Value=9Ball", "S", "",
         S::eSinglePlayer_Prac_OpponentSelect},
        {"WaitUntil_Equal,PreDelayInMS=100,TableLoaded=true,TimeoutInSeconds=5", "S", "",
         S::eSinglePlayer_Prac_OpponentSelect},
        // Line 2 of the opponents: "Rank3".
        {"Table_PressLineButton,PreDelayInMS=0,ButtonIndex=0,LineIndex=2", "S", "", S::eSinglePlayer_Prac_LocationSelect},
        {"WaitUntil_Equal,PreDelayInMS=100,TableLoaded=true,TimeoutInSeconds=5", "S", "",
         S::eSinglePlayer_Prac_LocationSelect},
        {"Table_PressLineButton,PreDelayInMS=0,ButtonIndex=0,Key=TemplateName,Value=PreChina", "S", "",
         S::eSinglePlayer_Prac_Options},
        {"CheckScreenName,PreDelayInMS=0,ScreenName=Std_GameOptions", "S", "", S::eSinglePlayer_Prac_Options},
        {"SelectorSetValue,PreDelayInMS=0,SelectorName=Selector01FirstToFrames,ValueIndex=2", "S", "",
         S::eSinglePlayer_Prac_Options},
        {"SelectorSetValue,PreDelayInMS=0,SelectorName=Selector03Frames,ValueIndex=2", "F",
         "has no selector \"Selector03Frames\"", S::eSinglePlayer_Prac_Options},
        {"ButtonToggle,PreDelayInMS=0,ButtonName=Button04Lag,StateToSet=ON", "S", "", S::eSinglePlayer_Prac_Options},
        {"ButtonToggle,PreDelayInMS=0,ButtonName=Button01ToggleBreakSwap,StateToSet=on", "S", "",
         S::eSinglePlayer_Prac_Options},
        {"ButtonToggle,PreDelayInMS=0,ButtonName=Button01ToggleBreakSwap,StateToSet=yes", "S", "",
         S::eSinglePlayer_Prac_Options},
        {"ButtonToggle,PreDelayInMS=0,ButtonName=Button07Sound,StateToSet=on", "F", "has no button \"Button07Sound\"",
         S::eSinglePlayer_Prac_Options},
    });
    EXPECT_EQ(Shown("Selector01FirstToFrames"), "3 ");
    RunLines({
        // Play starts the launch, which a second later is loading the game scene.
        {"ButtonPress,PreDelayInMS=0,ButtonName=Button05Play", "S", "", S::eGoingIntoGame_LoadingGameScene},
    });
    EXPECT_EQ(m_Controller->m_SinglePlayerGameType, GlobalsGame::EGameTypes::e9Ball);
    EXPECT_EQ(m_Controller->m_SinglePlayerOppRank, 3);
    EXPECT_EQ(m_Controller->m_StadiumTemplateName, "PreChina");
    EXPECT_EQ(m_Controller->m_StdOptionsScreen_FirstToFrames, 3);
    EXPECT_TRUE(m_Controller->m_StdOptionsScreen_LagForBreakFlag);
    // "yes" is not "on": the break-swap toggle was set off again.
    EXPECT_FALSE(m_Controller->m_StdOptionsScreen_WinnerBreaksFlag);
}

TEST_F(FrontEndStepsSceneTest, TheTableKindsFailOnALineOrButtonTheShownTableLacks) {
    using S = EStates;
    ToPracticeGameTypes();
    const S list = S::eSinglePlayer_Prac_GameTypeSelect;
    RunLines({
        // The practice list holds 8-ball, 9-ball and 10-ball, one button a line.
        {"Table_PressLineButton,PreDelayInMS=0,ButtonIndex=0,Key=GameTypeName,Value=8BallUPA", "F",
         "shows no line GameTypeName=\"8BallUPA\" with a button 0", list},
        {"Table_PressLineButton,PreDelayInMS=0,ButtonIndex=0,Key=GameType,Value=9Ball", "F",
         "shows no line GameType=\"9Ball\"", list},
        {"Table_PressLineButton,PreDelayInMS=0,ButtonIndex=1,Key=GameTypeName,Value=9Ball", "F", "with a button 1", list},
        {"Table_PressLineButton,PreDelayInMS=0,ButtonIndex=0,LineIndex=3", "F", "shows no line 3 with a button 0", list},
        {"Table_PressLineButton,PreDelayInMS=0,ButtonIndex=-1,LineIndex=0", "F", "with a button -1", list},
        {"Table_PressLineButton,PreDelayInMS=0,ButtonIndex=0,Key=GameTypeName,Value=$WaitForSomeoneToPlay_CompName", "F",
         "waiting-player message", list},
        {"Table_SetLineAtCentre,PreDelayInMS=0,Key=GameTypeName,Value=Snooker", "F",
         "shows no line GameTypeName=\"Snooker\"", list},
        {"Table_SetLineAtCentre,PreDelayInMS=0,LineIndex=3", "F", "shows no line 3", list},
        {"Test_Equal,PreDelayInMS=0,TableLoaded=TRUE", "T", "", list},
        // Nothing failed was pressed: the first real press still chooses its line.
        {"Table_PressLineButton,PreDelayInMS=0,ButtonIndex=0,LineIndex=0", "S", "", S::eSinglePlayer_Prac_OpponentSelect},
        {"WaitUntil_Equal,PreDelayInMS=100,TableLoaded=TRUE,TimeoutInSeconds=5", "S", "",
         S::eSinglePlayer_Prac_OpponentSelect},
    });
    // The eight opponents do not fit one page: centring moves the list.
    struct Centre {
        const char* m_Line;
        int m_LineAtCentre;
    };
    const Centre centres[] = {
        {"Table_SetLineAtCentre,PreDelayInMS=0,Key=Rank,Value=Rank5", 4},
        {"Table_SetLineAtCentre,PreDelayInMS=0,LineIndex=3", 3},
    };
    for (const Centre& c : centres) {
        RunLines({{c.m_Line, "S", "", S::eSinglePlayer_Prac_OpponentSelect}});
        FramesFor(1.5);
        bool stationary = false;
        EXPECT_EQ(m_Controller->GetScreenViewCurrent()->TableGetTableLineAtCentre(0, stationary), c.m_LineAtCentre)
            << c.m_Line;
        EXPECT_TRUE(stationary);
    }
    // A line off the page is scrolled to before its button is pressed.
    RunLines({
        {"Table_SetLineAtCentre,PreDelayInMS=0,Key=Rank,Value=Rank1", "S", "", S::eSinglePlayer_Prac_OpponentSelect},
        {"Table_PressLineButton,PreDelayInMS=500,ButtonIndex=0,Key=Rank,Value=Rank8", "S", "",
         S::eSinglePlayer_Prac_LocationSelect},
    });
    EXPECT_EQ(m_Controller->m_SinglePlayerOppRank, 8);
    EXPECT_EQ(m_Controller->m_SinglePlayerGameType, GlobalsGame::EGameTypes::e8Ball);
}

TEST_F(FrontEndStepsSceneTest, TextChecksOnTheOptionsToggles) {
    using S = EStates;
    RunLines({
        {"ButtonPress,PreDelayInMS=0,ButtonName=Button02MultiPlayer", "S", "", S::eMultiPlayer_MainMenu},
        {"ButtonPress,PreDelayInMS=0,ButtonName=Button01HandToHand", "S", "", S::eMultiPlayer_HandToHand_GameTypeSelect},
        {"WaitUntil_Equal,PreDelayInMS=100,TableLoaded=TRUE,TimeoutInSeconds=5", "S", "",
         S::eMultiPlayer_HandToHand_GameTypeSelect},
        {"Table_PressLineButton,PreDelayInMS=0,ButtonIndex=0,Key=GameTypeName,Value=8BallUPA", "S", "",
         S::eMultiPlayer_HandToHand_LocationSelect},
        {"WaitUntil_Equal,PreDelayInMS=100,TableLoaded=TRUE,TimeoutInSeconds=5", "S", "",
         S::eMultiPlayer_HandToHand_LocationSelect},
        {"Table_PressLineButton,PreDelayInMS=0,ButtonIndex=0,Key=LocationName,Value=Irish Pool Club", "S", "",
         S::eMultiPlayer_HandToHand_GameOptions},
    });
    const IButtonView* lag = m_Controller->GetScreenViewCurrent()->ButtonGetFromName("Button04Lag");
    ASSERT_NE(lag, nullptr);
    const std::string lagText = lag->GetText(0).value_or("");
    ASSERT_FALSE(lagText.empty());
    const std::string equal = "Test_ButtonText,PreDelayInMS=0,ButtonName=Button04Lag,TextToCheckFor=" + lagText;
    const std::string notEqual =
        "Test_ButtonTextNotEqual,PreDelayInMS=0,ButtonName=Button04Lag,TextToCheckAgainst=" + lagText;
    RunLines({
        {equal.c_str(), "T", "", S::eMultiPlayer_HandToHand_GameOptions},
        {notEqual.c_str(), "N", "", S::eMultiPlayer_HandToHand_GameOptions},
        {"Test_ButtonText,PreDelayInMS=0,ButtonName=Button04Lag,TextToCheckFor=Lag?", "N", "",
         S::eMultiPlayer_HandToHand_GameOptions},
        {"Test_ButtonTextNotEqual,PreDelayInMS=0,ButtonName=Button04Lag,TextToCheckAgainst=Lag?", "T", "",
         S::eMultiPlayer_HandToHand_GameOptions},
        {"Test_ButtonText,PreDelayInMS=0,ButtonName=Button08Lag,TextToCheckFor=Lag", "F",
         "has no button \"Button08Lag\"", S::eMultiPlayer_HandToHand_GameOptions},
    });
    EXPECT_EQ(m_Controller->m_StadiumTemplateName, "PrePoolClub");
}

}  // namespace
}  // namespace zp
