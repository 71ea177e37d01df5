// Outside text made safe to show in one line of a message: bytes outside printable ASCII become
// \xNN escapes (a NUL or an escape sequence never reaches the terminal) and a long token is cut.
// Stateless; used by every message that quotes what a user or a file gave.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zp {

class PrintableText {
public:
    // Enough of a token to recognise it; the rest is replaced by "...(N bytes)".
    static constexpr std::size_t d_DefaultMaxBytes = 64;

    static std::string Of(std::string_view text, std::size_t maxBytes = d_DefaultMaxBytes);
};

}  // namespace zp
