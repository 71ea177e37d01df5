// One event for the input system's queue: a device arriving or leaving, a device made current,
// a control taking a value, a stick or pointer moving, a scroll or a finger event. Tests, replay
// scripts and (later) the window backend build these with the named constructors and push them
// to the queue; the input system applies them in order at the next update. A value type.
#pragma once

#include "platform/input/InputDeviceDescription.h"
#include "platform/input/Touchscreen.h"
#include "platform/math/Vector2.h"

#include <string>

namespace zp {

struct InputEvent {
    enum class EType {
        eDeviceAdded,    // m_Description; m_DeviceId is the id wanted (0 = any free id)
        eDeviceRemoved,  // m_DeviceId
        eMakeCurrent,    // m_DeviceId
        eControl,        // m_DeviceId, m_Control (path), m_Value.x
        eStick,          // m_DeviceId, m_Control (path of a StickControl), m_Value
        ePointer,        // m_DeviceId (a mouse), m_Value = position in pixels
        eScroll,         // m_DeviceId (a mouse), m_Value = scroll in platform units
        eTouch,          // m_DeviceId (a touch screen), m_FingerIndex, m_TouchPhase, m_Value = position
    };

    EType m_Type = EType::eControl;
    int m_DeviceId = 0;
    InputDeviceDescription m_Description;
    std::string m_Control;
    Vector2 m_Value;
    int m_FingerIndex = 0;
    Touchscreen::ETouchPhase m_TouchPhase = Touchscreen::ETouchPhase::eNone;

    static InputEvent DeviceAdded(InputDeviceDescription description, int wantedId = 0) {
        InputEvent e;
        e.m_Type = EType::eDeviceAdded;
        e.m_DeviceId = wantedId;
        e.m_Description = std::move(description);
        return e;
    }
    static InputEvent DeviceRemoved(int deviceId) { return Simple(EType::eDeviceRemoved, deviceId); }
    static InputEvent MakeCurrent(int deviceId) { return Simple(EType::eMakeCurrent, deviceId); }
    static InputEvent Control(int deviceId, std::string path, float value) {
        InputEvent e = Simple(EType::eControl, deviceId);
        e.m_Control = std::move(path);
        e.m_Value = {value, 0.0f};
        return e;
    }
    static InputEvent Button(int deviceId, std::string path, bool down) {
        return Control(deviceId, std::move(path), down ? 1.0f : 0.0f);
    }
    static InputEvent Stick(int deviceId, std::string path, const Vector2& value) {
        InputEvent e = Simple(EType::eStick, deviceId);
        e.m_Control = std::move(path);
        e.m_Value = value;
        return e;
    }
    static InputEvent Pointer(int deviceId, const Vector2& position) {
        InputEvent e = Simple(EType::ePointer, deviceId);
        e.m_Value = position;
        return e;
    }
    static InputEvent Scroll(int deviceId, const Vector2& scroll) {
        InputEvent e = Simple(EType::eScroll, deviceId);
        e.m_Value = scroll;
        return e;
    }
    static InputEvent Touch(int deviceId, int fingerIndex, Touchscreen::ETouchPhase phase,
                            const Vector2& position) {
        InputEvent e = Simple(EType::eTouch, deviceId);
        e.m_FingerIndex = fingerIndex;
        e.m_TouchPhase = phase;
        e.m_Value = position;
        return e;
    }

private:
    static InputEvent Simple(EType type, int deviceId) {
        InputEvent e;
        e.m_Type = type;
        e.m_DeviceId = deviceId;
        return e;
    }
};

}  // namespace zp
