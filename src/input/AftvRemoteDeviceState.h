// The state record of the TV remote's device layout: format code "AGC " and one bit per button,
// the bit number being the button's Android key code. The codes reach 90, so the bits are held
// in a set of d_ButtonBitCount bits rather than the 32-bit word the layout once declared; bits
// outside the set are refused, never shifted. A value type.
#pragma once

#include "platform/input/InputLayout.h"

#include <bitset>
#include <cstddef>
#include <cstdint>

namespace zp {

struct AftvRemoteDeviceState {
    static constexpr std::uint32_t d_Format = InputLayout::FourCC('A', 'G', 'C', ' ');
    static constexpr std::size_t d_ButtonBitCount = 128;

    std::bitset<d_ButtonBitCount> buttons;

    // False (and nothing changes) for a bit outside the set.
    bool SetButton(int bit, bool down) {
        if (bit < 0 || static_cast<std::size_t>(bit) >= d_ButtonBitCount) {
            return false;
        }
        buttons.set(static_cast<std::size_t>(bit), down);
        return true;
    }
    bool IsButtonDown(int bit) const {
        return bit >= 0 && static_cast<std::size_t>(bit) < d_ButtonBitCount &&
               buttons.test(static_cast<std::size_t>(bit));
    }
};

}  // namespace zp
