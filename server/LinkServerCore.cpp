/*
 * Carries each connection from its first message through one key agreement to encrypted control
 * and relay traffic. Nothing is sent from here: frames gather in m_Sends and closings in m_Closes
 * until the owner takes them. OnData checks a message step by step and hands it to AgreeKey, Relay
 * or HandleControl. The pairing services and the match relay answer through notices and confirmed
 * pairs, which Flush collects and turns into messages and running relays. Refuse erases the
 * connection at once, so a reference to its state must not be used afterwards.
 */
#include "LinkServerCore.h"

#include "online/link/NetworkBase.h"
#include "online/link/NetworkDiffieHellman.h"
#include "online/link/NetworkMessageFrame.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zp {
namespace {

using Frame = NetworkMessageFrame;
using Reasons = NetworkBase::EDisconnectReasons;

// Names the request and its answer alike, and later marks a second attempt, which is refused.
constexpr const char* d_KeyExchange = "DHKeyExchange";
constexpr const char* d_NotAvailable = "NotAvailable";
// route | send order | kind: the bytes before the hash.
constexpr std::size_t d_HeaderBytes = 6;

}  // namespace

const char* LinkServerCore::RefusalName(ERefusal refusal) {
    // There is no default case, so a compiler can warn when a new refusal lacks a name; the return
    // below the switch serves values outside the enum.
    switch (refusal) {
        case ERefusal::eMalformedFrame:
            return "MalformedFrame";
        case ERefusal::eOversizedMessage:
            return "OversizedMessage";
        case ERefusal::eUnknownKind:
            return "UnknownPayloadKind";
        case ERefusal::eWrongOrder:
            return "OutOfOrderMessage";
        case ERefusal::eBadHash:
            return "HashMismatch";
        case ERefusal::eKeyAgreementFirst:
            return "KeyAgreementFirst";
        case ERefusal::eBadPublicValue:
            return "BadPublicValue";
        case ERefusal::eSecondKeyAgreement:
            return "SecondKeyAgreement";
        case ERefusal::eNotEncrypted:
            return "NotEncrypted";
        case ERefusal::eRelayRefused:
            return "RelayRefused";
        case ERefusal::eKeyAgreementTimeout:
            return "KeyAgreementTimeout";
        case ERefusal::eInactive:
            return "InactiveTooLong";
        case ERefusal::eServerError:
            return "ServerError";
    }
    return "ServerError";
}

std::uint32_t LinkServerCore::ReasonCodeOf(ERefusal refusal) {
    switch (refusal) {
        case ERefusal::eBadHash:
            return static_cast<std::uint32_t>(Reasons::eNetworkHashmismatch);
        case ERefusal::eKeyAgreementTimeout:
        case ERefusal::eInactive:
            return static_cast<std::uint32_t>(Reasons::eTimeout);
        // A refusal added without a case of its own reaches the client as eNetworkError. Close
        // carries the refusal beside the code, so the owner can still tell them apart.
        default:
            return static_cast<std::uint32_t>(Reasons::eNetworkError);
    }
}

LinkServerCore::LinkServerCore(LinkServerSettings settings, ERole role, int chainIndex)
    : m_Settings(std::move(settings)),
      m_Role(role),
      m_ChainIndex(chainIndex),
      m_OwnRegistry(std::make_unique<PairingRegistry>()),
      m_Matches(m_Settings) {
    // Builds both pairing services on the core's own registry, so m_Pairing and m_Chain are never
    // null even when no shared registry is set.
    SetRegistry(nullptr);
}

void LinkServerCore::SetRegistry(PairingRegistry* registry) {
    m_Registry = registry != nullptr ? registry : m_OwnRegistry.get();
    // The services are bound to the registry when built, so changing it means building new ones;
    // whatever the old ones held is lost.
    m_Pairing = std::make_unique<PairingService>(m_Settings, *m_Registry);
    // With two addresses, index 1 takes the second, while -1 or 2 leaves the address empty instead
    // of reading outside the list.
    const bool hasAddress = m_ChainIndex >= 0 &&
                            static_cast<std::size_t>(m_ChainIndex) < m_Settings.m_ChainServerAddresses.size();
    m_Chain = std::make_unique<ChainPairingService>(
        hasAddress ? m_Settings.m_ChainServerAddresses[static_cast<std::size_t>(m_ChainIndex)] : std::string(),
        m_Settings.m_ChainServerPort, *m_Registry);
}

void LinkServerCore::Flush(double now) {
    std::vector<MatchRelay::Notice> notices = m_Pairing->TakeNotices();
    for (MatchRelay::Notice& notice : m_Chain->TakeNotices()) {
        notices.push_back(std::move(notice));
    }
    std::vector<PairingService::Confirmed> confirmed = m_Pairing->TakeConfirmed();
    for (PairingService::Confirmed& pair : m_Chain->TakeConfirmed()) {
        confirmed.push_back(std::move(pair));
    }
    // Confirmed pairs are added before the notices of m_Matches are taken, so a notice that adding
    // a pair gives rise to goes out in this same pass, after those of the pairing services.
    for (const PairingService::Confirmed& pair : confirmed) {
        const bool added = m_Matches.Add(pair.m_Key, pair.m_Host, pair.m_HostId, pair.m_Client, pair.m_ClientId, now);
        if (added && m_LogLine) {
            m_LogLine("pairing " + pair.m_Key + " relays between connections " + std::to_string(pair.m_Host) +
                      " (host, id " + std::to_string(pair.m_HostId) + ") and " + std::to_string(pair.m_Client) +
                      " (client, id " + std::to_string(pair.m_ClientId) + ")");
        }
    }
    for (MatchRelay::Notice& notice : m_Matches.TakeNotices()) {
        notices.push_back(std::move(notice));
    }
    for (const MatchRelay::Notice& notice : notices) {
        const auto to = m_Connections.find(notice.m_To);
        // A notice for a connection that has left is dropped, and so is one for a connection
        // without a key, because SendFrame would send it unencrypted.
        if (to != m_Connections.end() && to->second.m_Cipher) {
            SendControl(to->first, to->second, notice.m_Fields);
        }
    }
}

void LinkServerCore::OnConnected(ConnectionId connection, double now, const std::string& source) {
    // Remembered for Remove and Pair, which are given no time of their own.
    m_LastNow = now;
    Connection state;
    state.m_ConnectedAt = now;
    m_Connections[connection] = std::move(state);
    if (m_Lobby != nullptr) {
        m_Lobby->OnConnected(connection, source, now);
    }
}

void LinkServerCore::OnDisconnected(ConnectionId connection, std::uint32_t reasonCode) {
    Remove(connection, reasonCode == static_cast<std::uint32_t>(Reasons::eDisconnectSwappingToChainServer));
}

// Shared by departures and refusals. An unknown connection is ignored, so a disconnect reported
// after a refusal changes nothing.
void LinkServerCore::Remove(ConnectionId connection, bool swapping) {
    const auto found = m_Connections.find(connection);
    if (found == m_Connections.end()) {
        return;
    }
    // Erased before the services are told, so the Flush below drops notices addressed to the one
    // who left while the partner still gets its own.
    m_Connections.erase(found);
    m_QueuedRelays.erase(connection);
    if (m_Lobby != nullptr) {
        m_Lobby->OnDisconnected(connection);
    }
    m_Pairing->OnLeft(connection);
    m_Chain->OnLeft(connection);
    m_Matches.Leave(connection, swapping);
    Flush(m_LastNow);
}

// Callers return straight after this, or work on a copied list as Tick does, because the
// connection and its state are gone when it comes back.
void LinkServerCore::Refuse(ConnectionId connection, ERefusal refusal) {
    m_Closes.push_back({connection, ReasonCodeOf(refusal), refusal});
    Remove(connection);
}

void LinkServerCore::Tick(double now) {
    m_LastNow = now;
    m_Pairing->Tick(now);
    m_Chain->Tick(now);
    const std::vector<ConnectionId> silent = m_Matches.Tick(now, m_SilenceSource);
    // Flushed before the silent connections are refused, since a notice to a connection already
    // removed would be dropped.
    Flush(now);
    for (const ConnectionId connection : silent) {
        Refuse(connection, ERefusal::eInactive);
    }
    // Collected first and refused afterwards, because Refuse erases from the map this loop walks.
    // With a time-out of 10 seconds, a connection made at 100 without a key is refused at the
    // first tick at 110 or later.
    std::vector<ConnectionId> overdue;
    for (const auto& [connection, state] : m_Connections) {
        if (!state.m_Cipher && now - state.m_ConnectedAt >= m_Settings.m_UnauthenticatedTimeoutSeconds) {
            overdue.push_back(connection);
        }
    }
    for (const ConnectionId connection : overdue) {
        Refuse(connection, ERefusal::eKeyAgreementTimeout);
    }
}

void LinkServerCore::OnData(ConnectionId connection, std::span<const std::uint8_t> message, double now) {
    // Data can still arrive for a connection the core has already refused; it is ignored.
    const auto found = m_Connections.find(connection);
    if (found == m_Connections.end()) {
        return;
    }
    m_LastNow = now;
    Connection& state = found->second;
    // Measured on the message as it arrived, before any work is spent on decrypting or parsing it.
    if (message.size() > m_Settings.m_MaxMessageBytes) {
        Refuse(connection, ERefusal::eOversizedMessage);
        return;
    }
    Bytes plain;
    if (state.m_Cipher) {
        // Once a key is agreed there is no way back to plain messages: a body that does not
        // decrypt closes the connection.
        std::optional<Bytes> decrypted = state.m_Cipher->Decrypt(message);
        if (!decrypted) {
            Refuse(connection, ERefusal::eNotEncrypted);
            return;
        }
        plain = std::move(*decrypted);
    } else {
        plain.assign(message.begin(), message.end());
    }
    // The kind is the last of the six header bytes. It is tested before parsing so that an unknown
    // kind is refused under its own name, not as a malformed frame. The six-bit text kind is
    // refused although its value is in range. Messages shorter than the header are left to
    // ReadOutgoing.
    if (plain.size() >= d_HeaderBytes &&
        (plain[5] > static_cast<std::uint8_t>(Frame::EPayloadKind::eCommandAndBytes) ||
         plain[5] == static_cast<std::uint8_t>(Frame::EPayloadKind::eSixBitText))) {
        Refuse(connection, ERefusal::eUnknownKind);
        return;
    }
    std::optional<Frame::Outgoing> frame = Frame::ReadOutgoing(plain);
    if (!frame) {
        Refuse(connection, ERefusal::eMalformedFrame);
        return;
    }
    // The negative test comes first because the cast would turn -1 into 4294967295. Orders start
    // at 0 and go up by one, so when 2 is expected both a repeated 1 and an early 3 close the
    // connection.
    if (frame->m_SendOrder < 0 ||
        static_cast<std::uint32_t>(frame->m_SendOrder) != state.m_ExpectedSendOrder) {
        Refuse(connection, ERefusal::eWrongOrder);
        return;
    }
    if (frame->m_Hash != Frame::Hash(state.m_ExpectedSendOrder, frame->m_Payload.m_Text)) {
        Refuse(connection, ERefusal::eBadHash);
        return;
    }
    // Counted before the message is routed, so one that Relay later drops still uses its number:
    // after a dropped 7 the sender must go on with 8.
    ++state.m_ExpectedSendOrder;
    const bool command = frame->m_Payload.m_Kind == Frame::EPayloadKind::eCommandAndBytes;
    if (!state.m_Cipher) {
        // Nothing but the key agreement until a key is agreed.
        if (frame->m_Route != Frame::ERoute::eControl || !command ||
            frame->m_Payload.m_Text != d_KeyExchange) {
            Refuse(connection, ERefusal::eKeyAgreementFirst);
            return;
        }
        AgreeKey(connection, state, frame->m_Data);
        return;
    }
    // Placed ahead of the routing, so the match relay is told of control messages as well as
    // relayed ones.
    m_Matches.Heard(connection, now);
    if (frame->m_Route == Frame::ERoute::eRelay) {
        Relay(connection, frame->m_SendOrder, static_cast<std::uint8_t>(frame->m_Payload.m_Kind), frame->m_Hash,
              frame->m_Payload.m_Text, frame->m_Payload.m_Bytes, plain.size(), now);
        return;
    }
    if (command && frame->m_Payload.m_Text == d_KeyExchange) {
        Refuse(connection, ERefusal::eSecondKeyAgreement);
        return;
    }
    HandleControl(connection, frame->m_Payload.m_Text, now);
}

void LinkServerCore::AgreeKey(ConnectionId connection, Connection& state, const Bytes& publicValue) {
    // Tested apart from the steps below so that a bad value from the client is not reported as a
    // server error.
    if (!DiffieHellman::IsValidPublicValue(publicValue)) {
        Refuse(connection, ERefusal::eBadPublicValue);
        return;
    }
    // Each connection gets a key pair of its own. Every step below runs only if the one it needs
    // gave a value, so the single test of cipher and answer catches a failure anywhere in the
    // chain, before a sequence number is used or anything is queued.
    const std::optional<DiffieHellman> keyPair = DiffieHellman::Create();
    const std::optional<std::string> secret =
        keyPair ? NetworkDiffieHellman::SharedSecretOf(*keyPair, publicValue) : std::nullopt;
    std::optional<UdpAesEncryption> cipher = secret ? UdpAesEncryption::FromKeyText(*secret) : std::nullopt;
    const std::optional<Frame::Payload> answer =
        keyPair ? Frame::MakeCommandPayload(d_KeyExchange, keyPair->GetPublicValue()) : std::nullopt;
    if (!cipher || !answer) {
        Refuse(connection, ERefusal::eServerError);
        return;
    }
    Frame::Incoming reply;
    // This is sequence 0, because notices and control messages are withheld until a cipher exists;
    // the first encrypted message to this client is number 1.
    reply.m_HashCount = state.m_NextSequence++;
    reply.m_Kind = Frame::EPayloadKind::eCommandAndBytes;
    reply.m_Hash = Frame::Hash(reply.m_HashCount, answer->m_Text);
    // The answer travels in the clear; everything after it is encrypted.
    SendFrame(connection, state, Frame::BuildIncoming(reply, answer->m_Bytes));
    // Stored only after SendFrame, which encrypts as soon as a cipher is present; the client needs
    // the public value in the answer before it can derive the key.
    state.m_Cipher = std::move(cipher);
}

void LinkServerCore::Relay(ConnectionId from, std::int32_t sendOrder, std::uint8_t kind, const std::string& hash,
                           const std::string& text, const Bytes& payload, std::size_t frameBytes, double now) {
    // Only peer texts and typed fields, of a bounded size and number of fields, within the rate,
    // between the two confirmed members of a pairing; anything else is dropped (the sender's order
    // still counts it).
    const bool relayable = kind == static_cast<std::uint8_t>(Frame::EPayloadKind::eText) ||
                           kind == static_cast<std::uint8_t>(Frame::EPayloadKind::eTypedFields);
    // The size compared is that of the whole decrypted frame, header and hash included.
    if (!relayable || frameBytes > m_Settings.m_MaxRelayBytes) {
        return;
    }
    // Fields are one more than the separators: a text with two separators counts as 3, and an
    // empty text as 1.
    const std::size_t fields = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), Frame::d_SplitChar));
    const std::optional<ConnectionId> target = m_Matches.RelayTarget(from, fields, now);
    const auto to = target ? m_Connections.find(*target) : m_Connections.end();
    // Without a key at the receiving end SendFrame would pass the message on in the clear, so it
    // is dropped instead.
    if (to == m_Connections.end() || !to->second.m_Cipher) {
        return;
    }
    // A receiver that does not keep up loses what is beyond its queue.
    std::size_t& queued = m_QueuedRelays[to->first];
    if (queued >= m_Settings.m_MaxQueuedRelays) {
        return;
    }
    ++queued;
    Frame::Incoming relayed;
    relayed.m_Relayed = true;
    // The sender's order and hash go on unchanged, because the hash was made over that order; the
    // receiver's own numbering travels in m_RelayOrder. Message 12 of a sender, going to a
    // receiver whose next sequence is 30, leaves with hash count 12 and relay order 30. The cast
    // is sound because OnData has refused negative orders.
    relayed.m_HashCount = static_cast<std::uint32_t>(sendOrder);
    relayed.m_RelayOrder = to->second.m_NextSequence++;
    relayed.m_Kind = static_cast<Frame::EPayloadKind>(kind);
    relayed.m_Hash = hash;
    SendFrame(to->first, to->second, Frame::BuildIncoming(relayed, payload));
}

// Picks the first branch that knows the request type: ending and results for both roles, then the
// pairing service of this role, then the lobby. The lobby therefore sees only types that no
// earlier branch takes. The connection must exist, since at() throws otherwise; OnData has just
// looked it up.
void LinkServerCore::HandleControl(ConnectionId connection, const std::string& text, double now) {
    const std::vector<std::string> fields = Frame::SplitFields(text);
    const std::string& type = fields.front();
    Connection& state = m_Connections.at(connection);
    if (type == "ConnectEnd") {
        // Ends this member's pairing; the other hears that its peer left (or moves to the chain
        // server, when that is the reason given).
        const bool swapping =
            fields.size() > 1 &&
            fields[1] == NetworkBase::GetDisconnectReasonName(Reasons::eDisconnectSwappingToChainServer);
        m_Pairing->OnLeft(connection);
        m_Chain->OnLeft(connection);
        m_Matches.Leave(connection, swapping);
        // The answer is queued before Flush, so the caller hears it ahead of any notices its
        // leaving causes.
        SendControl(connection, state, {"ConnectEnd", "Success"});
        Flush(now);
        return;
    }
    if (type == "GameOver") {
        SendControl(connection, state, m_Matches.GameOver(connection, fields, now));
        Flush(now);
        return;
    }
    if (m_Role == ERole::eGameServer && PairingService::Handles(type)) {
        // Gathers what the pairing service is not told otherwise: whether there is a lobby, who
        // the caller is there, and whether it is already in a match. Without a lobby the identity
        // stays empty.
        PairingService::Caller caller;
        caller.m_HasLobby = m_Lobby != nullptr;
        caller.m_Identity = m_Lobby != nullptr ? m_Lobby->GetIdentity(connection) : std::nullopt;
        caller.m_InMatch = m_Matches.IsMember(connection);
        m_Pairing->Handle(connection, fields, caller, now);
        Flush(now);
        return;
    }
    if (m_Role == ERole::eChainServer && ChainPairingService::Handles(type)) {
        m_Chain->Handle(connection, fields, m_Matches.IsMember(connection), now);
        Flush(now);
        return;
    }
    if (type == "GetNumConnected" && m_Role == ERole::eChainServer) {
        const double roundTrip = m_RoundTripSource ? m_RoundTripSource(connection) : -1.0;
        // Chain server 1 with 40 connections and a round trip of 23.6 ms answers "1", "40", "24";
        // an unknown round trip stays -1. The count includes connections that have not agreed a
        // key yet.
        SendControl(connection, state,
                    {"GetNumConnected", std::to_string(m_ChainIndex), std::to_string(m_Connections.size()),
                     std::to_string(static_cast<long long>(std::lround(roundTrip)))});
        return;
    }
    if (m_Lobby != nullptr && m_Lobby->Handles(type)) {
        for (const std::vector<std::string>& reply : m_Lobby->Handle(connection, fields, now)) {
            SendControl(connection, state, reply);
        }
        return;
    }
    // Without a lobby, or for a request it does not answer yet, the request hears so under its own
    // type. An unprintable or overlong type is not echoed.
    const bool echo =
        type.size() <= 64 && std::all_of(type.begin(), type.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        });
    // "Get_News" comes back under its own name, while "Get News", with its space, or a type of 65
    // characters comes back as "Unknown".
    SendControl(connection, state, {echo ? type : std::string("Unknown"), d_NotAvailable});
}

void LinkServerCore::SendControl(ConnectionId connection, Connection& state,
                                 const std::vector<std::string>& fields) {
    // Built before a sequence number is taken, so fields that cannot be made into a payload leave
    // no gap in the numbering.
    const std::optional<Frame::Payload> payload = Frame::MakeTextPayload(fields);
    if (!payload) {
        return;
    }
    Frame::Incoming message;
    message.m_HashCount = state.m_NextSequence++;
    message.m_Kind = payload->m_Kind;
    message.m_Hash = Frame::Hash(message.m_HashCount, payload->m_Text);
    SendFrame(connection, state, Frame::BuildIncoming(message, payload->m_Bytes));
}

// The one place that fills m_Sends. Callers number a frame just before passing it here, so the
// queue keeps each receiver's sequence in order.
void LinkServerCore::SendFrame(ConnectionId connection, const Connection& state, Bytes frame) {
    if (state.m_Cipher) {
        std::optional<Bytes> body = state.m_Cipher->Encrypt(frame);
        if (!body) {
            return;
        }
        frame = std::move(*body);
    }
    m_Sends.push_back({connection, std::move(frame)});
}

// Skips the pairing services and adds the pair directly, with 0 for both identities and keys
// "test-1", "test-2" and so on to keep the pairs apart.
bool LinkServerCore::Pair(ConnectionId first, ConnectionId second) {
    const auto a = m_Connections.find(first);
    const auto b = m_Connections.find(second);
    if (first == second || a == m_Connections.end() || b == m_Connections.end() || !a->second.m_Cipher ||
        !b->second.m_Cipher) {
        return false;
    }
    return m_Matches.Add("test-" + std::to_string(++m_TestPairs), first, 0, second, 0, m_LastNow);
}

std::size_t LinkServerCore::PairAllWaiting() {
    std::size_t pairs = 0;
    std::optional<ConnectionId> waiting;
    // Goes through the map in ascending id. With keys agreed by 1, 2, 3 and 5, and 2 already in a
    // match, it pairs 1 with 3 and leaves 5 waiting. If Pair fails, the waiting connection is kept
    // and tried with the next one.
    for (auto& [connection, state] : m_Connections) {
        if (!state.m_Cipher || m_Matches.IsMember(connection)) {
            continue;
        }
        if (!waiting) {
            waiting = connection;
        } else if (Pair(*waiting, connection)) {
            ++pairs;
            waiting.reset();
        }
    }
    return pairs;
}

std::size_t LinkServerCore::GetNumEncrypted() const {
    std::size_t encrypted = 0;
    for (const auto& [connection, state] : m_Connections) {
        encrypted += state.m_Cipher ? 1 : 0;
    }
    return encrypted;
}

std::vector<LinkServerCore::Send> LinkServerCore::TakeSends() {
    // Taking the sends empties the queue, so each receiver's allowance of relays starts again from
    // nothing.
    m_QueuedRelays.clear();
    return std::exchange(m_Sends, {});
}

std::vector<LinkServerCore::Close> LinkServerCore::TakeCloses() {
    // Closes are kept apart from sends, with no order between the two lists, so the owner decides
    // which goes first. Their connections have already been removed here.
    return std::exchange(m_Closes, {});
}

}  // namespace zp
