#include "ui/tables/TableDataLine.h"

#include <cstddef>

namespace zp {

std::vector<std::string> TableDataLine::Split(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(d_FieldSeparator, start);
        if (end == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            return fields;
        }
        fields.emplace_back(line.substr(start, end - start));
        start = end + 1;
    }
}

std::string TableDataLine::Join(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += d_FieldSeparator;
        }
        line += fields[i];
    }
    return line;
}

void TableDataLine::PadToFieldCount(std::vector<std::string>& fields, int numFields) {
    if (numFields > 0 && fields.size() < static_cast<std::size_t>(numFields)) {
        fields.resize(static_cast<std::size_t>(numFields));
    }
}

}  // namespace zp
