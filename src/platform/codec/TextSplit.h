// Splitting text at a separator character into views of the text (no copies): fields of records,
// parameter strings, CSV rows and lines. The views point into the caller's text, which must outlive
// them. Stateless.
#pragma once

#include <string_view>
#include <vector>

namespace zp {

class TextSplit {
public:
    // Every piece between separators, empty pieces kept; an empty text gives one empty piece:
    // "a,,b" -> {"a", "", "b"}, "a," -> {"a", ""}, "" -> {""}.
    static std::vector<std::string_view> Split(std::string_view text, char separator);
    // The lines of a text split at '\n', where a final '\n' ends the last line rather than starting
    // an empty one: "a\n\nb\n" -> {"a", "", "b"}, "" -> {}.
    static std::vector<std::string_view> Lines(std::string_view text);
};

}  // namespace zp
