// The source of "real" seconds behind the frame clock (Time). A RealClock reads the wall
// clock; a FixedStepClock moves by one step per frame so headless runs and tests are exact.
// Owned by Time (installed with Time::Reset); nothing else keeps one.
#pragma once

namespace zp {

class Clock {
public:
    virtual ~Clock() = default;

    // Seconds since the clock was made. Monotonic; may change within a frame (real clock).
    virtual double Now() const = 0;
    // Called once at the start of every frame, before Now() is sampled for that frame.
    virtual void OnFrameBegin() {}
    // True when Now() follows the wall clock, so the frame loop must pace itself.
    virtual bool IsRealTime() const = 0;
};

}  // namespace zp
