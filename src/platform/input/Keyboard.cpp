/*
 * Builds the default list of key names once, lets the description alter it through
 * ControlNameList, and adds one button control per resulting name.
 */
#include "platform/input/Keyboard.h"

#include "platform/input/ControlNameList.h"

#include <memory>

namespace zp {

const std::vector<std::string>& Keyboard::DefaultKeyNames() {
    // Filled on the first call and shared by later keyboards: 26 letters, 10 digits, 21 named
    // keys, 12 function keys, 10 keypad digits and 6 further keypad keys, 85 in all. Lookups go by
    // these exact strings, so renaming one breaks GetKey for it.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (char c = 'a'; c <= 'z'; ++c) {
            list.emplace_back(1, c);
        }
        for (char c = '0'; c <= '9'; ++c) {
            list.emplace_back(1, c);
        }
        for (const char* name :
             {"enter",      "escape",    "space",      "tab",      "backspace", "delete",    "insert",
              "home",       "end",       "pageUp",     "pageDown", "upArrow",   "downArrow", "leftArrow",
              "rightArrow", "leftShift", "rightShift", "leftCtrl", "rightCtrl", "leftAlt",   "rightAlt"}) {
            list.emplace_back(name);
        }
        for (int i = 1; i <= 12; ++i) {
            list.push_back("f" + std::to_string(i));
        }
        for (char c = '0'; c <= '9'; ++c) {
            // The std::string is needed: adding a char to the bare literal would offset a pointer.
            list.push_back(std::string("numpad") + c);
        }
        for (const char* name :
             {"numpadEnter", "numpadPlus", "numpadMinus", "numpadMultiply", "numpadDivide", "numpadPeriod"}) {
            list.emplace_back(name);
        }
        return list;
    }();
    return names;
}

Keyboard::Keyboard(const InputDeviceDescription& description) : InputDevice(EKind::eKeyboard) {
    for (const std::string& name : ControlNameList::Apply(DefaultKeyNames(), description.m_Controls)) {
        AddControl(std::make_unique<ButtonControl>(name));
    }
}

}  // namespace zp
