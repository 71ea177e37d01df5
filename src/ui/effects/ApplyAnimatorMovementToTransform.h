// Moves its object by the root motion of the animator beside it: whenever the animator reports the
// frame's root displacement it logs the displacement ("delta : ") and the root position
// ("rootPos : ") and puts the object at the root position. For animated elements whose clips walk
// them across the screen; owned by that object.
#pragma once

#include "platform/scene/Component.h"

namespace zp {

class Animator;
struct Vector3;

class ApplyAnimatorMovementToTransform : public CloneableComponent<ApplyAnimatorMovementToTransform> {
public:
    ApplyAnimatorMovementToTransform() = default;
    ApplyAnimatorMovementToTransform(const ApplyAnimatorMovementToTransform& other)
        : CloneableComponent<ApplyAnimatorMovementToTransform>(other) {}

protected:
    void Awake() override;

private:
    void OnAnimatorMove(const Vector3& deltaPosition, const Vector3& rootPosition);

    Animator* m_Animator = nullptr;
};

}  // namespace zp
