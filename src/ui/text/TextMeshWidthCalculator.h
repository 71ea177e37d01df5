// Measures and word-wraps texts for text meshes, which have no layout of their own: per font a
// table of character widths taken from the metrics the text is drawn with, the width of a text,
// and word wrap to a maximum width. One engine-wide instance, Engine::ms_TextMeshWidthCalculator,
// made by the root object's services at start-up; main thread only.
#pragma once

#include "platform/render/Font.h"
#include "platform/render/TextLayout.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace zp {

class TextMesh;

class TextMeshWidthCalculator {
public:
    // One character's width per entry, keyed by the character's UTF-8 text.
    using FontWidthTable = std::map<std::string, float, std::less<>>;

    // The characters measured when a font's table is made; the space is derived from "a a".
    static constexpr std::string_view d_AllowableCharacters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,.';:*\xC2\xA3$#%!-_+=[]{}?()/";
    static constexpr char d_NewLineChar = '\n';

    TextMeshWidthCalculator();

    // The root object's calculator; before the root object has made one (tests, tools), one kept
    // here, so widgets that measure text never go without.
    static TextMeshWidthCalculator& Shared();

    // Width of the widest comma-separated piece of the text, in the table's unit (half the drawn
    // width, over the screen's aspect ratio) times the text mesh's world x scale.
    float CalcTextWidthAsScreenWidthFrac(std::string_view text, const TextMesh& textMeshBeingUsed);
    // The text word-wrapped to the maximum width (same unit): lines break at spaces only, a word
    // too long for any line stands alone, unbroken; numLinesInOutputString gets the line count.
    std::string AddCRsToString(std::string_view text, float maxWidthAsMeshScaleFrac,
                               const TextMesh& textMeshBeingUsed, int& numLinesInOutputString);
    // Measures a new table for the text mesh's font at its character size (the name is not used).
    FontWidthTable CreateNewFontWidthInMeshScaleFracsTable(const std::string& fontName,
                                                          const TextMesh& textMeshBeingUsed) const;

    // Fonts measured so far.
    std::size_t GetNumFontsMeasured() const { return m_FontNameToFontWidthLookupTable.size(); }
    // The stored table of a font, or nullptr before its first measurement.
    const FontWidthTable* GetFontWidthTable(const std::string& fontName) const;

    // The width in world units of a text at a character size: the platform's text layout metric,
    // so a measured width is the width a text mesh draws.
    static float CalcTextWidth(const Font& font, std::string_view text, float characterSize) {
        return TextLayout::MeasureWidth(font, text, characterSize);
    }

private:
    struct FontTable {
        FontWidthTable m_Widths;
        // The screen's aspect reciprocal the widths were measured under: a table made under
        // another one is measured again, since the widths are fractions of the screen's width.
        float m_AspectRatioRecip = 0.0f;
        float m_CharacterSize = 1.0f;
    };

    // The font's table, made or made again as needed.
    FontTable& GetTable(const TextMesh& textMesh);
    // The width of one character: its entry, measured and stored first when it has none.
    float CharacterWidth(FontTable& table, const Font& font, std::string_view character) const;

    std::string m_AllowableCharacters;
    std::map<std::string, FontTable, std::less<>> m_FontNameToFontWidthLookupTable;
};

}  // namespace zp
