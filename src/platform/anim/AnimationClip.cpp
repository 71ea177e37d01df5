/*
 * Stores a clip's events and curve keys in time order on adding, so that playback and evaluation
 * can walk them forwards without sorting.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace zp {

// A negative length becomes 0.
AnimationClip::AnimationClip(std::string name, float lengthInSeconds)
    : m_Name(std::move(name)), m_Length(std::max(0.0f, lengthInSeconds)) {}

void AnimationClip::AddEvent(AnimationEvent animationEvent) {
    // The upper bound lies behind events of equal time, which keeps their order of adding.
    const auto after =
        std::upper_bound(m_Events.begin(), m_Events.end(), animationEvent.m_Time,
                         [](float time, const AnimationEvent& existing) { return time < existing.m_Time; });
    m_Events.insert(after, std::move(animationEvent));
}

void AnimationClip::AddCurve(AnimationCurve curve) {
    std::stable_sort(curve.m_Keys.begin(), curve.m_Keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_Curves.push_back(std::move(curve));
}

float AnimationCurve::Evaluate(float time) const {
    if (m_Keys.empty()) {
        return 0.0f;
    }
    if (time <= m_Keys.front().first) {
        return m_Keys.front().second;
    }
    for (std::size_t i = 1; i < m_Keys.size(); ++i) {
        const auto& [t1, v1] = m_Keys[i];
        if (time <= t1) {
            const auto& [t0, v0] = m_Keys[i - 1];
            const float span = t1 - t0;
            // Keys (1, 10) and (3, 20) at time 2 give 10 + 10 * 1 / 2 = 15. Two keys at one time
            // would divide by zero, so the later value is taken.
            return span > 0.0f ? v0 + (v1 - v0) * (time - t0) / span : v1;
        }
    }
    return m_Keys.back().second;
}

}  // namespace zp
