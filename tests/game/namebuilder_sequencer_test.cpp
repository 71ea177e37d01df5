// The sequencer's steps on the shipped name builder, as the end-to-end scripts drive it: a table
// other than the first chosen by "TableIndex" (an index the screen lacks fails with its reason), and
// a PIN typed into the restore pop-up's keypad rather than into the screen.
#include "game/namebuilder_fixture.h"
#include "sequencer/frontend_step_lines.h"

#include "app/root/Engine.h"
#include "frontend/controller/GUIController.h"
#include "screens/framework/IScreenView.h"
#include "sequencer/GUISequencer.h"
#include "ui/popups/MenuMessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp {
namespace {

using ESubStates = GUIController::ESubStates;

class NameBuilderSequencerTest : public test::NameBuilderFixture {
protected:
    NameBuilderSequencerTest() : m_SavedSceneName(Engine::Scene_GetSceneName()) { Engine::Scene_Init("FrontEnd"); }
    ~NameBuilderSequencerTest() override {
        GUISequencer::ReleaseFrontEndReferences();
        Engine::Scene_Init(m_SavedSceneName);
    }
    void SetUp() override {
        NameBuilderFixture::SetUp();
        GUISequencer::RestoreFrontEndReferences(m_Controller);
    }

    // The line made and ticked once a frame until it answers (at most 5 s); its result and reason.
    std::pair<std::string, std::string> Run(const std::string& line) {
        std::string problem;
        const std::unique_ptr<SequenceStep> step = test::MakeStepFromLine(line, problem);
        if (step == nullptr) {
            ADD_FAILURE() << line << ": " << problem;
            return {"no step", problem};
        }
        std::string result = "W";
        for (int frame = 0; frame < static_cast<int>(5.0 / d_Step) && result == "W"; ++frame) {
            Frame();
            result = test::StepResultName(step->Tick(static_cast<float>(d_Step), 1));
        }
        FramesFor(0.5);
        return {result, step->GetFailureText()};
    }
    int CentreLine(int table) {
        bool stationary = false;
        return m_Controller->GetScreenViewCurrent()->TableGetTableLineAtCentre(table, stationary);
    }

    std::string m_SavedSceneName;
};

TEST_F(NameBuilderSequencerTest, TableStepsReachTheTableTheirIndexNames) {
    EnterNameBuilder();
    const int first = CentreLine(0);
    EXPECT_EQ(Run("Table_SetLineAtCentre,PreDelayInMS=0,TableIndex=2,LineIndex=3").first, "S");
    FramesFor(3.0);
    EXPECT_EQ(CentreLine(2), 3);
    EXPECT_EQ(CentreLine(0), first) << "table 0 stayed";
    EXPECT_EQ(Run("Table_SetLineAtCentre,PreDelayInMS=0,LineIndex=4").first, "S");
    FramesFor(3.0);
    EXPECT_EQ(CentreLine(0), 4);

    const auto [result, reason] = Run("Table_SetLineAtCentre,PreDelayInMS=0,TableIndex=3,LineIndex=1");
    EXPECT_EQ(result, "F");
    EXPECT_NE(reason.find("no table 3"), std::string::npos) << reason;
    const auto [pressed, pressReason] = Run("Table_PressLineButton,PreDelayInMS=0,ButtonIndex=0,TableIndex=1,LineIndex=1");
    EXPECT_EQ(pressed, "F") << "a name part has no button";
    EXPECT_NE(pressReason.find("table 1 of"), std::string::npos) << pressReason;
}

TEST_F(NameBuilderSequencerTest, APinIsTypedIntoThePopUpsKeypad) {
    EnterNameBuilder();
    // The restore question, as a taken name's confirm shows it; its OK opens the PIN keypad.
    m_Controller->SubStatePopUpStdOKCancelTrigger("Name already taken", MessagePopUpForm::EMessageBoxSizes::eAutoSize,
                                                  ESubStates::eNameBuilder_AlreadyTaken_MessageBoxOn);
    FramesFor(0.5);
    PressPopUp("PopupButtonOK");
    ASSERT_EQ(SubState(), ESubStates::eNameBuilder_EnterPIN_MessageBoxOn);
    EXPECT_EQ(ModalText(), "Enter Online PIN");
    const auto* box = dynamic_cast<const MenuMessageBox*>(m_PopUps->GetActiveModalBox()->GetView());
    ASSERT_NE(box, nullptr) << "the keypad's box is drawn";
    ASSERT_NE(box->GetKeyboard("MessageKeyboard00"), nullptr);

    const auto [result, reason] = Run("KeyboardEnterString,PreDelayInMS=0,StringToEnter=246810");
    EXPECT_EQ(result, "S") << reason;
    EXPECT_EQ(m_Controller->m_MessagePopupKeyboardText, "246810");
    EXPECT_EQ(Run("KeyboardButtonPress,PreDelayInMS=0,ButtonText=X").first, "F") << "the keypad has digits only";
    EXPECT_EQ(SubState(), ESubStates::eNameBuilder_EnterPIN_MessageBoxOn);
    PressPopUp("PopupButtonCancel");
    EXPECT_EQ(SubState(), ESubStates::eNone);
}

}  // namespace
}  // namespace zp
