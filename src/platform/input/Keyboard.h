// A keyboard: one button control per key, named as the game looks keys up ("enter", "escape",
// "upArrow", "a", "0" to "9", "numpad0" to "numpad9", "numpadEnter", ...). A description may
// add or remove keys (a laptop keyboard without a keypad). Owned by the input system.
#pragma once

#include "platform/input/ButtonControl.h"
#include "platform/input/InputDevice.h"

#include <string>
#include <string_view>
#include <vector>

namespace zp {

class Keyboard : public InputDevice {
public:
    explicit Keyboard(const InputDeviceDescription& description);

    static const std::vector<std::string>& DefaultKeyNames();

    // The key of that name, or nullptr when this keyboard has none.
    ButtonControl* GetKey(std::string_view name) const { return TryGetChildControl<ButtonControl>(name); }
};

}  // namespace zp
