/*
 * Makes a line of two texts and one button out of five fields, looking up the picture by a name
 * derived from the game type instead of a stored one.
 */
#include "frontend_screens/tables/TableGameTypeSelect_SP_Patt.h"

#include "frontend_screens/tables/ChoiceTableLines.h"

namespace zp {

// The display name is field 1 here and no texture name is stored, so the positions differ from
// those of the other game-type lists.
std::vector<std::string> TableGameTypeSelect_SP_Patt::GetRequiredTableFieldsCSString() const {
    return {"GameTypeName", "GameTypeDisplayName", "FirstToFrames", "FramesFor", "FramesAgainst"};
}

TableBase::TableLineDataForm TableGameTypeSelect_SP_Patt::GetTableLineData(int lineIndex, const Fields& fields,
                                                                           int& hilightIndex) {
    (void)lineIndex;
    hilightIndex = -1;
    // Reading and printing again puts a plain integer on screen whatever text the field holds.
    const auto number = [](const std::string& field) { return std::to_string(ChoiceTableLines::ReadInt(field)); };
    TableLineDataForm form;
    form.m_LineTextList = std::vector<TableTextData>{
        TableTextData("First to: " + number(fields[2]), -1, -1),
        TableTextData(number(fields[3]) + " : " + number(fields[4]), -1, -1)};
    std::vector<TableButtonData::SetTextureDesc> textures{
        ChoiceTableLines::TexturePart(ChoiceTableLines::FindTexture(fields[0] + "Main"), 0, -1, true)};
    std::vector<TableButtonData::SetTextDesc> texts{TableButtonData::SetTextDesc(fields[1], 0, true)};
    form.m_LineButtonDataList = std::vector<TableButtonData>{
        TableButtonData(fields[0], std::move(textures), std::move(texts), true, true, -1.0f, -1)};
    return form;
}

}  // namespace zp
