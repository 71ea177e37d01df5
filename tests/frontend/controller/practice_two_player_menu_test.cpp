// The two-player menu as a player meets it: reached by a tap on the main menu's button, it asks the
// review question once the review request has matured (in its own sub-state, the answer kept as
// on the main menu), and its hand-to-hand button starts the hand-to-hand way with its mode.
#include "frontend/controller/main_menu_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace zp::test {
namespace {

class TwoPlayerMenuTest : public MainMenuFixture {
protected:
    TwoPlayerMenuTest() {
        SceneObject& twoPlayers = MakeScreenRoot("MultiPlayer_MainMenu");
        twoPlayers.GetTransform().SetParent(&World().FindObject("Screens")->GetTransform(), false);
        m_HandToHand = &AddButton("Button01HandToHand", twoPlayers, 400.0f, 450.0f);
        m_Screens["MultiPlayer_MainMenu"] = &Open(twoPlayers);
    }

    GUIController& StartOnTwoPlayerMenu() {
        EXPECT_TRUE(Profile().SetBool("Global", "Consent_Prime_Aquired", true));
        EXPECT_TRUE(Profile().SetBool("Global", "Consent_Prime_Stats", true));
        GUIController& controller = Start();
        FramesFor(0.5);
        TapButton(MainMenuButton("Button02MultiPlayer"));
        FramesFor(0.5);
        EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMultiPlayer_MainMenu);
        return controller;
    }

    MenuButtonMesh* m_HandToHand = nullptr;
};

TEST_F(TwoPlayerMenuTest, TheReviewQuestionComesInItsOwnSubStateAndTheAnswerIsKept) {
    GUIController& controller = StartOnTwoPlayerMenu();
    FramesFor(1.0);
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eNone) << "no question before a request";
    AnswerTheReviewQuestionBothWays(controller, ESubStates::eMultiPlayer_MainMenu_UserReviewPopupOn);

    // The menu's button works again once the question is gone.
    TapButton(*m_HandToHand);
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMultiPlayer_HandToHand_GameTypeSelect);
}

TEST_F(TwoPlayerMenuTest, HandToHandStartsTheHandToHandWayWithItsMode) {
    GUIController& controller = StartOnTwoPlayerMenu();
    controller.m_PersistentData.m_FrontEndModeCurrent = GUIController::EFrontEndGameModes::eSimplePractice;
    TapButton(*m_HandToHand);
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMultiPlayer_HandToHand_GameTypeSelect);
    EXPECT_EQ(controller.m_PersistentData.m_FrontEndModeCurrent,
              GUIController::EFrontEndGameModes::eMultiPlayerHandToHand);
}

}  // namespace
}  // namespace zp::test
