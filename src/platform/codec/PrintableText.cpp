/*
 * Copies up to maxBytes input bytes, escaping as it goes, then appends the full input size if it
 * cut anything; escapes can make the result longer than maxBytes.
 */
#include "platform/codec/PrintableText.h"

namespace zp {

std::string PrintableText::Of(std::string_view text, std::size_t maxBytes) {
    static constexpr char d_Hex[] = "0123456789abcdef";
    const std::string_view shown = text.substr(0, maxBytes);
    std::string out;
    out.reserve(shown.size() + 16);
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        // Doubling a real backslash keeps it distinct from the start of an escape.
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            out += "\\x";
            out += d_Hex[byte >> 4];
            out += d_Hex[byte & 0xf];
        }
    }
    if (text.size() > shown.size()) {
        out += "...(" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

}  // namespace zp
