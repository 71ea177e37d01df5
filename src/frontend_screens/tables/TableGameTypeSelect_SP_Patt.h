// The pattern practice's game-type list: one line per game type with its frames target ("First to: 9")
// and its frames score ("6 : 5"), and a button named after the game type showing the game type's main
// picture ("<GameType>Main") and its display name. A component on the table's object of a list screen.
#pragma once

#include "ui/tables/TableBase.h"

namespace zp {

class TableGameTypeSelect_SP_Patt : public CloneableComponent<TableGameTypeSelect_SP_Patt, TableBase> {
public:
    static constexpr const char* d_TypeName = "TableGameTypeSelect_SP_Patt";

    TableGameTypeSelect_SP_Patt() = default;
    TableGameTypeSelect_SP_Patt(const TableGameTypeSelect_SP_Patt& other) = default;

    TableLineDataForm GetTableLineData(int lineIndex, const Fields& fields, int& hilightIndex) override;
    std::vector<std::string> GetRequiredTableFieldsCSString() const override;
};

}  // namespace zp
