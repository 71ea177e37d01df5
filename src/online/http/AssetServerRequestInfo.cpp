/*
 * Runs one asset download as a state machine that is advanced by repeated Process calls. The
 * constructor checks the names and sends the first fetch; Process then watches for an answer or a
 * timeout, and ProcessData checks and deciphers the body. A failed try moves to a handling state,
 * and the next Process call either starts a fetch on the other server or gives up. The requester's
 * callback runs from Process, with the plain bytes on success or nothing on final failure, while
 * Cancel ends the request silently. The starting server rotates through a counter shared by the
 * requests.
 */
#include "online/http/AssetServerRequestInfo.h"

#include "app/globals/GameSettings.h"
#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "app/utils/RandomSimple.h"
#include "app/utils/ZanthUtils.h"
#include "online/http/ZanthServerLib.h"
#include "platform/codec/AssetServerFile.h"
#include "platform/codec/TextSplit.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace zp {
namespace {

// The limit applies to a single name and also to a whole path, so the parts of a path share the
// 128 characters with their slashes.
constexpr std::size_t d_MaxNameLength = 128;

// Dots, slashes, "%" and "?" are refused, so a name cannot form ".." or begin a query.
bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Adds a number from 0 to 16777215, so repeated fetches of one file normally have different
// addresses and a cache keyed by address does not answer them. The lock script's address already
// contains "?", so there the number is joined with "&". Without a random source the number is 0.
std::string WithRandomQuery(std::string url) {
    const uint32_t draw = Engine::ms_Random ? Engine::ms_Random->GetNextUint() : 0u;
    url += url.find('?') == std::string::npos ? "?rstr=" : "&rstr=";
    url += std::to_string(draw & 0xFFFFFFu);
    return url;
}

}  // namespace

// Each constructed request takes the current value and raises it, even if the request is then
// refused.
int AssetServerRequestInfo::ms_ServerToTryFirst = 0;

bool AssetServerRequestInfo::IsValidFileName(std::string_view name) {
    // The empty check is needed because all_of is true for an empty range.
    return !name.empty() && name.size() <= d_MaxNameLength &&
           std::all_of(name.begin(), name.end(), IsNameChar);
}

bool AssetServerRequestInfo::IsValidServerPath(std::string_view path) {
    if (path.empty() || path.size() > d_MaxNameLength) {
        return false;
    }
    const std::vector<std::string_view> parts = TextSplit::Split(path, '/');
    // Each part must pass by itself, so an empty part or ".." refuses the whole path.
    return std::all_of(parts.begin(), parts.end(),
                       [](std::string_view part) { return IsValidFileName(part); });
}

std::string AssetServerRequestInfo::GetServerBaseUrl(EServers server) {
    // The first web server is remoteHost2, the second remoteHost1, as for the server-information pages.
    return GameSettings::Get(server == EServers::eZanthCom ? GlobalsGame::d_Setting_RemoteHost2
                                                           : GlobalsGame::d_Setting_RemoteHost1,
                             "");
}

std::string AssetServerRequestInfo::GetAssetEncryptionKey() {
    return GameSettings::Get(d_Setting_AssetEncryptionKey, d_AssetEncryptionKeyDefault);
}

std::string AssetServerRequestInfo::GetAssetHashKey() {
    return GameSettings::Get(d_Setting_AssetHashKey, d_AssetHashKeyDefault);
}

AssetServerRequestInfo::AssetServerRequestInfo(std::string_view gameName, std::string serverPath,
                                               std::string serverFilename, EAssetType assetType,
                                               RequestDoneCallback callback, bool checkLockFile,
                                               std::string groupName)
    : m_AssetType(assetType),
      m_RequestDoneCallback(std::move(callback)),
      m_ServerGameName(ZanthUtils::FirstLetterToUpper(gameName)),
      m_ServerPath(std::move(serverPath)),
      m_ServerFilename(std::move(serverFilename)),
      m_ServerGroupName(std::move(groupName)),
      m_ServerCheckLockFile(checkLockFile) {
    m_FetchTimeoutTime = Engine::ms_TimeUpdateStartTime + d_FetchTimeoutInSeconds;
    m_ServerToUseCnt = ms_ServerToTryFirst++;
    // A full address would fail IsValidServerPath because of its colon, so BuildUrl judges it
    // instead. BuildUrl ignores its server argument for such an address, so passing eZanthCom here
    // does not tie the request to that server.
    const bool absolute = StartsWith(m_ServerPath, "http:") || StartsWith(m_ServerPath, "https:");
    if (!IsValidFileName(m_ServerFilename) || !IsValidFileName(m_ServerGameName) ||
        (absolute ? !BuildUrl(EServers::eZanthCom).has_value() : !IsValidServerPath(m_ServerPath))) {
        Log::Warning("Asset server: refused a request whose name or address is not allowed");
        m_LastFailure = "the name or the address is not allowed";
        // The refusal is only noted here. The callback waits for the first Process call, so it
        // never runs inside the constructor.
        m_Refused = true;
        return;
    }
    StartFetch();
    m_eRequestState = ERequestStates::eWaitingForData;
}

AssetServerRequestInfo::EServers AssetServerRequestInfo::GetNextServerToUse() {
    // The counter is raised before it is used: the first request after a rotation reset starts at
    // 0, reads entry 1 and so asks eZanthCoUk, and its retry reads entry 2, eZanthCom. The list
    // alternates, so consecutive fetches of one request change servers.
    ++m_ServerToUseCnt;
    return d_ServerList[static_cast<std::size_t>(m_ServerToUseCnt % static_cast<int>(d_ServerList.size()))];
}

std::optional<std::string> AssetServerRequestInfo::BuildUrl(EServers server) const {
    if (StartsWith(m_ServerPath, "http:") || StartsWith(m_ServerPath, "https:")) {
        // A full address is used only when it lies on one of the configured servers.
        for (const EServers configured : {EServers::eZanthCom, EServers::eZanthCoUk}) {
            const std::string base = GetServerBaseUrl(configured);
            // The added slash makes the match end at the base address; without it, a longer host
            // name that merely begins with the configured one would match too.
            if (base.empty() || !StartsWith(m_ServerPath, base + "/")) {
                continue;
            }
            const std::string_view rest = std::string_view(m_ServerPath).substr(base.size());
            // Dots are allowed here, unlike in names, because a full address carries its file
            // extension. The separate search below refuses "..".
            const bool plain = std::all_of(rest.begin(), rest.end(),
                                           [](char c) { return IsNameChar(c) || c == '/' || c == '.'; });
            if (plain && rest.find("..") == std::string_view::npos) {
                // A full address is returned as it stands: neither the file name nor the lock
                // script is added to it.
                return m_ServerPath;
            }
        }
        return std::nullopt;
    }
    const std::string base = GetServerBaseUrl(server);
    if (base.empty()) {
        return std::nullopt;
    }
    // For game "Foo", path "a/b" and file "c", the address is the base followed by
    // "/ZanthLobbyFoo/a/b/c.bytes", or by "/ZanthLobbyFoo/a/b/lockedfetch.php?filename=c.bytes"
    // when the lock is checked.
    const std::string root = base + "/ZanthLobby" + m_ServerGameName + "/" + m_ServerPath + "/";
    return m_ServerCheckLockFile ? root + "lockedfetch.php?filename=" + m_ServerFilename + ".bytes"
                                 : root + m_ServerFilename + ".bytes";
}

void AssetServerRequestInfo::StartFetch() {
    const std::optional<std::string> url = BuildUrl(GetNextServerToUse());
    // A server without an address fails this fetch; the next one goes to the other server.
    m_Url = url ? WithRandomQuery(*url) : std::string();
    // The request object is made even without an address, but not sent. ProcessData recognises it
    // by its empty address and reports an error, so the normal retry path moves on to the other
    // server.
    m_NetworkWebRequest = NetworkWebRequest::CreateGetRequest(m_Url);
    if (url) {
        m_NetworkWebRequest->SendWebRequest();
    }
}

void AssetServerRequestInfo::CallBack(const std::optional<std::vector<uint8_t>>& bytes) {
    if (m_RequestDoneCallback) {
        m_RequestDoneCallback(m_ServerPath, m_ServerFilename, bytes, m_ServerGroupName);
    }
}

void AssetServerRequestInfo::Cancel() {
    // Later Process calls then return false, and clearing m_Refused also drops a refusal that has
    // not been reported yet.
    m_eRequestState = ERequestStates::eInactive;
    m_Refused = false;
    if (m_NetworkWebRequest) {
        m_NetworkWebRequest->Dispose();
        m_NetworkWebRequest.reset();
    }
}

std::optional<std::vector<uint8_t>> AssetServerRequestInfo::ReadBody(std::span<const uint8_t> body,
                                                                     std::string* reason) {
    const auto refuse = [&](std::string text) -> std::optional<std::vector<uint8_t>> {
        if (reason != nullptr) {
            *reason = std::move(text);
        }
        return std::nullopt;
    };
    // The header and digest are checked before any deciphering, so each kind of damage gets its
    // own reason and a damaged body never reaches DecryptBytes.
    switch (AssetServerFile::Check(body, GetAssetHashKey())) {
        case AssetServerFile::ECheckResult::eOk:
            break;
        case AssetServerFile::ECheckResult::eTooShort:
            return refuse("the answer is no asset file (" + std::to_string(body.size()) + " bytes, too short)");
        case AssetServerFile::ECheckResult::eBadHeader:
            return refuse("the answer is no asset file (its header is wrong)");
        case AssetServerFile::ECheckResult::eBadDigest:
            return refuse(std::string("the file's digest does not match (damaged, or packed with another ") +
                          d_Setting_AssetHashKey + ")");
        case AssetServerFile::ECheckResult::eBadHashKey:
            return refuse(std::string("the setting ") + d_Setting_AssetHashKey + " is not 16 characters");
    }
    // Deciphering starts at the payload offset, because the header and digest in front of it are
    // not enciphered.
    std::optional<std::vector<uint8_t>> plain = ZanthServerLib::EncryptDecrypt::DecryptBytes(
        body, GetAssetEncryptionKey(), static_cast<int>(AssetServerFile::d_PayloadOffset));
    if (!plain) {
        // A whole, well-digested file that does not decipher is as damaged as one with a bad digest.
        return refuse(std::string("the file does not decipher with ") + d_Setting_AssetEncryptionKey);
    }
    return plain;
}

AssetServerRequestInfo::EProcessDataReturnCodes AssetServerRequestInfo::Failed(std::string reason) {
    m_LastFailure = std::move(reason);
    return EProcessDataReturnCodes::eError;
}

std::string AssetServerRequestInfo::DescribeFailedAnswer(long statusCode, const std::string& error) {
    const std::string status = "HTTP " + std::to_string(statusCode);
    // The order of the tests matters: redirects and 404 must come before the general test, which
    // would catch them too. So 302 is a redirect, 500 is "the server answered", 0 is no answer,
    // and 200 together with an error means that the body broke off.
    if (statusCode >= 300 && statusCode <= 399) {
        return "the server redirected to another address (" + status + "), which is not followed";
    }
    if (statusCode == 404) {
        return "no such file on the server (" + status + ")";
    }
    if (statusCode != 0 && (statusCode < 200 || statusCode > 299)) {
        return "the server answered " + status;
    }
    if (statusCode == 0) {
        return "no answer from the server (" + error + ")";
    }
    return "the download broke off (" + error + ")";
}

AssetServerRequestInfo::EProcessDataReturnCodes AssetServerRequestInfo::ProcessData() {
    // An empty address marks a request that was never sent, so this is tested before asking
    // whether it has completed.
    if (!m_NetworkWebRequest || m_NetworkWebRequest->GetUrl().empty()) {
        // Only one server may have an address: what the other said is the better reason.
        if (m_LastFailure.empty()) {
            m_LastFailure = "the settings give this server no address";
        }
        return EProcessDataReturnCodes::eError;
    }
    if (!m_NetworkWebRequest->GetAsyncOperationCompleted()) {
        return EProcessDataReturnCodes::eWaitingForData;
    }
    if (const std::string error = m_NetworkWebRequest->GetErrorStr(); !error.empty()) {
        return Failed(DescribeFailedAnswer(m_NetworkWebRequest->GetStatusCode(), error));
    }
    // The body is copied out first, because the request is disposed before the bytes are checked.
    const std::vector<uint8_t> body = m_NetworkWebRequest->GetDownloadedData();
    m_NetworkWebRequest->Dispose();
    m_NetworkWebRequest.reset();
    const std::string_view locked = d_LockedAnswer;
    // The lock answer is looked for only in lock mode and only in a body shorter than the asset
    // header, so a whole asset file is never mistaken for it. Only the start is compared, so a
    // trailing line break after the word does no harm.
    if (m_ServerCheckLockFile && body.size() < AssetServerFile::d_AssetServerHeader.size() &&
        std::string_view(reinterpret_cast<const char*>(body.data()), body.size()).substr(0, locked.size()) ==
            locked) {
        m_LastFailure = "the file is locked on the server";
        return EProcessDataReturnCodes::eFileLocked;
    }
    std::string reason;
    std::optional<std::vector<uint8_t>> plain = ReadBody(body, &reason);
    if (!plain) {
        return Failed(std::move(reason));
    }
    // The callback runs while the state is still eWaitingForData. Process sets eInactive after it
    // returns, so this object must outlive the callback.
    CallBack(plain);
    return EProcessDataReturnCodes::eSuccess;
}

bool AssetServerRequestInfo::Process() {
    const float now = Engine::ms_TimeUpdateStartTime;
    // A refused request is still eInactive, and the switch would return false for it forever, so
    // it is handled first. Clearing the flag makes the failure reported once.
    if (m_Refused) {
        m_Refused = false;
        CallBack(std::nullopt);
        return true;
    }
    switch (m_eRequestState) {
        case ERequestStates::eHandlingError:
        case ERequestStates::eHandlingAbortedFetch:
        case ERequestStates::eHandlingLockedFile: {
            const bool locked = m_eRequestState == ERequestStates::eHandlingLockedFile;
            // After a timeout the aborted request is still held here, whereas after a locked
            // answer ProcessData has already released it.
            if (m_NetworkWebRequest) {
                m_NetworkWebRequest->Dispose();
                m_NetworkWebRequest.reset();
            }
            ++m_FetchRetryCnt;
            // With 8 retries allowed, failures 1 to 8 each start another fetch and the ninth gives
            // up, making nine fetches in all.
            if (m_FetchRetryCnt > m_NumRetryAttempts) {
                m_eRequestState = ERequestStates::eInactive;
                CallBack(std::nullopt);
                return true;
            }
            // The next fetch is sent at once. The gap set below only delays when its answer is
            // first looked at, by 1 s after an error or timeout and by 10 s after a locked file.
            StartFetch();
            m_eRequestState = ERequestStates::eWaitingForRetry;
            m_FetchNextRetryTime = now + (locked ? d_LockedRetryGapInSeconds : d_RetryGapInSeconds);
            return false;
        }
        case ERequestStates::eWaitingForRetry:
            if (m_FetchNextRetryTime < now) {
                m_eRequestState = ERequestStates::eWaitingForData;
                // The timeout is counted from the end of the gap; otherwise the 10 s gap after a
                // locked file would use up the whole 10 s allowed for the answer.
                m_FetchTimeoutTime = now + d_FetchTimeoutInSeconds;
            }
            return false;
        case ERequestStates::eWaitingForData:
            // The deadline is tested before the answer, so one that is first seen after it is
            // discarded and fetched again.
            if (now > m_FetchTimeoutTime) {
                if (m_NetworkWebRequest) {
                    m_NetworkWebRequest->Abort();
                }
                m_LastFailure =
                    "no answer within " + std::to_string(static_cast<int>(d_FetchTimeoutInSeconds)) + " s";
                m_eRequestState = ERequestStates::eHandlingAbortedFetch;
                return false;
            }
            switch (ProcessData()) {
                case EProcessDataReturnCodes::eWaitingForData:
                    return false;
                case EProcessDataReturnCodes::eError:
                    // The failure is dealt with on the next Process call, which counts the retry.
                    m_eRequestState = ERequestStates::eHandlingError;
                    return false;
                case EProcessDataReturnCodes::eFileLocked:
                    m_eRequestState = ERequestStates::eHandlingLockedFile;
                    return false;
                case EProcessDataReturnCodes::eSuccess:
                    m_eRequestState = ERequestStates::eInactive;
                    return true;
            }
            return false;
        // A finished or cancelled request keeps returning false, so true is returned only by the
        // step that ends it.
        case ERequestStates::eInactive:
            return false;
    }
    return false;
}

}  // namespace zp
