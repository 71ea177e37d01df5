/*
 * Overwrites local x once and keeps y and z, so later moves by other code are not undone.
 */
#include "app/fitting/MoveToHudPosition.h"

#include "app/root/Engine.h"
#include "platform/scene/Transform.h"

namespace zp {

void MoveToHudPosition::Awake() {
    Transform& transform = GetTransform();
    Vector3 position = transform.GetLocalPosition();
    position.x = Engine::d_Ortho1000CenterPos.x;
    transform.SetLocalPosition(position);
}

}  // namespace zp
