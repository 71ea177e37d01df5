/*
 * Holds a list handed in from outside and serves it as the table's data. Whether the list is set
 * is the state that decides a fetch: unset means still in progress, set means success. The list
 * must be handed in after the fetch is triggered, since the trigger clears it.
 */
#include "frontend_screens/tables/TableNameBuilder.h"

#include "app/utils/ZanthUtils.h"
#include "frontend_screens/tables/ChoiceTableLines.h"

namespace zp {

std::vector<std::string> TableNameBuilder::GetRequiredTableFieldsCSString() const { return {"NamePart"}; }

void TableNameBuilder::TableSetTableParameters(const std::string& tableName, const std::any& tableSpecificData) {
    TableBase::TableSetTableParameters(tableName, tableSpecificData);
    // The pointer form of any_cast gives null for another type or for no data, instead of
    // throwing.
    if (const auto* parts = std::any_cast<std::vector<std::string>>(&tableSpecificData)) {
        m_NameParts = *parts;
    } else {
        m_NameParts.reset();
    }
}

TableBase::EGetDataRetVals TableNameBuilder::GetOfflineTableData(std::optional<std::vector<std::string>>& tableLines) {
    // An empty list still counts as having come and succeeds; only an unset one waits.
    if (!m_NameParts) {
        tableLines.reset();
        return EGetDataRetVals::eInProgress;
    }
    tableLines = ZanthUtils::StringListToNetworkData(*m_NameParts, 1);
    return EGetDataRetVals::eSuccess;
}

TableBase::TableLineDataForm TableNameBuilder::GetTableLineData(int lineIndex, const Fields& fields,
                                                                int& hilightIndex) {
    (void)lineIndex;
    hilightIndex = -1;
    TableLineDataForm form;
    form.m_LineTextList = std::vector<TableTextData>{TableTextData(fields[0], -1, -1)};
    return form;
}

void TableNameBuilder::TableSendTableSpecificDataInternal(const std::vector<std::string>& data) {
    ChoiceTableLines::PassAutoScroll(GetDisplayer(), data);
}

}  // namespace zp
