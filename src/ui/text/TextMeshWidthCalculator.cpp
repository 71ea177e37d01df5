#include "ui/text/TextMeshWidthCalculator.h"

#include "app/root/Engine.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Transform.h"

#include <limits>
#include <vector>

namespace zp {

namespace {

// The byte length of the UTF-8 character starting at text[pos]; a stray byte stands alone.
std::size_t CharacterLength(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    if ((lead & 0xE0u) == 0xC0u) {
        length = 2;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3;
    } else if ((lead & 0xF8u) == 0xF0u) {
        length = 4;
    }
    return std::min(length, text.size() - pos);
}

// The characters of a UTF-8 text, each as its own bytes.
std::vector<std::string_view> SplitCharacters(std::string_view text) {
    std::vector<std::string_view> characters;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = CharacterLength(text, pos);
        characters.push_back(text.substr(pos, length));
        pos += length;
    }
    return characters;
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t pos = text.find(separator); pos != std::string_view::npos; pos = text.find(separator, start)) {
        pieces.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// Half the drawn width of a text at world scale 1, as a fraction of the screen's width.
float MeasuredExtent(const Font& font, std::string_view text, float characterSize, float aspectRatioRecip) {
    return TextMeshWidthCalculator::CalcTextWidth(font, text, characterSize) * 0.5f * aspectRatioRecip;
}

}  // namespace

TextMeshWidthCalculator& TextMeshWidthCalculator::Shared() {
    if (Engine::ms_TextMeshWidthCalculator) {
        return *Engine::ms_TextMeshWidthCalculator;
    }
    static TextMeshWidthCalculator calculator;
    return calculator;
}

TextMeshWidthCalculator::TextMeshWidthCalculator() : m_AllowableCharacters(d_AllowableCharacters) {}

TextMeshWidthCalculator::FontWidthTable TextMeshWidthCalculator::CreateNewFontWidthInMeshScaleFracsTable(
    const std::string& fontName, const TextMesh& textMeshBeingUsed) const {
    (void)fontName;
    // Measured from the metrics the text mesh lays its text out with, at world scale 1, so the
    // mesh itself need not be changed and restored.
    const Font& font = *textMeshBeingUsed.GetFont();
    const float characterSize = textMeshBeingUsed.GetCharacterSize();
    const float aspectRatioRecip = Engine::GetAspectRatioActualRecip();
    FontWidthTable table;
    for (std::string_view character : SplitCharacters(m_AllowableCharacters)) {
        table.emplace(std::string(character), MeasuredExtent(font, character, characterSize, aspectRatioRecip));
    }
    table[" "] = MeasuredExtent(font, "a a", characterSize, aspectRatioRecip) - 2.0f * table["a"];
    return table;
}

TextMeshWidthCalculator::FontTable& TextMeshWidthCalculator::GetTable(const TextMesh& textMesh) {
    const std::string& fontName = textMesh.GetFont()->GetName();
    const float aspectRatioRecip = Engine::GetAspectRatioActualRecip();
    auto found = m_FontNameToFontWidthLookupTable.find(fontName);
    if (found != m_FontNameToFontWidthLookupTable.end() && found->second.m_AspectRatioRecip == aspectRatioRecip) {
        return found->second;
    }
    // A first measurement, or the screen changed shape since the last one.
    FontTable table;
    table.m_AspectRatioRecip = aspectRatioRecip;
    table.m_CharacterSize = found != m_FontNameToFontWidthLookupTable.end() ? found->second.m_CharacterSize
                                                                            : textMesh.GetCharacterSize();
    table.m_Widths = CreateNewFontWidthInMeshScaleFracsTable(fontName, textMesh);
    if (table.m_CharacterSize != textMesh.GetCharacterSize()) {
        // Keep the size the table was first measured at: every mesh of the font shares it.
        for (auto& [character, width] : table.m_Widths) {
            width *= table.m_CharacterSize / textMesh.GetCharacterSize();
        }
    }
    return m_FontNameToFontWidthLookupTable.insert_or_assign(fontName, std::move(table)).first->second;
}

float TextMeshWidthCalculator::CharacterWidth(FontTable& table, const Font& font, std::string_view character) const {
    if (auto found = table.m_Widths.find(character); found != table.m_Widths.end()) {
        return found->second;
    }
    // Any other character (accented, non-Latin) is measured as drawn the first time it is met.
    const float width = MeasuredExtent(font, character, table.m_CharacterSize, table.m_AspectRatioRecip);
    table.m_Widths.emplace(std::string(character), width);
    return width;
}

const TextMeshWidthCalculator::FontWidthTable* TextMeshWidthCalculator::GetFontWidthTable(
    const std::string& fontName) const {
    auto found = m_FontNameToFontWidthLookupTable.find(fontName);
    return found != m_FontNameToFontWidthLookupTable.end() ? &found->second.m_Widths : nullptr;
}

float TextMeshWidthCalculator::CalcTextWidthAsScreenWidthFrac(std::string_view text, const TextMesh& textMeshBeingUsed) {
    FontTable& table = GetTable(textMeshBeingUsed);
    const Font& font = *textMeshBeingUsed.GetFont();
    const float scaleX = textMeshBeingUsed.GetTransform().GetLossyScale().x;
    float widest = -std::numeric_limits<float>::max();
    for (std::string_view piece : SplitAt(text, ',')) {
        float width = 0.0f;
        for (std::string_view character : SplitCharacters(piece)) {
            width += CharacterWidth(table, font, character) * scaleX;
        }
        widest = std::max(widest, width);
    }
    return widest;
}

std::string TextMeshWidthCalculator::AddCRsToString(std::string_view text, float maxWidthAsMeshScaleFrac,
                                                    const TextMesh& textMeshBeingUsed, int& numLinesInOutputString) {
    FontTable& table = GetTable(textMeshBeingUsed);
    const Font& font = *textMeshBeingUsed.GetFont();
    const float scaleX = textMeshBeingUsed.GetTransform().GetLossyScale().x;
    const float spaceWidth = CharacterWidth(table, font, " ") * scaleX;

    std::vector<std::string> lines;
    for (std::string_view inputLine : SplitAt(text, d_NewLineChar)) {
        const std::vector<std::string_view> characters = SplitCharacters(inputLine);
        std::string word;
        float wordWidth = 0.0f;
        std::string line;
        float lineWidth = 0.0f;
        // The line before was emitted by a break and nothing has been put on this one yet.
        bool afterBreak = false;
        auto endWord = [&] {
            if (lineWidth + wordWidth < maxWidthAsMeshScaleFrac) {
                if (afterBreak && line.empty() && !word.empty() && word.front() == ' ') {
                    // The space at a break after a word too long for its line goes too.
                    word.erase(0, 1);
                    wordWidth -= spaceWidth;
                }
                line += word;
                lineWidth += wordWidth;
                afterBreak = afterBreak && line.empty();
            } else {
                if (lineWidth == 0.0f) {
                    // A word too long for any line stands alone, unbroken.
                    line += word;
                    word.clear();
                }
                lines.push_back(std::move(line));
                line.clear();
                lineWidth = 0.0f;
                afterBreak = true;
                if (!word.empty()) {
                    if (word.front() == ' ') {
                        // The one space at the break goes.
                        line = word.substr(1);
                        lineWidth = wordWidth - spaceWidth;
                    } else {
                        line = word;
                        lineWidth = wordWidth;
                    }
                    afterBreak = line.empty();
                }
            }
            word.clear();
            wordWidth = 0.0f;
        };
        for (std::size_t i = 0; i < characters.size(); ++i) {
            const std::string_view character = characters[i];
            if (character != " ") {
                word += character;
                wordWidth += CharacterWidth(table, font, character) * scaleX;
                if (i + 1 == characters.size()) {
                    endWord();
                }
                continue;
            }
            endWord();
            if (i + 1 < characters.size()) {
                // The space starts the next word; one at the very end of the line is dropped.
                word.assign(1, ' ');
                wordWidth = spaceWidth;
            }
        }
        // A line left empty by a break after a word too long for it is no line of the text.
        if (!afterBreak || !line.empty()) {
            lines.push_back(std::move(line));
        }
    }

    numLinesInOutputString = static_cast<int>(lines.size());
    std::string result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 0) {
            result += d_NewLineChar;
        }
        result += lines[i];
    }
    return result;
}

}  // namespace zp
