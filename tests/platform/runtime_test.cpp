// The headless frame loop: the order of one frame, pause and quit.
#include "platform/runtime/Runtime.h"
#include "platform/routines/RoutineWaits.h"
#include "platform/screen/Screen.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/RealClock.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zp {
namespace {

using Log = std::vector<std::string>;

// Writes each callback it receives to the log, so that a test can compare the order of a whole
// frame in one go.
class Stepper : public CloneableComponent<Stepper> {
public:
    explicit Stepper(Log* log) : m_Log(log) {}
    // Borrowed. OnDestroy writes to it too, so the tests declare the log before the runtime, which
    // makes it outlive the components.
    Log* m_Log;
    bool m_QuitInUpdate = false;

protected:
    void Start() override { m_Log->push_back("Start"); }
    void Update() override {
        m_Log->push_back("Update");
        if (m_QuitInUpdate) {
            // This is a request; the rest of the frame, LateUpdate included, still runs.
            GetWorld().RequestQuit();
        }
    }
    void LateUpdate() override { m_Log->push_back("LateUpdate"); }
    void OnDestroy() override { m_Log->push_back("OnDestroy"); }
    void OnApplicationPause(bool paused) override { m_Log->push_back(paused ? "Paused" : "Resumed"); }
    void OnApplicationQuit() override { m_Log->push_back("Quit"); }
};

// Loops through both kinds of wait, so one frame shows where each resumes. It logs nothing until
// the first wait is over.
Routine Steps(Log* log) {
    for (;;) {
        co_await WaitForFrame();
        log->push_back("routine");
        co_await WaitForEndOfFrame();
        log->push_back("end of frame");
    }
}

TEST(RuntimeTest, OneFrameRunsItsStepsInOrder) {
    Log log;
    Runtime runtime(std::make_unique<FixedStepClock>(0.25));
    runtime.GetSceneManager().RegisterScene("Scene", [&log](Scene& scene) {
        scene.GetWorld().CreateObject("Stepper").AddComponent<Stepper>(&log);
    });
    // The scene is not built here but during the next frame, so the object can be looked up after
    // RunFrame and not before.
    runtime.GetSceneManager().LoadScene("Scene");
    runtime.AddHook(Runtime::EHook::eInput, [&log] { log.push_back("input"); });
    runtime.AddHook(Runtime::EHook::eBeforeUpdate, [&log] { log.push_back("service"); });
    runtime.AddHook(Runtime::EHook::eAnimation, [&log] { log.push_back("animation"); });
    // The id is kept because removing a hook needs it.
    Runtime::HookId draw = runtime.AddHook(Runtime::EHook::eDraw, [&log] { log.push_back("draw"); });
    // This first frame takes up the scene load and the one-time Start. Clearing the log afterwards
    // leaves the next frame with its recurring steps alone.
    runtime.RunFrame();
    runtime.GetWorld().FindObject("Stepper")->GetComponent<Stepper>()->StartRoutine(Steps(&log));
    log.clear();
    runtime.RunFrame();
    EXPECT_EQ(log, (Log{"input", "service", "Update", "routine", "animation", "LateUpdate", "draw",
                        "end of frame"}));
    EXPECT_EQ(Time::GetFrameCount(), 2);
    // Two steps of 0.25 add up exactly in binary, so the time can be compared without a tolerance.
    EXPECT_EQ(Time::GetTime(), 0.5f);

    EXPECT_TRUE(runtime.RemoveHook(draw));
    // Removing the same hook again reports false and does no harm.
    EXPECT_FALSE(runtime.RemoveHook(draw));
    log.clear();
    runtime.SetApplicationPaused(true);
    // Pausing twice gives a single callback, because the state has not changed.
    runtime.SetApplicationPaused(true);
    runtime.SetApplicationPaused(false);
    runtime.Quit();
    // After quitting, this call runs no hooks and no updates: the log gains nothing beyond the
    // quit and destroy callbacks.
    runtime.RunFrame();
    EXPECT_EQ(log, (Log{"Paused", "Resumed", "Quit", "OnDestroy"}));
    EXPECT_TRUE(runtime.HasQuit());
}

TEST(RuntimeTest, InputComesBeforeTheSceneStep) {
    // A scene applied in a frame already sees that frame's input: its loaded callback runs after
    // the input hooks and before the service step.
    Log log;
    Runtime runtime(std::make_unique<FixedStepClock>(0.25));
    runtime.GetSceneManager().RegisterScene("Scene", [&log](Scene& scene) {
        log.push_back("scene");
        scene.GetWorld().CreateObject("Stepper").AddComponent<Stepper>(&log);
    });
    runtime.AddHook(Runtime::EHook::eInput, [&log] { log.push_back("input"); });
    runtime.AddHook(Runtime::EHook::eBeforeUpdate, [&log] { log.push_back("service"); });
    runtime.GetSceneManager().LoadScene("Scene");
    // The new component also gets its Start and first Update in the frame that builds the scene,
    // so no frame passes in between.
    runtime.RunFrame();
    EXPECT_EQ(log, (Log{"input", "scene", "service", "Start", "Update", "LateUpdate"}));
}

TEST(RuntimeTest, FirstFrameStartsComponentsMadeBeforeIt) {
    Log log;
    Runtime runtime(std::make_unique<FixedStepClock>(0.5));
    // Added straight to the world, with no scene registered or loaded.
    runtime.GetWorld().CreateObject("Stepper").AddComponent<Stepper>(&log);
    runtime.RunFrame();
    EXPECT_EQ(log, (Log{"Start", "Update", "LateUpdate"}));
}

TEST(RuntimeTest, AQuitRequestEndsTheRunAfterTheFrame) {
    Log log;
    Runtime runtime(std::make_unique<FixedStepClock>(0.5));
    auto& stepper = runtime.GetWorld().CreateObject("Stepper").AddComponent<Stepper>(&log);
    // Two ordinary frames come first, so the request is made in the middle of a run and not in the
    // frame that starts the component.
    runtime.RunFrames(2);
    stepper.m_QuitInUpdate = true;
    // The return value counts the frames that ran. The request in the first of the ten stops the
    // other nine.
    EXPECT_EQ(runtime.RunFrames(10), 1);
    // The last entry also shows that neither the quit nor the destroy callback has been delivered
    // at this point.
    EXPECT_EQ(log.back(), "LateUpdate") << "the frame that asked to quit ran to its end";
}

TEST(RuntimeTest, RealClockRunsArePacedToTheFrameRate) {
    // Vertical sync is turned off so that the target rate of 100 sets the pace.
    Screen::SetVSyncCount(0);
    Screen::SetTargetFrameRate(100);
    Runtime runtime(std::make_unique<RealClock>());
    // The clock measures real time here, so this test actually takes as long as its frames. It
    // sets a lower bound alone, since a busy machine can be slower.
    runtime.RunFrames(10);
    // Ten frames at 100 per second take at least 90 ms (the first waits for the second).
    EXPECT_GE(Time::GetRealtimeSinceStartupAsDouble(), 0.09);
    // These settings are static and would otherwise carry over into later tests.
    Screen::ResetToDefaults();
}

}  // namespace
}  // namespace zp
