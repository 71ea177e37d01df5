// Destroys its own object once the animation on it has played through: after a few start-up
// frames, when layer 0's current state is past 98 % of its clip. For one-shot animated objects
// that nobody pools; owned by that object.
#pragma once

#include "platform/scene/Component.h"

namespace zp {

class Animator;

class DestroyOnAnimationEnd : public CloneableComponent<DestroyOnAnimationEnd> {
public:
    static constexpr int d_StartupFrames = 4;
    static constexpr float d_EndNormalisedTime = 0.98f;

    DestroyOnAnimationEnd() = default;
    DestroyOnAnimationEnd(const DestroyOnAnimationEnd& other)
        : CloneableComponent<DestroyOnAnimationEnd>(other) {}

protected:
    void Awake() override;
    void Update() override;

private:
    Animator* m_Animator = nullptr;
    int m_AllowForStartupCnt = 0;
};

}  // namespace zp
