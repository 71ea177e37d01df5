// An input device known to the input system: its id, description, layout name and the tree of
// its controls. Devices are created by the input system from a registered layout and owned by it
// until removed; others hold the device id (or a pointer only within one frame). Subclasses are
// the built-in kinds (keyboard, mouse, gamepad, joystick, touch screen) and layouts of the game's
// own, which may override FinishSetup, MakeCurrent and OnRemoved (calling the base first).
#pragma once

#include "platform/input/InputControl.h"
#include "platform/input/InputDeviceDescription.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class InputDevice {
public:
    enum class EKind { eOther, eKeyboard, eMouse, eGamepad, eJoystick, eTouchscreen };

    explicit InputDevice(EKind kind);
    virtual ~InputDevice();
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    EKind GetKind() const { return m_Kind; }
    int GetDeviceId() const { return m_DeviceId; }
    // Unique for the whole process, never reused (ids may be, when a script asks for one), so
    // a holder can tell a new device from a removed one it remembers.
    std::uint64_t GetSerial() const { return m_Serial; }
    const InputDeviceDescription& GetDescription() const { return m_Description; }
    const std::string& GetLayout() const { return m_Layout; }
    // True from being added until being removed.
    bool IsAdded() const { return m_Added; }
    // Number of the input update in which the device last became current (0 = never).
    std::uint64_t GetLastMadeCurrentUpdate() const { return m_LastMadeCurrentUpdate; }

    // The control at a path relative to the device ("leftStick/up"), or nullptr.
    InputControl* TryGetChildControl(std::string_view path) const;
    template <class T>
    T* TryGetChildControl(std::string_view path) const {
        return dynamic_cast<T*>(TryGetChildControl(path));
    }
    const std::vector<std::unique_ptr<InputControl>>& GetControls() const { return m_Controls; }
    // Every control of the device, depth first, parents before children.
    std::vector<InputControl*> GetAllControls() const;

    // Called once after the input system has built the device from its layout.
    virtual void FinishSetup() {}
    // Makes this the current device of its kind (the input system also does this when the
    // device is added and whenever it reports input).
    virtual void MakeCurrent();
    // Called by the input system while the device is removed; it is no longer current.
    virtual void OnRemoved();
    // Per-update housekeeping before the update's events are applied (touch phases, scroll).
    virtual void OnBeginUpdate() {}

protected:
    template <class T>
    T* AddControl(std::unique_ptr<T> control) {
        T* raw = control.get();
        AdoptControl(std::move(control));
        return raw;
    }

private:
    friend class InputSystem;
    void AdoptControl(std::unique_ptr<InputControl> control);
    // Gives the device its identity once the input system has built it; control paths then
    // start with the layout name.
    void SetIdentity(int deviceId, const InputDeviceDescription& description, const std::string& layout);

    EKind m_Kind;
    int m_DeviceId = 0;
    std::uint64_t m_Serial = 0;
    InputDeviceDescription m_Description;
    std::string m_Layout;
    bool m_Added = false;
    std::uint64_t m_LastMadeCurrentUpdate = 0;
    std::vector<std::unique_ptr<InputControl>> m_Controls;
};

}  // namespace zp
