// What the platform reports about a connected input device: the interface it came through
// ("Android", "HID", "Headless"), its device class ("Keyboard", "Mouse", "Gamepad", "Joystick",
// "Touchscreen") and its product name. Layouts are matched against it. Headless runs may also
// list control names: for a keyboard or joystick they adjust the layout's controls ("name" adds
// a button, "-name" removes one, "-prefix*" removes every control starting with prefix), so a
// test can build a keyboard without a keypad or a joystick without some buttons. A value type.
#pragma once

#include <string>
#include <vector>

namespace zp {

struct InputDeviceDescription {
    std::string m_InterfaceName;
    std::string m_DeviceClass;
    std::string m_Product;
    std::vector<std::string> m_Controls;
};

}  // namespace zp
