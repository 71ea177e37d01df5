// The server-information fetcher (Engine::ms_NetworkServerInfo, made by the root object and processed
// once per frame by its service step): fetches the enciphered server-information page from the two web
// servers in turn, with a 10 s time-out, a 5 s retry gap and at most 9 attempts, and keeps what the
// online side needs: the game and chain servers, the protocol version, the online switch with its
// maintenance list, the statistics switch and the computer-opponent switch. Main thread only.
#pragma once

#include "online/http/NetworkWebRequest.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
    enum class EServerInfoErrorCodes {
        eNone = 0,
        eInitialisationError = 1,
        eServerVersionNumberTooOld = 2,
        eServerVersionNumberTooNew = 3,
        eCantGetValidServerInfo = 4,
        eAssetServerDowloadError = 5,
        eWWWError = 6,
        eTimeout = 7,
    };
    enum class EGameServerOnlineStatus { OffLine = 0, Online = 1 };
    // What the main menu's online entry can say of the servers, as the information stands.
    enum class EMainMenuServerStates {
        eNotFetched = 0,
        eFetching = 1,
        // The game server takes this player: going online may start.
        eAvailable = 2,
        // The server is offline for maintenance and this player is not let in.
        eMaintenance = 3,
        // The server reported this game's version as too old: the upgrade screen.
        eGameVersionTooOld = 4,
        // No usable information: no answer, a damaged one, or a server older than this game takes.
        eNoServer = 5,
    };

    static constexpr float d_ServerInfoAutoRefreshTimeGapInSeconds = 600.0f;
    static constexpr float d_ServerInfoRefetchTimeGapInSecondsMin = 60.0f;
    static constexpr float d_RequestTimeoutInSeconds = 10.0f;
    static constexpr float d_RetryGapInSeconds = 5.0f;
    static constexpr int d_FailedAttemptLimit = 8;
    static constexpr int d_RandomStringLength = 8;
    // Replies are small; anything longer is refused before it is deciphered.
    static constexpr std::size_t d_MaxReplyLength = 4096;
    static constexpr std::size_t d_MaxListEntries = 64;

    NetworkServerInfo() = default;

    void TriggerRequest();
    bool RequestInProgress() const {
        return m_eServerInfoRequestState == EServerInfoRequestState::eWaitingForData ||
               m_eServerInfoRequestState == EServerInfoRequestState::eWaitingForRetry;
    }
    void Process();
    void ProcessAutoRefresh();
    EServerInfoRequestState GetRequestStatus() const { return m_eServerInfoRequestState; }
    EServerInfoErrorCodes GetError() const { return m_ErrorCode; }
    const std::string& GetErrorText() const { return m_ErrorText; }
    void SetError(EServerInfoErrorCodes eErrorCode, std::string errorText);

    // True when the game server is online; while it is not, only for a player with a display name
    // whose unique id is on the maintenance list (a display name alone lets nobody in).
    bool IsServerOnline(std::string_view displayNameForAdminCheck,
                        std::string_view uniqueIDForAdminCheck) const;

    // The main menu's verdict for a player with this display name and unique id (the maintenance
    // list is checked by the id); the front end reads it when the online button is pressed.
    EMainMenuServerStates GetMainMenuServerState(std::string_view displayName,
                                                 std::string_view uniqueID) const;
    // The message the main menu shows for a state ("#" breaks a line); empty for the states that
    // show none (eNotFetched, eFetching, eAvailable).
    static const char* GetMainMenuMessage(EMainMenuServerStates state);
    static const char* GetMainMenuServerStateName(EMainMenuServerStates state);

    const std::string& GetGameServerIP() const { return m_GameServerIP; }
    int GetGameServerPort() const { return m_GameServerPort; }
    // Nothing when the list is missing or empty.
    const std::vector<std::string>* GetChainServerIPs() const {
        return m_ChainServerIPs.empty() ? nullptr : &m_ChainServerIPs;
    }
    int GetChainServerPort() const { return m_ChainServerPort; }
    int GetVersion() const { return m_InfoServerVersion; }
    bool GetVirtualCPUOpponentsEnabled() const { return m_VirtualCPUOpponentsEnabledFlag; }
    const std::vector<std::string>& GetAdminUniqueIDs() const { return m_InfoUniqueIDOfAdmins; }
    EGameServerOnlineStatus GetOnlineStatus() const { return m_InfoStatus; }
    int GetFetchRetryCnt() const { return m_FetchRetryCnt; }
    const NetworkWebRequest* GetWebRequest() const { return m_ServerInfoWebRequest.get(); }

    int m_InfoServerVersion = 0;

    enum class EReadResult { eAccepted, eNotAccepted, eFailed };
    // Reads the text of a finished request that carried randomString, as Process does: a reply that
    // deciphers and parses whole is applied (eAccepted); a damaged one changes nothing (eNotAccepted,
    // worth a retry); a version or game-name verdict sets the error and fails the fetch (eFailed).
    EReadResult ReadReplyText(std::string text, std::string_view randomString);

private:
    // The fields of one accepted reply, applied only when the whole reply has been read.
    struct Reply {
        std::optional<bool> m_VirtualCPUOpponents;
        EGameServerOnlineStatus m_Status = EGameServerOnlineStatus::OffLine;
        std::vector<std::string> m_Admins;
        int m_Version = 0;
        bool m_StatsEnabled = false;
        std::string m_GameServerIP;
        int m_GameServerPort = 0;
        std::vector<std::string> m_ChainServerIPs;
        int m_ChainServerPort = 0;
    };

    void StartRequest();
    EReadResult ReadReply();
    EReadResult ParseReply(std::string_view text, Reply& reply);
    void ReleaseRequest();

    EServerInfoRequestState m_eServerInfoRequestState = EServerInfoRequestState::eNone;
    float m_ServerInfoRefreshTime = std::numeric_limits<float>::lowest();
    float m_RequestTimeoutTime = 0.0f;
    int m_FetchRetryCnt = 0;
    float m_NextRetryTime = 0.0f;
    std::unique_ptr<NetworkWebRequest> m_ServerInfoWebRequest;
    std::string m_ServerInfoWWWRequestRandomString;
    std::string m_GameServerIP;
    int m_GameServerPort = 0;
    std::vector<std::string> m_ChainServerIPs;
    int m_ChainServerPort = 0;
    EGameServerOnlineStatus m_InfoStatus = EGameServerOnlineStatus::OffLine;
    std::vector<std::string> m_InfoUniqueIDOfAdmins;
    bool m_VirtualCPUOpponentsEnabledFlag = false;
    EServerInfoErrorCodes m_ErrorCode = EServerInfoErrorCodes::eNone;
    std::string m_ErrorText;
};

}  // namespace zp
