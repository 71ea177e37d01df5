// Deleting the online account from the privacy screen while offline: going online for the
// deletion comes back to the privacy screen, which sends the deletion with the stored identity;
// success clears everything of the account (the PIN and stored password included), a refusal or
// a reply that never comes keeps it.
#include "frontend/controller/connect_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp::test {
namespace {

// Walks the account deletion through the on-screen pop-ups with a link that only records, then
// checks the box's text and the values left in Engine and the profile. The shared helper logs in
// with a stored identity and stops at the in-progress sub-state. From there each test hands in the
// server's answer, or lets the wait run out, and presses OK. The link belongs to the fixture and
// outlives a controller, so a test that makes two passes puts it back in between.
class ConnectDeleteTest : public ConnectFixture {
protected:
    // On the privacy screen with an account, the deletion confirmed, online and back again.
    GUIController& DeleteAfterGoingOnline() {
        StoreKnownIdentity();
        GUIController& controller = StartOnMainMenuSettled();
        controller.SetState(EStates::eConsentScreenSettings);
        FramesFor(0.5);
        TapButton(*m_DeleteDataButton);
        TapModalOK();
        // The link is still down here, so the confirmation leads into the connecting state first.
        EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eConnectingToServer);
        LinkComesUp();
        KnownIdentityRepliesUpToTheVerdict(0);
        // This only stores a status on the link; the controller acts on it in the frames that
        // follow.
        m_Link.OnlineStatusReplied();
        Frame();
        Frame();
        EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eConsentScreenSettings);
        EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eConsent_DeleteAccount_InProgress);
        return controller;
    }
};

TEST_F(ConnectDeleteTest, TheDeletionIsSentWithTheStoredIdentityAndSuccessClearsIt) {
    ZP_SKIP_WITHOUT_LOBBY_REQUESTS();
    GUIController& controller = DeleteAfterGoingOnline();
    // Stops the test here if nothing was sent, because back() on an empty vector is undefined.
    ASSERT_FALSE(m_Link.m_Sent.empty());
    EXPECT_EQ(m_Link.m_Sent.back(), (std::vector<std::string>{"DeleteAccount", "pool", "424242",
                                                              "0123456789abcdef0123456789abcdef", "Big Red"}));
    Reply("DeleteAccount", {"Success"});
    FramesFor(0.3);
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eConsent_DeleteAccount_Success);
    EXPECT_EQ(ModalText(), "Success\n\nAccount Deleted");
    EXPECT_EQ(Engine::GetLoginType(), Engine::ELoginTypes::eNotSet);
    EXPECT_EQ(Engine::GetOnlineUniqueID(), "");
    EXPECT_EQ(Engine::GetPasswordHash(), "");
    // Read from the profile and not through Engine, so that the stored copies are shown to be gone
    // too.
    EXPECT_EQ(Profile().GetString("Online", "OnlinePIN"), "");
    EXPECT_EQ(Profile().GetString("Online", "PasswordEncrypted"), "");
    EXPECT_EQ(Engine::GetPlayerName(), "Player 1");
    TapModalOK();
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMainMenu);
}

TEST_F(ConnectDeleteTest, ARefusalOrNoReplyKeepsTheAccount) {
    ZP_SKIP_WITHOUT_LOBBY_REQUESTS();
    struct Case {
        const char* m_Name;
        bool m_Reply;
    };
    for (const Case c : {Case{"wrong password", true}, Case{"no reply", false}}) {
        SCOPED_TRACE(c.m_Name);
        GUIController& controller = DeleteAfterGoingOnline();
        if (c.m_Reply) {
            Reply("DeleteAccount", {"WrongPassword"});
            FramesFor(0.3);
        } else {
            // The wait must still be running after 29 s and have ended in failure by 32 s (29 +
            // 1.5 + 1.5).
            FramesFor(29.0);
            EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eConsent_DeleteAccount_InProgress);
            FramesFor(1.5);
            FramesFor(1.5);
            EXPECT_EQ(m_Link.m_Disconnects.front(), "eTimeout FailedToDeleteAccount");
        }
        EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eConsent_DeleteAccount_Failed);
        EXPECT_EQ(ModalText(), "Unknown Error\n\nFailed to delete Account!");
        TapModalOK();
        EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eNone);
        EXPECT_EQ(Engine::GetOnlineUniqueID(), "424242");
        EXPECT_EQ(Engine::GetOnlineRestorePIN(), "654321");
        EXPECT_EQ(Engine::GetLoginType(), Engine::ELoginTypes::eNameBuilder);
        DestroyController();
        // The next pass expects to go through the connecting state again, which needs a link that
        // is down.
        m_Link.m_State = EConnected::eNotConnected;
        m_Link.m_Sent.clear();
        m_Link.m_Disconnects.clear();
    }
}

}  // namespace
}  // namespace zp::test
