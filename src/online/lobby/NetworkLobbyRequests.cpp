// The lobby's requests over the game-server link and the dispatch of their replies.
#include "online/lobby/NetworkLobby.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "online/http/ZanthServerLib.h"
#include "platform/codec/NumberText.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <string_view>

namespace zp {
namespace {

using EServerRequestStatus = NetworkLobby::EServerRequestStatus;

// RequestDLCTexture adds this to the update time to get one deadline shared by the whole texture
// queue. With an update time of 100 the deadline is 140.
constexpr float d_DLCTextureWaitSeconds = 40.0f;
// A record is the player's unique ID, used as the map key, followed by four values for
// ConnectedInfoForm. A reply of 10 fields therefore holds two players, and one of 11 is refused
// whole.
constexpr std::size_t d_OnlineStatusRecordFields = 5;
// Whoever reads a table line splits it at this character again, so it must stay the same on both
// sides. Inside the reply the cells are still separate fields.
constexpr char d_TableCellSeparator = '\x01';

// These capitalised words are the flag spelling on the wire. The NameBuilderAddName reply is
// compared with the same "True", and the comparison is case-sensitive.
const char* FlagText(bool flag) {
    return flag ? "True" : "False";
}

// One request's text: its type, then its fields. A field that had to be enciphered and could not be
// (a key missing from the settings) leaves the request incomplete, and it is not sent: a name or PIN
// never goes out in the clear in its place.
class RequestText {
public:
    // The type is also stored as field 0, so GetFields() is the complete message and SendOver
    // passes it on unchanged. The pointer itself is kept for logging, not the text, so it must
    // outlive the request; the callers here pass string literals.
    explicit RequestText(const char* type) : m_Type(type) { m_Fields.emplace_back(type); }

    // Returns the request itself so that calls can be chained. Fields carry no names on the wire,
    // so the order of the Add calls is the message format: swapping two of them changes what the
    // server reads.
    RequestText& Add(std::string field) {
        m_Fields.push_back(std::move(field));
        return *this;
    }
    // Numbers travel as decimal text, so 25 becomes the field "25".
    RequestText& Add(int number) { return Add(std::to_string(number)); }
    RequestText& AddFlag(bool flag) { return Add(FlagText(flag)); }
    // Enciphers the text and adds the result as one field. On failure it only notes which key was
    // at fault and lets the chain run on, so request builders need no error branch; SendOver makes
    // the decision later.
    RequestText& AddEnciphered(const std::string& plain, const std::string& key, const char* what) {
        std::optional<std::string> cipher = ZanthServerLib::EncryptDecrypt::EncryptBase64(plain, key);
        if (!cipher) {
            // Only the latest failure is kept. If both a display name and a later PIN fail, the
            // log names the PIN key. The pointer is stored, so the argument has to be a literal or
            // something that lives as long.
            m_MissingKey = what;
            // The empty field keeps the later ones in their positions, though a request marked
            // this way is stopped in SendOver.
            return Add(std::string());
        }
        return Add(std::move(*cipher));
    }
    RequestText& AddDisplayName(const std::string& displayName) {
        return AddEnciphered(displayName, GlobalsGame::GetServerKeys().d_DisplayNameKey, "display-name");
    }
    // PINs and display names use different keys, so a request that holds both needs both keys
    // present before it can leave.
    RequestText& AddPIN(const std::string& pin) {
        return AddEnciphered(pin, GlobalsGame::GetServerKeys().d_OnlinePINKey, "PIN");
    }

    const char* GetType() const { return m_Type; }
    const std::vector<std::string>& GetFields() const { return m_Fields; }
    // Null means that each enciphered field worked. Anything else is the name of the failed key
    // and forbids sending.
    const char* GetMissingKey() const { return m_MissingKey; }

private:
    const char* m_Type;
    std::vector<std::string> m_Fields;
    const char* m_MissingKey = nullptr;
};

// Sends the request over the link and returns whether it left. A request that cannot leave is logged
// (by its type only: its fields may hold a hash or a PIN).
bool SendOver(NetworkBase* link, const RequestText& request) {
    // Tested before the link, so a key problem is reported even while there is no connection.
    if (request.GetMissingKey() != nullptr) {
        Log::Warning(std::string("NetworkLobby: \"") + request.GetType() + "\" not sent: the " +
                     request.GetMissingKey() + " key cannot encipher");
        return false;
    }
    // Callers pass the link as they find it, null included, because it is checked here once for
    // all of them.
    if (link == nullptr) {
        Log::Warning(std::string("NetworkLobby: \"") + request.GetType() + "\" not sent: no link");
        return false;
    }
    if (!link->SendControlMessageToServer(request.GetFields())) {
        Log::Warning(std::string("NetworkLobby: \"") + request.GetType() +
                     "\" not sent: the link cannot send");
        return false;
    }
    return true;
}

// The request pattern: send, then pending. A request that could not leave stays pending too, so its
// caller's own time-out ends it as it ends an unanswered one.
void Send(NetworkBase* link, const RequestText& request, EServerRequestStatus& status) {
    SendOver(link, request);
    // Written after the send, so a reply has to be dispatched after this function returns. One
    // handled from inside the send would have its result overwritten with ePending.
    status = EServerRequestStatus::ePending;
}

// Shorthand for requests that go to the main game server. Requests meant for a chain server use
// the overload that takes a link.
void Send(const RequestText& request, EServerRequestStatus& status) {
    Send(Engine::ms_NetworkBase, request, status);
}

// Packs a list of names into one request field: {"Points", "Rank"} gives "Points,Rank", and an
// empty list gives an empty field. Nothing is escaped, so a name must not contain a comma itself.
std::string JoinWithCommas(const std::vector<std::string>& names) {
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0) {
            joined += ',';
        }
        joined += names[i];
    }
    return joined;
}

// Accepts a text only when all of it is an unsigned decimal number. "42" gives 42, while "", "-1",
// " 42" and "42x" give nullopt, as does a number too large for 64 bits.
std::optional<std::uint64_t> ParseUInt64(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The error code covers a text without leading digits and overflow. The end pointer covers
    // trailing characters, which from_chars would otherwise leave unread without complaint.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// The display name a reply carries, deciphered; empty when it cannot be.
std::string DecipherDisplayName(const std::string& cipher) {
    return ZanthServerLib::EncryptDecrypt::DecryptBase64(cipher,
                                                         GlobalsGame::GetServerKeys().d_DisplayNameKey)
        .value_or(std::string());
}

// Cuts cells into lines of fieldCount cells joined with U+0001; nothing when the cells do not make
// whole lines (a reply that cannot belong to the request it would complete).
std::optional<std::vector<std::string>> CutIntoLines(std::vector<std::string>::const_iterator first,
                                                     std::vector<std::string>::const_iterator last,
                                                     std::size_t fieldCount) {
    const auto cellCount = static_cast<std::size_t>(last - first);
    // The zero test has to come first, because a remainder by zero is undefined. With 3 fields per
    // line, 6 cells give two lines and 7 cells give nullopt; no cells at all give an empty list,
    // not nullopt.
    if (fieldCount == 0 || cellCount % fieldCount != 0) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    lines.reserve(cellCount / fieldCount);
    // The inner loop advances the shared iterator by fieldCount cells at a time. It cannot step
    // past last, because the remainder was found to be zero above.
    while (first != last) {
        std::string line;
        for (std::size_t cell = 0; cell < fieldCount; ++cell, ++first) {
            if (cell != 0) {
                line += d_TableCellSeparator;
            }
            line += *first;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

// Each reply type's reading. Every handler checks the field count its row reads before reading.
struct NetworkLobbyReplies {
    using Fields = std::vector<std::string>;
    using Bytes = std::vector<std::uint8_t>;
    using Handler = void (*)(NetworkLobby&, const Fields&, const Bytes&);

    // Logs why the reply is not read (never its fields: they may hold a hash or a PIN) and fails
    // its request's status, when it has one.
    static void Refuse(const char* type, std::string_view why, EServerRequestStatus* status) {
        // Only the log and the status change here. Results already stored in the lobby stay as
        // they are, so a handler that wants them gone has to clear them itself.
        Log::Warning(std::string("NetworkLobby: \"") + type + "\" reply refused: " + std::string(why));
        if (status != nullptr) {
            *status = EServerRequestStatus::eFailure;
        }
    }

    // False (the reply refused) when it holds fewer than count fields.
    static bool HasFields(const char* type, const Fields& fields, std::size_t count,
                          EServerRequestStatus* status) {
        // Fields beyond the count are accepted and ignored, so a reply with more fields at its end
        // is still read.
        if (fields.size() >= count) {
            return true;
        }
        Refuse(type, std::to_string(fields.size()) + " fields, it needs " + std::to_string(count), status);
        return false;
    }

    // One text and the variable that receives its number. Both are references, so an entry must
    // not outlive the ReadInts call it is written in.
    struct IntField {
        const std::string& m_Text;
        int32_t& m_Value;
    };
    // Reads each text as an integer into its target; false (the reply refused) when one is not.
    static bool ReadInts(const char* type, std::initializer_list<IntField> ints,
                         EServerRequestStatus* status) {
        // Targets are filled as the loop goes. If the second text is bad, the first target has
        // already changed, which is why handlers read into locals or a local vector and copy to
        // the lobby after success.
        for (const IntField& field : ints) {
            const std::optional<int32_t> value = NumberText::ParseInt(field.m_Text);
            if (!value) {
                Refuse(type, "a number field is not a number", status);
                return false;
            }
            field.m_Value = *value;
        }
        return true;
    }

    // Pairs a word of the reply with the status it stands for, so that a handler can list its
    // vocabulary in one place.
    struct WordStatus {
        std::string_view m_Word;
        EServerRequestStatus m_Status;
    };
    // The status a result word gives; eFailure for any word not listed.
    static EServerRequestStatus StatusOfWord(const std::string& word,
                                             std::initializer_list<WordStatus> words) {
        // The match is exact and case-sensitive, and the first matching entry wins. "full" would
        // not match "Full" and would end as eFailure.
        for (const WordStatus& entry : words) {
            if (entry.m_Word == word) {
                return entry.m_Status;
            }
        }
        return EServerRequestStatus::eFailure;
    }

    // "Success" gives eSuccess, anything else eFailure.
    static void SuccessOrFailure(const char* type, const Fields& fields, EServerRequestStatus& status) {
        // A reply without fields needs no else branch, since HasFields has already set the status
        // to eFailure.
        if (HasFields(type, fields, 1, &status)) {
            status = fields[0] == "Success" ? EServerRequestStatus::eSuccess : EServerRequestStatus::eFailure;
        }
    }

    // The fields are a result word, the new ID and its salt. All three must be present even when
    // the word is "Error", and the ID and salt are stored in that case too, so callers should look
    // at the status before using them.
    static void CreateUniqueID(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        if (!HasFields("CreateUniqueID", fields, 3, &lobby.m_CreateUniqueIDStatus)) {
            return;
        }
        lobby.m_CreateUniqueIDReturned = fields[1];
        lobby.m_CreateUniqueIDSaltReturned = fields[2];
        lobby.m_CreateUniqueIDStatus =
            fields[0] == "Error" ? EServerRequestStatus::eFailure : EServerRequestStatus::eSuccess;
    }

    static void SetPasswordHash(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        SuccessOrFailure("SetPasswordHash", fields, lobby.m_SetPasswordHash_Status);
    }

    static void SendUserInfo(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        SuccessOrFailure("SendUserInfo", fields, lobby.m_SendUserInfoStatus);
    }

    static void GetAchievementsPending(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        // No fields, or an empty first field, means that nothing is pending. That is still an
        // answer, so the status becomes eSuccess on both paths, and the reset optional is what
        // tells "none" from a list.
        if (fields.empty() || fields[0].empty()) {
            lobby.m_AchievementsPending_Results.reset();
        } else {
            lobby.m_AchievementsPending_Results = fields;
        }
        lobby.m_AchievementsPending_Status = EServerRequestStatus::eSuccess;
    }

    // Field 0 has two roles: it is either the word "Unknown" or the found ID itself. The count is
    // therefore checked twice, first for the one field that "Unknown" needs, then for the two of a
    // real match.
    static void SearchForUniqueID(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        EServerRequestStatus& status = lobby.m_SearchForUniqueIDStatus;
        if (!HasFields("SearchForUniqueID", fields, 1, &status)) {
            return;
        }
        if (fields[0] == "Unknown") {
            // Clears what an earlier search found, so that its ID and salt cannot be taken for the
            // result of this one.
            lobby.m_SearchForUniqueIDFoundID.clear();
            lobby.m_SearchForUniqueIDFoundSalt.clear();
            status = EServerRequestStatus::eFailure;
            return;
        }
        if (!HasFields("SearchForUniqueID", fields, 2, &status)) {
            return;
        }
        lobby.m_SearchForUniqueIDFoundID = fields[0];
        lobby.m_SearchForUniqueIDFoundSalt = fields[1];
        status = EServerRequestStatus::eSuccess;
    }

    // Takes the fields as they come, without a count check, because how many there are depends on
    // the names listed in UniqueIDRequestInfo. Even an empty reply gives eSuccess with an empty
    // list.
    static void GetUniqueIDInfo(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        lobby.m_UniqueIDRequestResult = fields;
        lobby.m_UniqueIDRequestStatus = EServerRequestStatus::eSuccess;
    }

    static void GetPIN(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        if (!HasFields("GetPIN", fields, 2, &lobby.m_GetPIN_RequestStatus)) {
            // A reply too short to hold a PIN also removes the one from an earlier request.
            lobby.m_GetPIN_PIN.clear();
            return;
        }
        // Stored whatever the result word says, so the status decides whether the value may be
        // used.
        lobby.m_GetPIN_PIN = fields[1];
        lobby.m_GetPIN_RequestStatus =
            fields[0] == "Success" ? EServerRequestStatus::eSuccess : EServerRequestStatus::eFailure;
    }

    // A refusal by the server may consist of the word alone, while "Success" must bring five more
    // fields: ID, password hash, salt, rank and achievement text. The lobby's results are written
    // only after the count and the rank have passed, so a bad reply leaves the previous results
    // whole.
    static void RestoreUniqueID(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        EServerRequestStatus& status = lobby.m_RestoreUniqueID_Status;
        if (!HasFields("RestoreUniqueID", fields, 1, &status)) {
            return;
        }
        if (fields[0] != "Success") {
            status = EServerRequestStatus::eFailure;
            return;
        }
        int32_t rank = 0;
        // The || matters: fields[4] is looked up only once HasFields has confirmed that six fields
        // exist.
        if (!HasFields("RestoreUniqueID", fields, 6, &status) ||
            !ReadInts("RestoreUniqueID", {{fields[4], rank}}, &status)) {
            return;
        }
        lobby.m_RestoreUniqueID_UniqueID = fields[1];
        lobby.m_RestoreUniqueID_PasswordHash = fields[2];
        lobby.m_RestoreUniqueID_PasswordSalt = fields[3];
        lobby.m_RestoreUniqueID_Rank = rank;
        lobby.m_RestoreUniqueID_AchievementsCS = fields[5];
        status = EServerRequestStatus::eSuccess;
    }

    static void DeleteAccount(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        SuccessOrFailure("DeleteAccount", fields, lobby.m_DeleteAccountStatus);
    }

    static void GetStandardInfo(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        if (!HasFields("GetStandardInfo", fields, 2, &lobby.m_StandardInfoGetStatus)) {
            return;
        }
        lobby.m_StandardInfoDisclaimerText = fields[0];
        lobby.m_StandardInfoDisclaimerEMail = fields[1];
        lobby.m_StandardInfoGetStatus = EServerRequestStatus::eSuccess;
    }

    // Reads a result code and a number of peers. Both are parsed into locals first, so a refused
    // reply changes the status and nothing else.
    static void GetDisplayNameValid(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        EServerRequestStatus& status = lobby.m_DisplayNameValidGetStatus;
        int32_t result = 0;
        int32_t numPeers = 0;
        if (!HasFields("GetDisplayNameValid", fields, 2, &status) ||
            !ReadInts("GetDisplayNameValid", {{fields[0], result}, {fields[1], numPeers}}, &status)) {
            return;
        }
        // Makes the cast below give a listed result, provided that eOk stays the lowest enumerator
        // and eDisplayNameBlocked the highest. A result added beyond either end would be refused
        // until these bounds are moved.
        if (result < static_cast<int>(NetworkLobby::EDisplayNameValidResult::eOk) ||
            result > static_cast<int>(NetworkLobby::EDisplayNameValidResult::eDisplayNameBlocked)) {
            Refuse("GetDisplayNameValid", "the result is not a known one", &status);
            return;
        }
        lobby.m_DisplayNameValidResult = static_cast<NetworkLobby::EDisplayNameValidResult>(result);
        lobby.m_DisplayNameValidNumPeers = numPeers;
        status = EServerRequestStatus::eSuccess;
    }

    // Field 0 is the result word, field 2 the enciphered name and field 3 a number to put behind
    // it. Field 1 is not read, yet it counts towards the four that are needed.
    static void SetDisplayName(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        EServerRequestStatus& status = lobby.m_SetDisplayNameStatus;
        int32_t suffix = 0;
        if (!HasFields("SetDisplayName", fields, 4, &status) ||
            !ReadInts("SetDisplayName", {{fields[3], suffix}}, &status)) {
            return;
        }
        std::string name = DecipherDisplayName(fields[2]);
        // The suffix travels outside the cipher and is joined on here: "Ann" with 2 becomes "Ann
        // 2", while 0 or a negative number leaves "Ann".
        if (suffix >= 1) {
            name += " " + std::to_string(suffix);
        }
        lobby.m_SetDisplayNameReturned = std::move(name);
        // Three different words end as eSuccess, so the status alone does not tell a caller
        // whether the name is set or still pending. The returned name is stored for each outcome,
        // including "Rejected".
        status = StatusOfWord(fields[0], {{"DisplayNameSet", EServerRequestStatus::eSuccess},
                                          {"DisplayNamePending", EServerRequestStatus::eSuccess},
                                          {"ChangedDisplayName", EServerRequestStatus::eSuccess},
                                          {"Exists", EServerRequestStatus::eExists},
                                          {"Rejected", EServerRequestStatus::eRejected}});
    }

    static void NBCN(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        EServerRequestStatus& status = lobby.m_NameBuilder_CheckExists_Status;
        if (HasFields("NBCN", fields, 1, &status)) {
            // Here eSuccess means that the name is free and eExists that it is taken. Any text
            // other than "1" counts as free.
            status = fields[0] == "1" ? EServerRequestStatus::eExists : EServerRequestStatus::eSuccess;
        }
    }

    static void NameBuilderRandomName(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        EServerRequestStatus& status = lobby.m_NameBuilder_RandomName_Status;
        if (!HasFields("NameBuilderRandomName", fields, 3, &status)) {
            return;
        }
        // The bound 3 has to agree with the count checked above and with the size of the parts
        // array in the lobby.
        for (std::size_t part = 0; part < 3; ++part) {
            lobby.m_NameBuilder_RandomNameParts[part] = fields[part];
        }
        // An empty first part marks a reply without a name. The parts have been overwritten by
        // then, so they must not be used after eFailure.
        status = fields[0].empty() ? EServerRequestStatus::eFailure : EServerRequestStatus::eSuccess;
    }

    // There are two levels of result. The status tells that the reply was readable, and
    // m_NameBuilder_Add_Successful tells whether the server added the name. The ID must be a
    // number even when the answer is not "True".
    static void NameBuilderAddName(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        EServerRequestStatus& status = lobby.m_NameBuilder_Add_Status;
        int32_t id = 0;
        if (!HasFields("NameBuilderAddName", fields, 2, &status) ||
            !ReadInts("NameBuilderAddName", {{fields[1], id}}, &status)) {
            return;
        }
        lobby.m_NameBuilder_Add_Successful = fields[0] == "True";
        lobby.m_NameBuilder_Add_ID = id;
        status = EServerRequestStatus::eSuccess;
    }

    static void GetBuddyHostForID(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        EServerRequestStatus& status = lobby.m_Buddy_GetHostName_RequestStatus;
        if (!HasFields("GetBuddyHostForID", fields, 1, &status)) {
            return;
        }
        // Compared before deciphering, because this word comes in the clear where a cipher text
        // would otherwise stand.
        if (fields[0] == "NotFound") {
            status = EServerRequestStatus::eFailure;
            return;
        }
        // A name that cannot be deciphered is stored as empty and the status still becomes
        // eSuccess, so an empty name is a possible result.
        lobby.m_Buddy_GetHostName_NameReturned = DecipherDisplayName(fields[0]);
        status = EServerRequestStatus::eSuccess;
    }

    static void AddToCompetition(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        EServerRequestStatus& status = lobby.m_AddToCompetitionStatus;
        if (HasFields("AddToCompetition", fields, 1, &status)) {
            // "Full" and "Exists" have their own statuses, which lets the caller tell a
            // competition without room from one that the player is already in.
            status = StatusOfWord(fields[0], {{"Success", EServerRequestStatus::eSuccess},
                                              {"Full", EServerRequestStatus::eFull},
                                              {"Exists", EServerRequestStatus::eExists},
                                              {"Rejected", EServerRequestStatus::eRejected}});
        }
    }

    static void GetCompetitionInfo(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        EServerRequestStatus& status = lobby.m_CompetitionInfoRequest_Status;
        // Each path that does not end in eSuccess runs this, so the numbers of one competition
        // cannot remain on show after a failed request for another.
        const auto clear = [&lobby] {
            lobby.m_CompetitionInfo_Points = 0;
            lobby.m_CompetitionInfo_Position = 0;
            lobby.m_CompetitionInfo_NumEntrants = 0;
            lobby.m_CompetitionInfo_NumPlayed = 0;
            lobby.m_CompetitionInfo_ServerTime = 0;
            lobby.m_CompetitionInfo_TimeSinceStartWhenRead = 0.0f;
        };
        // A reply without fields is logged as refused, while a word other than "Success" is an
        // ordinary failure and is not logged. The two share this exit, so the status is set here
        // for the second case.
        if (!HasFields("GetCompetitionInfo", fields, 1, &status) || fields[0] != "Success") {
            clear();
            status = EServerRequestStatus::eFailure;
            return;
        }
        if (!HasFields("GetCompetitionInfo", fields, 6, &status)) {
            clear();
            return;
        }
        int32_t points = 0;
        int32_t position = 0;
        int32_t entrants = 0;
        int32_t played = 0;
        if (!ReadInts(
                "GetCompetitionInfo",
                {{fields[1], points}, {fields[2], position}, {fields[3], entrants}, {fields[4], played}},
                &status)) {
            clear();
            return;
        }
        // The server time is 64-bit, so it goes through ParseUInt64 and not through ReadInts,
        // whose targets are 32-bit.
        const std::optional<std::uint64_t> serverTime = ParseUInt64(fields[5]);
        if (!serverTime) {
            clear();
            Refuse("GetCompetitionInfo", "the server time is not a number", &status);
            return;
        }
        lobby.m_CompetitionInfo_Points = points;
        lobby.m_CompetitionInfo_Position = position;
        lobby.m_CompetitionInfo_NumEntrants = entrants;
        lobby.m_CompetitionInfo_NumPlayed = played;
        lobby.m_CompetitionInfo_ServerTime = *serverTime;
        // Ties the server time to the local clock at the moment of reading, so that the time
        // passed since can be measured. The two values belong together and have to be updated
        // together.
        lobby.m_CompetitionInfo_TimeSinceStartWhenRead = Time::GetRealtimeSinceStartup();
        status = EServerRequestStatus::eSuccess;
    }

    static void GetCompetitionsJoined(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        lobby.m_CompetitionsJoined = fields;
        lobby.m_CompetitionsJoinedStatus = EServerRequestStatus::eSuccess;
    }

    static void UpdateLeagueTable(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        SuccessOrFailure("UpdateLeagueTable", fields, lobby.m_UpdateLeagueTableStatus);
    }

    static void GetTable(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        NetworkLobby::TrackTableRequestStatus("GetTableEndedCallback");
        EServerRequestStatus& status = lobby.m_TableRequestedStatus;
        // An empty first cell stands for a table without lines. emplace() then stores a present
        // but empty list, which differs from the reset optional that means no table has been read.
        if (fields.empty() || fields[0].empty()) {
            lobby.m_TableLines.emplace();
        } else {
            // The reply does not say how wide a line is, so the width comes from the latest
            // RequestTable. With a width of 2, the cells "A", "10", "B", "7" become two lines of
            // two cells.
            std::optional<std::vector<std::string>> lines =
                CutIntoLines(fields.begin(), fields.end(), lobby.m_TableRequestedFieldCount);
            if (!lines) {
                lobby.m_TableLines.reset();
                Refuse("GetTable", "its cells do not make whole lines of the requested fields", &status);
                return;
            }
            lobby.m_TableLines = std::move(lines);
        }
        status = EServerRequestStatus::eSuccess;
        NetworkLobby::TrackTableRequestStatus("eSuccess");
    }

    // The reply is a start, a size, a count n, then n line numbers, then the cells. For "5", "2",
    // "2", "1", "9" the line numbers are 1 and 9, and the cells begin at index 5. All of it is
    // parsed into locals and stored together at the end, so these values cannot come from two
    // different replies.
    static void GetTableCapped(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        EServerRequestStatus& status = lobby.m_TableRequestedCapped_Status;
        int32_t deletedStart = 0;
        int32_t deletedSize = 0;
        int32_t lineNumberCount = 0;
        if (!HasFields("GetTableCapped", fields, 3, &status) ||
            !ReadInts("GetTableCapped",
                      {{fields[0], deletedStart}, {fields[1], deletedSize}, {fields[2], lineNumberCount}},
                      &status)) {
            return;
        }
        // A negative count is treated as zero before the cast, since as std::size_t it would turn
        // into a huge number.
        const std::size_t numLineNumbers =
            lineNumberCount < 1 ? 0 : static_cast<std::size_t>(lineNumberCount);
        // Checked before the vector is created, so the count claimed in the reply cannot make it
        // larger than the number of fields that actually arrived.
        if (!HasFields("GetTableCapped", fields, 3 + numLineNumbers, &status)) {
            return;
        }
        std::vector<int> lineNumbers(numLineNumbers);
        for (std::size_t i = 0; i < numLineNumbers; ++i) {
            if (!ReadInts("GetTableCapped", {{fields[3 + i], lineNumbers[i]}}, &status)) {
                return;
            }
        }
        const auto firstCell = fields.begin() + static_cast<std::ptrdiff_t>(3 + numLineNumbers);
        std::vector<std::string> lines;
        // The end test guards the dereference, because a reply may stop right after its line
        // numbers. That case and an empty first cell both leave the list empty, and the reply
        // still succeeds.
        if (firstCell != fields.end() && !firstCell->empty()) {
            std::optional<std::vector<std::string>> cut =
                CutIntoLines(firstCell, fields.end(), lobby.m_TableCappedRequestedFieldCount);
            if (!cut) {
                Refuse("GetTableCapped", "its cells do not make whole lines of the requested fields",
                       &status);
                return;
            }
            lines = std::move(*cut);
        }
        // Nothing can be refused from here on. Up to this point the lobby has kept its earlier
        // values.
        lobby.m_TableCapped_DeletedStart = deletedStart;
        lobby.m_TableCapped_DeletedSize = deletedSize;
        lobby.m_TableCapped_LineNumbers = std::move(lineNumbers);
        lobby.m_TableCappedLines = std::move(lines);
        status = EServerRequestStatus::eSuccess;
    }

    static void GetTableSize(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        EServerRequestStatus& status = lobby.m_TableSizeRequestedStatus;
        int32_t size = 0;
        if (!HasFields("GetTableSize", fields, 1, &status) ||
            !ReadInts("GetTableSize", {{fields[0], size}}, &status)) {
            return;
        }
        lobby.m_TableSize = size;
        status = EServerRequestStatus::eSuccess;
    }

    static void GetOnlineStatusListForTable(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        // Replaces the previous list with an empty one before anything is checked, so each early
        // return below leaves all players offline and not on old data.
        std::map<std::string, NetworkLobby::ConnectedInfoForm>& list = lobby.m_OnlineStatusList.emplace();
        // Means that a reply came, not that it was usable. It is set before the checks so that a
        // waiting caller also stops on a refused list.
        lobby.m_OnlineStatusListForTableArrivedFlag = true;
        // No fields, or a single empty one, is the valid answer for nobody listed, so it is not
        // logged as a refusal.
        if (fields.empty() || (fields.size() == 1 && fields[0].empty())) {
            return;
        }
        // A list that is not whole records, or whose numbers are not numbers, is dropped whole: an
        // empty list shows everyone offline, where a misread one would show players as others.
        if (fields.size() % d_OnlineStatusRecordFields != 0) {
            Refuse("GetOnlineStatusListForTable", "its fields do not make whole records", nullptr);
            return;
        }
        for (std::size_t at = 0; at < fields.size(); at += d_OnlineStatusRecordFields) {
            // Positions inside a record: the ID at 0, the status number at 2 and the time of its
            // last change at 4, which is read as 64-bit.
            const std::optional<int32_t> statusInt = NumberText::ParseInt(fields[at + 2]);
            const std::optional<int64_t> changed = NumberText::ParseInt64(fields[at + 4]);
            if (!statusInt || !changed) {
                // Removes the records already inserted by earlier rounds of the loop, so a bad
                // third record also discards the first two.
                list.clear();
                Refuse("GetOnlineStatusListForTable", "a status or time is not a number", nullptr);
                return;
            }
            // If an ID appears twice in the reply, the later record wins.
            list.insert_or_assign(fields[at], NetworkLobby::ConnectedInfoForm(fields[at + 1], *statusInt,
                                                                              fields[at + 3], *changed));
        }
    }

    static void PlayerWaiting(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        lobby.PlayerWaiting_Received(fields);
    }

    // Field 0 is the target digit that GameOver_Send put into the request: "0" for the main
    // server, anything else for the chain server. Without it there is no telling whose status to
    // fail, so an empty reply is refused without touching either.
    static void GameOver(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        if (!HasFields("GameOver", fields, 1, nullptr)) {
            return;
        }
        if (fields[0] == "0") {
            lobby.m_GameOver_RequestStatus_MainServer = EServerRequestStatus::eSuccess;
        } else {
            lobby.m_GameOver_RequestStatus_ChainServer = EServerRequestStatus::eSuccess;
        }
    }

    // The arrival alone is the confirmation, whatever fields come with it.
    static void ConnectEnd(NetworkLobby& lobby, const Fields&, const Bytes&) {
        lobby.m_ConnectEnd_RequestStatus = EServerRequestStatus::eSuccess;
    }

    // One reply type serves all chain server slots. Field 0 is the server index that the request
    // carried, and it selects the slot to complete.
    static void GetNumConnected(NetworkLobby& lobby, const Fields& fields, const Bytes&) {
        // Without a known index there is no request whose status could fail.
        int32_t index = 0;
        int32_t numConnected = 0;
        int32_t roundTrip = 0;
        if (!HasFields("GetNumConnected", fields, 3, nullptr) ||
            !ReadInts("GetNumConnected",
                      {{fields[0], index}, {fields[1], numConnected}, {fields[2], roundTrip}}, nullptr)) {
            return;
        }
        // Has to pass before the index is used on the three slot arrays. The signed comparison
        // also catches negative numbers, which the cast below would turn into very large ones.
        if (index < 0 || index >= static_cast<int>(NetworkLobby::d_NumChainServerSlots)) {
            Refuse("GetNumConnected", "the server index is not one of the chain servers", nullptr);
            return;
        }
        const auto slot = static_cast<std::size_t>(index);
        lobby.m_Get_ChainServer_NumConnected[slot] = numConnected;
        lobby.m_Get_ChainServer_RoundTripTime[slot] = roundTrip;
        lobby.m_Get_ChainServer_NumConnected_RequestStatus[slot] = EServerRequestStatus::eSuccess;
    }

    // The fields hold the texture name and a result word; the picture itself comes in the separate
    // byte data.
    static void GetPNG(NetworkLobby& lobby, const Fields& fields, const Bytes& data) {
        if (!HasFields("GetPNG", fields, 1, nullptr)) {
            return;
        }
        const std::string& name = fields[0];
        // Done for failed textures as well and before the callback, so that one failure cannot
        // hold up RequestDLCTextureLoadFinished, and a callback that asks it sees this texture
        // already gone.
        lobby.RequestDLCRemoveFromQueue(name);
        if (!lobby.m_DLCTextureLoadedCallback) {
            return;
        }
        // The result word is checked for presence here because only the name was required above. A
        // reply with just a name counts as a failed load.
        if (fields.size() >= 2 && fields[1] == "Success") {
            lobby.m_DLCTextureLoadedCallback(name, data);
        } else {
            // Both arguments are empty on failure, so the callback learns that a texture failed
            // but not which one.
            lobby.m_DLCTextureLoadedCallback(std::nullopt, std::nullopt);
        }
    }

    // Joins a type text from the wire to the function that reads it.
    struct Entry {
        std::string_view m_Type;
        Handler m_Handler;
    };
    // The texts must equal the reply types letter for letter. A new reply needs a handler and a
    // row here, because a type without a row is dropped in MessageInFromNetwork.
    static constexpr Entry d_Handlers[] = {
        {"CreateUniqueID", &CreateUniqueID},
        {"SetPasswordHash", &SetPasswordHash},
        {"SendUserInfo", &SendUserInfo},
        {"GetAchievementsPending", &GetAchievementsPending},
        {"SearchForUniqueID", &SearchForUniqueID},
        {"GetUniqueIDInfo", &GetUniqueIDInfo},
        {"GetPIN", &GetPIN},
        {"RestoreUniqueID", &RestoreUniqueID},
        {"DeleteAccount", &DeleteAccount},
        {"GetStandardInfo", &GetStandardInfo},
        {"GetDisplayNameValid", &GetDisplayNameValid},
        {"SetDisplayName", &SetDisplayName},
        {"NBCN", &NBCN},
        {"NameBuilderRandomName", &NameBuilderRandomName},
        {"NameBuilderAddName", &NameBuilderAddName},
        {"GetBuddyHostForID", &GetBuddyHostForID},
        {"AddToCompetition", &AddToCompetition},
        {"GetCompetitionInfo", &GetCompetitionInfo},
        {"GetCompetitionsJoined", &GetCompetitionsJoined},
        {"UpdateLeagueTable", &UpdateLeagueTable},
        {"GetTable", &GetTable},
        {"GetTableCapped", &GetTableCapped},
        {"GetTableSize", &GetTableSize},
        {"GetOnlineStatusListForTable", &GetOnlineStatusListForTable},
        {"PlayerWaiting", &PlayerWaiting},
        {"GameOver", &GameOver},
        {"ConnectEnd", &ConnectEnd},
        {"GetNumConnected", &GetNumConnected},
        {"GetPNG", &GetPNG},
    };
};

// Looks the type up in the table and runs its handler on this lobby. The handler records the
// outcome in the lobby's members, which callers poll afterwards. An unknown type is ignored
// without a log entry.
void NetworkLobby::MessageInFromNetwork(const std::string& messageType,
                                        const std::vector<std::string>& fields,
                                        const std::vector<std::uint8_t>& messageData) {
    for (const NetworkLobbyReplies::Entry& entry : NetworkLobbyReplies::d_Handlers) {
        if (entry.m_Type == messageType) {
            entry.m_Handler(*this, fields, messageData);
            return;
        }
    }
}

// --- Accounts and identity ---

void NetworkLobby::CreateUniqueIDRequest() {
    Send(RequestText("CreateUniqueID"), m_CreateUniqueIDStatus);
}

void NetworkLobby::SetPasswordHash_Request(const std::string& uniqueID, const std::string& passwordHash) {
    Send(RequestText("SetPasswordHash").Add(uniqueID).Add(passwordHash), m_SetPasswordHash_Status);
}

void NetworkLobby::SendUserInfo(const std::string& productName, const std::string& uniqueID, int rank) {
    Send(RequestText("SendUserInfo").Add(productName).Add(uniqueID).Add(rank), m_SendUserInfoStatus);
}

// One message asks for two things, and there is no reply type of its own in the table. The two
// statuses are completed by the separate SendUserInfo and GetAchievementsPending handlers.
void NetworkLobby::SendUserInfo_DisplayNameAcceptedCheck_Request_AchievementsPending_Request(
    const std::string& productName, const std::string& uniqueID, int rank,
    const std::string& achievementsCurrentCS) {
    Send(RequestText("SUI_GAP").Add(productName).Add(uniqueID).Add(rank).Add(achievementsCurrentCS),
         m_SendUserInfoStatus);
    // Send marks only the status it is given, so the second one is set to pending by hand.
    m_AchievementsPending_Status = EServerRequestStatus::ePending;
}

void NetworkLobby::AchievementsPending_Request(const std::string& productName, const std::string& uniqueID) {
    Send(RequestText("GetAchievementsPending").Add(productName).Add(uniqueID), m_AchievementsPending_Status);
}

void NetworkLobby::SearchForUniqueIDRequest(const std::string& displayName, const std::string& passwordHash) {
    Send(RequestText("SearchForUniqueID").AddDisplayName(displayName).Add(passwordHash),
         m_SearchForUniqueIDStatus);
}

void NetworkLobby::UniqueIDRequestInfo(const std::string& uniqueID, const std::vector<std::string>& fields) {
    // Drops the earlier result first, so that data read while the request is pending cannot belong
    // to another ID.
    m_UniqueIDRequestResult.reset();
    Send(RequestText("GetUniqueIDInfo").Add(uniqueID).Add(JoinWithCommas(fields)), m_UniqueIDRequestStatus);
}

void NetworkLobby::GetPIN_SendRequest(const std::string& uniqueID, const std::string& displayNameEncrypted,
                                      const std::string& passwordHash) {
    // The display name is added as given and not through AddDisplayName, so the caller must pass
    // it already enciphered; enciphering it here would do so twice.
    Send(RequestText("GetPIN").Add(uniqueID).Add(displayNameEncrypted).Add(passwordHash),
         m_GetPIN_RequestStatus);
}

void NetworkLobby::RestoreUniqueID(const std::string& productName, const std::string& uniqueIDNew,
                                   const std::string& passwordHash,
                                   const std::string& displayNameForValidation, const std::string& pin,
                                   const std::string& pinNewIfSuccessful,
                                   bool deleteThisUniqueIDAfterRestore) {
    // The fields do not follow the parameter order: the product name is the first parameter but
    // the last field. Three of the fields are enciphered, and a failure in any of them keeps the
    // whole request from leaving.
    Send(RequestText("RestoreUniqueID")
             .Add(uniqueIDNew)
             .Add(passwordHash)
             .AddDisplayName(displayNameForValidation)
             .AddPIN(pin)
             .AddPIN(pinNewIfSuccessful)
             .AddFlag(deleteThisUniqueIDAfterRestore)
             .Add(productName),
         m_RestoreUniqueID_Status);
}

void NetworkLobby::DeleteAccount(const std::string& productName, const std::string& uniqueID,
                                 const std::string& passwordHash, const std::string& playerDisplayName) {
    Send(RequestText("DeleteAccount").Add(productName).Add(uniqueID).Add(passwordHash).Add(playerDisplayName),
         m_DeleteAccountStatus);
}

void NetworkLobby::StandardInfoRequest(const std::string& productName) {
    Send(RequestText("GetStandardInfo").Add(productName), m_StandardInfoGetStatus);
}

// --- Display names and the name builder ---

void NetworkLobby::DisplayNameValidRequest(const std::string& uniqueID, const std::string& displayName,
                                           const std::string& passwordHash) {
    Send(RequestText("GetDisplayNameValid").Add(uniqueID).AddDisplayName(displayName).Add(passwordHash),
         m_DisplayNameValidGetStatus);
}

void NetworkLobby::SetDisplayName(const std::string& productName, const std::string& uniqueID,
                                  const std::string& displayName, const std::string& passwordHash,
                                  bool changingDisplayName, bool requiresApproval,
                                  const std::string& preApprovalDisplayName, const std::string& pin) {
    // The product name sits between the two flags here, unlike in the parameter list. Both display
    // names and the PIN are enciphered, so this request too needs both keys.
    Send(RequestText("SetDisplayName")
             .Add(uniqueID)
             .AddDisplayName(displayName)
             .Add(passwordHash)
             .AddFlag(changingDisplayName)
             .Add(productName)
             .AddFlag(requiresApproval)
             .AddDisplayName(preApprovalDisplayName)
             .AddPIN(pin),
         m_SetDisplayNameStatus);
}

void NetworkLobby::NameBuilder_CheckNameExists(const std::string& namePart1, const std::string& namePart2,
                                               const std::string& namePart3) {
    Send(RequestText("NBCN").Add(namePart1).Add(namePart2).Add(namePart3), m_NameBuilder_CheckExists_Status);
}

void NetworkLobby::NameBuilder_RandomName_Request() {
    Send(RequestText("NameBuilderRandomName"), m_NameBuilder_RandomName_Status);
}

void NetworkLobby::NameBuilder_Add_Request(const std::string& namePart1, const std::string& namePart2,
                                           const std::string& namePart3, const std::string& namePart1Old,
                                           const std::string& namePart2Old, const std::string& namePart3Old) {
    // The new parts go first and the old ones after them. The six fields look alike on the wire,
    // so their position is all that tells them apart.
    Send(RequestText("NameBuilderAddName")
             .Add(namePart1)
             .Add(namePart2)
             .Add(namePart3)
             .Add(namePart1Old)
             .Add(namePart2Old)
             .Add(namePart3Old),
         m_NameBuilder_Add_Status);
}

void NetworkLobby::Buddy_GetHostName_Request(const std::string& productName, const std::string& id) {
    Send(RequestText("GetBuddyHostForID").Add(productName).Add(id), m_Buddy_GetHostName_RequestStatus);
}

// --- Competitions and tables ---

void NetworkLobby::CompetitionAddToSpecifiedCompetition(const std::string& uniqueID,
                                                        const std::string& displayName, int rank,
                                                        const std::string& competitionName,
                                                        int maxTableSize) {
    // The product comes from the class constant d_ProductName, where several other requests take
    // it as a parameter.
    Send(RequestText("AddToCompetition")
             .Add(uniqueID)
             .AddDisplayName(displayName)
             .Add(rank)
             .Add(d_ProductName)
             .Add(competitionName)
             .Add(maxTableSize),
         m_AddToCompetitionStatus);
}

void NetworkLobby::CompetitionInfoRequest(const std::string& compName, const std::string& uniqueID) {
    // The numbers of an earlier request stay in place while this one is pending, so they should be
    // read only once the status is eSuccess.
    Send(RequestText("GetCompetitionInfo").Add(compName).Add(uniqueID), m_CompetitionInfoRequest_Status);
}

void NetworkLobby::CompetitionsJoinedRequest(const std::string& productName, const std::string& uniqueID) {
    // Makes the old list unavailable until the reply fills it again.
    m_CompetitionsJoined.reset();
    Send(RequestText("GetCompetitionsJoined").Add(productName).Add(uniqueID), m_CompetitionsJoinedStatus);
}

void NetworkLobby::UpdateLeagueTable(const std::string& competitionName, const std::string& uniqueID,
                                     int points, int proRatingBPI1000) {
    Send(
        RequestText("UpdateLeagueTable").Add(competitionName).Add(uniqueID).Add(points).Add(proRatingBPI1000),
        m_UpdateLeagueTableStatus);
}

// The reply carries no table name, so a reply completes the latest table request whichever request it
// answers; its cells must at least make whole lines of that request's fields.
void NetworkLobby::RequestTable(const std::string& sTableName, const std::vector<std::string>& fields) {
    m_TableLines.reset();
    // Remembered for cutting the reply into lines, so it has to match the names sent below. An
    // empty list counts as one field, because CutIntoLines refuses a width of zero; each cell then
    // becomes a line of its own.
    m_TableRequestedFieldCount = std::max<std::size_t>(fields.size(), 1);
    Send(RequestText("GetTable").Add(Engine::GetOnlineUniqueID()).Add(sTableName).Add(JoinWithCommas(fields)),
         m_TableRequestedStatus);
    TrackTableRequestStatus("ePending");
}

void NetworkLobby::RequestTableCapped(const std::string& sTableName, const std::vector<std::string>& fields,
                                      int maxTableLines, bool onlineOnly) {
    m_TableCappedLines.reset();
    // Kept apart from the width used by RequestTable, so a full and a capped request can be
    // pending together without disturbing each other's cutting.
    m_TableCappedRequestedFieldCount = std::max<std::size_t>(fields.size(), 1);
    Send(RequestText("GetTableCapped")
             .Add(Engine::GetOnlineUniqueID())
             .Add(sTableName)
             .Add(JoinWithCommas(fields))
             .Add(maxTableLines)
             .AddFlag(onlineOnly),
         m_TableRequestedCapped_Status);
}

void NetworkLobby::TableSizeRequest(const std::string& tableName) {
    Send(RequestText("GetTableSize").Add(tableName), m_TableSizeRequestedStatus);
}

void NetworkLobby::OnlineStatusListForAllPlayersInTableRequest(const std::string& sTableName) {
    // This request has no status; the flag takes its place. If the request cannot leave, the flag
    // simply stays false, so the caller needs its own time-out. The previous list remains readable
    // until the reply replaces it.
    m_OnlineStatusListForTableArrivedFlag = false;
    SendOver(Engine::ms_NetworkBase, RequestText("GetOnlineStatusListForTable").Add(sTableName));
}

namespace {
// Gives null both when no list has arrived and when the player is not in it, so the getters below
// treat the two alike. The pointer leads into the map and must not be kept past the next list
// reply.
const NetworkLobby::ConnectedInfoForm* FindOnlineStatus(
    const std::optional<std::map<std::string, NetworkLobby::ConnectedInfoForm>>& list,
    const std::string& uniqueID) {
    if (!list) {
        return nullptr;
    }
    const auto found = list->find(uniqueID);
    return found == list->end() ? nullptr : &found->second;
}
}  // namespace

NetworkLobby::EClientOnlineStatus NetworkLobby::OnlineStatusForAllPlayersInTableGetForUniqueID(
    const std::string& uniqueID) const {
    const ConnectedInfoForm* form = FindOnlineStatus(m_OnlineStatusList, uniqueID);
    // A player without a record is shown as offline, which includes everyone before the first list
    // arrives.
    return form == nullptr ? EClientOnlineStatus::OffLine
                           : static_cast<EClientOnlineStatus>(form->GetStatusInt());
}

std::int64_t NetworkLobby::OnlineStatusForAllPlayersInTableGetStatusChangedTimeEpoch(
    const std::string& uniqueID) const {
    const ConnectedInfoForm* form = FindOnlineStatus(m_OnlineStatusList, uniqueID);
    // Here 0 stands for no known change, so a caller should not show it as a real time.
    return form == nullptr ? 0 : form->GetTimeStatusChangedEpoch();
}

std::optional<std::string> NetworkLobby::OnlineStatusForAllPlayersInTableGetUniqueIDOther(
    const std::string& uniqueID) const {
    const ConnectedInfoForm* form = FindOnlineStatus(m_OnlineStatusList, uniqueID);
    // The explicit optional gives both branches of the conditional a common type; nullopt and a
    // plain string have none.
    return form == nullptr ? std::nullopt : std::optional<std::string>(form->GetUniqueIDOther());
}

std::optional<std::string> NetworkLobby::OnlineStatusForAllPlayersInTableGetCompetitionNameCurrentlyPlaying(
    const std::string& uniqueID) const {
    const ConnectedInfoForm* form = FindOnlineStatus(m_OnlineStatusList, uniqueID);
    return form == nullptr ? std::nullopt : std::optional<std::string>(form->GetCompName());
}

// --- Match end, chain servers and textures ---

void NetworkLobby::GameOver_Send(const std::vector<std::string>& parameters) {
    // Builds the same request for either server, with the target digit ahead of the parameters.
    // The server's reply is matched to the right status by that digit, so it has to agree with the
    // GameOver handler.
    const auto withTarget = [&parameters](const char* target) {
        RequestText request("GameOver");
        request.Add(target);
        for (const std::string& parameter : parameters) {
            request.Add(parameter);
        }
        return request;
    };
    if (Engine::ms_NetworkZanthChainServerActive) {
        Send(Engine::ms_NetworkZanthChainServerActive->m_NetworkBase.get(), withTarget("1"),
             m_GameOver_RequestStatus_ChainServer);
    } else {
        // Without a chain server there is nothing to wait for, so its half counts as done at once.
        // It also replaces what an earlier match may have left in this status.
        m_GameOver_RequestStatus_ChainServer = EServerRequestStatus::eSuccess;
    }
    Send(withTarget("0"), m_GameOver_RequestStatus_MainServer);
}

bool NetworkLobby::GameOver_GetSuccess() const {
    // Looks at the chain server again instead of relying on its status alone. If it becomes
    // inactive after GameOver_Send, its pending status no longer matters and the main server's
    // answer is enough.
    const bool chainServerDone = !Engine::ms_NetworkZanthChainServerActive ||
                                 m_GameOver_RequestStatus_ChainServer == EServerRequestStatus::eSuccess;
    return chainServerDone && m_GameOver_RequestStatus_MainServer == EServerRequestStatus::eSuccess;
}

// The pairing link ends its pairing with the server: "ConnectEnd" and the reason's name; the link
// itself stays connected.
void NetworkLobby::ConnectEnd_Send(NetworkBase::EDisconnectReasons disconnectReason) {
    // The link ends its pairing itself: it sends "ConnectEnd" with the reason's name and keeps the
    // reason, as any other end of a pairing does.
    NetworkBase* link = Engine::GetChainServer();
    // Set before the link is told to disconnect, so that an answer handled during that call is not
    // overwritten. Without a link the status stays pending, since nothing will answer.
    m_ConnectEnd_RequestStatus = EServerRequestStatus::ePending;
    if (link != nullptr) {
        link->DisconnectFromPeer(disconnectReason, "ConnectEnd_Send");
    }
    Log::Info(std::string("NetworkLobby: pairing ended with ") +
              NetworkBase::GetDisconnectReasonName(disconnectReason));
}

// Asks over the link it is given, not over the main one. The index travels with the request and
// comes back in the reply, where it selects the slot for the number, the round trip time and the
// status.
void NetworkLobby::Get_ChainServer_NumConnected(NetworkBase& networkBase, int serverIndex) {
    // An index outside the slots sends nothing and changes no status, as it would reach past the
    // end of the status array below.
    if (serverIndex < 0 || serverIndex >= static_cast<int>(d_NumChainServerSlots)) {
        Log::Warning("NetworkLobby: \"GetNumConnected\" not sent: server index " +
                     std::to_string(serverIndex) + " is not one of the chain servers");
        return;
    }
    Send(&networkBase, RequestText("GetNumConnected").Add(serverIndex),
         m_Get_ChainServer_NumConnected_RequestStatus[static_cast<std::size_t>(serverIndex)]);
}

NetworkLobby::EServerRequestStatus NetworkLobby::Get_ChainServer_NumConnected_Status(int serverIndex) const {
    if (serverIndex < 0 || serverIndex >= static_cast<int>(d_NumChainServerSlots)) {
        // An index outside the slots reads as a request that was never made, which agrees with
        // Get_ChainServer_NumConnected sending nothing for it.
        return EServerRequestStatus::eNotStarted;
    }
    return m_Get_ChainServer_NumConnected_RequestStatus[static_cast<std::size_t>(serverIndex)];
}

int NetworkLobby::Get_ChainServer_NumConnected_GetNumConnected(int serverIndex) const {
    if (serverIndex < 0 || serverIndex >= static_cast<int>(d_NumChainServerSlots)) {
        // An empty server can report 0 as well, so the status has to be checked to tell the two
        // apart.
        return 0;
    }
    return m_Get_ChainServer_NumConnected[static_cast<std::size_t>(serverIndex)];
}

int NetworkLobby::Get_ChainServer_NumConnected_GetRoundTripTime(int serverIndex) const {
    if (serverIndex < 0 || serverIndex >= static_cast<int>(d_NumChainServerSlots)) {
        return 0;
    }
    return m_Get_ChainServer_RoundTripTime[static_cast<std::size_t>(serverIndex)];
}

void NetworkLobby::RequestDLCTexture(const std::string& sTextureName,
                                     TextureLoadedCallback textureLoadedCallback) {
    // Names are not checked for duplicates. A texture asked for twice is queued twice and needs
    // two replies before the queue is empty.
    m_DLCTexturesRequested.push_back(sTextureName);
    // There is one callback for the whole queue. A second request replaces it, so replies to
    // earlier requests then go to the newer callback.
    m_DLCTextureLoadedCallback = std::move(textureLoadedCallback);
    // The newest request moves the deadline for all queued names. Asked at 100 and again at 120,
    // both textures have until 160.
    m_DLCTextureDeadline = Engine::ms_TimeUpdateStartTime + d_DLCTextureWaitSeconds;
    // The result of the send is not used: a name whose request could not leave stays queued and
    // runs into the deadline like an unanswered one.
    SendOver(Engine::ms_NetworkBase, RequestText("GetPNG").Add(sTextureName));
}

// Meant to be polled. It returns true once the queue is empty, also when textures failed. After
// the deadline it still returns false, and the caller learns of the time-out through the lobby
// error.
bool NetworkLobby::RequestDLCTextureLoadFinished() {
    if (m_DLCTexturesRequested.empty()) {
        return true;
    }
    // The comparison is strict, so with a deadline of 140 an update time of exactly 140 is still
    // in time.
    if (Engine::ms_TimeUpdateStartTime > m_DLCTextureDeadline) {
        SetError(ELobbyErrorCodes::eTimeout, "Timeout on DLC download");
    }
    return false;
}

// Removes one entry, the first with this name, so a second request for the same texture stays
// queued. A name that is not in the queue changes nothing, which covers replies nobody is waiting
// for.
void NetworkLobby::RequestDLCRemoveFromQueue(const std::string& textureName) {
    const auto found = std::find(m_DLCTexturesRequested.begin(), m_DLCTexturesRequested.end(), textureName);
    if (found != m_DLCTexturesRequested.end()) {
        m_DLCTexturesRequested.erase(found);
    }
}

}  // namespace zp
