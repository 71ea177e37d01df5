/*
 * Copies placement between objects without parenting them, on creation and in every late update.
 * Once the followed object is gone, the follower keeps its last placement.
 */
#include "app/fitting/PseudoChild.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace zp {

void PseudoChild::Follow() {
    SceneObject* followed = m_PseudoParent.Get();
    if (followed == nullptr) {
        return;
    }
    const Transform& source = followed->GetTransform();
    Transform& own = GetTransform();
    own.SetPosition(source.GetPosition() + m_PositionOffset);
    own.SetLocalRotation(source.GetRotation());
    own.SetLocalScale(source.GetLocalScale());
}

}  // namespace zp
