/*
 * Wires a runtime to the game's scenes and steers one match by the names of the scenes that load.
 * RegisterMatchScenes reports each loaded scene by name, and MatchSceneRoute turns such names into
 * the steps of a match, its two flags telling the front end before the game from the one after it.
 * The services are installed through static calls, so they belong to the whole process and not to
 * one runtime.
 */
#include "MatchSceneFlow.h"

#include "game/EngineServiceBindings.h"
#include "game/GlobalsGameServiceBindings.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "app/root/SceneInitOnLoad.h"
#include "input/AftvRemoteDevice.h"
#include "match/GameController.h"
#include "match/GameStartInfo.h"
#include "platform/anim/Animator.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/scenes/SceneManager.h"
#include "platform/screen/Screen.h"

#include <memory>
#include <utility>

namespace zp::tool {

void RegisterMatchScenes(Runtime& runtime, std::function<void(const std::string& sceneName)> onSceneLoaded) {
    SceneManager& scenes = runtime.GetSceneManager();
    EngineServiceBindings::RegisterGameScenes(scenes);
    // The scene manager keeps this callback, so whatever it captures must live as long as scenes
    // can load.
    scenes.AddSceneLoadedCallback([callback = std::move(onSceneLoaded)](
                                      Scene& scene, SceneManager::ELoadMode) { callback(scene.GetName()); });
    AftvRemoteDevice::Initialize();
}

void AttachMatchFrameSystems(Runtime& runtime) {
    runtime.AddHook(Runtime::EHook::eInput, [] { InputSystem::Update(); });
    Engine::AttachFrameLoop(runtime);
    AnimationSystem::Attach(runtime);
}

bool LoadGameWithStartRecord(const GlobalsGame::GameStartInfo& start) {
    Engine* engine = SceneInitOnLoad::GetGameEngine();
    // The record is stored before the load is requested; when storing fails, no scene is loaded.
    if (engine == nullptr || !start.StoreInEngine()) {
        return false;
    }
    engine->Scene_Load(std::string(Engine::d_GameSceneName));
    return true;
}

GameController* FindMatchController(World& world) {
    SceneObject* object = world.FindObject("GameController");
    return object != nullptr ? object->GetComponent<GameController>() : nullptr;
}

void MatchSceneRoute::OnSceneLoaded(World& world, const std::string& sceneName) {
    // Tested first, because the front end's name alone does not tell the start of the match from
    // its end.
    if (sceneName == Engine::d_FrontEndSceneName && m_GameLoaded) {
        m_Steps.m_BackInFrontEnd();
        return;
    }
    if (sceneName == Engine::d_GameSceneName && !m_GameLoaded) {
        // Built with the scene; its first frame is still to come.
        m_GameLoaded = true;
        GameController* controller = FindMatchController(world);
        if (controller == nullptr) {
            m_Steps.m_Fail("the game scene has no match controller");
            return;
        }
        m_Steps.m_ControllerFound(*controller);
    }
    if (sceneName == Engine::d_FrontEndSceneName && !m_GameRequested) {
        // Set before the load is requested, so a front end that loads again before the game does
        // not hand the record over twice.
        m_GameRequested = true;
        if (!LoadGameWithStartRecord(m_Steps.m_StartInfo())) {
            m_Steps.m_Fail("the start record could not be handed to the game scene");
        }
    }
}

ScopedMatchServices::ScopedMatchServices() {
    Screen::ResetToDefaults();
    Engine::InstallPrefStore(std::make_unique<MemoryPrefStore>());
    Engine::InstallServices(std::make_unique<EngineServiceBindings>());
    GlobalsGame::InstallServices(std::make_unique<GlobalsGameServiceBindings>());
}

ScopedMatchServices::~ScopedMatchServices() {
    // Taken down in the reverse order of the constructor.
    GlobalsGame::InstallServices(nullptr);
    Engine::InstallServices(nullptr);
    Engine::InstallPrefStore(nullptr);
}

}  // namespace zp::tool
