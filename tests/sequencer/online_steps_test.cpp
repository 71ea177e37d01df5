// The online step kinds against the link and the lobby as they stand: without a link (the state
// of a device that has not gone online), with a link whose connection the test sets, and with a
// waiting-player message handed to the lobby as its dispatch will hand it on.
#include "sequencer/sequencer_script_fixture.h"

#include "app/globals/GameSettings.h"
#include "frontend/controller/GUIController.h"
#include "online/http/ZanthServerLib.h"
#include "online/lobby/NetworkLobby.h"
#include "online/lobby/recording_link.h"
#include "sequencer/SequenceStepKinds.h"

#include <string>
#include <vector>

namespace zp::test {
namespace {

using EStepResult = SequenceStep::EStepResult;
using ELinkState = NetworkBase::EConnectedStates;

// PlayerWaits enciphers the waiting player's name with this key, and the same key is loaded into
// the settings for the step that deciphers it. If the two differed, the identity switch would fail
// as it does for a name that was not enciphered.
constexpr const char* d_DisplayNameKey = "NameKey000000016";

// Lets a test build single steps and act on them directly, without a script or a frame loop. The
// steps find the link, the lobby and the running smoke test through Engine's static pointers, so a
// test changes what a step sees by setting those pointers or the members behind them. The base
// constructor has already reset Engine's state and named the scene "FrontEnd" before this class
// adds its settings.
class OnlineSteps : public SequencerScriptFixture {
protected:
    OnlineSteps() {
        // The raw string stops after the opening quote of the value, and the last piece supplies
        // the closing quote and both braces.
        GameSettings::LoadText(std::string(R"({"keys": {"displayNameKey": ")") + d_DisplayNameKey + "\"}}");
    }
    // The members are destroyed after this body but before the base destructor resets Engine, so
    // the pointer to m_RunningTest is dropped while the object still exists. The settings are
    // static as well and would otherwise carry the key into the next test.
    ~OnlineSteps() override {
        Engine::ms_SmokeTests_GUISequencer = nullptr;
        GameSettings::Clear();
    }

    // The first field is the keyword, and the whole list, keyword included, is handed on as the
    // step's fields. A failed creation is reported with EXPECT because gtest's ASSERT macros work
    // only in functions that return void.
    std::unique_ptr<SequenceStep> Make(const std::vector<std::string>& fields) {
        std::string problem;
        std::unique_ptr<SequenceStep> step = GUISequencer::CreateSequenceStep(fields.front(), 0.0f, fields, problem);
        EXPECT_NE(step, nullptr) << fields.front() << ": " << problem;
        return step;
    }
    // Sets the clock to an absolute time in seconds instead of advancing it by frames, so a
    // time-out can be tested just before, at and just after its limit.
    static EStepResult ActAt(SequenceStep& step, float time) {
        Engine::ms_TimeUpdateStartTime = time;
        return step.PerformStepAction();
    }
    // Installs the pointers but leaves m_Link.m_State alone; a test that needs a particular
    // connection state sets it itself.
    void GoOnline() {
        Engine::ms_NetworkBase = &m_Link;
        Engine::ms_NetworkLobby = &m_Lobby;
    }
    // A running smoke test with this name ("..._Bots" makes this device a network test bot).
    void RunAsTest(const std::string& name) {
        // The pointer says that a smoke test is running and the name says which one. Setting the
        // pointer back to null is enough to be no bot again, even though the old name stays
        // behind.
        Engine::ms_SmokeTests_GUISequencer = &m_RunningTest;
        Engine::m_SmokeTests_SmokeTestName = name;
    }
    // The six fields are, in order, the competition name, unique ID, password hash, password salt,
    // enciphered display name and rank as text.
    // TheIdentitySwitchIsForNetworkBotsOnlyAndTakesTheWholeIdentity checks where the last five end
    // up. An ASSERT that fails here leaves this helper but not the calling test.
    void PlayerWaits(const std::string& compName, const std::string& displayName = "Bot Two") {
        const std::optional<std::string> enciphered =
            ZanthServerLib::EncryptDecrypt::EncryptBase64(displayName, d_DisplayNameKey);
        ASSERT_TRUE(enciphered);
        ASSERT_TRUE(m_Lobby.PlayerWaiting_Received({compName, "777888", "hash-of-bot", "salt-of-bot", *enciphered, "12"}));
    }

    RecordingLink m_Link;
    NetworkLobby m_Lobby;
    // No script is loaded into it and it is not ticked; the steps need just a non-null running
    // test beside the name.
    GUISequencer m_RunningTest{nullptr, "stand-in"};
};

// GoOnline is not called, so several conditions are unmet at once and the expected texts also fix
// which one is reported first. Moderation names the link before the bot rule, while the identity
// switch names the bot rule before the lobby.
TEST_F(OnlineSteps, WithoutALinkEachKindReportsTheRealState) {
    struct Case {
        std::vector<std::string> m_Fields;
        EStepResult m_Result;
        const char* m_Reason;
    };
    const std::vector<Case> cases = {
        {{"DisplayNameApprove"}, EStepResult::eStepped_Failure, "not connected to the game server"},
        {{"DisplayNameBlock"}, EStepResult::eStepped_Failure, "not connected to the game server"},
        {{"DisplayNameReject"}, EStepResult::eStepped_Failure, "not connected to the game server"},
        {{"NetworkDisconnect"}, EStepResult::eStepped_Success, ""},
        {{"WaitForSomeoneToPlay"}, EStepResult::eStepped_Failure, "the lobby does not exist"},
        {{"WaitForSomeoneToPlay_SetUniqueID"}, EStepResult::eStepped_Failure,
         "the identity switch is only for network test bots"},
        {{"Test_WaitForSomeoneToPlay_CompNameContainsText", "ContainsText=9Ball"},
         EStepResult::eStepped_Decision_False, ""},
        {{"Test_WaitForSomeoneToPlay_GameType", "GameType=9Ball"}, EStepResult::eStepped_Decision_False, ""},
    };
    for (const Case& c : cases) {
        // The two Test_ kinds decide false instead of failing, so a script can take its else
        // branch on a device that is offline.
        std::unique_ptr<SequenceStep> step = Make(c.m_Fields);
        EXPECT_EQ(step->PerformStepAction(), c.m_Result) << c.m_Fields.front();
        EXPECT_EQ(step->GetFailureText(), c.m_Reason) << c.m_Fields.front();
    }

    // The pairing waits run into their time-out.
    std::unique_ptr<SequenceStep> pairing = Make({"WaitForPairing", "TimeoutInSeconds=5"});
    // The first action starts the wait at 0 s, so the action at 5.5 s is past the 5 s limit. The
    // text adds "(no game-server link)" here, which the time-out with a link does not have.
    EXPECT_EQ(ActAt(*pairing, 0.0f), EStepResult::eWaiting);
    EXPECT_EQ(ActAt(*pairing, 5.5f), EStepResult::eStepped_Failure);
    EXPECT_EQ(pairing->GetFailureText(), "no pairing within 5 s (no game-server link)");
    // Same wait, but running out of time is a decision here and not a failure, so the script can
    // go on without a pairing.
    std::unique_ptr<SequenceStep> orGiveUp = Make({"WaitForPairingOrGiveUp", "GiveUpTimeInSeconds=5"});
    EXPECT_EQ(ActAt(*orGiveUp, 0.0f), EStepResult::eWaiting);
    EXPECT_EQ(ActAt(*orGiveUp, 5.5f), EStepResult::eStepped_Decision_False);

    // With the lobby but no link, the wait for a player cannot end.
    Engine::ms_NetworkLobby = &m_Lobby;
    // The lobby is checked before the link: with neither, the table above expects "the lobby does
    // not exist", and with the lobby in place the missing link is what remains.
    std::unique_ptr<SequenceStep> wait = Make({"WaitForSomeoneToPlay"});
    EXPECT_EQ(wait->PerformStepAction(), EStepResult::eStepped_Failure);
    EXPECT_EQ(wait->GetFailureText(), "not connected to the game server");
}

// Moderation needs both conditions: full connection with encryption, and a running smoke test
// whose name ends in "_Bots". Each failing row breaks one of them and keeps the other, so its
// reason cannot come from the wrong check.
TEST_F(OnlineSteps, ModerationNeedsAFullyConnectedLinkAndANetworkBot) {
    GoOnline();
    // The ID and the password hash travel with each request, so they get known values here. The
    // salt is not part of what is sent.
    Engine::SetUniqueID("123456", "salt");
    Engine::SetPasswordHash("my-hash");
    struct Case {
        ELinkState m_State;
        const char* m_TestName;  // null: no smoke test
        const char* m_Reason;    // "" when the request is sent
    };
    // The last row has to stay the one that succeeds: the refused send after the loop relies on
    // the connected link and the bot name it leaves behind.
    const Case cases[] = {
        {ELinkState::eNotConnected, "Online_Bots", "not connected to the game server"},
        {ELinkState::ePartiallyConnected, "Online_Bots", "not connected to the game server"},
        {ELinkState::ePartiallyConnected_EstablishingEncrytedLink, "Online_Bots", "not connected to the game server"},
        {ELinkState::eFullyConnectedWithEncryption, nullptr, "display-name moderation is only for network test bots"},
        {ELinkState::eFullyConnectedWithEncryption, "Online", "display-name moderation is only for network test bots"},
        {ELinkState::eFullyConnectedWithEncryption, "Online_Bots", ""},
    };
    for (const Case& c : cases) {
        m_Link.m_State = c.m_State;
        // Without this, requests recorded for an earlier row would count against the current one.
        m_Link.m_Sent.clear();
        Engine::ms_SmokeTests_GUISequencer = nullptr;
        if (c.m_TestName != nullptr) {
            RunAsTest(c.m_TestName);
        }
        for (const char* keyword : {"DisplayNameApprove", "DisplayNameBlock", "DisplayNameReject"}) {
            SCOPED_TRACE(std::string(keyword) + " " + (c.m_TestName != nullptr ? c.m_TestName : "-"));
            std::unique_ptr<SequenceStep> step = Make({keyword});
            // An empty reason does double duty: it marks the row as successful and is also the
            // failure text expected from a step that succeeded.
            const bool sent = std::string(c.m_Reason).empty();
            EXPECT_EQ(step->PerformStepAction(), sent ? EStepResult::eStepped_Success : EStepResult::eStepped_Failure);
            EXPECT_EQ(step->GetFailureText(), c.m_Reason);
        }
        if (std::string(c.m_Reason).empty()) {
            // The order follows the keyword loop above, as the link records the sends in sequence.
            const std::vector<std::vector<std::string>> expected = {{"DisplayNameApprove", "123456", "my-hash"},
                                                                    {"DisplayNameBlock", "123456", "my-hash"},
                                                                    {"DisplayNameReject", "123456", "my-hash"}};
            EXPECT_EQ(m_Link.m_Sent, expected);
        } else {
            EXPECT_TRUE(m_Link.m_Sent.empty());
        }
    }

    // A send the link refuses is no success.
    m_Link.m_RefuseSends = true;
    // Link, bot name and lobby are all in order at this point, so the refusal by the link is the
    // sole cause of the failure.
    std::unique_ptr<SequenceStep> refused = Make({"DisplayNameApprove"});
    EXPECT_EQ(refused->PerformStepAction(), EStepResult::eStepped_Failure);
    EXPECT_EQ(refused->GetFailureText(), "the moderation request could not be sent");
    m_Link.m_RefuseSends = false;
    // Sends are accepted again before the lobby is taken away, so the second failure has a
    // different cause. The same step object is used, which shows that its failure text is replaced
    // and not kept from the action before.
    Engine::ms_NetworkLobby = nullptr;
    EXPECT_EQ(refused->PerformStepAction(), EStepResult::eStepped_Failure);
    EXPECT_EQ(refused->GetFailureText(), "the lobby does not exist");
}

// The reason is checked twice: as the link recorded the call, and as later code would ask the link
// for it. One entry in m_Disconnects also shows that the step disconnects once.
TEST_F(OnlineSteps, NetworkDisconnectEndsTheLinkWithItsReason) {
    GoOnline();
    EXPECT_EQ(Make({"NetworkDisconnect"})->PerformStepAction(), EStepResult::eStepped_Success);
    EXPECT_EQ(m_Link.m_Disconnects, std::vector<std::string>{"eNetworkError: SequenceStep_NetworkDisconnect"});
    std::string text;
    // This call fills text, so it has to come before the comparison below.
    EXPECT_EQ(m_Link.GetReasonForDisconnect(text), NetworkBase::EDisconnectReasons::eNetworkError);
    EXPECT_EQ(text, "SequenceStep_NetworkDisconnect");
}

// Both kinds read the same pairing on m_Link, so one change is seen by each. One minute is 60 s: a
// wait begun at 0 s is still open at 59 s and is satisfied at 59.5 s, just before its limit.
TEST_F(OnlineSteps, PairingWaitsPassOnceTheLinkIsPairedAndReArmAfterEachOutcome) {
    GoOnline();
    std::unique_ptr<SequenceStep> pairing = Make({"WaitForPairing", "TimeoutInMinutes=1"});
    std::unique_ptr<SequenceStep> orGiveUp = Make({"WaitForPairingOrGiveUp", "GiveUpTimeInMinutes=1"});
    EXPECT_EQ(ActAt(*pairing, 0.0f), EStepResult::eWaiting);
    EXPECT_EQ(ActAt(*orGiveUp, 0.0f), EStepResult::eWaiting);
    EXPECT_EQ(ActAt(*pairing, 59.0f), EStepResult::eWaiting);
    m_Link.ForcePairingToClientConfirmed();
    EXPECT_EQ(ActAt(*pairing, 59.5f), EStepResult::eStepped_Success);
    EXPECT_EQ(ActAt(*orGiveUp, 59.5f), EStepResult::eStepped_Decision_True);

    // Unpaired again: each starts a fresh wait from its next action.
    m_Link.GetGamePairInfo().SetPairingAborted();
    // If the old start at 0 s were kept, 100 s would already be over the limit; waiting here
    // proves that success re-armed the step.
    EXPECT_EQ(ActAt(*pairing, 100.0f), EStepResult::eWaiting);
    EXPECT_EQ(ActAt(*orGiveUp, 100.0f), EStepResult::eWaiting);
    // Exactly 60 s after the start at 100 s the wait is still open, so the limit itself does not
    // count as a time-out; 161 s does.
    EXPECT_EQ(ActAt(*pairing, 160.0f), EStepResult::eWaiting);
    EXPECT_EQ(ActAt(*pairing, 161.0f), EStepResult::eStepped_Failure);
    EXPECT_EQ(pairing->GetFailureText(), "no pairing within 60 s");
    EXPECT_EQ(ActAt(*orGiveUp, 161.0f), EStepResult::eStepped_Decision_False);
    // Measured from 100 s this would be 62 s and fail again, so the failure must have cleared the
    // start time.
    EXPECT_EQ(ActAt(*pairing, 162.0f), EStepResult::eWaiting) << "re-armed after its failure";
}

// The first action clears the lobby's message and the later ones only look for a new one. That
// keeps a player who was waiting earlier from ending the wait.
TEST_F(OnlineSteps, WaitForSomeoneToPlayWaitsForAMessageThatArrivesAfterItsFirstAction) {
    GoOnline();
    PlayerWaits("pool_comp_8Ball_old");  // an old message, forgotten at the first action
    std::unique_ptr<SequenceStep> wait = Make({"WaitForSomeoneToPlay"});
    EXPECT_EQ(wait->PerformStepAction(), EStepResult::eWaiting);
    EXPECT_FALSE(m_Lobby.PlayerWaiting_HasArrived());
    EXPECT_EQ(wait->PerformStepAction(), EStepResult::eWaiting);
    // Has to follow the first action; delivered before it, this message would be forgotten like
    // the old one.
    PlayerWaits("pool_comp_9Ball_Bots");
    // Success leaves the message in the lobby, because the test steps and the identity switch read
    // it afterwards. It is forgotten when this wait is reached again.
    EXPECT_EQ(wait->PerformStepAction(), EStepResult::eStepped_Success);
    EXPECT_EQ(m_Lobby.PlayerWaiting_GetCompName(), "pool_comp_9Ball_Bots") << "kept for the steps after it";

    // Reached again, it waits for the next one.
    EXPECT_EQ(wait->PerformStepAction(), EStepResult::eWaiting);
    // A link lost during the wait ends it.
    m_Link.m_State = ELinkState::eNotConnected;
    EXPECT_EQ(wait->PerformStepAction(), EStepResult::eStepped_Failure);
    EXPECT_EQ(wait->GetFailureText(), "not connected to the game server");
}

TEST_F(OnlineSteps, TheWaitingCompetitionIsTestedByTextAndByTrimmedGameType) {
    GoOnline();
    struct Case {
        const char* m_CompName;
        const char* m_Keyword;
        const char* m_Field;
        EStepResult m_Result;
    };
    // The text search is case-sensitive, so "_Bots" matches and "_bots" does not. The game type is
    // worked out from the name and not searched for in it: "8BallUPA" gives "8Ball USA", a text
    // the name does not contain, and "8BallWPA" gives plain "8Ball".
    const Case cases[] = {
        {"pool_comp_9Ball_Bots", "Test_WaitForSomeoneToPlay_CompNameContainsText", "ContainsText=_Bots",
         EStepResult::eStepped_Decision_True},
        {"pool_comp_9Ball_Bots", "Test_WaitForSomeoneToPlay_CompNameContainsText", "ContainsText=_bots",
         EStepResult::eStepped_Decision_False},
        {"pool_comp_9Ball_Bots", "Test_WaitForSomeoneToPlay_GameType", "GameType=9Ball",
         EStepResult::eStepped_Decision_True},
        {"pool_comp_9Ball_Bots", "Test_WaitForSomeoneToPlay_GameType", "GameType=8Ball",
         EStepResult::eStepped_Decision_False},
        {"pool_comp_8BallUPA_rep_00001", "Test_WaitForSomeoneToPlay_GameType", "GameType=8Ball USA",
         EStepResult::eStepped_Decision_True},
        {"pool_comp_8BallWPA", "Test_WaitForSomeoneToPlay_GameType", "GameType=8Ball",
         EStepResult::eStepped_Decision_True},
        {"pool_comp_10Ball", "Test_WaitForSomeoneToPlay_GameType", "GameType=10Ball",
         EStepResult::eStepped_Decision_True},
        {"pool_comp_snooker", "Test_WaitForSomeoneToPlay_GameType", "GameType=9Ball",
         EStepResult::eStepped_Decision_False},
    };
    for (const Case& c : cases) {
        // A new message replaces the one before it, so no reset is needed between rows.
        PlayerWaits(c.m_CompName);
        EXPECT_EQ(Make({c.m_Keyword, c.m_Field})->PerformStepAction(), c.m_Result) << c.m_CompName << " " << c.m_Field;
    }
    // Before any message, and after the lobby forgot it, both decide false.
    m_Lobby.PlayerWaiting_Start();
    EXPECT_EQ(Make({"Test_WaitForSomeoneToPlay_GameType", "GameType=10Ball"})->PerformStepAction(),
              EStepResult::eStepped_Decision_False);
    // The last message named "pool_comp_snooker", which contains "pool", so false can only mean
    // that the message is gone.
    EXPECT_EQ(Make({"Test_WaitForSomeoneToPlay_CompNameContainsText", "ContainsText=pool"})->PerformStepAction(),
              EStepResult::eStepped_Decision_False);

    std::string problem;
    // Calls the factory directly because Make would report the null step as a failure. An empty
    // value after "GameType=" is treated like a missing field and is caught at creation, before a
    // script could run.
    EXPECT_EQ(GUISequencer::CreateSequenceStep("Test_WaitForSomeoneToPlay_GameType", 0.0f,
                                               {"Test_WaitForSomeoneToPlay_GameType", "GameType="}, problem),
              nullptr);
    EXPECT_EQ(problem, "\"GameType\" is missing");
}

TEST_F(OnlineSteps, TheIdentitySwitchIsForNetworkBotsOnlyAndTakesTheWholeIdentity) {
    GoOnline();
    // Known values of its own let the checks below tell an untouched identity from a switched one.
    Engine::SetUniqueID("111111", "own-salt");
    Engine::SetPasswordHash("own-hash");
    Engine::SetPlayerName("Own Name");
    Engine::SetRank(3);
    GUIController controller;  // not started: it has no main panel to redraw
    // The step needs the front end's controller; without this registration a bot's switch would
    // keep waiting, as the next test shows.
    GUISequencer::RestoreFrontEndReferences(&controller);
    std::unique_ptr<SequenceStep> step = Make({"WaitForSomeoneToPlay_SetUniqueID"});

    // Not a bot: refused, whatever the message.
    PlayerWaits("pool_comp_9Ball_Bots");
    // The empty name leaves no smoke test running at all. "Online_Bots2" contains "_Bots" but does
    // not end in it, so the name is tested by its ending.
    for (const char* name : {"", "Online", "Online_Bots2"}) {
        Engine::ms_SmokeTests_GUISequencer = nullptr;
        if (std::string(name).size() > 0) {
            RunAsTest(name);
        }
        EXPECT_EQ(step->PerformStepAction(), EStepResult::eStepped_Failure) << name;
        EXPECT_EQ(step->GetFailureText(), "the identity switch is only for network test bots");
    }
    EXPECT_EQ(Engine::GetOnlineUniqueID(), "111111");

    // A bot before any message.
    RunAsTest("Online_Bots");
    // The refused attempts left the message in the lobby, so it has to be forgotten first.
    m_Lobby.PlayerWaiting_Start();
    EXPECT_EQ(step->PerformStepAction(), EStepResult::eStepped_Failure);
    EXPECT_EQ(step->GetFailureText(), "no waiting-player message has arrived");

    // A name that does not decipher with the key changes nothing.
    ASSERT_TRUE(m_Lobby.PlayerWaiting_Received({"pool_comp_9Ball_Bots", "777888", "h", "s", "not-enciphered", "12"}));
    EXPECT_EQ(step->PerformStepAction(), EStepResult::eStepped_Failure);
    // The message carried the ID 777888, so seeing 111111 shows that the failed switch did not
    // leave the new ID behind.
    EXPECT_EQ(Engine::GetOnlineUniqueID(), "111111");

    PlayerWaits("pool_comp_9Ball_Bots", "Bot Two");
    // The step that failed before now succeeds, so a failure does not use it up. Each value below
    // differs from the one set at the start, which proves that the identity moved as a whole; the
    // rank arrives as the text "12" and is read back as a number.
    EXPECT_EQ(step->PerformStepAction(), EStepResult::eStepped_Success) << step->GetFailureText();
    EXPECT_EQ(Engine::GetOnlineUniqueID(), "777888");
    EXPECT_EQ(Engine::GetPasswordSalt(), "salt-of-bot");
    EXPECT_EQ(Engine::GetPasswordHash(), "hash-of-bot");
    EXPECT_EQ(Engine::GetRank(), 12);
    EXPECT_EQ(Engine::GetPlayerName(), "Bot Two");
}

// No controller is registered, while the bot name and the message are in order, so the scene name
// alone decides between waiting and failing.
TEST_F(OnlineSteps, TheIdentitySwitchWaitsForTheFrontEndAndFailsOutsideIt) {
    GoOnline();
    RunAsTest("Online_Bots");
    PlayerWaits("pool_comp_9Ball_Bots");
    std::unique_ptr<SequenceStep> step = Make({"WaitForSomeoneToPlay_SetUniqueID"});
    Engine::Scene_Init("FrontEnd");
    EXPECT_EQ(step->PerformStepAction(), EStepResult::eWaiting) << "the front end's controller is on its way";
    // In another scene no controller is expected to appear, so the step fails at once instead of
    // holding up the script.
    Engine::Scene_Init("Game");
    EXPECT_EQ(step->PerformStepAction(), EStepResult::eStepped_Failure);
    EXPECT_EQ(step->GetFailureText(), "the front end is not running");
    EXPECT_NE(Engine::GetOnlineUniqueID(), "777888");
}

// Plain text comes back unchanged, while a value starting with "$" is looked up and gives nullopt
// with a problem text when it cannot be resolved.
TEST_F(OnlineSteps, TableLineValuesNameTheWaitingCompetition) {
    std::string problem;
    EXPECT_EQ(SequenceStepKinds::ResolveTableLineValue("9Ball", problem), "9Ball");
    // There is no lobby yet, and that is reported in the same way as a lobby without a message.
    EXPECT_EQ(SequenceStepKinds::ResolveTableLineValue("$WaitForSomeoneToPlay_CompName", problem), std::nullopt);
    EXPECT_EQ(problem, "no waiting-player message has arrived for \"$WaitForSomeoneToPlay_CompName\"");
    GoOnline();
    PlayerWaits("pool_comp_9Ball_Bots");
    EXPECT_EQ(SequenceStepKinds::ResolveTableLineValue("$WaitForSomeoneToPlay_CompName", problem),
              "pool_comp_9Ball_Bots");
    // Emptied so that the text found below must come from the next call.
    problem.clear();
    // The name must match in full; a shortened one is not taken for the longer. The closing quote
    // in the search below makes sure that the short name is the one reported.
    EXPECT_EQ(SequenceStepKinds::ResolveTableLineValue("$WaitForSomeoneToPlay_Comp", problem), std::nullopt);
    EXPECT_NE(problem.find("\"$WaitForSomeoneToPlay_Comp\""), std::string::npos);
}

TEST_F(OnlineSteps, ABotScriptWaitsForAPlayerAndBranchesOnTheGameType) {
    GoOnline();
    Load({"WaitForSomeoneToPlay,PreDelayInMS=100", "<IF>Test_WaitForSomeoneToPlay_GameType,PreDelayInMS=0,GameType=9Ball",
          Mark("nine-ball"), "<ELSE>", Mark("other"), "<ENDIF>", "End,PreDelayInMS=0"});
    // Twenty frames of 0.02 s make 0.4 s, well past the 100 ms delay, so the wait has done its
    // first action before the message comes. A message sent sooner would be forgotten there, and
    // Run would reach its tick limit with eInProgress.
    for (int tick = 0; tick < 20; ++tick) {
        ASSERT_EQ(TickOnce(), ETickResults::eInProgress);
    }
    PlayerWaits("pool_comp_9Ball_Bots");
    EXPECT_EQ(Run(), ETickResults::eEndedSuccessfully) << m_Sequencer->GetFailureText();
    // A single label proves that the else branch was skipped and that the chosen branch ran once.
    EXPECT_EQ(Written(), std::vector<std::string>{"nine-ball"});
}

}  // namespace
}  // namespace zp::test
