// The in-game settings of the match controller: the quit confirmation's text by mode and task, the
// volume boxes closing themselves 8 s after they open and 3 s after the last slider movement, the
// quit box closing itself after 10 s without quitting, a confirmed quit going back to the front
// end (also while a game-state message waits), and the peer told only in a Bluetooth match.
#include "match/ReturnFromGameInfo.h"
#include "match/match_fixture.h"
#include "ui/popups/MessagePopUp.h"

namespace zp::test {
namespace {

using Task = GameController::MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes;
using ReturnCodes = GameController::EGameEndedReturnCodes;

// A test here goes from a settings press to the HUD, from there to the pop-up box, and back to the
// controller as a button press, a slider move or a time-out. StartTurn has to run before Press or
// BoxOpen, since it alone fills the two pointers they use, and again after a TearDown, when the
// pointers belong to the match that has gone. The Bluetooth test skips StartTurn and calls the
// controller's quit callback itself.
class GameControllerSettingsTest : public MatchFixture {
protected:
    // The person's first turn, then a pop-up service (installed late, so the opening message
    // needs no press).
    void StartTurn() {
        Build(StartInfo(EGameTypes::e9Ball));
        ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
        m_PopUps = &m_Runtime->GetWorld().CreateObject("MessagePopUp").AddComponent<MessagePopUp>();
        // The handler is one static pointer shared by the whole engine, so each StartTurn puts the
        // new world's service in place of the one from the match before.
        Engine::ms_MessagePopupHandler = m_PopUps;
        m_Hud = m_Controller->GetHud();
        ASSERT_NE(m_Hud, nullptr);
    }

    // Posting only hands the command over; the two frames give the controller time to take it and
    // open the box before the caller looks. They also count towards the box's closing time, about
    // 0.03 s, which the timing tests leave room for.
    void Press(const std::string& settingsButton) {
        m_Hud->PostCommand("SettingsButtonPressed", settingsButton);
        Frames(2);
    }

    bool BoxOpen() const { return m_PopUps->IsModalShowing(); }

    // Frames for a span of game time at the fixture's 60 frames a second.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Borrowed from the world's "MessagePopUp" object and null until StartTurn has run.
    MessagePopUp* m_PopUps = nullptr;
    Hud* m_Hud = nullptr;
};

// The text is worked out by a static function from the match information alone, so no fixture,
// runtime or pop-up is needed.
TEST(GameControllerQuitTextTest, TextByModeAndTask) {
    using EMatchModes = GameController::EMatchModes;
    struct Case {
        EMatchModes m_Mode;
        std::optional<Task> m_Task;
        const char* m_Text;
    };
    // The task changes the text in the challenge mode only. There the bonus round and the
    // championship have texts of their own, the CPU opponent and the ghost share one, and the
    // other tasks fall back to the plain one.
    const Case cases[] = {
        {EMatchModes::eBluetoothFriendly, std::nullopt, "Quit Match##Are you sure?#"},
        {EMatchModes::eOnlineCompetition, std::nullopt,
         "Quit and Match and lose#the 1 point and 100 XP for#completing match?##Are you sure?"},
        {EMatchModes::eOnlineFriendly, std::nullopt, "Quit and#concede match##Are you sure?"},
        {EMatchModes::eSinglePlayerAgainstCPU, std::nullopt, "Quit and#concede match##Are you sure?"},
        {EMatchModes::eMultiPlayerHandToHand, std::nullopt, "Quit and#concede match##Are you sure?"},
        {EMatchModes::eStandAloneTestMode, std::nullopt, "Quit and#concede match##Are you sure?"},
        {EMatchModes::eSinglePlayerChallenge, Task::eBonusRound,
         "Quit Coin Bonus Game?#Card will be marked as completed##Are you sure?"},
        {EMatchModes::eSinglePlayerChallenge, Task::eCPUChampionshipOpponent,
         "Save and Quit Championship Match##Are you sure?"},
        {EMatchModes::eSinglePlayerChallenge, Task::eCPUOpponent,
         "Save and Quit Challenge Match##Are you sure?"},
        {EMatchModes::eSinglePlayerChallenge, Task::eGhost, "Save and Quit Challenge Match##Are you sure?"},
        {EMatchModes::eSinglePlayerChallenge, Task::eClearTheTable, "Quit Challenge Task##Are you sure?#"},
        {EMatchModes::eSinglePlayerChallenge, Task::eAgainstTheClock, "Quit Challenge Task##Are you sure?#"},
        {EMatchModes::eSinglePlayerChallenge, Task::eSimplePractice, "Quit Challenge Task##Are you sure?#"},
        // A challenge record without its task is a plain task.
        {EMatchModes::eSinglePlayerChallenge, std::nullopt, "Quit Challenge Task##Are you sure?#"},
    };
    for (const Case& c : cases) {
        // Filled only when the row names a task. The last row therefore reaches the function in
        // challenge mode with no record at all, which has to give the plain task text and not a
        // read of an empty optional.
        std::optional<GameController::MatchInfo::ChallengeInfoContainer> challenge;
        if (c.m_Task) {
            challenge.emplace(*c.m_Task);
        }
        const GameController::MatchInfo match(c.m_Mode, GameAITypes::EGameTypes::e9Ball, "T", "PreGermany", 1,
                                              false, false, true, false, 0, challenge);
        // A failure prints the mode and the task as numbers, with -1 for a row without a task.
        EXPECT_EQ(GameController::GetQuitConfirmationText(match), c.m_Text)
            << static_cast<int>(c.m_Mode) << " " << (c.m_Task ? static_cast<int>(*c.m_Task) : -1);
    }
}

// The closing time is bracketed: 7.8 s is 468 frames and the box must still be there, 24 frames
// more make 8.2 s and it must be gone. The 0.2 s on either side covers the frames spent in Press.
TEST_F(GameControllerSettingsTest, VolumeBoxClosesEightSecondsAfterItOpens) {
    for (const char* button : {"ButtonSFXVol", "ButtonMusicVol"}) {
        SCOPED_TRACE(button);
        StartTurn();
        Press(button);
        ASSERT_TRUE(BoxOpen());
        EXPECT_EQ(m_Controller->GetState(), S::eGamePlayerPlaying) << "the box does not pause the match";
        EXPECT_FALSE(m_Controller->IsPaused());
        Seconds(7.8);
        EXPECT_TRUE(BoxOpen());
        Seconds(0.4);
        EXPECT_FALSE(BoxOpen());
        // Called by hand so that the second button starts from a fresh match and a fresh timer.
        // The test framework calls it once more after the test, so TearDown has to bear a second
        // call with nothing built in between.
        TearDown();
    }
}

// The drag lasts 20 s, far beyond the 8 s a box gets when untouched, so the test passes only if a
// movement puts the closing off. The half-second steps stay well below the 3 s allowed after a
// move.
TEST_F(GameControllerSettingsTest, DraggedSliderKeepsItsBoxOpenUntilThreeSecondsAfterTheLastMove) {
    for (const char* button : {"ButtonSFXVol", "ButtonMusicVol"}) {
        SCOPED_TRACE(button);
        StartTurn();
        Press(button);
        ASSERT_TRUE(BoxOpen());
        // Twenty seconds of dragging, a movement each half second.
        for (int i = 0; i < 40; ++i) {
            // The value runs from 0.50 to 0.59 and starts over, so it differs from the one before
            // at each step, also from i = 9 to i = 10, and no call is a move to the same place.
            ASSERT_TRUE(m_PopUps->MoveSliderOnActiveModalPopUp(
                "MessageSlider00", 0.5f + 0.01f * static_cast<float>(i % 10), ESliderGrabStatus::eGrab_Held))
                << i;
            Seconds(0.5);
        }
        EXPECT_TRUE(BoxOpen());
        // Letting go is the last movement, so the 3 s count from here: at 2.8 s the box is still
        // open, at 3.2 s it is closed.
        ASSERT_TRUE(m_PopUps->MoveSliderOnActiveModalPopUp("MessageSlider00", 0.25f,
                                                           ESliderGrabStatus::eGrab_Released));
        Seconds(2.8);
        EXPECT_TRUE(BoxOpen());
        Seconds(0.4);
        EXPECT_FALSE(BoxOpen());
        EXPECT_EQ(m_Controller->GetState(), S::eGamePlayerPlaying);
        TearDown();
    }
}

// Bracketed like the volume boxes: open after 9.8 s (588 frames), closed after 10.2 s (612
// frames).
TEST_F(GameControllerSettingsTest, QuitBoxLeftAloneClosesAfterTenSecondsWithoutQuitting) {
    StartTurn();
    Press("ButtonExit");
    ASSERT_TRUE(BoxOpen());
    Seconds(9.8);
    EXPECT_TRUE(BoxOpen());
    Seconds(0.4);
    EXPECT_FALSE(BoxOpen());
    EXPECT_EQ(m_Controller->GetState(), S::eGamePlayerPlaying);
    // A return to the front end leaves its record in the engine, so an empty result shows that the
    // time-out was not taken for a confirmation.
    EXPECT_FALSE(GlobalsGame::ReturnFromGameInfo::LoadFromEngine());
}

TEST_F(GameControllerSettingsTest, ConfirmedQuitReturnsWithTheQuitButtonCode) {
    StartTurn();
    Press("ButtonExit");
    ASSERT_TRUE(m_PopUps->PressButtonOnActiveModalPopUp("PopupButtonOK"));
    Frames(2);
    // The controller is only waiting for the fade here, yet the record can already be read: it is
    // written when the quit is accepted, not when the scene ends.
    EXPECT_EQ(m_Controller->GetState(), S::eReturningToFrontEndWaitingForFadeOut);
    const auto result = GlobalsGame::ReturnFromGameInfo::LoadFromEngine();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->m_ReturningToFrontReturnCode, ReturnCodes::eQuitButton);
    // A quit carries a return code and no key-value data.
    EXPECT_FALSE(result->m_ReturningToFrontKeyValueData);
}

// Cancelling has to end as the time-out does: box closed, turn still running, no return record.
TEST_F(GameControllerSettingsTest, CancelledQuitKeepsPlaying) {
    StartTurn();
    Press("ButtonExit");
    ASSERT_TRUE(m_PopUps->PressButtonOnActiveModalPopUp("PopupButtonCancel"));
    Frames(2);
    EXPECT_FALSE(BoxOpen());
    EXPECT_EQ(m_Controller->GetState(), S::eGamePlayerPlaying);
    EXPECT_FALSE(GlobalsGame::ReturnFromGameInfo::LoadFromEngine());
}

TEST_F(GameControllerSettingsTest, QuitConfirmedWhileAGameStateMessageWaitsStillReturns) {
    StartTurn();
    // The turn raises a game-state message in the same frame as the settings press.
    m_Hud->PostCommand("CueNotChalked", "True");
    // PostCommand runs no frame by itself, so the chalk message and the exit button are both taken
    // up in the frames Press runs, and the confirmation arrives with the other message still
    // around.
    Press("ButtonExit");
    ASSERT_TRUE(m_PopUps->PressButtonOnActiveModalPopUp("PopupButtonOK"));
    Frames(2);
    const auto result = GlobalsGame::ReturnFromGameInfo::LoadFromEngine();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->m_ReturningToFrontReturnCode, ReturnCodes::eQuitButton);
}

TEST_F(GameControllerSettingsTest, OnlyABluetoothMatchTellsThePeerOfTheQuit) {
    const std::pair<EMatchModes, bool> cases[] = {{EMatchModes::eBluetoothFriendly, true},
                                                  {EMatchModes::eOnlineFriendly, false}};
    for (const auto& [mode, told] : cases) {
        // The controller is handed the address of this link, so the link must outlive the match;
        // the TearDown at the end of the pass comes before the link goes out of scope.
        RecordingLink link;
        Build(StartInfo(EGameTypes::e9Ball, mode), true, 1.0 / 60.0, &link);
        Frames(30);  // to the first sync point, where the match waits for the peer
        // Reaching the sync point may already have sent messages, so only what is added after this
        // count belongs to the quit.
        const std::size_t before = link.m_Sent.size();
        // The callback is called directly, as the box would on a press. Cancel comes first,
        // because once OK has been given the match is on its way out.
        m_Controller->ButtonQuitCallback("PopupButtonCancel", true);
        EXPECT_EQ(link.m_Sent.size(), before);
        m_Controller->ButtonQuitCallback("PopupButtonOK", true);
        // The size test comes first for two reasons: it keeps back() off an empty list, and it
        // stops an older message from passing for the quit's own.
        const bool sent =
            link.m_Sent.size() > before && link.m_Sent.back() == std::vector<std::string>{"PeerQuit"};
        EXPECT_EQ(sent, told) << static_cast<int>(mode);
        // The return record is expected in both modes; only the message to the peer depends on the
        // mode.
        const auto result = GlobalsGame::ReturnFromGameInfo::LoadFromEngine();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->m_ReturningToFrontReturnCode, ReturnCodes::eQuitButton);
        TearDown();
    }
}

}  // namespace
}  // namespace zp::test
