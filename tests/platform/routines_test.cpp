// Step routines: waits on the fixed-step clock, stopping with their owner, sub-routines.
#include "platform/routines/RoutineWaits.h"
#include "platform/runtime/Runtime.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zp {
namespace {

// Counts live instances: a routine's local that must die when the routine is stopped.
struct Alive {
    // The counter is borrowed and must outlive the routine whose frame holds this object.
    explicit Alive(int* count) : m_Count(count) { ++*m_Count; }
    // A copy would count down a second time without having counted up.
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;
    ~Alive() { --*m_Count; }
    int* m_Count;
};

// Owns the routines under test and logs its own update steps, so that a routine's entries can be
// placed between them.
class Host : public CloneableComponent<Host> {
public:
    // Borrowed, and null by default, which keeps the host silent.
    std::vector<std::string>* m_Log = nullptr;

protected:
    void Update() override {
        if (m_Log != nullptr) {
            m_Log->push_back("Update");
        }
    }
    void LateUpdate() override {
        if (m_Log != nullptr) {
            m_Log->push_back("LateUpdate");
        }
    }
};

class RoutineTest : public ::testing::Test {
protected:
    explicit RoutineTest(double step = 0.1)
        : m_Runtime(std::make_unique<FixedStepClock>(step)),
          m_Object(m_Runtime.GetWorld().CreateObject("Host")),
          m_Host(m_Object.AddComponent<Host>()) {}

    // Members are built in the order they are declared. The runtime must come first, because the
    // object is made in its world and the host is made on that object; both references stay owned
    // by that world.
    Runtime m_Runtime;
    SceneObject& m_Object;
    Host& m_Host;
};

// The parameters are kept in the coroutine's frame, but the int behind the pointer is not, so it
// must outlive the wait. It keeps its old value if the wait never ends, which the tests use as a
// sign.
Routine WaitSeconds(double seconds, int* resumedFrame) {
    co_await WaitForSeconds(seconds);
    *resumedFrame = Time::GetFrameCount();
}

TEST_F(RoutineTest, WaitForSecondsResumesOnTheFirstFrameThatReachesTheTime) {
    struct Case {
        double m_Step;
        double m_Wait;
        int m_StartFrame;
        int m_ExpectedFrame;
    };
    // Started during frame s at game time s × step, the wait ends on the frame whose time is
    // s × step + wait, even where the steps do not add up exactly in binary.
    const Case cases[] = {
        {0.1, 0.5, 1, 6}, {1.0 / 60.0, 0.5, 1, 31}, {0.0166667, 0.5, 3, 33},
        {0.3, 0.5, 1, 3}, {0.1, 0.0, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.m_Step));
        // Each case has its own runtime, with its own step and frames counted afresh from zero;
        // the expected frames depend on that.
        Runtime runtime(std::make_unique<FixedStepClock>(c.m_Step));
        Host& host = runtime.GetWorld().CreateObject("Host").AddComponent<Host>();
        // Running these frames first makes the routine start at game time s × step and not at
        // zero.
        runtime.RunFrames(c.m_StartFrame);
        int resumed = -1;
        host.StartRoutine(WaitSeconds(c.m_Wait, &resumed));
        // The limit of 100 frames stops a wait that never ends from hanging the test; the result
        // then stays at -1 and the check fails.
        while (resumed < 0 && Time::GetFrameCount() < 100) {
            runtime.RunFrame();
        }
        // With step 0.3, a start at 0.3 and a wait of 0.5 the goal is 0.8, first passed at frame 3
        // with time 0.9. A wait of zero still costs one frame: started in frame 2, it resumes in
        // frame 3.
        EXPECT_EQ(resumed, c.m_ExpectedFrame);
    }
}

Routine RealTimeWait(int* resumedFrame) {
    co_await WaitForSecondsRealtime(0.3);
    *resumedFrame = Time::GetFrameCount();
}

TEST_F(RoutineTest, RealTimeWaitIgnoresTheTimeScale) {
    Time::SetTimeScale(0.0f);
    int realFrame = -1;
    int gameFrame = -1;
    m_Host.StartRoutine(RealTimeWait(&realFrame));
    m_Host.StartRoutine(WaitSeconds(0.1, &gameFrame));
    m_Runtime.RunFrames(10);
    // Real time still advances by the clock's step of 0.1 a frame, so 0.3 is reached on the third
    // frame.
    EXPECT_EQ(realFrame, 3);
    EXPECT_EQ(gameFrame, -1) << "game time stands still at time scale 0";
}

// Writes one entry per wait, with the frame in which it ended. The flag is passed as a pointer so
// that the conditions see changes the test makes while the routine is suspended.
Routine Sequence(std::vector<std::string>* log, bool* flag) {
    log->push_back("start");
    co_await WaitForFrame();
    log->push_back("frame " + std::to_string(Time::GetFrameCount()));
    co_await WaitForEndOfFrame();
    log->push_back("end of frame " + std::to_string(Time::GetFrameCount()));
    co_await WaitUntil([flag] { return *flag; });
    log->push_back("until " + std::to_string(Time::GetFrameCount()));
    co_await WaitWhile([flag] { return *flag; });
    log->push_back("while " + std::to_string(Time::GetFrameCount()));
}

TEST_F(RoutineTest, WaitsResumeAtTheirPlaceInTheFrame) {
    std::vector<std::string> log;
    bool flag = false;
    m_Host.m_Log = &log;
    RoutineHandle handle = m_Host.StartRoutine(Sequence(&log, &flag));
    EXPECT_TRUE(handle.IsValid());
    EXPECT_EQ(log, (std::vector<std::string>{"start"})) << "a routine runs at once up to its first wait";
    // A frame wait resumes after Update and before LateUpdate, and an end-of-frame wait after
    // LateUpdate. Both fit into frame 1, since each wait begins in time for its place in that
    // frame.
    m_Runtime.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "Update", "frame 1", "LateUpdate", "end of frame 1"}));
    log.clear();
    m_Runtime.RunFrames(2);
    // Two frames give two entries each from the host and none from the routine.
    EXPECT_EQ(log.size(), 4u) << "still waiting until the flag is set";
    log.clear();
    // Silences the host so that the log holds the routine's entries alone.
    m_Host.m_Log = nullptr;
    flag = true;
    m_Runtime.RunFrame();
    // Setting the flag for frame 4 ends the first condition, and clearing it before frame 5 ends
    // the second, after which the routine has finished.
    flag = false;
    m_Runtime.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"until 4", "while 5"}));
    EXPECT_FALSE(m_Host.IsRoutineRunning(handle));
}

// The guard lives in the coroutine's frame, so the count drops when that frame is destroyed, even
// though the loop never ends. Steps are counted after the wait, so starting the routine adds none.
Routine Forever(int* alive, int* steps) {
    Alive guard(alive);
    for (;;) {
        co_await WaitForFrame();
        ++*steps;
    }
}

TEST_F(RoutineTest, RoutinesStopWhenTheirOwnerIsDestroyedOrDisabled) {
    int alive = 0;
    int steps = 0;
    m_Host.StartRoutine(Forever(&alive, &steps));
    m_Host.StartRoutine(Forever(&alive, &steps));
    EXPECT_EQ(alive, 2);
    m_Runtime.RunFrames(2);
    // Two routines over two frames make four steps.
    EXPECT_EQ(steps, 4);

    m_Host.SetEnabled(false);
    // No frame has run since the call, so the routines are freed inside SetEnabled itself.
    EXPECT_EQ(alive, 0) << "disabling the owner frees its suspended routines";
    EXPECT_EQ(m_Runtime.GetWorld().GetRoutines().GetCount(), 0u);

    // Enabling the host again does not bring back the stopped routines: the step count below adds
    // up with the one started here.
    m_Host.SetEnabled(true);
    m_Host.StartRoutine(Forever(&alive, &steps));
    // The request takes effect at the end of the next frame, so the routine resumes once more and
    // takes the steps from 4 to 5.
    m_Object.Destroy();
    m_Runtime.RunFrame();
    EXPECT_EQ(alive, 0) << "destroying the owner frees it at the end of the frame";
    EXPECT_EQ(steps, 5) << "it still ran in the frame of the destroy request";
}

TEST_F(RoutineTest, StartingOnAnInactiveOwnerIsRefused) {
    int alive = 0;
    int steps = 0;
    m_Object.SetActive(false);
    // The refusal shows as an invalid handle. The count of zero confirms that no guard, and so no
    // running body, is left behind.
    EXPECT_FALSE(m_Host.StartRoutine(Forever(&alive, &steps)).IsValid());
    EXPECT_EQ(alive, 0);
}

// Calls for its own stop while it is running. Its frame cannot be destroyed under the executing
// code, so the stop has to wait until the routine suspends again.
Routine StopsItself(Host* host, int* alive, int* after) {
    Alive guard(alive);
    co_await WaitForFrame();
    host->StopAllRoutines();
    ++*after;  // the rest of this step still runs
    co_await WaitForFrame();
    ++*after;
}

TEST_F(RoutineTest, ARoutineStoppingItselfEndsAtItsNextWait) {
    int alive = 0;
    int after = 0;
    m_Host.StartRoutine(StopsItself(&m_Host, &alive, &after));
    m_Runtime.RunFrames(3);
    // The first increment follows the stop and runs; the second lies behind the next wait and is
    // not reached. The guard is released as well, so the routine was freed and not just left
    // suspended.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(alive, 0);
}

Routine Child(std::vector<std::string>* log, int* alive) {
    Alive guard(alive);
    log->push_back("child " + std::to_string(Time::GetFrameCount()));
    co_await WaitForSeconds(0.2);
    log->push_back("child done " + std::to_string(Time::GetFrameCount()));
}

// Awaiting a routine runs it as part of this one, and the lines after it run once the child has
// ended.
Routine Parent(std::vector<std::string>* log, int* alive) {
    Alive guard(alive);
    co_await Child(log, alive);
    log->push_back("parent " + std::to_string(Time::GetFrameCount()));
    co_await Child(log, alive);
}

TEST_F(RoutineTest, SubRoutinesRunInPlaceAndDieWithTheirParent) {
    std::vector<std::string> log;
    int alive = 0;
    RoutineHandle handle = m_Host.StartRoutine(Parent(&log, &alive));
    // Both guards exist before any frame has run: the parent starts at once and goes straight into
    // the child, up to the child's first wait.
    EXPECT_EQ(alive, 2);
    m_Runtime.RunFrames(3);
    // The first child waits from time 0 to 0.2, which is frame 2. The parent goes on in that same
    // frame and starts the second child there, whose wait would end at frame 4, so after three
    // frames it is still suspended.
    EXPECT_EQ(log, (std::vector<std::string>{"child 0", "child done 2", "parent 2", "child 2"}));
    EXPECT_EQ(alive, 2);
    m_Host.StopRoutine(handle);
    EXPECT_EQ(alive, 0) << "stopping the parent frees the child it waits on";
}

// The shared pointer is taken by value so that the coroutine's frame keeps the operation alive
// while it waits.
Routine WaitForLoad(std::shared_ptr<AsyncOperation> operation, int* resumedFrame) {
    co_await operation;
    *resumedFrame = Time::GetFrameCount();
}

// The wait comes first so that the exception arises inside a frame and not inside the StartRoutine
// call.
Routine Throws() {
    co_await WaitForFrame();
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, OperationsAndFailures) {
    auto operation = std::make_shared<AsyncOperation>();
    int resumed = -1;
    m_Host.StartRoutine(WaitForLoad(operation, &resumed));
    m_Runtime.RunFrames(2);
    operation->SetProgress(0.5f);
    operation->SetProgress(0.25f);
    // A lower value is ignored, so 0.25 leaves the progress at 0.5.
    EXPECT_EQ(operation->GetProgress(), 0.5f) << "progress never goes back";
    operation->Complete();
    m_Runtime.RunFrame();
    // Completing the operation does not resume the routine on the spot, which would have recorded
    // frame 2; it goes on in the next frame.
    EXPECT_EQ(resumed, 3);

    m_Host.StartRoutine(Throws());
    m_Runtime.RunFrame();  // logged, not thrown
    // The routine that threw is removed like one that finished, and the frame loop carries on.
    EXPECT_EQ(m_Runtime.GetWorld().GetRoutines().GetCount(), 0u);
}

}  // namespace
}  // namespace zp
