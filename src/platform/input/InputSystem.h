// The process-wide input model: registered device layouts, the connected devices, the current
// device of each kind, the event queue and the raw event stream. Contract: Update() runs once
// at the start of every frame, before anything reads input; it starts a new input update (so
// "pressed this frame" refers to it), lets each device age its per-update state, then applies
// every queued event in order. A device becomes current of its kind when added, when made
// current and whenever it reports input. Removed devices are kept until the next Update so
// pointers taken during a frame stay valid to its end. Raw-event listeners are called after each
// applied input event with the event and its device; reading a control then gives the value the
// event carried. Rejected events (unknown device or control) are counted, not thrown.
// Headless by default: devices arrive only through AddDevice or the queue. Main thread only.
#pragma once

#include "platform/input/InputDevice.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputEventQueue.h"
#include "platform/input/InputLayout.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class Gamepad;
class Joystick;
class Keyboard;
class Mouse;
class Touchscreen;

class InputSystem {
public:
    using EventListener = std::function<void(const InputEvent& event, InputDevice& device)>;

    // Removes every device (each gets OnRemoved), listener and queued event, restores the
    // built-in layouts and sets the update count to 0.
    static void Reset();
    // One input update; see the contract above.
    static void Update();
    // Number of updates since Reset (0 before the first).
    static std::uint64_t GetUpdateCount();

    static InputEventQueue& GetEventQueue();
    static void QueueEvent(InputEvent event);

    // Registers a layout; one of the same name is replaced. Devices already built keep theirs.
    static void RegisterLayout(InputLayout layout);
    static bool RemoveLayout(std::string_view name);
    static const InputLayout* FindLayout(std::string_view name);
    // The layout a device with this description would get, or nullptr.
    static const InputLayout* MatchLayout(const InputDeviceDescription& description);

    // Builds and adds a device from the best matching layout: FinishSetup, then MakeCurrent.
    // nullptr when no layout matches or the wanted id is taken (0 takes the next free id).
    static InputDevice* AddDevice(const InputDeviceDescription& description, int wantedId = 0);
    // OnRemoved, then out of the device list. False when the device is not in the list.
    static bool RemoveDevice(InputDevice& device);
    static InputDevice* FindDevice(int deviceId);
    static InputDevice* FindDeviceBySerial(std::uint64_t serial);
    // The connected devices in the order they were added.
    static std::vector<InputDevice*> GetDevices();

    static Keyboard* GetCurrentKeyboard();
    static Mouse* GetCurrentMouse();
    static Gamepad* GetCurrentGamepad();
    static Joystick* GetCurrentJoystick();
    static Touchscreen* GetCurrentTouchscreen();

    // Raw event stream; returns an id for UnsubscribeEvents (which ignores unknown ids).
    static int SubscribeEvents(EventListener listener);
    static void UnsubscribeEvents(int subscriptionId);
    static std::size_t GetSubscriberCount();

    static std::uint64_t GetRejectedEventCount();
    static const std::string& GetLastRejection();

    // For InputDevice::MakeCurrent and InputDevice::OnRemoved.
    static void SetCurrentOfKind(InputDevice& device);
    static void ClearCurrentOfKind(InputDevice& device);

private:
    static void Apply(const InputEvent& event);
    static void Reject(std::string reason);
};

}  // namespace zp
