// Reads shipped comma-separated texts (the name packs of the name builder) as rows of fields. Static and
// stateless. No quoting: every comma separates, empty fields are kept, nothing is trimmed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zp {

class StreamingAssetsHelpers {
public:
    using Row = std::vector<std::string>;

    // One row per line feed-terminated line; a last line without a final line feed is a row too, while
    // the empty remainder after a final line feed is not. A carriage return before a line feed stays at
    // the end of the row's last field. Empty lines give a row holding one empty field.
    static std::vector<Row> LoadCSV(std::string_view textAssetNamePack);
};

}  // namespace zp
