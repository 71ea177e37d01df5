// Gamepads, the TV joystick, the TV remote and the keyboard as logical buttons (Engine::ms_JoypadManager,
// made by the root object and ticked once per frame before the virtual mouse).
// Built so far: the device last used and the per-frame step. The platform has no input devices
// yet, so no device is ever bound and every button test fails; the joypad issue completes the
// name tables, the binding and the button queries.
#pragma once

namespace zp {

class JoypadManager {
public:
    enum class EDeviceTypes {
        eNone = 0,
        eGamepad = 1,
        eAndroidTVExtendedJoystick = 2,
        eFireTvRemote = 3,
        eKeyboard = 4,
    };

    JoypadManager() = default;

    // Re-binds the current joystick and keyboard when they change; with no devices, nothing.
    void Tick() {}
    EDeviceTypes GetDeviceTypeLastUsed() const { return m_DeviceTypeLastUsed; }

private:
    EDeviceTypes m_DeviceTypeLastUsed = EDeviceTypes::eNone;
};

}  // namespace zp
