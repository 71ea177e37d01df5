/*
 * Paints a numbered sprite sheet pixel by pixel. Make fills each frame with the colour FrameColour
 * gives for its number, then stamps the number over it from the digit table. Frames are numbered
 * left to right and top to bottom, the order in which MoviePlayer steps through them.
 * RegisterSheet has to run before a player asks for the sheet by its path.
 */
#include "ui/meshes/NumberedSpriteSheet.h"

#include "platform/render/Texture.h"
#include "platform/render/TextureResources.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zp {

namespace {

// 3 × 5 pixel digits, one row per entry, bit 2 the left column.
constexpr std::array<std::array<std::uint8_t, 5>, 10> d_Digits{{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

}  // namespace

Color32 NumberedSpriteSheet::FrameColour(int frameNumber) {
    // Three channels stepping at different rates: neighbouring frames differ strongly.
    const int n = std::max(frameNumber, 0);
    // Each channel stays between 40 and 239, so the black digits stand out. Frame 1 gives (93,
    // 137, 191) and frame 2 gives (146, 234, 142).
    return Color32(static_cast<std::uint8_t>(40 + (n * 53) % 200), static_cast<std::uint8_t>(40 + (n * 97) % 200),
                   static_cast<std::uint8_t>(40 + (n * 151) % 200), 255);
}

std::shared_ptr<Texture> NumberedSpriteSheet::Make(const std::string& name, int framesAcross, int framesDown,
                                                   int framePixels) {
    // Clamped here as well, since a direct caller does not pass through the scene loader's ranges.
    // The largest sheet is 16 × 256 = 4096 pixels on a side.
    framesAcross = std::clamp(framesAcross, 1, d_MaxFramesAcross);
    framesDown = std::clamp(framesDown, 1, d_MaxFramesAcross);
    framePixels = std::clamp(framePixels, 8, d_MaxFramePixels);
    const int width = framesAcross * framePixels;
    const int height = framesDown * framePixels;
    auto sheet = std::make_shared<Texture>(name, width, height);
    const int cell = std::max(framePixels / 16, 1);  // one digit pixel
    for (int row = 0; row < framesDown; ++row) {
        for (int column = 0; column < framesAcross; ++column) {
            const int frame = row * framesAcross + column;
            const Color32 colour = FrameColour(frame);
            // Texture rows count from the bottom: frame row 0 is the top of the sheet.
            const int top = height - row * framePixels - 1;
            const int left = column * framePixels;
            for (int y = 0; y < framePixels; ++y) {
                for (int x = 0; x < framePixels; ++x) {
                    // With 4 rows of 64 pixels, frame row 1 has its top at 191 and fills texture
                    // rows 191 down to 128.
                    sheet->SetPixel(left + x, top - y, colour);
                }
            }
            // The number in the lower half, so the frame's middle keeps its colour for a sampler.
            const std::string digits = std::to_string(frame);
            // For 64-pixel frames a cell is 4 pixels, so the text starts 8 pixels in and 40 down
            // and is 20 pixels high.
            const int textLeft = left + cell * 2;
            const int textTop = framePixels / 2 + cell * 2;
            for (std::size_t d = 0; d < digits.size(); ++d) {
                const auto& glyph = d_Digits[static_cast<std::size_t>(digits[d] - '0')];
                for (int gy = 0; gy < 5; ++gy) {
                    for (int gx = 0; gx < 3; ++gx) {
                        // The mask runs 4, 2, 1 from left to right, so a row value of 2 lights
                        // only the middle column.
                        if ((glyph[static_cast<std::size_t>(gy)] & (4 >> gx)) == 0) {
                            continue;
                        }
                        // Each digit advances 4 cells: 3 for its columns and 1 as a gap.
                        const int px = textLeft + (static_cast<int>(d) * 4 + gx) * cell;
                        const int py = textTop + gy * cell;
                        for (int sy = 0; sy < cell; ++sy) {
                            for (int sx = 0; sx < cell; ++sx) {
                                // Cuts the digits at the frame's right and lower edges so they
                                // cannot spill into a neighbour. In an 8-pixel frame the text
                                // starts at row 6, and only its top two rows fit.
                                if (px + sx < left + framePixels && py + sy < framePixels) {
                                    sheet->SetPixel(px + sx, top - (py + sy), Color32(0, 0, 0, 255));
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    return sheet;
}

void NumberedSpriteSheet::RegisterSheet() const {
    TextureResources::Register(m_ResourcePath, Make(m_ResourcePath, m_FramesAcross, m_FramesDown, m_FramePixels));
}

}  // namespace zp
