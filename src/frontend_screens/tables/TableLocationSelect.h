// The venue list: one line per venue of a stored list (name, picture, venue template, an unread fourth
// field), each a button named after the venue's template showing its picture and name. A press tells
// the front end, in the press's extra info, that the venue is available ("Reason=" and "PopupID=0").
// A component on the table's object of a location screen.
#pragma once

#include "ui/tables/TableBase.h"

namespace zp {

class TableLocationSelect : public CloneableComponent<TableLocationSelect, TableBase> {
public:
    static constexpr const char* d_TypeName = "TableLocationSelect";
    // What the press's extra info says of the venue; the caller goes on with an available one.
    enum class EPopupIDs : int { ePopupID_Available = 0 };

    TableLocationSelect() = default;
    TableLocationSelect(const TableLocationSelect& other) = default;

    TableLineDataForm GetTableLineData(int lineIndex, const Fields& fields, int& hilightIndex) override;
    std::vector<std::string> GetRequiredTableFieldsCSString() const override;
    // Sets the press's extra info to the parameter string "Reason=,PopupID=0".
    void ProcessLineButtonPressed(TableLineButtonPressedForm& pressed) override;
};

}  // namespace zp
