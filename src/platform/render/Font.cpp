/*
 * Builds fonts in two ways: by rasterising a TrueType face into a glyph atlas, or by giving every
 * character the same box. Rasterising runs in stages, because the atlas height is known only after
 * packing: glyphs are rendered into separate bitmaps, given places on shelves, then copied into
 * the texture while their texture rectangles are worked out. Sizes are divided by the pixel size,
 * so both kinds of font measure in ems. Both end in MakeMaterial, which needs the name and atlas
 * already set, and lookups fall back to m_Missing.
 */
#include "platform/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <vector>

namespace zp {

namespace {

constexpr char32_t d_FirstCodePoint = 0x20;
constexpr char32_t d_LastCodePoint = 0x17F;
constexpr int d_AtlasWidth = 1024;
constexpr int d_Padding = 2;

// Owns the FreeType library and face for the length of one load.
struct FreeTypeFace {
    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
    // Runs on every return from the load, so each handle is checked for null. The face goes first
    // because it belongs to the library.
    ~FreeTypeFace() {
        if (m_Face != nullptr) {
            FT_Done_Face(m_Face);
        }
        if (m_Library != nullptr) {
            FT_Done_FreeType(m_Library);
        }
    }
};

// A glyph's own copy of its pixels: FreeType reuses one slot per face, so the next character
// loaded overwrites the last.
struct Bitmap {
    char32_t m_CodePoint = 0;
    int m_Width = 0;
    int m_Height = 0;
    std::vector<unsigned char> m_Alpha;  // top row first, as FreeType renders
    Font::Glyph m_Glyph;
};

}  // namespace

std::shared_ptr<Font> Font::LoadTrueType(const std::filesystem::path& path, std::string name, int pixelSize,
                                         std::string& error) {
    if (pixelSize < 4 || pixelSize > 256) {
        error = "pixel size out of range";
        return nullptr;
    }
    FreeTypeFace ft;
    if (FT_Init_FreeType(&ft.m_Library) != 0) {
        error = "FreeType cannot start";
        return nullptr;
    }
    if (FT_New_Face(ft.m_Library, path.c_str(), 0, &ft.m_Face) != 0) {
        error = "cannot open font file " + path.string();
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(ft.m_Face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        error = "font cannot be scaled";
        return nullptr;
    }
    // Turns pixels into ems: at pixelSize 48, a glyph 12 pixels wide is 0.25 em wide.
    const float perPixel = 1.0f / static_cast<float>(pixelSize);
    std::vector<Bitmap> bitmaps;
    for (char32_t codePoint = d_FirstCodePoint; codePoint <= d_LastCodePoint; ++codePoint) {
        // Index 0 means the face lacks the character. It is left out so that GetGlyph falls back
        // to m_Missing, but '?' is tried regardless, as it supplies that fallback.
        if (FT_Get_Char_Index(ft.m_Face, codePoint) == 0 && codePoint != '?') {
            continue;
        }
        if (FT_Load_Char(ft.m_Face, codePoint, FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot slot = ft.m_Face->glyph;
        Bitmap bitmap;
        bitmap.m_CodePoint = codePoint;
        bitmap.m_Width = static_cast<int>(slot->bitmap.width);
        bitmap.m_Height = static_cast<int>(slot->bitmap.rows);
        bitmap.m_Alpha.resize(static_cast<std::size_t>(bitmap.m_Width) *
                              static_cast<std::size_t>(bitmap.m_Height));
        for (int row = 0; row < bitmap.m_Height; ++row) {
            // Rows are pitch bytes apart, which can differ from the width, so the copy steps by
            // pitch and packs the rows tightly.
            const unsigned char* source =
                slot->bitmap.buffer + static_cast<std::ptrdiff_t>(row) * slot->bitmap.pitch;
            std::copy(source, source + bitmap.m_Width,
                      bitmap.m_Alpha.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.m_Width);
        }
        // The unrounded advance: measurement and layout add the same exact amounts.
        bitmap.m_Glyph.m_Advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f * perPixel;
        bitmap.m_Glyph.m_Left = static_cast<float>(slot->bitmap_left) * perPixel;
        // bitmap_top is the height of the top row above the baseline, so a glyph with top 10 and
        // height 14 has its bottom at -4 pixels, below the baseline.
        bitmap.m_Glyph.m_Bottom = static_cast<float>(slot->bitmap_top - bitmap.m_Height) * perPixel;
        bitmap.m_Glyph.m_Width = static_cast<float>(bitmap.m_Width) * perPixel;
        bitmap.m_Glyph.m_Height = static_cast<float>(bitmap.m_Height) * perPixel;
        bitmaps.push_back(std::move(bitmap));
    }
    if (bitmaps.empty()) {
        error = "font has no Latin characters";
        return nullptr;
    }
    // Shelf packing, tallest first, into rows of the atlas width.
    std::vector<std::size_t> order(bitmaps.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Sorts indices rather than bitmaps, so places[i] still belongs to bitmaps[i]. With the
    // tallest first, a shelf's first glyph sets its height and little space is lost under the
    // rest.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return bitmaps[a].m_Height > bitmaps[b].m_Height; });
    std::vector<std::pair<int, int>> places(bitmaps.size());
    int x = d_Padding;
    int y = d_Padding;
    int shelfHeight = 0;
    for (std::size_t index : order) {
        const Bitmap& bitmap = bitmaps[index];
        // Starts a new shelf when the glyph and its right padding would pass the edge: a 30-pixel
        // glyph still fits at x 992 (992 + 30 + 2 = 1024) but wraps at 993.
        if (x + bitmap.m_Width + d_Padding > d_AtlasWidth) {
            x = d_Padding;
            y += shelfHeight + d_Padding;
            shelfHeight = 0;
        }
        places[index] = {x, y};
        x += bitmap.m_Width + d_Padding;
        shelfHeight = std::max(shelfHeight, bitmap.m_Height);
    }
    int atlasHeight = 16;
    // Doubles from 16 until the last shelf and its padding fit, so the height stays a power of
    // two: 300 rows needed give 512.
    while (atlasHeight < y + shelfHeight + d_Padding) {
        atlasHeight *= 2;
    }

    // The constructor is private, so std::make_shared cannot be used here.
    std::shared_ptr<Font> font(new Font());
    font->m_Name = std::move(name);
    font->m_Atlas = std::make_shared<Texture2D>(font->m_Name + "_Atlas", d_AtlasWidth, atlasHeight);
    Texture2D& atlas = *font->m_Atlas;
    const float invWidth = 1.0f / static_cast<float>(d_AtlasWidth);
    const float invHeight = 1.0f / static_cast<float>(atlasHeight);
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        Bitmap& bitmap = bitmaps[i];
        const auto [left, top] = places[i];
        // The atlas's row 0 is its bottom: FreeType's top row goes highest.
        for (int row = 0; row < bitmap.m_Height; ++row) {
            for (int column = 0; column < bitmap.m_Width; ++column) {
                const unsigned char alpha =
                    bitmap.m_Alpha[static_cast<std::size_t>(row * bitmap.m_Width + column)];
                // White everywhere, with the glyph's coverage in alpha. In an atlas 512 high, a
                // glyph at top 2 has its first row written to row 509.
                atlas.SetPixel(left + column, atlasHeight - 1 - (top + row), Color32(255, 255, 255, alpha));
            }
        }
        const float u0 = static_cast<float>(left) * invWidth;
        const float u1 = static_cast<float>(left + bitmap.m_Width) * invWidth;
        // The same flip for texture coordinates, taken at pixel edges: top 2 of 512 gives 510/512,
        // the upper edge of row 509.
        const float v1 = static_cast<float>(atlasHeight - top) * invHeight;
        const float v0 = static_cast<float>(atlasHeight - top - bitmap.m_Height) * invHeight;
        bitmap.m_Glyph.m_UVMin = {u0, v0};
        bitmap.m_Glyph.m_UVMax = {u1, v1};
        font->m_Glyphs[bitmap.m_CodePoint] = bitmap.m_Glyph;
    }
    atlas.Apply();
    const FT_Size_Metrics& metrics = ft.m_Face->size->metrics;
    // FreeType gives these metrics in 64ths of a pixel: 3584 is 56 pixels, or about 1.17 em at
    // size 48.
    font->m_LineHeight = static_cast<float>(metrics.height) / 64.0f * perPixel;
    font->m_Ascent = static_cast<float>(metrics.ascender) / 64.0f * perPixel;
    // Copied once the glyphs are complete; without a '?' the fallback is an empty glyph with no
    // advance.
    font->m_Missing = font->m_Glyphs.contains(U'?') ? font->m_Glyphs[U'?'] : Glyph{};
    font->MakeMaterial();
    return font;
}

// Line height and ascent keep the defaults in the class, and every box maps to the whole one-pixel
// atlas.
std::shared_ptr<Font> Font::MakeFixed(std::string name, float advanceInEms) {
    std::shared_ptr<Font> font(new Font());
    font->m_Name = std::move(name);
    font->m_Atlas = std::make_shared<Texture2D>(font->m_Name + "_Atlas", 1, 1);
    font->m_Atlas->Fill(Color32(255, 255, 255, 255));
    Glyph box;
    box.m_Advance = advanceInEms;
    box.m_Width = advanceInEms;
    box.m_Height = 0.7f;
    box.m_UVMin = {0.0f, 0.0f};
    box.m_UVMax = {1.0f, 1.0f};
    for (char32_t codePoint = d_FirstCodePoint; codePoint <= d_LastCodePoint; ++codePoint) {
        font->m_Glyphs[codePoint] = box;
    }
    // A space shows nothing but still advances.
    font->m_Glyphs[U' '].m_Width = 0.0f;
    font->m_Glyphs[U' '].m_Height = 0.0f;
    font->m_Missing = box;
    font->MakeMaterial();
    return font;
}

std::shared_ptr<Font> Font::GetDefault() {
    // The first call does the loading and later calls share its result. The fallback carries the
    // same name, so GetName does not tell the two apart.
    static std::shared_ptr<Font> font = [] {
        std::string error;
        std::shared_ptr<Font> loaded = LoadTrueType(d_DefaultFontPath, d_DefaultFontName, 48, error);
        return loaded ? loaded : MakeFixed(d_DefaultFontName, 0.6f);
    }();
    return font;
}

// The reference points into this font, so it must not outlive it.
const Font::Glyph& Font::GetGlyph(char32_t codePoint) const {
    auto found = m_Glyphs.find(codePoint);
    return found == m_Glyphs.end() ? m_Missing : found->second;
}

// The transparent queue puts text among the blended draws, after the opaque ones.
void Font::MakeMaterial() {
    m_Material = std::make_shared<Material>(m_Name + "_Material", d_TextShader);
    m_Material->SetTexture(Material::d_MainTex, m_Atlas);
    m_Material->m_RenderQueue = Material::d_RenderQueueTransparent;
}

}  // namespace zp
