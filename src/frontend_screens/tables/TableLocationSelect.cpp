/*
 * Builds venue lines from the stored fields and answers a press by filling in its extra info. The
 * press handler does not look at which venue was pressed, so each press gets the same answer.
 */
#include "frontend_screens/tables/TableLocationSelect.h"

#include "app/utils/ZanthUtils.h"
#include "frontend_screens/tables/ChoiceTableLines.h"
#include "ui/tables/TableLineButtonPressedForm.h"

namespace zp {

std::vector<std::string> TableLocationSelect::GetRequiredTableFieldsCSString() const {
    return {"LocationName", "TextureName", "TemplateName", "ItemID"};
}

TableBase::TableLineDataForm TableLocationSelect::GetTableLineData(int lineIndex, const Fields& fields,
                                                                   int& hilightIndex) {
    (void)lineIndex;
    hilightIndex = -1;
    // The picture goes to material 1 of part 0 after material-table entry 0 is put there.
    std::vector<TableButtonData::SetTextureDesc> textures{
        TableButtonData::SetTextureDesc(ChoiceTableLines::FindTexture(fields[1]), 0, 1, -1, -1, 0, true, std::nullopt,
                                        -1.0f)};
    // Parts 2 to 5 are passed a null picture and false, where part 0 above gets true.
    for (int hidden : {3, 4, 5, 2}) {
        textures.push_back(ChoiceTableLines::TexturePart(nullptr, hidden, -1, false));
    }
    std::vector<TableButtonData::SetTextDesc> texts{TableButtonData::SetTextDesc(fields[0], 0, true)};
    TableLineDataForm form;
    // The button's name is the template (field 2) while its text is field 0, so a display name can
    // change without altering what the button is called.
    form.m_LineButtonDataList = std::vector<TableButtonData>{
        TableButtonData(fields[2], std::move(textures), std::move(texts), true, true, -1.0f, -1)};
    return form;
}

void TableLocationSelect::ProcessLineButtonPressed(TableLineButtonPressedForm& pressed) {
    GameSpecificParameterString extraInfo;
    ZanthUtils::AddParameter("Reason", "", extraInfo);
    ZanthUtils::AddParameter("PopupID", std::to_string(static_cast<int>(EPopupIDs::ePopupID_Available)), extraInfo);
    // Replaces whatever extra info the press already had.
    pressed.m_ExtraInfo = extraInfo;
}

}  // namespace zp
