// The server-information fetcher (Engine::ms_NetworkServerInfo, made by the root object and
// processed once per frame). Built so far: the construction values and the per-frame step. There
// is no HTTP client yet, so no fetch is ever started: the state stays eNone and the game server
// counts as offline. The online issue completes the requests, retries and the reply's reading.
#pragma once

#include <limits>
#include <string>
#include <vector>

namespace zp {

class NetworkServerInfo {
public:
    enum class EServerInfoRequestState {
        eNone = 0,
        eWaitingForData = 1,
        eWaitingForRetry = 2,
        eFailed = 3,
        eSuccess = 4
    };
    enum class EGameServerOnlineStatus { OffLine = 0, Online = 1 };

    NetworkServerInfo() = default;

    void Process() {}
    EServerInfoRequestState GetRequestStatus() const { return m_eServerInfoRequestState; }
    bool RequestInProgress() const {
        return m_eServerInfoRequestState == EServerInfoRequestState::eWaitingForData ||
               m_eServerInfoRequestState == EServerInfoRequestState::eWaitingForRetry;
    }
    bool IsServerOnline() const { return m_InfoStatus == EGameServerOnlineStatus::Online; }
    int GetVersion() const { return m_InfoServerVersion; }

    int m_InfoServerVersion = 0;

private:
    EServerInfoRequestState m_eServerInfoRequestState = EServerInfoRequestState::eNone;
    float m_ServerInfoRefreshTime = std::numeric_limits<float>::lowest();
    EGameServerOnlineStatus m_InfoStatus = EGameServerOnlineStatus::OffLine;
};

}  // namespace zp
