// A device layout registered with the input system: its name, the devices it is for, the state
// format it declares (a four-character code) and the factory that builds a device of it. The
// built-in layouts "Keyboard", "Mouse", "Gamepad", "Joystick" and "Touchscreen" match by device
// class; the game registers its own (a TV remote) for one product. A value type.
#pragma once

#include "platform/input/InputDevice.h"
#include "platform/input/InputDeviceMatcher.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zp {

struct InputLayout {
    using Factory = std::function<std::unique_ptr<InputDevice>(const InputDeviceDescription&)>;

    std::string m_Name;
    InputDeviceMatcher m_Matcher;
    std::uint32_t m_StateFormat = 0;
    Factory m_Factory;

    // The format code of four characters, the first in the highest byte.
    static constexpr std::uint32_t FourCC(char a, char b, char c, char d) {
        return (static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(d));
    }
};

}  // namespace zp
