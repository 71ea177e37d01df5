// NetworkBase: the pairing operations, the link's own control messages (sent and handled) and the
// tracking of messages in the crash log.
#include "online/link/NetworkBase.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "online/http/NetworkServerInfo.h"
#include "online/http/ZanthServerLib.h"
#include "platform/codec/NumberText.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "profile/device/CrashLogger.h"

namespace zp {

namespace {

// Compared exactly by the acknowledgement handlers, so a result in another case, such as
// "success", takes their failure branch.
constexpr const char* d_Success = "Success";
constexpr const char* d_True = "True";
constexpr const char* d_False = "False";
// Stands in the chain-server IP field of "PairedAsClient" when the match is to run over the game
// server.
constexpr const char* d_NoChainServer = "None";
constexpr const char* d_Us = "Us";
// What GetGameSpecificStringPairedPlayer gives while no player is paired, so callers there get
// this word and not an empty string.
constexpr const char* d_NotPairedGameSpecificString = "Left";
// Handed to the crash logger with both incoming and outgoing messages; an outgoing list has the
// message type as its first entry, an incoming one starts with the first field.
constexpr std::size_t d_MaxTrackedFields = 4;

// Gives the spelling used for flags in outgoing messages; ControlFields::Flag reads the same two
// words back, in any case.
const char* FlagText(bool flag) { return flag ? d_True : d_False; }

// The version of the server information, 0 while none has been read (a server of the oldest rules).
int ServerVersion() {
    return Engine::ms_NetworkServerInfo ? Engine::ms_NetworkServerInfo->GetVersion() : 0;
}

// Used for both directions: ControlFields::Name deciphers received names with it and
// OnlineStatusSet enciphers the sent name with it, so a change of key must hold for both ends.
const std::string& DisplayNameKey() { return GlobalsGame::GetServerKeys().d_DisplayNameKey; }

// Messages whose fields carry this player's password hash, salt, PIN or enciphered name (or, for
// "PlayerWaiting", another player's): none of their fields is ever tracked.
constexpr std::array<std::string_view, 12> d_SecretMessageTypes = {
    "SetPasswordHash",   "GetPIN",          "DeleteAccount",      "RestoreUniqueID",
    "SetDisplayName",    "PlayerWaiting",   "GetDisplayNameValid", "SearchForUniqueID",
    "DisplayNameApprove", "DisplayNameReject", "DisplayNameBlock", "CreateUniqueID",
};

}  // namespace

// Both tracking methods test this switch first, so with tracking off no field is copied or
// filtered.
bool NetworkBase::ms_MessageTrackingActive = GlobalsGame::d_CrashLog_Timeout2Error_TrackingActiveFlag;

// The fields of one control message with checked reads: each read names the first field it could
// not read, for the log line of the dropped message.
class NetworkBase::ControlFields {
public:
    // Keeps a reference to the caller's vector, so the reader must not outlive it.
    // HandleControlMessage builds one on its stack for a single handler call.
    explicit ControlFields(const std::vector<std::string>& fields) : m_Fields(fields) {}

    // Size and All serve optional fields: they record no problem, so a handler must test Size() >
    // 1 before it touches All()[1].
    std::size_t Size() const { return m_Fields.size(); }
    const std::vector<std::string>& All() const { return m_Fields; }
    const std::string& Problem() const { return m_Problem; }

    // The base of the typed reads. A field that is present but empty counts as read here; an index
    // at or past the end is a failure, which the typed reads pass on without a second message.
    std::optional<std::string> Text(std::size_t k) const {
        if (k >= m_Fields.size()) {
            Fail(k, "is missing");
            return std::nullopt;
        }
        return m_Fields[k];
    }
    // Returns nothing both for a missing field and for text that does not parse; Problem tells the
    // two apart.
    std::optional<std::int32_t> Int(std::size_t k) const {
        std::optional<std::string> text = Text(k);
        if (!text) {
            return std::nullopt;
        }
        std::optional<std::int32_t> value = NumberText::ParseInt(*text);
        if (!value) {
            Fail(k, "is not a whole number");
        }
        return value;
    }
    std::optional<std::uint32_t> Unsigned(std::size_t k) const {
        std::optional<std::string> text = Text(k);
        if (!text) {
            return std::nullopt;
        }
        // Parsed as 64 bits so that the upper half of the unsigned range survives: "4294967295" is
        // accepted, while "4294967296" and "-1" parse and are then refused by the range test.
        std::optional<std::int64_t> value = NumberText::ParseInt64(*text);
        if (!value || *value < 0 || *value > std::numeric_limits<std::uint32_t>::max()) {
            Fail(k, "is not an unsigned 32-bit number");
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(*value);
    }
    // Same pattern as Int: the missing field is reported by Text, the malformed number here.
    std::optional<float> Float(std::size_t k) const {
        std::optional<std::string> text = Text(k);
        if (!text) {
            return std::nullopt;
        }
        std::optional<float> value = NumberText::ParseFloat(*text);
        if (!value) {
            Fail(k, "is not a number");
        }
        return value;
    }
    // "True" or "False" in any case, as the server writes flags.
    std::optional<bool> Flag(std::size_t k) const {
        std::optional<std::string> text = Text(k);
        if (!text) {
            return std::nullopt;
        }
        // Lowers ASCII letters by arithmetic, so the result does not depend on the locale: 'T' is
        // 84, and 84 - 65 + 97 = 116, which is 't'. "TRUE" and "True" therefore both match "true".
        std::string lower;
        for (char c : *text) {
            lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        if (lower == "true") {
            return true;
        }
        if (lower == "false") {
            return false;
        }
        // Other spellings, "1" and the empty string included, are a read failure and not a silent
        // false.
        Fail(k, "is not a flag");
        return std::nullopt;
    }
    // A display name enciphered with the display-name key, in the clear.
    std::optional<std::string> Name(std::size_t k) const {
        std::optional<std::string> text = Text(k);
        if (!text) {
            return std::nullopt;
        }
        // Handlers get the clear name, which they compare with or store in the pairing. Where the
        // enciphered form has to go back to the server, they read the same field again with Text.
        std::optional<std::string> name = ZanthServerLib::EncryptDecrypt::DecryptBase64(*text, DisplayNameKey());
        if (!name) {
            Fail(k, "is not an enciphered display name");
        }
        return name;
    }

private:
    // Keeps the first failure. Handlers read a whole run of fields before they test the results,
    // so without the empty check the log would name the last bad field instead.
    void Fail(std::size_t k, const char* what) const {
        if (m_Problem.empty()) {
            m_Problem = "field " + std::to_string(k) + " " + what;
        }
    }

    // A reference, not a copy; see the constructor for the lifetime this demands.
    const std::vector<std::string>& m_Fields;
    // Mutable because the reads are const and handlers receive the reader by const reference, yet
    // a failed read must still leave its reason.
    mutable std::string m_Problem;
};

// Maps the exact message type to its handler. A handler returns false when the message could not
// be read, which gets it logged as dropped, and true when it was dealt with, even if the outcome
// was a pairing error. A type without an entry here goes to the lobby, so a new link message needs
// a row as well as a method.
const NetworkBase::ControlHandlerEntry NetworkBase::ms_ControlHandlers[] = {
    {"WaitForGamePairing", &NetworkBase::HandleWaitForGamePairing},
    {"PairedAsHost", &NetworkBase::HandlePairedAsHost},
    {"PairedAsHostAgainstCPU", &NetworkBase::HandlePairedAsHostAgainstCPU},
    {"WaitForGamePairingHostAckAck", &NetworkBase::HandleHostAckAck},
    {"WaitForGamePairingClientAckAck", &NetworkBase::HandleClientAckAck},
    {"WaitForGamePairingHostUseGameServer", &NetworkBase::HandleHostUseGameServer},
    {"GamePairingAbortRequestAck", &NetworkBase::HandleAbortRequestAck},
    {"OnlineStatusSet", &NetworkBase::HandleOnlineStatusSet},
    {"SetChainServerPairing", &NetworkBase::HandleSetChainServerPairing},
    {"PeerQuit", &NetworkBase::HandlePeerQuit},
    {"PeerDisconnected", &NetworkBase::HandlePeerDisconnected},
    {"PeerWentIntoBackground", &NetworkBase::HandlePeerWentIntoBackground},
    {"PeerInBackgroundUpdate", &NetworkBase::HandlePeerInBackgroundUpdate},
    {"InactiveCnt", &NetworkBase::HandleInactiveCnt},
    {"InactiveTooManyTimes", &NetworkBase::HandleInactiveTooManyTimes},
};

// --- Tracking ---

std::vector<std::string> NetworkBase::FieldsForTracking(const std::string& type, std::span<const std::string> fields) {
    // One exact match with the list marks the whole message as secret; no attempt is made to tell
    // its harmless fields from the others.
    bool secret = false;
    for (std::string_view secretType : d_SecretMessageTypes) {
        secret = secret || type == secretType;
    }
    std::vector<std::string> kept;
    kept.reserve(fields.size());
    for (const std::string& field : fields) {
        // A secret field is replaced, not removed, so the number and position of the fields still
        // show in the log: three secret fields give three redaction marks.
        kept.push_back(secret ? std::string(CrashLogger::d_Redacted) : field);
    }
    return kept;
}

void NetworkBase::TrackMessage(const char* kind, const std::string& informationText, const std::string& type,
                               std::span<const std::string> fields) {
    // The logger may not exist, so its pointer is tested along with the switch.
    if (!ms_MessageTrackingActive || !Engine::ms_CrashLogger) {
        return;
    }
    // Filtering comes before the logger sees the fields, so the clear values of a secret message
    // do not reach it.
    const std::vector<std::string> kept = FieldsForTracking(type, fields);
    Engine::ms_CrashLogger->AddSignificantEvent(kind, informationText, kept, static_cast<int>(d_MaxTrackedFields));
}

void NetworkBase::TrackOutgoingText(NetworkMessageFrame::ERoute route, const std::vector<std::string>& asMessage) {
    // The empty check also protects the code below: front() and begin() + 1 are undefined on an
    // empty vector.
    if (!ms_MessageTrackingActive || !Engine::ms_CrashLogger || asMessage.empty()) {
        return;
    }
    // The type itself is the first field kept, as the message travels.
    const std::vector<std::string> rest(asMessage.begin() + 1, asMessage.end());
    // The type is split off first because FieldsForTracking would redact it along with the rest. A
    // message {"GetPIN", x} is thus kept as "GetPIN" followed by one redaction mark.
    std::vector<std::string> kept = FieldsForTracking(asMessage.front(), rest);
    kept.insert(kept.begin(), asMessage.front());
    Engine::ms_CrashLogger->AddSignificantEvent("NetworkMessage-OUT",
                                                route == NetworkMessageFrame::ERoute::eControl ? "Control" : "Data",
                                                kept, static_cast<int>(d_MaxTrackedFields));
}

// --- Dispatch ---

void NetworkBase::HandleControlMessage(const std::string& type, const std::vector<std::string>& fields,
                                       const std::vector<std::uint8_t>& data) {
    // Tracked before dispatch, so a message that is later dropped or handed to the lobby leaves
    // its trace too.
    TrackMessage("NetworkMessage-IN", type, type, fields);
    for (const ControlHandlerEntry& entry : ms_ControlHandlers) {
        if (type != entry.m_Type) {
            continue;
        }
        const ControlFields reader(fields);
        // The reader remembers the first field that failed. Its text is empty when the handler
        // refused a field that was readable in itself, and the log then says "unreadable".
        if (!(this->*entry.m_Handler)(reader)) {
            Log::Warning("NetworkBase: dropped the control message \"" + type + "\": " +
                         (reader.Problem().empty() ? std::string("unreadable") : reader.Problem()));
        }
        // Returns after a failed read as well, so a malformed message of a known type is not
        // offered to the lobby.
        return;
    }
    // Types missing from the table travel on with their fields and binary data untouched; the
    // handlers in the table are not given the data.
    PassToLobby(type, fields, data);
}

// Records the error for a later reader and leaves the pairing state alone; a handler that also
// wants the pairing ended must do that itself, as the "Failure" branch does. GamePairingStart
// clears the flag.
void NetworkBase::SetPairingError(const std::string& errorText) {
    m_GamePairingErrorStr = errorText;
    m_GamePairingErrorFlag = true;
    Log::Info("NetworkBase: pairing error \"" + errorText + "\"");
}

// Tells whether a reply belongs to the pairing now held: this player's ID, clear display name and
// competition must all be equal to what was stored. A late reply for another competition fails
// here even though the player is the same.
bool NetworkBase::MatchesThisPairing(const std::string& uniqueIDUs, const std::string& displayNameUs,
                                     const std::string& competitionName) const {
    return uniqueIDUs == m_GamePairInfo.GetUniqueIDUs() && displayNameUs == m_GamePairInfo.GetDisplayNameUs() &&
           competitionName == m_GamePairInfo.GetCompetitionName();
}

bool NetworkBase::HandleWaitForGamePairing(const ControlFields& fields) {
    // Field 0 holds the sub-type, so the two helpers called from here read their own values from
    // field 1 on, whereas handlers reached straight from the table start at field 0.
    const std::optional<std::string> subType = fields.Text(0);
    if (!subType) {
        return false;
    }
    if (*subType == "WaitingAsHost") {
        return HandleWaitingAsHost(fields);
    }
    if (*subType == "PairedAsClient") {
        return HandlePairedAsClient(fields);
    }
    // Both answers lead to the same state: the client goes on waiting for its host, and no error
    // is raised.
    if (*subType == "NoBuddyHostForClient" || *subType == "NoFriendlyHostForClient") {
        m_GamePairInfo.SetAsClientWaitingForHostToArrive();
        return true;
    }
    if (*subType == "Failure") {
        // The reason is optional. {"Failure", "text"} reports that text, while {"Failure"} or an
        // empty second field falls back to the too-many-games error.
        const bool hasReason = fields.Size() > 1 && !fields.All()[1].empty();
        SetPairingError(hasReason ? fields.All()[1] : std::string(d_PairingErrorTooManyGames));
        m_GamePairInfo.SetAsDisconnected(false);
        return true;
    }
    // A sub-type of a later server: nothing to do.
    return true;
}

// Confirms that the server has taken this device as a waiting host, once the echoed identity
// matches the pairing.
bool NetworkBase::HandleWaitingAsHost(const ControlFields& fields) {
    const std::optional<std::string> idUs = fields.Text(1);
    const std::optional<std::string> nameUs = fields.Name(2);
    const std::optional<std::string> comp = fields.Text(3);
    if (!idUs || !nameUs || !comp) {
        return false;
    }
    // A mismatch is a pairing error, not an unreadable message, so it returns true and causes no
    // dropped-message warning.
    if (!MatchesThisPairing(*idUs, *nameUs, *comp)) {
        SetPairingError(d_PairingErrorValidation);
        return true;
    }
    // The pairing state can refuse the step; that is reported as an error so that the player is
    // not left waiting without notice.
    if (!m_GamePairInfo.SetPairedAsHostWaitingForPairing()) {
        SetPairingError(d_PairingErrorHostingFailed);
    }
    return true;
}

// Client side of the handshake: check the reply, settle which server carries the match, store the
// opponent as pending, then acknowledge. HandleClientAckAck completes it. The fields are all read
// before the first change of state, so a malformed message leaves the pairing and the links as
// they were.
bool NetworkBase::HandlePairedAsClient(const ControlFields& fields) {
    const std::optional<std::string> idUs = fields.Text(1);
    const std::optional<std::string> nameUs = fields.Name(2);
    const std::optional<std::string> idThem = fields.Text(3);
    const std::optional<std::string> nameThemEnciphered = fields.Text(4);
    // Field 4 is read twice: the enciphered text goes back in the acknowledgement, the clear name
    // goes into the pairing.
    const std::optional<std::string> nameThem = fields.Name(4);
    const std::optional<std::int32_t> rankThem = fields.Int(5);
    const std::optional<bool> flagThem = fields.Flag(6);
    const std::optional<std::string> textThem = fields.Text(7);
    const std::optional<std::string> compUs = fields.Text(8);
    const std::optional<std::string> compHost = fields.Text(9);
    const std::optional<std::string> chainIP = fields.Text(10);
    const std::optional<std::int32_t> chainPort = fields.Int(11);
    if (!idUs || !nameUs || !idThem || !nameThemEnciphered || !nameThem || !rankThem || !flagThem || !textThem ||
        !compUs || !compHost || !chainIP || !chainPort) {
        return false;
    }
    // Checked before the chain servers are touched: a reply meant for another pairing must not
    // close the links this one may still need.
    if (!MatchesThisPairing(*idUs, *nameUs, *compUs)) {
        SetPairingError(d_PairingErrorIDMismatch);
        return true;
    }
    bool chainServerFound = false;
    // With no chain server chosen, the active one is cleared and the chain links are closed;
    // chainServerFound stays false, so the match uses the game server.
    if (*chainIP == d_NoChainServer) {
        Engine::ms_NetworkZanthChainServerActive.reset();
        Engine::ChainServer_DisconnectAll();
    } else {
        std::shared_ptr<Engine::ChainServerInfo> chosen;
        // Looks for an existing link with the same IP and port that is fully connected with
        // encryption. A link still connecting does not qualify, since the match would have to wait
        // for it; the first that fits is taken.
        for (const std::shared_ptr<Engine::ChainServerInfo>& entry : Engine::ms_NetworkZanthChainServers) {
            if (entry && entry->m_NetworkBase && entry->m_IP == *chainIP && entry->m_Port == *chainPort &&
                entry->m_NetworkBase->IsConnectedToServer() == EConnectedStates::eFullyConnectedWithEncryption) {
                chosen = entry;
                break;
            }
        }
        // Set before the disconnect calls, because ChainServer_DisconnectAllExceptActive depends
        // on which link is active. When nothing was found this stores null and so drops the former
        // choice.
        Engine::ms_NetworkZanthChainServerActive = chosen;
        if (chosen) {
            chainServerFound = true;
            Engine::ChainServer_DisconnectAllExceptActive();
        } else {
            Engine::ChainServer_DisconnectAll();
        }
    }
    Log::Info(std::string("NetworkBase: paired as client, ") +
              (chainServerFound ? "on the chosen chain server" : "over the game server"));
    // Only pending at this point: the pairing is confirmed when the server answers the
    // acknowledgement below with "Success".
    m_GamePairInfo.SetPairedAsClientPending(*idThem, *compHost, *nameThem, *rankThem, *flagThem, *textThem, *chainIP,
                                            *chainPort);
    // The last field is the inverse of chainServerFound: "True" says that this client needs the
    // game server, "False" that its chain link is ready.
    SendControlMessageToServer({"WaitForGamePairingClientAck", *idThem, *nameThemEnciphered,
                                m_GamePairInfo.GetCompetitionName(), FlagText(!chainServerFound)});
    return true;
}

// Host side of the handshake, reached directly from the table, so fields count from 0. It
// acknowledges and stores the opponent as pending; HandleHostAckAck completes it.
bool NetworkBase::HandlePairedAsHost(const ControlFields& fields) {
    const std::optional<std::string> idUs = fields.Text(0);
    const std::optional<std::string> nameUs = fields.Name(1);
    const std::optional<std::string> idThem = fields.Text(2);
    const std::optional<std::string> nameThemEnciphered = fields.Text(3);
    const std::optional<std::string> nameThem = fields.Name(3);
    const std::optional<std::int32_t> rankThem = fields.Int(4);
    const std::optional<bool> flagThem = fields.Flag(5);
    const std::optional<std::string> textThem = fields.Text(6);
    const std::optional<std::string> comp = fields.Text(7);
    // The two halves of the random seed, which GamePairingStart sends as decimal text. They need
    // the full unsigned range, so a half of 3000000000 is valid though it would not fit a signed
    // 32-bit number.
    const std::optional<std::uint32_t> seedW = fields.Unsigned(8);
    const std::optional<std::uint32_t> seedZ = fields.Unsigned(9);
    if (!idUs || !nameUs || !idThem || !nameThemEnciphered || !nameThem || !rankThem || !flagThem || !textThem ||
        !comp || !seedW || !seedZ) {
        return false;
    }
    if (!MatchesThisPairing(*idUs, *nameUs, *comp)) {
        SetPairingError(d_PairingErrorFailedToHost);
        return true;
    }
    // The opponent's name goes back exactly as it came, still enciphered; the competition name is
    // taken from the stored pairing, which the check above has shown to be equal.
    SendControlMessageToServer(
        {"WaitForGamePairingHostAck", *idThem, *nameThemEnciphered, m_GamePairInfo.GetCompetitionName()});
    // The final argument is false here and true in HandlePairedAsHostAgainstCPU; it is what sets
    // the two kinds of host pairing apart.
    m_GamePairInfo.SetPairedAsHostPending(*idThem, *nameThem, *rankThem, *flagThem, *textThem,
                                          RandomSimple::RandomSimpleSeed(*seedW, *seedZ), false);
    return true;
}

// The field order differs from "PairedAsHost": the competition stands at 2, before the opponent,
// and there are no seed fields. Keep the indexes of the two handlers separate when changing
// either.
bool NetworkBase::HandlePairedAsHostAgainstCPU(const ControlFields& fields) {
    const std::optional<std::string> idUs = fields.Text(0);
    const std::optional<std::string> nameUs = fields.Name(1);
    const std::optional<std::string> comp = fields.Text(2);
    const std::optional<std::string> idThem = fields.Text(3);
    const std::optional<std::string> nameThem = fields.Name(4);
    const std::optional<std::int32_t> rankThem = fields.Int(5);
    const std::optional<std::string> flagThem = fields.Text(6);
    const std::optional<std::string> textThem = fields.Text(7);
    if (!idUs || !nameUs || !comp || !idThem || !nameThem || !rankThem || !flagThem || !textThem) {
        return false;
    }
    if (!MatchesThisPairing(*idUs, *nameUs, *comp)) {
        SetPairingError(d_PairingErrorValidationFailed);
        return true;
    }
    // This acknowledgement carries the competition and then the opponent's ID, without a name,
    // which is why the enciphered name is not kept here.
    SendControlMessageToServer({"WaitForGamePairingHostAgainstCPUAck", m_GamePairInfo.GetCompetitionName(), *idThem});
    // No client sends a seed: the match keeps the one this device started the pairing with.
    m_GamePairInfo.SetPairedAsHostPending(*idThem, *nameThem, *rankThem, *flagThem == d_True, *textThem,
                                          m_GamePairInfo.GetRandomSeedOnClientOnInitialPairing(), true);
    return true;
}

bool NetworkBase::HandleHostAckAck(const ControlFields& fields) {
    const std::optional<std::string> result = fields.Text(0);
    if (!result) {
        return false;
    }
    if (*result == d_Success) {
        // The host closes its other chain links once the pairing is confirmed; before that it may
        // still need them. The client has already done this in HandlePairedAsClient.
        Engine::ChainServer_DisconnectAllExceptActive();
        if (m_GamePairInfo.SetPairedAsHostConfirmed(false)) {
            Log::Info("NetworkBase: paired as host, confirmed");
        }
    } else {
        // Another result means that the client did not complete the handshake. The error is
        // recorded and the stored pairing is not changed here.
        SetPairingError(d_PairingErrorClientFailedToRespond);
    }
    return true;
}

// Counterpart of HandleHostAckAck. It touches no chain links, as the client chose its link before
// it sent the acknowledgement.
bool NetworkBase::HandleClientAckAck(const ControlFields& fields) {
    const std::optional<std::string> result = fields.Text(0);
    if (!result) {
        return false;
    }
    if (*result == d_Success) {
        if (m_GamePairInfo.SetPairedAsClientConfirmed(false)) {
            Log::Info("NetworkBase: paired as client, confirmed");
        }
    } else {
        SetPairingError(d_PairingErrorHostFailedToRespond);
    }
    return true;
}

bool NetworkBase::HandleHostUseGameServer(const ControlFields& fields) {
    const std::optional<bool> useGameServer = fields.Flag(0);
    if (!useGameServer) {
        return false;
    }
    // Turns the flag into one of two results, so that eUnSet, restored by GamePairingStart, can
    // still mean that no answer has come.
    m_eGamePairingUseGameServer = *useGameServer ? EGamePairingUseGameServerResults::eUseGameServerToChain
                                                 : EGamePairingUseGameServerResults::eUseChosenChainServer;
    return true;
}

bool NetworkBase::HandleAbortRequestAck(const ControlFields& fields) {
    const std::optional<std::string> result = fields.Text(0);
    if (!result) {
        return false;
    }
    // Only a granted abort changes the pairing. After a refusal the pairing stands as it was, and
    // the failed flag tells the caller, who collects either result through GamePairingAbortSuccess
    // or GamePairingAbortFailed.
    if (*result == d_Success) {
        m_GamePairInfo.SetPairingAborted();
        m_GamePairingAbortSuccessFlag = true;
    } else {
        m_GamePairingAbortFailedFlag = true;
    }
    return true;
}

bool NetworkBase::HandleOnlineStatusSet(const ControlFields& fields) {
    // The returned display name is optional. A missing or empty one resets the stored value, so a
    // name from an earlier reply cannot be taken for this one.
    if (fields.Size() > 1 && !fields.All()[1].empty()) {
        m_OnlineStatusSetDisplayNameReturned = fields.All()[1];
    } else {
        m_OnlineStatusSetDisplayNameReturned.reset();
    }
    m_OnlineStatusSetStatus = EServerRequestStatus::eSuccess;
    return true;
}

bool NetworkBase::HandleSetChainServerPairing(const ControlFields& fields) {
    const std::optional<std::string> result = fields.Text(0);
    if (!result) {
        return false;
    }
    if (*result == d_Success) {
        m_ChainServerPairingStatus = EServerRequestStatus::eSuccess;
    } else {
        // Every result other than the exact success word is a refusal. The reason in field 1 is
        // optional and goes to the log alone.
        m_ChainServerPairingStatus = EServerRequestStatus::eFailure;
        Log::Info("NetworkBase: the chain server refused the pairing: " +
                  (fields.Size() > 1 ? fields.All()[1] : std::string("(no reason)")));
    }
    return true;
}

bool NetworkBase::HandlePeerQuit(const ControlFields& fields) {
    (void)fields;
    // The message needs no fields: its arrival is the news. The reason is stored before the
    // pairing is marked as disconnected, so it is there for whoever then sees that state.
    m_EDisconnectReason = EDisconnectReasons::eOtherSideQuit;
    m_DisconnectReasonStr = "OtherSideQuit";
    m_GamePairInfo.SetAsDisconnected(false);
    Log::Info("NetworkBase: the paired player quit");
    return true;
}

bool NetworkBase::HandlePeerDisconnected(const ControlFields& fields) {
    const std::optional<std::string> name = fields.Text(0);
    if (!name) {
        return false;
    }
    const std::optional<EDisconnectReasons> reason = GetDisconnectReasonFromName(*name);
    // A name that maps to no known reason drops the message before anything is changed, so the
    // pairing stays up. The field itself was readable, hence the log line carries no field
    // problem.
    if (!reason) {
        return false;
    }
    m_EDisconnectReason = *reason;
    m_DisconnectReasonStr = "PeerDisconnected";
    // True just for a swap to the chain server, where the pairing is to continue on another link;
    // the other reasons pass false.
    m_GamePairInfo.SetAsDisconnected(*reason == EDisconnectReasons::eDisconnectSwappingToChainServer);
    Log::Info(std::string("NetworkBase: the paired player disconnected (") + GetDisconnectReasonName(*reason) + ")");
    return true;
}

bool NetworkBase::HandlePeerWentIntoBackground(const ControlFields& fields) {
    const std::optional<std::string> flagText = fields.Text(0);
    if (!flagText) {
        return false;
    }
    const bool inBackground = *flagText == d_True;
    // Servers below this version do not have their inactivity reports used, so the remaining time
    // is worked out on this device. For newer ones it is left to "PeerInBackgroundUpdate".
    const bool countHere = inBackground && ServerVersion() < d_ServerVersionWithInactivityReports;
    std::optional<std::int32_t> secondsInactive;
    if (countHere) {
        // Read before the first member is changed, so a bad number drops the message with the
        // earlier state intact. Field 2 is required in this case alone.
        secondsInactive = fields.Int(2);
        if (!secondsInactive) {
            return false;
        }
    }
    m_PeerGoingIntoBackgroundFlag = inBackground;
    const float now = Time::GetRealtimeSinceStartup();
    if (inBackground) {
        // A count left over from an earlier absence must not be shown for the one now beginning.
        m_PeerInactiveCntPendingFlag = false;
        m_PeerInactiveStartTime = now;
    } else {
        // The length of the absence, from the start time noted when the peer left: gone at 100.0
        // and back at 112.5 gives 12.5 seconds.
        m_PeerInactiveTimeInSeconds = now - m_PeerInactiveStartTime;
    }
    // Forget the previous countdown first; -1 with the flag down means that no remaining time is
    // known. The block below may then set a new one, so the order matters.
    m_PeerInactiveTimeRemainingPendingFlag = false;
    m_PeerInactiveTimeRemainingInSeconds = -1.0f;
    if (countHere) {
        // The server tells how long the peer has already been inactive, so 20 reported seconds
        // leave the timeout minus 20.
        m_PeerInactiveTimeRemainingInSeconds = static_cast<float>(d_PeerInBackgroundTimeoutSeconds - *secondsInactive);
        m_PeerInactiveTimeRemainingPendingFlag = true;
    }
    return true;
}

bool NetworkBase::HandlePeerInBackgroundUpdate(const ControlFields& fields) {
    const std::optional<float> seconds = fields.Float(0);
    if (!seconds) {
        return false;
    }
    // The reported time replaces the stored one, and the flag marks it as new for the reader.
    m_PeerInactiveTimeRemainingInSeconds = *seconds;
    m_PeerInactiveTimeRemainingPendingFlag = true;
    return true;
}

bool NetworkBase::HandleInactiveCnt(const ControlFields& fields) {
    // Below this version the report is ignored but counted as handled, so no warning is logged.
    // The same limit decides in HandlePeerWentIntoBackground whether the device counts for itself.
    if (ServerVersion() < d_ServerVersionWithInactivityReports) {
        return true;
    }
    const std::optional<std::string> who = fields.Text(0);
    const std::optional<std::int32_t> count = fields.Int(1);
    if (!who || !count) {
        return false;
    }
    // Name and count are stored before the flag is raised, so a reader who sees the flag finds
    // both belonging to the same report.
    m_PeerInactiveWhoWentInactiveStr = *who;
    m_PeerInactiveRemainingCount = *count;
    m_PeerInactiveCntPendingFlag = true;
    return true;
}

bool NetworkBase::HandleInactiveTooManyTimes(const ControlFields& fields) {
    if (ServerVersion() < d_ServerVersionWithInactivityReports) {
        return true;
    }
    const std::optional<std::string> who = fields.Text(0);
    if (!who) {
        return false;
    }
    // Only the exact word "Us" blames this player; other text counts as the opponent. The state
    // holds until GamePairingStart sets it back to eNone.
    m_PeerInactiveTooManyTimesState =
        *who == d_Us ? EInactiveTooManyTimesStates::eTooMany_Us : EInactiveTooManyTimesStates::eTooMany_Them;
    return true;
}

// --- Pairing operations ---

void NetworkBase::GamePairingStart(const std::string& uniqueID, const std::string& displayName, int rank,
                                   const std::string& productName, const std::string& compName, bool gameSpecificBool,
                                   const std::string& gameSpecficString, RandomSimple::RandomSimpleSeed randomSeed,
                                   const std::string& chainServerIP, int chainServerPort, bool cpuOpponentsAllowed) {
    // Stored before the request goes out, because the replies are checked against this identity by
    // MatchesThisPairing. The seed is kept as well: a match against the CPU uses it later.
    m_GamePairInfo.SetPairingStart(uniqueID, displayName, compName, randomSeed, chainServerIP, chainServerPort);
    // Clears what the previous pairing left behind. A stale error, abort result or inactivity
    // state would otherwise be read as news about the new one.
    m_GamePairingErrorFlag = false;
    m_GamePairingErrorStr = d_PairingErrorUnknown;
    m_DisconnectReasonStr = "Reset-GamePairingStart";
    m_EDisconnectReason = EDisconnectReasons::eNotSet;
    m_PeerInactiveCntPendingFlag = false;
    m_PeerInactiveTooManyTimesState = EInactiveTooManyTimesStates::eNone;
    m_PeerGoingIntoBackgroundFlag = false;
    m_eGamePairingUseGameServer = EGamePairingUseGameServerResults::eUnSet;
    m_GamePairingAbortSuccessFlag = false;
    m_GamePairingAbortFailedFlag = false;
    // The field order is part of the message. The player's ID and display name are not among the
    // fields; they go into the stored pairing alone. The seed travels as two decimal numbers,
    // which the host reads with Unsigned.
    SendControlMessageToServer({"WaitForGamePairing", productName, compName, FlagText(gameSpecificBool),
                                gameSpecficString, std::to_string(randomSeed.seedW), std::to_string(randomSeed.seedZ),
                                chainServerIP, std::to_string(chainServerPort), FlagText(cpuOpponentsAllowed),
                                std::to_string(rank)});
}

void NetworkBase::GamePairingAbortRequest() {
    // Results of an earlier request are dropped first, so the next true from the two polling
    // methods answers this request.
    m_GamePairingAbortSuccessFlag = false;
    m_GamePairingAbortFailedFlag = false;
    SendControlMessageToServer(std::vector<std::string>{"GamePairingAbortRequest"});
}

// Tells the server that pairing is over and discards uncollected abort results. The stored pairing
// is not changed here.
void NetworkBase::GamePairingEnd() {
    m_GamePairingAbortSuccessFlag = false;
    m_GamePairingAbortFailedFlag = false;
    SendControlMessageToServer(std::vector<std::string>{"GamePairingEnd"});
}

// Reading clears the flag: after one granted abort the first call gives true and the next gives
// false. Two callers polling the same link would take the result from each other.
bool NetworkBase::GamePairingAbortSuccess() { return std::exchange(m_GamePairingAbortSuccessFlag, false); }

bool NetworkBase::GamePairingAbortFailed() { return std::exchange(m_GamePairingAbortFailedFlag, false); }

// The getters from here on give a fixed substitute while unpaired, so details of a former opponent
// that may still be stored are not shown.
std::string NetworkBase::GetUniqueIDOfPairedPlayer() const {
    return m_GamePairInfo.IsPaired() ? m_GamePairInfo.GetUniqueIDThem() : std::string();
}

std::string NetworkBase::GetDisplayNameOfPairedPlayer() const {
    return m_GamePairInfo.IsPaired() ? m_GamePairInfo.GetDisplayNameThem() : std::string();
}

// The substitute is rank 1, so a caller cannot tell an unpaired link from an opponent of rank 1 by
// this value.
int NetworkBase::GetRankOfPairedPlayer() const { return m_GamePairInfo.IsPaired() ? m_GamePairInfo.GetRankThem() : 1; }

bool NetworkBase::GetGameSpecificBoolPairedPlayer() const {
    return m_GamePairInfo.IsPaired() && m_GamePairInfo.GetGameSpecificBoolThem();
}

std::string NetworkBase::GetGameSpecificStringPairedPlayer() const {
    return m_GamePairInfo.IsPaired() ? m_GamePairInfo.GetGameSpecificStringThem()
                                     : std::string(d_NotPairedGameSpecificString);
}

std::optional<std::string> NetworkBase::GetPairedCompetitionName() const {
    // Having no pairing is kept apart from a competition with an empty name, which an empty string
    // could not do.
    if (!m_GamePairInfo.IsPaired()) {
        return std::nullopt;
    }
    return m_GamePairInfo.GetCompetitionName();
}

// Ends the pairing from this side. The server receives the name of the reason, the form that
// HandlePeerDisconnected turns back into the enumeration; reasonMsg stays on this device.
void NetworkBase::DisconnectFromPeer(EDisconnectReasons eDisconnectReason, const std::string& reasonMsg) {
    m_EDisconnectReason = eDisconnectReason;
    m_DisconnectReasonStr = reasonMsg;
    SendControlMessageToServer({"ConnectEnd", GetDisconnectReasonName(eDisconnectReason)});
    m_GamePairInfo.SetAsDisconnected(false);
}

// --- Online status and chain-server pairing ---

void NetworkBase::OnlineStatusSet(const std::string& uniqueID, const std::string& displayName, int rank,
                                  const std::string& compName) {
    std::string nameEnciphered;
    if (!displayName.empty()) {
        // An empty name is sent as an empty field without enciphering. A failed enciphering also
        // ends in an empty field, so the status request still goes out.
        nameEnciphered = ZanthServerLib::EncryptDecrypt::EncryptBase64(displayName, DisplayNameKey()).value_or("");
    }
    SendControlMessageToServer({"OnlineStatusSet", uniqueID, nameEnciphered, std::to_string(rank), compName});
    // Stays pending until HandleOnlineStatusSet records the reply.
    m_OnlineStatusSetStatus = EServerRequestStatus::ePending;
}

void NetworkBase::ChainServerPairing_Set(const std::string& uniqueIDHost, const std::string& displayNameHost,
                                         int rankHost, bool gameSpecificBoolHost,
                                         const std::string& gameSpecificStringHost, const std::string& uniqueIDClient,
                                         const std::string& displayNameClient, int rankClient,
                                         bool gameSpecificBoolClient, const std::string& gameSpecificStringClient,
                                         bool hostFlag, const std::string& compName) {
    // The "Host" parameters describe this device even when it plays as the client; hostFlag
    // carries the real role.
    SendControlMessageToServer({"SetChainServerPairing", uniqueIDHost, displayNameHost, std::to_string(rankHost),
                                FlagText(gameSpecificBoolHost), gameSpecificStringHost, uniqueIDClient,
                                displayNameClient, std::to_string(rankClient), FlagText(gameSpecificBoolClient),
                                gameSpecificStringClient, FlagText(hostFlag), compName});
    // HandleSetChainServerPairing replaces this with success or failure when the answer arrives.
    m_ChainServerPairingStatus = EServerRequestStatus::ePending;
    // Each device names itself first, then its opponent: this link's pairing holds the same pair as
    // the game-server link's, so the match and its result read the opponent from the link they use.
    m_GamePairInfo.SetUniqueIDUs(uniqueIDHost);
    m_GamePairInfo.SetDisplayNameUs(displayNameHost);
    m_GamePairInfo.SetUniqueIDThem(uniqueIDClient);
    m_GamePairInfo.SetDisplayNameThem(displayNameClient);
    // The opponent's details are stored in full, while of this player just the ID and name are
    // set; this player's rank and game-specific values go to the server alone.
    m_GamePairInfo.SetRankThem(rankClient);
    m_GamePairInfo.SetGameSpecificBoolThem(gameSpecificBoolClient);
    m_GamePairInfo.SetGameSpecificStringThem(gameSpecificStringClient);
    m_GamePairInfo.SetCompetitionName(compName);
}

}  // namespace zp
