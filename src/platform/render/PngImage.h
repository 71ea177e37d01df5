// PNG files to and from 8-bit RGBA pixels (rows top first, as the file stores them), through
// libpng's simplified interface. Stateless apart from the image it returns; safe on any thread.
#pragma once

#include "platform/math/Color32.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zp {

struct PngImage {
    // Images larger than this in either direction are refused before any pixel memory is taken.
    static constexpr int d_MaxDimension = 8192;

    int m_Width = 0;
    int m_Height = 0;
    std::vector<Color32> m_Pixels;  // top row first

    // Nothing for bytes that are not a whole PNG image, or for one larger than d_MaxDimension.
    static std::optional<PngImage> Decode(std::span<const std::uint8_t> fileBytes);
    // The PNG file of the pixels, or nothing when libpng refuses them.
    std::optional<std::vector<std::uint8_t>> Encode() const;
    // The pixels bottom row first, as a texture keeps them.
    std::vector<Color32> BottomUpPixels() const;
};

}  // namespace zp
