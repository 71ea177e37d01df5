// The smallest concrete table: a lobby table with the single field "UniqueID", one id per line in the
// line object's first text field, that tells its screen once per fetch, through the table-button
// channel ("UniqueIDListReady"), when the list is on display. A component on the table's object.
#pragma once

#include "ui/tables/TableBase.h"

namespace zp {

class TableUniqueID : public CloneableComponent<TableUniqueID, TableBase> {
public:
    static constexpr const char* d_FieldUniqueID = "UniqueID";
    static constexpr const char* d_ListReadyEvent = "UniqueIDListReady";

    TableUniqueID() = default;
    TableUniqueID(const TableUniqueID& other) = default;

    bool HasReadyEventBeenRaised() const { return m_TableReturnedFlag; }

    TableLineDataForm GetTableLineData(int lineIndex, const Fields& fields, int& hilightIndex) override;
    std::vector<std::string> GetRequiredTableFieldsCSString() const override;
    std::optional<TableButtonPressedForm> ScanTableSpecificButtons() override;
    void TriggerDataFetchTableSpecific() override;

private:
    bool m_TableReturnedFlag = false;
};

}  // namespace zp
