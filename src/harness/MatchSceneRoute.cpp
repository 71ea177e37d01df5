/*
 * Moves one match through its scenes, one scene-loaded report at a time. The first front end
 * requests the game scene, the first game scene delivers its controller through the steps, and a
 * front end loaded after that reports the return. Two flags, set once and not cleared here, keep
 * the request and the controller hand-over from happening twice.
 */
#include "harness/MatchSceneRoute.h"

#include "app/root/Engine.h"
#include "app/root/SceneInitOnLoad.h"
#include "match/GameController.h"
#include "match/GameStartInfo.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace zp::harness {

bool MatchSceneRoute::LoadGameWithStartRecord(const GlobalsGame::GameStartInfo& start) {
    Engine* engine = SceneInitOnLoad::GetGameEngine();
    // Without an engine the record is not stored, and without a stored record no scene load is
    // requested.
    if (engine == nullptr || !start.StoreInEngine()) {
        return false;
    }
    engine->Scene_Load(std::string(Engine::d_GameSceneName));
    return true;
}

GameController* MatchSceneRoute::FindMatchController(World& world) {
    SceneObject* object = world.FindObject("GameController");
    return object != nullptr ? object->GetComponent<GameController>() : nullptr;
}

void MatchSceneRoute::OnSceneLoaded(World& world, const std::string& sceneName) {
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
        // Set before the attempt, so a failed hand-over is not tried again.
        m_GameRequested = true;
        if (!LoadGameWithStartRecord(m_Steps.m_StartInfo())) {
            m_Steps.m_Fail("the start record could not be handed to the game scene");
        }
    }
}

}  // namespace zp::harness
