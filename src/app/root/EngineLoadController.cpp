/*
 * Measures the time since Awake on each Update and, once the wait has passed, starts a single
 * routine that hands the scene change to SceneLoadWithHeldActivation.
 */
#include "app/root/EngineLoadController.h"

#include "app/root/SceneLoadWithHeldActivation.h"
#include "platform/routines/RoutineWaits.h"
#include "platform/scene/World.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"

namespace zp {

void EngineLoadController::Awake() {
    m_RoutineStarted = false;
    m_SceneLoadedTime = Time::GetTimeAsDouble();
}

void EngineLoadController::Update() {
    if (!m_RoutineStarted && Time::GetTimeAsDouble() - m_SceneLoadedTime > d_WaitInSeconds) {
        // Set before the routine starts: later frames still pass the time test and would otherwise
        // start another load.
        m_RoutineStarted = true;
        StartRoutine(LoadFrontEndScene_Routine());
    }
}

Routine EngineLoadController::LoadFrontEndScene_Routine() {
    co_await WaitForFrame{};
    if (SceneManager* scenes = GetWorld().GetSceneManager()) {
        co_await SceneLoadWithHeldActivation::Load(*scenes, d_NextSceneBuildIndex);
    }
}

}  // namespace zp
