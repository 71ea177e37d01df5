/*
 * Cuts text in one left-to-right pass of find calls, with Lines built on Split by dropping one
 * trailing empty piece.
 */
#include "platform/codec/TextSplit.h"

namespace zp {

std::vector<std::string_view> TextSplit::Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string_view> TextSplit::Lines(std::string_view text) {
    std::vector<std::string_view> lines = Split(text, '\n');
    // Split gives at least one piece, so back() is valid even for an empty text.
    if (lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

}  // namespace zp
