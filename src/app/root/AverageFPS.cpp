/*
 * Keeps the frame durations in a ring with a running total, so a tick swaps the oldest sample for
 * the new one instead of summing the whole ring.
 */
#include "app/root/AverageFPS.h"

namespace zp {

void AverageFPS::Tick(float deltaTimeInSeconds) {
    if (!m_IsStarted) {
        return;
    }
    m_TimeSinceStartInSeconds += deltaTimeInSeconds;
    m_AverageTotal -= m_AverageList[static_cast<std::size_t>(m_AverageListUpdateIndex)];
    m_AverageList[static_cast<std::size_t>(m_AverageListUpdateIndex)] = deltaTimeInSeconds;
    if (m_AverageListUpdateIndex == d_NumAverages - 1) {
        m_IsValid = true;
        m_AverageListUpdateIndex = 0;
    } else {
        ++m_AverageListUpdateIndex;
    }
    m_AverageTotal += deltaTimeInSeconds;
    // The factor is 1/64: a total of 1.28 s gives 0.02 s.
    m_AverageDeltaTimeInSeconds = m_AverageTotal * 0.015625f;
}

}  // namespace zp
