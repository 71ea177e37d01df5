// The pointer slots: fingers into slots (and the fifth finger left out), the track-pad tap
// state machine, the hardware mouse record, and speeds that stay finite.
#include "input/input_fixture.h"

#include <cmath>
#include <string>

namespace zp {
namespace {

using test::EPhase;
using test::InputRig;
using test::InputRigOptions;
using EType = MouseTouch::ETouchType;
using EOneShot = MouseTouches::EMouseButtonOneShotStates;

// Copies the phases out in slot order, so one comparison checks the number of slots as well as
// what each one reads.
std::vector<EPhase> SlotPhases(const MouseTouches& touches) {
    std::vector<EPhase> phases;
    for (const MouseTouch& slot : touches.GetSlots()) {
        phases.push_back(slot.phase);
    }
    return phases;
}

constexpr EPhase I = EPhase::eMouseTouch_InActive;
constexpr EPhase B = EPhase::eMouseTouch_Began;
constexpr EPhase M = EPhase::eMouseTouch_Moved;
constexpr EPhase S = EPhase::eMouseTouch_Stationary;
constexpr EPhase E = EPhase::eMouseTouch_Ended;

// A finger takes a free slot when it is first seen and keeps that slot until it lifts; later
// events find the slot by finger id. The slot of a lifted finger reads ended for one frame and
// then inactive, and it cannot be taken in the frame that clears it.
TEST(MouseTouchesTimeline, FingersFillFourSlotsAndTheFifthIsIgnored) {
    InputRig rig;
    MouseTouches& touches = rig.m_TouchScreen->GetMouseTouches();
    ASSERT_EQ(touches.GetSlots().size(), 4u);
    // inContact leaves ended slots out: in the fifth row four slots are in use, one of them ended,
    // and the count is 3.
    struct Row {
        std::vector<InputEvent> events;
        std::vector<EPhase> phases;
        int inContact;
    };
    // The rows run in order on one rig, so each expects the state the row before it left behind.
    // Moving or inserting a row changes what the later ones should read.
    const Row rows[] = {
        {{rig.Down(10, 10, 10), rig.Down(11, 20, 20)}, {B, B, I, I}, 2},
        {{rig.Down(12, 30, 30), rig.Down(13, 40, 40), rig.Move(10, 15, 10)}, {M, S, B, B}, 4},
        {{rig.Down(14, 50, 50)}, {S, S, S, S}, 4},  // fifth finger: no free slot
        {{rig.Move(14, 55, 50)}, {S, S, S, S}, 4},  // its moves match no slot
        {{rig.Up(11, 20, 20)}, {S, E, S, S}, 3},
        {{rig.Move(14, 60, 50)}, {S, I, S, S}, 3},  // still not tracked
        {{rig.Up(10, 15, 10), rig.Up(12, 30, 30), rig.Up(13, 40, 40), rig.Up(14, 60, 50)}, {E, I, E, E}, 0},
        {{}, {I, I, I, I}, 0},
    };
    int frame = 0;
    for (const Row& row : rows) {
        // The counter is raised before it is printed, so "frame 5" in a failure is the fifth row.
        SCOPED_TRACE("frame " + std::to_string(++frame));
        rig.Frame(row.events);
        EXPECT_EQ(SlotPhases(touches), row.phases);
        EXPECT_EQ(touches.GetNumberOfInContactTouches(), row.inContact);
    }
    // Phases alone do not tell which finger holds a slot, so the ids are checked as well.
    for (const MouseTouch& slot : touches.GetSlots()) {
        EXPECT_NE(slot.fingerId, 14);
    }
}

TEST(MouseTouchesTimeline, SlotRecordsPositionsDeltasAndSpeeds) {
    InputRig rig;
    MouseTouches& touches = rig.m_TouchScreen->GetMouseTouches();
    rig.Frame({rig.Down(3, 100, 200)});
    // The slot is held by reference: the next frame updates the same object in place, and its
    // address is compared further down.
    const MouseTouch& slot = touches.GetSlots()[0];
    EXPECT_EQ(slot.touchType, EType::eTouchScreen);
    EXPECT_EQ(slot.fingerId, 3);
    EXPECT_EQ(slot.touchStartPosition, Vector2(100, 200));
    EXPECT_TRUE(slot.processedThisFrame);
    // On the 800 by 600 screen the finger moves 80 pixels across and 60 down, which is 0.1 of the
    // screen on both axes. Divided by a frame of 1/60 second, that gives 6 screens per second.
    rig.Frame({rig.Move(3, 180, 260)});
    EXPECT_NEAR(slot.deltaThisFrameAsScreenFrac.x, 0.1f, 1e-6f);
    EXPECT_NEAR(slot.deltaThisFrameAsScreenFrac.y, 0.1f, 1e-6f);
    EXPECT_NEAR(slot.deltaPositionInScreensPerSecond.x, 6.0f, 1e-3f);
    EXPECT_FLOAT_EQ(slot.deltaTime, 1.0f / 60.0f);
    EXPECT_EQ(slot.GetPositionInScreenFracs(), Vector2(180.0f / 800.0f, 260.0f / 600.0f));
    EXPECT_EQ(slot.GetTouchStartPositionInScreenFracs(), Vector2(100.0f / 800.0f, 200.0f / 600.0f));
    // With one finger down, index 0 finds its slot. An index past the active touches, or a
    // negative one, gives null, so callers have to check the result.
    EXPECT_EQ(touches.GetActiveMouseTouch(0), &slot);
    EXPECT_EQ(touches.GetActiveMouseTouch(1), nullptr);
    EXPECT_EQ(touches.GetActiveMouseTouch(-1), nullptr);
}

// A time scale of zero makes the frame time zero while input still arrives. The move of 100 pixels
// must still be reported as 0.125 of the width, but dividing it by the frame time would give
// infinity, so the speed is expected to be zero.
TEST(MouseTouchesTimeline, SpeedsStayFiniteWhenTheFrameTakesNoTime) {
    InputRig rig;
    MouseTouches& touches = rig.m_TouchScreen->GetMouseTouches();
    rig.Frame({rig.Down(0, 100, 100)});
    Time::SetTimeScale(0.0f);
    rig.Frame({rig.Move(0, 200, 100)});
    const MouseTouch& slot = touches.GetSlots()[0];
    ASSERT_EQ(slot.deltaTime, 0.0f);
    EXPECT_EQ(slot.phase, M);
    EXPECT_NEAR(slot.deltaThisFrameAsScreenFrac.x, 0.125f, 1e-6f);
    EXPECT_TRUE(std::isfinite(slot.deltaPositionInScreensPerSecond.x));
    EXPECT_EQ(slot.deltaPositionInScreensPerSecond, Vector2::Zero());
    // The scale is set through a static call and not on the rig, so it is put back to normal here.
    Time::SetTimeScale(1.0f);
}

// Frames last 0.05 seconds here, but the mouse slot caps its time at 0.016. A move of 80 pixels,
// 0.1 of the width, therefore reads 0.1 / 0.016 = 6.25 screens per second instead of 2.
TEST(MouseTouchesTimeline, MouseSpeedsStayFiniteAndUseAtMostSixteenMilliseconds) {
    InputRigOptions options;
    options.m_Touch = false;
    options.m_Mouse = true;
    options.m_Step = 0.05;
    InputRig rig(options);
    MouseTouches& touches = rig.m_TouchScreen->GetMouseTouches();
    ASSERT_EQ(touches.GetMouseMode(), ETouchScreenMouseModes::eNormal);
    ASSERT_EQ(touches.GetSlots().size(), 1u);
    rig.Frame({rig.MouseMove(100, 100), rig.MouseButton(true)});
    rig.Frame({rig.MouseMove(180, 100)});
    const MouseTouch& slot = touches.GetSlots()[0];
    EXPECT_EQ(slot.touchType, EType::eMouse);
    EXPECT_EQ(slot.phase, M);
    EXPECT_FLOAT_EQ(slot.deltaTime, 0.016f);
    EXPECT_NEAR(slot.deltaPositionInScreensPerSecond.x, 0.1f / 0.016f, 1e-3f);
    // The cap is an upper limit and not a fixed value: with time stopped the slot reads zero, and
    // the speed falls to zero with it.
    Time::SetTimeScale(0.0f);
    rig.Frame({rig.MouseMove(260, 100)});
    EXPECT_EQ(slot.deltaTime, 0.0f);
    EXPECT_EQ(slot.deltaPositionInScreensPerSecond, Vector2::Zero());
    Time::SetTimeScale(1.0f);
}

// Moving the pointer with the button up leaves the slot inactive. After a press it switches
// between moved and stationary, and the wheel value lasts a single frame.
TEST(MouseTouchesTimeline, HardwareMouseRecordCycle) {
    InputRigOptions options;
    options.m_Touch = false;
    options.m_Mouse = true;
    InputRig rig(options);
    MouseTouches& touches = rig.m_TouchScreen->GetMouseTouches();
    struct Row {
        std::vector<InputEvent> events;
        EPhase phase;
        float zoom;
    };
    // How a release reads depends on the frame before it. After a stationary frame the slot passes
    // through ended, but straight after began it drops to inactive, so code that waits for ended
    // misses a press this short. A wheel value of 240 is reported as 2, that is 120 per step.
    const Row rows[] = {
        {{rig.MouseMove(50, 50)}, I, 0},
        {{rig.MouseButton(true)}, B, 0},
        {{}, S, 0},
        {{rig.MouseMove(50.000001f, 50)}, S, 0},  // below 1e-5 pixels: not a move
        {{rig.MouseMove(60, 50)}, M, 0},
        {{}, S, 0},
        {{rig.MouseButton(false)}, E, 0},
        {{}, I, 0},
        {{InputEvent::Scroll(rig.m_Mouse, {0, 240})}, I, 2},  // busy: copied with the wheel
        {{rig.MouseButton(true)}, B, 0},
        {{rig.MouseButton(false)}, I, 0},  // released right after it began
    };
    int frame = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("frame " + std::to_string(++frame));
        rig.Frame(row.events);
        EXPECT_EQ(touches.GetSlots()[0].phase, row.phase);
        EXPECT_EQ(touches.GetSlots()[0].zoomDelta, row.zoom);
    }
}

// The slot reads began for one frame per press and is inactive in the next, even while the finger
// rests on the pad. The one-shot state keeps a held button from producing a second tap: once read,
// it has to see a release before it can be set again.
TEST(MouseTouchesTimeline, TrackPadTapsAreDeliveredExactlyOnce) {
    InputRigOptions options;
    options.m_Touch = false;
    options.m_TrackPad = true;
    options.m_Mouse = true;
    InputRig rig(options);
    MouseTouches& touches = rig.m_TouchScreen->GetMouseTouches();
    ASSERT_EQ(touches.GetMouseMode(), ETouchScreenMouseModes::eTrackPadWithTap);
    struct Row {
        std::vector<InputEvent> events;
        EPhase phase;
        EOneShot state;  // after the frame's tick
    };
    // In the first row press and release both arrive before the tick. The tap is still delivered,
    // and the state is already back to waiting for a press.
    const Row rows[] = {
        // A quick tap between two frames.
        {{rig.MouseButton(true), rig.MouseButton(false)}, B, EOneShot::eWaitingToBeSet},
        {{}, I, EOneShot::eWaitingToBeSet},
        {{}, I, EOneShot::eWaitingToBeSet},  // no new press, no new tap
        // A finger resting on the pad: one tap, read while it is down.
        {{rig.MouseButton(true)}, B, EOneShot::eReadAndWaitingForUnset},
        {{rig.MouseMove(30, 30)}, I, EOneShot::eReadAndWaitingForUnset},
        {{}, I, EOneShot::eReadAndWaitingForUnset},
        {{rig.MouseButton(false)}, I, EOneShot::eWaitingToBeSet},
        {{InputEvent::Control(rig.m_Mouse, "leftButton", 0.5f)},
         I,
         EOneShot::eWaitingToBeSet},  // 0.5: no change
        {{rig.MouseButton(true)}, B, EOneShot::eReadAndWaitingForUnset},
    };
    int frame = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("frame " + std::to_string(++frame));
        rig.Frame(row.events);
        EXPECT_EQ(touches.GetSlots()[0].phase, row.phase);
        EXPECT_EQ(touches.GetMouseLeftButtonOneShotState(), row.state);
    }
    EXPECT_EQ(touches.GetSlots()[0].touchType, EType::eVirtualMouse)
        << "a track-pad press is typed as the pointer";
    // Leaving the track-pad mode stops listening to raw events.
    touches.SetMouseMode(ETouchScreenMouseModes::eNormal);
    // The count covers the whole input system, so this also expects that nothing else in the rig
    // is subscribed.
    EXPECT_EQ(InputSystem::GetSubscriberCount(), 0u);
}

TEST(MouseTouchesTimeline, OneShotReadAndPressedReadShareTheTap) {
    InputRigOptions options;
    options.m_Touch = false;
    options.m_TrackPad = true;
    options.m_Mouse = true;
    InputRig rig(options);
    MouseTouches& touches = rig.m_TouchScreen->GetMouseTouches();
    // The events are pumped by hand instead of through a rig frame, because the frame's tick would
    // read the tap before the test could.
    InputSystem::QueueEvent(rig.MouseButton(true));
    InputSystem::Update();
    // The first read uses the tap up. The button is still down, yet a second one-shot read and the
    // pressed read both find nothing, and a null mouse also reads as not pressed.
    EXPECT_TRUE(touches.GetMouseLeftButton_OneShot());
    EXPECT_FALSE(touches.GetMouseLeftButton_OneShot());
    EXPECT_FALSE(touches.GetMouseLeftButton_Pressed(InputSystem::GetCurrentMouse()));
    EXPECT_FALSE(touches.GetMouseLeftButton_Pressed(nullptr));
}

// With no mouse at start the mode is inactive, and a mouse added later does not make presses
// register. The wheel is still read: -120 gives -1 while the phase stays inactive.
TEST(MouseTouchesTimeline, MouseConnectedAfterStartCanScrollButNeverPress) {
    InputRigOptions options;
    options.m_Touch = false;
    InputRig rig(options);
    MouseTouches& touches = rig.m_TouchScreen->GetMouseTouches();
    ASSERT_EQ(touches.GetMouseMode(), ETouchScreenMouseModes::eInActive);
    // The rig's mouse id is replaced so that the events below go to the new device.
    rig.m_Mouse = InputSystem::AddDevice({"Headless", "Mouse", "Late", {}})->GetDeviceId();
    rig.Frame({rig.MouseButton(true), rig.MouseMove(10, 10)});
    EXPECT_EQ(touches.GetSlots()[0].phase, I);
    rig.Frame({InputEvent::Scroll(rig.m_Mouse, {0, -120})});
    EXPECT_EQ(touches.GetSlots()[0].zoomDelta, -1.0f);
    EXPECT_EQ(touches.GetSlots()[0].phase, I);
}

// While the mouse button is held, a new finger gets no slot even though three are free. Fingers
// are read again once the mouse slot has gone through ended to inactive.
TEST(MouseTouchesTimeline, MousePressOwnsSlotZeroUntilReleased) {
    InputRigOptions options;
    options.m_Mouse = true;
    InputRig rig(options);
    MouseTouches& touches = rig.m_TouchScreen->GetMouseTouches();
    rig.Frame({rig.MouseMove(5, 5), rig.MouseButton(true)});
    EXPECT_EQ(touches.GetSlots()[0].touchType, EType::eMouse);
    EXPECT_EQ(touches.GetSlots()[0].phase, B);
    rig.Frame({rig.Down(0, 300, 300)});
    EXPECT_EQ(SlotPhases(touches), (std::vector<EPhase>{S, I, I, I})) << "fingers are not read";
    rig.Frame({rig.MouseButton(false)});
    EXPECT_EQ(touches.GetSlots()[0].phase, E);
    rig.Frame();
    EXPECT_EQ(touches.GetSlots()[0].phase, I);
    // The finger is still down; from now on its updates take a slot again.
    rig.Frame({rig.Move(0, 310, 300)});
    EXPECT_EQ(touches.GetSlots()[0].touchType, EType::eTouchScreen);
    EXPECT_EQ(touches.GetSlots()[0].phase, B) << "a touch whose start was missed begins where it is found";
}

// Without a touch device there is one slot instead of four, and finger events leave it inactive.
TEST(MouseTouchesTimeline, DeviceWithoutTouchHasOneSlotAndIgnoresFingers) {
    InputRigOptions options;
    options.m_Touch = false;
    InputRig rig(options);
    MouseTouches& touches = rig.m_TouchScreen->GetMouseTouches();
    ASSERT_EQ(touches.GetSlots().size(), 1u);
    EXPECT_FALSE(touches.IsMultiTouchDevice());
    rig.Frame({rig.Down(0, 100, 100)});
    EXPECT_EQ(touches.GetSlots()[0].phase, I);
}

TEST(MouseTouchesTimeline, CopyKeepsTheScreenReciprocals) {
    MouseTouch wide(1000.0f, 500.0f);
    MouseTouch narrow(100.0f, 50.0f);
    narrow.position = {50.0f, 25.0f};
    narrow.phase = M;
    // The copy brings over position and phase but keeps the target's own screen size: 50 / 1000
    // and 25 / 500 both give 0.05, where the source's size would give 0.5.
    wide.CopyToThis(narrow);
    EXPECT_EQ(wide.phase, M);
    EXPECT_EQ(wide.GetPositionInScreenFracs(), Vector2(0.05f, 0.05f));
    MouseTouch blank;
    EXPECT_EQ(blank.deltaTime, 0.0f);
    // A screen size of zero must yield fractions of zero, not a division by zero.
    MouseTouch unknownSize(0.0f, 0.0f);
    unknownSize.position = {10.0f, 10.0f};
    EXPECT_EQ(unknownSize.GetPositionInScreenFracs(), Vector2::Zero());
}

}  // namespace
}  // namespace zp
