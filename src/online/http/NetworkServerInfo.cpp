/*
 * Fetches the server information in the background and turns it into a verdict on whether this
 * player may go online. Process drives the work: it starts refreshes and retries, polls the
 * running request and passes a finished one to ReadReply, ReadReplyText and ParseReply.
 * m_eServerInfoRequestState decides what Process does next and which verdict the menu gets.
 * ParseReply fills a separate Reply, and the members the getters read are overwritten only once
 * that is accepted, so values from an earlier reply stay through a refresh or a failed fetch. The
 * random string made in StartRequest must last until its reply is read, because it is part of the
 * key.
 */
#include "online/http/NetworkServerInfo.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "app/utils/RandomSimple.h"
#include "app/utils/ZanthUtils.h"
#include "online/http/ZanthServerLib.h"
#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"
#include "profile/device/Stats.h"

#include <algorithm>

namespace zp {
namespace {

constexpr std::size_t d_MaxAddressLength = 253;

// Strips spaces only, not tabs or line breaks; the result is a view into the caller's text. For "
// ab " the first kept index is 2 and the last is 3, so the length is 3 - 2 + 1 = 2.
std::string_view TrimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Text of nothing but spaces must leave here, as substr throws when it is given npos as its
    // start.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<int> ParsePort(std::string_view text) {
    const std::optional<int32_t> port = NumberText::ParseInt(TrimSpaces(text));
    // Both ends of the range are accepted: 0 and 65535 pass, while 65536 gives nothing, which
    // makes ParseReply turn down the whole reply.
    if (!port || *port < 0 || *port > 65535) {
        return std::nullopt;
    }
    return *port;
}

// A colon is not accepted, so an entry cannot carry its own port; ports come in separate fields.
// Empty text passes, since all_of holds for an empty range.
bool IsAddressText(std::string_view text) {
    return text.size() <= d_MaxAddressLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      c == '.' || c == '-';
           });
}

}  // namespace

// Only records the error. It leaves the request state alone, so a caller that ends the fetch must
// also set eFailed.
void NetworkServerInfo::SetError(EServerInfoErrorCodes eErrorCode, std::string errorText) {
    m_ErrorCode = eErrorCode;
    m_ErrorText = std::move(errorText);
}

// Works on the last accepted reply, whatever the request state is. Before the first one the status
// is OffLine and the list is empty, so the answer is false for everybody.
bool NetworkServerInfo::IsServerOnline(std::string_view displayNameForAdminCheck,
                                       std::string_view uniqueIDForAdminCheck) const {
    if (m_InfoStatus == EGameServerOnlineStatus::Online) {
        return true;
    }
    // Display names are chosen by players, so only the unique id can be trusted to name an admin.
    return !displayNameForAdminCheck.empty() && !uniqueIDForAdminCheck.empty() &&
           std::find(m_InfoUniqueIDOfAdmins.begin(), m_InfoUniqueIDOfAdmins.end(), uniqueIDForAdminCheck) !=
               m_InfoUniqueIDOfAdmins.end();
}

NetworkServerInfo::EMainMenuServerStates NetworkServerInfo::GetMainMenuServerState(
    std::string_view displayName, std::string_view uniqueID) const {
    // The stored server status counts only in eSuccess. During a refresh the menu therefore reads
    // eFetching, even if an earlier reply said the server was online.
    switch (m_eServerInfoRequestState) {
        case EServerInfoRequestState::eNone:
            return EMainMenuServerStates::eNotFetched;
        case EServerInfoRequestState::eWaitingForData:
        case EServerInfoRequestState::eWaitingForRetry:
            return EMainMenuServerStates::eFetching;
        case EServerInfoRequestState::eFailed:
            // The two names look from opposite sides: a server version too new for this game means
            // the game is too old. Other errors, including a server that is too old, read as
            // eNoServer.
            return m_ErrorCode == EServerInfoErrorCodes::eServerVersionNumberTooNew
                       ? EMainMenuServerStates::eGameVersionTooOld
                       : EMainMenuServerStates::eNoServer;
        case EServerInfoRequestState::eSuccess:
            break;
    }
    return IsServerOnline(displayName, uniqueID) ? EMainMenuServerStates::eAvailable
                                                 : EMainMenuServerStates::eMaintenance;
}

const char* NetworkServerInfo::GetMainMenuMessage(EMainMenuServerStates state) {
    switch (state) {
        case EMainMenuServerStates::eMaintenance:
            return "Server maintainence##Please try again later";
        case EMainMenuServerStates::eGameVersionTooOld:
            return "Game version too old##Please update to latest version";
        case EMainMenuServerStates::eNoServer:
            return "Error fetching info from server##Check Internet connection";
        case EMainMenuServerStates::eNotFetched:
        case EMainMenuServerStates::eFetching:
        case EMainMenuServerStates::eAvailable:
            break;
    }
    return "";
}

const char* NetworkServerInfo::GetMainMenuServerStateName(EMainMenuServerStates state) {
    // With no default label, compilers can warn when a new state is left out. A value outside the
    // enumeration ends up at the last return, as eNoServer does.
    switch (state) {
        case EMainMenuServerStates::eNotFetched:
            return "eNotFetched";
        case EMainMenuServerStates::eFetching:
            return "eFetching";
        case EMainMenuServerStates::eAvailable:
            return "eAvailable";
        case EMainMenuServerStates::eMaintenance:
            return "eMaintenance";
        case EMainMenuServerStates::eGameVersionTooOld:
            return "eGameVersionTooOld";
        case EMainMenuServerStates::eNoServer:
            break;
    }
    return "eNoServer";
}

void NetworkServerInfo::TriggerRequest() {
    const float now = Engine::ms_TimeUpdateStartTime;
    // The refresh time starts at the lowest float, and adding 60 does not lift it noticeably, so
    // the gap never holds back the first request.
    if (now < m_ServerInfoRefreshTime + d_ServerInfoRefetchTimeGapInSecondsMin ||
        !Engine::IsThereAnInternetConnection(Engine::EInternetConnectedCheckMode::eAllowShortInterruptions) ||
        RequestInProgress()) {
        return;
    }
    const int numUrls = static_cast<int>(GlobalsGame::GetWebPages().d_ServerInfoUrls_Remote.size());
    // The counter is both the attempt count and the choice of server, so a random start spreads
    // the first requests over the servers. Without a generator the fetch begins at the first
    // address.
    m_FetchRetryCnt = Engine::ms_Random ? Engine::ms_Random->GetNextIntInRange(0, numUrls - 1) : 0;
    StartRequest();
    // Set only when a request really starts. After a refusal, for example with no connection, the
    // old time stands and ProcessAutoRefresh tries again on the next call.
    m_ServerInfoRefreshTime = now;
}

void NetworkServerInfo::StartRequest() {
    // Clears the verdict of an earlier fetch, so that GetError does not report it while a new
    // attempt runs.
    SetError(EServerInfoErrorCodes::eNone, "");
    ReleaseRequest();
    // A new string is made for each attempt. It goes out in the address and also begins the key
    // for the reply, so it must not change while the request is under way.
    m_ServerInfoWWWRequestRandomString =
        ZanthUtils::GetRandomAlphanumericString(d_RandomStringLength).value_or(std::string());
    const auto& urls = GlobalsGame::GetWebPages().d_ServerInfoUrls_Remote;
    // The lowest bit alternates between the first two addresses: counts 0, 1, 2 use entries 0, 1,
    // 0, so a retry goes to the other server.
    std::string url = urls[static_cast<std::size_t>(m_FetchRetryCnt & 1)];
    url += url.find('?') == std::string::npos ? "?rstr=" : "&rstr=";
    url += m_ServerInfoWWWRequestRandomString;
    m_ServerInfoWebRequest = NetworkWebRequest::CreateGetRequest(std::move(url));
    m_ServerInfoWebRequest->SendWebRequest();
    m_eServerInfoRequestState = EServerInfoRequestState::eWaitingForData;
    m_RequestTimeoutTime = Engine::ms_TimeUpdateStartTime + d_RequestTimeoutInSeconds;
}

void NetworkServerInfo::ReleaseRequest() {
    if (m_ServerInfoWebRequest) {
        m_ServerInfoWebRequest->Dispose();
        m_ServerInfoWebRequest.reset();
    }
}

void NetworkServerInfo::ProcessAutoRefresh() {
    // The gap runs from the start of the last triggered fetch, not from its end: one triggered at
    // 100 s is due again once the clock passes 700 s.
    if (!RequestInProgress() &&
        Engine::ms_TimeUpdateStartTime > m_ServerInfoRefreshTime + d_ServerInfoAutoRefreshTimeGapInSeconds) {
        TriggerRequest();
    }
}

void NetworkServerInfo::Process() {
    // Runs before the state is looked at, so a refresh started here is already polled in this same
    // call.
    ProcessAutoRefresh();
    const float now = Engine::ms_TimeUpdateStartTime;
    if (m_eServerInfoRequestState == EServerInfoRequestState::eWaitingForRetry) {
        if (m_NextRetryTime < now) {
            StartRequest();
        }
        return;
    }
    if (m_eServerInfoRequestState != EServerInfoRequestState::eWaitingForData || !m_ServerInfoWebRequest) {
        return;
    }
    // Abort does not end the attempt here; the request still has to report completion below.
    // Moving the deadline on keeps Abort from being called again on every frame until then.
    if (now > m_RequestTimeoutTime) {
        m_ServerInfoWebRequest->Abort();
        m_RequestTimeoutTime = now + d_RequestTimeoutInSeconds;
    }
    if (!m_ServerInfoWebRequest->GetAsyncOperationCompleted()) {
        return;
    }
    const EReadResult result = ReadReply();
    // For the other two results ReadReplyText or ParseReply has already set the final state; only
    // a reply that was not accepted is retried here.
    if (result != EReadResult::eNotAccepted) {
        return;
    }
    // The value before the increment is tested against the limit of 8. A fetch that began at count
    // 0 gives up after its ninth attempt (counts 0 to 8), one that began at 1 after its eighth.
    const int attemptsBefore = m_FetchRetryCnt++;
    if (attemptsBefore >= d_FailedAttemptLimit) {
        SetError(EServerInfoErrorCodes::eCantGetValidServerInfo, "Server info status fetch failed");
        m_eServerInfoRequestState = EServerInfoRequestState::eFailed;
    } else {
        m_eServerInfoRequestState = EServerInfoRequestState::eWaitingForRetry;
        m_NextRetryTime = now + d_RetryGapInSeconds;
    }
}

NetworkServerInfo::EReadResult NetworkServerInfo::ReadReply() {
    if (!m_ServerInfoWebRequest->GetErrorStr().empty()) {
        ReleaseRequest();
        return EReadResult::eNotAccepted;
    }
    // The text has to be copied out before the release, which drops the platform request that
    // holds the body.
    std::string text = m_ServerInfoWebRequest->GetDownloadedText();
    ReleaseRequest();
    return ReadReplyText(std::move(text), m_ServerInfoWWWRequestRandomString);
}

NetworkServerInfo::EReadResult NetworkServerInfo::ReadReplyText(std::string text,
                                                                std::string_view randomString) {
    // Trailing line breaks are removed first, so they count neither towards the length limits nor
    // as part of the Base64 text.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
        text.pop_back();
    }
    if (text.size() < 20 || text.size() > d_MaxReplyLength) {
        return EReadResult::eNotAccepted;
    }
    // The random string comes first, then the stored key. Together they must make 16 or 32 bytes,
    // or DecryptBase64 gives nothing and the reply is not accepted.
    const std::string key =
        std::string(randomString) + GlobalsGame::GetServerKeys().d_ServerInfoDecryptionKey;
    const std::optional<std::string> plain = ZanthServerLib::EncryptDecrypt::DecryptBase64(text, key);
    // Text that deciphers but lacks the start marker is treated as damaged, which leads to a
    // retry.
    if (!plain || plain->find(GlobalsGame::d_ServerInfoStartMarker) == std::string::npos) {
        return EReadResult::eNotAccepted;
    }
    Reply reply;
    const EReadResult result = ParseReply(*plain, reply);
    if (result != EReadResult::eAccepted) {
        return result;
    }
    // The switch is optional in the reply; when it is missing the previous setting stays.
    if (reply.m_VirtualCPUOpponents) {
        m_VirtualCPUOpponentsEnabledFlag = *reply.m_VirtualCPUOpponents;
    }
    m_InfoServerVersion = reply.m_Version;
    m_InfoStatus = reply.m_Status;
    m_InfoUniqueIDOfAdmins = std::move(reply.m_Admins);
    m_GameServerIP = std::move(reply.m_GameServerIP);
    m_GameServerPort = reply.m_GameServerPort;
    m_ChainServerIPs = std::move(reply.m_ChainServerIPs);
    m_ChainServerPort = reply.m_ChainServerPort;
    if (Engine::ms_Stats) {
        Engine::ms_Stats->SetDisableOverride(Stats::eDisabledByLobbyServer, !reply.m_StatsEnabled);
    }
    m_eServerInfoRequestState = EServerInfoRequestState::eSuccess;
    return EReadResult::eAccepted;
}

// Expects eight comma-separated fields: 0 game name and computer-opponent switch, 1 status and
// maintenance ids, 2 version, 3 statistics switch, 4 game server, 5 its port, 6 chain servers, 7
// their port. Fields 0, 1 and 6 are split again at colons.
NetworkServerInfo::EReadResult NetworkServerInfo::ParseReply(std::string_view text, Reply& reply) {
    const std::vector<std::string_view> fields = TextSplit::Split(text, ',');
    if (fields.size() != 8) {
        return EReadResult::eNotAccepted;
    }
    // A version that is not a number is a damaged reply, not a version verdict.
    const std::optional<int32_t> version = NumberText::ParseInt(fields[2]);
    if (!version) {
        return EReadResult::eNotAccepted;
    }
    // The version is judged before the other fields are read, so a version verdict is reported
    // even when an address or port is damaged. Both limits are themselves accepted.
    if (*version < GlobalsGame::d_ServerVersionNumberMin) {
        SetError(EServerInfoErrorCodes::eServerVersionNumberTooOld, "Server upgrade required");
        m_eServerInfoRequestState = EServerInfoRequestState::eFailed;
        return EReadResult::eFailed;
    }
    if (*version > GlobalsGame::d_ServerVersionNumberMax) {
        SetError(EServerInfoErrorCodes::eServerVersionNumberTooNew,
                 "Upgrade to the latest version of the game required");
        m_eServerInfoRequestState = EServerInfoRequestState::eFailed;
        return EReadResult::eFailed;
    }
    reply.m_Version = *version;

    const std::vector<std::string_view> gameInfo = TextSplit::Split(fields[0], ':');
    if (gameInfo[0] != std::string(GlobalsGame::d_GameNameLowerCase) + "info") {
        SetError(EServerInfoErrorCodes::eServerVersionNumberTooOld, "ServerInfo Game Name Mismatch");
        m_eServerInfoRequestState = EServerInfoRequestState::eFailed;
        return EReadResult::eFailed;
    }
    if (gameInfo.size() > 1) {
        reply.m_VirtualCPUOpponents = gameInfo[1] == "1";
    }

    // The whole field must be "online". Anything else counts as offline, so "offline:id1:id2"
    // gives OffLine with two maintenance ids.
    reply.m_Status =
        fields[1] == "online" ? EGameServerOnlineStatus::Online : EGameServerOnlineStatus::OffLine;
    const std::vector<std::string_view> admins = TextSplit::Split(fields[1], ':');
    // The status word is entry 0 and counts towards the limit, so 64 entries leave room for 63
    // ids.
    if (admins.size() > d_MaxListEntries) {
        return EReadResult::eNotAccepted;
    }
    for (std::size_t i = 1; i < admins.size(); ++i) {
        reply.m_Admins.emplace_back(admins[i]);
    }
    // The game's own setting is added after the ids from the reply. Should it be empty it matches
    // nobody, because IsServerOnline refuses an empty id.
    reply.m_Admins.push_back(GlobalsGame::GetServerMaintenenceIgnoreUniqueIDs());

    reply.m_GameServerIP = std::string(TrimSpaces(fields[4]));
    const std::vector<std::string_view> chains = TextSplit::Split(fields[6], ':');
    if (chains.size() > d_MaxListEntries || !IsAddressText(reply.m_GameServerIP)) {
        return EReadResult::eNotAccepted;
    }
    for (const std::string_view chain : chains) {
        // Splitting an empty field or a doubled colon can give empty entries; they are skipped
        // rather than counted as damage.
        if (chain.empty()) {
            continue;
        }
        if (!IsAddressText(chain)) {
            return EReadResult::eNotAccepted;
        }
        reply.m_ChainServerIPs.emplace_back(chain);
    }
    const std::optional<int> gamePort = ParsePort(fields[5]);
    const std::optional<int> chainPort = ParsePort(fields[7]);
    if (!gamePort || !chainPort) {
        return EReadResult::eNotAccepted;
    }
    reply.m_GameServerPort = *gamePort;
    reply.m_ChainServerPort = *chainPort;
    reply.m_StatsEnabled = TrimSpaces(fields[3]) == "1";
    return EReadResult::eAccepted;
}

}  // namespace zp
