// The virtual mouse: its speed curve and clamps, waking, dimming and sleeping, the wake probe,
// and how the pointer records drive it and put it to sleep.
#include "input/input_fixture.h"

#include <string>

namespace zp {
namespace {

using test::EPhase;
using test::InputRig;
using test::InputRigOptions;
using EStates = VirtualMouseComponent::EStates;
using D = JoypadManager::EDeviceTypes;

InputRigOptions TvOptions() {
    InputRigOptions options;
    options.m_Touch = false;
    options.m_Keyboard = true;
    options.m_VirtualMouse = true;
    return options;
}

// Wakes the pointer with a held key and lets it go again.
void Wake(InputRig& rig) {
    rig.Frame({rig.Key("enter", true)});
    for (int i = 0; i < VirtualMouseComponent::d_ButtonsAllCount && !rig.m_VirtualMouse->GetIsAwake(); ++i) {
        rig.Frame();
    }
    rig.Frame({rig.Key("enter", false)});
    ASSERT_EQ(rig.m_VirtualMouse->GetState(), EStates::eFullyAwake);
}

TEST(VirtualMouse, StartsAsleepHiddenAndDisabled) {
    InputRig rig(TvOptions());
    VirtualMouseComponent& mouse = *rig.m_VirtualMouse;
    EXPECT_EQ(mouse.GetState(), EStates::eNone);
    EXPECT_FALSE(mouse.IsEnabled());
    EXPECT_FALSE(rig.m_Image->m_On);
    EXPECT_EQ(mouse.GetMouseStepPerSecondCurrent(), 1.0f);
    EXPECT_EQ(mouse.GetMousePosFrac(), Vector3(0.5f, 0.5f, 0.0f));
    mouse.TurnOnOffManually(true);
    EXPECT_TRUE(mouse.IsEnabled());
}

TEST(VirtualMouse, FirstPressWakesWithoutMovingThenTheDpadMoves) {
    InputRig rig(TvOptions());
    VirtualMouseComponent& mouse = *rig.m_VirtualMouse;
    rig.Frame({rig.Key("rightArrow", true)});
    int frames = 1;
    while (mouse.GetState() == EStates::eNone && frames < 40) {
        rig.Frame();
        ++frames;
    }
    ASSERT_EQ(mouse.GetState(), EStates::eFullyAwake);
    EXPECT_LE(frames, VirtualMouseComponent::d_ButtonsAllCount)
        << "a held button is found within one probe round";
    EXPECT_EQ(mouse.GetVirtualMousePos(), Vector2::Zero()) << "the waking press does not move it";
    EXPECT_TRUE(rig.m_Image->m_On);
    EXPECT_EQ(rig.m_Image->m_Alpha, 1.0f);
    rig.Frame();
    EXPECT_NEAR(mouse.GetVirtualMousePos().x, 1.0f / 60.0f, 1e-6f);
    EXPECT_EQ(mouse.GetVirtualMousePos().y, 0.0f);
    EXPECT_EQ(mouse.GetTransform().GetLocalPosition(), Vector3(mouse.GetVirtualMousePos().x, 0.0f, 7.0f));
}

TEST(VirtualMouse, SpeedRisesToTheTopDecaysToTheBottomAndRisesAgain) {
    InputRig rig(TvOptions());
    VirtualMouseComponent& mouse = *rig.m_VirtualMouse;
    // Woken by the held direction itself, so it starts from rest at speed 1.
    rig.Frame({rig.Key("upArrow", true)});
    while (mouse.GetState() == EStates::eNone) {
        rig.Frame();
    }
    ASSERT_EQ(mouse.GetMouseStepPerSecondCurrent(), 1.0f);
    rig.Frame();
    int framesToTop = 1;
    float expected = 1.0f * (1.0f + (1.0f / 60.0f) * 1.3f);
    EXPECT_FLOAT_EQ(mouse.GetMouseStepPerSecondCurrent(), expected);
    while (mouse.GetMouseStepPerSecondCurrent() < 2.75f && framesToTop < 200) {
        rig.Frame();
        ++framesToTop;
    }
    // About 0.8 s at 60 frames per second.
    EXPECT_GE(framesToTop, 46);
    EXPECT_LE(framesToTop, 49);
    EXPECT_EQ(mouse.GetMouseStepPerSecondCurrent(), 2.75f);
    rig.Frame({rig.Key("upArrow", false)});
    EXPECT_FLOAT_EQ(mouse.GetMouseStepPerSecondCurrent(), 2.75f * 0.95f);
    float speed = mouse.GetMouseStepPerSecondCurrent();
    for (int i = 0; i < 100; ++i) {
        rig.Frame();
        speed = speed * 0.95f < 0.7f ? 0.7f : speed * 0.95f;
        ASSERT_FLOAT_EQ(mouse.GetMouseStepPerSecondCurrent(), speed) << "frame " << i;
    }
    EXPECT_EQ(mouse.GetMouseStepPerSecondCurrent(), 0.7f);
    rig.Frame({rig.Key("downArrow", true)});
    EXPECT_FLOAT_EQ(mouse.GetMouseStepPerSecondCurrent(), 0.7f * (1.0f + (1.0f / 60.0f) * 1.3f));
}

TEST(VirtualMouse, StopsAtItsClamps) {
    InputRig rig(TvOptions());
    VirtualMouseComponent& mouse = *rig.m_VirtualMouse;
    Wake(rig);
    rig.Frame({rig.Key("upArrow", true), rig.Key("leftArrow", true)});
    rig.Frames(200);
    float aspect = 800.0f / 600.0f;
    EXPECT_FLOAT_EQ(mouse.GetVirtualMousePos().y, 0.98f);
    EXPECT_FLOAT_EQ(mouse.GetVirtualMousePos().x, -0.985f * aspect);
    Vector3 frac = mouse.GetMousePosFrac();
    EXPECT_NEAR(frac.x, (aspect - 0.985f * aspect) / (2.0f * aspect), 1e-6f);
    EXPECT_NEAR(frac.y, 0.99f, 1e-6f);
    rig.Frame({rig.Key("upArrow", false), rig.Key("leftArrow", false), rig.Key("downArrow", true),
               rig.Key("rightArrow", true)});
    rig.Frames(300);
    EXPECT_FLOAT_EQ(mouse.GetVirtualMousePos().y, -0.98f);
    EXPECT_FLOAT_EQ(mouse.GetVirtualMousePos().x, 0.985f * aspect);
}

TEST(VirtualMouse, DimsAfterTenSecondsAndSleepsAfterThreeHundredMore) {
    InputRig rig(TvOptions());
    VirtualMouseComponent& mouse = *rig.m_VirtualMouse;
    Wake(rig);
    float awakeSince = mouse.GetStateStartedTime();
    while (Time::GetTime() <= awakeSince + 10.0f) {
        ASSERT_EQ(mouse.GetState(), EStates::eFullyAwake);
        rig.Frame();
    }
    EXPECT_EQ(mouse.GetState(), EStates::eSemiAwake);
    EXPECT_FLOAT_EQ(rig.m_Image->m_Alpha, 0.9f);
    EXPECT_FLOAT_EQ(rig.m_Image->m_Brightness, 0.75f);
    EXPECT_EQ(rig.m_Image->m_Slot, 0);
    EXPECT_TRUE(rig.m_Image->m_On) << "dimmed, still shown";

    // A D-pad move while dimmed moves it and wakes it fully.
    float x = mouse.GetVirtualMousePos().x;
    rig.Frame({rig.Key("rightArrow", true)});
    EXPECT_GT(mouse.GetVirtualMousePos().x, x);
    EXPECT_EQ(mouse.GetState(), EStates::eFullyAwake);
    rig.Frame({rig.Key("rightArrow", false)});

    // Untouched: dim after 10 s, asleep 300 s after that.
    while (mouse.GetState() != EStates::eSemiAwake) {
        rig.Frame();
    }
    float dimSince = mouse.GetStateStartedTime();
    ASSERT_EQ(rig.m_Joypad->GetDeviceTypeLastUsed(), D::eKeyboard);
    while (Time::GetTime() <= dimSince + 300.0f) {
        ASSERT_EQ(mouse.GetState(), EStates::eSemiAwake);
        rig.Frame();
    }
    EXPECT_EQ(mouse.GetState(), EStates::eNone);
    EXPECT_FALSE(rig.m_Image->m_On);
    // Back to the resting speed, then the same tick's position step lets it decay once.
    EXPECT_FLOAT_EQ(mouse.GetMouseStepPerSecondCurrent(), 1.0f * 0.95f);
    EXPECT_EQ(rig.m_Joypad->GetDeviceTypeLastUsed(), D::eNone) << "sleeping resets the joypad";
}

TEST(VirtualMouse, WakeProbeFindsAPressOnlyWhenItReachesThatButton) {
    InputRig rig(TvOptions());
    VirtualMouseComponent& mouse = *rig.m_VirtualMouse;
    mouse.TurnOnOffManually(true);
    // Escape answers eBack (index 3 of the full list) only in the frame it goes down. The probe
    // looks at index 1 in the first frame, so a press then is missed ...
    rig.Frame({rig.Key("escape", true)});
    rig.Frame({rig.Key("escape", false)});
    rig.Frame();
    EXPECT_EQ(mouse.GetState(), EStates::eNone);
    // ... and found when the probe is at index 3 in the frame of the press.
    mouse.TurnOnOffManually(true);
    rig.Frame();
    rig.Frame();
    rig.Frame({rig.Key("escape", true)});
    EXPECT_EQ(mouse.GetState(), EStates::eFullyAwake);
}

TEST(VirtualMouse, AnyScreenPollWakesItOnTheNextTick) {
    InputRig rig(TvOptions());
    VirtualMouseComponent& mouse = *rig.m_VirtualMouse;
    rig.Frame({rig.Key("5", true)});
    // A screen polls eOk after the virtual mouse's tick.
    EXPECT_TRUE(rig.m_Joypad->GetButtonDown(JoypadManager::EJoypadButtons::eOk));
    EXPECT_EQ(mouse.GetState(), EStates::eNone);
    rig.Frame();
    EXPECT_EQ(mouse.GetState(), EStates::eFullyAwake);
}

TEST(VirtualMouse, DrivesSlotZeroAndClicksWithSelect) {
    InputRig rig(TvOptions());
    VirtualMouseComponent& mouse = *rig.m_VirtualMouse;
    BoxCollider& centre = rig.AddButton("Centre", 400, 300);
    rig.RegisterCamera();
    Wake(rig);
    MouseTouches& touches = rig.m_TouchScreen->GetMouseTouches();
    // The held select that woke it was a press of the pointer too, released right after it began.
    EXPECT_EQ(touches.GetSlots()[0].phase, EPhase::eMouseTouch_InActive);
    rig.Frame({rig.Key("enter", true)});
    const MouseTouch& slot = touches.GetSlots()[0];
    EXPECT_EQ(slot.touchType, MouseTouch::ETouchType::eVirtualMouse);
    EXPECT_EQ(slot.phase, EPhase::eMouseTouch_Began);
    EXPECT_EQ(slot.position, Vector2(400, 300));
    EXPECT_EQ(rig.m_TouchScreen->MouseButtonClicked(&centre, 0, true, true, true).size(), 1u);
    rig.Frame();
    EXPECT_EQ(slot.phase, EPhase::eMouseTouch_Stationary);
    rig.Frame({rig.Key("enter", false)});
    EXPECT_EQ(slot.phase, EPhase::eMouseTouch_Ended);
    rig.Frame();
    EXPECT_EQ(slot.phase, EPhase::eMouseTouch_InActive);
    EXPECT_TRUE(mouse.GetIsAwake());
}

TEST(VirtualMouse, TouchingTheScreenHidesItAndClearsTheJoypadDevice) {
    InputRigOptions options = TvOptions();
    options.m_Touch = true;
    options.m_Mouse = true;
    InputRig rig(options);
    VirtualMouseComponent& mouse = *rig.m_VirtualMouse;
    Wake(rig);
    ASSERT_EQ(rig.m_Joypad->GetDeviceTypeLastUsed(), D::eKeyboard);
    rig.Frame({rig.Down(0, 100, 100)});
    EXPECT_EQ(mouse.GetState(), EStates::eNone);
    EXPECT_FALSE(rig.m_Image->m_On);
    EXPECT_EQ(rig.m_Joypad->GetDeviceTypeLastUsed(), D::eNone);
    rig.Frame({rig.Up(0, 100, 100)});
    rig.Frame();
    Wake(rig);
    // The hardware mouse does the same.
    rig.Frame({rig.MouseButton(true)});
    EXPECT_EQ(mouse.GetState(), EStates::eNone);
}

}  // namespace
}  // namespace zp
