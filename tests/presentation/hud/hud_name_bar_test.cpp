// The name bar's shot clock: in which visits it runs, when it blinks and beeps, and when it
// reports expiry; and its text cycle for a seat playing here or watched from here.
#include "presentation/hud/HudPlayerNameAndInfo.h"

#include "simulation/seats/PoolPlayer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zp {
namespace {

using EModes = HudPlayerNameAndInfo::EModes;

struct ClockCase {
    const char* m_Name;
    bool m_Lag;
    bool m_Break;
    bool m_Online;
    bool m_Runs;
};

TEST(HudNameBarTest, TheClockRunsInNormalVisitsAndOnTheBreakOnlyOnline) {
    for (const ClockCase& c :
         {ClockCase{"lag", true, false, false, false}, ClockCase{"break offline", false, true, false, false},
          ClockCase{"break online", false, true, true, true},
          ClockCase{"normal visit", false, false, false, true}}) {
        HudPlayerNameAndInfo bar;
        bar.InitOnLevelLoad(12, false, c.m_Online);
        bar.TurnOnOffManually(true);
        bar.PlayerToTheTable(nullptr, c.m_Break, c.m_Lag);
        bar.SetTimeRunning(true);
        bar.ProcessTimer(1.0f, 1.0f);
        EXPECT_EQ(bar.GetTimeRemainingInSeconds() < 12.0f, c.m_Runs) << c.m_Name;
    }
}

TEST(HudNameBarTest, ATwelveSecondClockBlinksFromOnePointEightAndBeepsFromFiveSeconds) {
    HudPlayerNameAndInfo bar;
    bar.InitOnLevelLoad(12, false, false);
    bar.TurnOnOffManually(true);
    bar.PlayerToTheTable(nullptr, false, false);
    bar.SetTimeRunning(true);
    const float dt = 1.0f / 64.0f;
    float now = 0.0f;
    float firstHidden = -1.0f;
    int beepsAtTwoSeconds = 0;
    while (!bar.HasTimeExpired()) {
        now += dt;
        bar.ProcessTimer(dt, now);
        if (firstHidden < 0.0f && !bar.GetFillBar().IsVisible()) {
            firstHidden = bar.GetTimeRemainingInSeconds();
        }
        if (beepsAtTwoSeconds == 0 && bar.GetTimeRemainingInSeconds() <= 2.0f) {
            beepsAtTwoSeconds = bar.GetNumTimerAlerts();
        }
    }
    // 15 % of 12 s: below it the bar is hidden in every odd half-second, the first of which
    // starts there.
    EXPECT_NEAR(firstHidden, 1.8f, dt);
    // From 5 s remaining one beep every 0.6 s: 5, 4.4, 3.8, 3.2, 2.6 (and 2.0 at the edge).
    EXPECT_GE(beepsAtTwoSeconds, 5);
    EXPECT_LE(beepsAtTwoSeconds, 6);
    EXPECT_LT(bar.GetTimeRemainingInSeconds(), 0.01f);
}

TEST(HudNameBarTest, WithoutAClockNothingRunsOrExpires) {
    HudPlayerNameAndInfo bar;
    bar.InitOnLevelLoad(-1, false, false);
    bar.TurnOnOffManually(true);
    bar.PlayerToTheTable(nullptr, false, false);
    bar.SetTimeRunning(true);
    bar.ProcessTimer(30.0f, 30.0f);
    EXPECT_FALSE(bar.HasTimeExpired());
    EXPECT_EQ(bar.GetTimeRemainingFrac(), 1.0f);
    EXPECT_FALSE(bar.GetFillBar().IsOn());
}

TEST(HudNameBarTest, AWatchedSeatIsShownAsWaitingFor) {
    PoolPlayer::PlayerInfo info("Cleo", 1, 4, PoolPlayer::EPlayerTypes::eNetwork, false, true, 1.0f, false,
                                PoolPlayer::PlayerInfo::EBreakingSide::Left, PoolPlayer::AbilityInfo());
    PoolPlayer seat(nullptr, nullptr, nullptr);
    seat.InitOnLevelLoad(info);
    HudPlayerNameAndInfo bar;
    bar.InitOnLevelLoad(-1, false, true);
    bar.TurnOnOffManually(true);
    bar.PlayerToTheTable(&seat, true, false);
    ASSERT_EQ(bar.GetTextCycle().size(), 3u);
    EXPECT_EQ(bar.GetTextCycle()[0].Text, "Waiting for");
    EXPECT_EQ(bar.GetTextCycle()[1].Text, "Cleo");
    EXPECT_EQ(bar.GetTextCycle()[2].Text, "to Break");
    EXPECT_EQ(bar.GetTextShown(), "Waiting for");
    bar.ProcessTextChange(1.5f);
    EXPECT_EQ(bar.GetTextShown(), "Cleo");
    EXPECT_EQ(bar.GetRankMedal().GetMesh(), 3);
}

}  // namespace
}  // namespace zp
