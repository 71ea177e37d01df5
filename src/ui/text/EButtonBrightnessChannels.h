// The four brightness channels of buttons and of text and texture widgets; an element's colour is
// multiplied by the product of all four, so each owner darkens through its own channel without
// undoing another's. Shared by the widgets and the buttons that drive them.
#pragma once

namespace zp {

enum class EButtonBrightnessChannels : int {
    eDefault = 0,
    eSemiPress = 1,
    eTableDisplayer = 2,
    eMenuCards = 3,
    eNumEntries = 4,
};

}  // namespace zp
