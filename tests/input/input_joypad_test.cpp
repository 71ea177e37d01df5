// The logical joypad buttons: every button from every source, which source wins, the joystick
// stick in front of the D-pad, and controls re-bound when devices come and go.
#include "input/AftvRemoteDevice.h"
#include "input/JoypadManager.h"
#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zp {
namespace {

using B = JoypadManager::EJoypadButtons;
using D = JoypadManager::EDeviceTypes;

// Feeds device events and Android key codes to a joypad manager and checks which logical buttons
// it reports and which device type it credits. AddDevice creates a device for a source, Frame
// delivers events and ticks the manager, and Hit queries one button. Controls are bound in the
// manager's tick, so a new device answers only after one. The remote differs: its keys come from
// two code lists owned by the fixture and read through static pointers. A table of rows drives the
// full mapping test, and the other tests cover priority, plugging and unplugging, and missing
// controls.
enum class ESource { eGamepad, eJoystick, eRemote, eKeyboard };
// A held test is true in each frame the control is down, a press test only in the frame it goes
// down. One control can serve both: keyboard 1 is held for eManualAimLeftFast and a press for
// eNameBuilder1Up.
enum class ETest { eHeld, ePress };

// Every control of the Android TV joystick that the manager binds.
const std::vector<std::string> d_TvJoystickControls = {
    "selectButton", "dPadUpButton", "dPadRightButton", "dPadDownButton", "dPadLeftButton",
    "numPad0",      "numPad1",      "numPad2",         "numPad3",        "numPad4",
    "numPad5",      "numPad6",      "numPad7",         "numPad8",        "numPad9",
    "menuButton",   "backButton",   "playPauseButton", "rewindButton",   "fastForwardButton"};

// gtest builds a new fixture for each test, so the manager's bindings do not carry over, but the
// input system and the remote's list pointers are static and have to be reset by hand.
class JoypadTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputSystem::Reset();
        AftvRemoteDevice::Initialize();
        AftvRemoteDevice::SetNativeKeyLists(&m_KeysHeld, &m_KeysThisFrame);
    }
    void TearDown() override {
        // The lists are members of this fixture and die with it, so the static pointers are moved
        // off them first.
        AftvRemoteDevice::UseEngineNativeKeyLists();
        InputSystem::Reset();
    }

    // Builds the description that selects the source's layout and returns the device id, which
    // events are addressed to. An empty control list means the full set: the joystick is then
    // given d_TvJoystickControls, while the keyboard gets the list as it is. The gamepad and the
    // remote ignore the argument.
    int AddDevice(ESource source, std::vector<std::string> controls = {}) {
        InputDeviceDescription description;
        switch (source) {
            case ESource::eGamepad:
                description = {"HID", "Gamepad", "Pad", {}};
                break;
            case ESource::eJoystick:
                description = {"Android", "Joystick", "TV Box",
                               controls.empty() ? d_TvJoystickControls : controls};
                break;
            case ESource::eRemote:
                description = {"Android", "Keyboard", "Amazon Fire TV Remote", {}};
                break;
            case ESource::eKeyboard:
                description = {"HID", "Keyboard", "Keys", std::move(controls)};
                break;
        }
        InputDevice* device = InputSystem::AddDevice(description);
        EXPECT_NE(device, nullptr);
        return device->GetDeviceId();
    }

    // One frame: the events, then the manager's tick.
    void Frame(std::vector<InputEvent> events = {}) {
        for (auto& e : events) {
            InputSystem::QueueEvent(std::move(e));
        }
        InputSystem::Update();
        // The input system does not manage this list, so it is emptied by hand, before the tick. A
        // remote press put into it ahead of a call to Frame is therefore lost.
        m_KeysThisFrame.clear();
        m_Manager.Tick();
    }

    // Folds the manager's yes or no and its device type into one value, so a single comparison
    // checks both: nullopt is no hit, otherwise the type of the source that answered.
    std::optional<D> Hit(B button) {
        D type = D::eNone;
        if (!m_Manager.CheckJoypadButtonPressed(button, type)) {
            return std::nullopt;
        }
        return type;
    }

    std::vector<std::int32_t> m_KeysHeld;
    std::vector<std::int32_t> m_KeysThisFrame;
    JoypadManager m_Manager;
};

// One expected answer: m_Control on a device of m_Source must report m_Button. A button may have
// several rows for one source, such as eSelect from both keyboard enter keys, and one control may
// appear under several buttons.
struct Row {
    B m_Button;
    ESource m_Source;
    std::string m_Control;  // control path, or the Android key code for the remote
    ETest m_Test;
};

std::string Describe(const Row& row) {
    // Indexed by the value of ESource, so the order of the names has to follow the enum.
    static const char* sources[] = {"gamepad", "joystick", "remote", "keyboard"};
    return std::string(JoypadManager::GetButtonName(row.m_Button)) + " from " +
           sources[static_cast<int>(row.m_Source)] + " " + row.m_Control;
}

// The full mapping, one row per logical button and source that answers it.
const std::vector<Row> d_Mapping = {
    {B::eSelect, ESource::eGamepad, "buttonSouth", ETest::eHeld},
    {B::eSelect, ESource::eJoystick, "selectButton", ETest::eHeld},
    {B::eSelect, ESource::eRemote, "23", ETest::eHeld},
    {B::eSelect, ESource::eKeyboard, "enter", ETest::eHeld},
    {B::eSelect, ESource::eKeyboard, "numpadEnter", ETest::eHeld},
    {B::eLeftMouseButton, ESource::eGamepad, "buttonSouth", ETest::eHeld},
    {B::eLeftMouseButton, ESource::eJoystick, "selectButton", ETest::eHeld},
    {B::eLeftMouseButton, ESource::eRemote, "23", ETest::eHeld},
    {B::eLeftMouseButton, ESource::eKeyboard, "enter", ETest::eHeld},
    {B::eOk, ESource::eGamepad, "buttonNorth", ETest::ePress},
    {B::eOk, ESource::eJoystick, "menuButton", ETest::ePress},
    {B::eOk, ESource::eJoystick, "numPad5", ETest::ePress},
    {B::eOk, ESource::eRemote, "82", ETest::ePress},
    {B::eOk, ESource::eKeyboard, "5", ETest::ePress},
    {B::eOk, ESource::eKeyboard, "numpad5", ETest::ePress},
    {B::eBack, ESource::eGamepad, "buttonEast", ETest::ePress},
    {B::eBack, ESource::eJoystick, "backButton", ETest::ePress},
    {B::eBack, ESource::eRemote, "4", ETest::ePress},
    {B::eBack, ESource::eKeyboard, "escape", ETest::ePress},
    {B::eBackToPrevious, ESource::eGamepad, "buttonEast", ETest::ePress},
    {B::eBackToPrevious, ESource::eJoystick, "backButton", ETest::ePress},
    {B::eBackToPrevious, ESource::eRemote, "4", ETest::ePress},
    {B::eBackToPrevious, ESource::eKeyboard, "escape", ETest::ePress},
    {B::eDpadUp, ESource::eGamepad, "leftStick/up", ETest::eHeld},
    {B::eDpadUp, ESource::eJoystick, "dPadUpButton", ETest::eHeld},
    {B::eDpadUp, ESource::eRemote, "19", ETest::eHeld},
    {B::eDpadUp, ESource::eKeyboard, "upArrow", ETest::eHeld},
    {B::eDpadRight, ESource::eGamepad, "leftStick/right", ETest::eHeld},
    {B::eDpadRight, ESource::eJoystick, "dPadRightButton", ETest::eHeld},
    {B::eDpadRight, ESource::eRemote, "22", ETest::eHeld},
    {B::eDpadRight, ESource::eKeyboard, "rightArrow", ETest::eHeld},
    {B::eDpadDown, ESource::eGamepad, "leftStick/down", ETest::eHeld},
    {B::eDpadDown, ESource::eJoystick, "dPadDownButton", ETest::eHeld},
    {B::eDpadDown, ESource::eRemote, "20", ETest::eHeld},
    {B::eDpadDown, ESource::eKeyboard, "downArrow", ETest::eHeld},
    {B::eDpadLeft, ESource::eGamepad, "leftStick/left", ETest::eHeld},
    {B::eDpadLeft, ESource::eJoystick, "dPadLeftButton", ETest::eHeld},
    {B::eDpadLeft, ESource::eRemote, "21", ETest::eHeld},
    {B::eDpadLeft, ESource::eKeyboard, "leftArrow", ETest::eHeld},
    {B::eShootModeToggle, ESource::eGamepad, "leftStickButton", ETest::ePress},
    {B::eShootModeToggle, ESource::eJoystick, "playPauseButton", ETest::ePress},
    {B::eShootModeToggle, ESource::eJoystick, "numPad0", ETest::ePress},
    {B::eShootModeToggle, ESource::eRemote, "85", ETest::ePress},
    {B::eShootModeToggle, ESource::eKeyboard, "0", ETest::ePress},
    {B::eManualAimLeft, ESource::eGamepad, "leftShoulder", ETest::ePress},
    {B::eManualAimLeft, ESource::eJoystick, "rewindButton", ETest::ePress},
    {B::eManualAimLeft, ESource::eJoystick, "numPad4", ETest::ePress},
    {B::eManualAimLeft, ESource::eRemote, "89", ETest::ePress},
    {B::eManualAimLeft, ESource::eKeyboard, "4", ETest::ePress},
    {B::ePageLeft, ESource::eGamepad, "leftShoulder", ETest::ePress},
    {B::ePageLeft, ESource::eJoystick, "rewindButton", ETest::ePress},
    {B::ePageLeft, ESource::eRemote, "89", ETest::ePress},
    {B::ePageLeft, ESource::eKeyboard, "4", ETest::ePress},
    {B::eManualAimRight, ESource::eGamepad, "rightShoulder", ETest::ePress},
    {B::eManualAimRight, ESource::eJoystick, "fastForwardButton", ETest::ePress},
    {B::eManualAimRight, ESource::eJoystick, "numPad6", ETest::ePress},
    {B::eManualAimRight, ESource::eRemote, "90", ETest::ePress},
    {B::eManualAimRight, ESource::eKeyboard, "6", ETest::ePress},
    {B::ePageRight, ESource::eGamepad, "rightShoulder", ETest::ePress},
    {B::ePageRight, ESource::eJoystick, "fastForwardButton", ETest::ePress},
    {B::ePageRight, ESource::eRemote, "90", ETest::ePress},
    {B::ePageRight, ESource::eKeyboard, "6", ETest::ePress},
    {B::eManualAimLeftFast, ESource::eGamepad, "leftTrigger", ETest::eHeld},
    {B::eManualAimLeftFast, ESource::eJoystick, "numPad1", ETest::eHeld},
    {B::eManualAimLeftFast, ESource::eKeyboard, "1", ETest::eHeld},
    {B::eManualAimRightFast, ESource::eGamepad, "rightTrigger", ETest::eHeld},
    {B::eManualAimRightFast, ESource::eJoystick, "numPad3", ETest::eHeld},
    {B::eManualAimRightFast, ESource::eKeyboard, "numpad3", ETest::eHeld},
    {B::eChalk, ESource::eGamepad, "buttonWest", ETest::ePress},
    {B::eChalk, ESource::eJoystick, "menuButton", ETest::ePress},
    {B::eChalk, ESource::eJoystick, "numPad5", ETest::ePress},
    {B::eChalk, ESource::eRemote, "82", ETest::ePress},
    {B::eChalk, ESource::eKeyboard, "5", ETest::ePress},
    {B::eBallSelectUp, ESource::eGamepad, "dpad/up", ETest::ePress},
    {B::eBallSelectUp, ESource::eJoystick, "numPad2", ETest::ePress},
    {B::eBallSelectUp, ESource::eRemote, "89", ETest::ePress},
    {B::eBallSelectUp, ESource::eKeyboard, "2", ETest::ePress},
    {B::eBallSelectDown, ESource::eGamepad, "dpad/down", ETest::ePress},
    {B::eBallSelectDown, ESource::eJoystick, "numPad8", ETest::ePress},
    {B::eBallSelectDown, ESource::eRemote, "90", ETest::ePress},
    {B::eBallSelectDown, ESource::eKeyboard, "8", ETest::ePress},
    {B::ePageUp, ESource::eGamepad, "leftShoulder", ETest::ePress},
    {B::ePageUp, ESource::eJoystick, "numPad2", ETest::ePress},
    {B::ePageUp, ESource::eRemote, "89", ETest::ePress},
    {B::ePageUp, ESource::eKeyboard, "2", ETest::ePress},
    {B::ePageDown, ESource::eGamepad, "rightShoulder", ETest::ePress},
    {B::ePageDown, ESource::eJoystick, "numPad8", ETest::ePress},
    {B::ePageDown, ESource::eRemote, "90", ETest::ePress},
    {B::ePageDown, ESource::eKeyboard, "8", ETest::ePress},
    {B::eNameBuilder1Up, ESource::eJoystick, "numPad1", ETest::ePress},
    {B::eNameBuilder1Up, ESource::eKeyboard, "1", ETest::ePress},
    {B::eNameBuilder1Down, ESource::eJoystick, "numPad7", ETest::ePress},
    {B::eNameBuilder1Down, ESource::eKeyboard, "7", ETest::ePress},
    {B::eNameBuilder2Up, ESource::eJoystick, "numPad2", ETest::ePress},
    {B::eNameBuilder2Up, ESource::eKeyboard, "2", ETest::ePress},
    {B::eNameBuilder2Down, ESource::eJoystick, "numPad8", ETest::ePress},
    {B::eNameBuilder2Down, ESource::eKeyboard, "8", ETest::ePress},
    {B::eNameBuilder3Up, ESource::eJoystick, "numPad3", ETest::ePress},
    {B::eNameBuilder3Up, ESource::eKeyboard, "3", ETest::ePress},
    {B::eNameBuilder3Down, ESource::eJoystick, "numPad9", ETest::ePress},
    {B::eNameBuilder3Down, ESource::eKeyboard, "numpad9", ETest::ePress},
    {B::eNameBuilderRandom, ESource::eJoystick, "numPad4", ETest::ePress},
    {B::eNameBuilderRandom, ESource::eKeyboard, "4", ETest::ePress},
};

// Gives the device type the manager must credit for each source in the mapping table. A push of
// the joystick's own stick does not follow it: that is reported as eFireTvRemote and has its own
// test.
D ExpectedType(ESource source) {
    switch (source) {
        case ESource::eGamepad:
            return D::eGamepad;
        case ESource::eJoystick:
            return D::eAndroidTVExtendedJoystick;
        case ESource::eRemote:
            return D::eFireTvRemote;
        case ESource::eKeyboard:
            return D::eKeyboard;
    }
    return D::eNone;
}

// Takes each row through three frames: nothing down, the control just gone down, and the control
// still down without a new event. For example, gamepad buttonSouth must hit eSelect in the second
// and third, while buttonNorth must hit eOk in the second only.
TEST_F(JoypadTest, EveryLogicalButtonFromEverySource) {
    for (const Row& row : d_Mapping) {
        SCOPED_TRACE(Describe(row));
        // Each row starts without devices, so a control still down on the previous row's device
        // cannot answer for this one.
        InputSystem::Reset();
        AftvRemoteDevice::Initialize();
        m_KeysHeld.clear();
        int id = AddDevice(row.m_Source);
        Frame();
        ASSERT_FALSE(Hit(row.m_Button).has_value());
        if (row.m_Source == ESource::eRemote) {
            int code = std::stoi(row.m_Control);
            m_KeysHeld.push_back(code);
            // The steps of Frame are written out because Frame would clear the this-frame list
            // before the tick. The code goes into both lists, as a key that has just gone down is
            // also held.
            InputSystem::Update();
            m_KeysThisFrame = {code};
            m_Manager.Tick();
        } else {
            Frame({InputEvent::Button(id, row.m_Control, true)});
        }
        EXPECT_EQ(Hit(row.m_Button), ExpectedType(row.m_Source)) << "in the frame it went down";
        Frame();
        if (row.m_Test == ETest::eHeld) {
            EXPECT_EQ(Hit(row.m_Button), ExpectedType(row.m_Source)) << "while held";
        } else {
            EXPECT_FALSE(Hit(row.m_Button).has_value()) << "a press counts only in its frame";
        }
    }
}

TEST_F(JoypadTest, OutOfRangeButtonsNeverHitAndLeaveTheLastDeviceAlone) {
    int keys = AddDevice(ESource::eKeyboard);
    Frame({InputEvent::Button(keys, "enter", true)});
    ASSERT_TRUE(m_Manager.GetButtonDown(B::eSelect));
    ASSERT_EQ(m_Manager.GetDeviceTypeLastUsed(), D::eKeyboard);
    ASSERT_TRUE(m_Manager.GetAnyButtonStickOrPadPressedOneShot());
    // Besides the enum's own markers, the casts try a number past the range and a negative one.
    for (B button : {B::eNone, B::eNumEntries, static_cast<B>(40), static_cast<B>(-1)}) {
        EXPECT_FALSE(m_Manager.GetButtonDown(button));
    }
    EXPECT_EQ(m_Manager.GetDeviceTypeLastUsed(), D::eKeyboard);
    EXPECT_FALSE(m_Manager.GetAnyButtonStickOrPadPressedOneShot());
    // The answer follows the last used device: false for a keyboard, true for a gamepad, and true
    // again once Reset has set the type to eNone.
    EXPECT_FALSE(m_Manager.GetIfCurrentControllerSupportsMultipleKeysSimultaneously());
    m_Manager.Reset();
    EXPECT_EQ(m_Manager.GetDeviceTypeLastUsed(), D::eNone);
    EXPECT_TRUE(m_Manager.GetIfCurrentControllerSupportsMultipleKeysSimultaneously());
}

TEST_F(JoypadTest, GamepadWinsOverKeyboardWhenBothArePressed) {
    // The keyboard is added first and its event is queued first, so the gamepad's win comes from
    // the manager's priority and not from the order of arrival.
    int keys = AddDevice(ESource::eKeyboard);
    int pad = AddDevice(ESource::eGamepad);
    Frame({InputEvent::Button(keys, "enter", true), InputEvent::Button(pad, "buttonSouth", true)});
    EXPECT_TRUE(m_Manager.GetButtonDown(B::eSelect));
    EXPECT_EQ(m_Manager.GetDeviceTypeLastUsed(), D::eGamepad);
    EXPECT_TRUE(m_Manager.GetIfCurrentControllerSupportsMultipleKeysSimultaneously());
    // Enter has stayed down since the first frame and eSelect is a held test, so the keyboard
    // takes over as soon as the gamepad lets go.
    Frame({InputEvent::Button(pad, "buttonSouth", false)});
    EXPECT_TRUE(m_Manager.GetButtonDown(B::eSelect));
    EXPECT_EQ(m_Manager.GetDeviceTypeLastUsed(), D::eKeyboard);
}

// Takes the sources of eDpadUp away one at a time: the joystick's stick answers first, the
// gamepad's left stick next and the joystick's D-pad button last of the three.
TEST_F(JoypadTest, JoystickStickAnswersTheDpadAsTheRemoteAheadOfEverything) {
    int joystick = AddDevice(ESource::eJoystick);
    int pad = AddDevice(ESource::eGamepad);
    Frame({InputEvent::Stick(joystick, "stick", {0.0f, 1.0f}),
           InputEvent::Stick(pad, "leftStick", {0.0f, 1.0f})});
    // No remote is connected; the joystick's stick is credited with the remote's type, even with
    // the gamepad's stick pushed the same way.
    EXPECT_EQ(Hit(B::eDpadUp), D::eFireTvRemote);
    EXPECT_EQ(Hit(B::eDpadDown), std::nullopt);
    // Only the D-pad buttons take the stick.
    EXPECT_EQ(Hit(B::eBallSelectUp), std::nullopt);
    Frame({InputEvent::Stick(joystick, "stick", {0.0f, 0.0f}),
           InputEvent::Button(joystick, "dPadUpButton", true)});
    // The gamepad's stick is still up from the first frame and outranks the joystick button
    // pressed in this one.
    EXPECT_EQ(Hit(B::eDpadUp), D::eGamepad);
    Frame({InputEvent::Stick(pad, "leftStick", {0.0f, 0.0f})});
    EXPECT_EQ(Hit(B::eDpadUp), D::eAndroidTVExtendedJoystick);
    // The gamepad's own D-pad is not a D-pad button.
    Frame({InputEvent::Button(joystick, "dPadUpButton", false), InputEvent::Button(pad, "dpad/up", true)});
    EXPECT_EQ(Hit(B::eDpadUp), std::nullopt);
    EXPECT_EQ(Hit(B::eBallSelectUp), D::eGamepad);
}

TEST_F(JoypadTest, DevicesPluggedInLaterAreBoundOnTheNextTick) {
    Frame();
    int keys = AddDevice(ESource::eKeyboard);
    InputSystem::QueueEvent(InputEvent::Button(keys, "escape", true));
    InputSystem::Update();
    EXPECT_EQ(Hit(B::eBack), std::nullopt) << "not bound before the tick";
    // The tick binds the keyboard, and because no input update has run since the press, escape
    // still counts as pressed in this frame.
    m_Manager.Tick();
    EXPECT_EQ(Hit(B::eBack), D::eKeyboard);

    // A second joystick that becomes current replaces the first one's controls.
    int first = AddDevice(ESource::eJoystick, {"menuButton"});
    Frame({InputEvent::Button(first, "menuButton", true)});
    EXPECT_EQ(Hit(B::eOk), D::eAndroidTVExtendedJoystick);
    // Each joystick has just one control, so the logical button that answers shows which of the
    // two is bound: eOk for the first, eBack for the second.
    int second = AddDevice(ESource::eJoystick, {"backButton"});
    Frame({InputEvent::Button(second, "backButton", true)});
    EXPECT_EQ(Hit(B::eBack), D::eAndroidTVExtendedJoystick);
    // The button has been down since its first press, so it has to go up and down again within the
    // frame to count as a new press.
    Frame({InputEvent::Button(first, "menuButton", false), InputEvent::Button(first, "menuButton", true)});
    // The press made the first current again; its controls are bound from the next tick on.
    EXPECT_EQ(Hit(B::eOk), D::eAndroidTVExtendedJoystick);

    // Unplugged: nothing of it is read any more, even before the tick.
    InputSystem::QueueEvent(InputEvent::DeviceRemoved(first));
    InputSystem::QueueEvent(InputEvent::DeviceRemoved(second));
    InputSystem::Update();
    // The menu button was down when its device went, so a control kept from the old binding would
    // still read true here.
    EXPECT_FALSE(m_Manager.CheckExtendedJoystickButton(JoypadManager::EJoystickButtons::eMenuButton));
    m_Manager.Tick();
    Frame();
    EXPECT_FALSE(m_Manager.CheckExtendedJoystickButton(JoypadManager::EJoystickButtons::eMenuButton));
}

TEST_F(JoypadTest, MissingControlsFallBackToWhatTheDeviceHas) {
    // The pattern takes the numpad keys off the keyboard. eOk has both 5 and numpad5 as keyboard
    // sources, so it must still be answered by 5 alone.
    int laptop = AddDevice(ESource::eKeyboard, {"-numpad*"});
    Frame({InputEvent::Button(laptop, "5", true)});
    EXPECT_EQ(Hit(B::eOk), D::eKeyboard);
    EXPECT_FALSE(m_Manager.CheckKeyboardButton(JoypadManager::EKeyboardButtons::eNumPad5));
    EXPECT_FALSE(m_Manager.CheckKeyboardButton(JoypadManager::EKeyboardButtons::eNumPadEnter));

    int joystick = AddDevice(ESource::eJoystick, {"menuButton", "selectButton"});
    // The keyboard's 5 is still down but its press is a frame old, so only the joystick's menu
    // button can answer eOk; the other joystick source, numPad5, does not exist on this device.
    Frame({InputEvent::Button(joystick, "menuButton", true)});
    EXPECT_EQ(Hit(B::eOk), D::eAndroidTVExtendedJoystick);
    EXPECT_FALSE(m_Manager.CheckExtendedJoystickButton(JoypadManager::EJoystickButtons::eNumPad5));
    EXPECT_FALSE(m_Manager.CheckExtendedJoystickButton_OneShot(JoypadManager::EJoystickButtons::eNumPad5));
}

TEST_F(JoypadTest, RemoteKeysNeedACurrentRemoteAndFilledLists) {
    // The root object's lists, which nothing fills.
    AftvRemoteDevice::UseEngineNativeKeyLists();
    int remote = AddDevice(ESource::eRemote);
    // The remote's own buttons are not what the key tests read.
    Frame({InputEvent::Button(remote, "selectButton", true), InputEvent::Button(remote, "menuButton", true)});
    for (int b = 1; b < JoypadManager::d_JoypadButtonCount; ++b) {
        EXPECT_EQ(Hit(static_cast<B>(b)), std::nullopt) << JoypadManager::GetButtonName(static_cast<B>(b));
    }
    AftvRemoteDevice::SetNativeKeyLists(&m_KeysHeld, &m_KeysThisFrame);
    // The vector changes after its address was registered and no tick follows: remote keys are
    // looked up when the button is queried.
    m_KeysHeld = {23};
    EXPECT_EQ(Hit(B::eSelect), D::eFireTvRemote);
    AftvRemoteDevice::RemoveDevice();
    EXPECT_EQ(AftvRemoteDevice::GetCurrent(), nullptr);
    // Code 23 is still in the held list, so the miss comes only from there being no current
    // remote.
    EXPECT_EQ(Hit(B::eSelect), std::nullopt);
}

}  // namespace
}  // namespace zp
