// Timelines of the touch screen front end: clicks on colliders, areas, the wait for no touches
// and its cap, the one- and two-finger gestures, and the registration lists.
#include "input/input_fixture.h"

#include <cmath>
#include <string>

namespace zp {
namespace {

using test::EPhase;
using test::InputRig;
using Single = TouchScreen::ESingleTouchModes;
using Multi = TouchScreen::EMultiTouchModes;

// The clicks a typical mesh button sees: only on press start, clearing, then waiting.
int ButtonClicks(TouchScreen& screen, const Collider& button) {
    return static_cast<int>(screen.MouseButtonClicked(&button, 0, true, true, true).size());
}

// A press that hits a button gives one click and starts the wait, which then holds back further
// clicks until no slot is active. A press between the buttons starts no wait.
TEST(TouchScreenTimeline, TapOnABoxGivesOneClickForTheButtonUnderIt) {
    InputRig rig;
    BoxCollider& play = rig.AddButton("Play", 200, 300);
    BoxCollider& quit = rig.AddButton("Quit", 600, 300);
    rig.RegisterCamera();
    TouchScreen& screen = *rig.m_TouchScreen;

    // waiting is the count after both buttons have asked, since the asking itself can start the
    // wait.
    struct Row {
        std::vector<InputEvent> events;
        int play;
        int quit;
        int waiting;
    };
    const Row rows[] = {
        {{}, 0, 0, 0},
        {{rig.Down(0, 225, 310)}, 1, 0, 1},  // lands on Play: one click, then the wait starts
        {{rig.Move(0, 226, 310)}, 0, 0, 1},  // held: no second click
        {{rig.Up(0, 226, 310)}, 0, 0, 1},    // lifted: the slot still reads ended
        {{}, 0, 0, 0},                       // no slot active: the wait ends
        {{rig.Down(1, 400, 300)}, 0, 0, 0},  // between the buttons: nothing
        {{rig.Up(1, 400, 300)}, 0, 0, 0},
        {{}, 0, 0, 0},
        {{rig.Down(2, 600, 280)}, 0, 1, 1},  // on Quit
    };
    int frame = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("frame " + std::to_string(++frame));
        rig.Frame(row.events);
        // Quit asks first, so a click on Play is still queued when Play asks.
        EXPECT_EQ(ButtonClicks(screen, quit), row.quit);
        EXPECT_EQ(ButtonClicks(screen, play), row.play);
        EXPECT_EQ(screen.GetWaitingForNoTouchesCount(), row.waiting);
    }
}

TEST(TouchScreenTimeline, ClickFractionsAreFiniteOnAFlatButton) {
    InputRig rig;
    BoxCollider& play = rig.AddButton("Play", 200, 300);
    rig.RegisterCamera();
    // The button is 100 pixels wide around x = 200, so it spans 150 to 250, and a press at 175
    // lies a quarter of the way across.
    rig.Frame({rig.Down(0, 175, 300)});
    auto clicks = rig.m_TouchScreen->MouseButtonClicked(&play, 0, true, false, false);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_NEAR(clicks[0].xFrac, 0.25f, 1e-4f);
    EXPECT_NEAR(clicks[0].yFrac, 0.5f, 1e-4f);
    EXPECT_TRUE(std::isfinite(clicks[0].zFrac));
    // A flat button has no depth to divide by, so the hit fraction on that axis is a fixed
    // constant.
    EXPECT_EQ(clicks[0].zFrac, TouchScreen::d_FlatAxisHitFraction);
    EXPECT_EQ(clicks[0].layerMask, 1 << InputRig::d_ButtonLayer);
    // The click points at the touch slot, so its phase follows the slot in later frames. That is
    // how the press-start filter below rejects the same finger once it is held.
    EXPECT_EQ(clicks[0].touch->phase, EPhase::eMouseTouch_Began);
    // Without clearing, the same click is there for the next asker; held, it no longer
    // counts as a press start.
    EXPECT_EQ(rig.m_TouchScreen->MouseButtonClicked(&play, 0, false, false, false).size(), 1u);
    rig.Frame();
    EXPECT_EQ(rig.m_TouchScreen->MouseButtonClicked(&play, 0, true, false, false).size(), 0u);
    EXPECT_EQ(rig.m_TouchScreen->MouseButtonClicked(&play, 0, false, false, false).size(), 1u);
}

// Each mask of a camera is tested by itself and queues its own click, so one press can give
// several clicks for one button.
TEST(TouchScreenTimeline, EveryCameraAndMaskThatHitsQueuesAClick) {
    InputRig rig;
    BoxCollider& play = rig.AddButton("Play", 200, 300);
    // The first mask misses the button's layer, the second names it, and -1 has every bit set, so
    // two of the three hit.
    rig.m_TouchScreen->TouchCameraAdd(rig.m_Camera, {1 << 3, 1 << InputRig::d_ButtonLayer, -1});
    // Had this second call replaced the masks, only the layer that misses would be left and the
    // press below would give no clicks.
    rig.m_TouchScreen->TouchCameraAdd(rig.m_Camera, 1 << 3);  // already registered: kept as it was
    ASSERT_EQ(rig.m_TouchScreen->GetTouchCameras().size(), 1u);
    rig.Frame({rig.Down(0, 200, 300)});
    // The same collider is listed twice on purpose: 2 queued clicks times 2 matching entries gives
    // the 4 expected.
    const Collider* twice[] = {&play, &play};
    auto clicks = rig.m_TouchScreen->MouseButtonClicked(twice, 0, true, false, false);
    EXPECT_EQ(clicks.size(), 4u) << "two masks hit, each counted per matching list entry";
    rig.m_TouchScreen->TouchCameraRemove(rig.m_Camera);
    // Removing a camera that is no longer registered has to leave the list as it is.
    rig.m_TouchScreen->TouchCameraRemove(rig.m_Camera);
    EXPECT_TRUE(rig.m_TouchScreen->GetTouchCameras().empty());
}

// The area spans x from 100 to 300 and y from 100 to 200, edges included. A finger that slides out
// makes it untouched, while one that lifts inside leaves it ended with the last position. A finger
// that slides back in reads moved and not began, so code that waits for began does not see the
// return.
TEST(TouchScreenTimeline, AreaFollowsTheTouchUntilItLeaves) {
    InputRig rig;
    TouchScreen& screen = *rig.m_TouchScreen;
    std::int32_t area = screen.TouchScreenAreaAdd({100, 100, 200, 100});
    // The info is taken once by reference and read again after each frame, so the loop sees what
    // the tick wrote into it.
    const TouchScreen::TouchScreenInfo& info = screen.TouchScreenGetInfo(area);
    // Inactive is the reading before the first tick. From then on an area without a finger reads
    // ended, as the first row shows.
    EXPECT_EQ(info.phase, EPhase::eMouseTouch_InActive);
    EXPECT_TRUE(info.IsUntouched());

    struct Row {
        std::vector<InputEvent> events;
        EPhase phase;
        bool untouched;
        float x;
    };
    const Row rows[] = {
        {{}, EPhase::eMouseTouch_Ended, true, 0},  // no finger: ended at once
        {{rig.Down(0, 150, 150)}, EPhase::eMouseTouch_Began, false, 150},
        {{rig.Move(0, 200, 150)}, EPhase::eMouseTouch_Moved, false, 200},
        {{}, EPhase::eMouseTouch_Stationary, false, 200},
        {{rig.Move(0, 300, 200)}, EPhase::eMouseTouch_Moved, false, 300},  // on the corner: inside
        {{rig.Move(0, 301, 200)}, EPhase::eMouseTouch_Ended, true, 0},     // one pixel out
        {{rig.Move(0, 250, 150)}, EPhase::eMouseTouch_Moved, false, 250},  // back in
        {{rig.Up(0, 250, 150)}, EPhase::eMouseTouch_Ended, false, 250},
        {{}, EPhase::eMouseTouch_Ended, false, 250},  // last place kept
    };
    int frame = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("frame " + std::to_string(++frame));
        rig.Frame(row.events);
        EXPECT_EQ(info.phase, row.phase);
        EXPECT_EQ(info.IsUntouched(), row.untouched);
        // The zeros in the untouched rows are fillers, so the position is compared only where a
        // touch is recorded.
        if (!row.untouched) {
            EXPECT_EQ(info.position.x, row.x);
        }
    }
}

// Handles are small indices, and a removed one is given to the next area added. A caller that
// keeps a handle after removing its area may therefore end up reading someone else's.
TEST(TouchScreenTimeline, AreaHandlesAreReusedAndStaleHandlesReadUntouched) {
    InputRig rig;
    TouchScreen& screen = *rig.m_TouchScreen;
    EXPECT_EQ(screen.TouchScreenAreaAdd({0, 0, 10, 10}), 0);
    EXPECT_EQ(screen.TouchScreenAreaAdd({0, 0, 10, 10}), 1);
    EXPECT_EQ(screen.TouchScreenAreaAdd({0, 0, 10, 10}), 2);
    screen.TouchScreenAreaRemove(1);
    EXPECT_EQ(screen.TouchScreenAreaAdd({0, 0, 10, 10}), 1);
    // The stale handles are a negative one, the one just past the end and one far past it.
    // Removing them must do nothing, and reading them gives an inactive, untouched info.
    for (std::int32_t stale : {-1, 3, 1000}) {
        screen.TouchScreenAreaRemove(stale);
        const auto& info = screen.TouchScreenGetInfo(stale);
        EXPECT_EQ(info.phase, EPhase::eMouseTouch_InActive);
        EXPECT_TRUE(info.IsUntouched());
    }
    // Entry 0 goes while 1 and 2 are still in use, so its handle stays within the list and must
    // read as untouched.
    screen.TouchScreenAreaRemove(0);
    EXPECT_TRUE(screen.TouchScreenGetInfo(0).IsUntouched()) << "removed entry";
    screen.TouchScreenAreaRemove(1);
    screen.TouchScreenAreaRemove(2);
    EXPECT_EQ(screen.GetAreaListSize(), 0u);
    // With the last area gone the list is empty, and numbering starts from 0 again.
    EXPECT_EQ(screen.TouchScreenAreaAdd({0, 0, 10, 10}), 0);
}

// Once a second finger is down, areas and the click queue are not updated and keep what the last
// one-finger frame left there.
TEST(TouchScreenTimeline, TwoFingersFreezeAreasAndKeepTheLastClicks) {
    InputRig rig;
    BoxCollider& play = rig.AddButton("Play", 200, 300);
    rig.RegisterCamera();
    TouchScreen& screen = *rig.m_TouchScreen;
    std::int32_t area = screen.TouchScreenAreaAdd({150, 250, 100, 100});
    rig.Frame({rig.Down(0, 200, 300)});
    // The first finger moves to 210 in the same frame, so an area that was still being updated
    // would read moved at 210 instead of began at 200.
    rig.Frame({rig.Down(1, 700, 500), rig.Move(0, 210, 300)});
    EXPECT_EQ(screen.TouchScreenGetInfo(area).phase, EPhase::eMouseTouch_Began) << "frozen";
    EXPECT_EQ(screen.TouchScreenGetInfo(area).position.x, 200.0f);
    EXPECT_EQ(screen.MouseButtonClicked(&play, 0, false, false, false).size(), 1u);
    // The kept click still points at the live slot, which now reads moved, so asking for press
    // starts finds nothing.
    EXPECT_EQ(screen.MouseButtonClicked(&play, 0, true, false, false).size(), 0u) << "its slot has moved on";
}

// The finger is never lifted here, so what ends the wait is the 30 second limit, counted from the
// moment the click was taken.
TEST(TouchScreenTimeline, WaitForNoTouchesEndsWhenLiftedOrAfterThirtySeconds) {
    InputRig rig;
    BoxCollider& play = rig.AddButton("Play", 200, 300);
    rig.RegisterCamera();
    TouchScreen& screen = *rig.m_TouchScreen;
    // The area covers the whole screen, so when it reads ended the cause is the wait and not a
    // finger that left it.
    std::int32_t area = screen.TouchScreenAreaAdd({0, 0, 800, 600});

    rig.Frame({rig.Down(0, 200, 300)});
    ASSERT_EQ(ButtonClicks(screen, play), 1);
    float timeout = screen.GetWaitingForNoTouchesTimeout();
    EXPECT_FLOAT_EQ(timeout, Time::GetTime() + 30.0f);

    // Held: no clicks, no gestures, the area reads ended.
    rig.Frames(60);
    EXPECT_EQ(screen.GetWaitingForNoTouchesCount(), 1);
    EXPECT_TRUE(screen.GetClickQueue().empty());
    EXPECT_FALSE(screen.IsSingleTouchActive());
    EXPECT_EQ(screen.TouchScreenGetInfo(area).phase, EPhase::eMouseTouch_Ended);

    // Still held up to the timeout, then past it.
    while (Time::GetTime() + 1.5f / 60.0f < timeout) {
        rig.Frame();
        ASSERT_EQ(screen.GetWaitingForNoTouchesCount(), 1) << "at " << Time::GetTime();
    }
    rig.Frame();
    // After the loop between half a frame and one and a half frames remain, so the next frame may
    // land on either side of the timeout. Landing exactly on it still counts as waiting, and one
    // more frame is then sure to pass it.
    if (Time::GetTime() <= timeout) {
        EXPECT_EQ(screen.GetWaitingForNoTouchesCount(), 1);
        rig.Frame();
    }
    ASSERT_GT(Time::GetTime(), timeout);
    EXPECT_EQ(screen.GetWaitingForNoTouchesCount(), 0);
    EXPECT_TRUE(screen.GetClickQueue().empty()) << "the frame the wait ends still has no clicks";
    rig.Frame();
    // The click is asked for without the press-start filter, because the finger has been down
    // since the first frame and would be filtered out.
    EXPECT_EQ(screen.MouseButtonClicked(&play, 0, false, false, false).size(), 1u) << "clicks again";
    EXPECT_EQ(screen.TouchScreenGetInfo(area).phase, EPhase::eMouseTouch_Stationary);
}

// Positions and deltas are fractions of the screen: moving from 400 to 480 on a width of 800 goes
// from 0.5 to 0.6, a delta of 0.1. Ended lasts one frame, and a new finger may follow it directly
// with began.
TEST(TouchScreenTimeline, OneFingerGestureBeginsRunsAndEnds) {
    InputRig rig;
    TouchScreen& screen = *rig.m_TouchScreen;
    struct Row {
        std::vector<InputEvent> events;
        Single mode;
        Vector2 position;
        Vector2 delta;
    };
    const Row rows[] = {
        {{}, Single::eSingleTouch_Inactive, {}, {}},
        {{rig.Down(0, 400, 300)}, Single::eSingleTouch_Began, {0.5f, 0.5f}, {0, 0}},
        {{rig.Move(0, 480, 300)}, Single::eSingleTouch_Running, {0.6f, 0.5f}, {0.1f, 0}},
        {{}, Single::eSingleTouch_Running, {0.6f, 0.5f}, {0, 0}},
        {{rig.Up(0, 480, 300)}, Single::eSingleTouch_Ended, {0.6f, 0.5f}, {0, 0}},
        // A new finger in the very next frame begins again straight from ended.
        {{rig.Down(1, 80, 60)}, Single::eSingleTouch_Began, {0.1f, 0.1f}, {0, 0}},
        {{rig.Up(1, 80, 60)}, Single::eSingleTouch_Ended, {0.1f, 0.1f}, {0, 0}},
        {{}, Single::eSingleTouch_Inactive, {0.1f, 0.1f}, {0, 0}},
    };
    int frame = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("frame " + std::to_string(++frame));
        rig.Frame(row.events);
        TouchScreen::SingleTouchInfo info;
        EXPECT_EQ(screen.SingleTouchGetCurrentMode(info), row.mode);
        // Active means running and nothing else, so the frames that read began or ended report
        // false.
        EXPECT_EQ(screen.IsSingleTouchActive(), row.mode == Single::eSingleTouch_Running);
        if (row.mode != Single::eSingleTouch_Inactive) {
            EXPECT_NEAR(info.Position.x, row.position.x, 1e-6f);
            EXPECT_NEAR(info.Position.y, row.position.y, 1e-6f);
            EXPECT_NEAR(info.SingleFingerDragDelta.x, row.delta.x, 1e-6f);
            EXPECT_NEAR(info.SingleFingerDragDelta.y, row.delta.y, 1e-6f);
        }
    }
}

// The frame in which the second finger lands still reads inactive, and the gesture begins in the
// next. After ended there is one inactive frame, even if a new second finger is already down.
TEST(TouchScreenTimeline, TwoFingerGestureStartsAFrameLateAndRestsAFrameAfterEnding) {
    InputRig rig;
    TouchScreen& screen = *rig.m_TouchScreen;
    struct Row {
        std::vector<InputEvent> events;
        Multi mode;
        float gap;
        float gapDelta;
        Vector2 drag;
    };
    // Moving the fingers 80 pixels apart on each side widens the gap from 400 / 800 = 0.5 to 560 /
    // 800 = 0.7, and the opposite moves cancel out in the drag. Moving both down by 60 of 600
    // pixels gives a drag of 0.1 and leaves the gap alone.
    const Row rows[] = {
        {{rig.Down(0, 200, 300)}, Multi::eMultiTouch_Inactive, 0, 0, {}},
        {{rig.Down(1, 600, 300)}, Multi::eMultiTouch_Inactive, 0, 0, {}},  // second finger just landed
        {{}, Multi::eMultiTouch_Began, 0.5f, 0, {0, 0}},
        {{rig.Move(0, 120, 300), rig.Move(1, 680, 300)}, Multi::eMultiTouch_Running, 0.7f, 0.2f, {0, 0}},
        {{rig.Move(0, 120, 360), rig.Move(1, 680, 360)}, Multi::eMultiTouch_Running, 0.7f, 0, {0, 0.1f}},
        {{rig.Up(1, 680, 360)}, Multi::eMultiTouch_Ended, 0.7f, 0, {0, 0.1f}},
        {{rig.Down(2, 500, 100)}, Multi::eMultiTouch_Inactive, 0.7f, 0, {0, 0.1f}},  // always rests
        {{}, Multi::eMultiTouch_Began, 0, 0, {0, 0}},
    };
    int frame = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("frame " + std::to_string(++frame));
        rig.Frame(row.events);
        TouchScreen::MultiTouchInfo info;
        EXPECT_EQ(screen.MultiTouchGetCurrentMode(info), row.mode);
        // Values are compared while the gesture runs, and on began only where the row gives a gap.
        // The last row's gap of 0 means it is checked after the loop instead.
        if (row.mode == Multi::eMultiTouch_Running || (row.mode == Multi::eMultiTouch_Began && row.gap > 0)) {
            EXPECT_NEAR(info.Gap, row.gap, 1e-5f);
            EXPECT_NEAR(info.GapDelta, row.gapDelta, 1e-5f);
            EXPECT_NEAR(info.TwoFingerDragDelta.x, row.drag.x, 1e-5f);
            EXPECT_NEAR(info.TwoFingerDragDelta.y, row.drag.y, 1e-5f);
        }
    }
    TouchScreen::MultiTouchInfo info;
    // No frame has run since the last row, so this still reads the gesture that began there. The
    // expected gap is the root of 0.475 squared plus 0.433 squared, about 0.643.
    screen.MultiTouchGetCurrentMode(info);
    // Fingers 0 (at 120, 360) and 2 (at 500, 100): the gap in screen fractions.
    EXPECT_NEAR(info.Gap, std::sqrt(0.475f * 0.475f + (260.0f / 600.0f) * (260.0f / 600.0f)), 1e-5f);
}

// Taking a click with the wait turns off gestures as well as clicks. One finger and then two move
// while it lasts, and neither kind of gesture becomes active.
TEST(TouchScreenTimeline, ClickWithWaitBlocksGesturesUntilFingersLift) {
    InputRig rig;
    BoxCollider& play = rig.AddButton("Play", 200, 300);
    rig.RegisterCamera();
    TouchScreen& screen = *rig.m_TouchScreen;
    TouchScreen::SingleTouchInfo info;
    rig.Frame({rig.Down(0, 200, 300)});
    EXPECT_EQ(screen.SingleTouchGetCurrentMode(info), Single::eSingleTouch_Began);
    ASSERT_EQ(ButtonClicks(screen, play), 1);
    EXPECT_FALSE(screen.IsSingleTouchActive());
    rig.Frame({rig.Move(0, 300, 300), rig.Down(1, 500, 500)});
    rig.Frame({rig.Move(0, 320, 300), rig.Move(1, 520, 500)});
    EXPECT_FALSE(screen.IsSingleTouchActive());
    EXPECT_FALSE(screen.IsMultiTouchActive());
    rig.Frame({rig.Up(0, 320, 300), rig.Up(1, 520, 500)});
    // The lifted fingers still read ended in the frame before, which keeps the wait alive, so it
    // takes this empty frame to end it.
    rig.Frame();
    EXPECT_EQ(screen.GetWaitingForNoTouchesCount(), 0);
    rig.Frame({rig.Down(2, 400, 400)});
    EXPECT_EQ(screen.SingleTouchGetCurrentMode(info), Single::eSingleTouch_Began);
}

}  // namespace
}  // namespace zp
