// Presses as a person makes them: touches, the mouse, the virtual mouse and joypad shortcuts fed
// as events through the platform's input queue and the input layer, never by calling the button.
// Each press is reported once; what must not press (greyed, unclickable, a finger already down,
// no touch-free frame, a second quick tap) does not; the press delay, automatic and scripted-test
// presses, pausing, clips, cameo-free hooks and particles.
#include "ui/buttons/button_fixture.h"

#include "app/pools/ObjectPool.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Animation.h"
#include "platform/particles/ParticleSystem.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/effects/ParticleEffectHandler.h"

namespace zp {

// Drives mesh buttons through whole frames of the headless loop and checks what a polling
// controller would see. Input events go into the fixture's pending list, pass through the input
// system, joypad manager, virtual mouse and touch screen in that order, and reach the button in
// the same frame's update. HasButtonBeenPressed is then asked, and asking also takes the report,
// so a press left unpolled waits and a polled one is gone. Several tests depend on that
// difference, polling in one loop and only stepping in another. Engine globals set inside a test
// outlive it unless it puts them back.
class GUISequencer;

namespace {

using test::ButtonFixture;
using EJoy = JoypadManager::EJoypadButtons;

// The routes a press can take to a button; the parameterised tests below run once for each of
// them.
enum class EInputKind { eTouch, eMouse, eVirtualMouse, eJoypadShortcut };

const char* KindName(EInputKind kind) {
    switch (kind) {
        case EInputKind::eTouch:
            return "touch";
        case EInputKind::eMouse:
            return "mouse";
        case EInputKind::eVirtualMouse:
            return "virtual mouse";
        case EInputKind::eJoypadShortcut:
            return "joypad shortcut";
    }
    // Reached only by a value outside the enumerators; it keeps a return on that path too.
    return "?";
}

class ButtonPress : public ButtonFixture {
protected:
    // The button's centre: where the virtual mouse starts, in the middle of the screen.
    static constexpr float d_X = 400.0f;
    static constexpr float d_Y = 300.0f;

    // Polls the button every frame, as a controller does, and counts the presses reported.
    int StepAndPoll(MenuButtonMesh& button, std::vector<InputEvent> events = {}) {
        // Step runs the complete frame, so the poll below already sees a press that these events
        // caused.
        Step(std::move(events));
        return button.HasButtonBeenPressed() ? 1 : 0;
    }
    // Runs frames without new events and adds up the reports. A result of 1 over many frames
    // therefore shows both that the press arrived and that it was not repeated.
    int PollFrames(MenuButtonMesh& button, int frames) {
        int presses = 0;
        for (int i = 0; i < frames; ++i) {
            presses += StepAndPoll(button);
        }
        return presses;
    }

    // Waking the virtual mouse with a key is the first use of the keyboard as a joypad.
    void UseKeyboard() {
        WakeVirtualMouse();
        // A failed ASSERT in a void helper leaves just the helper, so the calling test carries on
        // with the failure recorded.
        ASSERT_EQ(Engine::ms_JoypadManager->GetDeviceTypeLastUsed(), JoypadManager::EDeviceTypes::eKeyboard);
    }

    // One press by the kind of input, as down and up events over a few frames; the presses
    // reported meanwhile.
    int PressWith(EInputKind kind, MenuButtonMesh& button, float x = d_X, float y = d_Y) {
        int presses = 0;
        switch (kind) {
            case EInputKind::eTouch:
                presses += StepAndPoll(button, {Down(0, x, y)});
                presses += StepAndPoll(button, {Up(0, x, y)});
                break;
            case EInputKind::eMouse:
                // The move is queued ahead of the button event, so the click takes place at the
                // new position within a single frame.
                presses += StepAndPoll(button, {MouseMove(x, y), MouseButton(true)});
                presses += StepAndPoll(button, {MouseButton(false)});
                break;
            case EInputKind::eVirtualMouse:
                // The enter key acts as the virtual mouse's click, which needs it awake
                // beforehand; ReadyButton sees to that.
                presses += StepAndPoll(button, {Key("enter", true)});
                presses += StepAndPoll(button, {Key("enter", false)});
                break;
            case EInputKind::eJoypadShortcut:
                // Escape is the key for eBack, the shortcut ReadyButton assigns by default. A
                // button whose set-up chose another shortcut does not answer to it.
                presses += StepAndPoll(button, {Key("escape", true)});
                presses += StepAndPoll(button, {Key("escape", false)});
                break;
        }
        return presses + PollFrames(button, 3);
    }

    // A button at the centre, set up for the kind of input, on and settled.
    MenuButtonMesh& ReadyButton(EInputKind kind, const ButtonSetUp& setUp = {}) {
        if (kind == EInputKind::eVirtualMouse) {
            WakeVirtualMouse();
        }
        if (kind == EInputKind::eJoypadShortcut) {
            UseKeyboard();
        }
        MenuButtonMesh& button = MakeButton("Button01Play", d_X, d_Y, [kind, &setUp](SceneObject& o, MenuButtonMesh& b) {
            if (kind == EInputKind::eJoypadShortcut) {
                b.m_JoypadButton = EJoy::eBack;
            }
            // Runs after the default shortcut is assigned, so a test's own set-up can replace
            // eBack, as the held shortcut test does with eDpadUp.
            if (setUp) {
                setUp(o, b);
            }
        });
        TurnOnAndSettle(button);
        return button;
    }
};

// Adds the input kind as a parameter to the same helpers, so tests that hold for all four routes
// are written once, while route-specific tests stay on ButtonPress.
class ButtonPressByKind : public ButtonPress, public ::testing::WithParamInterface<EInputKind> {};

TEST_P(ButtonPressByKind, PressesOnceWithItsPosition) {
    const EInputKind kind = GetParam();
    MenuButtonMesh& button = ReadyButton(kind);
    const int soundsBefore = NumPressSounds();
    // The collider is 100 wide and centred on 400, so it spans 350 to 450. A press at 425 lies 75
    // units in, which gives the x fraction 0.75 checked below; y is the centre, hence 0.5.
    EXPECT_EQ(PressWith(kind, button, d_X + 25.0f, d_Y), 1);
    EXPECT_EQ(NumPressSounds() - soundsBefore, 1);
    if (kind == EInputKind::eJoypadShortcut) {
        // A shortcut press has no point on the button, so it reports the exact centre, whatever
        // position was passed to PressWith.
        EXPECT_EQ(button.GetButtonPressedXFrac(), 0.5f);
        EXPECT_EQ(button.GetButtonPressedYFrac(), 0.5f);
    } else if (kind != EInputKind::eVirtualMouse) {
        EXPECT_NEAR(button.GetButtonPressedXFrac(), 0.75f, 1e-4f);
        EXPECT_NEAR(button.GetButtonPressedYFrac(), 0.5f, 1e-4f);
    }
    // A second, separate press is a second report.
    EXPECT_EQ(PressWith(kind, button), 1);
}

TEST_P(ButtonPressByKind, GreyedOrUnclickableButtonsReportNothing) {
    const EInputKind kind = GetParam();
    MenuButtonMesh& button = ReadyButton(kind);
    // Both ways of being unclickable, with and without the greyed look, must block the press and
    // its sound alike.
    for (bool greyOut : {true, false}) {
        SCOPED_TRACE(greyOut ? "greyed" : "unclickable");
        button.SetClickableState(false, greyOut);
        const int soundsBefore = NumPressSounds();
        EXPECT_EQ(PressWith(kind, button), 0);
        EXPECT_EQ(NumPressSounds(), soundsBefore);
        // Clickable again: it presses, after the frame it waits.
        button.SetClickableState(true, false);
        // Two empty frames cover the one the button skips after becoming clickable and a
        // touch-free one after it. Pressing at once would lose the tap, as
        // MadeClickableAgainItSkipsAFrameThenNeedsATouchFreeFrame shows.
        PollFrames(button, 2);
        EXPECT_EQ(PressWith(kind, button), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(AllInputs, ButtonPressByKind,
                         ::testing::Values(EInputKind::eTouch, EInputKind::eMouse, EInputKind::eVirtualMouse,
                                           EInputKind::eJoypadShortcut),
                         [](const ::testing::TestParamInfo<EInputKind>& info) {
                             std::string name = KindName(info.param);
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so "virtual mouse" has to become "virtualmouse".
                             std::erase(name, ' ');
                             return name;
                         });

TEST_F(ButtonPress, AFingerDownAtTurnOnNeverPressesUntilLiftedAndTouchedAgain) {
    MenuButtonMesh& button = MakeButton("Button01Play", d_X, d_Y);
    // The finger lands while the button is still off; from then on it is sent as stationary, so
    // the button never gets a fresh touch while it is on.
    Step({Down(0, d_X, d_Y)});
    button.TurnOnOffManually(true, "");
    int presses = 0;
    for (int i = 0; i < 20; ++i) {
        presses += StepAndPoll(button, {Held(0, d_X, d_Y)});
    }
    presses += StepAndPoll(button, {Up(0, d_X, d_Y)});
    presses += PollFrames(button, 2);
    EXPECT_EQ(presses, 0);
    // The frames after the lift were free of touches, so a new tap counts again.
    EXPECT_EQ(PressWith(EInputKind::eTouch, button), 1);
}

TEST_F(ButtonPress, MadeClickableAgainItSkipsAFrameThenNeedsATouchFreeFrame) {
    MenuButtonMesh& button = ReadyButton(EInputKind::eTouch);
    button.SetClickableState(false, false);
    // Lets one frame pass in the unclickable state, so that switching back is a real change seen
    // across frames.
    Step();
    button.SetClickableState(true, false);
    // The first frame is skipped: this tap is lost, and the finger resting on afterwards is no
    // new click.
    int presses = StepAndPoll(button, {Down(0, d_X, d_Y)});
    for (int i = 0; i < 5; ++i) {
        presses += StepAndPoll(button, {Held(0, d_X, d_Y)});
    }
    presses += StepAndPoll(button, {Up(0, d_X, d_Y)});
    presses += PollFrames(button, 2);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(PressWith(EInputKind::eTouch, button), 1);
}

TEST_F(ButtonPress, APressDelayHoldsTheReportBackAndReportsOnce) {
    MenuButtonMesh& button = ReadyButton(EInputKind::eTouch, [](SceneObject&, MenuButtonMesh& b) {
        b.m_PressedDelayInSeconds = 0.3f;
    });
    int presses = StepAndPoll(button, {Down(0, d_X, d_Y)});
    // The frame clock is set before the buttons update, so after the step it still holds the start
    // time of the frame in which the press landed.
    const float pressedAt = Engine::ms_TimeUpdateStartTime;
    presses += StepAndPoll(button, {Up(0, d_X, d_Y)});
    // Every frame that starts less than 0.3 s after the press.
    while (Engine::ms_TimeUpdateStartTime + static_cast<float>(d_Step) < pressedAt + 0.3f) {
        presses += StepAndPoll(button);
    }
    EXPECT_EQ(presses, 0) << "within the delay";
    EXPECT_EQ(StepAndPoll(button), 1);
    EXPECT_EQ(PollFrames(button, 10), 0);
}

TEST_F(ButtonPress, TwoQuickTapsBeforeThePollAreOnePress) {
    MenuButtonMesh& button = ReadyButton(EInputKind::eTouch);
    for (int tap = 0; tap < 2; ++tap) {
        // Uses finger 0 and then finger 1, each lifted and followed by an empty frame, so the
        // second tap is a valid new touch. Only the unpolled first press stands in its way, which
        // is why nothing is polled in this loop.
        Step({Down(tap, d_X, d_Y)});
        Step({Up(tap, d_X, d_Y)});
        Step();
    }
    EXPECT_EQ(NumPressSounds(), 1) << "the second tap is ignored while the first waits";
    EXPECT_TRUE(button.HasButtonBeenPressed());
    EXPECT_EQ(PollFrames(button, 5), 0);
}

TEST_F(ButtonPress, OneClickReachesOnlyOneOfTwoOverlappingButtons) {
    MenuButtonMesh& first = MakeButton("Button01", d_X, d_Y);
    MenuButtonMesh& second = MakeButton("Button02", d_X + 10.0f, d_Y);
    TurnOnAndSettle(first);
    TurnOnAndSettle(second);
    // The buttons span 350 to 450 and 360 to 460, so 405 lies inside both. The sum below demands
    // exactly one press without fixing which button gets it.
    Step({Down(0, d_X + 5.0f, d_Y)});
    Step({Up(0, d_X + 5.0f, d_Y)});
    Step();
    EXPECT_EQ((first.HasButtonBeenPressed() ? 1 : 0) + (second.HasButtonBeenPressed() ? 1 : 0), 1);
}

TEST_F(ButtonPress, AfterAPressTouchesWaitUntilEveryFingerIsLifted) {
    MenuButtonMesh& first = MakeButton("Button01", 200, 300);
    MenuButtonMesh& second = MakeButton("Button02", 600, 300);
    TurnOnAndSettle(first);
    TurnOnAndSettle(second);
    Step({Down(0, 200, 300)});
    int secondPresses = 0;
    for (int i = 0; i < 3; ++i) {
        // Finger 1 begins in the first pass and rests in the next two, as a real second touch
        // would, while finger 0 stays down throughout. The buttons span 150 to 250 and 550 to 650,
        // so neither finger touches the other's button.
        Step({Held(0, 200, 300), i == 0 ? Down(1, 600, 300) : Held(1, 600, 300)});
        secondPresses += second.HasButtonBeenPressed() ? 1 : 0;
    }
    Step({Up(0, 200, 300), Up(1, 600, 300)});
    Step();
    secondPresses += second.HasButtonBeenPressed() ? 1 : 0;
    // The first button has not been polled until now, so its press has waited through all the
    // frames above.
    EXPECT_TRUE(first.HasButtonBeenPressed());
    EXPECT_EQ(secondPresses, 0) << "a second finger while the first rests is ignored";
    EXPECT_EQ(PressWith(EInputKind::eTouch, second, 600, 300), 1);
}

TEST_F(ButtonPress, AHeldShortcutPressesOnceAndOnlyWhileVisible) {
    MenuButtonMesh& button = ReadyButton(EInputKind::eJoypadShortcut, [](SceneObject&, MenuButtonMesh& b) {
        b.m_JoypadButton = EJoy::eDpadUp;
    });
    int presses = StepAndPoll(button, {Key("upArrow", true)});
    // Ten frames with the key still down would show up any repeated report.
    presses += PollFrames(button, 10);
    EXPECT_TRUE(button.IsButtonBeingHeld());
    presses += StepAndPoll(button, {Key("upArrow", false)});
    presses += PollFrames(button, 2);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(button.IsButtonBeingHeld());
    // An invisible button must ignore its shortcut although it is still turned on and the keyboard
    // has been used.
    button.SetVisible(false);
    presses = StepAndPoll(button, {Key("upArrow", true)});
    presses += StepAndPoll(button, {Key("upArrow", false)});
    EXPECT_EQ(presses + PollFrames(button, 2), 0);
}

TEST_F(ButtonPress, NoShortcutBeforeAJoypadRemoteOrKeyboardWasUsed) {
    // Made directly rather than through ReadyButton, which would use the keyboard first and so
    // remove the condition under test.
    MenuButtonMesh& button = MakeButton("Button01Back", d_X, d_Y, [](SceneObject&, MenuButtonMesh& b) {
        b.m_JoypadButton = EJoy::eDpadUp;
    });
    TurnOnAndSettle(button);
    int presses = StepAndPoll(button, {Key("upArrow", true)});
    presses += StepAndPoll(button, {Key("upArrow", false)});
    EXPECT_EQ(presses + PollFrames(button, 2), 0);
    // The same key press that did nothing above now works, the only change between them being that
    // the keyboard counts as the last joypad used.
    UseKeyboard();
    presses = StepAndPoll(button, {Key("upArrow", true)});
    presses += StepAndPoll(button, {Key("upArrow", false)});
    EXPECT_EQ(presses + PollFrames(button, 2), 1);
    EXPECT_EQ(PressWith(EInputKind::eJoypadShortcut, button), 0) << "escape is not this button's";
}

TEST_F(ButtonPress, SwitchingDropsAWaitingPressAndOffButtonsIgnoreInput) {
    MenuButtonMesh& button = ReadyButton(EInputKind::eTouch, [](SceneObject&, MenuButtonMesh& b) {
        b.m_PressedDelayInSeconds = 0.5f;
    });
    Step({Down(0, d_X, d_Y)});
    // The press has been accepted but is held back by the 0.5 s delay, so it is still waiting when
    // the button is turned off.
    Step({Up(0, d_X, d_Y)});
    button.TurnOnOffManually(false, "");
    // Twice the press delay, so a press that had survived the switch would have come due by now.
    FramesFor(1.0);
    EXPECT_FALSE(button.HasButtonBeenPressed());
    EXPECT_TRUE(button.IsCompletelyOff());
    EXPECT_EQ(PressWith(EInputKind::eTouch, button), 0);
}

TEST_F(ButtonPress, PausedButtonsNeitherScanNorAutoPressUnlessTheyCannotBePaused) {
    MenuButtonMesh& button = ReadyButton(EInputKind::eTouch);
    button.Pause("Popup", true);
    EXPECT_EQ(PressWith(EInputKind::eTouch, button), 0);
    // The timeout is set while the button is paused; it stays armed rather than being dropped, and
    // fires within two frames of the pause ending.
    button.SetAutoPressTimeout(0.1f);
    EXPECT_EQ(PollFrames(button, 10), 0);
    button.Pause("Popup", false);
    EXPECT_EQ(PollFrames(button, 2), 1) << "the armed press comes once unpaused";
    EXPECT_EQ(PressWith(EInputKind::eTouch, button), 1);

    button.m_CantBePausedFlag = true;
    button.Pause("Popup", true);
    // With the flag set, the Pause call just above has no effect on the button.
    EXPECT_FALSE(button.IsPaused());
    // Pausing by copy takes the other controller's names.
    button.m_CantBePausedFlag = false;
    PauseController other;
    other.Pause("Help", true);
    button.Pause(other);
    EXPECT_TRUE(button.IsPaused());
    button.TurnOnOffManually(false, "");
    EXPECT_FALSE(button.IsPaused()) << "turning off clears the pause";
}

TEST_F(ButtonPress, AutoPressTimeoutWhileOnAndWhileOff) {
    MenuButtonMesh& button = ReadyButton(EInputKind::eTouch);
    button.SetAutoPressTimeout(2.0f);
    EXPECT_EQ(PollFrames(button, static_cast<int>(1.9 / d_Step)), 0);
    // The two polls together cover about 2.1 s, so the press due at 2.0 s must fall in this second
    // stretch.
    EXPECT_EQ(PollFrames(button, static_cast<int>(0.2 / d_Step)), 1);
    // An automatic press reports an x fraction of 0, unlike a shortcut, which reports 0.5.
    EXPECT_EQ(button.GetButtonPressedXFrac(), 0.0f);

    MenuButtonMesh& later = MakeButton("Button02", 100, 100);
    later.SetAutoPressTimeout(1.0f);  // while off: one second after each full fade-in
    later.TurnOnOffManually(true, "");
    // The timeout starts at the end of the 0.4 s fade-in, not at the turn-on, so the press is due
    // about 1.4 s from here. The check stops two frames short to allow for rounding.
    const int fadeAndTimeout = static_cast<int>((0.4 + 1.0) / d_Step);
    EXPECT_EQ(PollFrames(later, fadeAndTimeout - 2), 0);
    int frames = 0;
    // Accepts the press anywhere in a window of ten frames; the cap ends the loop if no press
    // comes, and the check below then fails.
    while (!later.HasButtonBeenPressed() && frames < 10) {
        Step();
        ++frames;
    }
    EXPECT_LT(frames, 10);
    later.Release();
    EXPECT_EQ(PollFrames(later, static_cast<int>(2.0 / d_Step)), 0) << "Release disarms it";
}

TEST_F(ButtonPress, AScriptedTestPressesButtonsWithADebugAutoClickTime) {
    MenuButtonMesh& button = MakeButton("Button01Play", d_X, d_Y, [](SceneObject&, MenuButtonMesh& b) {
        b.m_AutoClickTimeDebug = 1.5f;
    });
    // Without a scripted test the debug time does nothing.
    TurnOnAndSettle(button);
    EXPECT_EQ(PollFrames(button, static_cast<int>(2.0 / d_Step)), 0);
    button.TurnOnOffManually(false, "");
    FramesFor(0.5);

    int sequencerStandIn = 0;
    // The type is only declared here, so no object of it can be made. Any non-null address makes
    // GetSmokeTestActive true, and it must not be dereferenced.
    Engine::ms_SmokeTests_GUISequencer = reinterpret_cast<GUISequencer*>(&sequencerStandIn);
    ASSERT_TRUE(Engine::GetSmokeTestActive());
    button.TurnOnOffManually(true, "");
    int framesToFullyOn = 0;
    // The automatic click is timed from the end of the fade, so the polling below starts from the
    // first frame that is fully on.
    while (button.GetFadeState() != MenuButtonMesh::EFadeStates::eOn) {
        Step();
        ++framesToFullyOn;
    }
    // Armed the frame after the fade ends, pressed 1.5 s on.
    EXPECT_EQ(PollFrames(button, static_cast<int>(1.5 / d_Step)), 0);
    // The extra frames cover the one spent arming and the rounding of 1.5 s to whole frames.
    EXPECT_EQ(PollFrames(button, 3), 1);

    // A button without the automatic fade never arms.
    MenuButtonMesh& still = MakeButton("Button02", 100, 100, [](SceneObject&, MenuButtonMesh& b) {
        b.m_AutoClickTimeDebug = 0.5f;
        b.m_AutoFade = false;
    });
    still.TurnOnOffManually(true, "");
    EXPECT_EQ(PollFrames(still, static_cast<int>(2.0 / d_Step)), 0);
    // The pointer refers to a local variable and would leave later tests in scripted-test mode, so
    // it is cleared before the test ends.
    Engine::ms_SmokeTests_GUISequencer = nullptr;
}

TEST_F(ButtonPress, DevelopmentOnlyButtonsAndHiddenButtonsDoNotShow) {
    MenuButtonMesh& dev = MakeButton("ButtonDebug", d_X, d_Y, [](SceneObject&, MenuButtonMesh& b) {
        b.m_DevBuildsOnly = true;
    });
    dev.TurnOnOffManually(true, "");
    EXPECT_FALSE(dev.IsButtonTurnedOn());
    EXPECT_TRUE(dev.IsCompletelyOff());
    // This flag is static and shared by all buttons, so it is raised just for the one call. The
    // button staying on afterwards shows that the flag matters at the moment of turning on.
    MenuButtonMesh::ms_DevelopmentBuild = true;
    dev.TurnOnOffManually(true, "");
    MenuButtonMesh::ms_DevelopmentBuild = false;
    EXPECT_TRUE(dev.IsButtonTurnedOn());

    MenuButtonMesh& hidden = MakeButton("ButtonHidden", 100, 100, [](SceneObject&, MenuButtonMesh& b) {
        b.m_Hide = true;
    });
    hidden.TurnOnOffManually(true, "");
    EXPECT_TRUE(hidden.IsButtonTurnedOn());
    // A hidden button counts as turned on for its owner yet remains completely off in its fade, so
    // it neither shows nor takes the touch below.
    EXPECT_TRUE(hidden.IsCompletelyOff());
    EXPECT_EQ(PressWith(EInputKind::eTouch, hidden, 100, 100), 0);

    // Screen-driven switching is ignored by a manually switched button.
    MenuButtonMesh& manual = MakeButton("ButtonManual", 600, 100, [](SceneObject&, MenuButtonMesh& b) {
        b.m_ManualTurnOnOff = true;
    });
    manual.TurnOnOff(true, "StartingUp=1");
    EXPECT_FALSE(manual.IsButtonTurnedOn());
}

TEST_F(ButtonPress, AutoUngreyDelayGreysEachTurnOnForItsTime) {
    MenuButtonMesh& button = MakeButton("Button01Play", d_X, d_Y, [](SceneObject&, MenuButtonMesh& b) {
        b.m_AutoUngreyDelayInSeconds = 1.0f;
    });
    button.TurnOnOffManually(true, "");
    // Half of the 1.0 s delay: the fade-in is over but the button is still greyed, so the tap must
    // fail because of the greying and not the fade.
    FramesFor(0.5);
    EXPECT_TRUE(button.GetGreyedOutFlag());
    EXPECT_EQ(PressWith(EInputKind::eTouch, button), 0);
    // Brings the total past 1.1 s, beyond the delay.
    FramesFor(0.6);
    EXPECT_FALSE(button.GetGreyedOutFlag());
    EXPECT_EQ(PressWith(EInputKind::eTouch, button), 1);

    // The manual form greys from the next turn-on until its time.
    MenuButtonMesh& manual = MakeButton("Button02", 100, 100);
    manual.SetAutoUngrey(2.0f);
    manual.TurnOnOffManually(true, "");
    FramesFor(1.0);
    EXPECT_TRUE(manual.GetGreyedOutFlag());
    // 1.0 s and 1.1 s make 2.1 s, just past the 2.0 s asked for.
    FramesFor(1.1);
    EXPECT_FALSE(manual.GetGreyedOutFlag());
}

TEST_F(ButtonPress, WindowCameraTakesTouchesUntilTheButtonTurnsOff) {
    // Removes the camera the fixture registered, so the button's window camera is the only way a
    // touch can reach it.
    Engine::ms_TouchScreen->TouchCameraRemoveAll();
    MenuButtonMesh& button = ReadyButton(EInputKind::eTouch);
    EXPECT_EQ(PressWith(EInputKind::eTouch, button), 0) << "no camera registered";
    button.SetWindowCamera(m_Camera);
    EXPECT_EQ(Engine::ms_TouchScreen->GetTouchCameras().size(), 1u);
    EXPECT_EQ(PressWith(EInputKind::eTouch, button), 1);
    button.TurnOnOffManually(false, "");
    // The camera goes in the same call that turns the button off; no frame is needed for it.
    EXPECT_TRUE(Engine::ms_TouchScreen->GetTouchCameras().empty());
}

TEST_F(ButtonPress, ClipEventHooksSkipFieldsThatDoNotParse) {
    auto clip = std::make_shared<AnimationClip>("ButtonOn", 0.2f);
    // The fields are read one by one: "x" is not a number, " 0 " still counts as 0 despite its
    // spaces, and 7 is past the button's single texture. Only texture 0 becomes invisible.
    clip->AddEvent({0.0f, "SetTexturesInvisible_AnimCallback", "x, 0 ,7"});
    // The first field must be an index and the second the text. This event has no valid index and
    // the next has no text, so neither changes anything; "0,Hello,World" sets "Hello" and ignores
    // the third field.
    clip->AddEvent({0.05f, "SetText_AnimCallback", "abc,Wrong"});
    clip->AddEvent({0.06f, "SetText_AnimCallback", "0"});
    clip->AddEvent({0.07f, "SetText_AnimCallback", "0,Hello,World"});
    clip->AddEvent({0.08f, "SetTextureMesh_AnimCallback", "0"});
    clip->AddEvent({0.09f, "SetTextureMesh_AnimCallback", "zero,0"});
    // Hides text 0; the empty field and the out-of-range 9 are skipped.
    clip->AddEvent({0.1f, "SetTextsInvisible_AnimCallback", "0,,9"});
    auto clipOff = std::make_shared<AnimationClip>("ButtonShowAgain", 0.1f);
    clipOff->AddEvent({0.0f, "SetTexturesVisible_AnimCallback", "0"});
    clipOff->AddEvent({0.0f, "SetTextsVisible_AnimCallback", "0"});
    MenuButtonMesh& button = MakeButton("Button01Play", d_X, d_Y, [&](SceneObject& object, MenuButtonMesh& b) {
        auto& player = object.AddComponent<Animation>();
        player.AddClip(clip);
        player.AddClip(clipOff);
        b.m_TurnOnAnimation = clip;
        // Used as the pressed clip so that a press brings back the texture and text the first clip
        // hid.
        b.m_PressedAnimation = clipOff;
    });
    Animation& player = *button.GetSceneObject().GetComponent<Animation>();
    button.TurnOnOffManually(true, "");
    EXPECT_TRUE(player.IsPlaying("ButtonOn"));
    // Longer than the 0.2 s clip, so all of its events have fired and it has stopped.
    FramesFor(0.5);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(button.GetTextureInfos()[0].m_VisibilityOverride, ButtonVisibilityOverrides::eInvisibleWhenOn);
    EXPECT_FALSE(button.GetTextureInfos()[0].m_MeshRenderer.Get()->IsEnabled());
    EXPECT_EQ(button.GetText(0), std::optional<std::string>("Hello"));
    EXPECT_FALSE(button.GetTextInfos()[0].m_ButtonTextMeshRenderer.Get()->IsEnabled());
    EXPECT_EQ(PressWith(EInputKind::eTouch, button), 1);
    EXPECT_TRUE(button.GetTextureInfos()[0].m_MeshRenderer.Get()->IsEnabled());
    EXPECT_TRUE(button.GetTextInfos()[0].m_ButtonTextMeshRenderer.Get()->IsEnabled());
}

TEST_F(ButtonPress, ASlideClipMovesTheButtonBetweenItsValues) {
    auto clip = std::make_shared<AnimationClip>("SlideOn", 1.0f);
    clip->AddCurve({"", MenuButtonMesh::d_SlideFieldName, {{0.0f, 0.0f}, {1.0f, 1.0f}}});
    auto controller = std::make_shared<AnimatorController>("ButtonSlide");
    controller->AddLayer("Base").m_States.push_back({"SlideOn", "", clip, false, ""});
    MenuButtonMesh& button = MakeButton("Button01Play", d_X, d_Y);
    button.TurnOnOffManually(true, "");
    button.GetSceneObject().AddComponent<Animator>().SetController(controller);
    FramesFor(0.5);
    // The curve drives a fraction from 0 to 1 over one second, blending x from 2.5 to 1.4.
    // Halfway, that is 2.5 - 1.1 * 0.5 = 1.95; the tolerance allows for the clip being a frame or
    // so off. The slide replaces the 400 the button was placed at and leaves y alone.
    EXPECT_NEAR(button.GetPositionLocal().x, 2.5f + (1.4f - 2.5f) * 0.5f, 0.05f);
    EXPECT_EQ(button.GetPositionLocal().y, d_Y);
    FramesFor(0.6);
    // After 1.1 s the clip has ended and does not loop, so x rests on its end value.
    EXPECT_NEAR(button.GetPositionLocal().x, 1.4f, 1e-4f);
}

TEST_F(ButtonPress, TurnOnEffectsWithStopOnTurnOffStopWhenTheButtonTurnsOff) {
    ParticleSystem::Attach(m_Runtime);
    SceneObject& burst = World().CreateTemplate("PreStarBurst");
    ParticleSystem& system = burst.AddComponent<ParticleSystem>();
    system.m_Duration = 5.0f;
    // Looping keeps the effect from ending by itself, so a drop in the playing count can only come
    // from the button.
    system.m_Looping = true;
    system.m_RateOverTime = 10.0f;
    system.m_LifetimeMin = system.m_LifetimeMax = 1.0f;
    SceneObject& poolObject = World().CreateObject("EffectsPool");
    auto& pool = poolObject.AddComponent<ObjectPool>();
    SceneObject& handlerObject = World().CreateObject("EngineParticles");
    // Kept inactive until its pool and effect list are filled in, so that it wakes with them in
    // place.
    handlerObject.SetActive(false);
    auto& handler = handlerObject.AddComponent<ParticleEffectHandler>();
    handler.m_ObjectPoolToUse = Handle<ObjectPool>(&pool);
    handler.m_ParticleEffectsToPremake = {{"StdStarBurstSmall", Handle<SceneObject>(&burst), 2, "None", 1.0f}};
    handlerObject.SetActive(true);
    ParticleEffectHandler* saved = Engine::ms_ParticleEffectHandlerEngine;
    Engine::ms_ParticleEffectHandlerEngine = &handler;
    Step();

    MenuButtonMesh& button = MakeButton("Button01Play", d_X, d_Y, [](SceneObject&, MenuButtonMesh& b) {
        ParticleTriggerInfo stopping;
        stopping.m_ParticleEffectName = "StdStarBurstSmall";
        stopping.m_eParticleEffectHandlerToUse = EParticleEffectHandlerTypes::eEngine;
        stopping.m_StopOnTurnOff = true;
        ParticleTriggerInfo lasting = stopping;
        lasting.m_StopOnTurnOff = false;
        ParticleTriggerInfo empty;
        b.m_ParticleTriggerInfos = {stopping, lasting, empty};
        // Index 0 is the stopping effect, 2 the entry without a name, and 5 lies beyond the three
        // entries; the last two must start nothing.
        b.m_TurnOnParticleTriggerInfosIndexes = {0, 2, 5};
    });
    // Adds to the configured indexes rather than replacing them, so effects 0 and 1 both start and
    // the count below is 2.
    button.SetTurnOnParticleEffects({1});
    button.TurnOnOffManually(true, "");
    Step();
    EXPECT_EQ(handler.GetNumEffectsPlaying(), 2);
    button.TurnOnOffManually(false, "");
    Step();
    EXPECT_EQ(handler.GetNumEffectsPlaying(), 1) << "the one marked to stop has stopped";
    button.Release();
    // Release drops the index added at run time and leaves the configured list as it was.
    EXPECT_EQ(button.m_TurnOnParticleTriggerInfosIndexes, (std::vector<int>{0, 2, 5}));
    // The handler belongs to this test's world, so the global must not go on pointing at it.
    Engine::ms_ParticleEffectHandlerEngine = saved;
}

TEST_F(ButtonPress, PressAndReleaseClipsAndCameoTriggersPlayAtTheirMoments) {
    auto pressed = std::make_shared<AnimationClip>("ButtonDown", 0.1f);
    auto released = std::make_shared<AnimationClip>("ButtonUp", 0.1f);
    auto controller = std::make_shared<AnimatorController>("ButtonCameo");
    for (const char* trigger : {"On", "Pressed", "Released"}) {
        controller->AddTrigger(trigger);
    }
    AnimatorLayer& layer = controller->AddLayer("Base");
    // A single state without a clip is enough, since the test looks at which triggers were set and
    // not at any motion.
    layer.m_States.push_back({"Idle", "Stop", nullptr, false, ""});
    MenuButtonMesh& button = ReadyButton(EInputKind::eTouch, [&](SceneObject& object, MenuButtonMesh& b) {
        auto& player = object.AddComponent<Animation>();
        player.AddClip(pressed);
        player.AddClip(released);
        object.AddComponent<Animator>().SetController(controller);
        object.AddComponent<AnimatorControllerSimple>();
        b.m_PressedAnimation = pressed;
        b.m_ReleasedAnimation = released;
        b.m_TurnOnTriggerName = "On";
        b.m_PressedTriggerName = "Pressed";
        b.m_ReleasedTriggerName = "Released";
    });
    Animation& player = *button.GetSceneObject().GetComponent<Animation>();
    AnimatorControllerSimple& cameo = *button.GetSceneObject().GetComponent<AnimatorControllerSimple>();
    // ReadyButton has already turned the button on, so this trigger is set before any touch.
    EXPECT_TRUE(cameo.GetTriggersSet().contains("On"));
    Step({Down(0, d_X, d_Y)});
    EXPECT_TRUE(player.IsPlaying("ButtonDown"));
    EXPECT_TRUE(cameo.GetTriggersSet().contains("Pressed"));
    EXPECT_FALSE(cameo.GetTriggersSet().contains("Released"));
    // A plain button sees a touch only in its first frame: the release follows in the next, the
    // finger still resting.
    Step({Held(0, d_X, d_Y)});
    EXPECT_TRUE(player.IsPlaying("ButtonUp"));
    EXPECT_TRUE(cameo.GetTriggersSet().contains("Released"));
    Step({Up(0, d_X, d_Y)});
    // Polled only now, after the release and the lift, to show that the press has waited through
    // both.
    EXPECT_TRUE(button.HasButtonBeenPressed());
}

}  // namespace
}  // namespace zp
