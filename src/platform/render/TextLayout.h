// Lays text out in a font's metrics: the width a text measures (the widest of its lines, the sum
// of its characters' advances) and the text mesh that draws it, a quad per visible character with
// the atlas's texture coordinates and the text colour in its vertex colours. The mesh is built by
// walking the same advances the measurement adds, so a measured width is the drawn width. Lines
// break at '\n'. Stateless; any thread.
#pragma once

#include "platform/math/Color32.h"
#include "platform/math/Rect.h"

#include <string_view>
#include <vector>

namespace zp {

class Font;
class Mesh;

class TextLayout {
public:
    enum class EAnchor {
        eUpperLeft,
        eUpperCenter,
        eUpperRight,
        eMiddleLeft,
        eMiddleCenter,
        eMiddleRight,
        eLowerLeft,
        eLowerCenter,
        eLowerRight
    };
    enum class EAlignment { eLeft, eCenter, eRight };

    struct Options {
        // World units per em.
        float m_CharacterSize = 1.0f;
        // Multiplies the font's line height.
        float m_LineSpacing = 1.0f;
        EAnchor m_Anchor = EAnchor::eUpperLeft;
        EAlignment m_Alignment = EAlignment::eLeft;
        Color32 m_Color{255, 255, 255, 255};
    };

    // What a layout made: the box of the whole text and of each character (advance wide, a line
    // high; in the mesh's space), in text order, '\n' excluded.
    struct Result {
        Rect m_Box;
        std::vector<Rect> m_CharacterBoxes;
    };

    // The widest line's width in world units.
    static float MeasureWidth(const Font& font, std::string_view utf8, float characterSize);
    static int CountLines(std::string_view utf8);
    // Replaces the mesh's geometry with the laid-out text; its bounds are the text's box.
    static Result Build(const Font& font, std::string_view utf8, const Options& options, Mesh& mesh);

    // The code points of UTF-8 text; a malformed byte reads as U+FFFD.
    static std::vector<char32_t> Decode(std::string_view utf8);
};

}  // namespace zp
