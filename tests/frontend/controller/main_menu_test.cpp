// The main menu as a player meets it: its buttons pressed by taps, going online in each case of the
// server information (and its messages, which now lead back to the menu on OK), the new-item
// badges, the review prompt, the earn-coins prompt and the download-permission question.
#include "frontend/controller/main_menu_fixture.h"

#include "online/http/ZanthServerLib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp::test {
namespace {

// Drives the menu tests by taps on the fixture's real buttons and checks the outcome through the
// controller's state and sub-state, the modal box, the recording panel and the badges. Tests begin
// with StartOnMainMenu, which needs whatever the menu reads at its start to be in place
// beforehand: counters, cached lists or box templates. Tests that run through a table share one
// fixture across its rows, so each row must undo or overwrite what the row before left in the
// profile, the connection, the counters or the controller.
class MainMenuTest : public MainMenuFixture {
protected:
    // The server information as a reply of the page with that protocol version leaves it.
    static void ServerInfoReplied(int protocolVersion) {
        // The same characters must go into the encryption key, in front of the server-info key,
        // and to ReadReplyText, which is given only this part.
        const std::string random = "abcdefgh";
        const std::string plain =
            "poolinfo,online," + std::to_string(protocolVersion) + ",1,127.0.0.1,14242,127.0.0.2,14243";
        const std::optional<std::string> text = ZanthServerLib::EncryptDecrypt::EncryptBase64(
            plain, random + GlobalsGame::GetServerKeys().d_ServerInfoDecryptionKey);
        // A failed ASSERT returns from this helper only, which is why it returns void; the calling
        // test runs on with the failure recorded.
        ASSERT_TRUE(text.has_value());
        (void)Engine::ms_NetworkServerInfo->ReadReplyText(*text, random);
    }

    // Info log lines caught by the sink in the going-online test; emptied before each tap so that
    // a search finds only what that tap caused.
    std::vector<std::string> m_Infos;
};

TEST_F(MainMenuTest, TheButtonsLeadToTheirScreens) {
    struct Case {
        const char* m_Button;
        EStates m_State;
    };
    // Button03Online is left out because its destination depends on the server information; it has
    // its own table below.
    const Case cases[] = {
        {"Button01SinglePlayer", EStates::eSinglePlayer_MainMenu},
        {"Button02MultiPlayer", EStates::eMultiPlayer_MainMenu},
        {"Button02Practice_V1", EStates::eSinglePlayer_SimplePrac_GameTypeSelect},
        {"Button04Help", EStates::eHelpScreenChooseLanguage},
        {"Button05Earn", EStates::eSinglePlayer_Chall_Select},
    };
    GUIController& controller = StartOnMainMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Button);
        // One controller serves every row, and the row before left it on another screen, so the
        // menu is entered again and given frames before its button is tapped.
        controller.SetState(EStates::eMainMenu);
        FramesFor(0.5);
        TapButton(MainMenuButton(c.m_Button));
        EXPECT_EQ(controller.GetGameStateCurrent(), c.m_State);
        // Practice is the one row whose tap must also choose a game mode and a stadium template,
        // so those are checked here only.
        if (c.m_State == EStates::eSinglePlayer_SimplePrac_GameTypeSelect) {
            EXPECT_EQ(controller.m_PersistentData.m_FrontEndModeCurrent,
                      GUIController::EFrontEndGameModes::eSimplePractice);
            EXPECT_EQ(controller.m_StadiumTemplateName, "PreGarageBig");
        }
    }
}

// TapButton itself runs 0.3 s of frames after the release. The prompt is therefore still expected
// about 2.3 s after the tap and expected gone at about 3.8 s, which brackets the three seconds.
TEST_F(MainMenuTest, EarnShowsItsPromptForThreeSecondsOverThePackList) {
    GUIController& controller = StartOnMainMenu();
    TapButton(MainMenuButton("Button05Earn"));
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eSinglePlayer_Chall_Select);
    // These pointers are read before any more frames run; the later checks ask the handler again,
    // because the box is gone by the end.
    const std::vector<const MessagePopUp::BoxState*> boxes = m_PopUps->GetNonModalBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->m_Type, EPopUpTypes::eNonModalSingleInstanceOpaque);
    EXPECT_EQ(boxes[0]->GetText(), "Complete Challenges to Earn Coins");
    EXPECT_EQ(boxes[0]->m_PositionInScreenFracs.y, 0.0f);
    FramesFor(2.0);
    EXPECT_EQ(m_PopUps->GetNonModalBoxes().size(), 1u);
    FramesFor(1.5);
    EXPECT_TRUE(m_PopUps->GetNonModalBoxes().empty());
}

// Going online in every case the server information can be in. Each message now leads back to the
// main menu itself on OK: left in its sub-state, the menu kept the panel's buttons greyed out.
TEST_F(MainMenuTest, GoingOnlineFollowsTheServerInformation) {
    struct Case {
        const char* m_Name;
        bool m_Internet;
        int m_ProtocolVersion;  // 0: no reply yet
        bool m_TermsAccepted;
        EStates m_State;
        ESubStates m_SubState;
        // A null pointer is a third value: the tap hands over to the online flow, so only the
        // state and a log line are checked, and the row's sub-state and fetch flag are not
        // compared.
        const char* m_Message;  // "" when none
        // Whether a server-information request is running after the tap; expected only where there
        // is a connection but no reply yet.
        bool m_FetchStarted;
    };
    const char* const noInternet = "You need to be connected to the Internet\n\nCheck Internet connection";
    const char* const noServer = "Error fetching info from server\n\nCheck Internet connection";
    // Each row isolates one cause. The first has a usable version 18 and accepted terms, so only
    // the missing connection can stop it; the two "server there" rows differ only in the accepted
    // terms.
    const Case cases[] = {
        {"no internet", false, 18, true, EStates::eMainMenu, ESubStates::eMainMenu_GoingOnlineErrorMessageOn,
         noInternet, false},
        {"this game too old for the server", true, 21, true, EStates::eUpgradeRequired, ESubStates::eNone, "",
         false},
        {"server there, terms not yet accepted", true, 18, false, EStates::eOnline_TermsAndConditions,
         ESubStates::eNone, "", false},
        // Going online itself is its own flow (its sub-states and messages are tested with it).
        {"server there, terms accepted", true, 18, true, EStates::eConnectingToServer, ESubStates::eNone, nullptr,
         false},
        {"no server information yet", true, 0, true, EStates::eMainMenu,
         ESubStates::eMainMenu_GoingOnlineErrorMessageOn, noServer, true},
    };
    GUIController& controller = StartOnMainMenu();
    Log::SetSink([this](LogLevel level, std::string_view line) {
        if (level == LogLevel::eInfo) {
            m_Infos.emplace_back(line);
        }
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // A new object per row drops the previous row's reply or running request. With version 0
        // it stays without a reply.
        Engine::ms_NetworkServerInfo = std::make_shared<NetworkServerInfo>();
        if (c.m_ProtocolVersion != 0) {
            ServerInfoReplied(c.m_ProtocolVersion);
        }
        // The profile outlives the row, so the flag is written both ways rather than only when
        // true.
        EXPECT_TRUE(Profile().SetBool("Engine", "OnlineTermsAccepted", c.m_TermsAccepted));
        controller.SetState(EStates::eMainMenu);
        FramesFor(0.5);
        // The connection is changed only after the menu has had its frames, so the menu comes up
        // online in every row and the tap is what meets the lost connection.
        SetOnline(c.m_Internet);
        m_Infos.clear();

        TapButton(MainMenuButton("Button03Online"));
        EXPECT_EQ(controller.GetGameStateCurrent(), c.m_State);
        if (c.m_Message == nullptr) {
            EXPECT_NE(std::find(m_Infos.begin(), m_Infos.end(), "frontend: going online for the online menu"),
                      m_Infos.end());
            // Closes whatever pop-up the online flow may have raised, so that it cannot cover the
            // menu in the next row.
            controller.SubStatePopupForceClose();
            SetOnline(true);
            continue;
        }
        EXPECT_EQ(controller.GetGameSubStateCurrent(), c.m_SubState);
        // ModalText gives an empty string when no box is up, so the rows without a message pass
        // through the same comparison.
        EXPECT_EQ(ModalText(), c.m_Message);
        EXPECT_EQ(Engine::ms_NetworkServerInfo->RequestInProgress(), c.m_FetchStarted);
        // True for the two rows that raise a message, no internet and no server information; the
        // others have already left the menu.
        if (c.m_SubState != ESubStates::eNone) {
            EXPECT_FALSE(m_Panel->m_ShopEnabled) << "greyed out while the message is up";
            TapPopUpOK();
            EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMainMenu);
            EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eNone);
            Frame();
            EXPECT_TRUE(m_Panel->m_ShopEnabled);
            EXPECT_TRUE(m_Panel->m_SettingsEnabled);
            EXPECT_TRUE(m_Panel->m_TrophyCabinetEnabled);
            TapButton(MainMenuButton("Button04Help"));
            EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eHelpScreenChooseLanguage)
                << "the menu's buttons work again";
        }
        SetOnline(true);
    }
}

// No row above reaches this sub-state, since version 21 goes to eUpgradeRequired, so the box is
// raised directly on the controller.
TEST_F(MainMenuTest, TheVersionTooOldMessageAlsoLeadsBackOnOK) {
    GUIController& controller = StartOnMainMenu();
    controller.SubStatePopUpStdOKTrigger("Game version too old##Please update to latest version",
                                         MessagePopUpForm::EMessageBoxSizes::eAutoSize,
                                         ESubStates::eMainMenu_GameVersionTooOldMessageOn);
    FramesFor(0.5);
    EXPECT_FALSE(m_Panel->m_ShopEnabled);
    TapPopUpOK();
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eNone);
    Frame();
    EXPECT_TRUE(m_Panel->m_ShopEnabled);
}

// The badges: the single-player button shows the sum of the two pack counters only above 0; the
// online button shows the competitions' count even at 0; a count not made yet shows nothing.
TEST_F(MainMenuTest, TheNewItemBadgesShowTheCounters) {
    struct Case {
        const char* m_Name;
        int m_LocalPacks;
        int m_LocalPacksSeen;
        // With a value, the list is put in the cache even if it holds no competitions, and the
        // badge shows 0. With nullopt there is no cache entry, GetCachedDataText returns nullopt
        // and no count is made.
        std::optional<std::string> m_CompetitionList;
        // In both badge columns -1 means nothing is shown. The single-player figure follows the
        // unseen packs: 2 - 0 gives 2, 2 - 2 gives 0 and so -1, 1 - 0 gives 1.
        int m_SinglePlayerBadge;
        int m_OnlineBadge;
    };
    // The date in the entry, 2099, lies after the server date of 1 June 2030 set below; the entry
    // is expected to count as one.
    const std::string oneCompetition = "pool_comp_7,0,01/01/2099 00:00:00,8Ball";
    const Case cases[] = {
        {"two new packs, no competitions", 2, 0, std::string(), 2, 0},
        {"every pack seen, one competition", 2, 2, oneCompetition, -1, 1},
        {"no competition list yet", 1, 0, std::nullopt, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        std::string packList;
        m_CounterServices->m_Seen.clear();
        // For i = 0 the line starts "0,Pack0," and the seen key is
        // "SinglePlayer/Chall_Pack01_Seen", the thread name and value name joined by a slash as
        // GetProfileBool looks them up.
        for (int i = 0; i < c.m_LocalPacks; ++i) {
            const std::string pack = "Pack" + std::to_string(i);
            packList += "0," + pack + ",a,b,c,d,e,f,g,h,i,1\n";
            if (i < c.m_LocalPacksSeen) {
                m_CounterServices->m_Seen["SinglePlayer/Chall_" + pack + "1_Seen"] = true;
            }
        }
        // The counters are static, so each row replaces them before the controller starts;
        // otherwise a count made for the previous row could carry over.
        GlobalsGame::ms_ButtonDotSystem_Chall_Local = std::make_unique<ButtonDotSystem>(
            ButtonDotSystem::EDotCountTypes::eChallengesLocalUnseen, packList);
        GlobalsGame::ms_ButtonDotSystem_Chall_Server =
            std::make_unique<ButtonDotSystem>(ButtonDotSystem::EDotCountTypes::eChallengesServerUnseen, "");
        GlobalsGame::ms_ButtonDotSystem_OnlineComps_Server =
            std::make_unique<ButtonDotSystem>(ButtonDotSystem::EDotCountTypes::eOnlineServerUnseen, "");
        m_CounterServices->m_CachedData.clear();
        if (c.m_CompetitionList) {
            m_CounterServices->m_CachedData["OnlineCompsList"] = *c.m_CompetitionList;
        }
        m_CounterServices->m_ServerDate = std::chrono::sys_days(std::chrono::year(2030) / 6 / 1);

        StartOnMainMenu();
        EXPECT_EQ(Badge("Button01SinglePlayer"), c.m_SinglePlayerBadge);
        EXPECT_EQ(Badge("Button03Online"), c.m_OnlineBadge);
        // Start makes a new "FrontEnd" object and overwrites the fixture's pointers, so the old
        // controller has to go before the next row.
        DestroyController();
    }
}

TEST_F(MainMenuTest, BadgesAreShownAgainWhenTheMenuIsEnteredAgain) {
    GlobalsGame::ms_ButtonDotSystem_Chall_Local = std::make_unique<ButtonDotSystem>(
        ButtonDotSystem::EDotCountTypes::eChallengesLocalUnseen, "0,PackA,a,b,c,d,e,f,g,h,i,1\n");
    GlobalsGame::ms_ButtonDotSystem_OnlineComps_Server =
        std::make_unique<ButtonDotSystem>(ButtonDotSystem::EDotCountTypes::eOnlineServerUnseen, "");
    m_CounterServices->m_CachedData["OnlineCompsList"] = "";
    m_CounterServices->m_ServerDate = std::chrono::sys_days(std::chrono::year(2030) / 6 / 1);
    GUIController& controller = StartOnMainMenu();
    // Stops the test here if the badge never appeared, since the checks for its loss and return
    // would then prove nothing.
    ASSERT_EQ(Badge("Button01SinglePlayer"), 1);

    // The badge forgets its count with the screen; the same count is shown again on return.
    TapButton(MainMenuButton("Button04Help"));
    EXPECT_EQ(Badge("Button01SinglePlayer"), -1);
    controller.SetState(EStates::eMainMenu);
    FramesFor(0.5);
    EXPECT_EQ(Badge("Button01SinglePlayer"), 1);
    EXPECT_EQ(Badge("Button03Online"), 0);
}

TEST_F(MainMenuTest, TheReviewPromptAsksOnceTheRequestHasMaturedAndTheAnswerIsKept) {
    GUIController& controller = StartOnMainMenu();
    // The helper takes the controller's current state as the menu that must stay, so the main menu
    // has to be reached before the call.
    AnswerTheReviewQuestionBothWays(controller, ESubStates::eMainMenu_UserReviewPopupOn);
}

TEST_F(MainMenuTest, TheDownloadQuestionReportsEachAnswer) {
    struct Case {
        const char* m_Button;
        GUIController::EDownloadRequestPopupStatus m_Status;
    };
    const Case cases[] = {
        {"PopupButtonCancel", GUIController::EDownloadRequestPopupStatus::ePopupCancelPressed},
        {"PopupButtonAllow", GUIController::EDownloadRequestPopupStatus::ePopupAllowPressed},
        {"PopupButtonAlwaysAllow", GUIController::EDownloadRequestPopupStatus::ePopupAlwaysAllowPressed},
    };
    // A box of the kind with the three answers (kept as state).
    m_PopUps->SetTemplate(
        EPopUpTypes::eConsentDoNotSell,
        MessagePopUp::BoxTemplate{"m_MessageBoxConsentDoNotSellTemplate",
                                  {"PopupButtonCancel", "PopupButtonAllow", "PopupButtonAlwaysAllow"},
                                  {},
                                  {},
                                  {}});
    GUIController& controller = StartOnMainMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Button);
        controller.DownloadDataMessage_Trigger(GUIController::EDownloadDataMessageTypes::eOnlineCompetitions);
        // Triggering must clear the previous row's answer at once, before any frame runs;
        // otherwise a caller polling the status would read the old one.
        EXPECT_EQ(controller.DownloadDataMessage_GetStatus(),
                  GUIController::EDownloadRequestPopupStatus::eNone);
        FramesFor(0.5);
        ASSERT_NE(ModalBox(), nullptr);
        EXPECT_EQ(
            ModalText(),
            "New Competitions may need to be\ndownloaded.\n\nNormally this is less than 1MB and\ntakes less "
            "than 10 seconds.\n\n\nWould you like to Proceed?");
        // The menu is paused while the question is up and must be released by every answer, not
        // only by the allowing ones.
        EXPECT_TRUE(m_Screens["MainMenu"]->IsPaused());
        // This template has no box object with real buttons, so there is nothing to tap; the
        // answer is given to the handler by button name.
        ASSERT_TRUE(m_PopUps->PressButtonOnActiveModalPopUp(c.m_Button));
        FramesFor(0.5);
        EXPECT_EQ(controller.DownloadDataMessage_GetStatus(), c.m_Status);
        EXPECT_EQ(ModalBox(), nullptr);
        EXPECT_FALSE(m_Screens["MainMenu"]->IsPaused());
    }
    controller.DownloadDataMessage_Trigger(GUIController::EDownloadDataMessageTypes::eChallenge);
    FramesFor(0.5);
    // A result of 0 from rfind with start position 0 means the text begins with these words; the
    // rest of the message is not compared.
    EXPECT_EQ(ModalText().rfind("New Challenges may need to be", 0), 0u);
}

}  // namespace
}  // namespace zp::test
