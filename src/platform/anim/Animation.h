// The legacy clip player: clips added under names and played one at a time by name, each once
// through from its start (its events sent to the AnimationTarget components of the object),
// with its normalised time while it plays. Stepped in the frame's animation step
// (AnimationSystem) while active and enabled. Curves are the animator's: clips that drive values
// play through an Animator. Owned by its scene object.
#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/render/BuiltInComponent.h"
#include "platform/scene/Component.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace zp {

class Animation : public CloneableComponent<Animation>, public BuiltInComponent {
public:
    Animation() = default;
    Animation(const Animation& other);

    // Under the clip's own name when none is given; a name added again takes the new clip.
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name = {});
    std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
    std::size_t GetClipCount() const { return m_Clips.size(); }

    // Starts the named clip from its start, stopping the one that played; false for an unknown name.
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return m_Playing != nullptr; }
    bool IsPlaying(std::string_view name) const;
    // 0 at the start, 1 at the end of one pass; 0 when that clip is not playing.
    float GetNormalizedTime(std::string_view name) const;

    // One animation step: advances the playing clip, sends the events passed, ends at its length.
    void Step(float deltaTime);

private:
    std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> m_Clips;
    std::shared_ptr<AnimationClip> m_Playing;
    std::string m_PlayingName;
    float m_Time = 0.0f;
};

}  // namespace zp
