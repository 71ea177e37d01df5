// A moving average of the last 64 frame durations. The engine root may own one and tick it once per frame
// with the frame's duration; it samples only while started.
#pragma once

#include <array>

namespace zp {

class AverageFPS {
public:
    static constexpr int d_NumAverages = 64;

    // 64 zero samples, not valid, not started.
    AverageFPS() = default;

    void Tick(float deltaTimeInSeconds);

    bool isStarted() const { return m_IsStarted; }
    void SetIsStarted(bool started) { m_IsStarted = started; }
    float timeSinceStartInSeconds() const { return m_TimeSinceStartInSeconds; }
    void SetTimeSinceStartInSeconds(float seconds) { m_TimeSinceStartInSeconds = seconds; }
    // Set once the first 64 samples have been taken; before that the average counts the missing samples as 0.
    bool isValid() const { return m_IsValid; }
    float averageDeltaTimeInSeconds() const { return m_AverageDeltaTimeInSeconds; }

private:
    bool m_IsStarted = false;
    float m_TimeSinceStartInSeconds = 0.0f;
    bool m_IsValid = false;
    float m_AverageDeltaTimeInSeconds = 0.0f;
    std::array<float, d_NumAverages> m_AverageList{};
    int m_AverageListUpdateIndex = 0;
    float m_AverageTotal = 0.0f;
};

}  // namespace zp
