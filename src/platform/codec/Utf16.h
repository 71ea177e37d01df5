// UTF-8 text measured and cut in UTF-16 code units, the way the system counts characters
// (a character of the basic plane is one unit, any other two). Static, stateless, thread-safe.
//
// Invalid UTF-8 reads as U+FFFD, one per maximal ill-formed subsequence (the Unicode
// recommendation): overlong forms, encoded surrogates, values above U+10FFFF, stray continuation
// bytes and truncated sequences. Lone surrogates in UTF-16 input also become U+FFFD.
// Indexes and lengths past the end are clamped, never an error.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zp {

class Utf16 {
public:
    // Number of UTF-16 code units: "A" 1, "é" 1, "€" 1, an emoji 2, each invalid piece 1.
    static std::size_t Length(std::string_view utf8);

    // The code units [start, start + length) as UTF-8, clamped to the text. A cut through a
    // surrogate pair turns the half that falls inside into U+FFFD, so the result is always valid
    // UTF-8 and always holds exactly the clamped number of code units.
    static std::string Substring(std::string_view utf8, std::size_t start,
                                 std::size_t length = std::string_view::npos);

    // Code-unit index of the first occurrence of needle at or after start (ordinal comparison);
    // an empty needle is found at start. std::nullopt when absent or start is past the end.
    static std::optional<std::size_t> IndexOf(std::string_view haystack, std::string_view needle,
                                              std::size_t start = 0);

    static std::u16string ToUtf16(std::string_view utf8);
    static std::string FromUtf16(std::u16string_view utf16);
};

}  // namespace zp
