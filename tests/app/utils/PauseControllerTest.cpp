/*
 * Runs a pause switch keyed by requester name, and a frame-time average over a 64-sample window,
 * through short fixed sequences. A pause holds while a requester's name remains, and each call
 * reports whether the overall state changed. The average ignores ticks until it is started.
 */
#include "app/utils/PauseController.h"

#include <gtest/gtest.h>

#include "app/root/AverageFPS.h"

namespace zp {
namespace {

TEST(PauseControllerTest, TwoRequestersMustBothResume) {
    PauseController pause;
    bool transitioned = false;
    struct Step {
        const char* name;
        bool flag;
        bool pausedAfter;
        bool transitioned;
    };
    // One controller runs through all rows, so each starts from the state the row before left. Row
    // three resumes "GameController" while "ModalMessageBox" still holds the pause, so nothing
    // changes; row four removes the last name and reports the change.
    const Step steps[] = {
        {"GameController", true, true, true},   {"ModalMessageBox", true, true, false},
        {"GameController", false, true, false}, {"ModalMessageBox", false, false, true},
        {"HelpSystem", false, false, false},  // resuming a name that never paused changes nothing
        {"HelpSystem", true, true, true},       {"HelpSystem", true, true, false},  // paused twice ...
        {"HelpSystem", false, false, true},                                         // ... one resume
    };
    for (const Step& step : steps) {
        // The flag is reused between rows, so a row expecting false also proves that the call
        // overwrites an earlier true.
        pause.Pause(step.name, step.flag, transitioned);
        EXPECT_EQ(pause.GetIsPaused(), step.pausedAfter) << step.name << " " << step.flag;
        EXPECT_EQ(transitioned, step.transitioned) << step.name << " " << step.flag;
    }
    EXPECT_TRUE(pause.GetRequestersNames().empty());
}

TEST(PauseControllerTest, ClearUnpausesWhoeverPaused) {
    PauseController pause;
    pause.Pause("A", true);
    pause.Pause("B", true);
    EXPECT_EQ(pause.GetRequestersNames().size(), 2u);
    pause.Clear();
    EXPECT_FALSE(pause.GetIsPaused());
    EXPECT_TRUE(pause.GetRequestersNames().empty());
    bool transitioned = false;
    // "A" had paused before Clear, yet it counts as a new pause here.
    pause.Pause("A", true, transitioned);
    EXPECT_TRUE(transitioned);
}

TEST(AverageFPSTest, SamplesOnlyWhileStarted) {
    AverageFPS fps;
    fps.Tick(0.5f);
    EXPECT_EQ(fps.timeSinceStartInSeconds(), 0.0f);
    EXPECT_EQ(fps.averageDeltaTimeInSeconds(), 0.0f);
    EXPECT_FALSE(fps.isValid());
}

TEST(AverageFPSTest, BecomesValidAfter64SamplesAndFollowsTheWindow) {
    AverageFPS fps;
    fps.SetIsStarted(true);
    const float d = 1.0f / 60.0f;
    for (int i = 0; i < 10; ++i) {
        fps.Tick(d);
    }
    EXPECT_FALSE(fps.isValid());
    // The sum is divided by the full window from the start: ten samples of 1/60 give about 0.0026,
    // not 0.0167.
    EXPECT_FLOAT_EQ(fps.averageDeltaTimeInSeconds(), 10.0f * d / 64.0f);
    // Stops at 63 samples, one short of the window.
    for (int i = 10; i < 63; ++i) {
        fps.Tick(d);
    }
    EXPECT_FALSE(fps.isValid());
    fps.Tick(d);
    EXPECT_TRUE(fps.isValid());
    EXPECT_FLOAT_EQ(fps.averageDeltaTimeInSeconds(), d);
    EXPECT_FLOAT_EQ(fps.timeSinceStartInSeconds(), 64.0f * d);
    // 64 slower frames replace every old sample (the running sum keeps some float rounding).
    for (int i = 0; i < 64; ++i) {
        fps.Tick(2.0f * d);
    }
    EXPECT_NEAR(fps.averageDeltaTimeInSeconds(), 2.0f * d, 1e-6f);
}

}  // namespace
}  // namespace zp
