/*
 * Turns the installed clock's readings into per-frame game and real time. BeginFrame takes one
 * sample and derives the frame's deltas from its distance to the previous one; Reset takes the
 * first sample. A RealClock is made on demand if none was installed.
 */
#include "platform/time/Time.h"

#include "platform/time/RealClock.h"

#include <algorithm>
#include <cmath>

namespace zp {

std::unique_ptr<Clock> Time::ms_Clock;
double Time::ms_Time = 0.0;
double Time::ms_DeltaTime = 0.0;
double Time::ms_UnscaledTime = 0.0;
double Time::ms_UnscaledDeltaTime = 0.0;
double Time::ms_FrameStartRealtime = 0.0;
double Time::ms_MaximumDeltaTime = Time::d_DefaultMaximumDeltaTime;
double Time::ms_TimeScale = 1.0;
int Time::ms_FrameCount = 0;

void Time::Reset(std::unique_ptr<Clock> clock) {
    ms_Clock = clock ? std::move(clock) : std::make_unique<RealClock>();
    ms_Time = 0.0;
    ms_DeltaTime = 0.0;
    ms_UnscaledTime = 0.0;
    ms_UnscaledDeltaTime = 0.0;
    // Sampled, not zeroed, so time the clock had already run is left out of the first delta.
    ms_FrameStartRealtime = ms_Clock->Now();
    ms_MaximumDeltaTime = d_DefaultMaximumDeltaTime;
    ms_TimeScale = 1.0;
    ms_FrameCount = 0;
}

const Clock& Time::GetClock() {
    if (!ms_Clock) {
        Reset();
    }
    return *ms_Clock;
}

double Time::GetRealtimeSinceStartupAsDouble() {
    return GetClock().Now();
}

void Time::BeginFrame() {
    if (!ms_Clock) {
        Reset();
    }
    ms_Clock->OnFrameBegin();
    double now = ms_Clock->Now();
    double raw = std::max(0.0, now - ms_FrameStartRealtime);
    ms_FrameStartRealtime = now;
    ms_UnscaledDeltaTime = raw;
    ms_UnscaledTime += raw;
    // Capped before scaling: a 2 s hitch with cap 1/3 and scale 0.5 adds 1/6 s of game time, while
    // unscaled time gains the full 2 s.
    ms_DeltaTime = std::min(raw, ms_MaximumDeltaTime) * ms_TimeScale;
    ms_Time += ms_DeltaTime;
    ++ms_FrameCount;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f) {
        ms_MaximumDeltaTime = static_cast<double>(seconds);
    }
}

void Time::SetTimeScale(float scale) {
    // NaN and infinity also become 0, which stops game time.
    ms_TimeScale = std::isfinite(scale) && scale > 0.0f ? static_cast<double>(scale) : 0.0;
}

}  // namespace zp
