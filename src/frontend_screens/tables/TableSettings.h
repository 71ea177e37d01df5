// The settings screen's page list: always four lines, a blank one, "Page1", "Page2" and a blank one,
// each a line picture and a button named "Button1"; what the pages show is the scene's line template.
// The four editor settings have no behaviour. A component on the settings screen's table object.
#pragma once

#include "ui/tables/TableBase.h"

namespace zp {

class TableSettings : public CloneableComponent<TableSettings, TableBase> {
public:
    static constexpr const char* d_TypeName = "TableSettings";

    TableSettings() = default;
    TableSettings(const TableSettings& other) = default;

    TableLineDataForm GetTableLineData(int lineIndex, const Fields& fields, int& hilightIndex) override;
    std::vector<std::string> GetRequiredTableFieldsCSString() const override { return {}; }
    EGetDataRetVals GetOfflineTableData(std::optional<std::vector<std::string>>& tableLines) override;

    // Editor settings, kept for the scene files.
    int m_NumBlankLinesAtTop = 1;
    int m_NumBlankLinesAtBottom = 1;
    std::string m_TableLineParameterFile;
    std::string m_BgTexture;
};

}  // namespace zp
