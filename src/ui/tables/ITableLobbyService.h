// What a table asks of the lobby: the plain and the capped table requests, their status, the lines of
// the last successful reply (already grouped into TableDataLine texts), and the disconnect a table
// asks for when its request times out. The lobby client implements it and the composition root
// installs it (TableBase::SetLobbyService); until then TableLobbyServiceNotConnected answers.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zp {

class ITableLobbyService {
public:
    enum class ERequestStatus : int { eNotConnected = 0, eInProgress = 1, eSuccess = 2, eFailed = 3 };

    // A capped reply: the three values in front of its lines, and its lines.
    struct CappedReply {
        int m_DeletedCompleteLineIndexStart = 0;
        int m_DeletedSizeInCompleteLines = 0;
        // Each received line's 0-based position in the full server table; none when the count was 0 or less.
        std::optional<std::vector<int>> m_TableLineNumberList;
        std::vector<std::string> m_Lines;
    };

    virtual ~ITableLobbyService() = default;

    // "GetTable" with the player's unique id, the table name and the field names joined by commas.
    virtual void RequestTable(const std::string& tableName, const std::vector<std::string>& fieldNames) = 0;
    // "GetTableCapped": as above plus the line cap and the online-only flag.
    virtual void RequestTableCapped(const std::string& tableName, const std::vector<std::string>& fieldNames,
                                    int maxLines, bool onlinePlayersOnly) = 0;
    virtual ERequestStatus GetRequestTableStatus() const = 0;
    virtual ERequestStatus GetRequestTableCappedStatus() const = 0;
    // The lines of the last successful plain request; an empty list for a table without lines.
    virtual std::vector<std::string> GetTableLines() const = 0;
    virtual CappedReply GetTableCappedReply() const = 0;
    // The network link's disconnect with reason eNetworkError and the text given.
    virtual void DisconnectOnTableTimeout(const std::string& reasonMsg) = 0;
};

}  // namespace zp
