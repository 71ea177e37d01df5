/*
 * Measures, cuts, searches and converts text by decoding UTF-8 one code point at a time.
 * DecodeNext is the shared reader: Length, Substring and ToUtf16 call it in a loop with a byte
 * position that it moves forward, so they agree on what is one character and how broken bytes
 * read. IndexOf converts both texts with ToUtf16 and searches the units. AppendUtf8 is the writer
 * for Substring and FromUtf16.
 */
#include "platform/codec/Utf16.h"

#include <algorithm>
#include <cstdint>

namespace zp {

namespace {

constexpr char32_t d_Replacement = U'\uFFFD';

// Decodes one code point at pos and advances pos past it (or past one ill-formed subsequence).
char32_t DecodeNext(std::string_view text, std::size_t& pos) {
    // The caller keeps pos below text.size(). The cast stops bytes from 0x80 up turning negative
    // where char is signed.
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    uint8_t low = 0x80;  // bounds of the second byte, which exclude overlong and surrogate forms
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) {
            low = 0xA0;
        } else if (lead == 0xED) {
            high = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;
        }
    } else {
        ++pos;
        return d_Replacement;
    }
    std::size_t next = pos + 1;
    for (int i = 1; i < length; ++i, ++next) {
        if (next >= text.size()) {
            pos = next;
            return d_Replacement;
        }
        const uint8_t b = byte(next);
        const uint8_t lo = i == 1 ? low : 0x80;
        const uint8_t hi = i == 1 ? high : 0xBF;
        // E0 80 breaks at the second byte, since 80 is below A0: E0 gives one U+FFFD, and 80 is
        // then read again on its own.
        if (b < lo || b > hi) {
            // The ill-formed piece ends before the byte that broke it.
            pos = next;
            return d_Replacement;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (b & 0x3F);
    }
    pos = next;
    return value;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::size_t UnitsOf(char32_t c) {
    return c >= 0x10000 ? 2 : 1;
}

}  // namespace

std::size_t Utf16::Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        units += UnitsOf(DecodeNext(utf8, pos));
    }
    return units;
}

std::string Utf16::Substring(std::string_view utf8, std::size_t start, std::size_t length) {
    std::string out;
    std::size_t unit = 0;  // code-unit index of the character being read
    // Saturates instead of wrapping, so the default length with start 5 means up to the end of the
    // text.
    const std::size_t end = length > SIZE_MAX - start ? SIZE_MAX : start + length;
    for (std::size_t pos = 0; pos < utf8.size() && unit < end;) {
        const std::size_t bytePos = pos;
        const char32_t c = DecodeNext(utf8, pos);
        const std::size_t units = UnitsOf(c);
        const std::size_t first = unit;
        unit += units;
        // With start 1 and length 1 in "A" plus an emoji, the emoji spans units 1 to 3 and end is
        // 2: min(3, 2) exceeds max(1, 1), so it overlaps, but it fails the whole-fit test below
        // and becomes U+FFFD.
        if (std::min(unit, end) <= std::max(first, start)) {
            continue;  // no unit of this character lies inside the range
        }
        if (first >= start && unit <= end) {
            // Broken bytes also decode to this value, so it is encoded afresh rather than copied
            // from the input.
            if (c == d_Replacement) {
                AppendUtf8(out, c);
            } else {
                out.append(utf8.substr(bytePos, pos - bytePos));
            }
        } else {
            // Only one half of a surrogate pair lies inside the range.
            AppendUtf8(out, d_Replacement);
        }
    }
    return out;
}

std::optional<std::size_t> Utf16::IndexOf(std::string_view haystack, std::string_view needle,
                                          std::size_t start) {
    const std::u16string hay = ToUtf16(haystack);
    // A start equal to the size passes, so an empty needle is found at the very end.
    if (start > hay.size()) {
        return std::nullopt;
    }
    const std::u16string pattern = ToUtf16(needle);
    const std::size_t found = hay.find(pattern, start);
    if (found == std::u16string::npos) {
        return std::nullopt;
    }
    return found;
}

std::u16string Utf16::ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = DecodeNext(utf8, pos);
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600: the top bits 0x3D give 0xD83D and the low ten bits 0x200 give
            // 0xDE00.
            const char32_t v = c - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string Utf16::FromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        // A high unit forms a pair only with a low one right after it; the index test keeps a high
        // unit at the end from reading past the text.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            const char32_t c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                               (static_cast<char32_t>(utf16[i + 1]) - 0xDC00);
            AppendUtf8(out, c);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, d_Replacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace zp
