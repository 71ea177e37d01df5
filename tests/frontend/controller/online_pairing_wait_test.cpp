// The pairing wait of a friendly game and of both sides of a buddy game, as a person meets it: the
// search box whose Cancel turns clickable once the lobby has accepted the display name, Cancel and
// Back aborting the pairing at the server, the display-name verdicts ending on the main menu with
// their messages, the failure texts, a buddy client pairing again every 5 s while its host has not
// arrived, and a success announcing the opponent's name and rank badge, then launching the match
// by itself after 3 s. The pairing is the real controller driven by the server's messages.
#include "frontend/controller/online_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp::test {
namespace {

// Drives a friendly or a buddy-client pairing by feeding lobby messages into m_Link and running
// frames, then checks the state, the sub-state, the box on screen and the messages sent. The start
// helpers stop while the display name is still unjudged. From there DisplayNameVerdict decides: 0
// lets WaitForGamePairing go out, 1 to 5 end the wait without it. What follows hangs on the
// server's next message, or on its silence until a time limit passes. A reply therefore has to
// come after the request it answers, and rounds within one test end their controller before the
// next one starts.
class OnlinePairingWaitTest : public OnlineFixture {
protected:
    // A friendly 9-ball pairing started, the search box on.
    GUIController& StartFriendlyPairing() {
        // A helper that returns a value can't use the ASSERT_ macros, which need a void function.
        // A failed start is therefore recorded by EXPECT_EQ and the test runs on, so the first
        // failure in the output is the one to read.
        GUIController& controller = StartOnOnlineMenu();
        TapOnlineButton("Button02Friendly");
        PressLine("9Ball");
        EXPECT_EQ(StateName(), "eOnline_Friendly_Pairing");
        // The half second brings the search box up. No verdict is given here, so each caller
        // chooses whether the name is accepted, refused or left unanswered.
        FramesFor(0.5);
        EXPECT_EQ(SubStateName(), "eOnline_BuddyAndFriendly_WaitingForPairing_InProgress");
        return controller;
    }
    // A buddy client's pairing with host 681204 started.
    GUIController& StartBuddyClientPairing() {
        GUIController& controller = StartOnOnlineMenu();
        TapOnlineButton("Button03Buddy");
        TapOnlineButton("Button02Client");
        // Typing the id also sends host look-ups, which this helper leaves unanswered. Play needs
        // only a valid integer and doesn't wait for the host's name.
        TypeOnKeyboard("681204");
        TapButton(*m_PlayButton);
        EXPECT_EQ(StateName(), "eOnline_Buddy_ClientWaitingToPairWithHost");
        FramesFor(0.5);
        return controller;
    }
    bool CancelClickable() const {
        const MessagePopUp::BoxState* box = ModalBox();
        // False can mean no box, a box of another type, no Cancel button or a Cancel that is not
        // clickable yet. A test that expects false should first check that the right box is up, or
        // it could pass for the wrong reason. The null checks must stay ahead of the reads they
        // guard.
        return box != nullptr && box->m_Type == MessagePopUpForm::EPopUpTypes::eBuddyJoin &&
               box->FindButton("PopupButtonCancel") != nullptr && box->FindButton("PopupButtonCancel")->m_Clickable;
    }
};

TEST_F(OnlinePairingWaitTest, CancelTurnsClickableOnceTheNameIsAcceptedAndAbortsThePairing) {
    struct Case {
        const char* m_Name;
        const char* m_AbortAnswer;
        const char* m_Logged;
    };
    // A refused abort ends on the online menu just like a confirmed one, so the logged result is
    // what tells the two rounds apart.
    const Case cases[] = {
        {"abort confirmed", "Success", "frontend: pairing: eAborted"},
        {"abort refused", "TooLate", "frontend: pairing: eAbortFailed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        StartFriendlyPairing();
        ASSERT_NE(ModalBox(), nullptr);
        EXPECT_EQ(ModalBox()->m_Type, MessagePopUpForm::EPopUpTypes::eBuddyJoin);
        EXPECT_EQ(ModalText(), "Searching for game....");
        EXPECT_FALSE(CancelClickable()) << "no Cancel before the lobby accepted the name";
        DisplayNameVerdict(0);
        FramesFor(0.2);
        EXPECT_TRUE(CancelClickable());
        ASSERT_EQ(m_Link.SentOfType("WaitForGamePairing").size(), 1u);

        TapBoxButton("PopupButtonCancel");
        EXPECT_EQ(m_Link.SentOfType("GamePairingAbortRequest").size(), 1u);
        // The wait goes on until the server answers the abort.
        EXPECT_EQ(StateName(), "eOnline_Friendly_Pairing");
        // The controller leaves the pairing on this answer, not on the tap. Without it the state
        // would still be the pairing state checked just above.
        m_Link.Receive({"GamePairingAbortRequestAck", c.m_AbortAnswer});
        FramesFor(0.3);
        EXPECT_EQ(StateName(), "eOnline_MainMenu");
        EXPECT_EQ(ModalBox(), nullptr);
        EXPECT_TRUE(Logged(c.m_Logged));
        DestroyController();
    }
}

TEST_F(OnlinePairingWaitTest, BackAbortsALivePairingAndLeavesAWaitThatHasNone) {
    // Before the name is accepted nothing waits at the server: Back goes back along the trail.
    StartFriendlyPairing();
    PressBack();
    EXPECT_EQ(StateName(), "eOnline_Friendly_GameTypeSelect");
    EXPECT_EQ(ModalBox(), nullptr);
    EXPECT_TRUE(m_Link.SentOfType("GamePairingAbortRequest").empty());
    DestroyController();

    // Once the pairing is asked for, Back aborts it rather than leaving it behind.
    StartFriendlyPairing();
    DisplayNameVerdict(0);
    // The same key has a different effect here because the accepted name has already sent
    // WaitForGamePairing. Leaving at once would drop a request the server still holds, so the
    // state stays put until the acknowledgement arrives.
    PressBack();
    EXPECT_EQ(m_Link.SentOfType("GamePairingAbortRequest").size(), 1u);
    EXPECT_EQ(StateName(), "eOnline_Friendly_Pairing");
    EXPECT_EQ(m_Link.SentOfType("WaitForGamePairing").size(), 1u) << "no second pairing";
    m_Link.Receive({"GamePairingAbortRequestAck", "Success"});
    FramesFor(0.3);
    EXPECT_EQ(StateName(), "eOnline_MainMenu");
}

TEST_F(OnlinePairingWaitTest, ADisplayNameVerdictAgainstThePlayerEndsOnTheMainMenuWithItsMessage) {
    struct Case {
        int m_Verdict;
        const char* m_Message;
    };
    // Verdicts 1, 2 and 3 share one text, while 4 and 5 each have their own. Verdict 0 is missing
    // because it accepts the name.
    const Case cases[] = {
        {1, "Your Display Name is invalid!.\n\nYou will need to enter a new one."},
        {2, "Your Display Name is invalid!.\n\nYou will need to enter a new one."},
        {3, "Your Display Name is invalid!.\n\nYou will need to enter a new one."},
        {4, "The server has rejected your Online Name.\n\nYou will need to enter a new name"},
        {5, "Your Display Name has been blocked.\n\nYou will need to enter a new one."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Verdict);
        StartFriendlyPairing();
        DisplayNameVerdict(c.m_Verdict);
        FramesFor(0.5);
        // A refused name is reported by a state pop-up, which replaces the pairing state and leads
        // to the main menu. A failed pairing uses a sub-state message instead and returns to the
        // online menu.
        EXPECT_EQ(StateName(), "eStatePopupOKMessageOn");
        EXPECT_EQ(ModalText(), c.m_Message);
        EXPECT_TRUE(m_Link.SentOfType("WaitForGamePairing").empty());
        TapModalOK();
        EXPECT_EQ(StateName(), "eMainMenu");
        DestroyController();
        m_Link.m_Sent.clear();
    }
}

TEST_F(OnlinePairingWaitTest, AFailedPairingSaysSoWithTheServersReasonAndReturnsToTheOnlineMenu) {
    struct Case {
        const char* m_Name;
        bool m_ServerReason;
        const char* m_Message;
    };
    // A reason from the server is added as a further paragraph after "Error: ". Without one the
    // message stops after its second line, with no empty "Error:" left at the end.
    const Case cases[] = {
        {"the server gives a reason", true, "ERROR!\n\nGame Pairing failed!\n\nError: No tables free"},
        {"the host hears no decision in 6 s", false, "ERROR!\n\nGame Pairing failed!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        StartFriendlyPairing();
        DisplayNameVerdict(0);
        if (c.m_ServerReason) {
            m_Link.Receive({"WaitForGamePairing", "Failure", "No tables free"});
        } else {
            // The server's messages must carry the name this pairing was started under, so it is
            // read back from the controller's own request rather than written out again.
            const std::string comp = PairingName();
            m_Link.Receive({"WaitForGamePairing", "WaitingAsHost", d_OwnID, EncipherName(d_OwnName), comp});
            m_Link.Receive({"PairedAsHost", d_OwnID, EncipherName(d_OwnName), "777", EncipherName("Cue Ball"), "3", "False", "Left",
                            comp, "11", "22"});
            // This completes the host's handshake, but no decision follows. The 6.5 s of frames
            // then carry the wait past its 6 s limit, and the failure comes from the controller
            // itself.
            m_Link.Receive({"WaitForGamePairingHostAckAck", "Success"});
            FramesFor(6.5);
        }
        FramesFor(0.5);
        EXPECT_EQ(SubStateName(), "eOnline_BuddyAndFriendly_WaitingForPairing_FailedMessageOn");
        EXPECT_EQ(ModalText(), c.m_Message);
        TapModalOK();
        EXPECT_EQ(StateName(), "eOnline_MainMenu");
        DestroyController();
        m_Link.m_Sent.clear();
    }
}

TEST_F(OnlinePairingWaitTest, ABuddyClientWhoseHostHasNotArrivedPairsAgainEveryFiveSeconds) {
    StartBuddyClientPairing();
    ASSERT_NE(ModalBox(), nullptr);
    EXPECT_EQ(ModalText(), "Finding Game\n\nID: 681204");
    DisplayNameVerdict(0);
    ASSERT_EQ(m_Link.SentOfType("WaitForGamePairing").size(), 1u);
    // A missing host is not a failure: no message box is due, and the sub-state changes to waiting
    // for the host.
    m_Link.Receive({"WaitForGamePairing", "NoBuddyHostForClient"});
    FramesFor(0.2);
    EXPECT_EQ(SubStateName(), "eOnline_BuddyAndFriendly_WaitingForPairing_ClientWaitingForHostToArrive");
    // With the 0.2 s already run this makes 4.7 s, still short of the 5 s limit. The next 0.6 s
    // brings it to 5.3 s, enough for one retry and too little for a second.
    FramesFor(4.5);
    EXPECT_EQ(m_Link.SentOfType("WaitForGamePairing").size(), 1u) << "not before 5 s";
    FramesFor(0.6);
    const auto pairings = m_Link.SentOfType("WaitForGamePairing");
    ASSERT_EQ(pairings.size(), 2u);
    EXPECT_EQ(pairings[1][2], "pool_buddy_681204");
    EXPECT_EQ(SubStateName(), "eOnline_BuddyAndFriendly_WaitingForPairing_InProgress");
    // Cancel stays open to the client who gives up waiting.
    EXPECT_TRUE(CancelClickable());
}

TEST_F(OnlinePairingWaitTest, ASuccessAnnouncesTheOpponentAndLaunchesTheMatchByItselfAfterThreeSeconds) {
    struct Case {
        const char* m_Name;
        int m_Rank;
        bool m_Badge;
    };
    // Rank 4 expects the texture "UseMeshIndex:3", one below the rank. Rank 0 has no badge to
    // show, so its banner must be hidden.
    const Case cases[] = {{"ranked opponent", 4, true}, {"opponent of rank 0", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        GUIController& controller = StartFriendlyPairing();
        DisplayNameVerdict(0);
        // 4000000000 is above 2147483647, the largest signed 32-bit value, so the success also
        // depends on the message being accepted with a number that large.
        PairedAsHost("654321", "bo_break", c.m_Rank, true, "Right", 4000000000u, 17u);
        EXPECT_EQ(SubStateName(), "eOnline_BuddyAndFriendly_WaitingForPairing_AnnouncingOpponentsName");
        EXPECT_TRUE(Logged("frontend: pairing: ePairingSucceeded as host, opponent 654321"));
        // The opponent's id and the host flag are stored in the persistent data as soon as the
        // pairing succeeds, before the announcement has run its time.
        EXPECT_EQ(controller.m_PersistentData.m_NetworkUniqueIDOfPairedPlayer, "654321");
        EXPECT_TRUE(controller.m_PersistentData.m_NetworkWeAreTheHostFlag);
        FramesFor(0.5);
        const MessagePopUp::BoxState* box = ModalBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->m_Type, MessagePopUpForm::EPopUpTypes::eAnnounceOpponentsName);
        ASSERT_EQ(box->m_Texts.size(), 2u);
        EXPECT_EQ(box->m_Texts[0], std::optional<std::string>("Connection Successful!"));
        // The name was sent as "bo_break" but is expected with a space, so the underscore has to
        // be replaced before the name is formatted for display.
        EXPECT_EQ(box->m_Texts[1], std::optional<std::string>(Engine::FormatNameBuilderPlayerName("bo break")));
        ASSERT_TRUE(box->m_BannersVisible.has_value());
        EXPECT_EQ(*box->m_BannersVisible, std::vector<bool>{c.m_Badge});
        if (c.m_Badge) {
            ASSERT_TRUE(box->m_Banners.has_value());
            ASSERT_EQ(box->m_Banners->size(), 1u);
            EXPECT_EQ(box->m_Banners->at(0).m_TextureName, std::optional<std::string>("UseMeshIndex:3"));
            EXPECT_EQ(box->m_Banners->at(0).m_MaterialIndex, 0);
        }
        // Together with the 0.5 s above this is 2.3 s of announcement, short of 3 s. The 1.5 s
        // allowed next reaches 3.8 s, so the launch must fall inside that window without a tap.
        FramesFor(1.8);
        EXPECT_EQ(StateName(), "eOnline_Friendly_Pairing") << "the announcement stays 3 s";
        EXPECT_TRUE(WaitForLaunch(1.5));
        LeaveTheLaunchedMenus();
        m_Link.m_Sent.clear();
    }
}

TEST_F(OnlinePairingWaitTest, ADisplayNameCheckThatNeverComesBackEndsTheWaitAfterThirtySeconds) {
    StartFriendlyPairing();
    // The helper has already run 0.5 s, so this reaches 29.5 s and the wait must still be on.
    // Another 1.5 s makes 31 s, past the limit, and the failure text has no server reason to add.
    FramesFor(29.0);
    EXPECT_EQ(SubStateName(), "eOnline_BuddyAndFriendly_WaitingForPairing_InProgress");
    FramesFor(1.5);
    EXPECT_EQ(SubStateName(), "eOnline_BuddyAndFriendly_WaitingForPairing_FailedMessageOn");
    EXPECT_EQ(ModalText(), "ERROR!\n\nGame Pairing failed!");
    TapModalOK();
    EXPECT_EQ(StateName(), "eOnline_MainMenu");
}

}  // namespace
}  // namespace zp::test
