/*
 * Makes sure a scene finds the shared engine and controllers objects, whichever scene is loaded
 * first. Awake passes each template to MakeInstanceOnce, which uses object names in the world to
 * tell whether the instance exists already.
 */
#include "app/root/SceneInitOnLoad.h"

#include "app/root/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/screen/Screen.h"

namespace zp {

// Set only by the scene that makes the engine instance; later scenes get null from
// MakeInstanceOnce and leave it alone.
Handle<Engine> SceneInitOnLoad::m_GameEngine;

void SceneInitOnLoad::Awake() {
    // Comes first so that the size is known when the engine's creation step runs inside
    // MakeInstanceOnce.
    Engine::SetScreenSize(Screen::GetWidth(), Screen::GetHeight());
    if (SceneObject* engineTemplate = m_GameEngineCommonTemplate.Get()) {
        if (SceneObject* instance = MakeInstanceOnce(*engineTemplate)) {
            m_GameEngine = instance->GetComponent<Engine>();
            if (!m_GameEngine) {
                Log::Error("SceneInitOnLoad: the engine template \"" + engineTemplate->GetName() +
                           "\" carries no Engine");
            }
        }
    } else {
        Log::Error("SceneInitOnLoad: no engine template in scene \"" + GetSceneObject().GetScene().GetName() +
                   "\"");
    }
    if (SceneObject* controllersTemplate = m_GameControllersTemplate.Get()) {
        MakeInstanceOnce(*controllersTemplate);
    }
}

SceneObject* SceneInitOnLoad::MakeInstanceOnce(SceneObject& sceneObjectTemplate) {
    World& world = GetWorld();
    const std::string& name = sceneObjectTemplate.GetName();
    // An editing copy bears the template's plain name, while the instance has the suffix: "Common"
    // is switched off, "CommonInstance" is kept.
    if (SceneObject* editingCopy = world.FindObject(name)) {
        editingCopy->SetActive(false);
    }
    const std::string instanceName = name + std::string(d_InstanceSuffix);
    if (world.FindObject(instanceName) != nullptr) {
        return nullptr;
    }
    SceneObject& instance = world.Instantiate(sceneObjectTemplate);
    instance.SetName(instanceName);
    return &instance;
}

}  // namespace zp
