// The list of hosts found near the device: one text line per host name the root object's network
// service has found, dropping device addresses ("01:23:45:67:89:ab"), each with an unnamed button and a
// line picture. It waits while the service is still browsing; a service that does not browse (the
// game-server link) gives an empty list. ("<line>", "Speed<N>") sent as table-specific data scrolls it.
// A component on the host screen's table object.
#pragma once

#include "ui/tables/TableBase.h"

#include <string>
#include <string_view>
#include <vector>

namespace zp {

class IHostBrowseService;

class TableBlueToothHostList : public CloneableComponent<TableBlueToothHostList, TableBase> {
public:
    static constexpr const char* d_TypeName = "TableBlueToothHostList";

    TableBlueToothHostList() = default;
    TableBlueToothHostList(const TableBlueToothHostList& other) = default;

    TableLineDataForm GetTableLineData(int lineIndex, const Fields& fields, int& hilightIndex) override;
    std::vector<std::string> GetRequiredTableFieldsCSString() const override { return {"HostName"}; }
    void TurnOnOffInternal(bool bOn, const std::string& parameterString) override;
    bool RefreshTableSpecific(bool storeCentreLine, bool dataOnly) override;
    EGetDataRetVals GetOfflineTableData(std::optional<std::vector<std::string>>& tableLines) override;
    void TableSendTableSpecificDataInternal(const std::vector<std::string>& data) override;

    // A device address: characters 3, 6, 9, 12 and 15 (counted from 1) are all colons.
    static bool IsDeviceAddress(std::string_view name);
    const std::vector<std::string>& GetHostNames() const { return m_HostNames; }

private:
    static IHostBrowseService* BrowseService();

    std::vector<std::string> m_HostNames;
};

}  // namespace zp
