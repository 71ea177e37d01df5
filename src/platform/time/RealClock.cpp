/*
 * Measures seconds from a steady_clock start point, so system time changes do not affect it.
 */
#include "platform/time/RealClock.h"

namespace zp {

RealClock::RealClock() : m_Start(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
}

}  // namespace zp
