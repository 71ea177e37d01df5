// One column of the name builder: the name parts the front end hands in (TableSetTableParameters with
// a list of strings), one text line each, shown only once a list has come; every fetch forgets the list
// it had, so each showing waits for a fresh one. ("<line>", "Speed<N>") sent as table-specific data
// scrolls the column to that line at speed 1 - 0.1 N. A component on one of the name screen's three
// table objects.
#pragma once

#include "ui/tables/TableBase.h"

#include <optional>
#include <string>
#include <vector>

namespace zp {

class TableNameBuilder : public CloneableComponent<TableNameBuilder, TableBase> {
public:
    static constexpr const char* d_TypeName = "TableNameBuilder";

    TableNameBuilder() = default;
    TableNameBuilder(const TableNameBuilder& other) = default;

    // Data other than a list of strings leaves the table without one.
    void TableSetTableParameters(const std::string& tableName, const std::any& tableSpecificData) override;
    TableLineDataForm GetTableLineData(int lineIndex, const Fields& fields, int& hilightIndex) override;
    std::vector<std::string> GetRequiredTableFieldsCSString() const override;
    EGetDataRetVals GetOfflineTableData(std::optional<std::vector<std::string>>& tableLines) override;
    void TriggerDataFetchTableSpecific() override { m_NameParts.reset(); }
    void TableSendTableSpecificDataInternal(const std::vector<std::string>& data) override;

    const std::optional<std::vector<std::string>>& GetNameParts() const { return m_NameParts; }

private:
    std::optional<std::vector<std::string>> m_NameParts;
};

}  // namespace zp
