// The keyboard kinds on a menu screen that holds a real on-screen keyboard (the keyboard fixture's
// keys on the 800 x 600 screen), made the controller's current screen: the keys the steps press
// are read back from the keyboard as it reports them.
#include "ui/keyboard/keyboard_fixture.h"
#include "sequencer/frontend_step_lines.h"

#include "app/root/Engine.h"
#include "frontend/controller/GUIController.h"
#include "screens/framework/MenuScreen.h"
#include "sequencer/GUISequencer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp::test {
namespace {

using EStepResult = SequenceStep::EStepResult;

class KeyboardStepsTest : public KeyboardFixture {
protected:
    KeyboardStepsTest() {
        Engine::Scene_Init("FrontEnd");
        SceneObject& screenRoot = World().CreateObject("NameEntry", &EngineRoot());
        screenRoot.SetActive(false);
        screenRoot.SetLayer(d_ButtonLayer);
        m_Keyboard = &MakeKeyboard(false, 1, [&screenRoot](SceneObject& object, ui::Keyboard&) {
            object.GetTransform().SetParent(&screenRoot.GetTransform(), true);
        });
        m_Screen = &screenRoot.AddComponent<MenuScreen>();
        screenRoot.SetActive(true);
        m_Screen->TurnOn(true, "");
        FramesFor(0.5);
        GUIController::ms_CurrentScreenView = m_Screen;
        GUIController::ms_CurrentScreenName = "NameEntry";
        GUISequencer::RestoreFrontEndReferences(&m_Controller);
    }
    ~KeyboardStepsTest() override {
        GUISequencer::ReleaseFrontEndReferences();
        GUIController::ms_CurrentScreenView = nullptr;
        GUIController::ms_CurrentScreenName.clear();
    }

    // One action of the step (its pre-delay is 0), then frames for the key press to come through;
    // the result and the key the keyboard reports (lower-cased; "" for none).
    std::pair<std::string, std::string> Act(SequenceStep& step) {
        const EStepResult result = step.Tick(static_cast<float>(d_Step), 1);
        Frame(5);
        return {StepResultName(result), SequenceStepKinds::ToLower(m_Keyboard->KeyboardScan().value_or(""))};
    }
    std::unique_ptr<SequenceStep> Make(const std::string& line) {
        std::string problem;
        std::unique_ptr<SequenceStep> step = MakeStepFromLine(line, problem);
        EXPECT_NE(step, nullptr) << problem;
        return step;
    }

    // The controller is only the sequencer's way to the current screen here.
    GUIController m_Controller;
    ui::Keyboard* m_Keyboard = nullptr;
    MenuScreen* m_Screen = nullptr;
};

using Actions = std::vector<std::pair<std::string, std::string>>;

TEST_F(KeyboardStepsTest, EnterStringTypesEachCharacterTheBlankAsSpaceThenEnterAndTypesAgainWhenReachedAgain) {
    const std::unique_ptr<SequenceStep> step = Make("KeyboardEnterString,PreDelayInMS=0,StringToEnter=A B");
    ASSERT_NE(step, nullptr);
    const Actions expected = {{"W", "a"}, {"W", "space"}, {"W", "b"}, {"W", "enter"}, {"S", ""}};
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Actions actions;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            actions.push_back(Act(*step));
        }
        EXPECT_EQ(actions, expected);
        if (run == 1) {
            EXPECT_EQ(SequenceStepKinds::ToLower(m_Keyboard->KeyboardGetTypedText(0)), "a b");
            EXPECT_TRUE(m_Keyboard->KeyboardEnded());
            m_Keyboard->SetTypedText("", 0);
        }
    }
}

TEST_F(KeyboardStepsTest, EnterStringFailsOnAMissingKeyAndStartsOverWhenReachedAgain) {
    const std::unique_ptr<SequenceStep> step = Make("KeyboardEnterString,PreDelayInMS=0,StringToEnter=A#");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(Act(*step), (std::pair<std::string, std::string>{"W", "a"}));
    EXPECT_EQ(Act(*step).first, "F");
    EXPECT_EQ(step->GetFailureText(), "the keyboard of \"NameEntry\" has no key \"#\"");
    // Reached again (a loop), it types from the first character.
    EXPECT_EQ(Act(*step), (std::pair<std::string, std::string>{"W", "a"}));
}

TEST_F(KeyboardStepsTest, ButtonPressFindsTheKeyInAnyLetterCase) {
    struct Case {
        const char* m_Line;
        const char* m_Result;
        const char* m_Key;
    };
    const Case cases[] = {
        {"KeyboardButtonPress,PreDelayInMS=0,ButtonText=q", "S", "q"},
        {"KeyboardButtonPress,PreDelayInMS=0,ButtonText=Enter", "S", "enter"},
        {"KeyboardButtonPress,PreDelayInMS=0,ButtonText=SPACE", "S", "space"},
        {"KeyboardButtonPress,PreDelayInMS=0,ButtonText=Tab", "F", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Line);
        const std::unique_ptr<SequenceStep> step = Make(c.m_Line);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(Act(*step), (std::pair<std::string, std::string>{c.m_Result, c.m_Key}));
    }
}

}  // namespace
}  // namespace zp::test
