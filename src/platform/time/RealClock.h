// A Clock on std::chrono::steady_clock: seconds since construction, read live.
// Used by interactive and real-time headless runs; owned by Time.
#pragma once

#include "platform/time/Clock.h"

#include <chrono>

namespace zp {

class RealClock : public Clock {
public:
    RealClock();

    double Now() const override;
    bool IsRealTime() const override { return true; }

private:
    std::chrono::steady_clock::time_point m_Start;
};

}  // namespace zp
