// The player panels: in which visits the name bar's shot clock runs, when it blinks and beeps and
// how it colours, the score bar's nearness to the match end; and the name bar, score bar,
// counters, flashing icon and power bar on their real widgets, copied from the shipped templates.
#include "presentation/hud/hud_panels_fixture.h"

#include "platform/anim/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Transform.h"
#include "presentation/counters/HudCoins.h"
#include "presentation/counters/HudFlashingIcon.h"
#include "presentation/counters/HudLives.h"
#include "presentation/hud/HudPlayerNameAndInfo.h"
#include "presentation/hud/PowerBar.h"
#include "presentation/hud/ScoreBar.h"
#include "simulation/seats/PoolPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace zp {
namespace {

using EModes = HudPlayerNameAndInfo::EModes;
using EPlayerTypes = PoolPlayer::EPlayerTypes;

PoolPlayer::PlayerInfo Info(const std::string& name, int rank, EPlayerTypes type) {
    return PoolPlayer::PlayerInfo(name, 0, rank, type, false, true, 1.0f, false,
                                  PoolPlayer::PlayerInfo::EBreakingSide::Left, PoolPlayer::AbilityInfo());
}

// --- The shot clock, on stand-ins ---

struct VisitCase {
    const char* m_Name;
    bool m_Lag;
    bool m_Break;
    bool m_Online;
    // What the visit turns into after the seat comes to the table.
    std::function<void(HudPlayerNameAndInfo&)> m_Then;
    bool m_AgainstTheClock;
    bool m_Running;
    EModes m_Mode;
    bool m_Runs;
};

TEST(HudPanelsClockTest, TheClockRunsInNormalPushAndBallInHandVisitsAndOnTheBreakOnlyOnline) {
    const auto none = [](HudPlayerNameAndInfo&) {};
    const auto push = [](HudPlayerNameAndInfo& bar) { bar.SetPushShotInProgress(true); };
    const auto ballInHand = [](HudPlayerNameAndInfo& bar) { bar.SetBallInHandActive(true); };
    for (const VisitCase& c : {
             VisitCase{"lag", true, false, false, none, false, true, EModes::eLag, false},
             VisitCase{"lag online", true, false, true, none, false, true, EModes::eLag, false},
             VisitCase{"break", false, true, false, none, false, true, EModes::eBreak, false},
             VisitCase{"break online", false, true, true, none, false, true, EModes::eBreak, true},
             VisitCase{"normal", false, false, false, none, false, true, EModes::eNormal, true},
             VisitCase{"normal, clock stopped", false, false, false, none, false, false, EModes::eNormal, false},
             VisitCase{"push", false, false, false, push, false, true, EModes::ePush, true},
             VisitCase{"ball in hand", false, false, false, ballInHand, false, true, EModes::eBallInHand, true},
             // Ball in hand is not a mode of its own on the break: the break's rule holds.
             VisitCase{"ball in hand on the break", false, true, false, ballInHand, false, true, EModes::eBreak,
                       false},
             // Against the clock the timer runs whether or not the shot's clock was started.
             VisitCase{"against the clock, clock stopped", false, false, false, none, true, false, EModes::eNormal,
                       true},
             VisitCase{"against the clock, lag", true, false, false, none, true, false, EModes::eLag, false},
         }) {
        HudPlayerNameAndInfo bar;
        bar.InitOnLevelLoad(12, c.m_AgainstTheClock, c.m_Online);
        bar.TurnOnOffManually(true);
        bar.PlayerToTheTable(nullptr, c.m_Break, c.m_Lag);
        c.m_Then(bar);
        bar.SetTimeRunning(c.m_Running);
        bar.ProcessTimer(1.0f, 1.0f);
        EXPECT_EQ(bar.GetMode(), c.m_Mode) << c.m_Name;
        EXPECT_EQ(bar.IsModeValidForTimerToActuallyRun(), c.m_Mode != EModes::eLag &&
                                                              (c.m_Mode != EModes::eBreak || c.m_Online))
            << c.m_Name;
        EXPECT_EQ(bar.GetTimeRemainingInSeconds() < 12.0f, c.m_Runs) << c.m_Name;
    }
}

struct ClockTimesCase {
    int m_Seconds;
    bool m_AgainstTheClock;
    // Remaining seconds at the first hidden frame of the blink: 15 % of the clock, or the next
    // odd half second below it.
    float m_BlinkFrom;
    // Remaining seconds at the first beep (5 s, 20 s against the clock, or the whole clock).
    float m_FirstBeep;
};

// The whole clock stepped at 1/64 s: the beeps (remaining seconds at each) and the remaining
// seconds of each frame with whether the bar showed.
struct ClockRun {
    std::vector<float> m_Beeps;
    std::vector<std::pair<float, bool>> m_Shown;
};

ClockRun RunClock(int seconds, bool againstTheClock, float dt) {
    HudPlayerNameAndInfo bar;
    bar.InitOnLevelLoad(seconds, againstTheClock, false);
    bar.TurnOnOffManually(true);
    bar.PlayerToTheTable(nullptr, false, false);
    bar.SetTimeRunning(true);
    ClockRun run;
    float now = 100.0f;
    while (!bar.HasTimeExpired()) {
        now += dt;
        const int beepsBefore = bar.GetNumTimerAlerts();
        bar.ProcessTimer(dt, now);
        if (bar.GetNumTimerAlerts() != beepsBefore) {
            run.m_Beeps.push_back(bar.GetTimeRemainingInSeconds());
        }
        run.m_Shown.emplace_back(bar.GetTimeRemainingInSeconds(), bar.GetFillBar().IsVisible());
    }
    return run;
}

TEST(HudPanelsClockTest, BlinkAndBeepTimes) {
    const float dt = 1.0f / 64.0f;
    for (const ClockTimesCase& c : {ClockTimesCase{12, false, 1.8f, 5.0f}, ClockTimesCase{60, true, 9.0f, 20.0f},
                                    ClockTimesCase{4, false, 0.6f, 4.0f - dt}, ClockTimesCase{30, false, 4.0f, 5.0f}}) {
        SCOPED_TRACE(std::to_string(c.m_Seconds) + (c.m_AgainstTheClock ? " s against the clock" : " s"));
        const ClockRun run = RunClock(c.m_Seconds, c.m_AgainstTheClock, dt);

        // The blink: shown above 15 %, then in half-second phases, hidden in the odd ones, so the
        // last half second shows.
        for (const auto& [remaining, shown] : run.m_Shown) {
            const bool expected = remaining / static_cast<float>(c.m_Seconds) >= 0.15f ||
                                  static_cast<long>(std::floor(remaining * 2.0f)) % 2 == 0;
            ASSERT_EQ(shown, expected) << "at " << remaining << " s";
        }
        float firstHidden = -1.0f;
        for (const auto& [remaining, shown] : run.m_Shown) {
            if (!shown) {
                firstHidden = remaining;
                break;
            }
        }
        EXPECT_NEAR(firstHidden, c.m_BlinkFrom, dt);

        // The beeps: the first once the start is reached, then 0.6 s apart (against the clock
        // remaining / 20 + 0.2 s, so from 1.2 s down to 0.2 s), each on the first frame after its
        // time, and none below 1 % of the clock.
        ASSERT_FALSE(run.m_Beeps.empty());
        EXPECT_NEAR(run.m_Beeps.front(), c.m_FirstBeep, dt);
        for (std::size_t i = 1; i < run.m_Beeps.size(); ++i) {
            const float previous = run.m_Beeps[i - 1];
            const float gap = c.m_AgainstTheClock ? previous / 20.0f + 0.2f : 0.6f;
            EXPECT_GE(previous - run.m_Beeps[i], gap - 1e-3f) << "beep " << i;
            EXPECT_LE(previous - run.m_Beeps[i], gap + dt + 1e-3f) << "beep " << i;
        }
        const float last = run.m_Beeps.back();
        const float lastGap = c.m_AgainstTheClock ? last / 20.0f + 0.2f : 0.6f;
        EXPECT_GE(last, 0.01f * static_cast<float>(c.m_Seconds));
        EXPECT_LT(last - lastGap, 0.01f * static_cast<float>(c.m_Seconds) + dt);
    }
}

struct ColourCase {
    float m_Fill;
    Color m_Colour;
};

TEST(HudPanelsClockTest, TheFillColourBlendsBetweenItsThresholds) {
    // Green, yellow, red at the default thresholds 0.5, 0.25, 0.1.
    for (const ColourCase& c : {ColourCase{0.8f, {0.0f, 1.0f, 0.0f, 1.0f}}, ColourCase{0.5f, {0.0f, 1.0f, 0.0f, 1.0f}},
                                ColourCase{0.375f, {0.5f, 1.0f, 0.0f, 1.0f}}, ColourCase{0.25f, {1.0f, 1.0f, 0.0f, 1.0f}},
                                ColourCase{0.175f, {1.0f, 0.5f, 0.0f, 1.0f}}, ColourCase{0.05f, {1.0f, 0.0f, 0.0f, 1.0f}}}) {
        HudPlayerNameAndInfo bar;
        bar.InitOnLevelLoad(100, false, false);
        bar.TurnOnOffManually(true);
        bar.PlayerToTheTable(nullptr, false, false);
        bar.SetTimeRunning(true);
        bar.ProcessTimer(100.0f * (1.0f - c.m_Fill), 1.0f);
        const Color colour = bar.GetFillBar().GetColour();
        EXPECT_NEAR(bar.GetFillFrac(), c.m_Fill, 1e-5f);
        EXPECT_NEAR(colour.r, c.m_Colour.r, 1e-4f) << c.m_Fill;
        EXPECT_NEAR(colour.g, c.m_Colour.g, 1e-4f) << c.m_Fill;
        EXPECT_NEAR(colour.b, c.m_Colour.b, 1e-4f) << c.m_Fill;
    }
}

struct NearnessCase {
    int m_FirstTo;
    int m_Score;
    float m_Nearness;
};

TEST(HudPanelsScoreTest, NearnessToTheMatchEnd) {
    for (const NearnessCase& c : {NearnessCase{-1, 0, 1.0f}, NearnessCase{-1, 3, 1.0f}, NearnessCase{5, 0, 0.0f},
                                  NearnessCase{5, 2, 0.4f}, NearnessCase{5, 3, 0.6f}, NearnessCase{5, 4, 1.0f},
                                  NearnessCase{1, 0, 1.0f}, NearnessCase{2, 0, 0.0f}, NearnessCase{2, 1, 1.0f}}) {
        ScoreBar bar;
        bar.SetFirstToFrames(c.m_FirstTo);
        bar.SetScore(1, c.m_Score);
        EXPECT_FLOAT_EQ(bar.GetNearnessToMatchEndFrac(1), c.m_Nearness) << c.m_FirstTo << " " << c.m_Score;
    }
}

// --- On the real widgets ---

using HudPanelsWidgetTest = test::HudPanelsFixture;

TEST_F(HudPanelsWidgetTest, TheScoreBarShowsNamesScoresTheTargetAndMedals) {
    SceneObject& object = Place("HudPanelsScoreBar");
    ScoreBar bar;
    ASSERT_EQ(bar.Bind(&object.GetTransform()), 9);
    bar.SetPlayerName(0, "Ann");
    bar.SetPlayerName(1, "Bob");
    bar.SetRank(0, 0);
    bar.SetRank(1, 7);
    bar.SetFirstToFrames(5);
    bar.SetScore(0, 2);
    bar.ScoreInc(1, false);
    bar.TurnOnOffManually(true);
    FramesFor(0.5);
    EXPECT_EQ(ShownText(bar.GetNameText(0)), "Ann");
    EXPECT_EQ(ShownText(bar.GetNameText(1)), "Bob");
    EXPECT_EQ(ShownText(bar.GetScoreText(0)), "2");
    EXPECT_EQ(ShownText(bar.GetScoreText(1)), "1");
    EXPECT_EQ(ShownText(bar.GetSeparator()), "(5)");
    EXPECT_TRUE(Showing(bar.GetScoreText(0)));
    // No medal for rank 0; rank 7 is the seventh of the nine medals.
    EXPECT_FALSE(bar.GetMedal(0).GetTextureText()->IsTurnedOn());
    EXPECT_TRUE(bar.GetMedal(1).GetTextureText()->IsTurnedOn());
    EXPECT_EQ(bar.GetMedal(1).GetTextureText()->m_MeshesToSwapIn.size(), 9u);
    EXPECT_EQ(bar.GetMedal(1).GetMesh(), 6);
    bar.SetFirstToFrames(-1);
    EXPECT_EQ(ShownText(bar.GetSeparator()), ":");
}

TEST_F(HudPanelsWidgetTest, TheSideAtTheTableLightsItsHalfOnceTheBarIsOn) {
    SceneObject& object = Place("HudPanelsScoreBar");
    ScoreBar bar;
    ASSERT_EQ(bar.Bind(&object.GetTransform()), 9);
    auto state = [](const HudWidget& half) {
        return half.GetBoundObject()->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).m_Name;
    };
    auto fade = [](const HudWidget& half) {
        return half.GetRenderer()->GetMaterial()->GetFloat("_Fade");
    };
    // Told while off: nothing yet; shown on the first step after turning on.
    bar.SetPlayerPlaying(1);
    FramesFor(0.5);
    EXPECT_EQ(state(bar.GetBarRight()), "Idle");
    bar.TurnOnOffManually(true);
    bar.Tick(static_cast<float>(d_Step));
    FramesFor(0.5);
    EXPECT_EQ(state(bar.GetBarRight()), "Active");
    EXPECT_EQ(state(bar.GetBarLeft()), "InActive");
    EXPECT_NEAR(fade(bar.GetBarRight()), 1.0f, 1e-4f);
    EXPECT_NEAR(fade(bar.GetBarLeft()), 0.4f, 1e-4f);
    bar.SetPlayerPlaying(0);
    FramesFor(0.5);
    EXPECT_EQ(state(bar.GetBarLeft()), "Active");
    EXPECT_EQ(state(bar.GetBarRight()), "InActive");
}

TEST_F(HudPanelsWidgetTest, TheNameBarCyclesItsTextsAndFillsItsClockBar) {
    SceneObject& object = Place("HudPanelsNameBar");
    PoolPlayer seat(nullptr, nullptr, nullptr);
    PoolPlayer::PlayerInfo info = Info("Cleo", 4, EPlayerTypes::eNetwork);
    seat.InitOnLevelLoad(info);
    HudPlayerNameAndInfo bar;
    ASSERT_EQ(bar.Bind(&object.GetTransform()), 5);
    bar.InitOnLevelLoad(20, false, true);
    bar.TurnOnOffManually(true);
    Frame();
    bar.PlayerToTheTable(&seat, false, false);
    // A watched seat: "Waiting for", the name, "to play", a second each on the two texts in turn.
    EXPECT_EQ(ShownText(bar.GetNameText(0)), "Waiting for");
    EXPECT_TRUE(Showing(bar.GetNameText(0)));
    EXPECT_FALSE(bar.GetNameText(1).GetTextureText()->IsTurnedOn());
    EXPECT_EQ(bar.GetRankMedal().GetMesh(), 3);
    EXPECT_TRUE(bar.GetRankMedal().GetTextureText()->IsTurnedOn());
    FramesFor(0.5);
    bar.ProcessTextChange(Engine::ms_TimeUpdateStartTime);
    EXPECT_EQ(bar.GetTextShown(), "Waiting for");
    FramesFor(0.6);
    bar.ProcessTextChange(Engine::ms_TimeUpdateStartTime);
    EXPECT_EQ(ShownText(bar.GetNameText(1)), "Cleo");
    EXPECT_TRUE(bar.GetNameText(1).GetTextureText()->IsTurnedOn());
    EXPECT_FALSE(bar.GetNameText(0).GetTextureText()->IsTurnedOn());

    // The clock at a quarter: "_FillFrac" on the bar's own material, the colour at yellow.
    bar.SetTimeRunning(true);
    bar.ProcessTimer(15.0f, Engine::ms_TimeUpdateStartTime);
    const TextureText2D3D* fill = bar.GetFillBar().GetTextureText();
    EXPECT_NEAR(fill->GetMeshRenderer()->GetMaterial()->GetFloat("_FillFrac"), 0.25f, 1e-5f);
    const Color colour = fill->GetColour();
    EXPECT_NEAR(colour.r, 1.0f, 1e-4f);
    EXPECT_NEAR(colour.g, 1.0f, 1e-4f);
    EXPECT_NEAR(colour.b, 0.0f, 1e-4f);

    // Off: the medal and both texts go, so nothing of the cycle stays on the screen.
    bar.TurnOnOffManually(false);
    FramesFor(0.5);
    EXPECT_FALSE(bar.GetNameText(0).GetTextureText()->IsTurnedOn());
    EXPECT_FALSE(bar.GetNameText(1).GetTextureText()->IsTurnedOn());
    EXPECT_FALSE(bar.GetRankMedal().GetTextureText()->IsTurnedOn());
}

TEST_F(HudPanelsWidgetTest, TheClockBeepsThroughTheSoundService) {
    SceneObject& object = Place("HudPanelsNameBar");
    HudPlayerNameAndInfo bar;
    bar.Bind(&object.GetTransform());
    bar.InitOnLevelLoad(6, false, false);
    bar.TurnOnOffManually(true);
    bar.PlayerToTheTable(nullptr, false, false);
    bar.SetTimeRunning(true);
    // 2 s of a 6 s clock: from 5 s remaining a beep at once, then every 0.6 s: 5, 4.4.
    for (int i = 0; i < 200; ++i) {
        Frame();
        bar.ProcessTimer(static_cast<float>(d_Step), Engine::ms_TimeUpdateStartTime);
    }
    Frame();
    std::vector<std::string> beeps;
    for (const std::string& played : SoundsPlayed()) {
        if (played == "Beep") {
            beeps.push_back(played);
        }
    }
    EXPECT_EQ(beeps.size(), 2u);
    EXPECT_EQ(bar.GetNumTimerAlerts(), 2);
}

TEST_F(HudPanelsWidgetTest, ALongNameIsShortenedToTheBarsWidth) {
    SceneObject& object = Place("HudPanelsScoreBar");
    ScoreBar bar;
    bar.m_PlayerNameMaxWidthScreenFrac = 0.05f;
    bar.Bind(&object.GetTransform());
    const std::string longName = "Maximilian Alexander Bartholomew";
    bar.SetPlayerName(0, longName);
    const std::string shown = ShownText(bar.GetNameText(0));
    EXPECT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), longName.size()) << shown;

    ScoreBar wide;
    wide.Bind(&Place("HudPanelsScoreBar").GetTransform());
    wide.SetPlayerName(0, "Ann Lee");
    EXPECT_EQ(ShownText(wide.GetNameText(0)), "Ann Lee");
}

TEST_F(HudPanelsWidgetTest, TheCountersShowTheirNumbers) {
    HudCoins* coins = Place("HudPanelsCoins").GetComponent<HudCoins>();
    ASSERT_NE(coins, nullptr);
    coins->InitOnLevelLoad(120);
    coins->SetEnable(true);
    coins->TurnOnOffManually(true);
    coins->SetVisible(true);
    coins->SetNumCoins(70);
    FramesFor(2.0);
    const TextureText2D3D* count = coins->m_MainTextTT.Get();
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetText().value_or(""), "70");
    EXPECT_TRUE(count->IsTurnedOn() && count->GetVisible());
    // Not enabled: it never turns on.
    coins->TurnOnOffManually(false);
    coins->SetEnable(false);
    coins->TurnOnOffManually(true);
    EXPECT_FALSE(count->IsTurnedOn());

    HudLives* lives = Place("HudPanelsLives").GetComponent<HudLives>();
    ASSERT_NE(lives, nullptr);
    const auto iconsOn = [lives] {
        int on = 0;
        for (const Handle<TextureText2D3D>& icon : lives->m_LivesTTs) {
            on += icon.Get() != nullptr && icon->IsTurnedOn() ? 1 : 0;
        }
        return on;
    };
    lives->InitOnLevelLoad(2, 1);
    lives->TurnOnOffManually(true);
    EXPECT_EQ(iconsOn(), 1);
    EXPECT_EQ(lives->ReduceLives(), 0);
    EXPECT_EQ(iconsOn(), 0);
    EXPECT_EQ(lives->ReduceLives(), -1);
    lives->Reset();
    EXPECT_EQ(iconsOn(), 2);
}

TEST_F(HudPanelsWidgetTest, TheFlashingIconStartsAndStopsAfterItGoesOff) {
    SceneObject& object = Place("HudPanelsBallInHandIcon");
    HudFlashingIcon* icon = object.GetComponent<HudFlashingIcon>();
    ASSERT_NE(icon, nullptr);
    ASSERT_FALSE(icon->GetTextureTexts().empty());
    const TextureText2D3D* widget = icon->GetTextureTexts().front();
    icon->TurnOnOffManually(true);
    FramesFor(0.5);
    EXPECT_TRUE(widget->IsTurnedOn());
    EXPECT_EQ(object.GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).m_Name, "On");
    icon->TurnOnOffManually(false);
    // Fading out while its stop waits.
    FramesFor(0.2);
    EXPECT_FALSE(widget->IsTurnedOn());
    EXPECT_FALSE(widget->IsCompletelyOff());
    EXPECT_TRUE(icon->IsStopPending());
    FramesFor(0.15);
    EXPECT_TRUE(widget->IsCompletelyOff());
    EXPECT_FALSE(icon->IsStopPending());
    EXPECT_NE(object.GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).m_Name, "On");
}

TEST_F(HudPanelsWidgetTest, ThePowerBarShowsAfterItsTurnOnAndKeepsShowingWhileGoingOff) {
    SceneObject& object = Place("HudPanelsPowerBar");
    PowerBar* bar = object.GetComponent<PowerBar>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetBackgroundRenderer(), nullptr);
    EXPECT_FALSE(bar->GetBarRenderer()->IsEnabled());
    EXPECT_FALSE(bar->GetBackgroundRenderer()->IsEnabled());

    bar->SetPowerFrac(0.75f);
    bar->TurnOnOffManually(true);
    // Turning on forgets the power but leaves the material's value alone.
    EXPECT_EQ(bar->GetPowerFrac(), 0.0f);
    EXPECT_FLOAT_EQ(bar->GetBarRenderer()->GetMaterial()->GetFloat("_Power"), 0.75f);
    EXPECT_FALSE(bar->IsShowing());
    Frames(2);
    EXPECT_TRUE(bar->IsShowing());
    bar->SetPowerFrac(0.3f);
    EXPECT_FLOAT_EQ(bar->GetBarRenderer()->GetMaterial()->GetFloat("_Power"), 0.3f);

    bar->TurnOnOffManually(false);
    FramesFor(0.38);
    EXPECT_TRUE(bar->IsShowing());
    FramesFor(0.05);
    EXPECT_FALSE(bar->IsShowing());
    EXPECT_FALSE(bar->GetBackgroundRenderer()->IsEnabled());

    // On again while going off: the going-off is dropped and it stays on.
    bar->TurnOnOffManually(true);
    Frames(2);
    bar->TurnOnOffManually(false);
    Frames(2);
    bar->TurnOnOffManually(true);
    FramesFor(0.6);
    EXPECT_TRUE(bar->IsShowing());
}

}  // namespace
}  // namespace zp
