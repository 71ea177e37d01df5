/*
 * Paints a ball's texture texel by texel: first the base colour or stripe, then two white spots,
 * then the number inside each spot. Make does the painting and takes its colour from BallColour
 * and its digits from the font's atlas through DrawGlyph. Each layer overwrites the one before, so
 * their order matters.
 */
#include "presentation/content/BallTextures.h"

#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zp {

namespace {

// Indexed by ball number less one; the stripes share these entries through BallColour.
constexpr Color d_SolidColours[8] = {
    {0.98f, 0.78f, 0.08f, 1.0f},  // 1 yellow
    {0.08f, 0.22f, 0.75f, 1.0f},  // 2 blue
    {0.85f, 0.08f, 0.08f, 1.0f},  // 3 red
    {0.42f, 0.12f, 0.58f, 1.0f},  // 4 purple
    {1.0f, 0.48f, 0.05f, 1.0f},   // 5 orange
    {0.05f, 0.5f, 0.18f, 1.0f},   // 6 green
    {0.52f, 0.1f, 0.08f, 1.0f},   // 7 maroon
    {0.04f, 0.04f, 0.04f, 1.0f},  // 8 black
};

// Copies the glyph from the atlas into a box of the texture (nearest texel), in ink colour.
void DrawGlyph(Texture2D& texture, const Font& font, char32_t codePoint, float left, float bottom,
               float height, const Color32& ink) {
    const Font::Glyph& glyph = font.GetGlyph(codePoint);
    const Texture2D& atlas = *font.GetAtlas();
    const float scale = height;  // texture pixels per em
    // The glyph's offsets and size are in ems, so multiplying by the height in pixels per em gives
    // texels. Flooring keeps the rounding in one direction even for negative offsets.
    const int x0 = static_cast<int>(std::floor(left + glyph.m_Left * scale));
    const int y0 = static_cast<int>(std::floor(bottom + glyph.m_Bottom * scale));
    // At least one texel each way, so a very small or empty glyph still gives a valid box and no
    // division by zero below.
    const int w = std::max(1, static_cast<int>(glyph.m_Width * scale));
    const int h = std::max(1, static_cast<int>(glyph.m_Height * scale));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The half moves the sample to the middle of the target texel, so samples stay inside
            // the glyph's own rectangle and do not land on its far edge, where a neighbour may
            // begin.
            const float u = glyph.m_UVMin.x + (glyph.m_UVMax.x - glyph.m_UVMin.x) *
                                                  (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            const float v = glyph.m_UVMin.y + (glyph.m_UVMax.y - glyph.m_UVMin.y) *
                                                  (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            const Color32 texel = atlas.GetPixel(static_cast<int>(u * static_cast<float>(atlas.GetWidth())),
                                                 static_cast<int>(v * static_cast<float>(atlas.GetHeight())));
            // A hard cut on the atlas's alpha: a texel is either full ink or left as it was, with
            // no blending at the edges.
            if (texel.a > 96) {
                texture.SetPixel(x0 + x, y0 + y, ink);
            }
        }
    }
}

}  // namespace

Color BallTextures::BallColour(int ballNumber) {
    // Numbers outside 1 to 15 fall back to white, which also keeps the index below in range.
    if (ballNumber <= 0 || ballNumber > 15) {
        return d_White;
    }
    // The remainder folds stripes onto solids: 9 gives index 0, yellow, and 15 gives index 6,
    // maroon, the same as 7.
    return d_SolidColours[(ballNumber - 1) % 8];
}

std::shared_ptr<Texture2D> BallTextures::Make(int ballNumber, const Font& font) {
    auto texture = std::make_shared<Texture2D>("Ball_" + std::to_string(ballNumber), d_Width, d_Height);
    const Color32 colour(BallColour(ballNumber));
    const Color32 white(d_White);
    for (int y = 0; y < d_Height; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(d_Height);
        // A ball that is not a stripe counts as band all over. For a stripe, rows 38 to 89 of the
        // 128 have their centres between 0.3 and 0.7 and take the colour.
        const bool band = !IsStripe(ballNumber) || (v >= d_StripeVMin && v <= d_StripeVMax);
        for (int x = 0; x < d_Width; ++x) {
            texture->SetPixel(x, y, ballNumber == 0 ? white : band ? colour : white);
        }
    }
    if (ballNumber > 0) {
        // Texels span the same angle both ways (360 degrees over 256, 180 over 128): round spots.
        const float radius = static_cast<float>(d_Height) * 0.12f;
        const std::string text = std::to_string(ballNumber);
        // The spots are centred on columns 64 and 192, half a turn apart and well clear of the
        // texture's side edges. With a radius of 15.36 they span about 0.38 to 0.62 in v, inside a
        // stripe's band.
        for (float centreU : {0.25f, 0.75f}) {
            const float cx = centreU * static_cast<float>(d_Width);
            const float cy = 0.5f * static_cast<float>(d_Height);
            for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y) {
                for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); ++x) {
                    const float dx = static_cast<float>(x) + 0.5f - cx;
                    const float dy = static_cast<float>(y) + 0.5f - cy;
                    // The distance is taken from the texel's centre, which rounds the square box
                    // of the loops into a disc.
                    if (dx * dx + dy * dy <= radius * radius) {
                        texture->SetPixel(x, y, white);
                    }
                }
            }
            // The number centred in the spot, its digits side by side.
            const float height = radius * 1.3f;
            // The advances are summed first so that the pen can start half the total width left of
            // centre; a two-digit number is then centred as a whole.
            float width = 0.0f;
            for (char digit : text) {
                width += font.GetGlyph(static_cast<char32_t>(digit)).m_Advance * height;
            }
            float pen = cx - width * 0.5f;
            for (char digit : text) {
                // About 20 texels to the em, so the baseline sits some 7 below the middle, which
                // centres the digits by eye height.
                DrawGlyph(*texture, font, static_cast<char32_t>(digit), pen, cy - height * 0.36f, height,
                          Color32(10, 10, 10, 255));
                pen += font.GetGlyph(static_cast<char32_t>(digit)).m_Advance * height;
            }
        }
    }
    texture->m_MipMaps = false;  // a sphere's poles would blur the stripe into the white
    texture->Apply();
    return texture;
}

}  // namespace zp
