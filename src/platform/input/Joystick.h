// A joystick that is not a standard gamepad (an Android TV box's extended joystick): a "stick"
// (StickControl), a "trigger" button, and whatever further buttons its description names, such
// as "selectButton" or "numPad5". Owned by the input system.
#pragma once

#include "platform/input/ButtonControl.h"
#include "platform/input/InputDevice.h"
#include "platform/input/StickControl.h"

namespace zp {

class Joystick : public InputDevice {
public:
    explicit Joystick(const InputDeviceDescription& description);

    StickControl& GetStick() const { return *m_Stick; }
    ButtonControl* GetTrigger() const { return m_Trigger; }

private:
    StickControl* m_Stick;
    ButtonControl* m_Trigger;
};

}  // namespace zp
