/*
 * Starts a scene load and hands it to a coroutine that holds activation back, polls once a frame
 * and then releases it. Both Load overloads call LoadSceneAsync directly, so the load is requested
 * before the coroutine is created.
 */
#include "app/root/SceneLoadWithHeldActivation.h"

#include "platform/routines/RoutineWaits.h"
#include "platform/scenes/SceneManager.h"

#include <memory>

namespace zp {

namespace {

Routine WaitToActivate(std::shared_ptr<SceneLoadOperation> load) {
    if (!load) {
        co_return;  // not in the build: the scene manager has said so
    }
    load->SetAllowSceneActivation(false);
    while (true) {
        // Tested before the first wait, so a load that is already done is released without losing
        // a frame; progress of exactly 0.85 still waits.
        if (load->IsDone() || load->GetProgress() > SceneLoadWithHeldActivation::d_ProgressToActivate) {
            load->SetAllowSceneActivation(true);
            co_return;
        }
        co_await WaitForFrame{};
    }
}

}  // namespace

Routine SceneLoadWithHeldActivation::Load(SceneManager& scenes, std::string sceneName) {
    return WaitToActivate(scenes.LoadSceneAsync(sceneName));
}

Routine SceneLoadWithHeldActivation::Load(SceneManager& scenes, int buildIndex) {
    return WaitToActivate(scenes.LoadSceneAsync(buildIndex));
}

}  // namespace zp
