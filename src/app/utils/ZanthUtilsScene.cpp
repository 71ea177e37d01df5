// ZanthUtils' scene-object helpers, kept apart from the text helpers so those build without the scene.
#include "app/utils/ZanthUtils.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace zp {

// Climbs from the object to its root, then joins the names in reverse, so Ball inside Table inside
// Room gives "Room / Table / Ball". An empty name at the root brings no separator.
std::string ZanthUtils::GetSceneObjectHierarchy(const SceneObject& sceneObject) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &sceneObject; o != nullptr; o = o->GetParent()) {
        chain.push_back(o);
    }
    std::string text;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!text.empty()) {
            text += " / ";
        }
        text += (*it)->GetName();
    }
    return text;
}

// Appends depth first, each child ahead of its own children; the starting transform is left out
// and existing entries stay.
void ZanthUtils::GetAllChildTransforms(const Transform& transform, std::vector<Transform*>& listToAddTo) {
    for (std::size_t i = 0; i < transform.GetChildCount(); ++i) {
        Transform* child = transform.GetChild(i);
        listToAddTo.push_back(child);
        GetAllChildTransforms(*child, listToAddTo);
    }
}

}  // namespace zp
