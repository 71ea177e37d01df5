// The controller's pop-ups on the main menu: a state pop-up answered by a tap on its OK enters its
// state; a state pop-up ends a sub-state pop-up that is up; of two sub-state pop-ups asked for in
// one frame only the second shows; a button record replaces the button's flag callback; every
// pop-up takes the pop-up colour and pauses the screen and the panel under its own name; a
// pop-up that outlives the menu scene does not reach the controller.
#include "frontend/controller/main_menu_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp::test {
namespace {

// Raises pop-ups through the controller's trigger methods on the main menu, answers them with taps
// and checks what the controller, the pop-up manager, the screen and the panel hold afterwards. A
// state pop-up moves the game into a message state and enters its target state on OK, while a
// sub-state pop-up leaves the game state alone and is tracked by m_SubStatePopupHandle. State,
// sub-state and handle change inside the trigger call, but the box needs some frames to appear,
// which is why tests run FramesFor before they read ModalBox or tap.
class PopUpsTest : public MainMenuFixture {
protected:
    // A profile whose consent was given: the menus start on the main menu.
    GUIController& StartOnMainMenu() {
        // The consent has to be in the profile before Start, since the controller picks its first
        // screen from it.
        EXPECT_TRUE(Profile().SetBool("Global", "Consent_Prime_Aquired", true));
        GUIController& controller = Start();
        FramesFor(0.5);
        return controller;
    }
};

TEST_F(PopUpsTest, AStatePopUpIsAnsweredByATapOnItsOKAndEntersItsStateWithTheScreenOff) {
    GUIController& controller = StartOnMainMenu();
    ASSERT_EQ(controller.GetGameStateCurrent(), EStates::eMainMenu);

    // Each # in the text becomes a line break, so "##" leaves one empty line between the two
    // sentences of the box.
    controller.StatePopUpStdOKTrigger("Frame over##Well played", MessagePopUpForm::EMessageBoxSizes::eSmall5Lines,
                                      EStates::eHelpScreenChooseLanguage);
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eStatePopupOKMessageOn);
    EXPECT_EQ(controller.GetScreenNameCurrent(), "MainMenu") << "the screen stays on under the message";
    FramesFor(0.5);
    ASSERT_NE(ModalBox(), nullptr);
    EXPECT_EQ(ModalText(), "Frame over\n\nWell played");
    EXPECT_EQ(ModalBox()->m_Type, EPopUpTypes::eWithOKButton);
    EXPECT_TRUE(m_Screens["MainMenu"]->IsPaused());
    // The panel records pauses by requester name. The state and sub-state pop-ups use different
    // names, so ending one lifts its own pause and not the other's.
    EXPECT_TRUE(m_Panel->IsPausedBy(GUIController::d_StatePopUpPauseRequester));

    // While the box is up a tap on the screen's own button does nothing.
    TapButton(MainMenuButton("Button04Help"));
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eStatePopupOKMessageOn);

    TapPopUpOK();
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eHelpScreenChooseLanguage);
    EXPECT_FALSE(controller.StatePopUpActive());
    EXPECT_EQ(ModalBox(), nullptr);
    EXPECT_FALSE(m_Panel->IsPausedBy(GUIController::d_StatePopUpPauseRequester));
    EXPECT_FALSE(m_Screens["MainMenu"]->IsPaused());
    EXPECT_NE(controller.GetScreenNameCurrent(), "MainMenu") << "the main menu was turned off";
}

TEST_F(PopUpsTest, AStatePopUpEndsTheSubStatePopUpThatIsUp) {
    GUIController& controller = StartOnMainMenu();
    // The sub-state pop-up has to be fully up and holding its pause before the state pop-up
    // arrives, or the test would only show that a pending one is dropped.
    controller.SubStatePopUpStdOKCancelTrigger("Delete it?", MessagePopUpForm::EMessageBoxSizes::eAutoSize,
                                               ESubStates::eConsent_DeleteAccount_AreYouSurePopupOn);
    FramesFor(0.5);
    ASSERT_EQ(ModalText(), "Delete it?");
    EXPECT_TRUE(m_Panel->IsPausedBy(GUIController::d_SubStatePopUpPauseRequester));

    controller.StatePopUpStdOKTrigger("Connection lost", MessagePopUpForm::EMessageBoxSizes::eAutoSize,
                                      EStates::eMainMenu);
    // No frame has run since the trigger, so the older pop-up and its pause must end within the
    // call itself. Otherwise both could claim the panel at the same time.
    EXPECT_FALSE(controller.SubStatePopUpActive());
    EXPECT_FALSE(m_Panel->IsPausedBy(GUIController::d_SubStatePopUpPauseRequester));
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eStatePopupOKMessageOn);
    FramesFor(0.5);
    EXPECT_EQ(ModalText(), "Connection lost");
    EXPECT_EQ(ModalBox()->m_Type, EPopUpTypes::eWithOKButton);

    TapPopUpOK();
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMainMenu);
    EXPECT_EQ(controller.GetScreenNameCurrent(), "MainMenu");
    // OK was pressed, but on the state pop-up. If that press or the forced end set the sub-state
    // flag, code waiting for the answer to "Delete it?" would take it as a yes.
    EXPECT_FALSE(controller.SubStatePopupStdOkHasBeenPressed()) << "the ended pop-up was not answered";
}

TEST_F(PopUpsTest, OfTwoSubStatePopUpsInOneFrameOnlyTheSecondShowsAndSetsTheSubState) {
    GUIController& controller = StartOnMainMenu();
    // Both triggers run with no frame between them, so the first box never gets on screen. Its
    // handle still differs from the second one, and looking it up must give null, which shows it
    // was removed and not just hidden.
    const int first = controller.SubStatePopUpStdOKTrigger("First", MessagePopUpForm::EMessageBoxSizes::eAutoSize,
                                                           ESubStates::eMainMenu_GoingOnlineErrorMessageOn);
    const int second = controller.SubStatePopUpStdOKCancelTrigger(
        "Second", MessagePopUpForm::EMessageBoxSizes::eAutoSize, ESubStates::eMainMenu_UserReviewPopupOn);
    EXPECT_NE(first, second);
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eMainMenu_UserReviewPopupOn);
    EXPECT_EQ(controller.m_SubStatePopupHandle, second);
    EXPECT_EQ(m_PopUps->GetMessagePopUpForm(first), nullptr);

    FramesFor(0.5);
    EXPECT_EQ(ModalText(), "Second");
    TapPopUpCancel();
    EXPECT_EQ(ModalBox(), nullptr) << "nothing was left queued behind it";
    // A first pop-up that was queued rather than dropped could appear a little after the second
    // closes. The extra second gives it time to show up and fail the test.
    FramesFor(1.0);
    EXPECT_EQ(ModalBox(), nullptr);
}

TEST_F(PopUpsTest, AButtonRecordForOKShowsItsTextAndItsCallbackRunsInPlaceOfTheOKFlag) {
    GUIController& controller = StartOnMainMenu();
    // The callback keeps a reference to this vector, so it must be declared before the record and
    // outlive the press.
    std::vector<std::string> recordPresses;
    // The record is matched to a button by its name, here "PopupButtonOK". The remaining values
    // give its text, its callback and the trigger that turns it on, which are checked below once
    // the box is up.
    const std::vector<GUIController::PopUpButtonInfo> records{GUIController::PopUpButtonInfo(
        "PopupButtonOK", "DELETE", [&recordPresses](const std::string& name) { recordPresses.push_back(name); },
        true, std::string("BigOn"))};
    controller.SubStatePopUpStdTrigger(EPopUpTypes::eWithOkAndCancelButtons, std::vector<std::string>{"Sure?"},
                                       MessagePopUpForm::EMessageBoxSizes::eAutoSize,
                                       ESubStates::eConsent_DeleteAccount_AreYouSurePopupOn,
                                       GUIController::PopUpSfxInfo("Disconnect", 1.0f), records);
    FramesFor(0.5);
    ASSERT_NE(ModalBox(), nullptr);
    const MessagePopUp::ButtonState* ok = ModalBox()->FindButton("PopupButtonOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->m_Texts.at(0), "DELETE");
    EXPECT_EQ(ok->m_TurnOnTrigger, "BigOn");
    // The form is looked up while the box is still open, because the controller gives up the
    // handle when the pop-up ends.
    const std::shared_ptr<MessagePopUpForm> form = m_PopUps->GetMessagePopUpForm(controller.m_SubStatePopupHandle);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->SfxOverride_PlayName, "Disconnect");
    EXPECT_FLOAT_EQ(form->SfxOverride_VelocityVolume, 1.0f);

    TapPopUpOK();
    // The callback gets the button's name and must run exactly once. The OK flag stays false, so
    // code that uses a record has to act in its callback and can't poll the flag.
    EXPECT_EQ(recordPresses, std::vector<std::string>{"PopupButtonOK"});
    EXPECT_FALSE(controller.SubStatePopupStdOkHasBeenPressed());
    EXPECT_FALSE(controller.SubStatePopUpActive()) << "its end gave the handle back";
}

TEST_F(PopUpsTest, EveryPopUpTakesThePopUpColourAndTheMessageBoxOffset) {
    GUIController& controller = StartOnMainMenu();
    // The colour is copied before the pop-up is raised, so the box is compared with the value the
    // controller held at that time.
    const Color popUpColour = controller.m_PopupBGColour;
    controller.SubStatePopUpStdOKTrigger("Tinted", MessagePopUpForm::EMessageBoxSizes::eSmall3Lines,
                                         ESubStates::eMainMenu_GoingOnlineErrorMessageOn);
    FramesFor(0.5);
    ASSERT_NE(ModalBox(), nullptr);
    // The colour is optional in the box state. This stops the test if none was set, before the
    // next line reads it.
    ASSERT_TRUE(ModalBox()->m_BGColour.has_value());
    EXPECT_EQ(*ModalBox()->m_BGColour, popUpColour);
    EXPECT_EQ(ModalBox()->m_PositionInScreenFracs.x, GlobalsGame::d_MessageBoxOffsetInScreenFracs.x);
    EXPECT_EQ(ModalBox()->m_PositionInScreenFracs.y, GlobalsGame::d_MessageBoxOffsetInScreenFracs.y);
    EXPECT_EQ(ModalBox()->m_Size, MessagePopUpForm::EMessageBoxSizes::eSmall3Lines);
}

TEST_F(PopUpsTest, APopUpLeftOnScreenWhenTheMenuSceneGoesDoesNotReachTheController) {
    GUIController& controller = StartOnMainMenu();
    controller.SubStatePopUpStdOKTrigger("Still here", MessagePopUpForm::EMessageBoxSizes::eAutoSize,
                                         ESubStates::eMainMenu_GoingOnlineErrorMessageOn);
    FramesFor(0.5);
    ASSERT_NE(ModalBox(), nullptr);
    // The pop-up manager outlives the controller, so the box stays up with callbacks that were
    // made for an object now gone.
    DestroyController();
    // Answered and force-ended after the controller went: neither its press nor its end callback
    // may run (a crash under the sanitizers if they did).
    TapPopUpOK();
    EXPECT_EQ(ModalBox(), nullptr);
    // The tap has already closed the box. Ending everything and running one more frame gives any
    // callback that was put off a chance to run, so a leftover one would show itself here.
    m_PopUps->ForceEndAll();
    Frame();
}

}  // namespace
}  // namespace zp::test
