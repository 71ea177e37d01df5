/*
 * Polls the input source in Update and turns a touch or the G key into one scene load, after which
 * m_LoadStarted makes Update return early. While no input source is set, nothing loads.
 */
#include "app/root/DebuggerAttachWait.h"

#include "platform/routines/RoutineWaits.h"
#include "platform/scene/World.h"
#include "platform/scenes/SceneManager.h"

namespace zp {

DebuggerAttachWait::InputSource DebuggerAttachWait::ms_InputSource;

void DebuggerAttachWait::SetInputSource(InputSource source) {
    ms_InputSource = std::move(source);
}

void DebuggerAttachWait::Update() {
    if (m_LoadStarted || !ms_InputSource) {
        return;
    }
    const InputFrame input = ms_InputSource();
    // This branch does not return: if G is pressed in the same frame, the key branch must still
    // run to stop this routine.
    if (m_CheckTouches && input.m_TouchesBegan > 0) {
        m_LoadStarted = true;
        m_LoadRoutine = StartRoutine(Scene_Load_Routine());
    }
    if (input.m_KeyboardPresent && input.m_KeyGPressedThisFrame) {
        // The key loads at once; a touch's load of this same frame is still waiting its frame.
        StopRoutine(m_LoadRoutine);
        m_LoadStarted = true;
        if (SceneManager* scenes = GetWorld().GetSceneManager()) {
            scenes->LoadScene(m_LevelToLoad);
        }
    }
}

Routine DebuggerAttachWait::Scene_Load_Routine() {
    co_await WaitForFrame{};
    SceneManager* scenes = GetWorld().GetSceneManager();
    if (scenes == nullptr) {
        co_return;
    }
    std::shared_ptr<SceneLoadOperation> load = scenes->LoadSceneAsync(m_LevelToLoad);
    // A null operation ends the routine at once; otherwise it lives until the load is done.
    while (load && !load->IsDone()) {
        co_await WaitForFrame{};
    }
}

}  // namespace zp
