/*
 * Builds an animator's state machine and answers lookups by scanning its vectors in order. The
 * search for a state by name rests on the index search, so both agree on which state a name means.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

namespace zp {

const AnimatorState* AnimatorLayer::FindState(std::string_view name) const {
    const int index = FindStateIndex(name);
    return index < 0 ? nullptr : &m_States[static_cast<std::size_t>(index)];
}

// When two states share a name, the one added first is found.
int AnimatorLayer::FindStateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < m_States.size(); ++i) {
        if (m_States[i].m_Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The reference points into the vector, so a later AddLayer can invalidate it; finish filling one
// layer before adding the next.
AnimatorLayer& AnimatorController::AddLayer(std::string name) {
    m_Layers.push_back(AnimatorLayer{std::move(name), {}, {}, {}});
    return m_Layers.back();
}

void AnimatorController::AddTrigger(std::string triggerName) {
    if (std::find(m_Triggers.begin(), m_Triggers.end(), triggerName) == m_Triggers.end()) {
        m_Triggers.push_back(std::move(triggerName));
    }
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::GetAnimationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (const AnimatorLayer& layer : m_Layers) {
        for (const AnimatorState& state : layer.m_States) {
            // Clips are compared by pointer, so two states sharing one clip object give one entry.
            if (state.m_Clip && std::find(clips.begin(), clips.end(), state.m_Clip) == clips.end()) {
                clips.push_back(state.m_Clip);
            }
        }
    }
    return clips;
}

std::int32_t AnimatorController::StringToHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        // The unsigned byte keeps characters above 127 from sign-extending into the upper bits,
        // whatever the sign of char.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

}  // namespace zp
