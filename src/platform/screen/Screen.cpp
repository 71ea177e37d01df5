/*
 * Keeps the display facts and pacing settings as process-wide values and works out the frame rate
 * from them. The refresh rate is stored unchecked, so GetPacingFrameRate is where an unusable one
 * is replaced.
 */
#include "platform/screen/Screen.h"

#include <cmath>

namespace zp {

int Screen::ms_Width = Screen::d_DefaultWidth;
int Screen::ms_Height = Screen::d_DefaultHeight;
float Screen::ms_Dpi = Screen::d_DefaultDpi;
Screen::RefreshRate Screen::ms_RefreshRate{};
int Screen::ms_TargetFrameRate = Screen::d_TargetFrameRatePlatformDefault;
int Screen::ms_VSyncCount = 1;
int Screen::ms_SleepTimeout = Screen::d_SleepTimeoutSystemSetting;

double Screen::RefreshRate::GetValue() const {
    return static_cast<double>(m_Numerator) / static_cast<double>(m_Denominator);
}

void Screen::ResetToDefaults() {
    ms_Width = d_DefaultWidth;
    ms_Height = d_DefaultHeight;
    ms_Dpi = d_DefaultDpi;
    ms_RefreshRate = RefreshRate{};
    ms_TargetFrameRate = d_TargetFrameRatePlatformDefault;
    ms_VSyncCount = 1;
    ms_SleepTimeout = d_SleepTimeoutSystemSetting;
}

void Screen::SetResolution(int width, int height) {
    ms_Width = width < 0 ? 0 : width;
    ms_Height = height < 0 ? 0 : height;
}

void Screen::SetDpi(float dpi) {
    // NaN and infinity become 0, as zero and negative values do.
    ms_Dpi = std::isfinite(dpi) && dpi > 0.0f ? dpi : 0.0f;
}

double Screen::GetPacingFrameRate() {
    double refresh = ms_RefreshRate.GetValue();
    if (!std::isfinite(refresh) || refresh <= 0.0) {
        refresh = 60.0;
    }
    double rate = refresh;
    // Vertical sync outranks the target: at 60 Hz with a count of 2 the rate is 30, even with a
    // target of 120.
    if (ms_VSyncCount > 0) {
        rate = refresh / static_cast<double>(ms_VSyncCount);
    } else if (ms_TargetFrameRate > 0) {
        rate = static_cast<double>(ms_TargetFrameRate);
    }
    // 60 Hz with a count of 100 would give 0.6, which is raised to 1.
    return rate < 1.0 ? 1.0 : rate;
}

}  // namespace zp
