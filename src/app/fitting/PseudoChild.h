// A follower: each late step it takes the followed object's world position plus an offset in
// world axes, its world rotation as its own local rotation and its local scale. Owned by its
// scene object; the followed object is held by handle.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zp {

class SceneObject;

class PseudoChild : public CloneableComponent<PseudoChild> {
public:
    PseudoChild() = default;
    PseudoChild(const PseudoChild& other) = default;

    Handle<SceneObject> m_PseudoParent;
    Vector3 m_PositionOffset;

protected:
    void Awake() override { Follow(); }
    void LateUpdate() override { Follow(); }
    void RemapReferences(const CloneMap& map) override { m_PseudoParent = map.Map(m_PseudoParent); }

private:
    void Follow();
};

}  // namespace zp
