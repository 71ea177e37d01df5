// An animator's state machine asset: layers of states (each playing a clip, with a tag), the
// trigger parameters, and the transitions a trigger fires from a state (or from any state) and
// that a finished clip follows. Shared by the animators that use it; built in code or from
// scene data.
#pragma once

#include "platform/anim/AnimationClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

struct AnimatorState {
    std::string m_Name;
    std::string m_Tag;
    std::shared_ptr<AnimationClip> m_Clip;  // none: a state of length 0
    bool m_Loop = false;
    // The state a finished (non-looping) clip moves on to; empty: it holds its last pose.
    std::string m_NextStateName;
};

struct AnimatorTransition {
    std::string m_FromState;  // empty: from any state
    std::string m_Trigger;
    std::string m_ToState;
};

struct AnimatorLayer {
    std::string m_Name;
    std::vector<AnimatorState> m_States;
    std::vector<AnimatorTransition> m_Transitions;
    std::string m_DefaultState;  // empty: the first state

    const AnimatorState* FindState(std::string_view name) const;
    int FindStateIndex(std::string_view name) const;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = {}) : m_Name(std::move(name)) {}

    const std::string& GetName() const { return m_Name; }
    AnimatorLayer& AddLayer(std::string name);
    std::vector<AnimatorLayer>& GetLayers() { return m_Layers; }
    const std::vector<AnimatorLayer>& GetLayers() const { return m_Layers; }
    void AddTrigger(std::string triggerName);
    const std::vector<std::string>& GetTriggerNames() const { return m_Triggers; }
    // Every clip its states play, once each, in layer and state order.
    std::vector<std::shared_ptr<AnimationClip>> GetAnimationClips() const;

    // The short-name hash of states and tags (FNV-1a of the text, as a signed 32-bit value).
    static std::int32_t StringToHash(std::string_view text);

private:
    std::string m_Name;
    std::vector<AnimatorLayer> m_Layers;
    std::vector<std::string> m_Triggers;
};

}  // namespace zp
