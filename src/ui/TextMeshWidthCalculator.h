// The shared text width calculator (Engine::ms_TextMeshWidthCalculator, made once by the root
// object). Built so far: the empty per-font width table; the mesh UI issue completes the
// measurable characters and CalcTextWidthAsScreenWidthFrac with real font metrics.
#pragma once

#include <cstddef>

namespace zp {

class TextMeshWidthCalculator {
public:
    TextMeshWidthCalculator() = default;

    // Fonts measured so far.
    std::size_t GetNumFontsMeasured() const { return 0; }
};

}  // namespace zp
