// The consent screens as a player meets them: asked once at the first start, the answer kept in
// the profile; the statistics toggle reported only while statistics are allowed (nothing is sent
// once the player has withdrawn consent, not even the withdrawal); the privacy screen's policy page
// and account deletion, with everything of the deleted account gone from the device.
#include "frontend/controller/connect_link.h"
#include "frontend/controller/main_menu_fixture.h"

#include "platform/browser/WebPageOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp::test {
namespace {

class ConsentTest : public MainMenuFixture {
protected:
    ~ConsentTest() override { WebPageOpener::SetOpener(nullptr); }

    // The statistics toggle as the screen's toggle writes it.
    void SetStatsToggle(bool allowed) {
        EXPECT_TRUE(Profile().SetBool("Global", "Consent_Prime_Stats", allowed));
    }

    // A menu scene on the privacy screen, entered from the main menu.
    GUIController& StartOnPrivacyScreen() {
        EXPECT_TRUE(Profile().SetBool("Global", "Consent_Prime_Aquired", true));
        GUIController& controller = Start();
        controller.SetState(EStates::eConsentScreenSettings);
        FramesFor(0.5);
        return controller;
    }
    // An online account as going online leaves it.
    static void StoreOnlineAccount() {
        Engine::SetLoginType(Engine::ELoginTypes::eNameBuilder);
        Engine::SetUniqueID("123456", "salt");
        Engine::SetPasswordHash(std::string_view("hash"));
        Engine::SetPasswordEncrypted("enciphered");
        Engine::SetOnlineRestorePIN("654321");
        Engine::SetPlayerName("Big Red");
    }
};

TEST_F(ConsentTest, ConsentIsAskedAtTheFirstStartOnlyAndTheAnswerIsKept) {
    GUIController& first = Start();
    EXPECT_EQ(first.GetGameStateCurrent(), EStates::eConsentScreenGameStart);
    FramesFor(0.5);
    EXPECT_FALSE(m_Panel->m_ShopEnabled) << "the panel's side screens wait for the consent";
    SetStatsToggle(true);
    TapButton(*m_ConsentOK);
    EXPECT_EQ(first.GetGameStateCurrent(), EStates::eMainMenu);
    EXPECT_TRUE(m_Panel->m_ShopEnabled);
    EXPECT_TRUE(m_Panel->m_SettingsEnabled);
    EXPECT_TRUE(m_Panel->m_TrophyCabinetEnabled);

    // The next start, with the profile read back from its file, goes straight to the main menu.
    DestroyController();
    OpenProfile();
    EXPECT_TRUE(Profile().GetBool("Global", "Consent_Prime_Aquired"));
    EXPECT_TRUE(Profile().GetBool("Global", "Consent_Prime_Stats"));
    GUIController& second = Start();
    EXPECT_EQ(second.GetGameStateCurrent(), EStates::eMainMenu);
    EXPECT_EQ(second.GetScreenNameCurrent(), "MainMenu");
}

// The toggle on the start-up consent screen, with and without a change: an allowed start reports
// its consent once; turning statistics on reports it once more; turning them off, or leaving them
// off, sends nothing from then on.
TEST_F(ConsentTest, TheStartUpConsentIsReportedOnlyWhileStatisticsAreAllowed) {
    struct Case {
        const char* m_Name;
        bool m_StoredBefore;
        bool m_ToggleSetTo;
        int m_ConsentEventsAtStart;
        int m_ConsentEventsAfterOK;
        bool m_StatsOnAfter;
    };
    const Case cases[] = {
        {"left on", true, true, 1, 1, true},
        {"left off", false, false, 0, 0, false},
        {"switched on", false, true, 0, 1, true},
        {"switched off", true, false, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        EXPECT_TRUE(Profile().SetBool("Global", "Consent_Prime_Aquired", false));
        SetStatsToggle(c.m_StoredBefore);
        m_StatsSent.clear();
        Start();
        FramesFor(3.0);  // the start's own report leaves the queue
        EXPECT_EQ(StatsSentCount("Consent_Stats"), c.m_ConsentEventsAtStart);

        SetStatsToggle(c.m_ToggleSetTo);
        TapButton(*m_ConsentOK);
        ASSERT_EQ(Controller().GetGameStateCurrent(), EStates::eMainMenu);
        FramesFor(3.0);
        EXPECT_EQ(StatsSentCount("Consent_Stats"), c.m_ConsentEventsAfterOK);
        EXPECT_EQ(Engine::ms_Stats->GetStatsDisabled(), !c.m_StatsOnAfter);

        // Whatever the menus record from now on goes out only with consent.
        const std::size_t sentBefore = m_StatsSent.size();
        TapButton(MainMenuButton("Button04Help"));
        Controller().SetState(EStates::eMainMenu);
        (void)Engine::ms_Stats->RecordEvent("HelpShown", "Language", "English");
        FramesFor(3.0);
        EXPECT_EQ(m_StatsSent.size() > sentBefore, c.m_StatsOnAfter);
        DestroyController();
    }
}

TEST_F(ConsentTest, LeavingThePrivacyScreenAppliesTheChangedToggleWithoutReportingAWithdrawal) {
    SetStatsToggle(true);
    GUIController& controller = StartOnPrivacyScreen();
    FramesFor(3.0);
    m_StatsSent.clear();
    SetStatsToggle(false);
    controller.SetStatsDisabledByConsentOverride(false);
    EXPECT_TRUE(Engine::ms_Stats->GetStatsDisabled());
    EXPECT_FALSE(Engine::ms_Stats->RecordEvent("Anything"));
    FramesFor(3.0);
    EXPECT_TRUE(m_StatsSent.empty());

    controller.SetStatsDisabledByConsentOverride(true);
    FramesFor(3.0);
    ASSERT_EQ(m_StatsSent.size(), 1u);
    EXPECT_EQ(m_StatsSent[0].m_Name, "Consent_Stats");
    ASSERT_EQ(m_StatsSent[0].m_Parameters.size(), 1u);
    EXPECT_EQ(m_StatsSent[0].m_Parameters[0].Name, "UserSet");
    EXPECT_EQ(m_StatsSent[0].m_Parameters[0].Value, "True");
}

TEST_F(ConsentTest, ThePrivacyPolicyButtonOpensTheSetPageInTheBrowser) {
    std::vector<std::string> opened;
    WebPageOpener::SetOpener([&opened](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    StartOnPrivacyScreen();
    TapButton(*m_PrivacyPolicyButton);
    EXPECT_EQ(opened, std::vector<std::string>{GlobalsGame::GetPrivacyPolicyUrl()});
    EXPECT_TRUE(WebPageOpener::IsWebAddress(GlobalsGame::d_PrivacyPolicyUrlDefault));
}

TEST_F(ConsentTest, WithoutAnAccountDeleteSaysSoAndTheScreenKeepsWorking) {
    GUIController& controller = StartOnPrivacyScreen();
    // Without an account the button is greyed out; a press that reaches the screen anyway (the
    // sequencer, a stale press) still only explains.
    controller.ProcessButtonPresses_ConsentScreen("Button03DeleteData");
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eConsent_DeleteAccount_NoOnlineAccountPopupOn);
    FramesFor(0.5);
    EXPECT_EQ(
        ModalText(),
        "Delete Online Account\n\nYou do not appear to have an Account\n\nMaybe try relinking to it with you "
        "PIN first");
    TapPopUpOK();
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eConsentScreenSettings);
    EXPECT_EQ(ModalBox(), nullptr);
}

TEST_F(ConsentTest, DeletingWhileOfflineGoesOnlineFirst) {
    StoreOnlineAccount();
    EXPECT_TRUE(Profile().SetBool("Global", "SettingChangeNameRequested", true));
    GUIController& controller = StartOnPrivacyScreen();
    TapButton(*m_DeleteDataButton);
    ASSERT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eConsent_DeleteAccount_AreYouSurePopupOn);
    ASSERT_NE(ModalBox(), nullptr);
    EXPECT_EQ(ModalBox()->FindButton("PopupButtonOK")->m_Texts.at(0), "DELETE");
    EXPECT_NE(ModalText().find("Are you sure?"), std::string::npos);

    // Cancel keeps everything.
    TapPopUpCancel();
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eNone);
    EXPECT_TRUE(Profile().GetBool("Global", "SettingChangeNameRequested"));

    // OK without a link goes online for the deletion, which comes back here once connected.
    TapButton(*m_DeleteDataButton);
    TapPopUpOK();
    EXPECT_FALSE(Profile().GetBool("Global", "SettingChangeNameRequested"));
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eConnectingToServer);
    EXPECT_EQ(controller.m_eConnectToGameServerType, GUIController::EConnectToGameServerTypes::eGotoDeleteAccount);
    EXPECT_EQ(Engine::GetOnlineUniqueID(), "123456") << "the account is kept";
    EXPECT_EQ(Engine::GetOnlineRestorePIN(), "654321");
}

TEST_F(ConsentTest, WithoutALobbyTheDeletionEndsFailedWithTheAccountKept) {
    StoreOnlineAccount();
    GUIController& controller = StartOnPrivacyScreen();
    NetworkLobby* const lobby = Engine::ms_NetworkLobby;
    Engine::ms_NetworkLobby = nullptr;
    controller.SetSubState(ESubStates::eConsent_DeleteAccount_Start, false);
    FramesFor(0.5);
    Engine::ms_NetworkLobby = lobby;
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eConsent_DeleteAccount_Failed);
    EXPECT_EQ(ModalText(), "Unknown Error\n\nFailed to delete Account!");
    EXPECT_EQ(Engine::GetOnlineUniqueID(), "123456");
    TapPopUpOK();
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eNone);
}

// The server's answer decides: "Success" deletes, anything else ("WrongPassword") keeps the account.
TEST_F(ConsentTest, ARefusedDeletionEndsFailedWithTheAccountKept) {
    ZP_SKIP_WITHOUT_LOBBY_REQUESTS();
    StoreOnlineAccount();
    GUIController& controller = StartOnPrivacyScreen();
    controller.SetSubState(ESubStates::eConsent_DeleteAccount_Start, false);
    Frame();
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eConsent_DeleteAccount_InProgress);
    Engine::ms_NetworkLobby->MessageInFromNetwork("DeleteAccount", {"WrongPassword"}, {});
    FramesFor(0.5);
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eConsent_DeleteAccount_Failed);
    EXPECT_EQ(ModalText(), "Unknown Error\n\nFailed to delete Account!");
    EXPECT_EQ(Engine::GetOnlineUniqueID(), "123456");
    EXPECT_EQ(Engine::GetOnlineRestorePIN(), "654321");
}

TEST_F(ConsentTest, ADeletedAccountLeavesNothingOfItsIdentityOnTheDevice) {
    ZP_SKIP_WITHOUT_LOBBY_REQUESTS();
    StoreOnlineAccount();
    GUIController& controller = StartOnPrivacyScreen();
    controller.SetSubState(ESubStates::eConsent_DeleteAccount_Start, false);
    Frame();
    Engine::ms_NetworkLobby->MessageInFromNetwork("DeleteAccount", {"Success"}, {});
    FramesFor(0.5);
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eConsent_DeleteAccount_Success);
    EXPECT_EQ(ModalText(), "Success\n\nAccount Deleted");

    EXPECT_EQ(Engine::GetLoginType(), Engine::ELoginTypes::eNotSet);
    EXPECT_EQ(Engine::GetOnlineUniqueID(), "");
    EXPECT_EQ(Engine::GetPasswordSalt(), "");
    EXPECT_EQ(Engine::GetPasswordHash(), "");
    EXPECT_EQ(Engine::GetPlayerName(), "Player 1");
    EXPECT_EQ(m_Panel->m_ShownName, "Player 1");
    // The restore PIN and the enciphered password went with the account, so the settings' PIN
    // button (clickable only for a stored PIN) is greyed out on the next visit.
    EXPECT_EQ(Profile().GetString("Online", "OnlinePIN"), "");
    EXPECT_EQ(Profile().GetString("Online", "PasswordEncrypted"), "");
    EXPECT_LE(Engine::GetOnlineRestorePIN().size(), 1u);

    TapPopUpOK();
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMainMenu);
    controller.SetState(EStates::eConsentScreenSettings);
    FramesFor(0.5);
    EXPECT_FALSE(m_DeleteDataButton->GetClickableState()) << "no account left to delete";
}

}  // namespace
}  // namespace zp::test
