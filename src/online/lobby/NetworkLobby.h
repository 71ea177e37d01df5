// The lobby component on the engine object (Engine::ms_NetworkLobby). Built so far: its HTTP half,
// the statistics and crash-log uploads with their enciphered query, the server-date request and the
// asset-server download queue, which its per-frame step advances. Each upload or date request runs as
// a routine of this component that looks at its request once per frame for a bounded number of frames.
// Of the lobby requests over the game-server link, so far the display-name moderation ones and the
// waiting-player message the server pushes; the others come with the link's dispatch. Main thread only.
#pragma once

#include "app/utils/StatEventParameter.h"
#include "online/http/AssetServerRequestInfo.h"
#include "platform/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zp {

class NetworkLobby : public CloneableComponent<NetworkLobby> {
public:
    using EventParameter = StatEventParameter;
    using StatSendCallback = zp::StatSendCallback;
    // The text the crash-log page returned, or nothing when the upload failed.
    using CrashLogCallback = std::function<void(const std::optional<std::string>&)>;

    enum class EGetDateFromServer_FetchStatus {
        eNoInternet = 0,
        eInProgress = 1,
        eError = 2,
        eTimedOut = 3,
        eSuccess = 4
    };
    enum class ECrashLogErrors { eOk = 0, eNoInternet = 1 };

    struct Date {
        int m_Year = 0;
        int m_Month = 0;
        int m_Day = 0;
        bool operator==(const Date&) const = default;
    };

    static constexpr int d_StatsWaitFrames = 120;
    static constexpr int d_CrashLogWaitFrames = 600;
    static constexpr int d_GetDateWaitFrames = 600;
    static constexpr int d_QueryRandomLength = 16;

    NetworkLobby() = default;
    NetworkLobby(const NetworkLobby& other) : CloneableComponent<NetworkLobby>(other) {}

    // Steps the asset downloads first, as the lobby's frame step begins.
    void Update() override { AssetServerProcess(); }

    // Does nothing (no request, no callback) when the instantaneous internet check fails; otherwise
    // starts the upload of the event text. The callback hears true only when the page answered
    // without an error; any error or time-out is false, so the caller keeps the event.
    void StatsSendHttp(const std::string& eventName, const std::vector<EventParameter>* parameters,
                       StatSendCallback sentCallback);
    // eNoInternet when the instantaneous internet check fails; otherwise starts the upload.
    ECrashLogErrors CrashLogSendHttp(const std::string& crashLogStr, CrashLogCallback sentCallback);
    void GetDateFromWebServer_Request();
    EGetDateFromServer_FetchStatus GetDateFromWebServer_GetFetchStatus() const {
        return m_GetDateFromWebServer_FetchStatus;
    }
    // The fetched date; read it only when the status is eSuccess.
    const std::optional<Date>& GetDateFromServer_GetDate() const { return m_DateFromServer; }

    // The event text: the name, "$" + name + ":" + value per parameter, then "$Ver:" and the
    // version number.
    static std::string BuildStatEventString(const std::string& eventName,
                                            const std::vector<EventParameter>* parameters);
    // "?rstr=" + rstr + "&data=" + esc(enc(rstr)) + "&data1=" + esc(enc(payload)), each enciphering with
    // the key and its own random vector; nothing when the key is not usable.
    static std::optional<std::string> BuildEncryptedRequestQuery(const std::string& payload,
                                                                 const std::string& key);
    // A body "year-month-day" of a real date, deciphered with the key; nothing otherwise.
    static std::optional<Date> ParseServerDate(const std::string& body, const std::string& key);

    // --- Asset-server downloads ---
    // Queues a download under the key path + "/" + file name, unless that key is already queued.
    void AssetServerRequestData(const std::string& gameName, const std::string& serverPath,
                                const std::string& serverFilename,
                                AssetServerRequestInfo::EAssetType assetType,
                                AssetServerRequestInfo::RequestDoneCallback callback, bool checkLockFile,
                                const std::string& groupName);
    int AssetServerGetNumPending() const { return static_cast<int>(m_AssetRequests.size()); }
    int AssetServerGetNumPending(AssetServerRequestInfo::EAssetType assetType) const;
    void AssetServerCancelDataRequest(const std::string& gameName, const std::string& serverPath,
                                      const std::string& serverFilename);
    // Why the queued download's last try failed (empty when none has, or nothing is queued under
    // that key). A request stays queued while its completion callback runs, so the callback can ask.
    std::string AssetServerGetLastFailure(const std::string& serverPath,
                                          const std::string& serverFilename) const;
    // Steps every queued download once and drops those that finished.
    void AssetServerProcess();

    int GetNumStatsUploadsStarted() const { return m_NumStatsUploadsStarted; }

    // --- Display-name moderation over the game-server link ---
    // Each sends its request ("DisplayNameApprove", "DisplayNameReject", "DisplayNameBlock", then
    // the unique id and password hash) over the current link (Engine::ms_NetworkBase); no reply is
    // handled. The server honours them only for its test-bot accounts. False when there is no link
    // or the link could not send.
    bool DisplayName_Approve(const std::string& uniqueID, const std::string& passwordHash);
    bool DisplayName_Reject(const std::string& uniqueID, const std::string& passwordHash);
    bool DisplayName_Block(const std::string& uniqueID, const std::string& passwordHash);

    // --- The waiting-player message the server pushes to a test bot ---
    // Its fields: competition name, the unique id to change to, its password hash, its password
    // salt, its display name (enciphered with the display-name key) and its rank.
    static constexpr std::size_t d_PlayerWaitingFieldCount = 6;
    // Called by the lobby's dispatch with the message's fields. A message with too few fields or a
    // rank that is not an integer is not kept (false, logged).
    bool PlayerWaiting_Received(std::vector<std::string> fields);
    // Forgets the last message.
    void PlayerWaiting_Start() { m_PlayerWaiting.reset(); }
    bool PlayerWaiting_HasArrived() const { return m_PlayerWaiting.has_value(); }
    const std::optional<std::vector<std::string>>& PlayerWaiting_GetMessages() const { return m_PlayerWaiting; }
    // The competition name; nothing before a message has arrived.
    std::optional<std::string> PlayerWaiting_GetCompName() const;
    // The unique id, with the rest of the identity; nothing before a message has arrived.
    std::optional<std::string> PlayerWaiting_GetUniqueIDToChangeTo(std::string& passwordHash, std::string& passwordSalt,
                                                                   std::string& displaynameEncrypted, int& rank) const;

private:
    Routine StatsSendRoutine(std::string statEventString, StatSendCallback sentCallback);
    Routine CrashLogSendRoutine(std::string crashLogStr, CrashLogCallback sentCallback);
    Routine GetDateFromWebServerRoutine();
    // A request of the lobby over the current link: the message type, then its fields.
    static bool SendToGameServer(const std::vector<std::string>& message);

    int m_NumStatsUploadsStarted = 0;
    std::optional<Date> m_DateFromServer;
    EGetDateFromServer_FetchStatus m_GetDateFromWebServer_FetchStatus =
        EGetDateFromServer_FetchStatus::eNoInternet;
    // Counts date requests so that a routine overtaken by a newer request leaves the status alone.
    int m_GetDateRequestNumber = 0;
    std::map<std::string, std::unique_ptr<AssetServerRequestInfo>> m_AssetRequests;
    bool m_AssetProcessing = false;
    std::set<std::string> m_AssetCancelledWhileProcessing;
    std::optional<std::vector<std::string>> m_PlayerWaiting;
};

}  // namespace zp
