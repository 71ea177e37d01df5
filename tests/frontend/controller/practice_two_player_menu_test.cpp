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
    struct Case {
        const char* m_Name;
        bool m_ReviewNow;
        const char* m_Event;
        bool m_DontAskAgainStored;
    };
    const Case cases[] = {
        {"maybe later", false, "Later", false},
        // Last: once reviewed the profile is never asked again.
        {"review now", true, "ReviewNow", true},
    };
    GUIController& controller = StartOnTwoPlayerMenu();
    FramesFor(1.0);
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eNone) << "no question before a request";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        m_StatsSent.clear();
        Engine::ms_UserReview->TriggerReview(UserReview::EReviewType::eJustRatingIfPossible);
        FramesFor(1.0);
        ASSERT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eMultiPlayer_MainMenu_UserReviewPopupOn);
        EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMultiPlayer_MainMenu);
        EXPECT_NE(ModalText().find("would you mind taking a moment to review it?"), std::string::npos);
        EXPECT_EQ(ModalBox()->FindButton("PopupButtonOK")->m_Texts.at(0), "Review Now!");
        EXPECT_EQ(ModalBox()->FindButton("PopupButtonCancel")->m_Texts.at(0), "Maybe Later");
        if (c.m_ReviewNow) {
            TapPopUpOK();
        } else {
            TapPopUpCancel();
        }
        EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eNone);
        EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMultiPlayer_MainMenu);
        EXPECT_EQ(Profile().GetBool("Engine", "UserReview_DontAskAgain"), c.m_DontAskAgainStored);
        FramesFor(2.5);
        ASSERT_GE(m_StatsSent.size(), 2u);
        EXPECT_EQ(m_StatsSent[0].m_Name, "UserReview");
        EXPECT_EQ(m_StatsSent[0].m_Parameters.at(0).Value, "PopupTriggered");
        EXPECT_EQ(m_StatsSent[1].m_Parameters.at(0).Value, c.m_Event);
    }
    Engine::ms_UserReview->TriggerReview(UserReview::EReviewType::eJustRatingIfPossible);
    FramesFor(1.0);
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eNone);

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
