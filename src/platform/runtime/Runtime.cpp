#include "platform/runtime/Runtime.h"

#include "platform/screen/Screen.h"
#include "platform/time/Time.h"

#include <chrono>
#include <thread>

namespace zp {

Runtime::Runtime(std::unique_ptr<Clock> clock) : m_SceneManager(m_World) {
    Time::Reset(std::move(clock));
}

Runtime::~Runtime() {
    Quit();
}

void Runtime::RunFrame() {
    if (m_HasQuit) {
        return;
    }
    // The frame order is the one the root object's header (app/root/Engine.h) writes down: input
    // first, so everything of the frame, a scene applied now included, sees the same input.
    Time::BeginFrame();
    RunHooks(EHook::eInput);
    m_SceneManager.ProcessFrame();
    RunHooks(EHook::eBeforeUpdate);
    m_World.RunUpdate();
    m_World.GetRoutines().ResumeFramePass();
    RunHooks(EHook::eAnimation);
    m_World.RunLateUpdate();
    m_World.ProcessPendingDestruction();
    RunHooks(EHook::eDraw);
    m_World.GetRoutines().ResumeEndOfFramePass();
    m_World.ProcessPendingDestruction();
    Pace();
}

int Runtime::RunFrames(int count) {
    int run = 0;
    while (run < count && !m_HasQuit && !m_World.IsQuitRequested()) {
        RunFrame();
        ++run;
    }
    return run;
}

Runtime::HookId Runtime::AddHook(EHook step, std::function<void()> hook) {
    HookId id = m_NextHookId++;
    m_Hooks.push_back({id, step, std::move(hook)});
    return id;
}

bool Runtime::RemoveHook(HookId id) {
    return std::erase_if(m_Hooks, [id](const Hook& hook) { return hook.m_Id == id; }) != 0;
}

void Runtime::RunHooks(EHook step) {
    // A copy: a hook may add or remove hooks.
    std::vector<Hook> hooks = m_Hooks;
    for (const Hook& hook : hooks) {
        if (hook.m_Step == step && hook.m_Function) {
            hook.m_Function();
        }
    }
}

void Runtime::SetApplicationPaused(bool paused) {
    if (paused == m_Paused || m_HasQuit) {
        return;
    }
    m_Paused = paused;
    m_World.SendApplicationPause(paused);
}

void Runtime::Quit() {
    if (m_HasQuit) {
        return;
    }
    m_HasQuit = true;
    m_World.SendApplicationQuit();
    m_World.DestroyAll();
    m_World.GetRoutines().StopAll();
}

void Runtime::Pace() {
    if (!m_Pacing || !Time::IsRealTimeClock()) {
        return;
    }
    double interval = 1.0 / Screen::GetPacingFrameRate();
    double now = Time::GetRealtimeSinceStartupAsDouble();
    // After a long frame, start afresh rather than rush to catch up.
    if (m_NextFrameDue < 0.0 || now - m_NextFrameDue > interval) {
        m_NextFrameDue = now + interval;
    } else {
        m_NextFrameDue += interval;
    }
    double wait = m_NextFrameDue - now;
    if (wait > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
}

}  // namespace zp
