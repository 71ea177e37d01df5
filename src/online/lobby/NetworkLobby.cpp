/*
 * Drives the lobby's connection start, its HTTP requests and its download queue, and keeps the
 * last waiting-player message. Start registers this object for the links' control messages, and
 * StartLobbyServiceAndGameServer sets a flag that Update acts on once the server information has
 * arrived. Uploads and the date request run as routines that wait frame by frame for a limited
 * time, then report through a callback or a polled status. Downloads are stepped from Update, and
 * their callbacks may change the queue during that step.
 */
#include "online/lobby/NetworkLobby.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "online/http/NetworkServerInfo.h"
#include "online/http/NetworkWebRequest.h"
#include "online/http/ZanthServerLib.h"
#include "online/link/NetworkBase.h"
#include "online/link/NetworkZanth.h"
#include "platform/log/Log.h"
#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"
#include "platform/routines/RoutineWaits.h"
#include "profile/device/CrashLogger.h"

#include <vector>

namespace zp {
namespace {

// Makes a fresh random vector as long as the key for each call, so the same text enciphers
// differently each time. Base64 can contain '+', '/' and '=', which have meaning in a query, hence
// the escaping. Fails if either the vector or the cipher cannot be made.
std::optional<std::string> Encipher(const std::string& text, const std::string& key) {
    const std::optional<std::string> iv =
        ZanthUtils::GetRandomAlphanumericString(static_cast<int>(key.size()));
    if (!iv) {
        return std::nullopt;
    }
    std::optional<std::string> cipher = ZanthServerLib::EncryptDecrypt::EncryptBase64(text, key, *iv);
    if (!cipher) {
        return std::nullopt;
    }
    return NetworkWebRequest::EscapeURL(*cipher);
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not, because a century counts only when it
// divides by 400.
bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table directly; ParseServerDate checks that
// first.
int DaysInMonth(int year, int month) {
    static constexpr int d_Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : d_Days[month - 1];
}

}  // namespace

NetworkLobby* NetworkLobby::ms_MessageSinkOwner = nullptr;

// --- Life cycle ---

NetworkLobby::~NetworkLobby() { OnDestroy(); }

void NetworkLobby::Start() {
    // The lobby started last takes over the sink. An earlier one then no longer matches the owner,
    // and its OnDestroy leaves this registration alone.
    ms_MessageSinkOwner = this;
    // The sink holds a bare this, so it has to be removed before this object goes away; OnDestroy
    // does that, and the destructor calls it too.
    NetworkBase::SetLobbyMessageSink(
        [this](const std::string& type, const std::vector<std::string>& fields, const std::vector<std::uint8_t>& data) {
            MessageInFromNetwork(type, fields, data);
        });
    m_ErrorCode = ELobbyErrorCodes::eNone;
    m_NameBuilder_RandomNameParts = {};
    m_DLCTexturesRequested.clear();
    m_OnlineStatusList.reset();
    if (Engine::ms_NetworkServerInfo) {
        Engine::ms_NetworkServerInfo->TriggerRequest();
    }
}

// Can run twice, once as a component call and once from the destructor: the first run clears the
// owner, so the second does nothing.
void NetworkLobby::OnDestroy() {
    if (ms_MessageSinkOwner == this) {
        NetworkBase::SetLobbyMessageSink(nullptr);
        ms_MessageSinkOwner = nullptr;
    }
}

bool NetworkLobby::StartLobbyServiceAndGameServer() {
    if (!Engine::IsThereAnInternetConnection(Engine::EInternetConnectedCheckMode::eAllowShortInterruptions)) {
        Log::Info("NetworkLobby: lobby service not started: no internet connection");
        return false;
    }
    ResetRequests();
    m_DLCTexturesRequested.clear();
    m_OnlineStatusList.reset();
    // Makes Update watch the request status. With no server information object the flag simply
    // stays set until one exists or the service is stopped.
    m_StartGameServerFlag = true;
    m_ErrorCode = ELobbyErrorCodes::eNone;
    if (Engine::ms_NetworkServerInfo) {
        Engine::ms_NetworkServerInfo->TriggerRequest();
    }
    Log::Info("NetworkLobby: lobby service started; the game server is connected once the server information is in");
    return true;
}

// Ends the wait for the server information and resets the request statuses. A link already
// connecting or connected, running uploads and queued downloads are left as they are.
void NetworkLobby::StopLobbyService() {
    m_StartGameServerFlag = false;
    ResetRequests();
}

// Resets only the statuses listed here. Others, such as m_GetPIN_RequestStatus, keep their value,
// and results already stored are not cleared, so callers must check the status before reading a
// result.
void NetworkLobby::ResetRequests() {
    m_UpdateLeagueTableStatus = EServerRequestStatus::eNotStarted;
    m_UniqueIDRequestStatus = EServerRequestStatus::eNotStarted;
    m_TableRequestedStatus = EServerRequestStatus::eNotStarted;
    m_AddToCompetitionStatus = EServerRequestStatus::eNotStarted;
    m_CompetitionsJoinedStatus = EServerRequestStatus::eNotStarted;
    m_GameOver_RequestStatus_ChainServer = EServerRequestStatus::eNotStarted;
    m_GameOver_RequestStatus_MainServer = EServerRequestStatus::eNotStarted;
    m_SetDisplayNameStatus = EServerRequestStatus::eNotStarted;
    m_StandardInfoGetStatus = EServerRequestStatus::eNotStarted;
    m_DisplayNameValidGetStatus = EServerRequestStatus::eNotStarted;
    TrackTableRequestStatus("eNotStarted");
}

void NetworkLobby::TrackTableRequestStatus(const char* text) {
    if (GlobalsGame::d_CrashLog_Timeout2Error_TrackingActiveFlag && Engine::ms_CrashLogger) {
        Engine::ms_CrashLogger->AddSignificantEvent("TableRequestStatusSet", text, {}, -1);
    }
}

void NetworkLobby::Update() {
    AssetServerProcess();
    NetworkServerInfo* serverInfo = Engine::ms_NetworkServerInfo.get();
    // Checks the current link, ms_NetworkBase, whereas the connect below uses ms_NetworkZanth. The
    // refresh pauses until the key agreement has finished.
    if (serverInfo != nullptr && Engine::ms_NetworkBase != nullptr &&
        Engine::ms_NetworkBase->IsConnectedToServer() == NetworkBase::EConnectedStates::eFullyConnectedWithEncryption) {
        serverInfo->ProcessAutoRefresh();
    }
    if (m_StartGameServerFlag && serverInfo != nullptr) {
        switch (serverInfo->GetRequestStatus()) {
            case NetworkServerInfo::EServerInfoRequestState::eSuccess:
                // Cleared before connecting, so one arrival of the information gives one attempt.
                // If that attempt fails to start, it is not repeated until the service is started
                // again.
                m_StartGameServerFlag = false;
                ConnectToGameServer(*serverInfo);
                break;
            case NetworkServerInfo::EServerInfoRequestState::eFailed:
                m_StartGameServerFlag = false;
                Log::Info("NetworkLobby: game server not connected: the server information failed");
                break;
            default:
                break;  // still fetching: look again next frame
        }
    }
}

void NetworkLobby::ConnectToGameServer(const NetworkServerInfo& serverInfo) {
    // The cast gives null both when no link exists and when the link is of another type, so one
    // check covers the two cases.
    auto* link = dynamic_cast<NetworkZanth*>(Engine::ms_NetworkZanth.get());
    if (link == nullptr) {
        Log::Warning("NetworkLobby: game server not connected: there is no game-server link");
        return;
    }
    const std::string& address = serverInfo.GetGameServerIP();
    const int port = serverInfo.GetGameServerPort();
    // True means only that the connect has begun; whether the server answers shows later in the
    // link's connected state.
    const bool started =
        link->ConnectToGameServer(address, port, NetworkBase::EConnectMode::eIPv4ConvertToFFFFDualMode);
    Log::Info("NetworkLobby: connecting to the game server " + address + ":" + std::to_string(port) +
              (started ? "" : " failed to start"));
}

// An event "Win" with a parameter Level of 3 gives "Win$Level:3$Ver:" followed by the version
// number. A null parameter list gives just the name and the version.
std::string NetworkLobby::BuildStatEventString(const std::string& eventName,
                                               const std::vector<EventParameter>* parameters) {
    std::string text = eventName;
    if (parameters != nullptr) {
        for (const EventParameter& parameter : *parameters) {
            text += "$" + parameter.Name + ":" + parameter.Value;
        }
    }
    text += "$Ver:" + std::to_string(GlobalsGame::d_VersionNumber);
    return text;
}

// The random text goes out twice, once plain and once enciphered, next to the enciphered payload.
// It is alphanumeric, so the plain copy needs no escaping. One failed step drops the whole query,
// and a partial one is never returned.
std::optional<std::string> NetworkLobby::BuildEncryptedRequestQuery(const std::string& payload,
                                                                    const std::string& key) {
    const std::optional<std::string> rstr = ZanthUtils::GetRandomAlphanumericString(d_QueryRandomLength);
    if (!rstr) {
        return std::nullopt;
    }
    const std::optional<std::string> data = Encipher(*rstr, key);
    const std::optional<std::string> data1 = Encipher(payload, key);
    if (!data || !data1) {
        return std::nullopt;
    }
    return "?rstr=" + *rstr + "&data=" + *data + "&data1=" + *data1;
}

// Accepts only three integers that make a real date: "2024-2-29" passes, while "2023-2-29" fails
// because that February has 28 days.
std::optional<NetworkLobby::Date> NetworkLobby::ParseServerDate(const std::string& body,
                                                                const std::string& key) {
    const std::optional<std::string> plain = ZanthServerLib::EncryptDecrypt::DecryptBase64(body, key);
    if (!plain) {
        return std::nullopt;
    }
    const std::vector<std::string_view> texts = TextSplit::Split(*plain, '-');
    std::vector<std::optional<int32_t>> parts;
    // A piece that is not a number stays in the list as an empty entry, so the count and the
    // content can both be checked below.
    for (const std::string_view text : texts) {
        parts.push_back(NumberText::ParseInt(text));
    }
    if (parts.size() != 3 || !parts[0] || !parts[1] || !parts[2]) {
        return std::nullopt;
    }
    const Date date{*parts[0], *parts[1], *parts[2]};
    // The order matters: the month's range is tested before DaysInMonth uses it as an index.
    if (date.m_Year < 1 || date.m_Year > 9999 || date.m_Month < 1 || date.m_Month > 12 || date.m_Day < 1 ||
        date.m_Day > DaysInMonth(date.m_Year, date.m_Month)) {
        return std::nullopt;
    }
    return date;
}

void NetworkLobby::StatsSendHttp(const std::string& eventName, const std::vector<EventParameter>* parameters,
                                 StatSendCallback sentCallback) {
    if (!Engine::IsThereAnInternetConnection(Engine::EInternetConnectedCheckMode::eInstantaneous)) {
        return;
    }
    // Counts uploads started, not those that arrived; an upload that fails later is still
    // included.
    ++m_NumStatsUploadsStarted;
    // The text is built now because the parameters are only a borrowed pointer, which may be gone
    // by the time the routine resumes.
    StartRoutine(StatsSendRoutine(BuildStatEventString(eventName, parameters), std::move(sentCallback)));
}

// Takes its arguments by value so that the coroutine keeps its own copies across the waits;
// references could outlive the caller's objects.
Routine NetworkLobby::StatsSendRoutine(std::string statEventString, StatSendCallback sentCallback) {
    const std::optional<std::string> query =
        BuildEncryptedRequestQuery(statEventString, GlobalsGame::GetServerKeys().d_StatsKey);
    bool sent = false;
    if (query) {
        auto request =
            NetworkWebRequest::CreateGetRequest(GlobalsGame::GetWebPages().d_StatsServerPHP_Remote + *query);
        request->SendWebRequest();
        int framesLeft = d_StatsWaitFrames;
        // The counter drops before it is tested, so a limit of 120 allows at most 119 waits.
        // Completion is read again after the loop, because the loop ends in the same way for an
        // answer and a time-out.
        while (!request->GetAsyncOperationCompleted() && --framesLeft > 0) {
            co_await WaitForFrame{};
        }
        // Only an answer without an error counts: a lost event stays with the caller to send again.
        sent = request->GetAsyncOperationCompleted() && request->GetErrorStr().empty();
        request->Dispose();
    }
    // Also reached when no query could be built, so a caller that passed a callback still hears
    // false.
    if (sentCallback) {
        sentCallback(sent);
    }
}

// With eNoInternet the callback is not called, so the return value is the caller's only sign that
// nothing was started.
NetworkLobby::ECrashLogErrors NetworkLobby::CrashLogSendHttp(const std::string& crashLogStr,
                                                             CrashLogCallback sentCallback) {
    if (!Engine::IsThereAnInternetConnection(Engine::EInternetConnectedCheckMode::eInstantaneous)) {
        return ECrashLogErrors::eNoInternet;
    }
    StartRoutine(CrashLogSendRoutine(crashLogStr, std::move(sentCallback)));
    return ECrashLogErrors::eOk;
}

Routine NetworkLobby::CrashLogSendRoutine(std::string crashLogStr, CrashLogCallback sentCallback) {
    const std::optional<std::string> query =
        BuildEncryptedRequestQuery(crashLogStr, GlobalsGame::GetServerKeys().d_CrashLogKey);
    // Stays empty for a failed query, an error or a time-out. A page that answers with no text
    // gives an empty string instead, which still counts as an answer.
    std::optional<std::string> returned;
    if (query) {
        auto request = NetworkWebRequest::CreateGetRequest(
            GlobalsGame::GetWebPages().d_CrashLogServerPHP_Remote + *query);
        request->SendWebRequest();
        int framesLeft = d_CrashLogWaitFrames;
        // Same bounded wait as for statistics, but with the limit of 600 it allows up to 599
        // frames.
        while (!request->GetAsyncOperationCompleted() && --framesLeft > 0) {
            co_await WaitForFrame{};
        }
        // An error or a time-out is no answer, so the logger can tell the log did not arrive.
        if (request->GetAsyncOperationCompleted() && request->GetErrorStr().empty()) {
            returned = request->GetDownloadedText();
        }
        request->Dispose();
    }
    if (sentCallback) {
        sentCallback(returned);
    }
}

void NetworkLobby::GetDateFromWebServer_Request() {
    if (!Engine::IsThereAnInternetConnection(Engine::EInternetConnectedCheckMode::eInstantaneous)) {
        m_GetDateFromWebServer_FetchStatus = EGetDateFromServer_FetchStatus::eNoInternet;
        return;
    }
    // Moving the number on makes a routine still waiting for an older request stop without
    // touching the status.
    ++m_GetDateRequestNumber;
    // Set before the routine starts, so that it cannot overwrite a result the routine writes.
    m_GetDateFromWebServer_FetchStatus = EGetDateFromServer_FetchStatus::eInProgress;
    StartRoutine(GetDateFromWebServerRoutine());
}

Routine NetworkLobby::GetDateFromWebServerRoutine() {
    // A local copy taken before the waits; the member may have moved on by the time the routine
    // resumes.
    const int requestNumber = m_GetDateRequestNumber;
    // Drops the previous date, so a failed request does not leave an old one behind.
    m_DateFromServer.reset();
    auto request =
        NetworkWebRequest::CreateGetRequest(GlobalsGame::GetWebPages().d_GetDateOnServerPHP_Remote);
    request->SendWebRequest();
    int framesLeft = d_GetDateWaitFrames;
    while (!request->GetAsyncOperationCompleted() && --framesLeft > 0) {
        co_await WaitForFrame{};
    }
    if (requestNumber != m_GetDateRequestNumber) {
        co_return;  // a newer request owns the status now
    }
    // Completion is tested first, so a request that ran out of frames is reported as a time-out
    // and its error text is not consulted.
    if (!request->GetAsyncOperationCompleted()) {
        m_GetDateFromWebServer_FetchStatus = EGetDateFromServer_FetchStatus::eTimedOut;
    } else if (!request->GetErrorStr().empty()) {
        // An error page is no date, whatever it says.
        m_GetDateFromWebServer_FetchStatus = EGetDateFromServer_FetchStatus::eError;
    } else {
        // The status follows from the parsed value, so eSuccess is set only when a date is
        // present. A page that cannot be deciphered or holds no real date ends as eError.
        m_DateFromServer = ParseServerDate(request->GetDownloadedText(),
                                           GlobalsGame::GetServerKeys().d_GetDateOnServerDecryptionKey);
        m_GetDateFromWebServer_FetchStatus = m_DateFromServer ? EGetDateFromServer_FetchStatus::eSuccess
                                                              : EGetDateFromServer_FetchStatus::eError;
    }
    request->Dispose();
}

void NetworkLobby::AssetServerRequestData(const std::string& gameName, const std::string& serverPath,
                                          const std::string& serverFilename,
                                          AssetServerRequestInfo::EAssetType assetType,
                                          AssetServerRequestInfo::RequestDoneCallback callback,
                                          bool checkLockFile, const std::string& groupName) {
    // The game name is not part of the key, so the same path and file asked for under two game
    // names count as one download.
    const std::string key = serverPath + "/" + serverFilename;
    if (m_AssetRequests.count(key) != 0) {
        // The request already queued keeps its own callback; the one passed with this duplicate is
        // dropped and will not be called.
        return;
    }
    // Added during a processing step, the download is missing from that step's snapshot and is
    // first stepped in the next pass.
    m_AssetRequests.emplace(
        key, std::make_unique<AssetServerRequestInfo>(gameName, serverPath, serverFilename, assetType,
                                                      std::move(callback), checkLockFile, groupName));
}

// Counts by walking the queue. A download cancelled during a step is still included until that
// step ends.
int NetworkLobby::AssetServerGetNumPending(AssetServerRequestInfo::EAssetType assetType) const {
    int count = 0;
    for (const auto& [key, request] : m_AssetRequests) {
        if (request->GetAssetType() == assetType) {
            ++count;
        }
    }
    return count;
}

void NetworkLobby::AssetServerCancelDataRequest(const std::string& gameName, const std::string& serverPath,
                                                const std::string& serverFilename) {
    (void)gameName;
    const std::string key = serverPath + "/" + serverFilename;
    const auto found = m_AssetRequests.find(key);
    if (found == m_AssetRequests.end()) {
        return;
    }
    found->second->Cancel();
    // During a step the loop holds raw pointers to the requests, and the one being cancelled may
    // be the one whose callback is running, so it must not be destroyed yet.
    if (m_AssetProcessing) {
        // A callback cancelled it: drop it once the step is over, not under the running loop.
        m_AssetCancelledWhileProcessing.insert(key);
    } else {
        m_AssetRequests.erase(found);
    }
}

std::string NetworkLobby::AssetServerGetLastFailure(const std::string& serverPath,
                                                    const std::string& serverFilename) const {
    const auto found = m_AssetRequests.find(serverPath + "/" + serverFilename);
    return found == m_AssetRequests.end() ? std::string() : found->second->GetLastFailure();
}

void NetworkLobby::AssetServerProcess() {
    // A callback that calls back into this method returns at once; a nested pass would erase
    // requests the outer loop still points to.
    if (m_AssetProcessing) {
        return;
    }
    m_AssetProcessing = true;
    // Callbacks may queue or cancel downloads, so step a snapshot.
    std::vector<std::pair<std::string, AssetServerRequestInfo*>> snapshot;
    // The raw pointers stay valid through the loop because requests are erased only after it, and
    // adding to the map does not move the objects its entries own.
    snapshot.reserve(m_AssetRequests.size());
    for (const auto& [key, request] : m_AssetRequests) {
        snapshot.emplace_back(key, request.get());
    }
    std::vector<std::string> finished;
    for (const auto& [key, request] : snapshot) {
        // Skips a download that an earlier callback in this pass cancelled. With A, B and C
        // queued, if A's callback cancels B, then B is not stepped, C still is, and B leaves the
        // map below.
        if (m_AssetCancelledWhileProcessing.count(key) != 0) {
            continue;
        }
        if (request->Process()) {
            finished.push_back(key);
        }
    }
    // Erasing waits until all requests have been stepped, so a finished request can still be
    // looked up from callbacks during the pass.
    for (const std::string& key : finished) {
        m_AssetRequests.erase(key);
    }
    for (const std::string& key : m_AssetCancelledWhileProcessing) {
        // A key can be in both lists when a request's own callback cancels it; erasing it a second
        // time by key does nothing.
        m_AssetRequests.erase(key);
    }
    m_AssetCancelledWhileProcessing.clear();
    // Cleared last, so cancels are deferred until the queue has been tidied.
    m_AssetProcessing = false;
}

// --- Requests over the game-server link ---

bool NetworkLobby::SendToGameServer(const std::vector<std::string>& message) {
    NetworkBase* link = Engine::ms_NetworkBase;
    // False covers both a missing link and a link that could not send. The first element of the
    // message is its type, and the rest are its fields.
    return link != nullptr && link->SendControlMessageToServer(message);
}

bool NetworkLobby::DisplayName_Approve(const std::string& uniqueID, const std::string& passwordHash) {
    return SendToGameServer({"DisplayNameApprove", uniqueID, passwordHash});
}

bool NetworkLobby::DisplayName_Reject(const std::string& uniqueID, const std::string& passwordHash) {
    return SendToGameServer({"DisplayNameReject", uniqueID, passwordHash});
}

bool NetworkLobby::DisplayName_Block(const std::string& uniqueID, const std::string& passwordHash) {
    return SendToGameServer({"DisplayNameBlock", uniqueID, passwordHash});
}

// --- The waiting-player message ---

bool NetworkLobby::PlayerWaiting_Received(std::vector<std::string> fields) {
    // The fields come from the server: read none that is not there.
    if (fields.size() < d_PlayerWaitingFieldCount || !NumberText::ParseInt(fields[5])) {
        // A refused message leaves the one stored earlier in place.
        Log::Warning("NetworkLobby: PlayerWaiting message with " + std::to_string(fields.size()) +
                     " fields not kept (needs " + std::to_string(d_PlayerWaitingFieldCount) + ", the last an integer)");
        return false;
    }
    // Only the newest message is kept. Storing it after the checks is what lets the getters index
    // all six fields without testing the size again.
    m_PlayerWaiting = std::move(fields);
    return true;
}

std::optional<std::string> NetworkLobby::PlayerWaiting_GetCompName() const {
    if (!m_PlayerWaiting) {
        return std::nullopt;
    }
    return (*m_PlayerWaiting)[0];
}

// Fields 1 to 5 are the unique id, password hash, password salt, enciphered display name and rank;
// field 0 is read by PlayerWaiting_GetCompName. When no message is stored, the output arguments
// are left unchanged, so check the return value first.
std::optional<std::string> NetworkLobby::PlayerWaiting_GetUniqueIDToChangeTo(std::string& passwordHash,
                                                                             std::string& passwordSalt,
                                                                             std::string& displaynameEncrypted,
                                                                             int& rank) const {
    if (!m_PlayerWaiting) {
        return std::nullopt;
    }
    const std::vector<std::string>& fields = *m_PlayerWaiting;
    passwordHash = fields[2];
    passwordSalt = fields[3];
    displaynameEncrypted = fields[4];
    // The fallback of 0 is not expected to apply, since a message whose rank does not parse was
    // never stored.
    rank = NumberText::ParseInt(fields[5]).value_or(0);
    return fields[1];
}

}  // namespace zp
