// The line format of every table: the values of the table's required fields, in the order of its
// required-field list, joined by U+0001. Fields may be empty. Static helpers only; the table keeps its
// lines as plain texts and their split fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zp {

class TableDataLine {
public:
    static constexpr char d_FieldSeparator = '\x01';

    // Every U+0001 splits, so empty fields stay in place; a line always gives at least one field.
    static std::vector<std::string> Split(std::string_view line);
    static std::string Join(const std::vector<std::string>& fields);
    // A line with fewer than numFields fields gets empty ones at its end, so field i of any line
    // can be read for every required field i (a server's short last line included).
    static void PadToFieldCount(std::vector<std::string>& fields, int numFields);
};

}  // namespace zp
