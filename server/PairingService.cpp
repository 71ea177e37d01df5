/*
 * Matches connections into pairs and sees each pair through to confirmation or failure. Handle
 * dispatches on the first field: a pairing request either waits as host or joins one through
 * MakePair, Acknowledge then collects both answers, and Confirm releases the pair. GiveUp ends a
 * pair when a member leaves or Tick finds it overdue. Requests, pairs and queues refer to one
 * another by connection id and pair index, so they must change together. Replies and confirmed
 * pairs gather in two lists until the owner takes them.
 */
#include "PairingService.h"

#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"

#include <algorithm>
#include <utility>
#include <array>
#include <limits>

namespace zp {
namespace {

constexpr const char* d_Pairing = "WaitForGamePairing";
constexpr const char* d_True = "True";
constexpr const char* d_False = "False";
constexpr const char* d_NoChainServer = "None";
constexpr const char* d_Product = "pool";
constexpr std::size_t d_MaxNameBytes = 256;
constexpr std::size_t d_MaxTextBytes = 64;
// "GetBuddyHostForID" look-ups a second per connection.
constexpr double d_LookUpsPerSecond = 5.0;
constexpr std::array<const char*, 3> d_FriendlyGameTypes = {"e8Ball", "e9Ball", "e10Ball"};

bool IsDecimalId(const std::string& text) {
    return NumberText::ParseDigits(text, 10).has_value();
}

// Bounds the seeds, which stay text and reach the host exactly as the client sent them; 4294967296
// is one too large.
bool IsUnsigned32(const std::string& text) {
    const std::optional<std::int64_t> value = NumberText::ParseDigits(text, 10);
    return value && *value <= std::numeric_limits<std::uint32_t>::max();
}

// Printable ASCII: the texts go back to the other player as fields.
bool IsPlainText(const std::string& text, std::size_t limit) {
    return text.size() <= limit &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// Only the exact spellings count, so "true" gives nothing and a caller can tell a malformed flag
// from a false one.
std::optional<bool> Flag(const std::string& text) {
    if (text == d_True) {
        return true;
    }
    if (text == d_False) {
        return false;
    }
    return std::nullopt;
}

}  // namespace

// The registry is held by reference and must outlive this service.
PairingService::PairingService(LinkServerSettings settings, PairingRegistry& registry)
    : m_Settings(std::move(settings)), m_Registry(registry) {}

bool PairingService::Handles(const std::string& type) {
    return type == d_Pairing || type == "WaitForGamePairingHostAck" || type == "WaitForGamePairingClientAck" ||
           type == "WaitForGamePairingHostAgainstCPUAck" || type == "GamePairingAbortRequest" ||
           type == "GamePairingEnd" || type == "GetBuddyHostForID";
}

std::vector<PairingService::Notice> PairingService::TakeNotices() {
    // The exchange leaves an empty list behind, so each notice is handed out once.
    return std::exchange(m_Notices, {});
}

std::vector<PairingService::Confirmed> PairingService::TakeConfirmed() {
    return std::exchange(m_Confirmed, {});
}

void PairingService::Handle(ConnectionId connection, const Fields& fields, const Caller& caller, double now) {
    // Needs at least one field; front() on an empty list is undefined.
    const std::string& type = fields.front();
    if (type == d_Pairing) {
        WaitForPairing(connection, fields, caller, now);
    } else if (type == "WaitForGamePairingHostAck") {
        Acknowledge(connection, fields, true, now);
    } else if (type == "WaitForGamePairingClientAck") {
        Acknowledge(connection, fields, false, now);
    } else if (type == "GamePairingAbortRequest") {
        // Only a pairing not yet made can be called off.
        const auto request = m_Requests.find(connection);
        // Pending hosts and clients count as paired and get "Failure". A connection with no
        // request at all gets "Success", as LeaveQueue then does nothing.
        const bool paired = caller.m_InMatch || (request != m_Requests.end() &&
                                                 request->second.m_Stage != EStage::eHostWaiting);
        if (!paired) {
            LeaveQueue(connection);
        }
        Send(connection, {"GamePairingAbortRequestAck", paired ? "Failure" : "Success"});
    } else if (type == "GamePairingEnd") {
        // Takes the same path as a lost connection: a waiting host leaves its queue, and the other
        // member of a pending pair is told.
        OnLeft(connection);
    } else if (type == "GetBuddyHostForID") {
        // A look-up per keystroke is fine; a flood is not answered.
        TokenBucket& lookUps = m_LookUpTokens.try_emplace(connection, d_LookUpsPerSecond, now).first->second;
        if (!lookUps.Take(d_LookUpsPerSecond, d_LookUpsPerSecond, now)) {
            return;
        }
        if (caller.m_Identity) {
            BuddyHost(connection, fields);
        } else {
            Send(connection, {"GetBuddyHostForID", "NotFound"});
        }
    }
    // "WaitForGamePairingHostAgainstCPUAck": no computer opponent is offered yet, so there is
    // nothing to acknowledge.
}

void PairingService::WaitForPairing(ConnectionId connection, const Fields& fields, const Caller& caller,
                                    double now) {
    if (!caller.m_HasLobby) {
        Fail(connection, "NotAvailable");
        return;
    }
    if (!caller.m_Identity) {
        Fail(connection, "NotLoggedIn");
        return;
    }
    // Requests are keyed by connection, so a second one would overwrite the stage and pair index
    // of the first.
    if (caller.m_InMatch || m_Requests.count(connection) != 0) {
        Fail(connection, "AlreadyPairing");
        return;
    }
    // product, name, flag, text, seed W, seed Z, chain address, chain port, computer allowed, rank
    if (fields.size() < 11 || fields[1] != d_Product || !IsPlainText(fields[2], d_MaxNameBytes) ||
        !Flag(fields[3]) || !IsPlainText(fields[4], d_MaxTextBytes) || !IsUnsigned32(fields[5]) ||
        !IsUnsigned32(fields[6]) || !IsPlainText(fields[7], d_MaxTextBytes) ||
        !NumberText::ParseInt(fields[8])) {
        Fail(connection, "BadRequest");
        return;
    }
    // Refers into fields, not into request, so the name and the parts viewing it stay valid after
    // request is moved from.
    const std::string& name = fields[2];
    const std::vector<std::string_view> parts = TextSplit::Split(name, '_');
    Request request;
    request.m_Who = *caller.m_Identity;
    request.m_Name = name;
    // Dereferencing here and for the port below relies on the field checks above having refused
    // anything that does not parse.
    request.m_Flag = *Flag(fields[3]);
    request.m_Text = fields[4];
    request.m_SeedW = fields[5];
    request.m_SeedZ = fields[6];
    request.m_ChainAddress = fields[7];
    request.m_ChainPort = *NumberText::ParseInt(fields[8]);
    // For example, "pool_friendly_e8Ball" has three parts and kind "friendly"; "pool_buddy_42" is
    // a client looking for id 42, and "pool_buddy_42_x", with more than three parts, is the host
    // with that id. Another product leaves the kind empty and ends in "UnknownPairingName".
    const std::string kind = parts.size() >= 2 && parts[0] == d_Product ? std::string(parts[1]) : std::string();
    if (kind == "friendly") {
        const bool valid =
            parts.size() == 3 && std::any_of(d_FriendlyGameTypes.begin(), d_FriendlyGameTypes.end(),
                                             [&](const char* type) { return parts[2] == type; });
        if (!valid) {
            Fail(connection, "UnknownGameType");
            return;
        }
    } else if (kind == "buddy" && parts.size() == 3) {
        // A buddy client: only the host waiting under that id's long name.
        const std::string hostId(parts[2]);
        // Friendly hosts have no buddy id, and an empty optional equals no text, so they are
        // passed over here.
        for (auto& [host, waiting] : m_Requests) {
            if (waiting.m_Stage == EStage::eHostWaiting && waiting.m_BuddyId == hostId &&
                waiting.m_Who.m_Id != request.m_Who.m_Id) {
                // The client's request must be stored first, because MakePair looks up both
                // members with at().
                m_Requests[connection] = std::move(request);
                MakePair(host, connection, now);
                return;
            }
        }
        Send(connection, {d_Pairing, "NoBuddyHostForClient"});
        return;
    } else if (kind == "buddy" && parts.size() > 3) {
        // The text must be the id's plain decimal form, so "007" is refused for id 7: clients and
        // BuddyHost later find the host by comparing this text.
        if (!IsDecimalId(std::string(parts[2])) || std::string(parts[2]) != std::to_string(request.m_Who.m_Id)) {
            Fail(connection, "NotYourBuddyId");
            return;
        }
        request.m_BuddyId = std::string(parts[2]);
    } else if (kind == "comp") {
        // Competitions (and their computer opponents) come later.
        Fail(connection, "NotAvailable");
        return;
    } else {
        Fail(connection, "UnknownPairingName");
        return;
    }
    if (!request.m_BuddyId) {
        // A friendly: the oldest host of another identity waiting under the same name.
        std::vector<ConnectionId>& queue = m_Queues[name];
        for (const ConnectionId host : queue) {
            const auto waiting = m_Requests.find(host);
            if (waiting != m_Requests.end() && waiting->second.m_Who.m_Id != request.m_Who.m_Id) {
                m_Requests[connection] = std::move(request);
                // MakePair takes the host out of this very queue and may delete the queue, so the
                // loop must not continue after it.
                MakePair(host, connection, now);
                return;
            }
        }
    } else {
        // One host per buddy id: an earlier one of the same identity cannot be found any more.
        for (const auto& [other, waiting] : m_Requests) {
            // The stage is not looked at: a host whose pair still awaits acknowledgements also
            // blocks a second one with its id.
            if (waiting.m_BuddyId == request.m_BuddyId) {
                Fail(connection, "AlreadyHosting");
                return;
            }
        }
    }
    // Built before request is moved into the map below, since it reads the identity from it.
    Send(connection, {d_Pairing, "WaitingAsHost", std::to_string(request.m_Who.m_Id),
                      request.m_Who.m_NameEnciphered, name});
    m_Queues[name].push_back(connection);
    m_Requests[connection] = std::move(request);
}

// Both requests must already be stored. The host leaves its queue at once so that no other client
// can be matched to it, while the client was never in a queue.
void PairingService::MakePair(ConnectionId host, ConnectionId client, double now) {
    Request& hosting = m_Requests.at(host);
    RemoveFromQueue(hosting.m_Name, host);
    Request& joining = m_Requests.at(client);
    // The host's chain server, when the client named the same one.
    const bool sameChain = hosting.m_ChainAddress != d_NoChainServer &&
                           hosting.m_ChainAddress == joining.m_ChainAddress &&
                           hosting.m_ChainPort == joining.m_ChainPort;
    Pair pair;
    pair.m_Host = host;
    pair.m_Client = client;
    // Without a common chain server the pair carries "None" and port 0, which Confirm takes as
    // play over the game server.
    pair.m_ChainAddress = sameChain ? hosting.m_ChainAddress : d_NoChainServer;
    pair.m_ChainPort = sameChain ? hosting.m_ChainPort : 0;
    pair.m_At = now;
    // Indexes only count up and are not reused, so an index kept in a request cannot come to mean
    // a later pair.
    const std::size_t index = m_NextPair++;
    m_Pairs.emplace(index, pair);
    hosting.m_Stage = EStage::eHostPending;
    hosting.m_Pair = index;
    joining.m_Stage = EStage::eClientPending;
    joining.m_Pair = index;
    const Identity& h = hosting.m_Who;
    const Identity& c = joining.m_Who;
    // Each side is told its own id and name first, then the opponent's. Only the host gets the
    // seeds, and only the client gets the chain address; the host learns the route from Confirm.
    Send(host, {"PairedAsHost", std::to_string(h.m_Id), h.m_NameEnciphered, std::to_string(c.m_Id),
                c.m_NameEnciphered, std::to_string(c.m_Rank), joining.m_Flag ? d_True : d_False, joining.m_Text,
                hosting.m_Name, joining.m_SeedW, joining.m_SeedZ});
    Send(client, {d_Pairing, "PairedAsClient", std::to_string(c.m_Id), c.m_NameEnciphered, std::to_string(h.m_Id),
                  h.m_NameEnciphered, std::to_string(h.m_Rank), hosting.m_Flag ? d_True : d_False, hosting.m_Text,
                  joining.m_Name, hosting.m_Name, pair.m_ChainAddress, std::to_string(pair.m_ChainPort)});
}

// An acknowledgement that does not fit is dropped without a reply, and the pair stays pending
// until a fitting one comes or Tick gives it up. The stage stays the same after the first valid
// one, so a repeat before the other side answers just sets the marks again.
void PairingService::Acknowledge(ConnectionId connection, const Fields& fields, bool fromHost, double now) {
    const auto request = m_Requests.find(connection);
    if (request == m_Requests.end() ||
        request->second.m_Stage != (fromHost ? EStage::eHostPending : EStage::eClientPending)) {
        return;
    }
    const std::size_t index = request->second.m_Pair;
    Pair& pair = m_Pairs.at(index);
    const Request& hosting = m_Requests.at(pair.m_Host);
    const Request& opponent = m_Requests.at(fromHost ? pair.m_Client : pair.m_Host);
    // The acknowledgement must echo this pairing: the opponent as sent, the host's pairing name.
    const std::size_t needed = fromHost ? 4 : 5;
    if (fields.size() < needed || fields[1] != std::to_string(opponent.m_Who.m_Id) ||
        fields[2] != opponent.m_Who.m_NameEnciphered || fields[3] != hosting.m_Name) {
        return;
    }
    if (fromHost) {
        pair.m_HostAcked = true;
    } else {
        const std::optional<bool> useGameServer = Flag(fields[4]);
        if (!useGameServer) {
            return;
        }
        pair.m_ClientAcked = true;
        // The field says whether to use the game server, so "False" means the chain server was
        // found.
        pair.m_ClientFoundChainServer = !*useGameServer;
    }
    if (pair.m_HostAcked && pair.m_ClientAcked) {
        Confirm(index, now);
    }
}

void PairingService::Confirm(std::size_t pairIndex, double now) {
    // Copies, not references: the erases below destroy the originals, which the rest of the method
    // still needs.
    const Pair pair = m_Pairs.at(pairIndex);
    const Request hosting = m_Requests.at(pair.m_Host);
    const Request joining = m_Requests.at(pair.m_Client);
    m_Pairs.erase(pairIndex);
    m_Requests.erase(pair.m_Host);
    m_Requests.erase(pair.m_Client);
    // Both conditions must hold. If the two named the same chain server but the client answered
    // "True", the match still plays over the game server.
    const bool useChain = pair.m_ChainAddress != d_NoChainServer && pair.m_ClientFoundChainServer;
    // One key is drawn whichever route is taken; on the chain route the registry entry and the
    // confirmed record share it.
    const std::string key = m_Registry.NextKey();
    if (useChain) {
        const auto side = [](const Request& request) {
            return PairingRegistry::Side{request.m_Who.m_Id,   request.m_Who.m_Name, request.m_Who.m_NameEnciphered,
                                         request.m_Who.m_Rank, request.m_Flag,       request.m_Text,
                                         request.m_Name};
        };
        // The registry's window starts at this confirmation, not when the two were matched, and
        // the entry is in place before the notices are queued.
        m_Registry.Add({key, side(hosting), side(joining), pair.m_ChainAddress, pair.m_ChainPort, now});
    }
    Send(pair.m_Host, {"WaitForGamePairingHostAckAck", "Success"});
    Send(pair.m_Host, {"WaitForGamePairingHostUseGameServer", useChain ? d_False : d_True});
    Send(pair.m_Client, {"WaitForGamePairingClientAckAck", "Success"});
    m_Confirmed.push_back({key, pair.m_Host, hosting.m_Who.m_Id, pair.m_Client, joining.m_Who.m_Id});
}

// Ends a pending pair by removing it and both requests. The remaining member is not put back in a
// queue and has to send a new request. An index no longer in the map is ignored.
void PairingService::GiveUp(std::size_t pairIndex, ConnectionId gone, const char* reason) {
    const auto found = m_Pairs.find(pairIndex);
    if (found == m_Pairs.end()) {
        return;
    }
    const Pair pair = found->second;
    m_Pairs.erase(found);
    for (const ConnectionId member : {pair.m_Host, pair.m_Client}) {
        m_Requests.erase(member);
        // Tick passes 0 as the one gone, so both members are told; this relies on 0 not being the
        // id of a member.
        if (member != gone) {
            Fail(member, reason);
        }
    }
}

void PairingService::LeaveQueue(ConnectionId connection) {
    const auto request = m_Requests.find(connection);
    if (request == m_Requests.end() || request->second.m_Stage != EStage::eHostWaiting) {
        return;
    }
    // The name is passed by reference from the request, so the request can be erased only
    // afterwards.
    RemoveFromQueue(request->second.m_Name, connection);
    m_Requests.erase(request);
}

void PairingService::RemoveFromQueue(const std::string& name, ConnectionId host) {
    const auto queue = m_Queues.find(name);
    if (queue != m_Queues.end()) {
        std::erase(queue->second, host);
        // Names come from the clients' requests, so emptied queues left in the map would pile up.
        if (queue->second.empty()) {
            m_Queues.erase(queue);
        }
    }
}

void PairingService::OnLeft(ConnectionId connection) {
    // Done before the request is looked up, because a connection may have made look-ups without
    // ever asking for a pairing.
    m_LookUpTokens.erase(connection);
    const auto request = m_Requests.find(connection);
    if (request == m_Requests.end()) {
        return;
    }
    if (request->second.m_Stage == EStage::eHostWaiting) {
        LeaveQueue(connection);
    } else {
        GiveUp(request->second.m_Pair, connection, "OpponentLeft");
    }
}

void PairingService::Tick(double now) {
    // Indexes are gathered first because GiveUp erases from the map being walked. A pair exactly
    // at the timeout is kept; only a longer wait ends it.
    std::vector<std::size_t> overdue;
    for (const auto& [index, pair] : m_Pairs) {
        if (now - pair.m_At > m_Settings.m_PairingAckTimeoutSeconds) {
            overdue.push_back(index);
        }
    }
    for (const std::size_t index : overdue) {
        GiveUp(index, 0, "AcknowledgementTimeout");
    }
}

// Finds a host by the id text in the third field. Only waiting hosts count, so one that is already
// matched is answered "NotFound".
void PairingService::BuddyHost(ConnectionId connection, const Fields& fields) {
    if (fields.size() < 3) {
        Send(connection, {"GetBuddyHostForID", "NotFound"});
        return;
    }
    for (const auto& [host, request] : m_Requests) {
        if (request.m_Stage == EStage::eHostWaiting && request.m_BuddyId == fields[2]) {
            Send(connection, {"GetBuddyHostForID", request.m_Who.m_NameEnciphered});
            return;
        }
    }
    Send(connection, {"GetBuddyHostForID", "NotFound"});
}

}  // namespace zp
