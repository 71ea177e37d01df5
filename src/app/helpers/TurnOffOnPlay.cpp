/*
 * Goes over the object's components in Awake and disables each one that does not derive from
 * BuiltInComponent.
 */
#include "app/helpers/TurnOffOnPlay.h"

#include "platform/render/BuiltInComponent.h"
#include "platform/scene/SceneObject.h"

namespace zp {

void TurnOffOnPlay::Awake() {
    for (Component* component : GetSceneObject().GetComponents<Component>()) {
        if (dynamic_cast<BuiltInComponent*>(component) == nullptr) {
            component->SetEnabled(false);
        }
    }
}

}  // namespace zp
