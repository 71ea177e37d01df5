// Hides game controllers, an Android TV box's extended joystick, the Fire TV remote and the
// keyboard behind 28 logical buttons: asked whether a logical button is down, it tests the
// devices in a fixed order (gamepad, joystick, remote, keyboard), reports the first that
// answers and remembers which kind of device that was. The joystick's and keyboard's controls
// are bound by name and re-bound in the first tick after the current device changes. One for
// the whole run, held by the root object.
#pragma once

#include "platform/input/ButtonControl.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zp {

class JoypadManager {
public:
    enum class EDeviceTypes : std::int32_t {
        eNone = 0,
        eGamepad = 1,
        eAndroidTVExtendedJoystick = 2,
        eFireTvRemote = 3,
        eKeyboard = 4,
    };

    enum class EJoystickButtons : std::int32_t {
        eSelectButton = 0,
        eDPadUpButton,
        eDPadRightButton,
        eDPadDownButton,
        eDPadLeftButton,
        eNumPad0,
        eNumPad1,
        eNumPad2,
        eNumPad3,
        eNumPad4,
        eNumPad5,
        eNumPad6,
        eNumPad7,
        eNumPad8,
        eNumPad9,
        eMenuButton,
        eBackButton,
        ePlayPauseButton,
        eRewindButton,
        eFastForwardButton,
        eNumEntries,
    };

    enum class EKeyboardButtons : std::int32_t {
        eEnterSelectOKButton = 0,
        eDPadUpButton,
        eDPadRightButton,
        eDPadDownButton,
        eDPadLeftButton,
        eNum0,
        eNum1,
        eNum2,
        eNum3,
        eNum4,
        eNum5,
        eNum6,
        eNum7,
        eNum8,
        eNum9,
        eNumPad0,
        eNumPad1,
        eNumPad2,
        eNumPad3,
        eNumPad4,
        eNumPad5,
        eNumPad6,
        eNumPad7,
        eNumPad8,
        eNumPad9,
        eNumPadEnter,
        eBackButton,
        eNumEntries,
    };

    enum class EJoypadButtons : std::int32_t {
        eNone = 0,
        eSelect,
        eOk,
        eBack,
        eBackToPrevious,
        eDpadUp,
        eDpadRight,
        eDpadDown,
        eDpadLeft,
        eShootModeToggle,
        eManualAimLeft,
        eManualAimRight,
        eManualAimLeftFast,
        eManualAimRightFast,
        eChalk,
        ePageLeft,
        ePageRight,
        eBallSelectUp,
        eBallSelectDown,
        eLeftMouseButton,
        ePageUp,
        ePageDown,
        eNameBuilder1Up,
        eNameBuilder1Down,
        eNameBuilder2Up,
        eNameBuilder2Down,
        eNameBuilder3Up,
        eNameBuilder3Down,
        eNameBuilderRandom,
        eNumEntries,
    };

    static constexpr int d_JoystickButtonCount = static_cast<int>(EJoystickButtons::eNumEntries);
    static constexpr int d_KeyboardButtonCount = static_cast<int>(EKeyboardButtons::eNumEntries);
    static constexpr int d_JoypadButtonCount = static_cast<int>(EJoypadButtons::eNumEntries);

    JoypadManager();

    void Tick();

    bool GetButtonDown(EJoypadButtons button);
    bool CheckJoypadButtonPressed(EJoypadButtons button, EDeviceTypes& deviceType) const;
    bool GetAnyButtonStickOrPadPressedOneShot();
    void Reset();
    EDeviceTypes GetDeviceTypeLastUsed() const { return m_DeviceTypeLastUsed; }
    bool GetIfCurrentControllerSupportsMultipleKeysSimultaneously() const;

    bool CheckExtendedJoystickButton(EJoystickButtons button) const;
    bool CheckExtendedJoystickButton_OneShot(EJoystickButtons button) const;
    bool CheckKeyboardButton(EKeyboardButtons button) const;
    bool CheckKeyboardButton_OneShot(EKeyboardButtons button) const;

    void GetInputControlsForConnectedJoystick();
    void GetInputControlsForConnectedKeyboard();

    const std::string& GetJoystickControlName(EJoystickButtons button) const;
    const std::string& GetKeyboardKeyName(EKeyboardButtons button) const;
    static const char* GetButtonName(EJoypadButtons button);
    static const char* GetDeviceTypeName(EDeviceTypes type);

private:
    enum class ETest { eHeld, ePress };

    const ButtonControl* BoundJoystickControl(EJoystickButtons button) const;
    const ButtonControl* BoundKeyboardControl(EKeyboardButtons button) const;
    bool JoystickControlTest(EJoystickButtons button, ETest test) const;
    bool KeyboardControlTest(EKeyboardButtons button, ETest test) const;

    bool TestGamepad(EJoypadButtons button) const;
    bool TestJoystick(EJoypadButtons button) const;
    bool TestRemote(EJoypadButtons button) const;
    bool TestKeyboard(EJoypadButtons button) const;

    EDeviceTypes m_DeviceTypeLastUsed = EDeviceTypes::eNone;
    bool m_ButtonPressedThisFrame = false;
    std::array<std::string, d_JoystickButtonCount> m_JoystickButtonEnumToStringConversionTable;
    std::array<std::string, d_KeyboardButtonCount> m_KeyboardButtonEnumToStringConversionTable;
    // Empty while no device is bound; an entry is null where the device lacks the control.
    std::vector<const ButtonControl*> m_JoystickInputControls;
    std::vector<const ButtonControl*> m_KeyboardInputControls;
    // Device serials (0 = none): never reused, so a device plugged in at the address or id of a
    // removed one is still seen as new, and the controls of a removed device are never read.
    std::uint64_t m_JoystickCurrent = 0;
    std::uint64_t m_KeyboardCurrent = 0;
};

}  // namespace zp
