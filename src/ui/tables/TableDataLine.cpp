/*
 * Turns a table line into its separate fields and back, and fills up lines that are too short.
 */
#include "ui/tables/TableDataLine.h"

#include "app/utils/ZanthUtils.h"
#include "platform/codec/TextSplit.h"

#include <cstddef>

namespace zp {

std::vector<std::string> TableDataLine::Split(std::string_view line) {
    std::vector<std::string> fields;
    for (const std::string_view field : TextSplit::Split(line, d_FieldSeparator)) {
        fields.emplace_back(field);
    }
    return fields;
}

std::string TableDataLine::Join(const std::vector<std::string>& fields) {
    return ZanthUtils::MakeSeperatedString(fields, d_FieldSeparator);
}

void TableDataLine::PadToFieldCount(std::vector<std::string>& fields, int numFields) {
    // It grows lines but does not cut them: for 5 wanted fields, 3 become 5 and 6 stay 6. Testing
    // for above 0 first keeps a negative count from becoming a huge size.
    if (numFields > 0 && fields.size() < static_cast<std::size_t>(numFields)) {
        fields.resize(static_cast<std::size_t>(numFields));
    }
}

}  // namespace zp
