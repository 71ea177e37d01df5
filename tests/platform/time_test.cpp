// The frame clock on a fixed step and the display's pacing settings.
#include "platform/time/Time.h"
#include "platform/screen/Screen.h"
#include "platform/time/FixedStepClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace zp {
namespace {

// Drives the static frame clock with a fixed step and checks game time against real time, then
// checks how the static screen settings combine into one pacing rate. Time takes over the clock,
// and BeginFrame moves everything forward by one reading of it. The step of 0.125 is exact in
// binary, so the sums can be compared with plain equality. Both Time and Screen outlive a test,
// which is why each fixture resets its own in TearDown.
class FrameClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto clock = std::make_unique<FixedStepClock>(0.125);
        // Taken before the move, because the unique pointer is empty afterwards. It may be used
        // only while Time still holds this clock.
        m_Clock = clock.get();
        Time::Reset(std::move(clock));
    }
    void TearDown() override { Time::Reset(); }

    FixedStepClock* m_Clock = nullptr;
};

TEST_F(FrameClockTest, EachFrameAdvancesByOneStep) {
    EXPECT_EQ(Time::GetFrameCount(), 0);
    EXPECT_EQ(Time::GetTimeAsDouble(), 0.0);
    for (int frame = 1; frame <= 8; ++frame) {
        Time::BeginFrame();
        EXPECT_EQ(Time::GetFrameCount(), frame);
        EXPECT_EQ(Time::GetDeltaTime(), 0.125f);
        EXPECT_EQ(Time::GetTimeAsDouble(), 0.125 * frame);
        EXPECT_EQ(Time::GetRealtimeSinceStartupAsDouble(), 0.125 * frame);
    }
}

TEST_F(FrameClockTest, LongFrameIsCappedInGameTimeButNotInRealTime) {
    Time::BeginFrame();
    Time::SetMaximumDeltaTime(0.25f);
    // The next frame is 2 + 0.125 = 2.125 s long. Game time gets the cap of 0.25 and reaches
    // 0.375, while real time reaches 0.125 + 2.125 = 2.25.
    m_Clock->Skip(2.0);  // a stall of two seconds before the next frame
    Time::BeginFrame();
    EXPECT_EQ(Time::GetDeltaTime(), 0.25f);
    EXPECT_EQ(Time::GetTimeAsDouble(), 0.125 + 0.25);
    EXPECT_EQ(Time::GetUnscaledDeltaTime(), 2.125f);
    EXPECT_EQ(Time::GetRealtimeSinceStartupAsDouble(), 2.25);
}

TEST_F(FrameClockTest, TimeScaleStopsOrSlowsGameTimeOnly) {
    Time::SetTimeScale(0.5f);
    Time::BeginFrame();
    EXPECT_EQ(Time::GetDeltaTime(), 0.0625f);
    EXPECT_EQ(Time::GetUnscaledDeltaTime(), 0.125f);
    // At scale 0 game time stays at the 0.0625 of the first frame, and unscaled time goes on to
    // 0.25.
    Time::SetTimeScale(0.0f);
    Time::BeginFrame();
    EXPECT_EQ(Time::GetDeltaTime(), 0.0f);
    EXPECT_EQ(Time::GetTime(), 0.0625f);
    EXPECT_EQ(Time::GetUnscaledTime(), 0.25f);
    // A negative scale is clamped to 0, so game time cannot run backwards.
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::GetTimeScale(), 0.0f);
}

TEST_F(FrameClockTest, InvalidSettingsAreIgnored) {
    // Zero and NaN leave the default cap of a third of a second in place.
    Time::SetMaximumDeltaTime(0.0f);
    EXPECT_FLOAT_EQ(Time::GetMaximumDeltaTime(), 1.0f / 3.0f);
    Time::SetMaximumDeltaTime(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(Time::GetMaximumDeltaTime(), 1.0f / 3.0f);
    FixedStepClock broken(0.0);
    EXPECT_DOUBLE_EQ(broken.GetStep(), 1.0 / 60.0);
}

TEST_F(FrameClockTest, ManyFramesDoNotDrift) {
    // Replaces the fixture's clock, so m_Clock must not be used from here on. A step of 1/240 is
    // not exact in binary, and 14400 of them must still add up to 60 s.
    Time::Reset(std::make_unique<FixedStepClock>(1.0 / 240.0));
    for (int i = 0; i < 240 * 60; ++i) {
        Time::BeginFrame();
    }
    EXPECT_NEAR(Time::GetRealtimeSinceStartupAsDouble(), 60.0, 1e-9);
}

class ScreenTest : public ::testing::Test {
protected:
    void TearDown() override { Screen::ResetToDefaults(); }
};

TEST_F(ScreenTest, PacingFollowsVSyncThenTargetThenRefresh) {
    struct Case {
        Screen::RefreshRate m_Refresh;
        int m_VSync;
        int m_Target;
        double m_Expected;
    };
    // With vsync on, the refresh rate is divided by the count: 120 / 2 = 60. With it off, a
    // positive target is used, and -1 falls back to the refresh rate.
    const Case cases[] = {
        {{60000, 1001}, 1, 30, 60000.0 / 1001.0},  // vsync wins over the target
        {{120, 1}, 2, -1, 60.0},
        {{144, 1}, 0, 90, 90.0},
        {{144, 1}, 0, -1, 144.0},
        {{60, 0}, 0, -1, 60.0},  // a broken refresh report counts as 60 Hz
        {{0, 1}, 1, -1, 60.0},
    };
    for (const Case& c : cases) {
        Screen::SetRefreshRate(c.m_Refresh);
        Screen::SetVSyncCount(c.m_VSync);
        Screen::SetTargetFrameRate(c.m_Target);
        EXPECT_DOUBLE_EQ(Screen::GetPacingFrameRate(), c.m_Expected)
            << c.m_Refresh.m_Numerator << "/" << c.m_Refresh.m_Denominator << " vsync " << c.m_VSync;
    }
}

TEST_F(ScreenTest, RefreshRateIsARatio) {
    Screen::SetRefreshRate({60000, 1001});
    EXPECT_NEAR(Screen::GetRefreshRate().GetValue(), 59.94, 0.001);
    // The ratio itself is reported as set; only the pacing rate replaces it with 60.
    Screen::SetRefreshRate({60, 0});
    EXPECT_FALSE(std::isfinite(Screen::GetRefreshRate().GetValue()));
}

TEST_F(ScreenTest, HeadlessSettingsAreKeptAndReset) {
    Screen::SetResolution(800, -5);
    Screen::SetDpi(326.0f);
    Screen::SetSleepTimeout(Screen::d_SleepTimeoutNeverSleep);
    // Negative counts and sizes are stored as 0.
    Screen::SetVSyncCount(-2);
    EXPECT_EQ(Screen::GetWidth(), 800);
    EXPECT_EQ(Screen::GetHeight(), 0);
    EXPECT_EQ(Screen::GetDpi(), 326.0f);
    EXPECT_EQ(Screen::GetSleepTimeout(), -1);
    EXPECT_EQ(Screen::GetVSyncCount(), 0);
    Screen::ResetToDefaults();
    EXPECT_EQ(Screen::GetWidth(), 1920);
    EXPECT_EQ(Screen::GetHeight(), 1080);
    EXPECT_EQ(Screen::GetTargetFrameRate(), -1);
}

}  // namespace
}  // namespace zp
