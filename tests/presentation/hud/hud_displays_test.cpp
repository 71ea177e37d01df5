// The head-up display's set-up, layouts and displays as the match controller drives them: a
// refused set-up, scores, lives, coins through the wallet, the ball rack's rings and arrows, the
// layouts, bonus chalks, the push button, the "Spots in play" message and the presses a person
// makes on pockets, settings and the carried cue ball.
#include "presentation/hud/hud_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zp::test {
namespace {

using EPlayerTypes = PoolPlayer::EPlayerTypes;
using EHudMode = Hud::EHudMode;
using ERingTypes = HudBallsShooting::ERingTypes;

// --- Set-up ---

class HudSetUpTest : public HudFixture {};

TEST_F(HudSetUpTest, MissingVenueObjectsFailTheSetUpAndLeaveTheDisplayDormant) {
    // The rack and the game AI are real ones, so in each case below the single null argument is
    // the only reason for the set-up to fail.
    m_World.AddRack(NineBallRackOffsets());
    GameAI gameAI(m_World.Container(), StandardTable(), m_Referee, GameAI::EGameTypes::e9Ball);
    struct Missing {
        GameAI* gameAI;
        BallContainer* balls;
        Referee* referee;
    };
    for (const Missing& m :
         {Missing{nullptr, &m_World.Container(), &m_Referee}, Missing{&gameAI, nullptr, &m_Referee},
          Missing{&gameAI, &m_World.Container(), nullptr}}) {
        // A fresh display for each case keeps one refused set-up from affecting the next.
        Hud hud;
        EXPECT_FALSE(hud.InitOnLevelLoad(nullptr, m.gameAI, m.balls, 0, m.referee, nullptr,
                                         GameAI::EGameTypes::e9Ball, -1, Hud::ECoinModes::eOff, false, {}, 0,
                                         0, false, false));
        EXPECT_FALSE(hud.IsInitialised());
        EXPECT_FALSE(hud.IsEnabled());
        // A display whose set-up was refused may still be driven by its owner, so these calls must
        // return quietly and post nothing.
        hud.StartNextBall();
        hud.Tick();
        EXPECT_EQ(hud.GetCommunicationDataOneShot("CueBallHit"), std::nullopt);
    }
}

TEST_F(HudSetUpTest, TheScoreBarTakesTheSeatsNamesAndRanks) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    // The literals here mirror the match the fixture sets up, so a change to its seats or match
    // settings has to be carried over to them.
    EXPECT_EQ(m_Hud.m_ScoreBar.GetPlayerName(0), "Ann");
    EXPECT_EQ(m_Hud.m_ScoreBar.GetPlayerName(1), "Bob");
    EXPECT_EQ(m_Hud.m_ScoreBar.GetMedal(1).GetMesh(), 6);
    EXPECT_EQ(m_Hud.m_ScoreBar.GetSeparator().GetText(), "(3)");
}

// --- Scores and lives ---

TEST(ScoreBarTest, NearnessToTheMatchEnd) {
    struct Case {
        int firstTo;
        int score;
        float nearness;
    };
    // Nearness is score over target, so 2 of 5 gives 0.4, but one frame short of the target
    // already counts as the end: 4 of 5 gives 1.0 and not 0.8. A target of -1 gives 1.0 even at
    // score 0.
    for (const Case& c : {Case{-1, 0, 1.0f}, Case{5, 2, 0.4f}, Case{5, 4, 1.0f}, Case{5, 0, 0.0f}}) {
        ScoreBar bar;
        bar.SetFirstToFrames(c.firstTo);
        bar.SetScore(0, c.score);
        EXPECT_FLOAT_EQ(bar.GetNearnessToMatchEndFrac(0), c.nearness) << c.firstTo << " " << c.score;
    }
}

TEST(ScoreBarTest, TestingAnIncrementChangesNothing) {
    ScoreBar bar;
    bar.SetScore(1, 2);
    // With true the call only answers what the score would become: it returns 3 while the stored
    // score stays 2. With false it returns the same 3 and stores it, and the shown text follows.
    EXPECT_EQ(bar.ScoreInc(1, true), 3);
    EXPECT_EQ(bar.GetScore(1), 2);
    EXPECT_EQ(bar.ScoreInc(1, false), 3);
    EXPECT_EQ(bar.GetScore(1), 3);
    EXPECT_EQ(bar.GetScoreText(1).GetText(), "3");
}

TEST(ScoreBarTest, TheSideAtTheTableToldWhileOffShowsOnceOn) {
    ScoreBar bar;
    // Told while the bar is off, the side is remembered without firing a trigger. The first tick
    // after turning on then sends "Active" to the right half for side 1 and "InActive" to the
    // left.
    bar.SetPlayerPlaying(1);
    EXPECT_EQ(bar.GetBarLeft().GetLastTrigger(), "");
    bar.TurnOnOffManually(true);
    bar.Tick(1.0f / 60.0f);
    EXPECT_EQ(bar.GetBarLeft().GetLastTrigger(), "InActive");
    EXPECT_EQ(bar.GetBarRight().GetLastTrigger(), "Active");
}

TEST_F(HudSetUpTest, ExtraLivesAreUsedWithAHelpUntilNoneIsLeft) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    // The frame starts with two extra lives, so the calls return 1 and then 0, and each asks for
    // the help message once.
    EXPECT_EQ(m_Hud.ChallengeExtraLivesDecrement(), 1);
    EXPECT_EQ(m_Hud.ChallengeExtraLivesDecrement(), 0);
    EXPECT_EQ(std::count(m_Hud.GetHelpRequests().begin(), m_Hud.GetHelpRequests().end(), "ID_ChallengeLives"),
              2);
    // With none left the call answers -1 and asks for no further help, so the count of requests
    // stays at two.
    EXPECT_EQ(m_Hud.ChallengeExtraLivesDecrement(), -1);
    EXPECT_EQ(std::count(m_Hud.GetHelpRequests().begin(), m_Hud.GetHelpRequests().end(), "ID_ChallengeLives"),
              2);
    // Starting a frame this way refills the lives to the number allowed per frame.
    m_Hud.StartOfFrame(GameAI::EGameTypes::e9Ball, true);
    EXPECT_EQ(m_Hud.GetNumExtraLivesCurrent(), m_Hud.GetNumExtraLivesPerFrame());
}

// --- Coins through the wallet ---

TEST_F(HudSetUpTest, CoinPurchasesGoThroughTheWallet) {
    // Set before Build(), so the display is made with coins on. The flag is static and the next
    // test expects it off without clearing it, so it has to be false again before another test
    // starts.
    Engine::ms_CoinsActive = true;
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    EXPECT_EQ(m_Hud.GetHudCoins().GetNumCoinsShown(), 100.0f);
    // The wallet and the display's own count must move together: 100 - 30 leaves 70 in both.
    EXPECT_TRUE(m_Hud.CoinsTryMakePurchase(30));
    EXPECT_EQ(m_Wallet.CoinsGetNumCoins(), 70);
    EXPECT_EQ(m_Hud.GetHudCoins().GetNumCoins(), 70);
    // One coin more than the 70 left, so this is the nearest refusal. It must take nothing, not
    // even the part that could be paid.
    EXPECT_FALSE(m_Hud.CoinsTryMakePurchase(71));
    EXPECT_EQ(m_Wallet.CoinsGetNumCoins(), 70);
    EXPECT_EQ(m_Hud.GetHudCoins().GetNumCoins(), 70);
}

TEST_F(HudSetUpTest, WithCoinsSwitchedOffNothingIsSpent) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    // The wallet holds 100, enough for the 10 asked, so the refusal can only come from coins being
    // switched off.
    EXPECT_FALSE(m_Hud.CoinsTryMakePurchase(10));
    EXPECT_EQ(m_Wallet.CoinsGetNumCoins(), 100);
}

// --- The shooting ball rack ---

class HudRackTest : public HudFixture {
protected:
    void ShowRack() {
        SetUpShot(0, false, EHudMode::eHud_User_Shooting);
        // The rack tests read slots and rings that mean little on a hidden rack, so the failure is
        // reported here.
        ASSERT_TRUE(m_Hud.GetHudBallsShooting().IsVisible());
    }
    void TakeOffTable(int ballNum) {
        BallContainer& balls = m_World.Container();
        balls.SetBallInPlay(balls.GetBallHandleFromNumber(ballNum), false, false);
    }
};

TEST_F(HudRackTest, RingsShowOnTheRackAndOnlyForBallsUpToFifteen) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    // The rings are set before the rack is shown and must still appear once it is, so the display
    // has to keep them while the rack is hidden.
    m_Hud.SetBallRingType(3, ERingTypes::eNeedsChalk, true);
    m_Hud.SetBallRingType(5, ERingTypes::eFailure, false);
    m_Hud.SetBallRingType(16, ERingTypes::eSuccess, false);
    ShowRack();
    HudBallsShooting& rack = m_Hud.GetHudBallsShooting();
    EXPECT_EQ(rack.GetRingType(3), ERingTypes::eNeedsChalk);
    // Rings are indexed from 0 while balls are numbered from 1, so ball 3 wears ring 2 and ball 5
    // wears ring 4.
    EXPECT_TRUE(rack.GetRing(2).IsVisible());
    EXPECT_EQ(rack.GetRing(2).GetMesh(), 1);
    EXPECT_EQ(rack.GetRing(4).GetMesh(), 2);
    EXPECT_FALSE(rack.GetRing(0).IsVisible());
    // True as the last argument clears the other rings first, which is why ball 3 loses its ring
    // here. The calls with false above add to what is already there.
    m_Hud.SetBallRingType(1, ERingTypes::eSuccess, true);
    EXPECT_EQ(rack.GetRingType(3), ERingTypes::eOff);
}

TEST_F(HudRackTest, PottedBallsLeaveBothRacksAndTheCueBallIsIgnored) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    ShowRack();
    HudBallsShooting& rack = m_Hud.GetHudBallsShooting();
    // The number 99 belongs to no slot of the rack, so all nine balls must stay visible.
    m_Hud.SetBallPotted(99);
    for (int slot = 0; slot < 9; ++slot) {
        EXPECT_TRUE(rack.GetSlot(slot).IsVisible()) << slot;
    }
    m_Hud.SetBallPotted(4);
    // The shooting rack is asked by slot index and the TV rack by ball number, so 3 here and 4 on
    // the next line mean the same ball.
    EXPECT_FALSE(rack.GetSlot(3).IsVisible());
    EXPECT_FALSE(m_Hud.GetHudBallsTV().IsBallActive(4));
    // A new frame puts the potted ball back on the TV rack.
    m_Hud.StartOfFrame(GameAI::EGameTypes::e9Ball, false);
    EXPECT_TRUE(m_Hud.GetHudBallsTV().IsBallActive(4));
}

TEST_F(HudRackTest, AnArrowFindsTheLastBallOnTheTable) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    // Leaves ball 6 as the only one in play, so an arrow has no other ball to stop at.
    for (int ballNum = 1; ballNum <= 9; ++ballNum) {
        if (ballNum != 6) {
            TakeOffTable(ballNum);
        }
    }
    ShowRack();
    m_Hud.SetBallAndPocket(6, Vector3(), Vector3(), {}, GameAI::EPockets::eFootLeft,
                           GameAI::EAutoAimTypes::eSuccess, Hud::ESetBallAndPocketTypes::eNextBall);
    // The active index counts from 0, so ball 6 is index 5. The search starts there, passes eight
    // empty slots and comes back to 5 on the ninth move. One try fewer would find nothing.
    ASSERT_EQ(m_Hud.GetHudBallsShooting().GetActiveBallIndex(), 5);
    Step();
    // The only ball is reached only at the last of the nine tries.
    ASSERT_TRUE(m_Hud.GetHudBallsShooting().GetUpButton().Press());
    Step();
    // The posted name counts from 1, so the ball at active index 5 is reported with a 6.
    EXPECT_EQ(m_Hud.GetCommunicationDataOneShot("HudBallPressed"), "6_HudBall");
}

TEST_F(HudRackTest, ASlotPressedPostsItsNameWhichStartsWithTheSlotNumber) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    ShowRack();
    Step();
    ASSERT_TRUE(m_Hud.PressRackSlot(2));
    Step();
    EXPECT_EQ(m_Hud.GetCommunicationDataOneShot("HudBallPressed"), "2_HudBall");
}

TEST_F(HudRackTest, EightBallRackShowsThePlayersGroupAndNothingOnAnOpenTable) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU, GameAI::EGameTypes::e8Ball);
    SetUpShot(0, false, EHudMode::eHud_User_Shooting);
    HudBallsShooting& rack = m_Hud.GetHudBallsShooting();
    // Open table: the rack is not even switched.
    EXPECT_FALSE(rack.GetSlot(0).IsVisible());

    // The referee and the display are each told of the groups. The layout is then set again,
    // because the rack is filled when a layout is applied.
    m_Referee.SetBallGroups(Referee::EBallGroups::eStripes, Referee::EBallGroups::eSpots);
    m_Hud.SetBallGroupsDecided(0, Referee::EBallGroups::eStripes);
    m_Hud.SetHudMode(EHudMode::eHud_User_Shooting);
    // The info index is the ball number less one. For stripes, slot 0 gives 8, which is ball 9,
    // and slot 7 gives 7, the eight ball that is shown last.
    EXPECT_EQ(rack.CalcBallInfoIndex(0), 8);
    EXPECT_EQ(rack.CalcBallInfoIndex(7), 7);
    EXPECT_EQ(rack.GetSlot(0).GetMesh(), 1);
    EXPECT_TRUE(rack.GetSlot(0).IsVisible());
    // Seat 0 has the stripes, so ball 9 stands at the lower x and ball 1, from the other group,
    // further along.
    EXPECT_EQ(m_Hud.GetHudBallsTV().GetBallXPos(9), -1.38f);
    EXPECT_EQ(m_Hud.GetHudBallsTV().GetBallXPos(1), 0.3f);
}

// --- Layouts ---

TEST_F(HudSetUpTest, EachLayoutShowsWhatItNeeds) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    SetUpShot(0, false, EHudMode::eHud_User_Shooting);
    struct Layout {
        EHudMode mode;
        bool shootButton;
        bool viewToggle;
        bool scoreBar;
        bool cue;
        bool onlineMarker;
    };
    for (const Layout& l :
         {Layout{EHudMode::eHud_User_Shooting, true, true, false, true, false},
          Layout{EHudMode::eHud_User_PlanView, false, true, false, true, false},
          Layout{EHudMode::eHud_AI_PreShot, false, false, true, false, false},
          Layout{EHudMode::eHud_AI_Shooting, false, false, false, true, false},
          Layout{EHudMode::eHud_Remote_PreShot, false, true, true, false, true},
          Layout{EHudMode::eHud_Common_ViewingShot, false, false, true, false, true},
          Layout{EHudMode::eHud_Common_CameraAnimationSequence, false, false, false, false, true}}) {
        // The widgets are asked right after the layout is set, without a step between, so the
        // switch must take effect within the call itself.
        m_Hud.SetHudMode(l.mode);
        const int mode = static_cast<int>(l.mode);
        EXPECT_EQ(m_Hud.m_eHudModeCurrent, l.mode);
        EXPECT_EQ(m_Hud.GetShootButton().IsShowing(), l.shootButton) << mode;
        EXPECT_EQ(m_Hud.GetViewToggleButton().IsShowing(), l.viewToggle) << mode;
        EXPECT_EQ(m_Hud.m_ScoreBar.IsVisible(), l.scoreBar) << mode;
        EXPECT_EQ(m_Hud.GetCue().IsShowing(), l.cue) << mode;
        EXPECT_EQ(m_Hud.GetOnlineActiveMarker().IsOn(), l.onlineMarker) << mode;
    }
    m_Hud.SetHudMode(EHudMode::eHud_User_Shooting);
    // An unknown value is still recorded as the current layout, but it switches no widget, so the
    // shoot button of the shooting layout stays up.
    m_Hud.SetHudMode(static_cast<EHudMode>(17));
    EXPECT_EQ(static_cast<int>(m_Hud.m_eHudModeCurrent), 17);
    EXPECT_TRUE(m_Hud.GetShootButton().IsShowing());
}

TEST_F(HudSetUpTest, TurningTheDisplayOnLeavesEveryWidgetHiddenUntilALayoutIsSet) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    // Being on and being visible are separate: Build() leaves the widgets on, and a layout decides
    // which of them are seen.
    EXPECT_TRUE(m_Hud.GetShootButton().IsOn());
    EXPECT_FALSE(m_Hud.GetShootButton().IsVisible());
    EXPECT_FALSE(m_Hud.GetChalkButton().IsVisible());
    EXPECT_FALSE(m_Hud.m_ScoreBar.IsVisible());
    EXPECT_FALSE(m_Hud.GetCue().IsShowing());
}

// --- Bonus chalks ---

TEST_F(HudSetUpTest, StartOfMatchBonusChalksComeAfterTheMessageOneByOne) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    // Taken before StartMatch, because the 2.2 seconds checked below run from the start of the
    // match and not from the shot's set-up.
    const float start = Time::GetTime();
    // One free chalk and two bonus chalks, so the count goes from 1 to 2 and then to 3.
    m_Hud.StartMatch(3, {1}, 2, false);
    SetUpShot(0, false, EHudMode::eHud_User_Shooting);
    const std::optional<std::string> message = StepUntilPosted("BonusChalks_AtStartup", 5.0f);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "2");
    EXPECT_NEAR(Time::GetTime() - start, 2.2f, 2.0f * static_cast<float>(d_Step));
    const float shown = Time::GetTime();
    // The loop ends when the first chalk lands or two seconds after the message, so a chalk that
    // does not come fails the check below instead of hanging the test.
    while (m_Hud.GetNumSilverChalks() == 1 && Time::GetTime() - shown < 2.0f) {
        Step();
    }
    EXPECT_NEAR(Time::GetTime() - shown, 0.5f, 2.0f * static_cast<float>(d_Step));
    while (m_Hud.GetNumSilverChalks() == 2 && Time::GetTime() - shown < 3.0f) {
        Step();
    }
    // Measured from the message like the first one: 0.5 s for the first chalk and 0.8 s more for
    // the second gives 1.3 s.
    EXPECT_NEAR(Time::GetTime() - shown, 1.3f, 2.0f * static_cast<float>(d_Step));
    EXPECT_EQ(m_Hud.GetNumSilverChalks(), 3);
    EXPECT_EQ(m_Hud.GetBonusChalksToBeApplied(), 0);
}

// --- Push-out and questions asked by buttons ---

TEST_F(HudSetUpTest, PushButtonCallsCancelsAndHandsBack) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    SetUpShot(0, false, EHudMode::eHud_User_Shooting);
    // The push is open to this seat but not yet played, so the button offers to call it. The call
    // further down also sets the fourth argument, and the same button then offers to hand the shot
    // back.
    m_Hud.PlayerToTheTable(&Seat(0), false, true, false, false);
    EXPECT_EQ(m_Hud.GetPushButton().GetText(), "Call Push");
    ASSERT_TRUE(m_Hud.PressButton(Hud::EButtons::ePush));
    Step();
    EXPECT_EQ(m_Hud.GetCommunicationDataOneShot("PushShotStatus"), "On");
    EXPECT_EQ(m_Hud.GetPushButton().GetText(), "Cancel PUSH");

    m_Hud.PlayerToTheTable(&Seat(0), false, true, true, false);
    EXPECT_EQ(m_Hud.GetPushButton().GetText(), "Hand it Back");
    ASSERT_TRUE(m_Hud.PressButton(Hud::EButtons::ePush));
    Step();
    EXPECT_EQ(m_Hud.GetCommunicationDataOneShot("PushShotStatus"), "GiveItBack");
    // Handing back is final, so the button goes off, whereas after a call it stays on to allow
    // cancelling.
    EXPECT_FALSE(m_Hud.GetPushButton().IsOn());
}

TEST_F(HudSetUpTest, AComputerSeatGetsNoPushButton) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    // These are the arguments that gave the human seat "Hand it Back", so the seat is the only
    // difference that can keep the button off.
    m_Hud.PlayerToTheTable(&Seat(1), false, true, true, false);
    EXPECT_FALSE(m_Hud.GetPushButton().IsOn());
}

TEST_F(HudSetUpTest, SettingsButtonTwiceClosesTheFanOutWithoutPosting) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    SetUpShot(0, false, EHudMode::eHud_User_Shooting);
    ASSERT_TRUE(m_Hud.PressButton(Hud::EButtons::eSettings));
    Step();
    EXPECT_TRUE(m_Hud.IsSettingsFanOutOpen());
    // A name the fan-out does not have is refused with false, and the settings button can still
    // close the fan-out afterwards.
    EXPECT_FALSE(m_Hud.PressSettingsFanOutButton("ButtonSomethingElse"));
    ASSERT_TRUE(m_Hud.PressButton(Hud::EButtons::eSettings));
    Step();
    EXPECT_FALSE(m_Hud.IsSettingsFanOutOpen());
    EXPECT_EQ(m_Hud.GetCommunicationDataOneShot("SettingsButtonPressed"), std::nullopt);

    ASSERT_TRUE(m_Hud.PressButton(Hud::EButtons::eSettings));
    Step();
    // Choosing a button does two things in the next step: it posts the button's own name and
    // closes the fan-out, with no second press of the settings button.
    ASSERT_TRUE(m_Hud.PressSettingsFanOutButton("ButtonExit"));
    Step();
    EXPECT_EQ(m_Hud.GetCommunicationDataOneShot("SettingsButtonPressed"), "ButtonExit");
    EXPECT_FALSE(m_Hud.IsSettingsFanOutOpen());
}

TEST_F(HudSetUpTest, APocketTouchedInThePlanViewIsPostedByItsName) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    SetUpShot(0, false, EHudMode::eHud_User_PlanView);
    EXPECT_FALSE(m_Hud.PressPocket("NoSuchPocket"));
    ASSERT_TRUE(m_Hud.PressPocket("MiddleRight"));
    Step();
    // The pocket is pressed by its object's name but posted by its enumerator's name, so
    // "MiddleRight" comes out as "eMiddleRight".
    EXPECT_EQ(m_Hud.GetCommunicationDataOneShot("NewPocketToAimAt"), "eMiddleRight");
    Step();
    // One touch is reported once: the step after it must not post the pocket again.
    EXPECT_EQ(m_Hud.GetCommunicationDataOneShot("NewPocketToAimAt"), std::nullopt);
}

// --- Ball in hand ---

TEST_F(HudSetUpTest, TheCarriedCueBallReportsWhereItIsHeldAndIsReleasedThreeStepsAfterLettingGo) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    SetUpShot(0, false, EHudMode::eHud_User_PlanView);
    m_Hud.SetBallInHandActive(true);
    m_Hud.SetBallInHandBallGrabbed(nullptr);
    // The hold is given once and not repeated, so the steps after the next one count as the person
    // having let go.
    ASSERT_TRUE(m_Hud.HoldBallInHand(0.25f, 0.75f));
    Step();
    // Both fractions are written with four decimals and a colon between them, so whoever reads the
    // post can split it at the colon.
    EXPECT_EQ(m_Hud.GetCommunicationDataOneShot("BallInHandPosition"), "0.2500:0.7500");
    Step();
    Step();
    // Three steps have run: the one that took the hold and two without it. The ball is still
    // carried, and the next step, the third without a hold, releases it and posts the
    // cancellation.
    EXPECT_TRUE(m_Hud.IsBallInHandBallGrabbed());
    Step();
    EXPECT_FALSE(m_Hud.IsBallInHandBallGrabbed());
    EXPECT_EQ(m_Hud.GetCommunicationDataOneShot("BallInHandCancelled"), "Cancelled");
}

// --- The "Spots in play" message ---

TEST_F(HudSetUpTest, TheGroupMessageIsScheduledHalfASecondAfterTheRackShowsAndEndedWhenItHides) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU, GameAI::EGameTypes::e8Ball);
    std::vector<std::string> shown;
    std::vector<int> ended;
    m_Hud.SetInfoPopUpService(
        [&](const std::string& text, float, float) {
            shown.push_back(text);
            return 7;
        },
        [&](int handle) { ended.push_back(handle); });
    // Starts in a layout other than the shooting one, so the groups are decided first and the
    // change to the shooting layout is what schedules the message.
    SetUpShot(0, false, EHudMode::eHud_AI_PreShot);
    m_Referee.SetBallGroups(Referee::EBallGroups::eSpots, Referee::EBallGroups::eStripes);
    m_Hud.SetBallGroupsDecided(0, Referee::EBallGroups::eSpots);
    m_Hud.SetHudMode(EHudMode::eHud_User_Shooting);
    EXPECT_TRUE(m_Hud.IsInfoMessagePending());
    // Nothing may show in the first 31 steps, and two more must be enough. The limits are counted
    // in steps, so another step length would need other counts.
    for (int frame = 0; frame < 31; ++frame) {
        Step();
    }
    EXPECT_TRUE(shown.empty());
    Step();
    Step();
    ASSERT_EQ(shown, std::vector<std::string>{"Spots in play"});
    m_Hud.SetHudMode(EHudMode::eHud_Common_ViewingShot);
    Step();
    // The handle that comes back must be the 7 given out when the message was shown, and it must
    // come exactly once.
    EXPECT_EQ(ended, std::vector<int>{7});
    // Shown again only after the groups are decided anew.
    m_Hud.SetHudMode(EHudMode::eHud_User_Shooting);
    EXPECT_FALSE(m_Hud.IsInfoMessagePending());
}

}  // namespace
}  // namespace zp::test
