// One download from the asset server: picks one of the two web servers in turn, fetches the file,
// checks its header and digest, deciphers the payload and hands the bytes to the requester, retrying
// on the other server when anything fails. Owned by the lobby's download queue (NetworkLobby), which
// steps it once per frame; main thread only.
#pragma once

#include "online/http/NetworkWebRequest.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class AssetServerRequestInfo {
public:
    enum class EAssetType { eTexture = 0, eData = 1, eMovie = 2 };
    enum class EServers { eZanthCom = 0, eZanthCoUk = 1 };
    enum class EProcessDataReturnCodes { eWaitingForData = 0, eError = 1, eFileLocked = 2, eSuccess = 3 };
    enum class ERequestStates {
        eInactive = 0,
        eWaitingForData = 1,
        eHandlingError = 2,
        eHandlingAbortedFetch = 3,
        eHandlingLockedFile = 4,
        eWaitingForRetry = 5,
    };

    // Path, file name, the plain bytes (nothing on failure) and the group name.
    using RequestDoneCallback =
        std::function<void(const std::string& serverPath, const std::string& serverFilename,
                           const std::optional<std::vector<uint8_t>>& bytes, const std::string& groupName)>;

    static constexpr int d_NumRetryAttempts = 8;
    static constexpr float d_FetchTimeoutInSeconds = 10.0f;
    static constexpr float d_RetryGapInSeconds = 1.0f;
    static constexpr float d_LockedRetryGapInSeconds = 10.0f;
    static constexpr const char* d_LockedAnswer = "LOCKED";
    // Settings holding the payload key and the digest constant (16 characters each), with the values
    // used when the settings file has none; both must match the files on the asset server.
    static constexpr const char* d_Setting_AssetEncryptionKey = "keys.assetEncryptionKey";
    static constexpr std::string_view d_AssetEncryptionKeyDefault = "zpAssetKeyLoc016";
    static constexpr const char* d_Setting_AssetHashKey = "keys.assetHashKey";
    static constexpr std::string_view d_AssetHashKeyDefault = "zpAssetHashLoc16";

    AssetServerRequestInfo(std::string_view gameName, std::string serverPath, std::string serverFilename,
                           EAssetType assetType, RequestDoneCallback callback, bool checkLockFile,
                           std::string groupName);
    AssetServerRequestInfo(const AssetServerRequestInfo&) = delete;
    AssetServerRequestInfo& operator=(const AssetServerRequestInfo&) = delete;

    // One step; true when the request has finished (its callback has been called).
    bool Process();
    // Ends the request without a callback.
    void Cancel();
    EServers GetNextServerToUse();

    EAssetType GetAssetType() const { return m_AssetType; }
    void SetAssetType(EAssetType assetType) { m_AssetType = assetType; }
    ERequestStates GetRequestState() const { return m_eRequestState; }
    int GetFetchRetryCnt() const { return m_FetchRetryCnt; }
    const std::string& GetUrl() const { return m_Url; }
    // Why the last try failed, in words (empty while none has): kept across the retries, so a caller
    // that gives up waiting can still say what went wrong.
    const std::string& GetLastFailure() const { return m_LastFailure; }

    // Names that may reach a server address or a cache: letters, digits, "_" and "-" (a path may hold
    // several such parts joined by "/").
    static bool IsValidFileName(std::string_view name);
    static bool IsValidServerPath(std::string_view path);
    // The base address of a server (a setting; empty when unset).
    static std::string GetServerBaseUrl(EServers server);
    static std::string GetAssetEncryptionKey();
    static std::string GetAssetHashKey();
    // The plain bytes of a downloaded asset file: its header and digest checked under the hash key,
    // its payload deciphered with the asset key. Nothing for a damaged or foreign file.
    static std::optional<std::vector<uint8_t>> ReadBody(std::span<const uint8_t> body,
                                                        std::string* reason = nullptr);
    static void ResetServerRotation() { ms_ServerToTryFirst = 0; }

private:
    void StartFetch();
    EProcessDataReturnCodes ProcessData();
    EProcessDataReturnCodes Failed(std::string reason);
    // The reason an answer with an error status or no answer at all failed.
    static std::string DescribeFailedAnswer(long statusCode, const std::string& error);
    // The address for the next fetch, or nothing when it would leave the configured servers.
    std::optional<std::string> BuildUrl(EServers server) const;
    void CallBack(const std::optional<std::vector<uint8_t>>& bytes);

    static int ms_ServerToTryFirst;
    static constexpr std::array<EServers, 6> d_ServerList = {EServers::eZanthCom, EServers::eZanthCoUk,
                                                             EServers::eZanthCom, EServers::eZanthCoUk,
                                                             EServers::eZanthCom, EServers::eZanthCoUk};

    EAssetType m_AssetType;
    RequestDoneCallback m_RequestDoneCallback;
    std::unique_ptr<NetworkWebRequest> m_NetworkWebRequest;
    std::string m_ServerGameName;
    std::string m_ServerPath;
    std::string m_ServerFilename;
    std::string m_ServerGroupName;
    bool m_ServerCheckLockFile;
    ERequestStates m_eRequestState = ERequestStates::eInactive;
    int m_ServerToUseCnt = 0;
    int m_NumRetryAttempts = d_NumRetryAttempts;
    int m_FetchRetryCnt = 0;
    float m_FetchTimeoutTime = 0.0f;
    float m_FetchNextRetryTime = 0.0f;
    std::string m_Url;
    std::string m_LastFailure;
    // The names or the address were refused: the first step reports failure without any fetch.
    bool m_Refused = false;
};

}  // namespace zp
