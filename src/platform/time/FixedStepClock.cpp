#include "platform/time/FixedStepClock.h"

#include <cmath>

namespace zp {

FixedStepClock::FixedStepClock(double stepSeconds)
    : m_Step(std::isfinite(stepSeconds) && stepSeconds > 0.0 ? stepSeconds : 1.0 / 60.0) {}

// A product, not a running sum, so frame k reads the same value however long the run is.
double FixedStepClock::Now() const {
    return static_cast<double>(m_Steps) * m_Step + m_Skipped;
}

void FixedStepClock::Skip(double seconds) {
    if (std::isfinite(seconds) && seconds > 0.0) {
        m_Skipped += seconds;
    }
}

}  // namespace zp
