/*
 * Keeps clips in a map by name and runs one of them against a single clock. Play picks the clip
 * and rewinds the clock, Step moves it on and sends the events it passes, and reaching the clip's
 * length goes through Stop, which resets the same three fields.
 */
#include "platform/anim/Animation.h"

#include "platform/anim/AnimationTarget.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <vector>

namespace zp {

// Copies share the clip objects but start stopped, because the playing clip, its name and the time
// keep their defaults.
Animation::Animation(const Animation& other) : CloneableComponent(other), m_Clips(other.m_Clips) {}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    if (!clip) {
        return;
    }
    if (name.empty()) {
        name = clip->GetName();
    }
    m_Clips.insert_or_assign(std::move(name), std::move(clip));
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
    auto found = m_Clips.find(name);
    return found != m_Clips.end() ? found->second : nullptr;
}

bool Animation::Play(std::string_view name) {
    std::shared_ptr<AnimationClip> clip = GetClip(name);
    if (!clip) {
        return false;
    }
    m_Playing = std::move(clip);
    m_PlayingName = std::string(name);
    m_Time = 0.0f;
    return true;
}

void Animation::Stop() {
    m_Playing.reset();
    m_PlayingName.clear();
    m_Time = 0.0f;
}

bool Animation::IsPlaying(std::string_view name) const {
    return m_Playing != nullptr && m_PlayingName == name;
}

float Animation::GetNormalizedTime(std::string_view name) const {
    if (!IsPlaying(name) || m_Playing->GetLength() <= 0.0f) {
        return 0.0f;
    }
    return m_Time / m_Playing->GetLength();
}

void Animation::Step(float deltaTime) {
    if (!m_Playing || deltaTime <= 0.0f) {
        return;
    }
    // Held while the events run: one of them may play another clip or stop this one.
    const std::shared_ptr<AnimationClip> clip = m_Playing;
    const float fromTime = m_Time;
    const float toTime = std::min(m_Time + deltaTime, clip->GetLength());
    m_Time = toTime;
    const std::vector<AnimationEvent> events = clip->GetEvents();
    for (const AnimationEvent& animationEvent : events) {
        // Time 0 counts only on the step that leaves it; later steps exclude their start, which
        // the step before has sent. With steps of 0.5, an event at 0.5 goes out in the first step
        // only.
        const bool reached = fromTime == 0.0f ? animationEvent.m_Time >= fromTime : animationEvent.m_Time > fromTime;
        if (reached && animationEvent.m_Time <= toTime) {
            for (Component* component : GetSceneObject().GetComponents<Component>()) {
                if (auto* target = dynamic_cast<AnimationTarget*>(component)) {
                    target->CallAnimationOperation(animationEvent.m_FunctionName, animationEvent.m_StringParameter);
                }
            }
        }
    }
    // An event may have started another clip, which must not be stopped here.
    if (m_Playing == clip && m_Time >= clip->GetLength()) {
        Stop();
    }
}

}  // namespace zp
