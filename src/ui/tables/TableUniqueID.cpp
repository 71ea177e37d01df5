/*
 * Turns a lobby line into one text record and reports once per fetch that the list is on display;
 * m_TableReturnedFlag is the latch, cleared by the fetch trigger and set by the button scan.
 */
#include "ui/tables/TableUniqueID.h"

namespace zp {

TableBase::TableLineDataForm TableUniqueID::GetTableLineData(int lineIndex, const Fields& fields,
                                                             int& hilightIndex) {
    (void)lineIndex;
    hilightIndex = -1;
    TableLineDataForm form;
    // No fields give an empty text instead of a read of fields[0]. The first -1 turns wrapping
    // off; the second follows the line's hilight, here -1, so the field keeps its own colour.
    form.m_LineTextList = std::vector<TableTextData>{TableTextData(fields.empty() ? std::string() : fields[0], -1, -1)};
    return form;
}

std::vector<std::string> TableUniqueID::GetRequiredTableFieldsCSString() const { return {d_FieldUniqueID}; }

std::optional<TableButtonPressedForm> TableUniqueID::ScanTableSpecificButtons() {
    if (m_TableReturnedFlag || !IsTableDisplayedAndReady()) {
        return std::nullopt;
    }
    m_TableReturnedFlag = true;
    return TableButtonPressedForm(d_ListReadyEvent, std::any(), 0);
}

void TableUniqueID::TriggerDataFetchTableSpecific() { m_TableReturnedFlag = false; }

}  // namespace zp
