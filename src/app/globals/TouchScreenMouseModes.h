// How a mouse or track pad acts as a pointer: none present, a held button is a press, or a tap
// counts as one press (a track pad on a device without a touch screen). Declared apart, below the
// input, so the global settings, the pointer records and the touch screen share it; spelled
// TouchScreen::EMouseModes and GlobalsGameServices::EMouseModes.
#pragma once

#include <cstdint>

namespace zp {

enum class ETouchScreenMouseModes : std::int32_t { eInActive = 0, eNormal = 1, eTrackPadWithTap = 2 };

}  // namespace zp
