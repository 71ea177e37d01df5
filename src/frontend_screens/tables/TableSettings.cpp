/*
 * Serves a fixed page list that is ready at the first request, so there is no waiting for data.
 * GetTableLineData ignores both index and fields, so the blank lines get the same picture and
 * button as the page lines.
 */
#include "frontend_screens/tables/TableSettings.h"

namespace zp {

TableBase::EGetDataRetVals TableSettings::GetOfflineTableData(std::optional<std::vector<std::string>>& tableLines) {
    tableLines = std::vector<std::string>{"", "Page1", "Page2", ""};
    return EGetDataRetVals::eSuccess;
}

TableBase::TableLineDataForm TableSettings::GetTableLineData(int lineIndex, const Fields& fields, int& hilightIndex) {
    (void)lineIndex;
    (void)fields;
    hilightIndex = -1;
    TableLineDataForm form;
    form.m_LineTextureDataList = std::vector<TableTextureData>{TableTextureData(nullptr, -1, true)};
    form.m_LineButtonDataList =
        std::vector<TableButtonData>{TableButtonData("Button1", std::nullopt, std::nullopt, true, true, -1.0f, -1)};
    return form;
}

}  // namespace zp
