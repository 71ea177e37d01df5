/*
 * Finds the copy that stands for a template's object, transform or component; a pointer without an
 * entry comes back unchanged, its const cast away.
 */
#include "platform/scene/CloneMap.h"

#include "platform/scene/SceneObject.h"

namespace zp {

SceneObject* CloneMap::Map(const SceneObject* original) const {
    auto it = m_Objects.find(original);
    return it != m_Objects.end() ? it->second : const_cast<SceneObject*>(original);
}

Transform* CloneMap::Map(const Transform* original) const {
    if (original == nullptr) {
        return nullptr;
    }
    // A transform is reached through its object, so no separate table is needed.
    return &Map(&original->GetSceneObject())->GetTransform();
}

Component* CloneMap::Map(const Component* original) const {
    auto it = m_Components.find(original);
    return it != m_Components.end() ? it->second : const_cast<Component*>(original);
}

}  // namespace zp
