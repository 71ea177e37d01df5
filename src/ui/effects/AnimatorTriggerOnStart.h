// Starts the animator wrapper on its object with a named trigger when the object first runs: for
// animated elements that a scene file places to play from the start (a gallery, a backdrop)
// rather than elements a widget starts. Owned by its object, beside the wrapper.
#pragma once

#include "platform/scene/Component.h"

#include <string>

namespace zp {

class AnimatorTriggerOnStart : public CloneableComponent<AnimatorTriggerOnStart> {
public:
    AnimatorTriggerOnStart() = default;
    AnimatorTriggerOnStart(const AnimatorTriggerOnStart& other) = default;

    // Editor data.
    std::string m_TriggerName;
    float m_DelayTillStartInSeconds = 0.0f;

protected:
    void Start() override;
};

}  // namespace zp
