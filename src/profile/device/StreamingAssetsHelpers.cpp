/*
 * Cuts a text into lines and each line at its commas.
 */
#include "profile/device/StreamingAssetsHelpers.h"

#include "platform/codec/TextSplit.h"

namespace zp {

std::vector<StreamingAssetsHelpers::Row> StreamingAssetsHelpers::LoadCSV(std::string_view textAssetNamePack) {
    std::vector<Row> rows;
    for (const std::string_view line : TextSplit::Lines(textAssetNamePack)) {
        const std::vector<std::string_view> fields = TextSplit::Split(line, ',');
        // Copies the views into strings, so the rows can outlive the text they came from.
        rows.emplace_back(fields.begin(), fields.end());
    }
    return rows;
}

}  // namespace zp
