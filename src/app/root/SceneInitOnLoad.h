// The start-up component of every scene that runs the system's code: it sets the screen size
// and, in the first such scene of a run, makes the shared engine object (whose creation step runs
// at once) and the controllers object from their templates. Later scenes find both instances and
// only switch off the editing copies placed in them. Owned by its scene's object.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <string>

namespace zp {

class Engine;
class SceneObject;

class SceneInitOnLoad : public CloneableComponent<SceneInitOnLoad> {
public:
    static constexpr std::string_view d_InstanceSuffix = "Instance";

    SceneInitOnLoad() = default;
    SceneInitOnLoad(const SceneInitOnLoad& other) = default;

    // Scene data: the engine template (carries Engine and the engine-wide objects) and the
    // controllers template (carries the global settings).
    Handle<SceneObject> m_GameEngineCommonTemplate;
    Handle<SceneObject> m_GameControllersTemplate;

    // The Engine of the engine instance; scene changes are started on it.
    static Engine* GetGameEngine() { return m_GameEngine.Get(); }

protected:
    void Awake() override;

private:
    // Switches off an editing copy of the template; makes the instance when there is none yet.
    SceneObject* MakeInstanceOnce(SceneObject& sceneObjectTemplate);

    static Handle<Engine> m_GameEngine;
};

}  // namespace zp
