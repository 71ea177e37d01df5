// The shared text width calculator (Engine::ms_TextMeshWidthCalculator, made once by the root
// object). Built so far: the empty per-font width table; the mesh UI issue completes the
// measurable characters and CalcTextWidthAsScreenWidthFrac with real font metrics.
#pragma once

#include "platform/render/Font.h"
#include "platform/render/TextLayout.h"

#include <cstddef>
#include <string_view>

namespace zp {

class TextMeshWidthCalculator {
public:
    TextMeshWidthCalculator() = default;

    // Fonts measured so far.
    std::size_t GetNumFontsMeasured() const { return 0; }

    // The width in world units of a text at a character size: the platform's text layout metric,
    // so a measured width is the width a text mesh draws.
    static float CalcTextWidth(const Font& font, std::string_view text, float characterSize) {
        return TextLayout::MeasureWidth(font, text, characterSize);
    }
};

}  // namespace zp
