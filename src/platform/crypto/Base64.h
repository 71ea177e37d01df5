// Strict Base64 of the standard alphabet ("A-Z a-z 0-9 + /") with "=" padding and no line breaks, as the
// servers and the stored save points write it. Static, stateless, thread-safe.
//
// Decoding accepts only the canonical form: a length that is a multiple of four, padding only at the end
// (at most two "="), no white space or other characters, and zero bits in the unused part of the last
// character. Anything else is a miss (std::nullopt), never an exception.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class Base64 {
public:
    static std::string Encode(std::span<const uint8_t> bytes);
    static std::string Encode(std::string_view bytes);
    [[nodiscard]] static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace zp
