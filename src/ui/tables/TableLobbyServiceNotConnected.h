// The lobby side a table meets while no lobby client is installed: every request is "not connected",
// there are no lines, and a disconnect request has nothing to end. One shared instance, owned here.
#pragma once

#include "ui/tables/ITableLobbyService.h"

namespace zp {

class TableLobbyServiceNotConnected : public ITableLobbyService {
public:
    static TableLobbyServiceNotConnected& GetInstance();

    void RequestTable(const std::string& tableName, const std::vector<std::string>& fieldNames) override;
    void RequestTableCapped(const std::string& tableName, const std::vector<std::string>& fieldNames,
                            int maxLines, bool onlinePlayersOnly) override;
    ERequestStatus GetRequestTableStatus() const override { return ERequestStatus::eNotConnected; }
    ERequestStatus GetRequestTableCappedStatus() const override { return ERequestStatus::eNotConnected; }
    std::vector<std::string> GetTableLines() const override { return {}; }
    CappedReply GetTableCappedReply() const override { return {}; }
    void DisconnectOnTableTimeout(const std::string& reasonMsg) override { (void)reasonMsg; }
};

}  // namespace zp
