/*
 * Splits comma-separated text into rows of fields in one forward pass. LoadCSV cuts the text it is
 * given at line feeds and passes each line to SplitFields, which cuts it at commas.
 */
#include "profile/StreamingAssetsHelpers.h"

namespace zp {
namespace {

// Quotes have no special meaning. "a,,b" gives three fields with the middle one empty, and an
// empty line still gives one empty field.
StreamingAssetsHelpers::Row SplitFields(std::string_view line) {
    StreamingAssetsHelpers::Row fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            return fields;
        }
        fields.emplace_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

}  // namespace

std::vector<StreamingAssetsHelpers::Row> StreamingAssetsHelpers::LoadCSV(std::string_view textAssetNamePack) {
    std::vector<Row> rows;
    std::size_t start = 0;
    // A line feed at the very end adds no row: "a\nb\n" gives two.
    while (start < textAssetNamePack.size()) {
        const std::size_t lineFeed = textAssetNamePack.find('\n', start);
        if (lineFeed == std::string_view::npos) {
            rows.push_back(SplitFields(textAssetNamePack.substr(start)));  // the last line, unterminated
            break;
        }
        rows.push_back(SplitFields(textAssetNamePack.substr(start, lineFeed - start)));
        start = lineFeed + 1;
    }
    return rows;
}

}  // namespace zp
