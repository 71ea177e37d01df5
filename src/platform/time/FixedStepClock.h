// A Clock that advances by exactly one step at the start of every frame and stands still
// in between: frame k (1-based) reads k × step. Tests and headless runs use it so that the
// same run gives the same times. Owned by Time.
#pragma once

#include "platform/time/Clock.h"

#include <cstdint>

namespace zp {

class FixedStepClock : public Clock {
public:
    // A step that is not a positive finite number is replaced by 1/60 s.
    explicit FixedStepClock(double stepSeconds);

    double Now() const override;
    void OnFrameBegin() override { ++m_Steps; }
    bool IsRealTime() const override { return false; }

    double GetStep() const { return m_Step; }
    // Moves the clock on without a frame, e.g. to model a long pause between frames.
    void Skip(double seconds);

private:
    double m_Step;
    std::int64_t m_Steps = 0;
    double m_Skipped = 0.0;
};

}  // namespace zp
