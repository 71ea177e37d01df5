/*
 * Registers itself with the animator in Awake and afterwards moves only when the animator reports
 * root motion. Without an animator on the object it does nothing.
 */
#include "ui/effects/ApplyAnimatorMovementToTransform.h"

#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/math/Vector3.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <fmt/format.h>

namespace zp {

namespace {
// Two decimals for each axis: 1.234 is logged as 1.23.
std::string Text(const Vector3& v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}
}  // namespace

void ApplyAnimatorMovementToTransform::Awake() {
    m_Animator = GetComponent<Animator>();
    if (m_Animator != nullptr) {
        // The animator may outlive this component: the handle says whether it is still there.
        const Handle<ApplyAnimatorMovementToTransform> self(this);
        m_Animator->SetRootMotionReceiver([self](const Vector3& deltaPosition, const Vector3& rootPosition) {
            if (ApplyAnimatorMovementToTransform* alive = self.Get()) {
                alive->OnAnimatorMove(deltaPosition, rootPosition);
            }
        });
    }
}

void ApplyAnimatorMovementToTransform::OnAnimatorMove(const Vector3& deltaPosition, const Vector3& rootPosition) {
    Log::Info("delta : " + Text(deltaPosition));
    Log::Info("rootPos : " + Text(rootPosition));
    // The reported root position is set as it is, not summed from the deltas, so no rounding error
    // builds up.
    GetTransform().SetLocalPosition(rootPosition);
}

}  // namespace zp
