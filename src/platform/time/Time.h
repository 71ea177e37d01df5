// The frame clock of the process, read by everything that runs in the frame loop.
// Contract: BeginFrame() is called once at the start of every frame by the frame loop; it
// advances the installed Clock, and from then until the next frame the game time, delta and
// frame count are constant. Game time advances by the delta, which is the real time since the
// previous frame capped at the maximum delta and multiplied by the time scale; unscaled time
// and real time follow the clock uncapped. Frame 1 is the first frame; 0 means none has run.
// Main thread only. Time owns its Clock; Reset() installs a new one and zeroes every value.
#pragma once

#include "platform/time/Clock.h"

#include <memory>

namespace zp {

class Time {
public:
    static constexpr double d_DefaultMaximumDeltaTime = 1.0 / 3.0;

    // Installs a clock (a RealClock when none is given) and zeroes every value.
    static void Reset(std::unique_ptr<Clock> clock = nullptr);
    // Starts a frame: advances the clock, samples it and updates every value below.
    static void BeginFrame();

    // Game time in seconds at the start of this frame (sum of the frame deltas).
    static float GetTime() { return static_cast<float>(ms_Time); }
    static double GetTimeAsDouble() { return ms_Time; }
    // The duration of this frame in game seconds (capped, scaled).
    static float GetDeltaTime() { return static_cast<float>(ms_DeltaTime); }
    // Unscaled, uncapped counterparts.
    static float GetUnscaledTime() { return static_cast<float>(ms_UnscaledTime); }
    static double GetUnscaledTimeAsDouble() { return ms_UnscaledTime; }
    static float GetUnscaledDeltaTime() { return static_cast<float>(ms_UnscaledDeltaTime); }
    // Real seconds since Reset, read from the clock now (it moves within a frame on a real clock).
    static float GetRealtimeSinceStartup() { return static_cast<float>(GetRealtimeSinceStartupAsDouble()); }
    static double GetRealtimeSinceStartupAsDouble();
    // Real seconds since Reset, as sampled at the start of this frame.
    static double GetFrameStartRealtime() { return ms_FrameStartRealtime; }
    // Number of frames begun since Reset.
    static int GetFrameCount() { return ms_FrameCount; }

    // The cap on one frame's game delta; values that are not positive are ignored.
    static float GetMaximumDeltaTime() { return static_cast<float>(ms_MaximumDeltaTime); }
    static void SetMaximumDeltaTime(float seconds);
    // Multiplies the game delta; 0 stops game time. Negative values are taken as 0.
    static float GetTimeScale() { return static_cast<float>(ms_TimeScale); }
    static void SetTimeScale(float scale);

    static const Clock& GetClock();
    static bool IsRealTimeClock() { return GetClock().IsRealTime(); }

private:
    static std::unique_ptr<Clock> ms_Clock;
    static double ms_Time;
    static double ms_DeltaTime;
    static double ms_UnscaledTime;
    static double ms_UnscaledDeltaTime;
    static double ms_FrameStartRealtime;
    static double ms_MaximumDeltaTime;
    static double ms_TimeScale;
    static int ms_FrameCount;
};

}  // namespace zp
