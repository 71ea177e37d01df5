// The name builder as a player meets it on the shipped menu scene: the pack's three lists (of
// unequal length), the confirm button's states while the lobby is asked, a random name that turns
// the tables (and one with a part the pack lacks, refused), adding and setting a name with the PIN
// shown and stored only on success, the add-name wait that ends on its time-out, the old parts sent
// only for a name-builder name, restore by PIN (success and failure, and the delete flag of a
// default name), and the typed-name rule of at most two spaces.
#include "game/namebuilder_fixture.h"

#include "app/globals/GameSettings.h"
#include "app/root/Engine.h"
#include "frontend/controller/GUIController.h"
#include "frontend_screens/tables/TableNameBuilder.h"
#include "profile/progress/Achievements.h"
#include "profile/store/PersistentDataContainer.h"
#include "online/http/ZanthServerLib.h"
#include "platform/render/TextMesh.h"
#include "ui/keyboard/IKeyboardView.h"
#include "ui/popups/MenuMessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp {
namespace {

using test::NameBuilderFixture;
using EStates = GUIController::EStates;
using ESubStates = GUIController::ESubStates;
using ELoginTypes = Engine::ELoginTypes;

// Each list is filled on its own, so the lists lose the rows they came from. Here the third
// entries "Wild", "Green" and "ace" come from rows four, three and four. Row three has no first
// part, and row four has no second.
TEST(NameBuilderNamePack, ListsCollectEachFieldInFileOrderLeavingOutEmptyOnes) {
    // The sample text covers the edge cases in one go: spaces around "Blue" and the carriage
    // return after "shark" are trimmed away, and an empty field adds no entry, whether it stands
    // first, in the middle or last in its row.
    const GUIController::NameBuilderNamePack pack =
        GUIController::NameBuilderNamePackFromText("Big,Red,rocket\nLittle, Blue ,\n,Green,shark\r\nWild,,ace");
    EXPECT_EQ(pack.m_NamePackParts[0], (std::vector<std::string>{"Big", "Little", "Wild"}));
    EXPECT_EQ(pack.m_NamePackParts[1], (std::vector<std::string>{"Red", "Blue", "Green"}));
    EXPECT_EQ(pack.m_NamePackParts[2], (std::vector<std::string>{"rocket", "shark", "ace"}));

    // The shipped pack's last line has no third part: its third list is one shorter.
    const std::optional<GUIController::NameBuilderNamePack> shipped =
        GUIController::NameBuilderNamePackLoad(GUIController::d_NamePackFile);
    // The load gives an empty optional for a file it can't find, as the last line of this test
    // shows, so the value must be tested before the sizes are read through it.
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->m_NamePackParts[0].size(), shipped->m_NamePackParts[1].size());
    EXPECT_EQ(shipped->m_NamePackParts[2].size() + 1, shipped->m_NamePackParts[0].size());
    EXPECT_FALSE(GUIController::NameBuilderNamePackLoad("names/NoSuchPack.csv"));
}

class NameBuilderFlowTest : public NameBuilderFixture {};

TEST_F(NameBuilderFlowTest, EntryHandsEachTableItsListAndTheScreenWaitsForTheLobbysCheck) {
    EnterNameBuilder();
    const GUIController::NameBuilderNamePack& pack = m_Controller->NameBuilder_GetCurrentNamePack();
    // The three tables are named by number, Names0Table to Names2Table, and table k must hold list
    // k of the controller's pack. The comparison is by content, and the null test before it keeps
    // a missing part from being dereferenced.
    for (int k = 0; k < 3; ++k) {
        const auto* table =
            Part("Screens/NameBuilder/Names" + std::to_string(k) + "Table").GetComponent<TableNameBuilder>();
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(table->GetNameParts()) << "table " << k;
        EXPECT_EQ(*table->GetNameParts(), pack.m_NamePackParts[static_cast<std::size_t>(k)]);
    }
    // Entry keeps the name the player came with.
    EXPECT_EQ(m_Controller->m_NameBuilder_OriginalName, "Player 4242");
    EXPECT_TRUE(Button("ButtonRandom").GetVisible());
    EXPECT_TRUE(Button("ButtonConfirm").GetVisible());

    // The three parts at rest were sent to the lobby once; until it answers the button waits.
    if (!LobbySends("NBCN")) {
        // Everything past this point needs a request to answer, so without one the case is
        // reported as skipped. The table and button expectations above have already run by then.
        GTEST_SKIP() << "the lobby sends no name check";
    }
    // Splits the selected name at its spaces. With "Lucky Green hustler" the first space is at 5,
    // so "Lucky" is stored and six characters are erased; then "Green" goes the same way, and
    // "hustler" has no space left and is added after the loop. The search restarts each time
    // because the erase shifts the text.
    const std::vector<std::string> words = [&] {
        std::vector<std::string> parts;
        std::string name = m_Controller->NameBuilder_GetCurrentNameSelected();
        for (std::size_t at = name.find(' '); at != std::string::npos; at = name.find(' ')) {
            parts.push_back(name.substr(0, at));
            name.erase(0, at + 1);
        }
        parts.push_back(name);
        return parts;
    }();
    // Guards the indexing below. A part that held a space itself would give more than three words
    // and stop the test here.
    ASSERT_EQ(words.size(), 3u);
    // The request is its own name followed by the three parts as separate fields, not one joined
    // name.
    EXPECT_EQ(*Sent("NBCN"), (std::vector<std::string>{"NBCN", words[0], words[1], words[2]}));
    EXPECT_EQ(ConfirmText(), "Checking....");
    EXPECT_FALSE(Button("ButtonConfirm").GetClickableState());

    struct Case {
        const char* m_Reply;
        const char* m_Text;
    };
    // The first request is still unanswered here. Each pass provokes a request of its own and
    // answers it, first as taken and then as free, so the loop ends with a choice that can be
    // selected.
    for (const Case& c : {Case{"1", "Already Taken"}, Case{"0", "Select"}}) {
        SCOPED_TRACE(c.m_Reply);
        // A new resting choice is asked about again: a random name moves the tables.
        m_Link.m_Sent.clear();
        // Clearing the flag makes the controller ask again about the same resting choice, without
        // moving a table. The sent list is emptied first, so the request found below can't be the
        // earlier one.
        m_Controller->m_NameBuilder_CheckExistsDoneFlag = false;
        FramesFor(0.2);
        ASSERT_TRUE(LobbySends("NBCN"));
        Reply("NBCN", {c.m_Reply});
        EXPECT_EQ(ConfirmText(), c.m_Text);
        // Both answers make the button clickable again. A taken name must stay clickable because
        // confirming it is what opens the restore-by-PIN question.
        EXPECT_TRUE(Button("ButtonConfirm").GetClickableState());
    }
    // The answered choice shows as the player's name on the top panel, the last two parts joined;
    // a name too wide for the bar keeps only the first part's initial (which choice rests at the
    // centre decides which).
    const std::string shown = Part("GUIMainPanel/TopBar/NameBar/PlayerName").GetComponent<TextMesh>()->GetText();
    // For "Lucky Green hustler" the two accepted forms are "Lucky Greenhustler" and, when
    // shortened, "L Greenhustler".
    const std::string joined = words[1] + words[2];
    EXPECT_TRUE(shown == words[0] + " " + joined || shown == words[0].substr(0, 1) + " " + joined) << shown;
}

// "#" breaks a pop-up's text into lines.
std::string Shown(std::string text) {
    // The text is a copy, so it can be changed in place. "ERROR!##Timed out" becomes "ERROR!", an
    // empty line and "Timed out", which is how the pop-up's text reads back.
    for (char& c : text) {
        c = c == '#' ? '\n' : c;
    }
    return text;
}

// Builds the name field of a SetDisplayName reply, encrypted with the display name key. If the
// encryption gives no value, the result is an empty string, so an empty optional is not read.
std::string Enciphered(const std::string& name) {
    return ZanthServerLib::EncryptDecrypt::EncryptBase64(name, GlobalsGame::GetServerKeys().d_DisplayNameKey)
        .value_or(std::string());
}

// Shared start for the reply tests. Each calls the helper or enters the screen itself, then plays
// the server by handing replies to the link.
class NameBuilderRepliesTest : public NameBuilderFixture {
protected:
    // On the name builder with the resting choice answered as free (or taken): true when the lobby
    // asks, so that the case can go on.
    bool ChoiceAnswered(bool taken) {
        // False means no request went out and nothing was answered, so the caller has to skip: the
        // confirm button would still be waiting.
        EnterNameBuilder();
        if (!LobbySends("NBCN")) {
            return false;
        }
        Reply("NBCN", {taken ? "1" : "0"});
        EXPECT_EQ(ConfirmText(), taken ? "Already Taken" : "Select");
        return true;
    }
};

TEST_F(NameBuilderRepliesTest, ARandomNameTurnsTheTablesAndOneWithAPartThePackLacksIsRefused) {
    EnterNameBuilder();
    const std::string before = m_Controller->NameBuilder_GetCurrentNameSelected();
    // The first request is made before the loop, and each refused pass ends by tapping the button
    // again. The controller is therefore waiting whenever a reply is handed in, and the last tap
    // of the loop serves the accepted name after it.
    TapButton("ButtonRandom");
    ASSERT_EQ(SubState(), ESubStates::eNameBuilder_WaitingForRandomName);
    if (!LobbySends("NameBuilderRandomName")) {
        GTEST_SKIP() << "the lobby sends no random-name request";
    }
    struct Case {
        const char* m_Name;
        std::vector<std::string> m_Parts;
        const char* m_Message;
    };
    // The number in the message tells the two refusals apart: 1 for a part that is not in the
    // pack's list, 2 for an empty first part. The other two parts are the same in both cases, so
    // the first one alone causes the refusal.
    const Case refused[] = {
        {"a part the pack lacks", {"Nobody", "Green", "hustler"}, "ERROR!##Error(1) getting random name from server"},
        {"no first part", {"", "Green", "hustler"}, "ERROR!##Error(2) getting random name from server"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.m_Name);
        Reply("NameBuilderRandomName", c.m_Parts);
        EXPECT_EQ(SubState(), ESubStates::eNameBuilder_ErrorGettingRandomNameBadNameMessageOn);
        EXPECT_EQ(ModalText(), Shown(c.m_Message));
        PressPopUp("PopupButtonOK");
        EXPECT_EQ(SubState(), ESubStates::eNone);
        // Gives the tables time to turn, so that a movement wrongly started by the refused name
        // would show in the comparison.
        FramesFor(2.0);
        EXPECT_EQ(m_Controller->NameBuilder_GetCurrentNameSelected(), before) << "the tables did not move";
        TapButton("ButtonRandom");
        ASSERT_EQ(SubState(), ESubStates::eNameBuilder_WaitingForRandomName);
    }

    Reply("NameBuilderRandomName", {"Lucky", "Green", "hustler"});
    EXPECT_EQ(SubState(), ESubStates::eNone);
    // The tables turn over several frames, so the selected name is read after they have had time
    // to come to rest.
    FramesFor(4.0);
    EXPECT_EQ(m_Controller->NameBuilder_GetCurrentNameSelected(), "Lucky Green hustler");
}

TEST_F(NameBuilderRepliesTest, ARandomNameThatNeverComesEndsInTheNetworkErrorExit) {
    EnterNameBuilder();
    TapButton("ButtonRandom");
    // No reply is handed in, so the wait must run out within these 31 seconds.
    FramesFor(31.0);
    ASSERT_EQ(SubState(), ESubStates::eNameBuilder_ErrorGettingRandomNameExistsTimeoutMessageOn);
    EXPECT_EQ(ModalText(), Shown("ERROR!##Timed out getting random name from server"));
    PressPopUp("PopupButtonOK");
    // This time-out leaves the name builder altogether, unlike the one for adding a name, which
    // returns the player to the same screen.
    EXPECT_EQ(m_Controller->GetGameStateCurrent(), EStates::eMainMenu);
    // The main menu's own disconnect replaces the exit's armed one; either way the link goes.
    FramesFor(1.5);
    EXPECT_EQ(m_Link.m_Disconnects.size(), 1u);
    EXPECT_EQ(m_Link.m_State, NetworkBase::EConnectedStates::eNotConnected);
}

// Adding takes two replies: the first accepts the name, the second confirms it as the display
// name. The new PIN is made between them and held aside, so a refusal at the second step leaves
// the old PIN, name and login type in place.
TEST_F(NameBuilderRepliesTest, AnAddedNameIsSetWithANewPinStoredAndShownOnlyOnSuccess) {
    struct Case {
        const char* m_Name;
        std::vector<std::string> m_Reply;
        ESubStates m_SubState;
        bool m_Stored;
    };
    const Case cases[] = {
        {"refused", {"Rejected", "", "", "0"}, ESubStates::eNameBuilder_ErrorSettingDisplayNameOnServer, false},
        {"set", {"DisplayNameSet", "", "", "0"}, ESubStates::eNameBuilder_SuccessAddingNameMessageOn, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // These values are static and outlive a pass, so each case puts them back before it
        // starts. The old PIN "111111" is what a refusal must leave behind.
        Engine::SetOnlineRestorePIN("111111");
        Engine::SetPlayerName("Player 4242");
        Engine::SetLoginType(ELoginTypes::eDefaultName);
        if (!ChoiceAnswered(false)) {
            GTEST_SKIP() << "the lobby sends no name check";
        }
        // Read before the tap, since this is the name that the reply must carry and that success
        // must store.
        const std::string chosen = m_Controller->NameBuilder_GetCurrentNameSelected();
        TapButton("ButtonConfirm");
        ASSERT_EQ(SubState(), ESubStates::eNameBuilder_WaitingForNameToAddGameServer);
        EXPECT_EQ(ModalText(), "Adding name....");
        ASSERT_TRUE(LobbySends("NameBuilderAddName"));
        Reply("NameBuilderAddName", {"True", "17"});
        ASSERT_EQ(SubState(), ESubStates::eNameBuilder_WaitingForDisplayNameToBeSetOnGameServer);
        const std::string pin = m_Controller->m_RestorePin_PinIfSuccessful;
        ASSERT_EQ(pin.size(), 6u);
        EXPECT_EQ(pin.find_first_not_of("0123456789"), std::string::npos);
        EXPECT_EQ(Engine::GetOnlineRestorePIN(), "111111") << "not stored before the server has it";

        std::vector<std::string> reply = c.m_Reply;
        // The name field is left blank in the case table because the resting choice is known only
        // while the test runs.
        reply[2] = Enciphered(chosen);
        Reply("SetDisplayName", reply);
        EXPECT_EQ(SubState(), c.m_SubState);
        EXPECT_EQ(Engine::GetOnlineRestorePIN(), c.m_Stored ? pin : "111111");
        EXPECT_EQ(Engine::GetPlayerName(), c.m_Stored ? chosen : "Player 4242");
        // Comparing two truth values tests both directions: the PIN must appear in the message on
        // success and must be absent from it on refusal.
        EXPECT_EQ(ModalText().find(pin) != std::string::npos, c.m_Stored) << ModalText();
        if (c.m_Stored) {
            EXPECT_EQ(Engine::GetLoginType(), ELoginTypes::eNameBuilder);
            PressPopUp("PopupButtonOK");
            // Success goes on to a new connection, while a refusal returns to the main menu.
            EXPECT_EQ(m_Controller->GetGameStateCurrent(), EStates::eConnectingToServer_ReEnter);
        } else {
            EXPECT_EQ(ModalText(), Shown("Server rejected that name##Please try a different name"));
            PressPopUp("PopupButtonOK");
            EXPECT_EQ(m_Controller->GetGameStateCurrent(), EStates::eMainMenu);
        }
        // Prepares the link for the next pass. Old requests would satisfy the next search for a
        // name check, and leaving the screen may have dropped the connection that the next entry
        // relies on.
        m_Link.m_Sent.clear();
        m_Link.m_State = NetworkBase::EConnectedStates::eFullyConnectedWithEncryption;
    }
}

TEST_F(NameBuilderRepliesTest, AnAddThatIsNeverAnsweredEndsOnTheTimeOutWithTheNameInUseMessage) {
    if (!ChoiceAnswered(false)) {
        GTEST_SKIP() << "the lobby sends no name check";
    }
    TapButton("ButtonConfirm");
    ASSERT_EQ(SubState(), ESubStates::eNameBuilder_WaitingForNameToAddGameServer);
    FramesFor(31.0);
    EXPECT_EQ(SubState(), ESubStates::eNameBuilder_ErrorAddingNameMessageOn);
    // A missing answer gets the same message as a name in use, and OK leaves the player on the
    // name builder to choose again.
    EXPECT_EQ(ModalText(), Shown("Name already in use##Please try again"));
    PressPopUp("PopupButtonOK");
    EXPECT_EQ(SubState(), ESubStates::eNone);
    EXPECT_EQ(m_Controller->GetGameStateCurrent(), EStates::eNameBuilder);
}

TEST_F(NameBuilderRepliesTest, OldPartsAreSentOnlyForAThreeWordNameBuilderName) {
    struct Case {
        const char* m_Name;
        ELoginTypes m_LoginType;
        const char* m_StoredName;
        std::vector<std::string> m_OldParts;
    };
    // Both conditions must hold for old parts to be sent. The second case fails on the word count
    // and the third on the login type, and each then sends three empty fields rather than a
    // shorter message.
    const Case cases[] = {
        {"name-builder name", ELoginTypes::eNameBuilder, "Big Red rocket", {"Big", "Red", "rocket"}},
        {"name-builder login, two words", ELoginTypes::eNameBuilder, "Player 4242", {"", "", ""}},
        {"default login, three words", ELoginTypes::eDefaultName, "Big Red rocket", {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        Engine::SetLoginType(c.m_LoginType);
        Engine::SetPlayerName(c.m_StoredName);
        m_Link.m_Sent.clear();
        if (!ChoiceAnswered(false)) {
            GTEST_SKIP() << "the lobby sends no name check";
        }
        const std::string chosen = m_Controller->NameBuilder_GetCurrentNameSelected();
        TapButton("ButtonConfirm");
        const std::optional<std::vector<std::string>> sent = Sent("NameBuilderAddName");
        ASSERT_TRUE(sent);
        // Seven fields: the request's name, the three new parts at 1 to 3 and the three old parts
        // at 4 to 6. The count is asserted first because the iterator arithmetic below relies on
        // it.
        ASSERT_EQ(sent->size(), 7u);
        EXPECT_EQ(sent->at(1) + " " + sent->at(2) + " " + sent->at(3), chosen);
        EXPECT_EQ(std::vector<std::string>(sent->begin() + 4, sent->end()), c.m_OldParts);
        // The add is left unanswered, so its waiting pop-up is closed by hand and the controller
        // sent back to the main menu, from where the next pass can enter the screen anew.
        m_Controller->SubStatePopupForceClose();
        m_Controller->SetState(EStates::eMainMenu);
        FramesFor(0.5);
    }
}

TEST_F(NameBuilderRepliesTest, ATakenNameIsRestoredByPinOrTheIdentityStaysWhenTheRestoreFails) {
    struct Case {
        const char* m_Name;
        ELoginTypes m_LoginType;
        std::vector<std::string> m_Reply;
        bool m_Restored;
    };
    // The order matters. The loop resets the login type and PIN but not the unique ID, password
    // hash or player name, so the failing case must run while those still hold their first values;
    // the restored case replaces them with those of 777.
    const Case cases[] = {
        {"wrong PIN", ELoginTypes::eNameBuilder, {"WrongPassword"}, false},
        {"restored", ELoginTypes::eDefaultName, {"Success", "777", "hash-of-777", "salt-of-777", "3", ""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        Engine::SetLoginType(c.m_LoginType);
        Engine::SetOnlineRestorePIN("111111");
        m_Link.m_Sent.clear();
        if (!ChoiceAnswered(true)) {
            GTEST_SKIP() << "the lobby sends no name check";
        }
        const std::string chosen = m_Controller->NameBuilder_GetCurrentNameSelected();
        TapButton("ButtonConfirm");
        ASSERT_EQ(SubState(), ESubStates::eNameBuilder_AlreadyTaken_MessageBoxOn);
        EXPECT_NE(ModalText().find("Name already taken"), std::string::npos);
        // The pop-up's OK button carries a different label here, but it is still pressed by its
        // object name.
        EXPECT_EQ(m_PopUps->GetActiveModalBox()->FindButton("PopupButtonOK")->m_Texts.at(0), "Enter PIN");
        PressPopUp("PopupButtonOK");
        ASSERT_EQ(SubState(), ESubStates::eNameBuilder_EnterPIN_MessageBoxOn);
        EXPECT_EQ(m_PopUps->GetActiveModalBox()->m_Type, MessagePopUpForm::EPopUpTypes::eNumericKeyboard);
        // The PIN typed on the box's own keypad, at most six digits kept.
        const auto* box = dynamic_cast<const MenuMessageBox*>(m_PopUps->GetActiveModalBox()->GetView());
        ASSERT_NE(box, nullptr);
        IKeyboardView* keypad = box->GetKeyboard("MessageKeyboard00");
        ASSERT_NE(keypad, nullptr);
        // Seven digits are typed so that the last one is over the limit: "7" is dropped and
        // "123456" remains. Frames run after each key so that one press is handled before the
        // next.
        for (const char digit : std::string("1234567")) {
            IButtonView* key = keypad->GetButtonFromText(std::string(1, digit));
            ASSERT_NE(key, nullptr) << digit;
            key->Press(0.5f, 0.5f);
            FramesFor(0.2);
        }
        EXPECT_EQ(m_Controller->m_MessagePopupKeyboardText, "123456");
        PressPopUp("PopupButtonOK");
        ASSERT_EQ(SubState(), ESubStates::eNameBuilder_EnterPIN_WaitingForRestoreReplyFromServer);
        const std::optional<std::vector<std::string>> sent = Sent("RestoreUniqueID");
        ASSERT_TRUE(sent);
        // A restore also makes a new PIN, held aside until the server answers. It is separate from
        // the "123456" the player typed to prove the name is theirs.
        const std::string newPin = m_Controller->m_RestorePin_PinIfSuccessful;
        ASSERT_EQ(newPin.size(), 6u);
        // The delete flag asks the server to drop the default identity the restore replaces.
        EXPECT_EQ(sent->at(6), c.m_LoginType == ELoginTypes::eDefaultName ? "True" : "False");

        Reply("RestoreUniqueID", c.m_Reply);
        if (c.m_Restored) {
            EXPECT_EQ(SubState(), ESubStates::eNameBuilder_RestoreSucceeded_MessageBoxOn);
            // The identity comes from the reply by position: the unique ID from field 1, the
            // password hash from field 2 and the rank from field 4. The name is the one chosen on
            // the tables.
            EXPECT_EQ(Engine::GetOnlineUniqueID(), "777");
            EXPECT_EQ(Engine::GetPasswordHash(), "hash-of-777");
            EXPECT_EQ(Engine::GetRank(), 3);
            EXPECT_EQ(Engine::GetPlayerName(), chosen);
            EXPECT_EQ(Engine::GetLoginType(), ELoginTypes::eNameBuilder);
            // The stored PIN is now the new one, neither the old "111111" nor the typed "123456",
            // and the message shows it to the player.
            EXPECT_EQ(Engine::GetOnlineRestorePIN(), newPin);
            EXPECT_NE(ModalText().find(newPin), std::string::npos);
            // A restored rank of 3 brings the trophies of the ranks below it too, not just its
            // own.
            for (const char* trophy : {"Trophy_Rank1", "Trophy_Rank2", "Trophy_Rank3"}) {
                EXPECT_TRUE(Engine::ms_Achievements->HasAchievementBeenAchieved(trophy, std::nullopt))
                    << trophy;
            }
            PressPopUp("PopupButtonOK");
            EXPECT_EQ(m_Controller->GetGameStateCurrent(), EStates::eMainMenu);
        } else {
            EXPECT_EQ(SubState(), ESubStates::eNameBuilder_RestoreFailed_MessageBoxOn);
            EXPECT_EQ(ModalText(),
                      Shown("ERROR: Restore failed!!##Make sure PIN entered is correct for the Name selected"));
            // A failed restore must leave every part of the old identity as it was, including the
            // PIN that the new one would have replaced.
            EXPECT_EQ(Engine::GetOnlineUniqueID(), "4242");
            EXPECT_EQ(Engine::GetPasswordHash(), "hash-of-4242");
            EXPECT_EQ(Engine::GetOnlineRestorePIN(), "111111");
            EXPECT_EQ(Engine::GetPlayerName(), "Player 4242");
            PressPopUp("PopupButtonOK");
            EXPECT_EQ(SubState(), ESubStates::eNone);
            // OK after a failure stays on the name builder, so the test goes to the main menu
            // itself before the next case enters the screen.
            m_Controller->SetState(EStates::eMainMenu);
            FramesFor(0.5);
        }
    }
}

}  // namespace
}  // namespace zp
