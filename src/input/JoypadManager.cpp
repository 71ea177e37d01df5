/*
 * Answers whether a logical button is active by asking the gamepad, the joystick, the TV remote
 * and the keyboard in turn, and tells which kind of device replied. Joystick and keyboard controls
 * are looked up by name once per device and kept in vectors indexed by enum value. Tick rebuilds
 * those vectors when the current device changes, so it has to run before a newly connected one is
 * fully heard. GetButtonDown also records the device type and a pressed flag for later questions;
 * the Check methods leave that record alone.
 */
#include "input/JoypadManager.h"

#include "input/AftvRemoteDevice.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Joystick.h"
#include "platform/input/Keyboard.h"

namespace zp {

namespace {

using EJoypadButtons = JoypadManager::EJoypadButtons;
using EJoystickButtons = JoypadManager::EJoystickButtons;
using EKeyboardButtons = JoypadManager::EKeyboardButtons;
using EDeviceTypes = JoypadManager::EDeviceTypes;
using ECode = AftvRemoteDevice::ENativeKeyCodes;

// Indexed by the enum value, so the names must keep the order of the enum: a name inserted in the
// middle would shift the ones after it.
constexpr const char* d_JoypadButtonNames[JoypadManager::d_JoypadButtonCount] = {
    "eNone",
    "eSelect",
    "eOk",
    "eBack",
    "eBackToPrevious",
    "eDpadUp",
    "eDpadRight",
    "eDpadDown",
    "eDpadLeft",
    "eShootModeToggle",
    "eManualAimLeft",
    "eManualAimRight",
    "eManualAimLeftFast",
    "eManualAimRightFast",
    "eChalk",
    "ePageLeft",
    "ePageRight",
    "eBallSelectUp",
    "eBallSelectDown",
    "eLeftMouseButton",
    "ePageUp",
    "ePageDown",
    "eNameBuilder1Up",
    "eNameBuilder1Down",
    "eNameBuilder2Up",
    "eNameBuilder2Down",
    "eNameBuilder3Up",
    "eNameBuilder3Down",
    "eNameBuilderRandom",
};

// Relies on the ten numpad values following each other in the enum. The digit is not checked here;
// 5 gives the value five after eNumPad0, whose control name is numPad5.
EJoystickButtons JoyNumPad(int digit) {
    return static_cast<EJoystickButtons>(static_cast<int>(EJoystickButtons::eNumPad0) + digit);
}

// Gives the digit of the main row only. KeyboardControlTest adds the numpad key of the same digit,
// so callers need not ask for both.
EKeyboardButtons KeyDigit(int digit) {
    return static_cast<EKeyboardButtons>(static_cast<int>(EKeyboardButtons::eNum0) + digit);
}

// The remote is tested by key code in the native key lists, unlike the other devices, which are
// tested through their button controls.
bool RemoteHeld(ECode code) {
    return AftvRemoteDevice::GetKeyDown(static_cast<std::int32_t>(code));
}

bool RemotePress(ECode code) {
    return AftvRemoteDevice::GetKeyDown_ThisFrame(static_cast<std::int32_t>(code));
}

// True in every frame while the control is down, whereas Press is true only in the frame it goes
// down. The choice between the two decides whether a logical button repeats while held.
bool Held(const ButtonControl& control) {
    return control.IsPressed();
}

bool Press(const ButtonControl& control) {
    return control.WasPressedThisFrame();
}

}  // namespace

JoypadManager::JoypadManager() {
    // Both name tables must be filled before the two binding calls at the end, which index them. A
    // name's position is the enum value of its button, so order matters: the directions run up,
    // right, down, left.
    m_JoystickButtonEnumToStringConversionTable = {
        "selectButton", "dPadUpButton", "dPadRightButton", "dPadDownButton", "dPadLeftButton",
        "numPad0",      "numPad1",      "numPad2",         "numPad3",        "numPad4",
        "numPad5",      "numPad6",      "numPad7",         "numPad8",        "numPad9",
        "menuButton",   "backButton",   "playPauseButton", "rewindButton",   "fastForwardButton",
    };
    // Digit d sits at position 5 + d and numpad digit d at 15 + d; KeyboardControlTest depends on
    // that distance of 10. For example, 7 is at position 12 and numpad7 at 22.
    m_KeyboardButtonEnumToStringConversionTable = {
        "enter",   "upArrow", "rightArrow", "downArrow", "leftArrow",   "0",       "1",
        "2",       "3",       "4",          "5",         "6",           "7",       "8",
        "9",       "numpad0", "numpad1",    "numpad2",   "numpad3",     "numpad4", "numpad5",
        "numpad6", "numpad7", "numpad8",    "numpad9",   "numpadEnter", "escape",
    };
    m_DeviceTypeLastUsed = EDeviceTypes::eNone;
    m_ButtonPressedThisFrame = false;
    GetInputControlsForConnectedJoystick();
    GetInputControlsForConnectedKeyboard();
}

// Compares serials and rebinds only on a change, so the name lookups do not run every frame.
// Serial 0 stands for no device, which makes a disconnect count as a change too and empties the
// bound controls.
void JoypadManager::Tick() {
    Joystick* joystick = InputSystem::GetCurrentJoystick();
    if ((joystick != nullptr ? joystick->GetSerial() : 0) != m_JoystickCurrent) {
        GetInputControlsForConnectedJoystick();
    }
    Keyboard* keyboard = InputSystem::GetCurrentKeyboard();
    if ((keyboard != nullptr ? keyboard->GetSerial() : 0) != m_KeyboardCurrent) {
        GetInputControlsForConnectedKeyboard();
    }
}

void JoypadManager::GetInputControlsForConnectedJoystick() {
    // Cleared before the device is checked, so that without a joystick the vector stays empty,
    // which BoundJoystickControl takes as nothing bound.
    m_JoystickInputControls.clear();
    Joystick* joystick = InputSystem::GetCurrentJoystick();
    m_JoystickCurrent = joystick != nullptr ? joystick->GetSerial() : 0;
    if (joystick == nullptr) {
        return;
    }
    // One slot for each enum value. A control the joystick lacks leaves a null in its slot instead
    // of being skipped, so the later indexes still match the enum.
    m_JoystickInputControls.resize(d_JoystickButtonCount, nullptr);
    for (int i = 0; i < d_JoystickButtonCount; ++i) {
        m_JoystickInputControls[i] =
            joystick->TryGetChildControl<ButtonControl>(m_JoystickButtonEnumToStringConversionTable[i]);
    }
}

// Follows the same scheme as the joystick binding: an empty vector means no keyboard, and a null
// slot means a key this keyboard does not have. The pointers are not owned here, and
// BoundKeyboardControl checks that their keyboard still exists before giving one out.
void JoypadManager::GetInputControlsForConnectedKeyboard() {
    m_KeyboardInputControls.clear();
    Keyboard* keyboard = InputSystem::GetCurrentKeyboard();
    m_KeyboardCurrent = keyboard != nullptr ? keyboard->GetSerial() : 0;
    if (keyboard == nullptr) {
        return;
    }
    m_KeyboardInputControls.resize(d_KeyboardButtonCount, nullptr);
    for (int i = 0; i < d_KeyboardButtonCount; ++i) {
        m_KeyboardInputControls[i] =
            keyboard->TryGetChildControl<ButtonControl>(m_KeyboardButtonEnumToStringConversionTable[i]);
    }
}

const ButtonControl* JoypadManager::BoundJoystickControl(EJoystickButtons button) const {
    int index = static_cast<int>(button);
    // The serial lookup covers a joystick removed since the last Tick: its control pointers are
    // still in the vector but must not be used any more. The range check protects the indexing
    // below. A null result can also come from the slot itself.
    if (m_JoystickInputControls.empty() || index < 0 || index >= d_JoystickButtonCount ||
        InputSystem::FindDeviceBySerial(m_JoystickCurrent) == nullptr) {
        return nullptr;
    }
    return m_JoystickInputControls[index];
}

const ButtonControl* JoypadManager::BoundKeyboardControl(EKeyboardButtons button) const {
    int index = static_cast<int>(button);
    if (m_KeyboardInputControls.empty() || index < 0 || index >= d_KeyboardButtonCount ||
        InputSystem::FindDeviceBySerial(m_KeyboardCurrent) == nullptr) {
        return nullptr;
    }
    return m_KeyboardInputControls[index];
}

// A control that is not bound counts as not pressed, so callers need no check of their own.
bool JoypadManager::JoystickControlTest(EJoystickButtons button, ETest test) const {
    const ButtonControl* control = BoundJoystickControl(button);
    return control != nullptr && (test == ETest::eHeld ? Held(*control) : Press(*control));
}

bool JoypadManager::KeyboardControlTest(EKeyboardButtons button, ETest test) const {
    auto one = [&](EKeyboardButtons key) {
        const ButtonControl* control = BoundKeyboardControl(key);
        return control != nullptr && (test == ETest::eHeld ? Held(*control) : Press(*control));
    };
    if (one(button)) {
        return true;
    }
    // A main-row digit that did not answer is tried again on the numpad: eNum4 at 9 becomes 19,
    // which is numpad4. It does not work the other way round, so asking for a numpad key tests
    // that key alone.
    int value = static_cast<int>(button);
    if (value >= static_cast<int>(EKeyboardButtons::eNum0) &&
        value <= static_cast<int>(EKeyboardButtons::eNum9)) {
        return one(static_cast<EKeyboardButtons>(value + 10));
    }
    return false;
}

// Asks for one physical control, bypassing the logical buttons. It changes neither the device last
// used nor the pressed flag.
bool JoypadManager::CheckExtendedJoystickButton(EJoystickButtons button) const {
    return JoystickControlTest(button, ETest::eHeld);
}

bool JoypadManager::CheckExtendedJoystickButton_OneShot(EJoystickButtons button) const {
    return JoystickControlTest(button, ETest::ePress);
}

// For a main-row digit this is also true while the numpad key of that digit is held.
bool JoypadManager::CheckKeyboardButton(EKeyboardButtons button) const {
    return KeyboardControlTest(button, ETest::eHeld);
}

bool JoypadManager::CheckKeyboardButton_OneShot(EKeyboardButtons button) const {
    return KeyboardControlTest(button, ETest::ePress);
}

// Reads the current gamepad afresh on each call, so it does not depend on Tick. The name builder
// buttons have no case here and are false on a gamepad.
bool JoypadManager::TestGamepad(EJoypadButtons button) const {
    const Gamepad* pad = InputSystem::GetCurrentGamepad();
    if (pad == nullptr) {
        return false;
    }
    switch (button) {
        case EJoypadButtons::eSelect:
        case EJoypadButtons::eLeftMouseButton:
            return Held(pad->GetButtonSouth());
        case EJoypadButtons::eOk:
            return Press(pad->GetButtonNorth());
        case EJoypadButtons::eBack:
        case EJoypadButtons::eBackToPrevious:
            return Press(pad->GetButtonEast());
        // The logical D-pad is read from the left stick. The pad's physical D-pad serves ball
        // selection further down, where only its up and down are used.
        case EJoypadButtons::eDpadUp:
            return Held(pad->GetLeftStick().GetUp());
        case EJoypadButtons::eDpadRight:
            return Held(pad->GetLeftStick().GetRight());
        case EJoypadButtons::eDpadDown:
            return Held(pad->GetLeftStick().GetDown());
        case EJoypadButtons::eDpadLeft:
            return Held(pad->GetLeftStick().GetLeft());
        case EJoypadButtons::eShootModeToggle:
            return Press(pad->GetLeftStickButton());
        case EJoypadButtons::eManualAimLeft:
        case EJoypadButtons::ePageLeft:
        case EJoypadButtons::ePageUp:
            return Press(pad->GetLeftShoulder());
        case EJoypadButtons::eManualAimRight:
        case EJoypadButtons::ePageRight:
        case EJoypadButtons::ePageDown:
            return Press(pad->GetRightShoulder());
        // The triggers answer in every frame while held, but the shoulder buttons above answer
        // once per press, so fast aiming goes on and normal aiming moves by single presses.
        case EJoypadButtons::eManualAimLeftFast:
            return Held(pad->GetLeftTrigger());
        case EJoypadButtons::eManualAimRightFast:
            return Held(pad->GetRightTrigger());
        case EJoypadButtons::eChalk:
            return Press(pad->GetButtonWest());
        case EJoypadButtons::eBallSelectUp:
            return Press(pad->GetDpad().GetUp());
        case EJoypadButtons::eBallSelectDown:
            return Press(pad->GetDpad().GetDown());
        default:
            return false;
    }
}

// One control can answer several logical buttons: numPad4 stands for manual aim left, page left
// and the random name. The caller decides the meaning by which button it asks for.
bool JoypadManager::TestJoystick(EJoypadButtons button) const {
    // Only checks that some joystick is current. The controls tested below are those bound at the
    // last rebinding, which may belong to another joystick until Tick has run.
    if (InputSystem::GetCurrentJoystick() == nullptr) {
        return false;
    }
    auto held = [this](EJoystickButtons b) { return JoystickControlTest(b, ETest::eHeld); };
    auto press = [this](EJoystickButtons b) { return JoystickControlTest(b, ETest::ePress); };
    switch (button) {
        case EJoypadButtons::eSelect:
        case EJoypadButtons::eLeftMouseButton:
            return held(EJoystickButtons::eSelectButton);
        case EJoypadButtons::eOk:
        case EJoypadButtons::eChalk:
            return press(EJoystickButtons::eMenuButton) || press(JoyNumPad(5));
        case EJoypadButtons::eBack:
        case EJoypadButtons::eBackToPrevious:
            return press(EJoystickButtons::eBackButton);
        case EJoypadButtons::eDpadUp:
            return held(EJoystickButtons::eDPadUpButton);
        case EJoypadButtons::eDpadRight:
            return held(EJoystickButtons::eDPadRightButton);
        case EJoypadButtons::eDpadDown:
            return held(EJoystickButtons::eDPadDownButton);
        case EJoypadButtons::eDpadLeft:
            return held(EJoystickButtons::eDPadLeftButton);
        case EJoypadButtons::eShootModeToggle:
            return press(EJoystickButtons::ePlayPauseButton) || press(JoyNumPad(0));
        case EJoypadButtons::eManualAimLeft:
        case EJoypadButtons::ePageLeft:
            return press(EJoystickButtons::eRewindButton) || press(JoyNumPad(4));
        case EJoypadButtons::eManualAimRight:
        case EJoypadButtons::ePageRight:
            return press(EJoystickButtons::eFastForwardButton) || press(JoyNumPad(6));
        case EJoypadButtons::eManualAimLeftFast:
            // Held here, while eNameBuilder1Up tests the same key as a press; numPad3 is shared in
            // the same way with eNameBuilder3Up.
            return held(JoyNumPad(1));
        case EJoypadButtons::eManualAimRightFast:
            return held(JoyNumPad(3));
        case EJoypadButtons::eBallSelectUp:
        case EJoypadButtons::ePageUp:
        case EJoypadButtons::eNameBuilder2Up:
            return press(JoyNumPad(2));
        case EJoypadButtons::eBallSelectDown:
        case EJoypadButtons::ePageDown:
        case EJoypadButtons::eNameBuilder2Down:
            return press(JoyNumPad(8));
        // The three name builder columns use the numpad as a grid: 1, 2 and 3 move columns one to
        // three up, and 7, 8 and 9 move them down. Column two shares its cases with ball selection
        // and paging above.
        case EJoypadButtons::eNameBuilder1Up:
            return press(JoyNumPad(1));
        case EJoypadButtons::eNameBuilder1Down:
            return press(JoyNumPad(7));
        case EJoypadButtons::eNameBuilder3Up:
            return press(JoyNumPad(3));
        case EJoypadButtons::eNameBuilder3Down:
            return press(JoyNumPad(9));
        case EJoypadButtons::eNameBuilderRandom:
            return press(JoyNumPad(4));
        default:
            return false;
    }
}

// With fewer keys than the joystick, the remote lets rewind and fast forward also serve ball
// selection and paging up and down. Fast aiming and the name builder have no key here and are
// false.
bool JoypadManager::TestRemote(EJoypadButtons button) const {
    if (AftvRemoteDevice::GetCurrent() == nullptr) {
        return false;
    }
    switch (button) {
        case EJoypadButtons::eSelect:
        case EJoypadButtons::eLeftMouseButton:
            return RemoteHeld(ECode::eRemoteSelect);
        case EJoypadButtons::eOk:
        case EJoypadButtons::eChalk:
            return RemotePress(ECode::eRemoteMenu);
        case EJoypadButtons::eBack:
        case EJoypadButtons::eBackToPrevious:
            return RemotePress(ECode::eRemoteBack);
        case EJoypadButtons::eDpadUp:
            return RemoteHeld(ECode::eRemoteUp);
        case EJoypadButtons::eDpadRight:
            return RemoteHeld(ECode::eRemoteRight);
        case EJoypadButtons::eDpadDown:
            return RemoteHeld(ECode::eRemoteDown);
        case EJoypadButtons::eDpadLeft:
            return RemoteHeld(ECode::eRemoteLeft);
        case EJoypadButtons::eShootModeToggle:
            return RemotePress(ECode::eRemotePlayPause);
        case EJoypadButtons::eManualAimLeft:
        case EJoypadButtons::ePageLeft:
        case EJoypadButtons::eBallSelectUp:
        case EJoypadButtons::ePageUp:
            return RemotePress(ECode::eRemoteRewind);
        case EJoypadButtons::eManualAimRight:
        case EJoypadButtons::ePageRight:
        case EJoypadButtons::eBallSelectDown:
        case EJoypadButtons::ePageDown:
            return RemotePress(ECode::eRemoteFFwd);
        default:
            return false;
    }
}

bool JoypadManager::TestKeyboard(EJoypadButtons button) const {
    if (InputSystem::GetCurrentKeyboard() == nullptr) {
        return false;
    }
    auto held = [this](EKeyboardButtons b) { return KeyboardControlTest(b, ETest::eHeld); };
    auto press = [this](EKeyboardButtons b) { return KeyboardControlTest(b, ETest::ePress); };
    switch (button) {
        case EJoypadButtons::eSelect:
        case EJoypadButtons::eLeftMouseButton:
            // The numpad Enter is asked for by name because the fallback in KeyboardControlTest
            // covers digits only.
            return held(EKeyboardButtons::eEnterSelectOKButton) || held(EKeyboardButtons::eNumPadEnter);
        case EJoypadButtons::eOk:
        case EJoypadButtons::eChalk:
            // Enter does not count as eOk: it answers eSelect, and the digit 5 from either row
            // answers eOk.
            return press(KeyDigit(5));
        case EJoypadButtons::eBack:
        case EJoypadButtons::eBackToPrevious:
            return press(EKeyboardButtons::eBackButton);
        case EJoypadButtons::eDpadUp:
            return held(EKeyboardButtons::eDPadUpButton);
        case EJoypadButtons::eDpadRight:
            return held(EKeyboardButtons::eDPadRightButton);
        case EJoypadButtons::eDpadDown:
            return held(EKeyboardButtons::eDPadDownButton);
        case EJoypadButtons::eDpadLeft:
            return held(EKeyboardButtons::eDPadLeftButton);
        case EJoypadButtons::eShootModeToggle:
            return press(KeyDigit(0));
        case EJoypadButtons::eManualAimLeft:
        case EJoypadButtons::ePageLeft:
        case EJoypadButtons::eNameBuilderRandom:
            return press(KeyDigit(4));
        case EJoypadButtons::eManualAimRight:
        case EJoypadButtons::ePageRight:
            return press(KeyDigit(6));
        case EJoypadButtons::eManualAimLeftFast:
            // The digits 1 and 3 are shared as on the joystick: held for fast aiming, pressed for
            // the name builder.
            return held(KeyDigit(1));
        case EJoypadButtons::eManualAimRightFast:
            return held(KeyDigit(3));
        case EJoypadButtons::eBallSelectUp:
        case EJoypadButtons::ePageUp:
        case EJoypadButtons::eNameBuilder2Up:
            return press(KeyDigit(2));
        case EJoypadButtons::eBallSelectDown:
        case EJoypadButtons::ePageDown:
        case EJoypadButtons::eNameBuilder2Down:
            return press(KeyDigit(8));
        case EJoypadButtons::eNameBuilder1Up:
            return press(KeyDigit(1));
        case EJoypadButtons::eNameBuilder1Down:
            return press(KeyDigit(7));
        case EJoypadButtons::eNameBuilder3Up:
            return press(KeyDigit(3));
        case EJoypadButtons::eNameBuilder3Down:
            return press(KeyDigit(9));
        default:
            return false;
    }
}

bool JoypadManager::CheckJoypadButtonPressed(EJoypadButtons button, EDeviceTypes& deviceType) const {
    // Written before any early return, so the caller gets eNone whenever the result is false and
    // never keeps a value from an earlier call.
    deviceType = EDeviceTypes::eNone;
    int value = static_cast<int>(button);
    // Rejects eNone and values outside the name table, where 1 is eSelect and 28 is
    // eNameBuilderRandom. A button added after these stays false on every device until the upper
    // limit is raised.
    if (value < 1 || value > 28) {
        return false;
    }
    // The joystick's own stick answers the D-pad first, reported as the TV remote.
    if (value >= static_cast<int>(EJoypadButtons::eDpadUp) &&
        value <= static_cast<int>(EJoypadButtons::eDpadLeft)) {
        // Reads the current joystick directly and not through the bound controls. If the stick
        // does not point in the direction asked for, the search goes on below, where the
        // joystick's D-pad buttons get their turn.
        if (const Joystick* joystick = InputSystem::GetCurrentJoystick()) {
            const StickControl& stick = joystick->GetStick();
            bool held = (button == EJoypadButtons::eDpadUp && stick.GetUp().IsPressed()) ||
                        (button == EJoypadButtons::eDpadRight && stick.GetRight().IsPressed()) ||
                        (button == EJoypadButtons::eDpadDown && stick.GetDown().IsPressed()) ||
                        (button == EJoypadButtons::eDpadLeft && stick.GetLeft().IsPressed());
            if (held) {
                deviceType = EDeviceTypes::eFireTvRemote;
                return true;
            }
        }
    }
    // The first device that answers wins and the rest are not asked. If the gamepad's south button
    // and the Enter key are both held, eSelect is reported as coming from the gamepad.
    if (TestGamepad(button)) {
        deviceType = EDeviceTypes::eGamepad;
    } else if (TestJoystick(button)) {
        deviceType = EDeviceTypes::eAndroidTVExtendedJoystick;
    } else if (TestRemote(button)) {
        deviceType = EDeviceTypes::eFireTvRemote;
    } else if (TestKeyboard(button)) {
        deviceType = EDeviceTypes::eKeyboard;
    }
    return deviceType != EDeviceTypes::eNone;
}

bool JoypadManager::GetButtonDown(EJoypadButtons button) {
    EDeviceTypes deviceType = EDeviceTypes::eNone;
    bool hit = CheckJoypadButtonPressed(button, deviceType);
    // A miss changes nothing, so the device type remains that of the last hit, however many other
    // buttons are asked about afterwards.
    if (hit) {
        m_ButtonPressedThisFrame = true;
        m_DeviceTypeLastUsed = deviceType;
    }
    return hit;
}

// Reading the flag clears it, so a second call gives false unless GetButtonDown had another hit in
// between. Tick does not clear it: a hit stays noted until it is read here or Reset runs.
bool JoypadManager::GetAnyButtonStickOrPadPressedOneShot() {
    bool pressed = m_ButtonPressedThisFrame;
    m_ButtonPressedThisFrame = false;
    return pressed;
}

// Forgets the recorded use but keeps the bound controls, so buttons can be tested right away
// without a new binding.
void JoypadManager::Reset() {
    m_DeviceTypeLastUsed = EDeviceTypes::eNone;
    m_ButtonPressedThisFrame = false;
}

bool JoypadManager::GetIfCurrentControllerSupportsMultipleKeysSimultaneously() const {
    // Before the first hit, and again after Reset, the device type is eNone and the answer is
    // true. Once a joystick, remote or keyboard has answered GetButtonDown, it is false until a
    // gamepad hit or a Reset.
    return m_DeviceTypeLastUsed == EDeviceTypes::eNone || m_DeviceTypeLastUsed == EDeviceTypes::eGamepad;
}

const std::string& JoypadManager::GetJoystickControlName(EJoystickButtons button) const {
    // A value outside the table throws std::out_of_range; a negative one does too, because the
    // cast turns it into a very large index.
    return m_JoystickButtonEnumToStringConversionTable.at(static_cast<std::size_t>(button));
}

const std::string& JoypadManager::GetKeyboardKeyName(EKeyboardButtons button) const {
    return m_KeyboardButtonEnumToStringConversionTable.at(static_cast<std::size_t>(button));
}

const char* JoypadManager::GetButtonName(EJoypadButtons button) {
    int value = static_cast<int>(button);
    // Unlike the two lookups above, a value out of range yields a fixed name here and does not
    // throw.
    if (value < 0 || value >= d_JoypadButtonCount) {
        return "eNumEntries";
    }
    return d_JoypadButtonNames[value];
}

const char* JoypadManager::GetDeviceTypeName(EDeviceTypes type) {
    switch (type) {
        case EDeviceTypes::eNone:
            return "eNone";
        case EDeviceTypes::eGamepad:
            return "eGamepad";
        case EDeviceTypes::eAndroidTVExtendedJoystick:
            return "eAndroidTVExtendedJoystick";
        case EDeviceTypes::eFireTvRemote:
            return "eFireTvRemote";
        case EDeviceTypes::eKeyboard:
            return "eKeyboard";
    }
    // Reached only by a value that matches none of the cases, such as one cast from an arbitrary
    // number.
    return "eNone";
}

}  // namespace zp
