// The record of one text field on a displayed table line: its text, how it is coloured and where it
// wraps. Built by a concrete table for each line; the displayer applies it to the line object.
#pragma once

#include <string>
#include <utility>

namespace zp {

class TableTextData {
public:
    // Follow the line's hilight colour (the field's own colour when the line has none).
    static constexpr int d_ColourFollowLineHilight = -1;

    TableTextData() = default;
    TableTextData(std::string text, int textWrapLengthInChars, int colourIndex)
        : ColourIndex(colourIndex), Text(std::move(text)), WrapLengthInChars(textWrapLengthInChars) {}

    // -1: the line's hilight; 0 or more: that hilight colour of the line object; other negatives: own colour.
    int ColourIndex = d_ColourFollowLineHilight;
    // Never null; "_" is shown as a space.
    std::string Text;
    // 0 or more: word-wrap to lines of at most this many characters; negative: no wrapping here.
    int WrapLengthInChars = -1;
};

}  // namespace zp
