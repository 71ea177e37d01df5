// The lobby component on the engine object (Engine::ms_NetworkLobby): the client side of the lobby
// server. Every lobby operation (accounts, display names, the name builder, competitions and tables,
// online status, match results, chain-server counts, textures) is a control message over the
// game-server link; the reply under the same type sets the request's status and results, which
// callers poll. It registers itself as the receiver of the control messages the links do not handle,
// starts the game-server connection once the server information is in, and runs its HTTP half: the
// statistics and crash-log uploads, the server-date request (routines of this component that look at
// their request once per frame for a bounded number of frames) and the asset-server download queue.
// Main thread only.
#pragma once

#include "app/utils/StatEventParameter.h"
#include "online/link/NetworkBase.h"
#include "online/http/AssetServerRequestInfo.h"
#include "platform/scene/Component.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zp {

class NetworkServerInfo;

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
    ~NetworkLobby() override;

    // The frame step: the asset downloads first, then the server information's automatic refresh
    // while the current link is fully connected, then the start of the game-server connection once
    // the server information has arrived (or the end of that wait when it failed).
    void Update() override;
    // Lets go of the links' control messages, so no link calls a lobby that is gone.
    void OnDestroy() override;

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

    // --- The lobby's requests over the game-server link ---
    // Each request sends its message over the current link (Engine::ms_NetworkBase) and sets its
    // status to ePending; the reply under the same type sets the final status and the results.
    using EServerRequestStatus = NetworkBase::EServerRequestStatus;
    enum class ELobbyErrorCodes {
        eNone = 0,
        eInitialisationError = 1,
        eServerVersionNumberTooOld = 2,
        eServerVersionNumberTooNew = 3,
        eCantGetValidServerInfo = 4,
        eAssetServerDowloadError = 5,
        eWWWError = 6,
        eTimeout = 7,
    };
    enum class EClientOnlineStatus {
        OffLine = 0,
        Online = 1,
        WaitingForCompetitionAnyone = 2,
        WaitingForCompetitionSpecificPlayer = 3,
        InGame = 4,
    };
    enum class EDisplayNameValidResult {
        eOk = 0,
        eUniqueIDInvalid = 1,
        ePasswordMismatch = 2,
        eDisplayNameMismatch = 3,
        eDisplayNameRejected = 4,
        eDisplayNameBlocked = 5,
    };
    // One player's entry in a table's online-status list.
    class ConnectedInfoForm {
    public:
        ConnectedInfoForm(std::string compName, int statusInt, std::string uniqueIDOther,
                          std::int64_t timeStatusChangedEpoch)
            : m_CompName(std::move(compName)),
              m_StatusInt(statusInt),
              m_UniqueIDOther(std::move(uniqueIDOther)),
              m_TimeStatusChangedEpoch(timeStatusChangedEpoch) {}
        const std::string& GetCompName() const { return m_CompName; }
        void SetCompName(std::string compName) { m_CompName = std::move(compName); }
        int GetStatusInt() const { return m_StatusInt; }
        void SetStatusInt(int statusInt) { m_StatusInt = statusInt; }
        const std::string& GetUniqueIDOther() const { return m_UniqueIDOther; }
        void SetUniqueIDOther(std::string uniqueIDOther) { m_UniqueIDOther = std::move(uniqueIDOther); }
        std::int64_t GetTimeStatusChangedEpoch() const { return m_TimeStatusChangedEpoch; }
        void SetTimeStatusChangedEpoch(std::int64_t epoch) { m_TimeStatusChangedEpoch = epoch; }

    private:
        std::string m_CompName;
        int m_StatusInt = 0;
        std::string m_UniqueIDOther;
        std::int64_t m_TimeStatusChangedEpoch = 0;
    };
    // The lobby's game name in its requests.
    static constexpr const char* d_ProductName = "pool";
    static constexpr std::size_t d_NumChainServerSlots = 10;
    using TextureLoadedCallback =
        std::function<void(const std::optional<std::string>&, const std::optional<std::vector<std::uint8_t>>&)>;

    // Registers itself with the links as the receiver of the control messages they do not handle,
    // and asks the server information for a fetch.
    void Start() override;
    // False (nothing changed) without an internet connection; else resets the requests and asks
    // for the server information; the connection is made by the frame step once it is in.
    bool StartLobbyServiceAndGameServer();
    void StopLobbyService();
    void ResetRequests();
    bool GetStartGameServerFlag() const { return m_StartGameServerFlag; }
    // A control message from a link that the link does not handle itself. The type must match a
    // reply type exactly; any other is ignored. A reply with fewer fields than its type reads, or
    // with a number field that is not a number, sets its request's status to eFailure (logged) and
    // keeps its results; a table reply whose cells do not make whole lines is refused the same way.
    void MessageInFromNetwork(const std::string& messageType, const std::vector<std::string>& fields,
                              const std::vector<std::uint8_t>& messageData);
    ELobbyErrorCodes GetErrorOneShot() { return std::exchange(m_ErrorCode, ELobbyErrorCodes::eNone); }
    const std::string& GetErrorText() const { return m_ErrorText; }
    void SetError(ELobbyErrorCodes eErrorCode, std::string errorText) {
        m_ErrorCode = eErrorCode;
        m_ErrorText = std::move(errorText);
    }

    // Accounts and identity.
    void CreateUniqueIDRequest();
    EServerRequestStatus CreateUniqueIDGetStatus() const { return m_CreateUniqueIDStatus; }
    const std::string& CreateUniqueIDGetUniqueIDReturned() const { return m_CreateUniqueIDReturned; }
    const std::string& CreateUniqueIDGetSaltReturned() const { return m_CreateUniqueIDSaltReturned; }
    void SetPasswordHash_Request(const std::string& uniqueID, const std::string& passwordHash);
    EServerRequestStatus SetPasswordHash_GetStatus() const { return m_SetPasswordHash_Status; }
    void SendUserInfo(const std::string& productName, const std::string& uniqueID, int rank);
    EServerRequestStatus SendUserInfoGetStatus() const { return m_SendUserInfoStatus; }
    void SendUserInfo_DisplayNameAcceptedCheck_Request_AchievementsPending_Request(
        const std::string& productName, const std::string& uniqueID, int rank, const std::string& achievementsCurrentCS);
    void AchievementsPending_Request(const std::string& productName, const std::string& uniqueID);
    EServerRequestStatus AchievementsPending_GetStatus() const { return m_AchievementsPending_Status; }
    const std::optional<std::vector<std::string>>& AchievementsPending_GetResults() const {
        return m_AchievementsPending_Results;
    }
    void SearchForUniqueIDRequest(const std::string& displayName, const std::string& passwordHash);
    EServerRequestStatus SearchForUniqueIDGetStatus() const { return m_SearchForUniqueIDStatus; }
    const std::string& SearchForUniqueIDFoundID() const { return m_SearchForUniqueIDFoundID; }
    const std::string& SearchForUniqueIDFoundSalt() const { return m_SearchForUniqueIDFoundSalt; }
    void UniqueIDRequestInfo(const std::string& uniqueID, const std::vector<std::string>& fields);
    EServerRequestStatus UniqueIDRequestStatus() const { return m_UniqueIDRequestStatus; }
    const std::optional<std::vector<std::string>>& UniqueIDRequestGet() const { return m_UniqueIDRequestResult; }
    void GetPIN_SendRequest(const std::string& uniqueID, const std::string& displayNameEncrypted,
                            const std::string& passwordHash);
    EServerRequestStatus GetPIN_GetStatus() const { return m_GetPIN_RequestStatus; }
    const std::string& GetPIN_GetPIN() const { return m_GetPIN_PIN; }
    void RestoreUniqueID(const std::string& productName, const std::string& uniqueIDNew,
                         const std::string& passwordHash, const std::string& displayNameForValidation,
                         const std::string& pin, const std::string& pinNewIfSuccessful,
                         bool deleteThisUniqueIDAfterRestore);
    EServerRequestStatus RestoreUniqueID_GetStatus() const { return m_RestoreUniqueID_Status; }
    const std::string& RestoreUniqueID_GetUniqueIDReturned() const { return m_RestoreUniqueID_UniqueID; }
    const std::string& RestoreUniqueID_GetPasswordHashReturned() const { return m_RestoreUniqueID_PasswordHash; }
    const std::string& RestoreUniqueID_GetPasswordSaltReturned() const { return m_RestoreUniqueID_PasswordSalt; }
    int RestoreUniqueID_GetRankReturned(std::string& achievementsAchievedCS) const {
        achievementsAchievedCS = m_RestoreUniqueID_AchievementsCS;
        return m_RestoreUniqueID_Rank;
    }
    void DeleteAccount(const std::string& productName, const std::string& uniqueID, const std::string& passwordHash,
                       const std::string& playerDisplayName);
    EServerRequestStatus DeleteAccount_GetStatus() const { return m_DeleteAccountStatus; }
    void StandardInfoRequest(const std::string& productName);
    EServerRequestStatus StandardInfoGetStatus() const { return m_StandardInfoGetStatus; }
    const std::string& StandardInfoGetDisclaimerText() const { return m_StandardInfoDisclaimerText; }
    const std::string& StandardInfoGetDisclaimerEMail() const { return m_StandardInfoDisclaimerEMail; }

    // Display names and the name builder.
    void DisplayNameValidRequest(const std::string& uniqueID, const std::string& displayName,
                                 const std::string& passwordHash);
    EServerRequestStatus DisplayNameValidGetStatus() const { return m_DisplayNameValidGetStatus; }
    EDisplayNameValidResult DisplayNameValidGet() const { return m_DisplayNameValidResult; }
    int DisplayNameValid_GetNumPeersConnectToServer() const { return m_DisplayNameValidNumPeers; }
    void SetDisplayName(const std::string& productName, const std::string& uniqueID, const std::string& displayName,
                        const std::string& passwordHash, bool changingDisplayName, bool requiresApproval,
                        const std::string& preApprovalDisplayName, const std::string& pin);
    EServerRequestStatus SetDisplayNameGetStatus() const { return m_SetDisplayNameStatus; }
    const std::string& SetDisplayNameGetDisplayNameReturned() const { return m_SetDisplayNameReturned; }
    void NameBuilder_CheckNameExists(const std::string& namePart1, const std::string& namePart2,
                                     const std::string& namePart3);
    EServerRequestStatus NameBuilder_CheckExists_GetStatus() const { return m_NameBuilder_CheckExists_Status; }
    void NameBuilder_RandomName_Request();
    EServerRequestStatus NameBuilder_RandomName_GetStatus() const { return m_NameBuilder_RandomName_Status; }
    // The three parts of the last random name (absent before one arrives).
    const std::array<std::optional<std::string>, 3>& NameBuilder_RandomName_GetName() const {
        return m_NameBuilder_RandomNameParts;
    }
    void NameBuilder_Add_Request(const std::string& namePart1, const std::string& namePart2,
                                 const std::string& namePart3, const std::string& namePart1Old,
                                 const std::string& namePart2Old, const std::string& namePart3Old);
    EServerRequestStatus NameBuilder_Add_GetStatus() const { return m_NameBuilder_Add_Status; }
    bool NameBuilder_Add_WasAddSuccessful() const { return m_NameBuilder_Add_Successful; }
    bool NameBuilder_Add_GetID(int& onlineNameID) const {
        onlineNameID = m_NameBuilder_Add_ID;
        return m_NameBuilder_Add_Successful;
    }
    void Buddy_GetHostName_Request(const std::string& productName, const std::string& id);
    EServerRequestStatus Buddy_GetHostName_GetRequestStatus_OneShot() {
        return std::exchange(m_Buddy_GetHostName_RequestStatus, EServerRequestStatus::eNotStarted);
    }
    const std::string& Buddy_GetHostName_NameReturned() const { return m_Buddy_GetHostName_NameReturned; }

    // Competitions and tables.
    void CompetitionAddToSpecifiedCompetition(const std::string& uniqueID, const std::string& displayName, int rank,
                                              const std::string& competitionName, int maxTableSize);
    EServerRequestStatus CompetitionAddGetStatus() const { return m_AddToCompetitionStatus; }
    void CompetitionInfoRequest(const std::string& compName, const std::string& uniqueID);
    EServerRequestStatus CompetitionInfoRequest_GetStatus() const { return m_CompetitionInfoRequest_Status; }
    int CompetitionInfoRequest_GetPoints() const { return m_CompetitionInfo_Points; }
    int CompetitionInfoRequest_GetPosition() const { return m_CompetitionInfo_Position; }
    int CompetitionInfoRequest_GetNumEntrants() const { return m_CompetitionInfo_NumEntrants; }
    int CompetitionInfoRequest_GetNumPlayed() const { return m_CompetitionInfo_NumPlayed; }
    std::uint64_t CompetitionInfoRequest_GetServerTimeEpochInSeconds() const { return m_CompetitionInfo_ServerTime; }
    float CompetitionInfoRequest_GetTimeSinceStartWhenServerTimeRead() const {
        return m_CompetitionInfo_TimeSinceStartWhenRead;
    }
    void CompetitionsJoinedRequest(const std::string& productName, const std::string& uniqueID);
    EServerRequestStatus CompetitionsJoinedRequestStatus() const { return m_CompetitionsJoinedStatus; }
    const std::optional<std::vector<std::string>>& CompetitionsJoinedGetList() const { return m_CompetitionsJoined; }
    void UpdateLeagueTable(const std::string& competitionName, const std::string& uniqueID, int points,
                           int proRatingBPI1000);
    EServerRequestStatus UpdateLeagueTableGetStatus() const { return m_UpdateLeagueTableStatus; }
    void RequestTable(const std::string& sTableName, const std::vector<std::string>& fields);
    EServerRequestStatus RequestTableStatus() const { return m_TableRequestedStatus; }
    const std::optional<std::vector<std::string>>& RequestTableGet() const { return m_TableLines; }
    void RequestTableCapped(const std::string& sTableName, const std::vector<std::string>& fields, int maxTableLines,
                            bool onlineOnly);
    EServerRequestStatus RequestTableCapped_Status() const { return m_TableRequestedCapped_Status; }
    const std::optional<std::vector<std::string>>& RequestTableCapped_Get(int& deletedCompleteLineIndexStart,
                                                                           int& deletedSizeInCompleteLines,
                                                                           std::vector<int>& tableLineNumbers) const {
        deletedCompleteLineIndexStart = m_TableCapped_DeletedStart;
        deletedSizeInCompleteLines = m_TableCapped_DeletedSize;
        tableLineNumbers = m_TableCapped_LineNumbers;
        return m_TableCappedLines;
    }
    void TableSizeRequest(const std::string& tableName);
    EServerRequestStatus TableSizeRequestStatus() const { return m_TableSizeRequestedStatus; }
    int TableSizeRequestGet() const { return m_TableSize; }
    void OnlineStatusListForAllPlayersInTableRequest(const std::string& sTableName);
    bool OnlineStatusListForAllPlayersInTableHasArrived() const { return m_OnlineStatusListForTableArrivedFlag; }
    const std::optional<std::map<std::string, ConnectedInfoForm>>& OnlineStatusListForAllPlayersInTableGet() const {
        return m_OnlineStatusList;
    }
    EClientOnlineStatus OnlineStatusForAllPlayersInTableGetForUniqueID(const std::string& uniqueID) const;
    std::int64_t OnlineStatusForAllPlayersInTableGetStatusChangedTimeEpoch(const std::string& uniqueID) const;
    std::optional<std::string> OnlineStatusForAllPlayersInTableGetUniqueIDOther(const std::string& uniqueID) const;
    std::optional<std::string> OnlineStatusForAllPlayersInTableGetCompetitionNameCurrentlyPlaying(
        const std::string& uniqueID) const;

    // Match end, chain servers and textures.
    void GameOver_Send(const std::vector<std::string>& parameters);
    bool GameOver_GetSuccess() const;
    EServerRequestStatus GameOver_GetStatus(bool checkTheChainServerFlag) const {
        return checkTheChainServerFlag ? m_GameOver_RequestStatus_ChainServer : m_GameOver_RequestStatus_MainServer;
    }
    void ConnectEnd_Send(NetworkBase::EDisconnectReasons disconnectReason);
    EServerRequestStatus ConnectEnd_GetStatus() const { return m_ConnectEnd_RequestStatus; }
    void Get_ChainServer_NumConnected(NetworkBase& networkBase, int serverIndex);
    EServerRequestStatus Get_ChainServer_NumConnected_Status(int serverIndex) const;
    int Get_ChainServer_NumConnected_GetNumConnected(int serverIndex) const;
    int Get_ChainServer_NumConnected_GetRoundTripTime(int serverIndex) const;
    void RequestDLCTexture(const std::string& sTextureName, TextureLoadedCallback textureLoadedCallback);
    bool RequestDLCTextureLoadFinished();
    void RequestDLCRemoveFromQueue(const std::string& textureName);
    // The lobby carries no chat.
    std::optional<std::string> GetNextReceivedChatMessage() const { return std::nullopt; }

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
    friend struct NetworkLobbyReplies;
    // Connects the game-server link (Engine::ms_NetworkZanth) to the address the information holds.
    static void ConnectToGameServer(const NetworkServerInfo& serverInfo);
    // The crash logger's table-request event, when that tracking is switched on.
    static void TrackTableRequestStatus(const char* text);
    // A request of the lobby over the current link: the message type, then its fields.
    static bool SendToGameServer(const std::vector<std::string>& message);
    // The lobby whose MessageInFromNetwork the links call (the one last started), so that another
    // copy going away leaves it registered.
    static NetworkLobby* ms_MessageSinkOwner;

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

    // The lobby requests' statuses and results.
    bool m_StartGameServerFlag = false;
    ELobbyErrorCodes m_ErrorCode = ELobbyErrorCodes::eNone;
    std::string m_ErrorText;
    EServerRequestStatus m_CreateUniqueIDStatus = EServerRequestStatus::eNotStarted;
    std::string m_CreateUniqueIDReturned;
    std::string m_CreateUniqueIDSaltReturned;
    EServerRequestStatus m_SetPasswordHash_Status = EServerRequestStatus::eNotStarted;
    EServerRequestStatus m_SendUserInfoStatus = EServerRequestStatus::eNotStarted;
    EServerRequestStatus m_AchievementsPending_Status = EServerRequestStatus::eNotStarted;
    std::optional<std::vector<std::string>> m_AchievementsPending_Results;
    EServerRequestStatus m_SearchForUniqueIDStatus = EServerRequestStatus::eNotStarted;
    std::string m_SearchForUniqueIDFoundID;
    std::string m_SearchForUniqueIDFoundSalt;
    EServerRequestStatus m_UniqueIDRequestStatus = EServerRequestStatus::eNotStarted;
    std::optional<std::vector<std::string>> m_UniqueIDRequestResult;
    EServerRequestStatus m_GetPIN_RequestStatus = EServerRequestStatus::eNotStarted;
    std::string m_GetPIN_PIN;
    EServerRequestStatus m_RestoreUniqueID_Status = EServerRequestStatus::eNotStarted;
    std::string m_RestoreUniqueID_UniqueID;
    std::string m_RestoreUniqueID_PasswordHash;
    std::string m_RestoreUniqueID_PasswordSalt;
    int m_RestoreUniqueID_Rank = 0;
    std::string m_RestoreUniqueID_AchievementsCS;
    EServerRequestStatus m_DeleteAccountStatus = EServerRequestStatus::eNotStarted;
    EServerRequestStatus m_StandardInfoGetStatus = EServerRequestStatus::eNotStarted;
    std::string m_StandardInfoDisclaimerText;
    std::string m_StandardInfoDisclaimerEMail;
    EServerRequestStatus m_DisplayNameValidGetStatus = EServerRequestStatus::eNotStarted;
    EDisplayNameValidResult m_DisplayNameValidResult = EDisplayNameValidResult::eOk;
    int m_DisplayNameValidNumPeers = 0;
    EServerRequestStatus m_SetDisplayNameStatus = EServerRequestStatus::eNotStarted;
    std::string m_SetDisplayNameReturned;
    EServerRequestStatus m_NameBuilder_CheckExists_Status = EServerRequestStatus::eNotStarted;
    EServerRequestStatus m_NameBuilder_RandomName_Status = EServerRequestStatus::eNotStarted;
    std::array<std::optional<std::string>, 3> m_NameBuilder_RandomNameParts;
    EServerRequestStatus m_NameBuilder_Add_Status = EServerRequestStatus::eNotStarted;
    bool m_NameBuilder_Add_Successful = false;
    int m_NameBuilder_Add_ID = 0;
    EServerRequestStatus m_Buddy_GetHostName_RequestStatus = EServerRequestStatus::eNotStarted;
    std::string m_Buddy_GetHostName_NameReturned;
    EServerRequestStatus m_AddToCompetitionStatus = EServerRequestStatus::eNotStarted;
    EServerRequestStatus m_CompetitionInfoRequest_Status = EServerRequestStatus::eNotStarted;
    int m_CompetitionInfo_Points = 0;
    int m_CompetitionInfo_Position = 0;
    int m_CompetitionInfo_NumEntrants = 0;
    int m_CompetitionInfo_NumPlayed = 0;
    std::uint64_t m_CompetitionInfo_ServerTime = 0;
    float m_CompetitionInfo_TimeSinceStartWhenRead = 0.0f;
    EServerRequestStatus m_CompetitionsJoinedStatus = EServerRequestStatus::eNotStarted;
    std::optional<std::vector<std::string>> m_CompetitionsJoined;
    EServerRequestStatus m_UpdateLeagueTableStatus = EServerRequestStatus::eNotStarted;
    EServerRequestStatus m_TableRequestedStatus = EServerRequestStatus::eNotStarted;
    std::optional<std::vector<std::string>> m_TableLines;
    std::size_t m_TableRequestedFieldCount = 1;
    EServerRequestStatus m_TableRequestedCapped_Status = EServerRequestStatus::eNotStarted;
    std::optional<std::vector<std::string>> m_TableCappedLines;
    std::size_t m_TableCappedRequestedFieldCount = 1;
    int m_TableCapped_DeletedStart = 0;
    int m_TableCapped_DeletedSize = 0;
    std::vector<int> m_TableCapped_LineNumbers;
    EServerRequestStatus m_TableSizeRequestedStatus = EServerRequestStatus::eNotStarted;
    int m_TableSize = 0;
    bool m_OnlineStatusListForTableArrivedFlag = false;
    std::optional<std::map<std::string, ConnectedInfoForm>> m_OnlineStatusList;
    EServerRequestStatus m_GameOver_RequestStatus_ChainServer = EServerRequestStatus::eNotStarted;
    EServerRequestStatus m_GameOver_RequestStatus_MainServer = EServerRequestStatus::eNotStarted;
    EServerRequestStatus m_ConnectEnd_RequestStatus = EServerRequestStatus::eNotStarted;
    std::array<EServerRequestStatus, d_NumChainServerSlots> m_Get_ChainServer_NumConnected_RequestStatus{};
    std::array<int, d_NumChainServerSlots> m_Get_ChainServer_NumConnected{};
    std::array<int, d_NumChainServerSlots> m_Get_ChainServer_RoundTripTime{};
    std::vector<std::string> m_DLCTexturesRequested;
    TextureLoadedCallback m_DLCTextureLoadedCallback;
    float m_DLCTextureDeadline = 0.0f;
};

}  // namespace zp
