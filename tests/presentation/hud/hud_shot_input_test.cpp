// The head-up display's shot input as the match controller sees it: the one-shot command table,
// the first and second tap for every kind of seat and layout, the computer's strike posting
// "CueBallHit" with the seat's power and tip, the person's taps on the shoot button and the
// questions asked before a shot.
#include "platform/scene/CommunicationDataTable.h"
#include "presentation/hud/hud_fixture.h"

#include "platform/codec/NumberText.h"

#include <gtest/gtest.h>

namespace zp::test {
namespace {

using EPlayerTypes = PoolPlayer::EPlayerTypes;
using EHudMode = Hud::EHudMode;

// --- The command table ---

TEST(CommunicationDataTableTest, ReadClearsAndTheLastWriteWins) {
    CommunicationDataTable table;
    EXPECT_EQ(table.GetOneShot("FreeCam"), std::nullopt);
    // The two writes meet no read in between, so "On" is lost rather than queued: the table holds
    // one value for a key, and a reader sees just the latest.
    table.Set("FreeCam", "On");
    table.Set("FreeCam", "Off");
    EXPECT_EQ(table.GetOneShot("FreeCam"), "Off");
    EXPECT_EQ(table.GetOneShot("FreeCam"), std::nullopt);
    table.Set("FreeCam", "On");
    EXPECT_EQ(table.GetOneShot("FreeCam"), "On");
}

class HudCommandTest : public HudFixture {};

TEST_F(HudCommandTest, EnteringThePlayingStateEmptiesTheTable) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    SetUpShot(0, false, EHudMode::eHud_User_Shooting);
    ASSERT_TRUE(m_Hud.PressButton(Hud::EButtons::eViewToggle));
    Step();
    // Peeking leaves the entry in the table, which matters here: a one-shot read would remove
    // "ViewToggle" itself, and the empty result below would no longer show that StartNextBall
    // cleared it.
    ASSERT_EQ(m_Hud.PeekCommunicationData("ViewToggle"), "Pressed");
    m_Hud.StartNextBall();
    EXPECT_EQ(m_Hud.GetCommunicationDataOneShot("ViewToggle"), std::nullopt);
}

// --- The computer's strike ---

class HudComputerStrikeTest : public HudFixture {
protected:
    // The match controller's side of a computer visit: wait until the seat is ready, then the
    // shooting layout; the display then taps twice and posts the strike.
    void BringToShootingLayout(int seatIndex, bool breakShot, EHudMode preShot, EHudMode shooting) {
        SetUpShot(seatIndex, breakShot, preShot);
        // The limit of 1000 frames keeps a seat that never becomes ready from hanging the run. The
        // shooting layout is set even then, so such a failure shows up later, when the awaited
        // state or post does not come.
        for (int frame = 0; frame < 1000 && !Seat(seatIndex).AIReadyToShoot(); ++frame) {
            Step();
        }
        m_Hud.SetHudMode(shooting);
    }

    // Steps the display frame by frame and stops in the first frame that ends in the state. An
    // ASSERT in a helper returns from the helper alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to end the test as well.
    void StepUntilState(MyStates state) {
        for (int frame = 0; frame < 1000 && m_Hud.GetState() != state; ++frame) {
            Step();
        }
        ASSERT_EQ(m_Hud.GetState(), state);
    }

    // Joins the two halves of a computer's shot: the controller's change of layout, then stepping
    // until the strike is posted. The result is empty if no strike comes, so callers assert it
    // before they dereference it.
    std::optional<std::string> PlayComputerShot(int seatIndex, bool breakShot, EHudMode preShot,
                                                EHudMode shooting) {
        BringToShootingLayout(seatIndex, breakShot, preShot, shooting);
        return StepUntilPosted("CueBallHit");
    }
};

TEST_F(HudComputerStrikeTest, CueBallHitCarriesTheSeatsPowerAndTip) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    const std::optional<std::string> hit =
        PlayComputerShot(1, false, EHudMode::eHud_AI_PreShot, EHudMode::eHud_AI_Shooting);
    ASSERT_TRUE(hit);
    // The fields are "True", the power, then the tip's place across and up the cue ball. The
    // seat's values 0.625, 0.375 and 0.75 are 5/8, 3/8 and 3/4, exact in binary, so the text can
    // be compared whole without rounding.
    EXPECT_EQ(*hit, "True:0.625:0.375:0.75");
    EXPECT_EQ(m_Hud.GetState(), MyStates::eBallsMoving);
    // StepUntilPosted has already taken the entry, so an empty read shows that the strike was
    // posted once and is not waiting a second time.
    EXPECT_EQ(m_Hud.GetCommunicationDataOneShot("CueBallHit"), std::nullopt);
}

TEST_F(HudComputerStrikeTest, OnTheBreakTheDisplayPostsTheSeatsOwnPower) {
    // The seat's break strength (0.8 here) is applied once, by the match controller's strike.
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    const std::optional<std::string> hit =
        PlayComputerShot(1, true, EHudMode::eHud_AI_PreShot, EHudMode::eHud_AI_Shooting);
    ASSERT_TRUE(hit);
    // The text is the same as off the break. A power already multiplied by 0.8 would read 0.5
    // here, and the controller would then weaken the strike twice.
    EXPECT_EQ(*hit, "True:0.625:0.375:0.75");
}

TEST_F(HudComputerStrikeTest, TheTipIsTheOneTakenAtTheFirstTap) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eVirtualNetworkClient);
    BringToShootingLayout(1, false, EHudMode::eHud_VirtualRemote_PreShot,
                          EHudMode::eHud_VirtualRemote_Shooting);
    // The running power bar marks the first tap as done. Changing the tip any earlier would alter
    // the value that the tap is about to take, and the test would prove nothing.
    ASSERT_NO_FATAL_FAILURE(StepUntilState(MyStates::ePowerBarRunning));
    // The seat changes its mind after the first tap: the strike keeps the first tip.
    m_Search.m_TipX = 0.0f;
    m_Search.m_TipY = 0.0f;
    const std::optional<std::string> hit = StepUntilPosted("CueBallHit");
    ASSERT_TRUE(hit);
    EXPECT_EQ(*hit, "True:0.625:0.375:0.75");
}

TEST_F(HudComputerStrikeTest, TheStrikeLastsATenthOfASecondAfterTheSecondTap) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    BringToShootingLayout(1, false, EHudMode::eHud_AI_PreShot, EHudMode::eHud_AI_Shooting);
    ASSERT_NO_FATAL_FAILURE(StepUntilState(MyStates::eCueHittingCueball));
    const float struck = Time::GetTime();
    ASSERT_TRUE(StepUntilPosted("CueBallHit"));
    // States are seen only between frames, hence the tolerance of one step. At 64 steps a second,
    // 0.1 s is 6.4 frames, so the post is found after 6 or 7 of them, at 0.094 s or 0.109 s, and
    // both lie within 1/64 s.
    EXPECT_NEAR(Time::GetTime() - struck, 0.1f, static_cast<float>(d_Step));
}

// --- The tap tests per seat kind and layout ---

struct TapCase {
    // Printed when the expectation fails. The suite is instantiated without a name generator, so
    // the test names carry only the row's index.
    const char* m_Name;
    EPlayerTypes m_Seat;
    Hud::EHudMode m_Mode;
    bool m_SeatHasTapped;  // the seat's (or the peer's) first tap is due
    bool m_PersonPresses;  // a person pressed the shoot button
    // The expected answer of HasShotStarted once the row's conditions have been set up.
    bool m_Started;
};

// HudFixture already brings in the GoogleTest base class, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class HudTapTableTest : public HudFixture, public ::testing::WithParamInterface<TapCase> {};

// Builds the row's seat as player 1, hands it whatever starts its shot, lets the frames pass that
// make its first tap due, and then asks HasShotStarted directly. The layout is fixed from the
// start, so a row can pair a due tap with a layout that must ignore it.
TEST_P(HudTapTableTest, FirstTapFollowsTheSeatKindAndTheLayout) {
    const TapCase& c = GetParam();
    Build(EPlayerTypes::eHuman, c.m_Seat);
    SetUpShot(1, false, c.m_Mode);
    if (c.m_Seat == EPlayerTypes::eNetwork) {
        // Network rows get the peer's shot in every case, even the one whose first tap is not yet
        // due. Those two rows in the shooting layout therefore differ only in the frames that run
        // afterwards.
        Seat(1).NetworkReadyToShoot(0.5f);
    } else if (c.m_Seat == EPlayerTypes::eHuman && c.m_Mode == EHudMode::eHud_User_AISnookerEscape_Shooting) {
        Seat(1).SnookerEscapeForHumanTrigger(false);
    }
    // The match moves a computer to its shooting layout only once the seat is ready; its first
    // tap comes a second later.
    for (int frame = 0; frame < 1000 && Seat(1).IsCPUOrVirtualNetworkClient() && !Seat(1).AIReadyToShoot();
         ++frame) {
        NextFrame();
    }
    if (c.m_SeatHasTapped) {
        // At 64 frames a second, 200 frames are 3.125 s, which leaves about two seconds to spare
        // after a first tap that comes one second after the seat is ready.
        for (int frame = 0; frame < 200; ++frame) {
            NextFrame();  // well past the first tap, before any second tap of a power above 2 s
        }
    }
    Step();  // the shoot button's clickable state follows the layout
    if (c.m_PersonPresses) {
        // The result of the press is left unchecked on purpose: in the computer's row it does not
        // matter whether the button takes the press, only that no shot starts from it.
        m_Hud.PressButton(Hud::EButtons::eShoot, 0.5f, 0.5f);
    }
    // With the button forced clickable, a greyed button cannot be the reason for a false answer;
    // the seat, the layout and the taps have to decide it.
    m_Hud.GetShootButton().SetClickableState(true, true);
    EXPECT_EQ(m_Hud.HasShotStarted(), c.m_Started) << c.m_Name;
}

// The rows are meant to be read against each other, with one condition changed at a time. A
// computer whose tap is due starts the shot in eHud_AI_Shooting but not in eHud_AI_PreShot, and in
// the shooting layout it does not start before the tap is due. A new seat kind or layout needs
// both its true and its false rows.
INSTANTIATE_TEST_SUITE_P(
    SeatKindsAndLayouts, HudTapTableTest,
    ::testing::Values(TapCase{"person taps the shoot button", EPlayerTypes::eHuman,
                              EHudMode::eHud_User_Shooting, false, true, true},
                      TapCase{"person does not tap", EPlayerTypes::eHuman, EHudMode::eHud_User_Shooting,
                              false, false, false},
                      TapCase{"golden-chalk escape: the computer's first tap", EPlayerTypes::eHuman,
                              EHudMode::eHud_User_AISnookerEscape_Shooting, true, false, true},
                      TapCase{"computer in its shooting layout", EPlayerTypes::eCPU,
                              EHudMode::eHud_AI_Shooting, true, false, true},
                      TapCase{"computer still choosing", EPlayerTypes::eCPU, EHudMode::eHud_AI_PreShot, true,
                              false, false},
                      TapCase{"computer before its tap", EPlayerTypes::eCPU, EHudMode::eHud_AI_Shooting,
                              false, false, false},
                      TapCase{"computer's press on the shoot button counts for nothing", EPlayerTypes::eCPU,
                              EHudMode::eHud_AI_Shooting, false, true, false},
                      TapCase{"virtual client in its shooting layout", EPlayerTypes::eVirtualNetworkClient,
                              EHudMode::eHud_VirtualRemote_Shooting, true, false, true},
                      TapCase{"virtual client still choosing", EPlayerTypes::eVirtualNetworkClient,
                              EHudMode::eHud_VirtualRemote_PreShot, true, false, false},
                      TapCase{"remote player after the peer's shot", EPlayerTypes::eNetwork,
                              EHudMode::eHud_Remote_Shooting, true, false, true},
                      TapCase{"remote player in the pre-shot layout", EPlayerTypes::eNetwork,
                              EHudMode::eHud_Remote_PreShot, true, false, false},
                      TapCase{"remote player before the first tap is due", EPlayerTypes::eNetwork,
                              EHudMode::eHud_Remote_Shooting, false, false, false}));

// --- A person's shot ---

class HudPersonShotTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
        SetUpShot(0, false, EHudMode::eHud_User_Shooting);
        // The button takes its clickable state from the layout during a step, so without this
        // frame the first press of a test could be judged by an older layout.
        Step();
    }
};

TEST_F(HudPersonShotTest, TwoTapsPostTheStrikeWithThePowerBarAndTheTapPosition) {
    ASSERT_TRUE(m_Hud.PressButton(Hud::EButtons::eShoot, 0.5f, 0.75f));
    Step();
    ASSERT_EQ(m_Hud.GetState(), MyStates::ePowerBarRunning);
    EXPECT_EQ(m_Hud.GetCommunicationDataOneShot("PowerBarRunning"), "True");
    for (int frame = 0; frame < 32; ++frame) {  // half a second of climbing
        Step();
    }
    // The bar climbs by 0.8 a second from zero: 32 frames are 0.5 s and give 0.4. One frame adds
    // 0.0125, so the tolerance of 0.02 forgives one frame of difference but not two.
    EXPECT_NEAR(m_Hud.GetShotPowerFrac(), 0.4f, 0.02f);
    ASSERT_TRUE(m_Hud.PressButton(Hud::EButtons::eShoot));
    const std::optional<std::string> hit = StepUntilPosted("CueBallHit");
    ASSERT_TRUE(hit);
    // The bar runs once more in the frame that reads the second tap, then stops.
    EXPECT_NEAR(m_Hud.GetShotPowerFrac(), 0.4f + 0.8f / 64.0f, 0.02f);
    // The expected text is formatted from the display's own power, because the checks above are
    // approximate while this comparison is exact. The tip is that of the first tap; the second
    // press gives no position and sets only the power.
    EXPECT_EQ(*hit, "True:" + NumberText::FormatGeneral(m_Hud.GetShotPowerFrac()) + ":0.5:0.75");
}

TEST_F(HudPersonShotTest, PowerBarClimbsHoldsAtTheTopAndFalls) {
    ASSERT_TRUE(m_Hud.PressButton(Hud::EButtons::eShoot));
    Step();
    const float start = Time::GetTime();
    std::optional<float> atTop;
    std::optional<float> fallingFrom;
    std::optional<float> atBottom;
    // Four seconds cover one full cycle of about 3.14 s: 1.25 up, 1.3 held and 0.59 down.
    for (int frame = 0; frame < 64 * 4; ++frame) {
        Step();
        const float t = Time::GetTime() - start;
        if (!atTop && m_Hud.GetPowerBarDirection() == Hud::EPowerBarDirection::eAtTop) {
            atTop = t;
        }
        if (atTop && !fallingFrom && m_Hud.GetPowerBarDirection() == Hud::EPowerBarDirection::eDown) {
            fallingFrom = t;
        }
        // The bar also moves up at the very start, so eUp counts as the turn at the bottom only
        // after a fall has been seen. The power must then be exactly 0.05: the fall stops at that
        // floor and does not overshoot it by part of a frame.
        if (fallingFrom && !atBottom && m_Hud.GetPowerBarDirection() == Hud::EPowerBarDirection::eUp) {
            atBottom = t;
            EXPECT_EQ(m_Hud.GetShotPowerFrac(), 0.05f);
        }
    }
    ASSERT_TRUE(atTop && fallingFrom && atBottom);
    const float step = static_cast<float>(d_Step);
    // Climbing from 0 to 1 at 0.8 a second takes 1.25 s. The fall from 1 to 0.05 takes 0.95 / 1.6
    // = 0.59375 s, so the bar drops twice as fast as it climbs.
    EXPECT_NEAR(*atTop, 1.25f, step);
    EXPECT_NEAR(*fallingFrom - *atTop, 1.3f, step);
    EXPECT_NEAR(*atBottom - *fallingFrom, 0.59375f, step);
    // The cue stays fully drawn back once the power has first reached the top.
    EXPECT_EQ(m_Hud.GetCue().GetFloat("PullBack"), 1.0f);
}

TEST_F(HudPersonShotTest, TapsNearABlockingBallOrBelowTheCushionLineAreRefused) {
    // One ball straight behind the cue ball, half-way back; the cushion blocks the lower quarter.
    m_Hud.SetCueingInterferencePoints({Vector2(0.0f, 0.375f)}, 0.25f);
    const Vector2 point = m_Hud.GetInterferencePoints()[0];
    // A point that is not in use reads (0, 0), so a positive x shows that the ball was really
    // placed on the button.
    ASSERT_GT(point.x, 0.0f);
    struct Tap {
        float x;
        float y;
        bool accepted;
    };
    // The blocking point lies below the button's centre; (0.5, 0.2) is on it, (0.5, 0.1) below
    // the cushion line, the upper half clear.
    for (const Tap& tap : {Tap{0.5f, 0.2f, false}, Tap{0.5f, 0.1f, false}, Tap{0.5f, 0.9f, true}}) {
        // Each tap starts from a fresh ball, so the state left by the previous tap cannot decide
        // the result. The interference set before the loop has to survive StartNextBall, or the
        // first two taps would be accepted.
        m_Hud.StartNextBall();
        m_Hud.SetHudMode(EHudMode::eHud_User_Shooting);
        Step();
        // The button itself accepts all three presses. The refusal comes from the display in the
        // next step, and the marker still moves to the refused position.
        ASSERT_TRUE(m_Hud.PressButton(Hud::EButtons::eShoot, tap.x, tap.y));
        Step();
        EXPECT_EQ(m_Hud.GetState() == MyStates::ePowerBarRunning, tap.accepted) << tap.x << "," << tap.y;
        EXPECT_EQ(m_Hud.GetCueBallMarkerYFrac(), tap.y);
    }
}

TEST_F(HudPersonShotTest, AnEmptyInterferenceListClearsThePointsAndTheLineIsCappedAtNinetyPercent) {
    m_Hud.SetCueingInterferencePoints({Vector2(0.0f, 0.375f), Vector2(0.05f, 0.5f)}, 1.0f);
    // Compares the line for 1.0 with the line for 0.9 instead of expecting a number, so the test
    // holds however the display scales the value for the button.
    const float capped = m_Hud.GetCushionDarkenLine();
    m_Hud.SetCueingInterferencePoints({Vector2(0.0f, 0.375f)}, 0.9f);
    EXPECT_FLOAT_EQ(m_Hud.GetCushionDarkenLine(), capped);
    m_Hud.SetCueingInterferencePoints({}, 0.0f);
    for (const Vector2& point : m_Hud.GetInterferencePoints()) {
        EXPECT_EQ(point.x, 0.0f);
        EXPECT_EQ(point.y, 0.0f);
    }
    // Clearing must reach the button's own property too, or it would go on drawing a ball that is
    // no longer in the way.
    EXPECT_EQ(m_Hud.GetShootButton().GetVector("_ObjectBallPoint2").x, 0.0f);
}

TEST_F(HudPersonShotTest, DuringALagTheTipIsAlwaysCentredAcross) {
    m_Hud.StartMatch(3, {2}, 0, true);
    m_Hud.StartLag();
    m_Hud.StartNextBall();
    m_Hud.SetHudMode(EHudMode::eHud_User_Shooting);
    Step();
    ASSERT_TRUE(m_Hud.PressButton(Hud::EButtons::eShoot, 0.9f, 0.6f));
    Step();
    ASSERT_TRUE(m_Hud.PressButton(Hud::EButtons::eShoot));
    const std::optional<std::string> hit = StepUntilPosted("CueBallHit");
    ASSERT_TRUE(hit);
    // The tap at 0.9 across is posted as 0.5 while its height of 0.6 is kept. Only the end of the
    // text is searched, since the power depends on the frames between the taps.
    EXPECT_NE(hit->find(":0.5:0.6"), std::string::npos) << *hit;
}

TEST_F(HudPersonShotTest, TheShootButtonIsGreyedWhileAShotCannotStart) {
    m_Hud.SetHudMode(EHudMode::eHud_User_PlanView);
    Step();
    EXPECT_FALSE(m_Hud.GetShootButton().IsClickable());
    // A greyed button refuses the press outright, unlike a tap near a blocking ball, which the
    // button accepts and the display turns down.
    EXPECT_FALSE(m_Hud.PressButton(Hud::EButtons::eShoot));
    m_Hud.SetHudMode(EHudMode::eHud_User_Shooting);
    Step();
    EXPECT_TRUE(m_Hud.GetShootButton().IsClickable());
}

TEST_F(HudComputerStrikeTest, InAGoldenChalkEscapeTheComputerTapsFirstAndThePersonStrikes) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    SetUpShot(0, false, EHudMode::eHud_User_AISnookerEscape_PreShot);
    // The seat belongs to a person, so its computer search has to be started by hand; the loop
    // below then waits for it as for a computer's seat.
    Seat(0).SnookerEscapeForHumanTrigger(false);
    for (int frame = 0; frame < 1000 && !Seat(0).AIReadyToShoot(); ++frame) {
        Step();
    }
    m_Hud.SetHudMode(EHudMode::eHud_User_AISnookerEscape_Shooting);
    ASSERT_NO_FATAL_FAILURE(StepUntilState(MyStates::ePowerBarRunning));
    // The computer's first tap has fixed the tip at the seat's 0.375, which is why the person's
    // later press changes the power alone.
    EXPECT_EQ(m_Hud.GetCueBallMarkerXFrac(), 0.375f);
    for (int frame = 0; frame < 16; ++frame) {
        Step();
    }
    EXPECT_EQ(m_Hud.GetState(), MyStates::ePowerBarRunning);
    ASSERT_TRUE(m_Hud.PressButton(Hud::EButtons::eShoot));
    const std::optional<std::string> hit = StepUntilPosted("CueBallHit");
    ASSERT_TRUE(hit);
    // The person's own power bar, not the seat's chosen power.
    EXPECT_EQ(*hit, "True:" + NumberText::FormatGeneral(m_Hud.GetShotPowerFrac()) + ":0.375:0.75");
    // Sixteen frames of climbing plus the one that reads the tap give about 17 x 0.0125 = 0.21,
    // far enough below the seat's 0.625 to tell the two powers apart.
    EXPECT_LT(m_Hud.GetShotPowerFrac(), 0.625f);
}

// --- The questions before a shot ---

class HudQuestionTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
        SetUpShot(0, false, EHudMode::eHud_User_Shooting);
        // The aim type eSuccessRequiresChalk is what makes the next tap raise the chalk question
        // instead of starting the power bar.
        m_Hud.SetBallAndPocket(1, Vector3(), Vector3(), {}, GameAI::EPockets::eFootLeft,
                               GameAI::EAutoAimTypes::eSuccessRequiresChalk,
                               Hud::ESetBallAndPocketTypes::eNextBall);
        Step();
    }

    void Tap() {
        ASSERT_TRUE(m_Hud.PressButton(Hud::EButtons::eShoot));
        Step();
    }
};

TEST_F(HudQuestionTest, ContinueAfterTheChalkWarningLetsTheNextTapStartThePowerBar) {
    Tap();
    EXPECT_EQ(m_Hud.GetState(), MyStates::eCueWaitingBeforeHittingCueball);
    EXPECT_EQ(m_Hud.GetCommunicationDataOneShot("CueNotChalked"), "True");
    // The answer takes effect in the next step, not in this call. "Continue" only returns to play
    // and remembers the consent; the tap that raised the question is spent, so the person has to
    // tap again.
    m_Hud.EndWait("Continue");
    Step();
    EXPECT_EQ(m_Hud.GetState(), MyStates::ePlayerPlaying);
    Tap();
    EXPECT_EQ(m_Hud.GetState(), MyStates::ePowerBarRunning);
}

TEST_F(HudQuestionTest, CancelAfterTheChalkWarningAsksAgainAtTheNextTap) {
    Tap();
    // "Cancel" returns to play as well but records no consent, so the same shot raises the
    // question again.
    m_Hud.EndWait("Cancel");
    Step();
    Tap();
    EXPECT_EQ(m_Hud.GetState(), MyStates::eCueWaitingBeforeHittingCueball);
}

TEST_F(HudQuestionTest, TheChalkButtonTakesAFreeChalk) {
    EXPECT_TRUE(m_Hud.IsChalkModeActive());
    ASSERT_TRUE(m_Hud.PressButton(Hud::EButtons::eChalk));
    Step();
    EXPECT_EQ(Seat(0).GetChalkMessage(), "Free");
    EXPECT_EQ(m_Hud.GetNumSilverChalks(), 1);
    EXPECT_FALSE(m_Hud.IsChalkModeActive());
}

// --- Chalk boosts: the five chalks come only with a boost from the wallet ---

class HudChalkBoostTest : public HudFixture {
protected:
    // A shot that needs chalk with no free chalk left, the chalk pressed, and the player's
    // answer "apply a chalk boost".
    void AskAndApply() {
        Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU, GameAI::EGameTypes::e9Ball, -1, true);
        // The zero in braces leaves no free chalk, so the press on the chalk button has to ask
        // about a boost instead of taking a chalk at once.
        m_Hud.StartMatch(3, {0}, 0, false);
        SetUpShot(0, false, EHudMode::eHud_User_Shooting);
        m_Hud.SetBallAndPocket(1, Vector3(), Vector3(), {}, GameAI::EPockets::eFootLeft,
                               GameAI::EAutoAimTypes::eSuccessRequiresChalk,
                               Hud::ESetBallAndPocketTypes::eNextBall);
        Step();
        ASSERT_TRUE(m_Hud.PressButton(Hud::EButtons::eChalk));
        Step();
        ASSERT_EQ(m_Hud.GetCommunicationDataOneShot("ChalkBoost"), "Ask");
        ASSERT_EQ(m_Hud.GetState(), MyStates::eChalkBoost_WaitingForReplyFromApplyQuestion);
        // Writes the controller's reply straight into the field. The next step acts on it and
        // empties it, so a reply is used once.
        m_Hud.m_WaitingForGameControllerReply = "ChalkBoost_Apply";
        Step();
    }
};

TEST_F(HudChalkBoostTest, ABoostFromTheWalletQueuesFiveChalks) {
    // The wallet has to be filled before AskAndApply, which already applies the boost. One of the
    // two boosts is spent and becomes five chalks.
    m_Wallet.ChalkBoostsAdd(2);
    AskAndApply();
    EXPECT_EQ(m_Hud.GetState(), MyStates::ePlayerPlaying);
    EXPECT_EQ(m_Hud.GetBonusChalksToBeApplied(), 5);
    EXPECT_EQ(m_Wallet.ChalkBoostsGetNum(), 1);
    EXPECT_EQ(m_Hud.m_WaitingForGameControllerReply, std::nullopt);
}

TEST_F(HudChalkBoostTest, AWalletWithoutBoostsGrantsNothing) {
    AskAndApply();
    EXPECT_EQ(m_Hud.GetState(), MyStates::ePlayerPlaying);
    // An empty wallet still ends the wait and returns to play; the count stays at zero and does
    // not go negative.
    EXPECT_EQ(m_Hud.GetBonusChalksToBeApplied(), 0);
    EXPECT_EQ(m_Wallet.ChalkBoostsGetNum(), 0);
}

TEST_F(HudChalkBoostTest, BuyNowKeepsWaitingUntilAnotherReply) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU, GameAI::EGameTypes::e9Ball, -1, true);
    m_Hud.StartMatch(3, {0}, 0, false);
    SetUpShot(0, false, EHudMode::eHud_User_Shooting);
    m_Hud.SetBallAndPocket(1, Vector3(), Vector3(), {}, GameAI::EPockets::eFootLeft,
                           GameAI::EAutoAimTypes::eSuccessRequiresChalk,
                           Hud::ESetBallAndPocketTypes::eNextBall);
    Step();
    ASSERT_TRUE(m_Hud.PressButton(Hud::EButtons::eChalk));
    Step();
    // "ChalkBoost_BuyNow" passes the request on to the controller but does not end the wait, so
    // the display still expects a final reply such as "Cancel".
    m_Hud.EndWait("ChalkBoost_BuyNow");
    Step();
    EXPECT_EQ(m_Hud.GetCommunicationDataOneShot("ChalkBoostBuyNow"), "Ask");
    EXPECT_EQ(m_Hud.GetState(), MyStates::eChalkBoost_WaitingForReplyFromApplyQuestion);
    m_Hud.EndWait("Cancel");
    Step();
    EXPECT_EQ(m_Hud.GetState(), MyStates::ePlayerPlaying);
}

// --- The shot clock ---

TEST_F(HudCommandTest, AnExpiredShotClockIsPostedOnEveryStep) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU, GameAI::EGameTypes::e9Ball, 1);
    SetUpShot(0, false, EHudMode::eHud_User_Shooting);
    ASSERT_TRUE(StepUntilPosted("ShotClockExpired", 2.0f));
    // The read inside StepUntilPosted removed the first post, so the entry found after this one
    // step must be a new one.
    Step();
    EXPECT_EQ(m_Hud.GetCommunicationDataOneShot("ShotClockExpired"), "True");
}

TEST_F(HudCommandTest, WithoutAShotClockNothingExpires) {
    Build(EPlayerTypes::eHuman, EPlayerTypes::eCPU);
    SetUpShot(0, false, EHudMode::eHud_User_Shooting);
    // Three seconds is longer than the two within which the clock in the test above must expire,
    // so silence here is not a matter of stopping too early.
    EXPECT_EQ(StepUntilPosted("ShotClockExpired", 3.0f), std::nullopt);
}

}  // namespace
}  // namespace zp::test
