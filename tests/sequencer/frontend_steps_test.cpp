// The front-end step kinds against the menu controller headless: the main menu built in code with
// its real buttons, the root object's pop-up handler with real OK/Cancel boxes, and the recording
// top panel. Steps are made from script lines and ticked frame by frame; what they press reaches
// the controller as a press of the real button. How the kinds meet a scene without the front end
// or without its controller, and the lines the load refuses, are checked here too.
#include "frontend/controller/main_menu_fixture.h"
#include "sequencer/frontend_step_lines.h"

#include "app/root/Engine.h"
#include "profile/store/PersistentDataCheckSumEntry.h"
#include "sequencer/GUISequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zp::test {
namespace {

using EStepResult = SequenceStep::EStepResult;

// Runs front-end steps against a started main menu and reports their answers as short text. Run
// makes a fresh step from a script line and hands it to RunStep, which ticks it frame by frame;
// RunCases does this for a whole table. The scene name and the sequencer's controller reference
// are static state, so the constructor and destructor save, set and restore them around each test.
class FrontEndStepsTest : public MainMenuFixture {
protected:
    // The initializer reads the scene name before the body replaces it with "FrontEnd"; read any
    // later, the destructor would put back the wrong scene.
    FrontEndStepsTest() : m_SavedSceneName(Engine::Scene_GetSceneName()) { Engine::Scene_Init("FrontEnd"); }
    ~FrontEndStepsTest() override {
        // This destructor runs before the base fixture's, so the sequencer drops its controller
        // reference before the base is torn down. Some tests never attach a controller or have
        // already released it, so the call must also work with nothing held.
        GUISequencer::ReleaseFrontEndReferences();
        Engine::Scene_Init(m_SavedSceneName);
    }

    // The controller on the main menu, attached to the sequencer as the smoke-test hook attaches it.
    GUIController& StartOnMainMenu() {
        // The qualified name matters: this method hides the base's one of the same name, and an
        // unqualified call would recurse without end.
        GUIController& controller = MainMenuFixture::StartOnMainMenu();
        // Starting the menu is not enough: the steps look for the controller through the
        // sequencer. A test that skips this call sees the front end as not started yet, and the
        // required kinds wait.
        GUISequencer::RestoreFrontEndReferences(&controller);
        return controller;
    }

    // Made from the line, then ticked once per frame until it answers something other than a wait
    // (at most maxFrames); the frames for a press to come through follow.
    struct Outcome {
        // The letter from StepResultName, or "no step" when the line was refused.
        std::string m_Result;
        // The step's failure text, or the maker's problem when there was no step to run.
        std::string m_Reason;
        // The number of the tick that gave the answer, counted from 1; it stays 0 when the step
        // was still waiting at the limit or was never made.
        int m_Frames = 0;
    };
    // The step lives for this call alone, so no wait or progress carries over to the next line. To
    // test a step that is reached again, keep it in the test and call RunStep.
    Outcome Run(const std::string& line, int maxFrames = 20) {
        std::string problem;
        std::unique_ptr<SequenceStep> step = MakeStepFromLine(line, problem);
        if (step == nullptr) {
            // ADD_FAILURE records the failure and goes on, which a function returning a value
            // needs: the ASSERT macros return without one and do not compile here.
            ADD_FAILURE() << line << ": " << problem;
            // "no step" equals none of the result letters, so the caller's comparison fails too
            // and names the line.
            return {"no step", problem};
        }
        const Outcome outcome = RunStep(*step, maxFrames);
        // These frames run whatever the step answered, so a state read after Run already includes
        // the effect of a press.
        FramesFor(0.3);
        return outcome;
    }
    // Ticks a step the caller keeps, so a second call continues the same step with whatever wait
    // it holds. The frame comes before the tick, so the step looks at the menu as that frame left
    // it.
    Outcome RunStep(SequenceStep& step, int maxFrames) {
        // This is what the caller gets when maxFrames runs out: still waiting, no reason, frame 0.
        Outcome outcome{"W", "", 0};
        for (int frame = 1; frame <= maxFrames; ++frame) {
            Frame();
            const EStepResult result = step.Tick(static_cast<float>(d_Step), 1);
            if (result != EStepResult::eWaiting) {
                // The failure text is taken right at the answer, before a later tick can start the
                // step over.
                outcome = {StepResultName(result), step.GetFailureText(), frame};
                break;
            }
        }
        return outcome;
    }

    // One row for RunCases: the script line, the expected letter and a part of the expected
    // reason.
    struct Case {
        const char* m_Line;
        const char* m_Result;
        const char* m_ReasonPart;  // in the failure reason ("" when none is expected)
    };
    // The rows run in order against the same menu, so a row that changes the menu, such as a
    // pop-up press, affects the rows after it.
    void RunCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.m_Line);
            const Outcome outcome = Run(c.m_Line);
            EXPECT_EQ(outcome.m_Result, c.m_Result);
            // Searching for "" finds it at position 0, so an empty part accepts any reason here;
            // the check below is what demands an empty reason of results other than "F".
            EXPECT_NE(outcome.m_Reason.find(c.m_ReasonPart), std::string::npos) << outcome.m_Reason;
            // The conversion to std::string makes this compare the text; two char pointers would
            // be compared by address.
            if (std::string(c.m_Result) != "F") {
                EXPECT_EQ(outcome.m_Reason, "");
            }
        }
    }

    // Compared as a name, so a failed expectation prints the state in readable form.
    std::string StateName() const { return GUIController::GetStateName(m_Controller->GetGameStateCurrent()); }

    // The scene that was set before the test, put back by the destructor.
    std::string m_SavedSceneName;
};

// Only the making of steps is tested: nothing is ticked and no controller is started, so each
// refusal comes from the line alone. The rows pair a bad or missing field with a near relative
// that is accepted.
TEST_F(FrontEndStepsTest, LinesTheLoadCannotMakeAStepOfGiveTheirReason) {
    struct Line {
        const char* m_Line;
        // A part of the text is enough, so the wording around it may change without touching the
        // table.
        const char* m_ProblemPart;  // "" when the line makes a step
    };
    // Some rows differ in small ways. An empty StringToEnter counts as missing, while an empty
    // TextToCheckFor is a valid text to compare with. A bad ButtonIndex refuses the line even
    // though a good ButtonName follows. Fields are counted from the keyword as 1, so
    // "Test_Equal,PreDelayInMS=0" lacks field 3. State and pop-up type names must match exactly,
    // with their leading "e" and letter case.
    const std::vector<Line> lines = {
        {"ButtonPress,PreDelayInMS=0,ButtonName=Button01SinglePlayer", ""},
        {"ButtonPress,PreDelayInMS=0,ButtonIndex=1", ""},
        {"ButtonPress,PreDelayInMS=0,ButtonIndex=one,ButtonName=Button01SinglePlayer", "not an integer"},
        {"ButtonPress,PreDelayInMS=0", "\"ButtonName\" is missing"},
        {"ButtonToggle,PreDelayInMS=0,ButtonName=Button01ToggleBreakSwap", "\"StateToSet\" is missing"},
        {"CheckGameState,PreDelayInMS=0,State=eMainMenu", ""},
        {"CheckGameState,PreDelayInMS=0,State=MainMenu", "\"MainMenu\" is not a state name"},
        {"CheckGameStateAndSubState,PreDelayInMS=0,State=eMainMenu,SubState=eNone", ""},
        {"CheckGameStateAndSubState,PreDelayInMS=0,State=eMainMenu,SubState=eBusy", "not a sub-state name"},
        {"CheckGameStateAndSubState,PreDelayInMS=0,State=eMainMenu", "\"SubState\" is missing"},
        {"CheckModalPopupOn,PreDelayInMS=0,PopupType=eWithOkAndCancelButtons", ""},
        {"CheckModalPopupOn,PreDelayInMS=0,PopupType=ewithokandcancelbuttons", "not a pop-up type name"},
        {"CheckModalPopupOn,PreDelayInMS=0,PopupType=eUnknownBox", "not a pop-up type name"},
        {"CheckScreenName,PreDelayInMS=0", "\"ScreenName\" is missing"},
        {"KeyboardButtonPress,PreDelayInMS=0", "\"ButtonText\" is missing"},
        {"KeyboardEnterString,PreDelayInMS=0,StringToEnter=", "\"StringToEnter\" is missing"},
        {"PopupButtonPress,PreDelayInMS=0", "\"ButtonName\" is missing"},
        {"PopupButtonPress_Try,PreDelayInMS=0", "\"ButtonName\" is missing"},
        {"SelectorSetValue,PreDelayInMS=0,SelectorName=Selector01FirstToFrames,ValueIndex=two", "not an integer"},
        {"SetPlayerNameLocal,PreDelayInMS=0", "\"Name\" is missing"},
        {"SetRank,PreDelayInMS=0,Rank=three", "not an integer"},
        {"SetXP,PreDelayInMS=0,XP=", "\"XP\" is missing"},
        {"Table_PressLineButton,PreDelayInMS=0,LineIndex=0", "\"ButtonIndex\" is missing"},
        {"Table_PressLineButton,PreDelayInMS=0,ButtonIndex=0,Key=GameTypeName", "\"Value\" is missing"},
        {"Table_PressLineButton,PreDelayInMS=0,ButtonIndex=0,LineIndex=first", "not an integer"},
        {"Table_PressLineButton,PreDelayInMS=0,ButtonIndex=0,Key=GameTypeName,Value=e9Ball", ""},
        {"Table_SetLineAtCentre,PreDelayInMS=0,LineIndex=2", ""},
        {"Table_SetLineAtCentre,PreDelayInMS=0,Value=e9Ball", "\"Key\" is missing"},
        {"Table_SetLineAtCentre,PreDelayInMS=0,TableIndex=2,LineIndex=1", ""},
        {"Table_SetLineAtCentre,PreDelayInMS=0,TableIndex=second,LineIndex=1", "not an integer"},
        {"Table_PressLineButton,PreDelayInMS=0,ButtonIndex=0,TableIndex=-1,LineIndex=1", "must not be negative"},
        {"Test_ButtonText,PreDelayInMS=0,ButtonName=Button01SinglePlayer", "\"TextToCheckFor\" is missing"},
        {"Test_ButtonText,PreDelayInMS=0,ButtonName=Button01SinglePlayer,TextToCheckFor=", ""},
        {"Test_ButtonTextNotEqual,PreDelayInMS=0,ButtonName=B", "\"TextToCheckAgainst\" is missing"},
        {"Test_Equal,PreDelayInMS=0,TableLoaded=TRUE", ""},
        {"Test_Equal,PreDelayInMS=0", "field 3"},
        {"Test_Equal,PreDelayInMS=0,Colour=red", "\"Colour\" is not a comparison"},
        {"Test_Equal,PreDelayInMS=0,State=eNowhere", "not a state name"},
        {"Test_Equal_Equal,PreDelayInMS=0,State=eMainMenu", "field 4"},
        {"Test_LinearCardsCompleted,PreDelayInMS=0,Returns=maybe", "neither true nor false"},
        {"Test_OnlineMatchesRemaining,PreDelayInMS=0", "\"Returns\" is missing"},
        {"WaitUntil_Equal,PreDelayInMS=0,State=eMainMenu", "\"TimeoutInSeconds\" is missing"},
        {"WaitUntil_Equal,PreDelayInMS=0,State=eMainMenu,TimeoutInMinutes=x", "not an integer"},
        {"WaitUntil_Equal,PreDelayInMS=0,State=eMainMenu,TimeoutInMinutes=1", ""},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.m_Line);
        std::string problem;
        // An empty problem string is passed in for each line, so a reason found in it comes from
        // this line and not from the one before.
        const std::unique_ptr<SequenceStep> step = MakeStepFromLine(l.m_Line, problem);
        if (std::string(l.m_ProblemPart).empty()) {
            EXPECT_NE(step, nullptr) << problem;
        } else {
            // Both halves are needed: no step, and a reason that tells the script's writer which
            // field to mend.
            EXPECT_EQ(step, nullptr);
            EXPECT_NE(problem.find(l.m_ProblemPart), std::string::npos) << problem;
        }
    }
}

// StartOnMainMenu is not called here, so no controller is attached in either scene. That separates
// two cases: a scene that is not the front end, where waiting would never help, and a front end
// whose controller may still come, where a required kind waits.
TEST_F(FrontEndStepsTest, OutsideTheFrontEndRequiredKindsFailAndWithoutItsControllerTheyWait) {
    struct Kind {
        const char* m_Line;
        const char* m_InGame;        // the scene "Game", no controller
        const char* m_BeforeStart;   // the front end asked for, its controller not started yet
    };
    // The letters read as "in the game, before the start". "F", "W" marks a kind that needs the
    // front end. The comparisons answer false in both scenes, and the _Try press succeeds in both
    // because a pop-up is optional to it. WaitUntil_Equal has a timeout of 0 so that it gives its
    // answer within the one tick allowed.
    const std::vector<Kind> kinds = {
        {"ButtonPress,PreDelayInMS=0,ButtonName=Button01SinglePlayer", "F", "W"},
        {"ButtonToggle,PreDelayInMS=0,ButtonName=Button01ToggleBreakSwap,StateToSet=On", "F", "W"},
        {"CheckGameState,PreDelayInMS=0,State=eMainMenu", "F", "W"},
        {"CheckGameStateAndSubState,PreDelayInMS=0,State=eMainMenu,SubState=eNone", "F", "W"},
        {"CheckScreenName,PreDelayInMS=0,ScreenName=MainMenu", "F", "W"},
        {"KeyboardButtonPress,PreDelayInMS=0,ButtonText=A", "F", "W"},
        {"KeyboardEnterString,PreDelayInMS=0,StringToEnter=AB", "F", "W"},
        {"Linear_PressMainCardButton,PreDelayInMS=0", "F", "W"},
        {"SelectorSetValue,PreDelayInMS=0,SelectorName=Selector01FirstToFrames,ValueIndex=1", "F", "W"},
        {"Table_PressLineButton,PreDelayInMS=0,ButtonIndex=0,LineIndex=0", "F", "W"},
        {"Table_SetLineAtCentre,PreDelayInMS=0,LineIndex=0", "F", "W"},
        {"Test_ButtonText,PreDelayInMS=0,ButtonName=Button01SinglePlayer,TextToCheckFor=x", "F", "W"},
        {"Test_ButtonTextNotEqual,PreDelayInMS=0,ButtonName=Button01SinglePlayer,TextToCheckAgainst=x", "F", "W"},
        {"Test_Equal_Equal,PreDelayInMS=0,State=eMainMenu,SubState=eNone", "F", "W"},
        {"Test_LinearCardsCompleted,PreDelayInMS=0,Returns=true", "F", "W"},
        {"Test_OnlineMatchesRemaining,PreDelayInMS=0,Returns=false", "F", "W"},
        // Assumed: no scene test, but nothing to act on without the controller.
        {"BackButton,PreDelayInMS=0", "F", "W"},
        {"Test_WonLastMatch,PreDelayInMS=0", "F", "W"},
        // Any scene: the comparisons are false outside the front end or without its controller.
        {"Test_Equal,PreDelayInMS=0,State=eMainMenu", "N", "N"},
        {"WaitUntil_Equal,PreDelayInMS=0,State=eMainMenu,TimeoutInSeconds=0", "F", "F"},
        {"CheckModalPopupOn,PreDelayInMS=0,PopupType=eWithOKButton", "F", "F"},
        {"PopupButtonPress,PreDelayInMS=0,ButtonName=PopupButtonOK", "F", "F"},
        {"PopupButtonPress_Try,PreDelayInMS=0,ButtonName=PopupButtonOK", "S", "S"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.m_Line);
        // Set anew for each row, because the row before left the scene at "FrontEnd".
        Engine::Scene_Init("Game");
        // One tick is enough: a kind that would wait shows "W" at once, and more frames would add
        // nothing.
        const Outcome inGame = Run(k.m_Line, 1);
        EXPECT_EQ(inGame.m_Result, k.m_InGame);
        // The pair "F", "W" picks out the kinds that need the front end, and their failure must
        // name the scene as its cause. Rows with "F" in both scenes, such as CheckModalPopupOn,
        // may fail for another reason and are left out.
        if (inGame.m_Result == "F" && std::string(k.m_BeforeStart) == "W") {
            EXPECT_NE(inGame.m_Reason.find("the scene is \"Game\""), std::string::npos) << inGame.m_Reason;
        }
        Engine::Scene_Init("FrontEnd");
        // A fresh step is made for this scene, so the failure in "Game" cannot influence the
        // answer here.
        EXPECT_EQ(Run(k.m_Line, 1).m_Result, k.m_BeforeStart);
    }
}

// The setters differ from the other kinds in the game scene: they need no controller there and
// still succeed. With the front end asked for, they wait for the controller like the rest, and
// then both store the value and update the panel.
TEST_F(FrontEndStepsTest, TheProfileSettersStoreWithoutTheFrontEndAndRedrawThePanelWithIt) {
    // XPCurrent is registered as an Int with default 0 before a step runs, so the profile has an
    // entry for the experience points that SetXP sets and the test reads back.
    ASSERT_TRUE(Profile().SetPersistentDataFieldPostInit(PersistentDataCheckSumEntry(
        "Engine", "XPCurrent", std::string(PersistentDataCheckSumEntry::d_TypeInt), "0", false)));
    // In the game scene: stored, nothing to redraw.
    Engine::Scene_Init("Game");
    EXPECT_EQ(Run("SetRank,PreDelayInMS=0,Rank=4").m_Result, "S");
    EXPECT_EQ(Run("SetPlayerNameLocal,PreDelayInMS=0,Name=Corvin").m_Result, "S");
    EXPECT_EQ(Run("SetXP,PreDelayInMS=0,XP=250").m_Result, "S");
    // The values are read back through Engine and the profile, not through the steps, so a setter
    // that merely answers "S" would be noticed.
    EXPECT_EQ(Engine::GetRank(), 4);
    EXPECT_EQ(Engine::GetPlayerName(), "Corvin");
    EXPECT_EQ(Profile().GetInt("Engine", "XPCurrent"), 250);
    // The recording panel notes its calls; an empty list shows that storing in the game scene
    // touched no panel.
    EXPECT_TRUE(m_Panel->m_Calls.empty());

    // Asked for, the front end makes them wait for its controller; started, they redraw the panel.
    Engine::Scene_Init("FrontEnd");
    EXPECT_EQ(Run("SetRank,PreDelayInMS=0,Rank=5", 1).m_Result, "W");
    // Still 4 and not 5: a setter that waits must not have stored its value already, or the script
    // would act half a step ahead of the panel.
    EXPECT_EQ(Engine::GetRank(), 4);
    StartOnMainMenu();
    // Cleared after the start, so that calls recorded while the menu came up cannot satisfy the
    // search below.
    m_Panel->m_Calls.clear();
    EXPECT_EQ(Run("SetRank,PreDelayInMS=0,Rank=5").m_Result, "S");
    EXPECT_EQ(Run("SetPlayerNameLocal,PreDelayInMS=0,Name=Delphine").m_Result, "S");
    EXPECT_EQ(Run("SetXP,PreDelayInMS=0,XP=375").m_Result, "S");
    EXPECT_EQ(Engine::GetRank(), 5);
    EXPECT_EQ(Engine::GetPlayerName(), "Delphine");
    // The experience points are checked through the value the panel received, 375, in place of a
    // recorded call.
    EXPECT_EQ(m_Panel->m_XPCurrent, 375);
    EXPECT_EQ(m_Panel->m_ShownName, "Delphine");
    // Each call has only to be somewhere in the list; its position and any further calls do not
    // matter.
    for (const char* call : {"PlayersRankRefresh 0", "PlayersNameRefresh"}) {
        EXPECT_NE(std::find(m_Panel->m_Calls.begin(), m_Panel->m_Calls.end(), call), m_Panel->m_Calls.end()) << call;
    }
}

// Each row gives one press and the state the controller must be in afterwards. A press that
// succeeds has to move the controller; one that fails must leave it on the main menu, so the state
// column also proves that no other button was pressed by mistake.
TEST_F(FrontEndStepsTest, PressesOnTheMainMenuReachTheControllerAndMissingWidgetsFailWithTheirReason) {
    struct Press {
        const char* m_Line;
        const char* m_Result;
        const char* m_ReasonPart;
        // Read after Run's extra frames, once a press has had time to reach the controller.
        EStates m_StateAfter;
    };
    const std::vector<Press> presses = {
        {"ButtonPress,PreDelayInMS=0,ButtonName=Button01SinglePlayer", "S", "", EStates::eSinglePlayer_MainMenu},
        // Index 2: the first button whose name starts with "Button02".
        {"ButtonPress,PreDelayInMS=0,ButtonIndex=2", "S", "", EStates::eMultiPlayer_MainMenu},
        {"ButtonPress,PreDelayInMS=0,ButtonName=Button09Shop", "F", "has no button \"Button09Shop\"", EStates::eMainMenu},
        {"ButtonPress,PreDelayInMS=0,ButtonIndex=7", "F", "has no button of index 7", EStates::eMainMenu},
        {"ButtonToggle,PreDelayInMS=0,ButtonName=Button06Sound,StateToSet=off", "F", "has no button \"Button06Sound\"",
         EStates::eMainMenu},
        {"KeyboardButtonPress,PreDelayInMS=0,ButtonText=A", "F", "the current screen \"MainMenu\" has no keyboard",
         EStates::eMainMenu},
        {"KeyboardEnterString,PreDelayInMS=0,StringToEnter=Ann", "F", "has no keyboard", EStates::eMainMenu},
        {"Linear_PressMainCardButton,PreDelayInMS=0", "F", "the current screen \"MainMenu\" has no card row",
         EStates::eMainMenu},
        {"SelectorSetValue,PreDelayInMS=0,SelectorName=Selector01FirstToFrames,ValueIndex=1", "F",
         "has no selector \"Selector01FirstToFrames\"", EStates::eMainMenu},
        {"Table_PressLineButton,PreDelayInMS=0,ButtonIndex=0,LineIndex=0", "F", "\"MainMenu\" has no table",
         EStates::eMainMenu},
        {"Table_SetLineAtCentre,PreDelayInMS=0,Key=GameTypeName,Value=e9Ball", "F", "has no table", EStates::eMainMenu},
        // The recording panel has no screen of its own to press Back on.
        {"BackButton,PreDelayInMS=0", "F", "no main panel", EStates::eMainMenu},
    };
    GUIController& controller = StartOnMainMenu();
    for (const Press& p : presses) {
        SCOPED_TRACE(p.m_Line);
        // The first two rows leave the main menu, so each row goes back to it. Without this,
        // ButtonIndex=2 would look for "Button02" on the single-player screen.
        controller.SetState(EStates::eMainMenu);
        // The menu gets half a second to settle before the step looks for its widgets.
        FramesFor(0.5);
        const Outcome outcome = Run(p.m_Line);
        EXPECT_EQ(outcome.m_Result, p.m_Result);
        // For the successful rows the part is empty and matches anything; the letter and the state
        // carry the check there.
        EXPECT_NE(outcome.m_Reason.find(p.m_ReasonPart), std::string::npos) << outcome.m_Reason;
        EXPECT_EQ(StateName(), GUIController::GetStateName(p.m_StateAfter));
    }
}

// Two families answer differently. The Check kinds pass or fail the script: "S" or "F". The Test
// kinds decide a branch: "T" or "N", with "F" kept for a question that cannot be asked, such as
// the text of a button that does not exist.
TEST_F(FrontEndStepsTest, ChecksPassOrFailOnWhatTheMainMenuShows) {
    GUIController& controller = StartOnMainMenu();
    // No row here presses anything, so they can share one menu and their order is free.
    // Test_OnlineMatchesRemaining appears with both values of Returns: with none remaining,
    // "False" matches and gives "T", while "true" gives "N".
    RunCases({
        {"CheckScreenName,PreDelayInMS=0,ScreenName=MainMenu", "S", ""},
        {"CheckScreenName,PreDelayInMS=0,ScreenName=SinglePlayer_MainMenu", "F",
         "the screen is \"MainMenu\", not \"SinglePlayer_MainMenu\""},
        {"CheckGameState,PreDelayInMS=0,State=eMainMenu", "S", ""},
        {"CheckGameState,PreDelayInMS=0,State=eSettings", "F", "the state is eMainMenu, not eSettings"},
        {"CheckGameStateAndSubState,PreDelayInMS=0,State=eMainMenu,SubState=eNone", "S", ""},
        {"CheckGameStateAndSubState,PreDelayInMS=0,State=eMainMenu,SubState=eMainMenu_UserReviewPopupOn", "F",
         "the sub-state is eNone, not eMainMenu_UserReviewPopupOn"},
        {"CheckGameStateAndSubState,PreDelayInMS=0,State=eSettings,SubState=eNone", "F", "the state is eMainMenu"},
        // The button's text 0 is its name in this world.
        {"Test_ButtonText,PreDelayInMS=0,ButtonName=Button04Help,TextToCheckFor=Button04Help", "T", ""},
        {"Test_ButtonText,PreDelayInMS=0,ButtonName=Button04Help,TextToCheckFor=button04help", "N", ""},
        {"Test_ButtonText,PreDelayInMS=0,ButtonName=Button07Quit,TextToCheckFor=Quit", "F",
         "has no button \"Button07Quit\""},
        {"Test_ButtonTextNotEqual,PreDelayInMS=0,ButtonName=Button04Help,TextToCheckAgainst=Help", "T", ""},
        {"Test_ButtonTextNotEqual,PreDelayInMS=0,ButtonName=Button04Help,TextToCheckAgainst=Button04Help", "N", ""},
        {"Test_ButtonTextNotEqual,PreDelayInMS=0,ButtonName=Button07Quit,TextToCheckAgainst=Quit", "F", "Button07Quit"},
        {"Test_LinearCardsCompleted,PreDelayInMS=0,Returns=true", "F", "has no card row"},
        {"Test_OnlineMatchesRemaining,PreDelayInMS=0,Returns=False", "T", ""},
        {"Test_OnlineMatchesRemaining,PreDelayInMS=0,Returns=true", "N", ""},
        {"Test_WonLastMatch,PreDelayInMS=0", "N", ""},
    });
    // The flag the last match's result sets.
    controller.m_WeWonMatchFlag = true;
    // The same line gave "N" in the table above; only the controller's flag has changed, so the
    // step must be reading it from the controller when it acts.
    RunCases({{"Test_WonLastMatch,PreDelayInMS=0", "T", ""}});
}

// The same comparisons are reached in two ways: through Test_Equal lines and directly through
// CheckIfEqual. Test_Equal_Equal needs both of its comparisons to hold, so the table has one row
// with both true and one for each side being false.
TEST_F(FrontEndStepsTest, TheComparisonsOfTestEqualAndCheckIfEqual) {
    StartOnMainMenu();
    RunCases({
        {"Test_Equal,PreDelayInMS=0,Screen=MainMenu", "T", ""},
        {"Test_Equal,PreDelayInMS=0,Screen=mainmenu", "N", ""},
        {"Test_Equal,PreDelayInMS=0,State=eMainMenu", "T", ""},
        {"Test_Equal,PreDelayInMS=0,State=eSettings", "N", ""},
        {"Test_Equal,PreDelayInMS=0,SubState=eNone", "T", ""},
        {"Test_Equal,PreDelayInMS=0,SubState=eMainMenu_UserReviewPopupOn", "N", ""},
        // The main menu has no table: never displayed and ready; the value in any letter case.
        {"Test_Equal,PreDelayInMS=0,TableLoaded=TRUE", "N", ""},
        {"Test_Equal,PreDelayInMS=0,TableLoaded=False", "T", ""},
        {"Test_Equal_Equal,PreDelayInMS=0,State=eMainMenu,Screen=MainMenu", "T", ""},
        {"Test_Equal_Equal,PreDelayInMS=0,State=eMainMenu,Screen=Settings", "N", ""},
        {"Test_Equal_Equal,PreDelayInMS=0,State=eSettings,Screen=MainMenu", "N", ""},
    });
    // Outside the front end every comparison is false, whatever the controller shows.
    Engine::Scene_Init("Game");
    // The controller is still attached and still on the main menu, so the scene name alone makes
    // this false.
    EXPECT_FALSE(SequenceStep::CheckIfEqual("State", "eMainMenu"));
    Engine::Scene_Init("FrontEnd");
    // Setting the scene name back is enough; the sequencer kept its controller reference
    // meanwhile.
    EXPECT_TRUE(SequenceStep::CheckIfEqual("State", "eMainMenu"));
    // A line with this name is refused at load, but a direct call gets past that check and has to
    // answer false.
    EXPECT_FALSE(SequenceStep::CheckIfEqual("Colour", "eMainMenu"));
    GUISequencer::ReleaseFrontEndReferences();
    // The scene is still "FrontEnd" here, so now it is the missing controller that makes the
    // comparison false.
    EXPECT_FALSE(SequenceStep::CheckIfEqual("State", "eMainMenu"));
}

// Goes through the life of one modal pop-up: none shown, shown, and closed by its Cancel button.
// The plain press fails when the pop-up or the button is absent, while the _Try press succeeds in
// both cases, which suits a script that cannot know whether a pop-up will come.
TEST_F(FrontEndStepsTest, PopUpKindsWithAndWithoutTheModalPopUpTheMenuShows) {
    GUIController& controller = StartOnMainMenu();
    RunCases({
        {"CheckModalPopupOn,PreDelayInMS=0,PopupType=eWithOkAndCancelButtons", "F", "no modal pop-up is shown"},
        {"PopupButtonPress,PreDelayInMS=0,ButtonName=PopupButtonCancel", "F", "no modal pop-up is shown"},
        {"PopupButtonPress_Try,PreDelayInMS=0,ButtonName=PopupButtonCancel", "S", ""},
    });
    // The review question the main menu asks once the review request has come due.
    Engine::ms_UserReview->TriggerReview(UserReview::EReviewType::eJustRatingIfPossible);
    // The menu needs frames to notice the request and open the box.
    FramesFor(1.0);
    // An ASSERT, because without the pop-up each check that follows would fail for the same reason
    // and hide the cause.
    ASSERT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eMainMenu_UserReviewPopupOn);
    // None of these rows may close the box, since each row relies on the one before leaving it
    // open. The two presses name a button the box lacks: the plain one fails and the _Try one
    // passes, and neither may fall back on another button.
    RunCases({
        {"CheckModalPopupOn,PreDelayInMS=0,PopupType=eWithOKButton", "F",
         "the modal pop-up shown is eWithOkAndCancelButtons, not eWithOKButton"},
        {"CheckModalPopupOn,PreDelayInMS=0,PopupType=eWithOkAndCancelButtons", "S", ""},
        {"Test_Equal,PreDelayInMS=0,SubState=eMainMenu_UserReviewPopupOn", "T", ""},
        {"PopupButtonPress,PreDelayInMS=0,ButtonName=PopupButtonYes", "F", "has no button \"PopupButtonYes\""},
        {"PopupButtonPress_Try,PreDelayInMS=0,ButtonName=PopupButtonYes", "S", ""},
    });
    // Confirms that the missed presses left the question open, so the Cancel press below is what
    // closes it.
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eMainMenu_UserReviewPopupOn);
    // "Maybe Later": the question closes, the menu stays, nothing is kept as reviewed.
    RunCases({{"PopupButtonPress,PreDelayInMS=0,ButtonName=PopupButtonCancel", "S", ""}});
    // Time for the box to close and the controller to return to its plain sub-state.
    FramesFor(0.5);
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eNone);
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMainMenu);
    // Cancel must put the question off and not end it for good, so the flag has to stay unset.
    EXPECT_FALSE(Profile().GetBool("Engine", "UserReview_DontAskAgain"));
    // This line passed while the box was open; failing now shows that the step asks for the
    // current pop-up and not for the last one.
    RunCases({{"CheckModalPopupOn,PreDelayInMS=0,PopupType=eWithOkAndCancelButtons", "F", "no modal pop-up"}});
}

// One step object is used throughout, since the point is what it keeps between uses: after a
// timeout the next use must start a new second.
TEST_F(FrontEndStepsTest, WaitUntilEqualTimesOutThenReArmsForAFreshWait) {
    StartOnMainMenu();
    std::string problem;
    // The pre-delay of 100 ms is also the polling period, and the limit of 1 s is counted
    // separately from it.
    const std::unique_ptr<SequenceStep> step =
        MakeStepFromLine("WaitUntil_Equal,PreDelayInMS=100,State=eSinglePlayer_MainMenu,TimeoutInSeconds=1", problem);
    ASSERT_NE(step, nullptr) << problem;
    // Nothing leads to the state: it polls every 100 ms and fails once the second has passed.
    const Outcome timedOut = RunStep(*step, 200);
    // "F" and not "W" shows that the step's own timeout ended the run before the cap of 200 frames
    // did.
    EXPECT_EQ(timedOut.m_Result, "F");
    // Not before a full second. The step can notice the timeout only when it polls, so it may
    // answer a little late; the upper bound of 1.2 s leaves room for two polling periods.
    EXPECT_GE(timedOut.m_Frames, static_cast<int>(1.0 / d_Step));
    EXPECT_LE(timedOut.m_Frames, static_cast<int>(1.2 / d_Step));
    // The reason must name both what was waited for and, below, what was found instead, so that a
    // failed script can be understood from its report.
    EXPECT_NE(timedOut.m_Reason.find("State=eSinglePlayer_MainMenu"), std::string::npos) << timedOut.m_Reason;
    EXPECT_NE(timedOut.m_Reason.find("it is eMainMenu"), std::string::npos) << timedOut.m_Reason;

    // Reached again, it waits a whole second anew: half a second of waiting, then the press leads
    // there before the new second has passed.
    EXPECT_EQ(RunStep(*step, static_cast<int>(0.5 / d_Step)).m_Result, "W");
    // The real button is tapped directly and not through another step, so the waiting step only
    // observes the change.
    TapButton(MainMenuButton("Button01SinglePlayer"));
    // The same step goes on with the wait it began before the tap; nothing is reset between the
    // two calls.
    const Outcome reached = RunStep(*step, 50);
    EXPECT_EQ(reached.m_Result, "S") << reached.m_Reason;
}

}  // namespace
}  // namespace zp::test
