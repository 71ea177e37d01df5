/*
 * Runs the transition in three steps: Start asks for the release of assets, Update polls that
 * request, and Scene_Load_Routine loads the scene whose name it reads from the preferences.
 * m_LoadStarted makes Update start the routine only once.
 */
#include "app/root/BlankSceneProcessor.h"

#include "app/root/Engine.h"
#include "app/root/SceneLoadWithHeldActivation.h"
#include "platform/prefs/PrefStore.h"
#include "platform/routines/RoutineWaits.h"
#include "platform/scene/World.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"

namespace zp {

BlankSceneProcessor::ReleaseRequest BlankSceneProcessor::ms_ReleaseRequest;

void BlankSceneProcessor::SetReleaseRequest(ReleaseRequest request) {
    ms_ReleaseRequest = std::move(request);
}

void BlankSceneProcessor::Awake() {
    m_SceneLoadedTime = Time::GetTimeAsDouble();
}

void BlankSceneProcessor::Start() {
    if (SceneManager* scenes = GetWorld().GetSceneManager()) {
        m_UnloadRequestAsync = ms_ReleaseRequest ? ms_ReleaseRequest(*scenes) : scenes->ReleaseUnusedAssets();
    }
    m_LoadStarted = false;
}

void BlankSceneProcessor::Update() {
    if (m_LoadStarted) {
        return;
    }
    // Without a scene manager, or when the request returned no operation, there is nothing to wait
    // for and the first Update goes on.
    const bool released = !m_UnloadRequestAsync || m_UnloadRequestAsync->IsDone();
    // A release still running at 3.9 s is waited for; at 4.1 s the load starts regardless.
    if (released || Time::GetTimeAsDouble() - m_SceneLoadedTime > d_MaxReleaseWaitInSeconds) {
        m_LoadStarted = true;
        StartRoutine(Scene_Load_Routine());
    }
}

Routine BlankSceneProcessor::Scene_Load_Routine() {
    co_await WaitForFrame{};
    SceneManager* scenes = GetWorld().GetSceneManager();
    if (scenes == nullptr) {
        co_return;
    }
    const std::string nextScene = Engine::GetPrefStore().GetString(Engine::d_NextSceneToLoadPrefKey);
    co_await SceneLoadWithHeldActivation::Load(*scenes, nextScene);
}

}  // namespace zp
