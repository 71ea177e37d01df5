// The game-type list: one line per game type of a stored list (name, badge picture, display name),
// each a button named after the game type with its badge and its display name. The stored list is
// scene data (thread and value name). A component on the table's object of a list screen.
#pragma once

#include "ui/tables/TableBase.h"

namespace zp {

class TableGameTypeSelect : public CloneableComponent<TableGameTypeSelect, TableBase> {
public:
    static constexpr const char* d_TypeName = "TableGameTypeSelect";

    TableGameTypeSelect() = default;
    TableGameTypeSelect(const TableGameTypeSelect& other) = default;

    TableLineDataForm GetTableLineData(int lineIndex, const Fields& fields, int& hilightIndex) override;
    std::vector<std::string> GetRequiredTableFieldsCSString() const override;

protected:
    // The dot count the line's button gets; -1 (none) here.
    virtual int DotCountForGameType(const std::string& gameTypeName);
};

}  // namespace zp
