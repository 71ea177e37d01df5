#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace zp {

AnimationClip::AnimationClip(std::string name, float lengthInSeconds)
    : m_Name(std::move(name)), m_Length(std::max(0.0f, lengthInSeconds)) {}

void AnimationClip::AddEvent(AnimationEvent animationEvent) {
    const auto after =
        std::upper_bound(m_Events.begin(), m_Events.end(), animationEvent.m_Time,
                         [](float time, const AnimationEvent& existing) { return time < existing.m_Time; });
    m_Events.insert(after, std::move(animationEvent));
}

}  // namespace zp
