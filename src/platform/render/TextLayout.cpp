/*
 * Turns UTF-8 text into one textured quad per visible glyph, plus a box per character. Text is
 * decoded to code points, line widths are summed first because anchoring and alignment depend on
 * the widest line, and then a pen walks the text from the top line down. Measuring and building
 * use the same decoder and glyph advances, so their widths agree apart from rounding.
 */
#include "platform/render/TextLayout.h"

#include "platform/render/Font.h"
#include "platform/render/Mesh.h"

#include <algorithm>

namespace zp {

std::vector<char32_t> TextLayout::Decode(std::string_view utf8) {
    std::vector<char32_t> codePoints;
    codePoints.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an impossible lead.
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        char32_t value = length == 1   ? lead
                         : length == 2 ? (lead & 0x1Fu)
                         : length == 3 ? (lead & 0x0Fu)
                                       : (lead & 0x07u);
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0u) == 0x80u;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            value = (value << 6) | (next & 0x3Fu);
        }
        // Only one byte is skipped after an error, so decoding picks up again at the next good
        // lead: E2 82 41 gives two replacement characters and then 'A'.
        if (!valid) {
            codePoints.push_back(0xFFFD);
            ++i;
            continue;
        }
        codePoints.push_back(value);
        i += static_cast<std::size_t>(length);
    }
    return codePoints;
}

int TextLayout::CountLines(std::string_view utf8) {
    // Counting raw bytes works because a newline byte is never part of a longer UTF-8 sequence.
    // Empty text is one line, and a trailing newline adds an empty one.
    return 1 + static_cast<int>(std::count(utf8.begin(), utf8.end(), '\n'));
}

float TextLayout::MeasureWidth(const Font& font, std::string_view utf8, float characterSize) {
    float widest = 0.0f;
    float line = 0.0f;
    for (char32_t codePoint : Decode(utf8)) {
        if (codePoint == U'\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            continue;
        }
        line += font.GetGlyph(codePoint).m_Advance;
    }
    // The last line has no newline to close it, so it is compared here.
    return std::max(widest, line) * characterSize;
}

TextLayout::Result TextLayout::Build(const Font& font, std::string_view utf8, const Options& options,
                                     Mesh& mesh) {
    const float size = options.m_CharacterSize;
    const float lineHeight = font.GetLineHeight() * options.m_LineSpacing * size;
    const std::vector<char32_t> codePoints = Decode(utf8);
    // Each line's width, from the same advances as the measurement.
    std::vector<float> lineWidths(1, 0.0f);
    for (char32_t codePoint : codePoints) {
        if (codePoint == U'\n') {
            lineWidths.push_back(0.0f);
        } else {
            lineWidths.back() += font.GetGlyph(codePoint).m_Advance * size;
        }
    }
    const float width = *std::max_element(lineWidths.begin(), lineWidths.end());
    const float height = lineHeight * static_cast<float>(lineWidths.size());
    const int anchor = static_cast<int>(options.m_Anchor);
    // The anchor value is read as a 3 by 3 grid, column from the remainder and row from the
    // quotient. Value 4 is column 1, row 1: left is -width / 2 and top is height / 2, which
    // centres the box on the origin.
    const float left = anchor % 3 == 0 ? 0.0f : anchor % 3 == 1 ? -width * 0.5f : -width;
    const float top = anchor / 3 == 0 ? 0.0f : anchor / 3 == 1 ? height * 0.5f : height;

    // Old geometry and sub-meshes go first, since quads are appended and the triangles are set
    // into slot 0 of a fresh mesh.
    mesh.Clear();
    Result result;
    result.m_Box = Rect(left, top - height, width, height);
    std::vector<std::int32_t> triangles;
    std::size_t line = 0;
    const auto lineStart = [&](std::size_t index) {
        // Slack is what the line lacks of the widest one: width 10 and a line of 6 start 2 further
        // right when centred, 4 when right-aligned.
        const float slack = width - lineWidths[index];
        return left + (options.m_Alignment == EAlignment::eLeft     ? 0.0f
                       : options.m_Alignment == EAlignment::eCenter ? slack * 0.5f
                                                                    : slack);
    };
    float penX = lineStart(0);
    float lineTop = top;
    float baseline = lineTop - font.GetAscent() * size;
    for (char32_t codePoint : codePoints) {
        if (codePoint == U'\n') {
            ++line;
            penX = lineStart(line);
            lineTop -= lineHeight;
            baseline = lineTop - font.GetAscent() * size;
            continue;
        }
        const Font::Glyph& glyph = font.GetGlyph(codePoint);
        const float advance = glyph.m_Advance * size;
        // Added before the visibility test, so spaces have a box too. Newlines have none, so box
        // indices fall behind code point indices after a line break.
        result.m_CharacterBoxes.emplace_back(penX, lineTop - lineHeight, advance, lineHeight);
        // A glyph without area, such as a space, only moves the pen.
        if (glyph.m_Width > 0.0f && glyph.m_Height > 0.0f) {
            const float x0 = penX + glyph.m_Left * size;
            const float y0 = baseline + glyph.m_Bottom * size;
            const float x1 = x0 + glyph.m_Width * size;
            const float y1 = y0 + glyph.m_Height * size;
            // Taken before the four corners are appended, so it is the index of this quad's bottom
            // left.
            const auto first = static_cast<std::int32_t>(mesh.m_Vertices.size());
            mesh.m_Vertices.insert(mesh.m_Vertices.end(),
                                   {{x0, y0, 0.0f}, {x0, y1, 0.0f}, {x1, y1, 0.0f}, {x1, y0, 0.0f}});
            mesh.m_UVs.insert(mesh.m_UVs.end(), {glyph.m_UVMin,
                                                 {glyph.m_UVMin.x, glyph.m_UVMax.y},
                                                 glyph.m_UVMax,
                                                 {glyph.m_UVMax.x, glyph.m_UVMin.y}});
            mesh.m_Colors.insert(mesh.m_Colors.end(), 4, options.m_Color);
            mesh.m_Normals.insert(mesh.m_Normals.end(), 4, Vector3(0.0f, 0.0f, -1.0f));
            // Two triangles share the diagonal from bottom left to top right, and both wind
            // clockwise seen from negative z, the side the normals face.
            triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
        penX += advance;
    }
    // Indices are checked against the vertex count, so this has to follow the loop that adds the
    // vertices.
    mesh.SetTriangles(triangles, 0);
    // Set from the layout box, not the vertices, so trailing spaces and empty lines count. It
    // comes after SetTriangles, which leaves the bounds alone.
    mesh.SetBounds(
        Bounds(Vector3(left + width * 0.5f, top - height * 0.5f, 0.0f), Vector3(width, height, 0.0f)));
    return result;
}

}  // namespace zp
