/*
 * Answers the lobby requests of connected clients: accounts, display names, name-builder names,
 * PIN recovery and online status. Handle finds the request type in a table, charges the
 * connection's budget, checks the number and size of the fields, then calls the handler or gives
 * the table's failure form. Handlers share a state per connection, above all the bound id and
 * whether a password hash proved it; Prove and Bind set these and later requests rely on them.
 * Accounts and held names live in LobbyStore, the permitted name parts in LobbyNameLists, and the
 * hourly and per-second limits in LobbyRateWindow.
 */
#include "LobbyService.h"

#include "app/utils/ZanthUtils.h"
#include "online/http/ZanthServerLib.h"
#include "platform/codec/NumberText.h"
#include "platform/codec/PrintableText.h"
#include "platform/codec/TextSplit.h"
#include "platform/crypto/SecureRandom.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <array>
#include <set>

namespace zp {
namespace {

using Replies = LinkLobby::Replies;
using AccountId = LobbyStore::AccountId;

constexpr double d_Hour = 3600.0;
constexpr double d_Second = 1.0;
// Caps a claimed rank when it is parsed and the stored rank when it rises.
constexpr int d_MaxRank = 9;
// Counted in characters, not bytes, so a name in a non-Latin script may take more than 32 bytes.
constexpr std::size_t d_MaxNameCharacters = 32;
// Random tries before RandomName falls back to walking through the numbered names.
constexpr int d_RandomNameDraws = 64;
// The trailing space matters: the id is appended directly, giving "Player 42" for id 42. That is
// two words, so ThreeWords does not take it for a name-builder name.
constexpr const char* d_DefaultNamePrefix = "Player ";
constexpr const char* d_True = "True";

// Failure forms, one per kind of reply.
Replies FailureWord(const std::string& type) {
    return {{type, "Failure"}};
}
Replies FailureCreate(const std::string& type) {
    return {{type, "Error", "", ""}};
}
// "SUI_GAP" is answered under two other type names, as its handler does on success, so the type
// passed in goes unused.
Replies FailureUserInfo(const std::string&) {
    return {{"SendUserInfo", "Failure"}, {"GetAchievementsPending", ""}};
}
Replies OneEmptyField(const std::string& type) {
    return {{type, ""}};
}
Replies FailureUnknown(const std::string& type) {
    return {{type, "Unknown"}};
}
Replies FailurePin(const std::string& type) {
    return {{type, "Failure", ""}};
}
Replies FailureWrongPassword(const std::string& type) {
    return {{type, "WrongPassword"}};
}
// Has the same five fields as a successful reply, with the result word "Failure" and no name, so a
// client can read both alike.
Replies FailureSetName(const std::string& type) {
    return {{type, "Failure", "", "", "0"}};
}
// For requests whose refusal goes unanswered.
Replies NoReply(const std::string&) {
    return {};
}
Replies FailureRandomName(const std::string& type) {
    return {{type, "", "", ""}};
}
Replies FailureAddName(const std::string& type) {
    return {{type, "False", "0"}};
}
Replies FailureNameValid(const std::string& type) {
    // Field 1 (the number of players) is filled in by Handle.
    return {{type, "1", ""}};
}

// A unique id as the lobby gives them: decimal, 1 to 2^31 - 1.
std::optional<AccountId> ParseId(const std::string& text) {
    const std::optional<std::int64_t> id = NumberText::ParseDigits(text, 10);
    return id && *id >= 1 && *id <= LobbyStore::d_MaxAccountId ? id : std::nullopt;
}

// A rank that is too high is lowered, not refused: 12 becomes 9. Negative or unreadable text gives
// nothing.
std::optional<int> ParseRank(const std::string& text) {
    const std::optional<std::int32_t> rank = NumberText::ParseInt(text);
    return rank && *rank >= 0 ? std::optional<int>(std::min(*rank, d_MaxRank)) : std::nullopt;
}

// Works on the text and not on a number, so a PIN such as "004217" keeps its leading zeros.
bool IsSixDigits(const std::string& text) {
    return text.size() == 6 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// 1 to 32 characters, none of them a control character (C0, DEL or C1; the field separator U+0001
// is one of them).
bool IsAcceptableName(const std::string& name) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x20 || byte == 0x7f) {
            return false;
        }
        // U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
        if (byte == 0xc2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9f) {
            return false;
        }
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte
        // letter such as C3 A9 adds one character.
        characters += (byte & 0xc0) != 0x80 ? 1 : 0;
    }
    return characters >= 1 && characters <= d_MaxNameCharacters;
}

// The three words of a name-builder name ("First Second Third"), or nothing.
std::optional<LobbyStore::Parts> ThreeWords(const std::string& name) {
    // Two spaces in a row leave an empty piece: "First  Third" splits into three pieces, the
    // middle one empty, and is refused by the second test.
    const std::vector<std::string_view> words = TextSplit::Split(name, ' ');
    if (words.size() != 3 ||
        std::any_of(words.begin(), words.end(), [](std::string_view w) { return w.empty(); })) {
        return std::nullopt;
    }
    return LobbyStore::Parts{std::string(words[0]), std::string(words[1]), std::string(words[2])};
}

// Sixteen random bytes become 32 lowercase hex digits, high half first: byte 0xA7 gives "a7". An
// empty result means the random source failed, and the caller must test for it before storing the
// hash.
std::string MintPasswordHash() {
    const std::optional<std::vector<std::uint8_t>> bytes = SecureRandom::Bytes(16);
    if (!bytes) {
        return {};
    }
    static constexpr char d_Digits[] = "0123456789abcdef";
    std::string hash;
    for (const std::uint8_t byte : *bytes) {
        hash += d_Digits[byte >> 4];
        hash += d_Digits[byte & 15];
    }
    return hash;
}

// CRYPTO_memcmp takes the same time wherever the bytes differ, so timing does not tell how much of
// a guess was right. The sizes must match first, because it reads a.size() bytes from both.
bool SameSecret(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// The trophies of both lists, each once, in the order first seen; the stored list when the union
// would pass the limit.
std::string MergeTrophies(const std::string& stored, const std::string& claimed, std::size_t limit) {
    // The vector keeps the order while the set finds repeats. Stored "a,b" with claimed "b,c"
    // gives "a,b,c".
    std::vector<std::string> merged;
    std::set<std::string> seen;
    for (const std::string* list : {&stored, &claimed}) {
        for (const std::string_view entry : TextSplit::Split(*list, ',')) {
            const std::string trophy(ZanthUtils::Trim(entry));
            if (!trophy.empty() && seen.insert(trophy).second) {
                merged.push_back(trophy);
            }
        }
    }
    std::string text;
    for (const std::string& trophy : merged) {
        text += (text.empty() ? "" : ",") + trophy;
    }
    // A union that is too long is dropped whole, since cutting it could leave half a trophy name
    // at the end. What was stored is kept unchanged.
    return text.size() <= limit ? text : stored;
}

// The host part of "host:port".
std::string HostOf(const std::string& source) {
    // A single colon marks a port: "host:5000" gives "host". Text with several colons, such as a
    // bare IPv6 address, is kept whole. The port has to go because it differs between connections
    // and would give each its own count in the per-source limits.
    const std::size_t colon = source.rfind(':');
    return colon != std::string::npos && source.find(':') == colon ? source.substr(0, colon) : source;
}

}  // namespace

// The number in each row is the fewest fields that must follow the type. Handlers index up to it
// without a test, so raise it when a handler starts to read a further required field. A field
// beyond it needs its own size test, as SendUserInfo does for the trophies. The table is built
// once, at the first call.
const std::map<std::string, LobbyService::Request>& LobbyService::RequestTable() {
    static const std::map<std::string, Request> d_Requests = {
        {"CreateUniqueID", {&LobbyService::CreateUniqueId, 0, FailureCreate}},
        {"SetPasswordHash", {&LobbyService::SetPasswordHash, 2, FailureWord}},
        {"SendUserInfo", {&LobbyService::SendUserInfo, 3, FailureWord}},
        {"SUI_GAP", {&LobbyService::SendUserInfoAndPending, 3, FailureUserInfo}},
        {"GetAchievementsPending", {&LobbyService::AchievementsPending, 0, OneEmptyField}},
        {"SearchForUniqueID", {&LobbyService::SearchForUniqueId, 0, FailureUnknown}},
        {"GetUniqueIDInfo", {&LobbyService::UniqueIdInfo, 2, OneEmptyField}},
        {"GetPIN", {&LobbyService::GetPin, 3, FailurePin}},
        {"RestoreUniqueID", {&LobbyService::RestoreUniqueId, 6, FailureWrongPassword}},
        {"DeleteAccount", {&LobbyService::DeleteAccount, 3, FailureWrongPassword}},
        {"GetStandardInfo", {&LobbyService::StandardInfo, 0, NoReply}},
        {"GetDisplayNameValid", {&LobbyService::DisplayNameValid, 3, FailureNameValid}},
        {"SetDisplayName", {&LobbyService::SetDisplayName, 8, FailureSetName}},
        {"DisplayNameApprove", {&LobbyService::Moderate, 2, NoReply}},
        {"DisplayNameReject", {&LobbyService::Moderate, 2, NoReply}},
        {"DisplayNameBlock", {&LobbyService::Moderate, 2, NoReply}},
        {"NBCN", {&LobbyService::NameExists, 3, NoReply}},
        {"NameBuilderRandomName", {&LobbyService::RandomName, 0, FailureRandomName}},
        {"NameBuilderAddName", {&LobbyService::AddName, 6, FailureAddName}},
        {"OnlineStatusSet", {&LobbyService::OnlineStatusSet, 4, FailureWord}},
    };
    return d_Requests;
}

std::unique_ptr<LobbyService> LobbyService::Create(LobbySettings settings, const std::string& namePackText,
                                                   LogSink log, std::string& problem) {
    // An empty result means the keys are fine; otherwise it is the start of a sentence which the
    // text appended below completes.
    problem = settings.CheckKeys();
    if (!problem.empty()) {
        problem += " must be 16 or 32 characters";
        return nullptr;
    }
    std::optional<LobbyNameLists> names = LobbyNameLists::FromText(namePackText);
    if (!names) {
        problem = "the name pack has an empty part list";
        return nullptr;
    }
    // Opening the store has to come before the constructor call, which moves settings away.
    // Because the steps that report a problem are done here, the constructor receives an open
    // store and three filled name lists.
    std::unique_ptr<LobbyStore> store = LobbyStore::Open(settings.m_DatabasePath, settings.m_HashIterations,
                                                         settings.m_PinAtRestKey, problem);
    if (!store) {
        return nullptr;
    }
    return std::unique_ptr<LobbyService>(
        new LobbyService(std::move(settings), std::move(store), std::move(*names), std::move(log)));
}

// m_Random serves just the choice of free names; password hashes take their bytes from
// SecureRandom.
LobbyService::LobbyService(LobbySettings settings, std::unique_ptr<LobbyStore> store, LobbyNameLists names,
                           LogSink log)
    : m_Settings(std::move(settings)),
      m_Store(std::move(store)),
      m_Names(std::move(names)),
      m_Log(std::move(log)),
      m_Random(std::random_device{}()) {}

bool LobbyService::Handles(const std::string& type) const {
    return RequestTable().count(type) != 0;
}

// Replaces a state already kept under this number, so a binding from an earlier connection does
// not carry over.
void LobbyService::OnConnected(ConnectionId connection, const std::string& source, double now) {
    ConnectionState state;
    state.m_Source = HostOf(source);
    state.m_Budget = TokenBucket(m_Settings.m_ControlBurst, now);
    m_Connections[connection] = std::move(state);
}

void LobbyService::OnDisconnected(ConnectionId connection) {
    m_Connections.erase(connection);
    // This key must match the one NameExists uses. The other limits are keyed by source, id or
    // name and stay, since otherwise reconnecting would reset them.
    m_Rates.Forget("names:" + std::to_string(connection));
}

// Gives the bound id even when no hash has proved it yet, unlike GetIdentity.
std::optional<LobbyService::AccountId> LobbyService::GetBoundId(ConnectionId connection) const {
    const auto found = m_Connections.find(connection);
    return found != m_Connections.end() ? found->second.m_Bound : std::nullopt;
}

std::optional<LinkLobby::Identity> LobbyService::GetIdentity(ConnectionId connection) const {
    // Only an identity the connection proved (or created and gave its first hash) plays.
    const auto found = m_Connections.find(connection);
    const std::optional<AccountId> id =
        found != m_Connections.end() && found->second.m_Proven ? found->second.m_Bound : std::nullopt;
    // Read from the store at each call, so a name or rank changed since the proof is seen, and a
    // deleted account gives no identity.
    const std::optional<LobbyStore::Account> account = id ? m_Store->Find(*id) : std::nullopt;
    if (!account) {
        return std::nullopt;
    }
    return Identity{account->m_Id, account->m_DisplayName, EncipherName(account->m_DisplayName), account->m_Rank};
}

std::optional<std::string> LobbyService::GetOnlineCompetition(ConnectionId connection) const {
    const auto found = m_Connections.find(connection);
    return found != m_Connections.end() ? found->second.m_OnlineCompetition : std::nullopt;
}

void LobbyService::Log(ConnectionId connection, const std::string& what) const {
    if (m_Log) {
        m_Log("lobby: connection " + std::to_string(connection) + ": " + what);
    }
}

bool LobbyService::TakeBudget(ConnectionState& state, double now) {
    return state.m_Budget.Take(m_Settings.m_ControlBurst, m_Settings.m_ControlPerSecond, now);
}

bool LobbyService::FieldsWithinBounds(const std::string& type, const Fields& fields) const {
    // Starts at 1 because field 0 is the type, which the table lookup has already matched. The
    // wider limit goes by the type as sent: the same trophy list under "SendUserInfo" has to fit
    // the ordinary limit.
    for (std::size_t i = 1; i < fields.size(); ++i) {
        // The trophy list of "SUI_GAP" may be longer than any other field.
        const std::size_t limit =
            type == "SUI_GAP" && i == 4 ? m_Settings.m_MaxTrophyListBytes : m_Settings.m_MaxFieldBytes;
        if (fields[i].size() > limit) {
            return false;
        }
    }
    return true;
}

LinkLobby::Replies LobbyService::Handle(ConnectionId connection, const Fields& fields, double now) {
    // fields must hold at least the type, as front() on an empty list is undefined. An unknown
    // type returns before a state is made or budget is spent.
    const auto request = RequestTable().find(fields.front());
    if (request == RequestTable().end()) {
        return {};
    }
    const std::string& type = request->first;
    auto found = m_Connections.find(connection);
    if (found == m_Connections.end()) {
        // A connection that was not announced gets a state with an empty source, and so shares its
        // per-source limits with others like it.
        OnConnected(connection, {}, now);
        found = m_Connections.find(connection);
    }
    ConnectionState& state = found->second;
    // Runs at most once a minute. An hour is the longest window the handlers count over, so this
    // drops nothing that still matters to a limit.
    if (now - m_LastPrune >= 60.0) {
        m_Rates.Prune(d_Hour, now);
        m_LastPrune = now;
    }
    // Charged before the fields are checked, so malformed requests use up budget too.
    if (!TakeBudget(state, now)) {
        // A flood is not answered; one line a second tells of it.
        if (state.m_LastBudgetLog < 0.0 || now - state.m_LastBudgetLog >= 1.0) {
            state.m_LastBudgetLog = now;
            Log(connection, type + " dropped: over the request budget");
        }
        return {};
    }
    Replies replies;
    // The 1 accounts for the type in fields[0]: "GetPIN" asks for three more, so four in all.
    if (fields.size() < 1 + request->second.m_MinFields || !FieldsWithinBounds(type, fields)) {
        Log(connection, type + " refused: too few fields or a field too long");
        replies = request->second.m_Failure(type);
    } else {
        // state refers to the entry inside m_Connections, so a handler must not erase its own
        // connection while it runs.
        replies = (this->*request->second.m_Handler)(state, connection, fields, now);
    }
    // Done after the branch so that the handler's answers and the failure form both get the count.
    // A negative setting means the real number of connections is reported.
    if (type == "GetDisplayNameValid" && !replies.empty() && replies[0].size() == 3) {
        // A reported count set in the settings steers the clients' choice of the chain servers.
        replies[0][2] = std::to_string(m_Settings.m_ReportedPlayersConnected >= 0
                                           ? static_cast<std::size_t>(m_Settings.m_ReportedPlayersConnected)
                                           : m_Connections.size());
    }
    return replies;
}

// Nothing stands for an empty text as well as for one that does not decipher, so callers treat
// both as malformed.
std::optional<std::string> LobbyService::Decipher(const std::string& text, const std::string& key) const {
    return text.empty() ? std::nullopt : ZanthServerLib::EncryptDecrypt::DecryptBase64(text, key);
}

// A cipher failure gives the same empty text as an empty name; the caller is not told which it
// was.
std::string LobbyService::EncipherName(const std::string& name) const {
    if (name.empty()) {
        return {};
    }
    return ZanthServerLib::EncryptDecrypt::EncryptBase64(name, m_Settings.m_DisplayNameKey).value_or("");
}

// Either the mark in the store or an entry in the settings makes a bot. The settings hold ids as
// text, so the id is compared in decimal.
bool LobbyService::IsBot(const LobbyStore::Account& account) const {
    return account.m_Bot || std::find(m_Settings.m_BotUniqueIds.begin(), m_Settings.m_BotUniqueIds.end(),
                                      std::to_string(account.m_Id)) != m_Settings.m_BotUniqueIds.end();
}

// Sets which account the connection speaks for; proven tells whether a password hash backs it.
// Going from id 7 to id 9 drops the competition stated for 7, while proving 7 again keeps it.
void LobbyService::Bind(ConnectionState& state, AccountId id, bool proven) {
    if (state.m_Bound != id) {
        state.m_OnlineCompetition.reset();
    }
    state.m_Bound = id;
    state.m_Proven = proven;
    // The claim is applied after a proof for its own id and discarded otherwise: one made for id 7
    // is lost when id 9 is bound, and cannot be applied by a later proof of 7.
    if (proven && state.m_PendingClaim && state.m_PendingClaim->m_Id == id) {
        ApplyClaim(*state.m_PendingClaim);
    }
    state.m_PendingClaim.reset();
}

// Success changes the connection: it binds the id and may apply a waiting claim, so an account
// read beforehand can be out of date. Failure leaves an earlier binding as it was.
std::optional<LobbyService::AccountId> LobbyService::Prove(ConnectionState& state, const std::string& idText,
                                                           const std::string& hash) {
    const std::optional<AccountId> id = ParseId(idText);
    if (!id || hash.empty() || !m_Store->CheckPassword(*id, hash)) {
        return std::nullopt;
    }
    Bind(state, *id, true);
    return id;
}

void LobbyService::ApplyClaim(const Claim& claim) {
    const std::optional<LobbyStore::Account> account = m_Store->Find(claim.m_Id);
    if (!account) {
        return;
    }
    // The stored rank rises by one step at most a call and never falls.
    if (claim.m_Rank > account->m_Rank) {
        // With 3 stored and 8 claimed the result is 4; claiming 8 again gives 5.
        m_Store->SetRank(claim.m_Id, std::min(account->m_Rank + 1, d_MaxRank));
    }
    const std::string trophies =
        MergeTrophies(account->m_Trophies, claim.m_Trophies, m_Settings.m_MaxTrophyListBytes);
    // Skips the write when the claim adds nothing or the union was too long, as both return the
    // stored text.
    if (trophies != account->m_Trophies) {
        m_Store->SetTrophies(claim.m_Id, trophies);
    }
}

// ---- Accounts ----

LinkLobby::Replies LobbyService::CreateUniqueId(ConnectionState& state, ConnectionId connection,
                                                const Fields&, double now) {
    // Counted by host, so opening new connections does not help. The attempt is recorded before
    // the account is made and counts even if the database then fails.
    if (!m_Rates.Take("create:" + state.m_Source,
                      static_cast<std::size_t>(m_Settings.m_CreateUniqueIdPerSourcePerHour), d_Hour, now)) {
        Log(connection, "CreateUniqueID refused: too many from this source");
        return FailureCreate("CreateUniqueID");
    }
    const std::optional<LobbyStore::Account> account = m_Store->CreateAccount();
    if (!account) {
        Log(connection, "CreateUniqueID failed: the database did not take it");
        return FailureCreate("CreateUniqueID");
    }
    // Bound but not proven: GetIdentity gives nothing until the first hash is set. m_Created
    // remembers that this connection made the id, which SetPasswordHash requires.
    Bind(state, account->m_Id, false);
    state.m_Created = account->m_Id;
    Log(connection, "CreateUniqueID -> id " + std::to_string(account->m_Id));
    return {{"CreateUniqueID", "Success", std::to_string(account->m_Id), account->m_Salt}};
}

LinkLobby::Replies LobbyService::SetPasswordHash(ConnectionState& state, ConnectionId connection,
                                                 const Fields& fields, double) {
    const std::optional<AccountId> id = ParseId(fields[1]);
    const std::string& hash = fields[2];
    // Only the id made on this connection, only its first hash.
    if (!id || state.m_Created != id || hash.empty() || !m_Store->SetFirstPassword(*id, hash)) {
        Log(connection, "SetPasswordHash refused");
        return FailureWord("SetPasswordHash");
    }
    // Used up here, so a second "SetPasswordHash" on this connection is refused.
    state.m_Created.reset();
    Bind(state, *id, true);
    Log(connection, "SetPasswordHash -> Success for id " + std::to_string(*id));
    return {{"SetPasswordHash", "Success"}};
}

LinkLobby::Replies LobbyService::SendUserInfo(ConnectionState& state, ConnectionId connection,
                                              const Fields& fields, double) {
    const std::optional<AccountId> id = ParseId(fields[2]);
    const std::optional<int> rank = ParseRank(fields[3]);
    // An unbound connection may name an id before proving it, since its claim just waits. Once
    // bound, it may speak for that id alone.
    if (!id || !rank || (state.m_Bound && state.m_Bound != id)) {
        Log(connection, "SendUserInfo refused");
        return FailureWord("SendUserInfo");
    }
    // The trophies are optional: the table asks for three fields after the type, and this is the
    // fourth.
    Claim claim{*id, *rank, fields.size() > 4 ? fields[4] : std::string()};
    if (state.m_Bound == id && state.m_Proven) {
        ApplyClaim(claim);
    } else {
        // Heard before the proof: kept until "GetDisplayNameValid" (or another proof) names this id.
        state.m_PendingClaim = std::move(claim);
    }
    // Success says that the claim was heard. It may still be waiting for a proof, and ApplyClaim
    // may take less than was claimed.
    Log(connection, "SendUserInfo -> Success for id " + std::to_string(*id));
    return {{"SendUserInfo", "Success"}};
}

LinkLobby::Replies LobbyService::SendUserInfoAndPending(ConnectionState& state, ConnectionId connection,
                                                        const Fields& fields, double now) {
    // Passes the fields on unchanged, as both requests have the same layout. The first reply
    // therefore carries the type "SendUserInfo", also when the claim is refused.
    Replies replies = SendUserInfo(state, connection, fields, now);
    replies.push_back({"GetAchievementsPending", ""});
    return replies;
}

LinkLobby::Replies LobbyService::AchievementsPending(ConnectionState&, ConnectionId, const Fields&, double) {
    // No trophies are earned elsewhere yet.
    return {{"GetAchievementsPending", ""}};
}

LinkLobby::Replies LobbyService::SearchForUniqueId(ConnectionState&, ConnectionId connection, const Fields&,
                                                   double) {
    // Ids are never looked up by name: a name and a hash would otherwise give out ids.
    Log(connection, "SearchForUniqueID -> Unknown");
    return {{"SearchForUniqueID", "Unknown"}};
}

LinkLobby::Replies LobbyService::UniqueIdInfo(ConnectionState& state, ConnectionId connection,
                                              const Fields& fields, double) {
    // Takes no hash of its own, so an earlier request on this connection must have proved the id.
    const std::optional<AccountId> id = ParseId(fields[1]);
    const std::optional<LobbyStore::Account> account =
        id && state.m_Bound == id && state.m_Proven ? m_Store->Find(*id) : std::nullopt;
    if (!account) {
        Log(connection, "GetUniqueIDInfo refused: not the bound id");
        return {{"GetUniqueIDInfo", ""}};
    }
    // Only these fields, of the bound id only.
    Fields reply = {"GetUniqueIDInfo"};
    // Gives one value per requested name, in the order asked. An unknown name adds an empty field
    // to keep the positions aligned: "Rank,Foo,UniqueID" for id 42 at rank 3 gives "3", "", "42".
    for (const std::string_view name : TextSplit::Split(fields[2], ',')) {
        if (name == "UniqueID") {
            reply.push_back(std::to_string(account->m_Id));
        } else if (name == "Rank") {
            reply.push_back(std::to_string(account->m_Rank));
        } else if (name == "DisplayName") {
            reply.push_back(EncipherName(account->m_DisplayName));
        } else if (name == "Trophies") {
            reply.push_back(account->m_Trophies);
        } else {
            reply.emplace_back();
        }
    }
    return {reply};
}

LinkLobby::Replies LobbyService::GetPin(ConnectionState& state, ConnectionId connection, const Fields& fields,
                                        double now) {
    const std::optional<AccountId> id = Prove(state, fields[1], fields[3]);
    if (!id) {
        Log(connection, "GetPIN refused: wrong id or hash");
        return FailurePin("GetPIN");
    }
    // Counted after the proof, so wrong hashes sent by others do not use up the owner's requests.
    // A proven request counts even when no PIN is stored.
    if (!m_Rates.Take("pin:" + std::to_string(*id), static_cast<std::size_t>(m_Settings.m_GetPinPerHour),
                      d_Hour, now)) {
        Log(connection, "GetPIN refused: too many for id " + std::to_string(*id));
        return FailurePin("GetPIN");
    }
    const std::optional<std::string> pin = m_Store->GetPin(*id);
    if (!pin) {
        Log(connection, "GetPIN -> Failure: no PIN stored for id " + std::to_string(*id));
        return FailurePin("GetPIN");
    }
    Log(connection, "GetPIN -> Success for id " + std::to_string(*id));
    return {{"GetPIN", "Success", *pin}};
}

LinkLobby::Replies LobbyService::RestoreUniqueId(ConnectionState& state, ConnectionId connection,
                                                 const Fields& fields, double now) {
    const Replies refused = FailureWrongPassword("RestoreUniqueID");
    const std::optional<std::string> deciphered = Decipher(fields[3], m_Settings.m_DisplayNameKey);
    const std::optional<std::string> pin = Decipher(fields[4], m_Settings.m_OnlinePinKey);
    const std::optional<std::string> newPin = Decipher(fields[5], m_Settings.m_OnlinePinKey);
    // Malformed requests return before the counting below, so they do not add to the wrong PINs.
    if (!deciphered || !pin || !newPin || !IsSixDigits(*pin) || !IsSixDigits(*newPin)) {
        Log(connection, "RestoreUniqueID refused: malformed");
        return refused;
    }
    const std::string name(ZanthUtils::Trim(*deciphered));
    // Two counts run side by side: one limits the guesses at a single name from many sources, the
    // other the guesses from a single source at many names. Reaching either limit refuses even the
    // right PIN until enough wrong ones are an hour old.
    const std::string nameKey = "wrongpin-name:" + name;
    const std::string sourceKey = "wrongpin-source:" + state.m_Source;
    const auto limit = static_cast<std::size_t>(m_Settings.m_WrongPinsPerHour);
    if (!m_Rates.IsUnder(nameKey, limit, d_Hour, now) || !m_Rates.IsUnder(sourceKey, limit, d_Hour, now)) {
        Log(connection, "RestoreUniqueID refused: locked after too many wrong PINs");
        return refused;
    }
    // The holder of the name: a name-builder name, else a display name.
    std::optional<AccountId> holder;
    if (const std::optional<LobbyStore::Parts> parts = ThreeWords(name)) {
        if (const std::optional<LobbyStore::HeldName> held = m_Store->FindHeldName(*parts)) {
            holder = held->m_Account;
        }
    }
    std::optional<LobbyStore::Account> account = holder ? m_Store->Find(*holder) : std::nullopt;
    // Also reached when the name is held but its account cannot be found.
    if (!account) {
        const std::optional<AccountId> named = m_Store->FindByName(name);
        account = named ? m_Store->Find(*named) : std::nullopt;
        // The exact comparison decides here, whatever FindByName regards as the same name.
        if (account && account->m_DisplayName != name) {
            account.reset();
        }
    }
    const std::optional<std::string> storedPin = account ? m_Store->GetPin(account->m_Id) : std::nullopt;
    // An unknown name, an account without a PIN and a wrong PIN share this path, so the reply does
    // not tell which names exist.
    if (!storedPin || !SameSecret(*storedPin, *pin)) {
        m_Rates.Add(nameKey, now);
        m_Rates.Add(sourceKey, now);
        Log(connection, "RestoreUniqueID -> WrongPassword");
        return refused;
    }
    // The device that restores has no hash yet, so a new one is made, stored and sent back in the
    // reply. The account then answers to this hash in place of the former one.
    const std::string freshHash = MintPasswordHash();
    if (freshHash.empty() || !m_Store->ReplacePassword(account->m_Id, freshHash) ||
        !m_Store->SetPin(account->m_Id, *newPin)) {
        Log(connection, "RestoreUniqueID failed: the database did not take it");
        return refused;
    }
    // The source's count stays, so restoring one account does not clear the wrong PINs tried at
    // other names from there.
    m_Rates.Forget(nameKey);
    // The device's own id goes only when asked and only when its own id and hash prove it.
    const std::optional<AccountId> current = ParseId(fields[1]);
    // The order of the tests matters: Delete comes last, after the hash is checked. Comparing with
    // account->m_Id keeps the account just restored from being deleted. If any test fails the
    // restore still succeeds and the old id stays.
    if (fields[6] == d_True && current && *current != account->m_Id && !fields[2].empty() &&
        m_Store->CheckPassword(*current, fields[2]) && m_Store->Delete(*current)) {
        Log(connection, "RestoreUniqueID deleted the device's id " + std::to_string(*current));
    }
    // Comes after the deletion and moves the connection from the device's former id to the
    // restored one.
    Bind(state, account->m_Id, true);
    Log(connection, "RestoreUniqueID -> Success: id " + std::to_string(account->m_Id));
    // freshHash has to reach the client here, since later requests such as "GetPIN" prove the id
    // with it.
    return {{"RestoreUniqueID", "Success", std::to_string(account->m_Id), freshHash, account->m_Salt,
             std::to_string(account->m_Rank), account->m_Trophies}};
}

LinkLobby::Replies LobbyService::DeleteAccount(ConnectionState& state, ConnectionId connection,
                                               const Fields& fields, double) {
    // The proof makes this the bound id, even if the connection was bound to another one before.
    const std::optional<AccountId> id = Prove(state, fields[2], fields[3]);
    if (!id || !m_Store->Delete(*id)) {
        Log(connection, "DeleteAccount -> WrongPassword");
        return FailureWrongPassword("DeleteAccount");
    }
    // Undoes the binding that Prove made, so GetBoundId and GetIdentity do not go on naming an
    // account that is gone.
    state.m_Bound.reset();
    state.m_Proven = false;
    state.m_OnlineCompetition.reset();
    Log(connection, "DeleteAccount -> Success: id " + std::to_string(*id));
    return {{"DeleteAccount", "Success"}};
}

LinkLobby::Replies LobbyService::StandardInfo(ConnectionState&, ConnectionId, const Fields&, double) {
    return {{"GetStandardInfo", m_Settings.m_DisclaimerText, m_Settings.m_DisclaimerContact}};
}

// ---- Display names ----

LinkLobby::Replies LobbyService::DisplayNameValid(ConnectionState& state, ConnectionId connection,
                                                  const Fields& fields, double) {
    // The first test that fails decides the number: 1 no such account, 2 wrong hash, 3 another
    // name than the stored one, 4 rejected, 5 blocked, 0 valid. A name both rejected and blocked
    // thus gives 4. The empty last field is filled in by Handle.
    const auto answer = [&](int result) {
        Log(connection, "GetDisplayNameValid -> " + std::to_string(result));
        return Replies{{"GetDisplayNameValid", std::to_string(result), ""}};
    };
    const std::optional<AccountId> id = ParseId(fields[1]);
    const std::optional<LobbyStore::Account> account = id ? m_Store->Find(*id) : std::nullopt;
    if (!account) {
        return answer(1);
    }
    // From here on the connection is bound and a waiting claim has been applied, even when the
    // answer turns out to be 3, 4 or 5.
    if (!Prove(state, fields[1], fields[3])) {
        return answer(2);
    }
    const std::optional<std::string> name = Decipher(fields[2], m_Settings.m_DisplayNameKey);
    // Read again because Prove may have changed the account since the first look.
    const std::optional<LobbyStore::Account> current = m_Store->Find(*id);
    if (!current || !name || std::string(ZanthUtils::Trim(*name)) != current->m_DisplayName) {
        return answer(3);
    }
    if ((current->m_NameFlags & LobbyStore::d_FlagRejected) != 0) {
        return answer(4);
    }
    if ((current->m_NameFlags & LobbyStore::d_FlagBlocked) != 0) {
        return answer(5);
    }
    return answer(0);
}

LinkLobby::Replies LobbyService::SetDisplayName(ConnectionState& state, ConnectionId connection,
                                                const Fields& fields, double now) {
    const std::string type = "SetDisplayName";
    const std::optional<AccountId> id = Prove(state, fields[1], fields[3]);
    if (!id) {
        Log(connection, "SetDisplayName refused: wrong id or hash");
        return FailureSetName(type);
    }
    // Looks the account up afresh, so the reply carries the name in use at that moment: the new
    // one after a change, the former one after "Rejected", "Exists" or "DisplayNamePending".
    const auto reply = [&](const std::string& result, AccountId account) {
        Log(connection, "SetDisplayName -> " + result + " for id " + std::to_string(account));
        const std::optional<LobbyStore::Account> stored = m_Store->Find(account);
        return Replies{{type, result, "", EncipherName(stored ? stored->m_DisplayName : std::string()), "0"}};
    };
    // Each proven attempt counts, including those refused further down.
    if (!m_Rates.Take("setname:" + std::to_string(*id),
                      static_cast<std::size_t>(m_Settings.m_SetDisplayNamePerHour), d_Hour, now)) {
        Log(connection, "SetDisplayName refused: too many for id " + std::to_string(*id));
        return FailureSetName(type);
    }
    const std::optional<std::string> deciphered = Decipher(fields[2], m_Settings.m_DisplayNameKey);
    const std::optional<std::string> pin = Decipher(fields[8], m_Settings.m_OnlinePinKey);
    if (!deciphered || !pin || !IsSixDigits(*pin)) {
        Log(connection, "SetDisplayName refused: malformed");
        return FailureSetName(type);
    }
    const std::string name(ZanthUtils::Trim(*deciphered));
    if (!IsAcceptableName(name)) {
        return reply("Rejected", *id);
    }
    const std::optional<AccountId> named = m_Store->FindByName(name);
    // A name that already belongs to this id passes, so it can be set again.
    if (named && *named != *id) {
        return reply("Exists", *id);
    }
    if (fields[6] == d_True) {
        // A typed name waits for approval; the name in use stays until then.
        return m_Store->SetPendingName(*id, name) ? reply("DisplayNamePending", *id) : FailureSetName(type);
    }
    LobbyStore::ELoginKind kind = LobbyStore::ELoginKind::eDefault;
    if (const std::optional<LobbyStore::Parts> parts = ThreeWords(name)) {
        // A three-word name is a name-builder name: every part from its list, the name held by (or
        // free for) this id.
        if (!m_Names.AreAllListed(*parts)) {
            return reply("Rejected", *id);
        }
        if (!m_Store->HoldName(*id, *parts)) {
            return reply("Exists", *id);
        }
        // Recorded with the name, so the store can tell a name-builder name from the default one.
        kind = LobbyStore::ELoginKind::eNameBuilder;
    } else if (name != d_DefaultNamePrefix + std::to_string(*id)) {
        // Without approval, only the default name of this very id.
        return reply("Rejected", *id);
    }
    if (!m_Store->SetDisplayName(*id, name, kind) || !m_Store->SetPin(*id, *pin)) {
        Log(connection, "SetDisplayName failed: the database did not take it");
        return FailureSetName(type);
    }
    // The field changes just the result word; by now the name and the PIN are stored either way.
    return reply(fields[4] == d_True ? "ChangedDisplayName" : "DisplayNameSet", *id);
}

LinkLobby::Replies LobbyService::Moderate(ConnectionState& state, ConnectionId connection,
                                          const Fields& fields, double) {
    // One handler serves three request types, and the word in field 0 tells them apart. Prove
    // stands last in the condition below, so outside test mode or for an account that is no bot no
    // hash is checked and nothing is bound.
    const std::string& type = fields[0];
    const std::optional<AccountId> id = ParseId(fields[1]);
    const std::optional<LobbyStore::Account> account = id ? m_Store->Find(*id) : std::nullopt;
    // A client moderating its own name is honoured only for bots, in test mode.
    if (!m_Settings.m_TestMode || !account || !IsBot(*account) || !Prove(state, fields[1], fields[2])) {
        Log(connection, type + " ignored");
        return {};
    }
    if (type == "DisplayNameApprove") {
        m_Store->ApprovePendingName(*id);
    } else {
        // The new flag is added to those already set, so blocking a rejected name keeps it
        // rejected.
        m_Store->SetNameFlags(
            *id, account->m_NameFlags |
                     (type == "DisplayNameReject" ? LobbyStore::d_FlagRejected : LobbyStore::d_FlagBlocked));
    }
    Log(connection, type + " for bot id " + std::to_string(*id));
    return {};
}

// ---- The name builder ----

LinkLobby::Replies LobbyService::NameExists(ConnectionState& state, ConnectionId connection,
                                            const Fields& fields, double now) {
    // Over the limit there is no reply at all, as "0" or "1" would be an answer about the name.
    // The key ends with the connection, in OnDisconnected.
    if (!m_Rates.Take("names:" + std::to_string(connection),
                      static_cast<std::size_t>(m_Settings.m_NameCheckPerSecond), d_Second, now)) {
        return {};
    }
    const std::optional<LobbyStore::HeldName> held = m_Store->FindHeldName({fields[1], fields[2], fields[3]});
    // A name this account holds itself is reported as free. Without a bound id, whoever holds it
    // counts as another.
    const bool takenByAnother = held && (!state.m_Bound || held->m_Account != *state.m_Bound);
    return {{"NBCN", takenByAnother ? "1" : "0"}};
}

LinkLobby::Replies LobbyService::RandomName(ConnectionState&, ConnectionId connection, const Fields&,
                                            double) {
    // A name can be taken in two ways: held as three parts, or in use as a display name. Both have
    // to be ruled out.
    const auto isFree = [this](const LobbyNameLists::Parts& parts) {
        return !m_Store->FindHeldName(parts) && !m_Store->FindByName(parts[0] + " " + parts[1] + " " + parts[2]);
    };
    for (int draw = 0; draw < d_RandomNameDraws; ++draw) {
        const LobbyNameLists::Parts parts = m_Names.Draw(m_Random);
        if (isFree(parts)) {
            return {{"NameBuilderRandomName", parts[0], parts[1], parts[2]}};
        }
    }
    // Most names are held: random draws can miss the few free ones, so every name is tried in turn
    // from a random place, and "no free name" is said only when there is none.
    const std::size_t count = m_Names.GetNumNames();
    // The test for zero matters because count - 1 would wrap around to a huge number.
    const std::size_t start = count > 0 ? std::uniform_int_distribution<std::size_t>(0, count - 1)(m_Random) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The remainder carries the walk past the end, so each name is tried once: with 24 names
        // and a start of 20, step 5 looks at 25 % 24 = 1.
        const LobbyNameLists::Parts parts = m_Names.NameAt((start + i) % count);
        if (isFree(parts)) {
            return {{"NameBuilderRandomName", parts[0], parts[1], parts[2]}};
        }
    }
    Log(connection, "NameBuilderRandomName found no free name");
    return FailureRandomName("NameBuilderRandomName");
}

LinkLobby::Replies LobbyService::AddName(ConnectionState& state, ConnectionId connection,
                                         const Fields& fields, double) {
    const LobbyStore::Parts parts = {fields[1], fields[2], fields[3]};
    if (!state.m_Bound || !m_Names.AreAllListed(parts)) {
        Log(connection, "NameBuilderAddName refused: no bound id or a part not from the lists");
        return FailureAddName("NameBuilderAddName");
    }
    // HoldName is not called when another account uses the joined words as its display name.
    const std::optional<AccountId> named = m_Store->FindByName(parts[0] + " " + parts[1] + " " + parts[2]);
    // Holding the new name lets go of the old one (the account holds one name-builder name).
    const std::optional<AccountId> nameId =
        named && *named != *state.m_Bound ? std::nullopt : m_Store->HoldName(*state.m_Bound, parts);
    // Covers both refusals: the display name of another account, and a HoldName that gave nothing.
    if (!nameId) {
        Log(connection, "NameBuilderAddName -> False: held by another");
        return FailureAddName("NameBuilderAddName");
    }
    Log(connection, "NameBuilderAddName -> True for id " + std::to_string(*state.m_Bound));
    return {{"NameBuilderAddName", d_True, std::to_string(*nameId)}};
}

// ---- Online status ----

LinkLobby::Replies LobbyService::OnlineStatusSet(ConnectionState& state, ConnectionId connection,
                                                 const Fields& fields, double) {
    // Needs an id bound by an earlier request on this connection, and its account must still
    // exist.
    const std::optional<AccountId> id = ParseId(fields[1]);
    const std::optional<LobbyStore::Account> account =
        id && state.m_Bound == id ? m_Store->Find(*id) : std::nullopt;
    if (!account) {
        Log(connection, "OnlineStatusSet -> Failure: not the bound id");
        return FailureWord("OnlineStatusSet");
    }
    // The stored name and rank stand; the client's are not taken.
    state.m_OnlineCompetition = fields[4];
    Log(connection, "OnlineStatusSet -> Success for id " + std::to_string(*id));
    // Returns the enciphered stored name, so the client learns which name the server uses for it.
    // The competition kept above is what GetOnlineCompetition gives until another id is bound or
    // the account is deleted.
    return {{"OnlineStatusSet", "Success", EncipherName(account->m_DisplayName)}};
}

}  // namespace zp
