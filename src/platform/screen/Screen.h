// The display as the game sees it: size in pixels, dots per inch, refresh rate (a ratio, as
// displays report 59.94 Hz as 60000/1001), and the frame-pacing settings the game asks for
// (target frame rate, vertical sync count, sleep time-out). Headless runs set the display
// facts themselves; a real backend will set them from the window. Process-wide, main thread.
#pragma once

#include <cstdint>

namespace zp {

class Screen {
public:
    struct RefreshRate {
        std::uint32_t m_Numerator = 60;
        std::uint32_t m_Denominator = 1;
        // Hertz; infinite or NaN when the denominator is 0, as a broken display may report.
        double GetValue() const;
    };

    // Sleep time-out values with a meaning of their own; others are seconds.
    static constexpr int d_SleepTimeoutNeverSleep = -1;
    static constexpr int d_SleepTimeoutSystemSetting = -2;
    // Target frame rate meaning "the platform's default" (pace at the display's refresh rate).
    static constexpr int d_TargetFrameRatePlatformDefault = -1;

    static constexpr int d_DefaultWidth = 1920;
    static constexpr int d_DefaultHeight = 1080;
    static constexpr float d_DefaultDpi = 160.0f;

    // Restores the headless defaults: 1920 × 1080, 160 dpi, 60/1 Hz, platform-default frame
    // rate, vsync 1, system sleep setting.
    static void ResetToDefaults();

    static int GetWidth() { return ms_Width; }
    static int GetHeight() { return ms_Height; }
    // Negative sizes are taken as 0 (an unknown size).
    static void SetResolution(int width, int height);
    static float GetDpi() { return ms_Dpi; }
    static void SetDpi(float dpi);
    static RefreshRate GetRefreshRate() { return ms_RefreshRate; }
    static void SetRefreshRate(RefreshRate rate) { ms_RefreshRate = rate; }

    static int GetTargetFrameRate() { return ms_TargetFrameRate; }
    static void SetTargetFrameRate(int framesPerSecond) { ms_TargetFrameRate = framesPerSecond; }
    static int GetVSyncCount() { return ms_VSyncCount; }
    // 0 switches vertical sync off; n > 0 paces one frame every n refreshes.
    static void SetVSyncCount(int count) { ms_VSyncCount = count < 0 ? 0 : count; }
    static int GetSleepTimeout() { return ms_SleepTimeout; }
    static void SetSleepTimeout(int timeout) { ms_SleepTimeout = timeout; }

    // The frames per second the frame loop paces a real-time run at: refresh / vsync count
    // when vsync is on, else the target frame rate when positive, else the refresh rate.
    // Never below 1: a refresh rate that is not a positive number counts as 60.
    static double GetPacingFrameRate();

private:
    static int ms_Width;
    static int ms_Height;
    static float ms_Dpi;
    static RefreshRate ms_RefreshRate;
    static int ms_TargetFrameRate;
    static int ms_VSyncCount;
    static int ms_SleepTimeout;
};

}  // namespace zp
