/*
 * Lists the hosts that a browsing network service has found. Turning on starts the service, a
 * refresh asks it to browse again, and GetOfflineTableData reads its status and turns the names
 * into table lines, which GetTableLineData dresses for display. The service is looked up on each
 * use, and each caller copes with there being none.
 */
#include "frontend_screens/tables/TableBlueToothHostList.h"

#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "frontend_screens/tables/ChoiceTableLines.h"
#include "frontend_screens/tables/IHostBrowseService.h"
#include "online/link/NetworkBase.h"

namespace zp {

IHostBrowseService* TableBlueToothHostList::BrowseService() {
    // The cast gives null both when there is no network object and when it does not implement the
    // browse interface.
    return dynamic_cast<IHostBrowseService*>(Engine::ms_NetworkBase);
}

bool TableBlueToothHostList::IsDeviceAddress(std::string_view name) {
    // The last colon tested is at index 14, so 15 characters are enough for the reads below; only
    // indexes 2, 5, 8, 11 and 14 are looked at.
    if (name.size() < 15) {
        return false;
    }
    for (std::size_t position : {3u, 6u, 9u, 12u, 15u}) {
        if (name[position - 1] != ':') {
            return false;
        }
    }
    return true;
}

void TableBlueToothHostList::TurnOnOffInternal(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    if (bOn) {
        if (IHostBrowseService* service = BrowseService()) {
            service->Init();
        }
    }
}

bool TableBlueToothHostList::RefreshTableSpecific(bool storeCentreLine, bool dataOnly) {
    (void)storeCentreLine;
    (void)dataOnly;
    if (IHostBrowseService* service = BrowseService()) {
        service->RefreshBrowse();
    }
    return true;
}

TableBase::EGetDataRetVals TableBlueToothHostList::GetOfflineTableData(
    std::optional<std::vector<std::string>>& tableLines) {
    tableLines.reset();
    m_HostNames.clear();
    IHostBrowseService* service = BrowseService();
    if (service == nullptr) {
        // Nothing browses: no hosts to show.
        return EGetDataRetVals::eSuccess;
    }
    const IHostBrowseService::EBrowseStatus status = service->GetResolvedStatus();
    // A browse not yet started counts as in progress too, with no lines and an empty name list.
    if (status == IHostBrowseService::EBrowseStatus::eNone ||
        status == IHostBrowseService::EBrowseStatus::eDiscoveryInProgress) {
        return EGetDataRetVals::eInProgress;
    }
    // A failed browse ends like a missing service: success without lines.
    if (status == IHostBrowseService::EBrowseStatus::eError) {
        return EGetDataRetVals::eSuccess;
    }
    // GetHostsFound returns its vector by value, so moving names out of it leaves the service's
    // own list whole. Names shaped like a device address are dropped.
    for (std::string& name : service->GetHostsFound()) {
        if (!IsDeviceAddress(name)) {
            m_HostNames.push_back(std::move(name));
        }
    }
    tableLines = ZanthUtils::StringListToNetworkData(m_HostNames, 1);
    return EGetDataRetVals::eSuccess;
}

TableBase::TableLineDataForm TableBlueToothHostList::GetTableLineData(int lineIndex, const Fields& fields,
                                                                      int& hilightIndex) {
    (void)lineIndex;
    hilightIndex = -1;
    TableLineDataForm form;
    // fields must hold at least one entry. The text goes into the text list, while the button has
    // an empty name and no parts of its own.
    form.m_LineTextList = std::vector<TableTextData>{TableTextData(fields[0], -1, -1)};
    form.m_LineButtonDataList =
        std::vector<TableButtonData>{TableButtonData(std::string(), std::nullopt, std::nullopt, true, true, -1.0f, -1)};
    form.m_LineTextureDataList = std::vector<TableTextureData>{TableTextureData(nullptr, -1, true)};
    return form;
}

void TableBlueToothHostList::TableSendTableSpecificDataInternal(const std::vector<std::string>& data) {
    ChoiceTableLines::PassAutoScroll(GetDisplayer(), data);
}

}  // namespace zp
