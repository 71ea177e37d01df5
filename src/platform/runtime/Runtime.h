// The headless frame loop: owns the World and the SceneManager, drives the frame clock, and
// runs one frame at a time. A frame, in the order the root object's header (app/root/Engine.h)
// writes down for the whole system:
//   1. Time::BeginFrame            the clock advances; delta and frame count are set
//   2. eInput hooks                the platform's input events reach the devices
//   3. scene step                  queued scene loads, activation of async loads, asset releases
//   4. eBeforeUpdate hooks         the root object's service step
//   5. Start, then Update          of the components (World::RunUpdate)
//   6. routines                    frame, time, predicate and operation waits
//   7. eAnimation hooks            animators and particles
//   8. LateUpdate
//   9. deferred destruction        objects and components destroyed during the frame
//  10. eDraw hooks                 drawing
//  11. end-of-frame routines       WaitForEndOfFrame; what they destroy goes at once after
//  12. pacing                      on a real-time clock, sleep until the next frame is due
//                                  (Screen::GetPacingFrameRate)
// Hooks of one step run in the order they were added. Quit() sends OnApplicationQuit and then
// destroys every object; the destructor quits when that has not happened. Main thread only.
#pragma once

#include "platform/scene/World.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zp {

class Runtime {
public:
    enum class EHook { eInput, eBeforeUpdate, eAnimation, eDraw };
    using HookId = std::uint64_t;

    // Installs the clock in Time (a RealClock when none is given) and starts with frame 0.
    explicit Runtime(std::unique_ptr<Clock> clock = nullptr);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    World& GetWorld() { return m_World; }
    SceneManager& GetSceneManager() { return m_SceneManager; }

    void RunFrame();
    // Runs up to count frames, fewer when a quit is requested; returns the frames run.
    int RunFrames(int count);

    HookId AddHook(EHook step, std::function<void()> hook);
    bool RemoveHook(HookId id);

    // The application went to the background (true) or came back (false).
    void SetApplicationPaused(bool paused);
    bool IsApplicationPaused() const { return m_Paused; }
    void Quit();
    bool HasQuit() const { return m_HasQuit; }

    // Real-time runs sleep to hold the pacing frame rate; off, frames run back to back.
    void SetPacing(bool pacing) { m_Pacing = pacing; }

private:
    struct Hook {
        HookId m_Id;
        EHook m_Step;
        std::function<void()> m_Function;
    };

    void RunHooks(EHook step);
    void Pace();

    World m_World;
    SceneManager m_SceneManager;
    std::vector<Hook> m_Hooks;
    HookId m_NextHookId = 1;
    bool m_Paused = false;
    bool m_HasQuit = false;
    bool m_Pacing = true;
    double m_NextFrameDue = -1.0;
};

}  // namespace zp
