// The match messages and the way out of a match: the dismissal table, a newer message replacing
// an older one, an unknown identifier, the 3 s auto-click, the chalk-boost coin purchase, the
// return record with its timing (1 s fade, then 4 frames and 0.5 s), and a second return.
#include "app/globals/GlobalsGameServices.h"
#include "match/ReturnFromGameInfo.h"
#include "match/match_fixture.h"
#include "online/link/NetworkBase.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "profile/progress/WalletAndInventory.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/PersistentDataGame.h"
#include "ui/popups/MessagePopUp.h"

#include <map>

namespace zp::test {
namespace {

using Codes = GameController::EGameEndedReturnCodes;
using Data = std::map<std::string, std::string>;

// A shop of the given products and prices that records what it grants.
class ShopSpy : public GlobalsGameServices {
public:
    explicit ShopSpy(std::map<std::string, int> prices) : m_Prices(std::move(prices)) {}
    // The map keeps its keys sorted, so the ids come out in ascending order. That order ties a
    // purchase button to a product: "kelvara.chalkboost15" precedes "kelvara.chalkboost50", so
    // Buy1 stands for the 15 pack and Buy2 for the 50 pack. An id that starts differently is left
    // out, and no match gives an empty list.
    std::vector<std::string> GetAvailableShopProductsFiltered(std::string_view prefix) override {
        std::vector<std::string> ids;
        for (const auto& [id, price] : m_Prices) {
            if (id.rfind(prefix, 0) == 0) {
                ids.push_back(id);
            }
        }
        return ids;
    }
    // An id without a price yields nullopt rather than 0, so an unknown product can't pass for a
    // free one.
    std::optional<int> IAP_GetCostInCoins(std::string_view productID) override {
        const auto found = m_Prices.find(std::string(productID));
        return found != m_Prices.end() ? std::optional<int>(found->second) : std::nullopt;
    }
    // Records the id and reports success whatever the id or the flag, so an empty list in a test
    // means the controller never asked for an award.
    bool IAP_AwardPurchase(std::string_view productID, bool) override {
        (*m_Awarded).emplace_back(productID);
        return true;
    }
    std::map<std::string, int> m_Prices;
    // Shared, because the spy itself is moved into GlobalsGame: a test copies this pointer
    // beforehand and can still read the awards afterwards.
    std::shared_ptr<std::vector<std::string>> m_Awarded = std::make_shared<std::vector<std::string>>();
};

// Fixture for tests that trigger a message, end it, and then look at the controller's state and
// the return record. Most tests end messages by calling MessageBoxEndedCallback themselves; those
// that need real pop-ups on the screen call AddPopUps first.
class MatchMessagesTest : public MatchFixture {
protected:
    // The table tests call this at the end of each row, and the framework calls it once more after
    // the test body, so it must bear being run twice in a row. The engine globals are cleared
    // before the base class takes the match down, so that no row inherits a pop-up handler, wallet
    // or shop from the one before.
    void TearDown() override {
        Engine::ms_MessagePopupHandler = nullptr;
        Engine::ms_WalletAndInventory.reset();
        Engine::ms_CoinsActive = false;
        GlobalsGame::InstallServices(nullptr);
        MatchFixture::TearDown();
    }

    // Runs a nine-ball match up to the player's turn, then clears the break and ball-in-hand flags
    // so that the message under test starts from an ordinary visit. A failed ASSERT here leaves
    // just this helper, not the calling test.
    void BuildAtTheTable(bool withHud = true, double step = 1.0 / 60.0) {
        Build(StartInfo(EGameTypes::e9Ball), withHud, step);
        ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
        m_Controller->SetBreakShotFlag(false);
        m_Controller->SetBallInHandActive(false);
    }

    // The component belongs to the runtime's world; the engine gets a plain pointer to it, which
    // TearDown resets. Call this after the match is built, since it needs m_Runtime.
    MessagePopUp& AddPopUps() {
        MessagePopUp& popUps = m_Runtime->GetWorld().CreateObject("PopUps").AddComponent<MessagePopUp>();
        Engine::ms_MessagePopupHandler = &popUps;
        return popUps;
    }

    // Builds the chain from the bottom up: store, profile on the store, key definitions, profile
    // Init, then the wallet on the profile with the given coins. The fixture keeps store and
    // profile alive, while the wallet is shared between the engine and the caller, who reads the
    // balance from it later.
    std::shared_ptr<WalletAndInventory> MakeWallet(int coins) {
        m_Store = std::make_unique<MemoryPrefStore>();
        m_Profile = std::make_unique<PersistentDataContainer>(*m_Store);
        PersistentDataGame::DefineEngineKeys(*m_Profile);
        PersistentDataGame::DefineAllKeysAndSetDefaultValues(*m_Profile);
        m_Profile->Init();
        auto wallet = std::make_shared<WalletAndInventory>(*m_Profile);
        wallet->Init(true, coins, 0, 0, 0);
        Engine::ms_WalletAndInventory = wallet;
        return wallet;
    }

    // Empty when no return has been recorded, which is how the tests tell that a match goes on.
    static std::optional<GlobalsGame::ReturnFromGameInfo> Result() {
        return GlobalsGame::ReturnFromGameInfo::LoadFromEngine();
    }

    // Declared before m_Profile, so it is destroyed after the profile that was built on it.
    std::unique_ptr<MemoryPrefStore> m_Store;
    std::unique_ptr<PersistentDataContainer> m_Profile;
};

TEST_F(MatchMessagesTest, DismissalTable) {
    // A row with a code expects the match to end, and its state and hudReply are then not looked
    // at. A row without one expects the match to go on, and its data is not looked at.
    const struct Row {
        std::string id;
        bool modal;
        // Passed to the callback for modal rows; the non-modal rows leave it empty because nobody
        // presses anything there.
        std::string button;
        std::optional<Codes> code;
        std::optional<Data> data;
        S state;  // when the match goes on
        // Empty means that the display must have no reply waiting, not that the check is skipped.
        std::optional<std::string> hudReply;
    } rows[] = {
        {"EndOfVisit", true, "PopupButtonOK", {}, {}, S::eGameWaitingToStartPlayerPlayingNoDelay, {}},
        {"EndOfVisit", false, "", {}, {}, S::eGameWaitingToStartPlayerPlaying, {}},
        {"BallInHand", true, "PopupButtonOK", {}, {}, S::eGameWaitingToStartPlayerPlayingNoDelay, {}},
        {"StartHandToHand", true, "PopupButtonOK", {}, {}, S::eGameWaitingToStartPlayerPlayingNoDelay, {}},
        {"StartLagP2", false, "", {}, {}, S::eGameWaitingToStartPlayerPlaying, {}},
        {"EndLag", false, "", {}, {}, S::eGameWaitingToStartPlayerPlaying, {}},
        {"WonFrame", false, "", {}, {}, S::eGameWaitingToStartPlayerPlaying, {}},
        {"MatchFinished", true, "PopupButtonOK", Codes::eNormalEnd, Data{{"WeWon", "True"}}, {}, {}},
        {"ChallengeSuccess",
         true,
         "PopupButtonOK",
         Codes::eNormalEnd,
         Data{{"ChallengeResult", "Success"}},
         {},
         {}},
        {"ChallengeFailed",
         true,
         "PopupButtonOK",
         Codes::eNormalEnd,
         Data{{"ChallengeResult", "Failed"}},
         {},
         {}},
        {"StdInGameMessage", true, "PopupButtonOK", {}, {}, S::eGamePlayerPlaying, {}},
        {"CueNotChalked", true, "PopupButtonCancel", {}, {}, S::eGamePlayerPlaying, "Cancel"},
        {"CueNotChalked", true, "PopupButtonOK", {}, {}, S::eGamePlayerPlaying, "Continue"},
        {"ChalkBoost_ApplyQuestion", true, "PopupButtonCancel", {}, {}, S::eGamePlayerPlaying, "Cancel"},
        {"ChalkBoost_ApplyQuestion",
         true,
         "PopupButtonOK",
         {},
         {},
         S::eGamePlayerPlaying,
         "ChalkBoost_Apply"},
        {"ChalkBoost_ApplyQuestionBuy",
         true,
         "PopupButtonOK",
         {},
         {},
         S::eGamePlayerPlaying,
         "ChalkBoost_BuyNow"},
        {"ChalkBoost_ApplyQuestionBuyNow",
         true,
         "PopupButtonCancel",
         {},
         {},
         S::eGamePlayerPlaying,
         "Cancel"},
        {"DeSync", true, "PopupButtonOK", Codes::eDesync, {}, {}, {}},
        {"LostConnectionToServer", true, "PopupButtonOK", Codes::eGameServerDisconnect, {}, {}, {}},
        {"LobbyServerError", true, "PopupButtonOK", Codes::eGameServerDisconnect, {}, {}, {}},
        {"OtherPlayerDisconnected", true, "PopupButtonOK", Codes::eWeDisconnected, {}, {}, {}},
        {"AntiCheatWeCheated_InactiveForcedOpponentToQuit",
         true,
         "PopupButtonOK",
         Codes::eWeDisconnected,
         {},
         {},
         {}},
        // A message nobody follows up must not hold the match in its message states.
        {"NoSuchMessage", true, "PopupButtonOK", {}, {}, S::eGameWaitingToStartPlayerPlayingNoDelay, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id + " " + row.button);
        BuildAtTheTable();
        // Without this, a record left by an earlier row could satisfy a row that expects one, or
        // fail a row that expects none.
        Engine::ms_ReturnFromGameInfoData.reset();
        if (row.modal) {
            m_Controller->ModalGameStateMessageBoxTrigger("Text", row.id, 0.0f);
            // The trigger changes state and pauses the match at once, with no frame run. The
            // callback below therefore ends the message while it is still waiting to come on.
            ASSERT_EQ(m_Controller->GetState(), S::eModalGameStateMessageBoxWaitingToComeOn);
            EXPECT_TRUE(m_Controller->IsPaused());
            m_Controller->MessageBoxEndedCallback(row.button, true);
            EXPECT_FALSE(m_Controller->IsPaused());
        } else {
            // No callback follows: the state is checked straight after the trigger, so a non-modal
            // message must move the match on within this call. Compare the two EndOfVisit rows:
            // the modal one ends in the NoDelay state, this one in the ordinary waiting state.
            m_Controller->NonModalMessageBoxTrigger("Text", row.id);
        }
        if (row.code) {
            EXPECT_EQ(m_Controller->GetState(), S::eReturningToFrontEnd);
            const auto result = Result();
            ASSERT_TRUE(result);
            EXPECT_EQ(result->m_ReturningToFrontReturnCode, *row.code);
            // Two optionals are compared, so a row without data demands that none was recorded; an
            // empty map would fail.
            EXPECT_EQ(result->m_ReturningToFrontKeyValueData, row.data);
        } else {
            EXPECT_EQ(m_Controller->GetState(), row.state);
            EXPECT_FALSE(Result());
            // Safe to reach through the display here because the match goes on; starting a return
            // removes it.
            EXPECT_EQ(m_Controller->GetHud()->m_WaitingForGameControllerReply, row.hudReply);
        }
        TearDown();
    }
    // The rating goes with a verdict against the opponent; against us nothing goes.
    BuildAtTheTable();
    m_Controller->ModalGameStateMessageBoxTrigger("Text", "InactiveTooManyTimes", 0.0f);
    m_Controller->MessageBoxEndedCallback(std::string("PopupButtonOK"), true);
    const auto result = Result();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->m_ReturningToFrontReturnCode, Codes::eAntiCheat_TheyCheated_InactiveTooManyTimes);
    ASSERT_TRUE(result->m_ReturningToFrontKeyValueData);
    // Checks that the rating key is present and leaves its value open.
    EXPECT_EQ(result->m_ReturningToFrontKeyValueData->count("BPIFrac1000"), 1u);
}

// The same identifiers as in the dismissal table, but with a network link, lead to other results.
// OtherPlayerDisconnected gives eOtherSideDisconnected here and eWeDisconnected without a link,
// and MatchFinished carries BPIFrac1000 beside WeWon. Winner index 0 is the local player, so index
// 1 gives "False".
TEST_F(MatchMessagesTest, NetworkMatchEndsCarryTheLocalRating) {
    const struct {
        std::string id;
        int winner;
        Codes code;
        std::optional<Data> data;
    } rows[] = {
        {"MatchFinished", 0, Codes::eNormalEnd, Data{{"WeWon", "True"}, {"BPIFrac1000", "0"}}},
        {"MatchFinished", 1, Codes::eNormalEnd, Data{{"WeWon", "False"}, {"BPIFrac1000", "0"}}},
        {"OtherPlayerDisconnected", 0, Codes::eOtherSideDisconnected, Data{{"BPIFrac1000", "0"}}},
        {"AntiCheatWeCheated_InactiveForcedOpponentToQuit", 0,
         Codes::eAntiCheat_WeCheated_InactiveForcedOpponentToQuit, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        // Lives for one pass of the loop. The TearDown at the end of the pass takes the match down
        // while the link it was given still exists.
        QuietLink link;
        Build(StartInfo(EGameTypes::e9Ball, EMatchModes::eOnlineFriendly), true, 0.25, &link);
        m_Controller->SetPlayerIndexWinner(row.winner);
        m_Controller->ModalGameStateMessageBoxTrigger("Text", row.id, 0.0f);
        m_Controller->MessageBoxEndedCallback(std::string("PopupButtonOK"), true);
        const auto result = Result();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->m_ReturningToFrontReturnCode, row.code);
        EXPECT_EQ(result->m_ReturningToFrontKeyValueData, row.data);
        TearDown();
    }
}

// Here the test neither adds pop-ups nor calls the callback, and there is no display, so the
// controller has to leave its message states unaided. The limit of 300 frames is 5 s at the
// default step.
TEST_F(MatchMessagesTest, AnUnknownIdentifierDoesNotWedgeTheMatch) {
    BuildAtTheTable(false);
    m_Controller->ModalGameStateMessageBoxTrigger("Text", "NoSuchMessage", 0.0f);
    EXPECT_TRUE(RunUntil(S::eGamePlayerPlaying, 300));
}

TEST_F(MatchMessagesTest, ANewerMessageEndsTheOlderWithoutItsFollowUp) {
    BuildAtTheTable();
    MessagePopUp& popUps = AddPopUps();
    m_Controller->ModalGameStateMessageBoxTrigger("Old", "EndOfVisit", 0.0f);
    ASSERT_TRUE(RunUntil(S::eModalGameStateMessageBoxOn, 10));
    // The controller's state comes on before the pop-up is sure to be showing, so a few frames are
    // run before asking the pop-ups themselves.
    Frames(2);
    ASSERT_TRUE(popUps.IsModalShowing());
    std::vector<S> entered;
    // Installed once the old message is up, so the list holds nothing but what the second trigger
    // causes.
    m_Controller->SetStateChangeListener([&](S, S to) { entered.push_back(to); });
    // Makes the new message's result recognisable: winner 1 must end up as WeWon "False" in the
    // record.
    m_Controller->SetPlayerIndexWinner(1);
    m_Controller->ModalGameStateMessageBoxTrigger("New", "MatchFinished", 0.0f);
    // The old message's end did not start a visit; only the new message's state was entered.
    EXPECT_EQ(entered, std::vector<S>{S::eModalGameStateMessageBoxWaitingToComeOn});
    EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "MatchFinished");
    ASSERT_TRUE(RunUntil(S::eModalGameStateMessageBoxOn, 10));
    bool pressed = false;
    // The press returns false until a modal pop-up can take it, so it is tried after each frame,
    // for up to 60 frames or 1 s.
    for (int i = 0; i < 60 && !pressed; ++i) {
        m_Runtime->RunFrame();
        pressed = popUps.PressButtonOnActiveModalPopUp("PopupButtonOK");
    }
    ASSERT_TRUE(pressed);
    ASSERT_TRUE(RunUntil(S::eReturningToFrontEnd, 10));
    const auto result = Result();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->m_ReturningToFrontKeyValueData, (Data{{"WeWon", "False"}}));
}

TEST_F(MatchMessagesTest, AnEndOfVisitWarningPressesItselfAfterThreeSeconds) {
    BuildAtTheTable();
    AddPopUps();
    Referee::EJudgments judgement = Referee::EJudgments::eHitWrongBall;
    GameController::EndOfGoDecision decision;
    decision.m_Judgement = judgement;
    // With a second foul in a row the end of the visit brings a modal warning, as the assertion
    // after ApplyEndOfGo confirms.
    decision.m_ConsecutiveFoulsCount = 2;
    m_Controller->ApplyEndOfGo(decision, false);
    ASSERT_TRUE(m_Controller->GetGameStateMessageModal());
    Frames(150);  // 2.5 s
    EXPECT_EQ(m_Controller->GetState(), S::eModalGameStateMessageBoxOn);
    // Brings the total to 210 frames, or 3.5 s, so the 3 s press falls between the two checks.
    // Nothing in the test presses the button.
    Frames(60);
    EXPECT_NE(m_Controller->GetState(), S::eModalGameStateMessageBoxOn);
    EXPECT_TRUE(RunUntil(S::eGamePlayerPlaying, 200));
    // The visit has passed from player 0 to player 1, so the automatic press had the same
    // follow-up as a real one.
    EXPECT_EQ(m_Controller->GetPlayerIndexCurrent(), 1);
}

// The button's number picks the product from the shop's sorted list, and its price is set against
// the wallet. With 80 coins, Buy1 costs 40 and leaves 40. With 30 coins, Buy2 costs 50, so the
// notice asks for 50 - 30 = 20 more. In the refused row the coins would suffice, and the notice
// shows 0 rather than a negative number.
TEST_F(MatchMessagesTest, ChalkBoostCoinPurchase) {
    const struct {
        const char* name;
        bool withHud;
        int coins;
        std::map<std::string, int> prices;
        std::string button;
        // An empty string means that no notice was given, which works because every row has a
        // fresh controller.
        std::string notice;
        int coinsAfter;
        std::vector<std::string> awarded;
    } rows[] = {
        {"bought",
         false,
         80,
         {{"kelvara.chalkboost15", 40}, {"kelvara.chalkboost50", 50}},
         "PopupButtonCoinsBuy1",
         "Success!",
         40,
         {"kelvara.chalkboost15"}},
        {"too few coins",
         false,
         30,
         {{"kelvara.chalkboost15", 40}, {"kelvara.chalkboost50", 50}},
         "PopupButtonCoinsBuy2",
         "Not enough coins!##20 more coins required",
         30,
         {}},
        // The display's coin counter is off, so it refuses the spend: nothing may be awarded.
        {"spend refused",
         true,
         80,
         {{"kelvara.chalkboost15", 40}, {"kelvara.chalkboost50", 50}},
         "PopupButtonCoinsBuy1",
         "Not enough coins!##0 more coins required",
         80,
         {}},
        // One pack on offer: the second button buys nothing.
        {"no second product", false, 80, {{"kelvara.chalkboost15", 40}}, "PopupButtonCoinsBuy2", "", 80, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        BuildAtTheTable(row.withHud);
        auto wallet = MakeWallet(row.coins);
        auto shop = std::make_unique<ShopSpy>(row.prices);
        // Must be copied before the shop is moved into InstallServices on the next line; after
        // that the local pointer is empty.
        const auto awarded = shop->m_Awarded;
        GlobalsGame::InstallServices(std::move(shop));
        m_Controller->ModalGameStateMessageBoxTrigger("", "ChalkBoost_ApplyQuestionBuyNow", 0.0f);
        m_Controller->MessageBoxEndedCallback(row.button, true);
        EXPECT_EQ(m_Controller->GetLastNoticeText(), row.notice);
        EXPECT_EQ(wallet->CoinsGetNumCoins(), row.coinsAfter);
        EXPECT_EQ(*awarded, row.awarded);
        // Holds for all four rows: bought, refused or without a product, the player is back at the
        // table.
        EXPECT_EQ(m_Controller->GetState(), S::eGamePlayerPlaying);
        if (row.withHud) {
            EXPECT_EQ(m_Controller->GetHud()->m_WaitingForGameControllerReply, "Cancel");
        }
        TearDown();
    }
}

TEST_F(MatchMessagesTest, ReturnTimingFadeThenFourFramesAndHalfASecond) {
    // The two steps make different limits decide the loading time. At 1/60 s, 4 frames pass long
    // before 0.5 s does, so time decides; at 0.25 s, 0.5 s is over before the fourth frame, so the
    // frame count decides.
    for (const double step : {1.0 / 60.0, 0.25}) {
        SCOPED_TRACE(step);
        BuildAtTheTable(true, step);
        std::map<S, int> enteredAtFrame;
        int frame = 0;
        // emplace keeps the first entry for a state, so entering it again would not shift the
        // measurement. The frame counter is captured by reference and rises after RunFrame, so a
        // state entered during a frame gets that frame's number.
        m_Controller->SetStateChangeListener([&](S, S to) { enteredAtFrame.emplace(to, frame); });
        m_Controller->StartReturnToFrontEndGameState(Codes::eQuitButton, std::nullopt);
        // Display and balls are gone as soon as the return starts, before any frame has run.
        EXPECT_EQ(m_Controller->GetHud(), nullptr);
        EXPECT_EQ(m_Controller->GetBallContainer()->GetNumBallsInContainer(), 0);
        for (; frame < 400 && m_Controller->GetState() != S::eReturnToFrontEnd; ++frame) {
            m_Runtime->RunFrame();
        }
        ASSERT_EQ(m_Controller->GetState(), S::eReturnToFrontEnd);
        const double fade =
            (enteredAtFrame[S::eLoadingFrontEnd] - enteredAtFrame[S::eReturningToFrontEndWaitingForFadeOut]) *
            step;
        const int loadFrames = enteredAtFrame[S::eReturnToFrontEnd] - enteredAtFrame[S::eLoadingFrontEnd];
        EXPECT_GE(fade, 1.0);
        // Allows up to two steps of overshoot, since states change on whole frames; the tiny
        // addend absorbs rounding. At 0.25 s the fade may thus last from 4 to 6 frames.
        EXPECT_LT(fade, 1.0 + 2 * step + 1e-9);
        EXPECT_GE(loadFrames, 4);
        EXPECT_GT(loadFrames * step, 0.5);
        // At 0.25 s this and the lower limit of 4 leave exactly 4 frames. At 1/60 s more than 0.5
        // s takes at least 31 frames, and fewer than 40 are allowed.
        EXPECT_LT(loadFrames, step < 0.1 ? 40 : 5);
        const auto result = Result();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->m_ReturningToFrontReturnCode, Codes::eQuitButton);
        EXPECT_FALSE(result->m_ReturningToFrontKeyValueData);
        TearDown();
    }
}

// Uses Build alone, because BuildAtTheTable would run past the opening message that has to be on
// the screen when the player quits.
TEST_F(MatchMessagesTest, QuitDuringTheOpeningMessageAndASecondReturn) {
    Build(StartInfo(EGameTypes::e9Ball));
    AddPopUps();
    ASSERT_TRUE(RunUntil(S::eModalGameStateMessageBoxOn, 400));
    EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "StartHandToHand");
    m_Controller->StartReturnToFrontEndGameState(Codes::eQuitButton, std::nullopt);
    // The opening message ends with the return and does not start the match.
    ASSERT_TRUE(RunUntil(S::eLoadingFrontEnd, 200));
    // A second way out changes neither the record nor the states.
    m_Controller->StartReturnToFrontEndGameState(Codes::eNormalEnd, Data{{"WeWon", "True"}});
    EXPECT_EQ(m_Controller->GetState(), S::eLoadingFrontEnd);
    // A message that arrives during loading must not lead to another return either: neither its
    // trigger nor its dismissal may move the state.
    m_Controller->ModalGameStateMessageBoxTrigger("Late", "MatchFinished", 0.0f);
    m_Controller->MessageBoxEndedCallback(std::string("PopupButtonOK"), true);
    EXPECT_EQ(m_Controller->GetState(), S::eLoadingFrontEnd);
    EXPECT_TRUE(RunUntil(S::eReturnToFrontEnd, 100));
    const auto result = Result();
    ASSERT_TRUE(result);
    // The first return wins: its quit code stands and its missing data stays missing, although
    // both later attempts would have recorded a normal end.
    EXPECT_EQ(result->m_ReturningToFrontReturnCode, Codes::eQuitButton);
    EXPECT_FALSE(result->m_ReturningToFrontKeyValueData);
}

}  // namespace
}  // namespace zp::test
