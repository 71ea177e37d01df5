// Going online as a player meets it, from the main menu's online button: without internet nothing
// changes; a device without an identity makes a new one (12-digit password stored enciphered, its
// MD5 hash, the default name) and ends in the name builder; a known identity logs in, has its name
// checked and lands on its destination. The server's refusals keep the identity or take the
// account-corrupted exit as the verdict says; maintenance and every wait's time-out end in their
// messages, and OK leads back to the main menu with the network-error disconnect.
#include "frontend/controller/connect_fixture.h"

#include "app/globals/GlobalsGame.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace zp::test {
namespace {

// Plays both the person and the server of a login: the tests tap buttons and run frames, hand
// replies to the lobby or the link, and then check the state, the pop-up text, the messages sent
// and the identity left in Engine and the profile. Replies and frames alternate in the order in
// which the flow makes its requests. A new identity goes through its creation steps and then joins
// the path of a known one. The tests that loop over cases share one link, so they put its state
// back between cases.
class ConnectLoginTest : public ConnectFixture {
protected:
    // On the main menu, then the online button: the state after the press.
    GUIController& StartAndGoOnline() {
        // Must come first: it makes the controller the button press needs, and it clears the
        // link's records, so m_Sent then holds only what this login sends.
        GUIController& controller = StartOnMainMenuSettled();
        GoOnlineFromMainMenu();
        return controller;
    }
    // The new identity's replies up to the default name's reply.
    void NewIdentityRepliesUpToTheDefaultName() {
        // Each reply answers the request that the flow makes after the one before it, so the order
        // is fixed: id and salt, then the password hash, then the default name.
        LinkComesUp();
        Reply("CreateUniqueID", {"OK", "123456", "salty"});
        Frame();
        Reply("SetPasswordHash", {"Success"});
        Frame();
        // The name travels enciphered in the third field; the flow has to decipher it before it
        // shows up as the player name.
        Reply("SetDisplayName", {"DisplayNameSet", "", EncipherName("Player 123456"), "0"});
        Frame();
        Frame();
    }
};

TEST_F(ConnectLoginTest, WithoutInternetTheCallerStaysWhereItIsAndHearsWhy) {
    GUIController& controller = StartOnMainMenuSettled();
    SetOnline(false);
    (void)Engine::IsThereAnInternetConnection(Engine::EInternetConnectedCheckMode::eInstantaneous);
    FramesFor(16.0);  // a shorter loss still counts as connected
    // Called directly and not through the online button, so that the returned false can be checked
    // as well. The message is a sub-state of the main menu, which is why the state below stays
    // eMainMenu while the sub-state changes.
    EXPECT_FALSE(controller.OnlineConnectToGameServer(GUIController::EConnectToGameServerTypes::eGoToOnlineMainMenu));
    FramesFor(0.3);
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMainMenu);
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eConnectingToServer_Login_NoInternetMessageOn);
    EXPECT_EQ(ModalText(), "No internet connection found!");
    EXPECT_TRUE(m_Link.m_Sent.empty());
}

TEST_F(ConnectLoginTest, ANewIdentityIsMadeStoredEncipheredAndEndsInTheNameBuilder) {
    ZP_SKIP_WITHOUT_LOBBY_REQUESTS();
    // A device that lost its login type but still holds an old identity starts afresh.
    Engine::SetUniqueID("999", "oldsalt");
    Engine::SetPasswordHash(std::string_view("ffffffffffffffffffffffffffffffff"));
    GUIController& controller = StartAndGoOnline();
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eConnectingToServer);
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eConnectingToServer_NewLogin_WaitingToConnect);
    // The id 999, its salt and its hash are already gone while the flow still waits for the link,
    // well before the server hands out a new id.
    EXPECT_EQ(Engine::GetOnlineUniqueID(), "");
    EXPECT_EQ(Engine::GetPasswordSalt(), "");
    EXPECT_EQ(Engine::GetPasswordHash(), "");

    NewIdentityRepliesUpToTheDefaultName();
    EXPECT_EQ(Engine::GetOnlineUniqueID(), "123456");
    EXPECT_EQ(Engine::GetPasswordSalt(), "salty");
    // The password is kept only enciphered with the password key; its hash is what the server gets.
    const GlobalsGame::ServerKeys& keys = GlobalsGame::GetServerKeys();
    const std::string stored = Profile().GetString("Online", "PasswordEncrypted");
    const std::optional<std::string> password = ZanthServerLib::EncryptDecrypt::DecryptBase64(stored, keys.d_PasswordKey);
    // The checks below dereference the optional, so a text that does not decipher has to end the
    // test here.
    ASSERT_TRUE(password.has_value());
    EXPECT_EQ(password->size(), 12u);
    EXPECT_TRUE(std::all_of(password->begin(), password->end(), [](char c) { return c >= '0' && c <= '9'; }));
    // The stored text must not hold the twelve digits in plain form anywhere.
    EXPECT_EQ(stored.find(*password), std::string::npos);
    // An MD5 digest is 16 bytes, which gives 32 hex digits; the letters are expected in lower
    // case.
    const std::string hash = Engine::GetPasswordHash();
    EXPECT_EQ(hash.size(), 32u);
    EXPECT_TRUE(std::all_of(hash.begin(), hash.end(), [](char c) { return std::isxdigit(c) && !std::isupper(c); }));
    // Worked out again from the deciphered password and the id and salt of the CreateUniqueID
    // reply. The hash depends on both of those, so it cannot be made before that reply has
    // arrived.
    EXPECT_EQ(hash, GUIController::OnlinePasswordHash(keys.d_PasswordHashPrefix, *password, "123456", "salty"));
    ASSERT_GE(m_Link.m_Sent.size(), 2u);
    // Index 1 is the message after CreateUniqueID. It carries the id and the hash, and no field
    // for the password itself.
    EXPECT_EQ(m_Link.m_Sent[1], (std::vector<std::string>{"SetPasswordHash", "123456", hash}));

    EXPECT_EQ(Engine::GetLoginType(), Engine::ELoginTypes::eDefaultName);
    EXPECT_EQ(Engine::GetPlayerName(), "Player 123456");
    // Once the default name is accepted, the new identity waits in the same sub-state as a known
    // one, so the known identity's replies can carry it on from here.
    EXPECT_EQ(controller.GetGameSubStateCurrent(),
              ESubStates::eConnectingToServer_GoingToOnline_WaitingForInitialConnectDataResponse);
    KnownIdentityRepliesUpToTheVerdict(0);
    m_Link.OnlineStatusReplied();
    FramesFor(0.3);
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eNameBuilder) << "a default name is chosen next";

    std::vector<std::string> types = m_Link.SentTypes();
    // SetDisplayName is taken out before the comparison, so the list fixes the order of the other
    // messages and says nothing about when or how often the name was sent.
    types.erase(std::remove(types.begin(), types.end(), "SetDisplayName"), types.end());
    EXPECT_EQ(types, (std::vector<std::string>{"CreateUniqueID", "SetPasswordHash", "SUI_GAP", "GetDisplayNameValid",
                                               "OnlineStatusSet"}));
    // Neither the hash nor the password may turn up in a front-end log line; logging the sent
    // SetPasswordHash message in full, for example, would fail here.
    for (const std::string& line : m_FrontEndLog) {
        EXPECT_EQ(line.find(hash), std::string::npos) << line;
        EXPECT_EQ(line.find(*password), std::string::npos) << line;
    }
}

TEST_F(ConnectLoginTest, TheHashChangesWithEachOfItsParts) {
    // Each variant below differs from this base by one character in one part, such as id 43 for
    // 42, so a part left out of the hash would give an equal digest and fail. The digest expected
    // at the end is the well-known MD5 of "abc", which shows that the parts are joined with
    // nothing between them.
    const std::string base = *GUIController::OnlinePasswordHash("prefix123456789", "012345678901", "42", "salt");
    EXPECT_EQ(base, *GUIController::OnlinePasswordHash("prefix123456789", "012345678901", "42", "salt"));
    EXPECT_NE(base, *GUIController::OnlinePasswordHash("prefix12345678X", "012345678901", "42", "salt"));
    EXPECT_NE(base, *GUIController::OnlinePasswordHash("prefix123456789", "012345678902", "42", "salt"));
    EXPECT_NE(base, *GUIController::OnlinePasswordHash("prefix123456789", "012345678901", "43", "salt"));
    EXPECT_NE(base, *GUIController::OnlinePasswordHash("prefix123456789", "012345678901", "42", "salT"));
    // MD5 of the four parts in order.
    EXPECT_EQ(*GUIController::OnlinePasswordHash("a", "b", "c", ""), "9098b617171e5464c43a69093fed6963");
}

TEST_F(ConnectLoginTest, AKnownIdentityLogsInAndTakesTheServersSpellingOfItsName) {
    ZP_SKIP_WITHOUT_LOBBY_REQUESTS();
    // The stored login type is what sends this login down the path of a known identity; no
    // CreateUniqueID appears among the messages sent.
    StoreKnownIdentity();
    GUIController& controller = StartAndGoOnline();
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eConnectingToServer_GoingToOnline_WaitingToConnect);
    LinkComesUp();
    KnownIdentityRepliesUpToTheVerdict(0);
    // Checked with ASSERT because the lines below index into these three messages. The helper
    // feeds two replies, user info and pending trophies, for the single SUI_GAP message.
    ASSERT_EQ(m_Link.SentTypes(), (std::vector<std::string>{"SUI_GAP", "GetDisplayNameValid", "OnlineStatusSet"}));
    // Field 0 is the message type, so the values start at index 1. The id and the hash are the
    // ones StoreKnownIdentity left.
    EXPECT_EQ(m_Link.m_Sent[0][1], "pool");
    EXPECT_EQ(m_Link.m_Sent[0][2], "424242");
    EXPECT_EQ(m_Link.m_Sent[1][1], "424242");
    EXPECT_EQ(m_Link.m_Sent[1][3], "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(m_Link.m_Sent[2][1], "424242");
    EXPECT_EQ(m_Link.m_Sent[2][4], "NoComp");
    EXPECT_EQ(controller.GetGameSubStateCurrent(),
              ESubStates::eConnectingToServer_GoingToOnline_ExistingUserWaitingForOnlineStatusToBeSet);
    // The stored name is "Big Red", so a different spelling shows that the server's one replaces
    // it, in Engine as well as on the panel.
    m_Link.OnlineStatusReplied(EncipherName("Big Red 2"));
    FramesFor(0.3);
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eOnline_MainMenu);
    EXPECT_EQ(Engine::GetPlayerName(), "Big Red 2");
    EXPECT_EQ(m_Panel->m_ShownName, "Big Red 2");
    // Taking over the server's spelling leaves the login type alone; with eDefaultName the next
    // login would end in the name builder.
    EXPECT_EQ(Engine::GetLoginType(), Engine::ELoginTypes::eNameBuilder);
}

// Where a login ends: the purpose, unless the name is still to be chosen.
TEST_F(ConnectLoginTest, TheLoginEndsAtItsPurposeUnlessTheNameIsStillToBeChosen) {
    ZP_SKIP_WITHOUT_LOBBY_REQUESTS();
    using EPurpose = GUIController::EConnectToGameServerTypes;
    struct Case {
        const char* m_Name;
        EPurpose m_Purpose;
        Engine::ELoginTypes m_LoginType;
        const char* m_ChangeNameFlag;  // null: none set
        EStates m_State;
        ESubStates m_SubState;
    };
    const Case cases[] = {
        {"online menu", EPurpose::eGoToOnlineMainMenu, Engine::ELoginTypes::eNameBuilder, nullptr,
         EStates::eOnline_MainMenu, ESubStates::eNone},
        {"account deletion", EPurpose::eGotoDeleteAccount, Engine::ELoginTypes::eNameBuilder, nullptr,
         EStates::eConsentScreenSettings, ESubStates::eConsent_DeleteAccount_InProgress},
        {"restore PIN", EPurpose::eGotoFetchOnlinePINFromServer, Engine::ELoginTypes::eEnteredName, nullptr,
         EStates::eSettings, ESubStates::eSettings_ShowOnlinePinGettingPINFromServer},
        {"default name", EPurpose::eGoToOnlineMainMenu, Engine::ELoginTypes::eDefaultName, nullptr,
         EStates::eNameBuilder, ESubStates::eNone},
        {"change asked for", EPurpose::eGotoDeleteAccount, Engine::ELoginTypes::eNameBuilder,
         "SettingChangeNameRequested", EStates::eNameBuilder, ESubStates::eNone},
        {"change required", EPurpose::eGoToOnlineMainMenu, Engine::ELoginTypes::eNameBuilder,
         "SettingChangeNameRequired", EStates::eNameBuilder, ESubStates::eNone},
    };
    // One controller serves all the cases, so each of them ends by going back to the main menu.
    GUIController& controller = StartOnMainMenuSettled();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        StoreKnownIdentity(c.m_LoginType);
        // Both flags live in the profile and outlast a case. Without this, the request set by
        // "change asked for" would still be on in "change required", and that case would pass even
        // if its own flag did nothing.
        EXPECT_TRUE(Profile().SetBool("Global", "SettingChangeNameRequested", false));
        EXPECT_TRUE(Profile().SetBool("Global", "SettingChangeNameRequired", false));
        if (c.m_ChangeNameFlag != nullptr) {
            EXPECT_TRUE(Profile().SetBool("Global", c.m_ChangeNameFlag, true));
        }
        // Set by hand because the 0.3 s at the end of a case is shorter than the 1.2 s that
        // StartOnMainMenuSettled allows for the main menu's disconnect to pass.
        m_Link.m_State = EConnected::eNotConnected;
        m_Link.m_Sent.clear();
        // Called directly because the purpose is what varies, while the main menu's button goes
        // online for the online menu only.
        ASSERT_TRUE(controller.OnlineConnectToGameServer(c.m_Purpose));
        Frame();
        LinkComesUp();
        KnownIdentityRepliesUpToTheVerdict(0);
        m_Link.OnlineStatusReplied();
        Frame();
        Frame();
        // For "change asked for" the purpose is the deletion, yet the name builder is expected: a
        // pending name change goes before the purpose.
        EXPECT_EQ(controller.GetGameStateCurrent(), c.m_State);
        // eNone in a row means that the sub-state is not compared, not that it has to be eNone.
        if (c.m_SubState != ESubStates::eNone) {
            EXPECT_EQ(controller.GetGameSubStateCurrent(), c.m_SubState);
        }
        controller.SetState(EStates::eMainMenu);
        FramesFor(0.3);
    }
}

// The display-name check's verdicts: a name to change leads to the name builder after OK; a
// definite verdict on the identity takes the account-corrupted exit, with the id and hash still
// stored, so that the next connection starts a new identity.
TEST_F(ConnectLoginTest, TheNameChecksVerdictsLeadToTheNameBuilderOrTheAccountCorruptedExit) {
    ZP_SKIP_WITHOUT_LOBBY_REQUESTS();
    struct Case {
        const char* m_Name;
        int m_Verdict;
        ESubStates m_SubState;
        const char* m_Message;
        const char* m_Reason;  // null: not the account-corrupted exit
    };
    const char* const corrupted = "ERROR!\n\nAccount corrupted!\n\nA new one will be created when you next log on";
    const Case cases[] = {
        {"rejected", 4, ESubStates::eConnectingToServer_GoingToOnline_DisplayNameRejectedMessageOn,
         "The server has rejected your Online Name\n\n\nYou will need to enter a new name", nullptr},
        {"blocked", 5, ESubStates::eConnectingToServer_GoingToOnline_DisplayNameBlockedMessageOn,
         "Your Online Name has been blocked\n\n\nYou will need to enter a new name", nullptr},
        {"unique id invalid", 1, ESubStates::eConnectingToServer_GoingToOnline_AccountCorruptedMessageOn, corrupted,
         "UniqueIDInvalid"},
        {"password mismatch", 2, ESubStates::eConnectingToServer_GoingToOnline_AccountCorruptedMessageOn, corrupted,
         "PasswordMismatch"},
        {"name mismatch", 3, ESubStates::eConnectingToServer_GoingToOnline_AccountCorruptedMessageOn, corrupted,
         "DisplayNameMismatch"},
    };
    GUIController& controller = StartOnMainMenuSettled();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // Needed for every case: the account-corrupted exit leaves the login type at eNotSet, and
        // the next login would then make a new identity and get no name check.
        StoreKnownIdentity();
        // The "rejected" and "blocked" cases leave this flag on, as checked at their end, so it is
        // cleared before the next case.
        EXPECT_TRUE(Profile().SetBool("Global", "SettingChangeNameRequired", false));
        m_Link.m_State = EConnected::eNotConnected;
        // The list of ERROR events is compared whole below, so events of earlier cases must be
        // gone.
        m_StatsSent.clear();
        // The cases that end in the name builder leave the controller there, and the online button
        // exists on the main menu.
        controller.SetState(EStates::eMainMenu);
        FramesFor(0.3);
        GoOnlineFromMainMenu();
        LinkComesUp();
        KnownIdentityRepliesUpToTheVerdict(c.m_Verdict);
        EXPECT_EQ(controller.GetGameSubStateCurrent(), c.m_SubState);
        EXPECT_EQ(ModalText(), c.m_Message);
        if (c.m_Reason != nullptr) {
            EXPECT_EQ(Engine::GetLoginType(), Engine::ELoginTypes::eNotSet);
            EXPECT_EQ(Engine::GetOnlineUniqueID(), "424242");
            EXPECT_EQ(Engine::GetPasswordHash(), "0123456789abcdef0123456789abcdef");
            FramesFor(2.5);
            // Comparing the whole list also shows that the error was recorded once and not again
            // while its message stayed on.
            EXPECT_EQ(StatsEvents("ERROR"),
                      std::vector<std::string>{std::string("ERROR Problem=Account corrupted Reason=") + c.m_Reason});
            TapModalOK();
            EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMainMenu);
            // Pressing OK does not bring the login type back, although the id and hash are still
            // stored.
            EXPECT_EQ(Engine::GetLoginType(), Engine::ELoginTypes::eNotSet);
        } else {
            TapModalOK();
            EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eNameBuilder);
            // The flag stays on after OK, so a login that is broken off before a new name is
            // chosen ends in the name builder again next time.
            EXPECT_TRUE(Profile().GetBool("Global", "SettingChangeNameRequired"));
            EXPECT_EQ(Engine::GetLoginType(), Engine::ELoginTypes::eNameBuilder);
        }
    }
}

// One refusal of the user info says nothing sure about the identity: it is kept, the error is
// recorded, and OK leads back to the main menu through the network-error exit.
TEST_F(ConnectLoginTest, AUserInfoRefusalKeepsTheIdentity) {
    ZP_SKIP_WITHOUT_LOBBY_REQUESTS();
    StoreKnownIdentity();
    GUIController& controller = StartAndGoOnline();
    LinkComesUp();
    // No reply about the pending trophies follows; the refusal alone has to end the wait.
    Reply("SendUserInfo", {"Failure"});
    FramesFor(0.3);
    EXPECT_EQ(ModalText(), "ERROR!\n\nCould not check your Online ID\n\nPlease try again later");
    EXPECT_EQ(Engine::GetLoginType(), Engine::ELoginTypes::eNameBuilder);
    EXPECT_EQ(Engine::GetOnlineUniqueID(), "424242");
    EXPECT_EQ(Engine::GetPasswordSalt(), "pepper");
    EXPECT_EQ(Engine::GetPasswordHash(), "0123456789abcdef0123456789abcdef");
    FramesFor(2.5);
    EXPECT_EQ(StatsEvents("ERROR"),
              std::vector<std::string>{"ERROR Problem=Online ID check failed Reason=SendUserInfo Failed"});
    // Puts the link up again so that OK leaves with a live connection. The id is checked once more
    // 1.5 s later, when the disconnect armed by entering the main menu has had time to pass, to
    // show that this does not drop the identity either.
    m_Link.m_State = EConnected::eFullyConnectedWithEncryption;
    TapModalOK();
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMainMenu);
    FramesFor(1.5);
    EXPECT_EQ(Engine::GetOnlineUniqueID(), "424242");
}

TEST_F(ConnectLoginTest, ARefusedNewIdentityIsForgottenAfterOK) {
    ZP_SKIP_WITHOUT_LOBBY_REQUESTS();
    struct Case {
        const char* m_Name;
        bool m_FailTheHash;
    };
    for (const Case c : {Case{"unique id refused", false}, Case{"hash refused", true}}) {
        SCOPED_TRACE(c.m_Name);
        // Sends every pass down the path of a new identity, whatever the pass before left behind.
        Engine::SetLoginType(Engine::ELoginTypes::eNotSet);
        GUIController& controller = StartAndGoOnline();
        LinkComesUp();
        // The id and salt are filled in for both cases, so the first field alone decides. For
        // "hash refused" the id 5 is accepted and the failure comes one step later, where "Nope"
        // stands in place of "Success".
        Reply("CreateUniqueID", {c.m_FailTheHash ? "OK" : "Error", "5", "s"});
        Frame();
        if (c.m_FailTheHash) {
            Reply("SetPasswordHash", {"Nope"});
            Frame();
        }
        FramesFor(0.3);
        EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eConnectingToServer_Login_NewUserCreationErrorMessageOn);
        EXPECT_EQ(ModalText(), "Error creating OnlineID. Please try again.");
        TapModalOK();
        EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMainMenu);
        // With the type still unset, the next attempt starts with a new identity and does not log
        // in with the half-made one.
        EXPECT_EQ(Engine::GetLoginType(), Engine::ELoginTypes::eNotSet);
        DestroyController();
        m_Link.m_State = EConnected::eNotConnected;
    }
}

TEST_F(ConnectLoginTest, AServerInMaintenanceIsReportedAndOKLeadsBackWithTheNetworkErrorExit) {
    ZP_SKIP_WITHOUT_LOBBY_REQUESTS();
    struct Case {
        const char* m_Name;
        bool m_Known;
        ESubStates m_SubState;
    };
    // The order of the rows matters: the first sets no login type and counts on there being none,
    // so it has to run before the second stores an identity.
    const Case cases[] = {
        {"new identity", false, ESubStates::eConnectingToServer_Login_ServerMaintainenceMessageOn},
        {"known identity", true, ESubStates::eConnectingToServer_GoingToOnline_ServerMaintainenceMessageOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        if (c.m_Known) {
            StoreKnownIdentity();
        }
        GUIController& controller = StartAndGoOnline();
        // Has to follow the button press, because GoOnlineFromMainMenu installs fresh server
        // information and marks it "online", which would replace an earlier "offline".
        ServerInfoReplied("offline");
        LinkComesUp();
        EXPECT_EQ(controller.GetGameSubStateCurrent(), c.m_SubState);
        EXPECT_EQ(ModalText(), "Server maintainence\n\nPlease try again later");
        // The link is up by now, yet the maintenance status keeps the flow from sending even its
        // first request.
        EXPECT_TRUE(m_Link.m_Sent.empty());
        FramesFor(1.5);
        // The whole list is compared, so exactly one disconnect is expected, and it comes while
        // the message is still on, before OK.
        EXPECT_EQ(m_Link.m_Disconnects, std::vector<std::string>{"eNetworkError ServerMaintainence"});
        TapModalOK();
        EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMainMenu);
        EXPECT_TRUE(Logged("frontend: going online: the server is in maintenance"));
        DestroyController();
        m_Link.m_Disconnects.clear();
        m_Link.m_State = EConnected::eNotConnected;
    }
}

// Every wait of the flow times out 30 s after it began, with its message and its reason.
TEST_F(ConnectLoginTest, EachWaitTimesOutWithItsMessageAndReason) {
    ZP_SKIP_WITHOUT_LOBBY_REQUESTS();
    struct Case {
        const char* m_Name;
        bool m_Known;
        int m_RepliesBefore;  // how far the server answers before it goes quiet
        ESubStates m_SubState;
        const char* m_Message;
        const char* m_Reason;
    };
    const char* const timedOut = "ERROR!\n\nConnection timed out trying to connect";
    // In the third column, -1 leaves the link down and 0 brings it up but answers nothing. 1
    // answers the first request, which is the unique id for a new identity and the user info with
    // the pending trophies for a known one. 2 answers the name check as well, so only the online
    // status is left to wait for.
    const Case cases[] = {
        {"new: connecting", false, -1, ESubStates::eConnectingToServer_Login_TimeoutMessageOn,
         "ERROR!\n\nConnection timed out trying to connect (5)", "TimeoutNewLoginWaitingToConnect"},
        {"new: unique id", false, 0, ESubStates::eConnectingToServer_Login_TimeoutMessageOn,
         "ERROR!\n\nConnection timed out (6)", "Timeout-NewLogin_NewUserWaitingToGetUniqueID"},
        {"new: hash", false, 1, ESubStates::eConnectingToServer_Login_TimeoutMessageOn,
         "ERROR!\n\nConnection timed out (7)", "Timeout-NewLogin_NewUserWaitingForPasswordHashToBeSetOnServer"},
        {"known: connecting", true, -1, ESubStates::eConnectingToServer_GoingToOnline_TimeoutMessageOn,
         "ERROR!\n\nConnection timed out trying to connect to server", "Timeout-GoingToOnline_WaitingToConnect"},
        {"known: user info", true, 0, ESubStates::eConnectingToServer_GoingToOnline_TimeoutMessageOn, timedOut,
         "Timeout-GoingToOnline_WaitingForInitialConnectDataResponse"},
        {"known: name check", true, 1, ESubStates::eConnectingToServer_GoingToOnline_TimeoutMessageOn, timedOut,
         "Timeout-GoingToOnline_ExistingUserWaitingForDisplayNameValidCheck"},
        {"known: online status", true, 2, ESubStates::eConnectingToServer_GoingToOnline_TimeoutMessageOn, timedOut,
         "Timeout-GoingToOnline_ExistingUserWaitingForOnlineStatusToBeSet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        if (c.m_Known) {
            StoreKnownIdentity();
        } else {
            // Set on purpose, since the known cases store a login type that would send a later new
            // case down the wrong path.
            Engine::SetLoginType(Engine::ELoginTypes::eNotSet);
        }
        GUIController& controller = StartAndGoOnline();
        if (c.m_RepliesBefore >= 0) {
            LinkComesUp();
        }
        if (c.m_Known) {
            if (c.m_RepliesBefore >= 1) {
                Reply("SendUserInfo", {"Success"});
                Reply("GetAchievementsPending", {""});
                Frame();
                Frame();
            }
            if (c.m_RepliesBefore >= 2) {
                Reply("GetDisplayNameValid", {"0", "3"});
                Frame();
                Frame();
            }
        } else if (c.m_RepliesBefore >= 1) {
            Reply("CreateUniqueID", {"OK", "7", "s"});
            Frame();
        }
        // Read from the controller and not listed in the table, so the check at 29 s holds for
        // whichever wait the replies led to.
        const ESubStates eWaiting = controller.GetGameSubStateCurrent();
        FramesFor(29.0);
        EXPECT_EQ(controller.GetGameSubStateCurrent(), eWaiting) << "not before 30 s";
        // 29 + 1.5 = 30.5 s, just past the limit. The replies before took only a few frames, so
        // this alone does not tell the start of the wait from the start of the login.
        FramesFor(1.5);
        EXPECT_EQ(controller.GetGameSubStateCurrent(), c.m_SubState);
        EXPECT_EQ(ModalText(), c.m_Message);
        // The message comes up first and the disconnect is asked for a little later, hence the
        // extra time before the records are read.
        FramesFor(1.5);
        ASSERT_FALSE(m_Link.m_Disconnects.empty());
        // Only the first disconnect carries the reason of the time-out; the list may hold later
        // ones, so front() is used here.
        EXPECT_EQ(m_Link.m_Disconnects.front(), std::string("eTimeout ") + c.m_Reason);
        TapModalOK();
        EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMainMenu);
        // The log names the sub-state and adds its number in brackets, so both are built from the
        // enum value here and follow it when the enum changes.
        EXPECT_TRUE(Logged(std::string("frontend: sub-state ") + GUIController::GetSubStateName(c.m_SubState) + " (" +
                           std::to_string(static_cast<int>(c.m_SubState)) + ")"));
        DestroyController();
        // The link outlives the destroyed controller; a disconnect left in its records would be
        // the one front() returns in the next case.
        m_Link.m_Disconnects.clear();
        m_Link.m_Sent.clear();
        m_Link.m_State = EConnected::eNotConnected;
    }
}

// The default name refused by the server.
TEST_F(ConnectLoginTest, ADefaultNameTheServerRefusesEndsInItsOwnMessage) {
    ZP_SKIP_WITHOUT_LOBBY_REQUESTS();
    GUIController& controller = StartAndGoOnline();
    LinkComesUp();
    Reply("CreateUniqueID", {"OK", "8", "s"});
    Frame();
    Reply("SetPasswordHash", {"Success"});
    Frame();
    Frame();
    // "Exists" stands where the accepted reply has "DisplayNameSet". The id and hash have been
    // accepted by then, so this failure has a sub-state and a text of its own, apart from those of
    // a refused id or hash.
    Reply("SetDisplayName", {"Exists", "", "", "0"});
    FramesFor(0.3);
    EXPECT_EQ(controller.GetGameSubStateCurrent(),
              ESubStates::eConnectingToServer_NewLogin_SetDefaultDisplayNameFailedMessageOn);
    EXPECT_EQ(ModalText(), "Unknown error creating default name");
    TapModalOK();
    EXPECT_EQ(controller.GetGameStateCurrent(), EStates::eMainMenu);
}

}  // namespace
}  // namespace zp::test
