// A standard game controller: the four face buttons by compass position ("buttonSouth",
// "buttonEast", "buttonWest", "buttonNorth"), shoulders, analogue triggers (buttons with a
// value 0..1), stick buttons, "start", "select", the "dpad" and the two sticks, each a
// StickControl with up/down/left/right. Owned by the input system.
#pragma once

#include "platform/input/ButtonControl.h"
#include "platform/input/InputDevice.h"
#include "platform/input/StickControl.h"

namespace zp {

class Gamepad : public InputDevice {
public:
    Gamepad();

    ButtonControl& GetButtonSouth() const { return *m_ButtonSouth; }
    ButtonControl& GetButtonEast() const { return *m_ButtonEast; }
    ButtonControl& GetButtonWest() const { return *m_ButtonWest; }
    ButtonControl& GetButtonNorth() const { return *m_ButtonNorth; }
    ButtonControl& GetLeftShoulder() const { return *m_LeftShoulder; }
    ButtonControl& GetRightShoulder() const { return *m_RightShoulder; }
    ButtonControl& GetLeftTrigger() const { return *m_LeftTrigger; }
    ButtonControl& GetRightTrigger() const { return *m_RightTrigger; }
    ButtonControl& GetLeftStickButton() const { return *m_LeftStickButton; }
    ButtonControl& GetRightStickButton() const { return *m_RightStickButton; }
    ButtonControl& GetStartButton() const { return *m_Start; }
    ButtonControl& GetSelectButton() const { return *m_Select; }
    StickControl& GetDpad() const { return *m_Dpad; }
    StickControl& GetLeftStick() const { return *m_LeftStick; }
    StickControl& GetRightStick() const { return *m_RightStick; }

private:
    ButtonControl* m_ButtonSouth;
    ButtonControl* m_ButtonEast;
    ButtonControl* m_ButtonWest;
    ButtonControl* m_ButtonNorth;
    ButtonControl* m_LeftShoulder;
    ButtonControl* m_RightShoulder;
    ButtonControl* m_LeftTrigger;
    ButtonControl* m_RightTrigger;
    ButtonControl* m_LeftStickButton;
    ButtonControl* m_RightStickButton;
    ButtonControl* m_Start;
    ButtonControl* m_Select;
    StickControl* m_Dpad;
    StickControl* m_LeftStick;
    StickControl* m_RightStick;
};

}  // namespace zp
