/*
 * Turns each stored game type into a line holding one button. The dot count comes from a virtual
 * method, so a derived list can change the badge number without rebuilding the line.
 */
#include "frontend_screens/tables/TableGameTypeSelect.h"

#include "frontend_screens/tables/ChoiceTableLines.h"

namespace zp {

// The order matters: GetTableLineData reads these by position, 0 to 2.
std::vector<std::string> TableGameTypeSelect::GetRequiredTableFieldsCSString() const {
    return {"GameTypeName", "GameTypeTextureName", "GameTypeDisplayName"};
}

int TableGameTypeSelect::DotCountForGameType(const std::string& gameTypeName) {
    (void)gameTypeName;
    return -1;
}

TableBase::TableLineDataForm TableGameTypeSelect::GetTableLineData(int lineIndex, const Fields& fields,
                                                                   int& hilightIndex) {
    (void)lineIndex;
    hilightIndex = -1;
    TableLineDataForm form;
    form.m_LineButtonDataList = std::vector<TableButtonData>{ChoiceTableLines::GameTypeButton(
        fields[0], ChoiceTableLines::FindTexture(fields[1]), -1, false, fields[2], DotCountForGameType(fields[0]))};
    return form;
}

}  // namespace zp
