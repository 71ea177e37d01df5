/*
 * Takes table requests and drops them: neither request method stores anything, so the fixed
 * answers of the getters are the same before and after a request.
 */
#include "ui/tables/TableLobbyServiceNotConnected.h"

namespace zp {

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
TableLobbyServiceNotConnected& TableLobbyServiceNotConnected::GetInstance() {
    static TableLobbyServiceNotConnected instance;
    return instance;
}

void TableLobbyServiceNotConnected::RequestTable(const std::string& tableName,
                                                 const std::vector<std::string>& fieldNames) {
    (void)tableName;
    (void)fieldNames;
}

void TableLobbyServiceNotConnected::RequestTableCapped(const std::string& tableName,
                                                       const std::vector<std::string>& fieldNames, int maxLines,
                                                       bool onlinePlayersOnly) {
    (void)tableName;
    (void)fieldNames;
    (void)maxLines;
    (void)onlinePlayersOnly;
}

}  // namespace zp
