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

constexpr const char* d_KeyExchange = "DHKeyExchange";
constexpr const char* d_NotAvailable = "NotAvailable";
// route | send order | kind: the bytes before the hash.
constexpr std::size_t d_HeaderBytes = 6;

}  // namespace

const char* LinkServerCore::RefusalName(ERefusal refusal) {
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
            return static_cast<std::uint32_t>(Reasons::eTimeout);
        default:
            return static_cast<std::uint32_t>(Reasons::eNetworkError);
    }
}

LinkServerCore::LinkServerCore(LinkServerSettings settings, ERole role, int chainIndex)
    : m_Settings(std::move(settings)), m_Role(role), m_ChainIndex(chainIndex) {}

void LinkServerCore::OnConnected(ConnectionId connection, double now, const std::string& source) {
    Connection state;
    state.m_ConnectedAt = now;
    m_Connections[connection] = std::move(state);
    if (m_Lobby != nullptr) {
        m_Lobby->OnConnected(connection, source, now);
    }
}

void LinkServerCore::OnDisconnected(ConnectionId connection) {
    Remove(connection);
}

void LinkServerCore::Remove(ConnectionId connection) {
    const auto found = m_Connections.find(connection);
    if (found == m_Connections.end()) {
        return;
    }
    const std::optional<ConnectionId> partner = found->second.m_PairedWith;
    m_Connections.erase(found);
    if (m_Lobby != nullptr) {
        m_Lobby->OnDisconnected(connection);
    }
    if (!partner) {
        return;
    }
    const auto other = m_Connections.find(*partner);
    if (other != m_Connections.end()) {
        other->second.m_PairedWith.reset();
        SendControl(
            other->first, other->second,
            {"PeerDisconnected", NetworkBase::GetDisconnectReasonName(Reasons::eOtherSideDisconnected)});
    }
}

void LinkServerCore::Refuse(ConnectionId connection, ERefusal refusal) {
    m_Closes.push_back({connection, ReasonCodeOf(refusal), refusal});
    Remove(connection);
}

void LinkServerCore::Tick(double now) {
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
    const auto found = m_Connections.find(connection);
    if (found == m_Connections.end()) {
        return;
    }
    Connection& state = found->second;
    if (message.size() > m_Settings.m_MaxMessageBytes) {
        Refuse(connection, ERefusal::eOversizedMessage);
        return;
    }
    Bytes plain;
    if (state.m_Cipher) {
        std::optional<Bytes> decrypted = state.m_Cipher->Decrypt(message);
        if (!decrypted) {
            Refuse(connection, ERefusal::eNotEncrypted);
            return;
        }
        plain = std::move(*decrypted);
    } else {
        plain.assign(message.begin(), message.end());
    }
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
    if (frame->m_SendOrder < 0 ||
        static_cast<std::uint32_t>(frame->m_SendOrder) != state.m_ExpectedSendOrder) {
        Refuse(connection, ERefusal::eWrongOrder);
        return;
    }
    if (frame->m_Hash != Frame::Hash(state.m_ExpectedSendOrder, frame->m_Payload.m_Text)) {
        Refuse(connection, ERefusal::eBadHash);
        return;
    }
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
    if (frame->m_Route == Frame::ERoute::eRelay) {
        Relay(state, frame->m_SendOrder, static_cast<std::uint8_t>(frame->m_Payload.m_Kind), frame->m_Hash,
              frame->m_Payload.m_Bytes, plain.size());
        return;
    }
    if (command && frame->m_Payload.m_Text == d_KeyExchange) {
        Refuse(connection, ERefusal::eSecondKeyAgreement);
        return;
    }
    HandleControl(connection, frame->m_Payload.m_Text, now);
}

void LinkServerCore::AgreeKey(ConnectionId connection, Connection& state, const Bytes& publicValue) {
    if (!DiffieHellman::IsValidPublicValue(publicValue)) {
        Refuse(connection, ERefusal::eBadPublicValue);
        return;
    }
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
    reply.m_HashCount = state.m_NextSequence++;
    reply.m_Kind = Frame::EPayloadKind::eCommandAndBytes;
    reply.m_Hash = Frame::Hash(reply.m_HashCount, answer->m_Text);
    // The answer travels in the clear; everything after it is encrypted.
    SendFrame(connection, state, Frame::BuildIncoming(reply, answer->m_Bytes));
    state.m_Cipher = std::move(cipher);
}

void LinkServerCore::Relay(Connection& from, std::int32_t sendOrder, std::uint8_t kind,
                           const std::string& hash, const Bytes& payload, std::size_t frameBytes) {
    // Only peer texts and typed fields, of a bounded size, between the two members of a pairing;
    // anything else is dropped (the sender's order still counts it).
    const bool relayable = kind == static_cast<std::uint8_t>(Frame::EPayloadKind::eText) ||
                           kind == static_cast<std::uint8_t>(Frame::EPayloadKind::eTypedFields);
    if (!relayable || frameBytes > m_Settings.m_MaxRelayBytes || !from.m_PairedWith) {
        return;
    }
    const auto to = m_Connections.find(*from.m_PairedWith);
    if (to == m_Connections.end() || !to->second.m_Cipher) {
        return;
    }
    Frame::Incoming relayed;
    relayed.m_Relayed = true;
    relayed.m_HashCount = static_cast<std::uint32_t>(sendOrder);
    relayed.m_RelayOrder = to->second.m_NextSequence++;
    relayed.m_Kind = static_cast<Frame::EPayloadKind>(kind);
    relayed.m_Hash = hash;
    SendFrame(to->first, to->second, Frame::BuildIncoming(relayed, payload));
}

void LinkServerCore::HandleControl(ConnectionId connection, const std::string& text, double now) {
    const std::vector<std::string> fields = Frame::SplitFields(text);
    const std::string& type = fields.front();
    Connection& state = m_Connections.at(connection);
    if (type == "ConnectEnd") {
        // Ends this member's pairing; the other hears that its peer left.
        if (state.m_PairedWith) {
            const auto other = m_Connections.find(*state.m_PairedWith);
            state.m_PairedWith.reset();
            if (other != m_Connections.end()) {
                other->second.m_PairedWith.reset();
                SendControl(other->first, other->second,
                            {"PeerDisconnected",
                             fields.size() > 1 && fields[1].size() <= 64
                                 ? fields[1]
                                 : NetworkBase::GetDisconnectReasonName(Reasons::eOtherSideDisconnected)});
            }
        }
        SendControl(connection, state, {"ConnectEnd", "Success"});
        return;
    }
    if (type == "GetNumConnected" && m_Role == ERole::eChainServer) {
        const double roundTrip = m_RoundTripSource ? m_RoundTripSource(connection) : -1.0;
        SendControl(connection, state,
                    {"GetNumConnected", std::to_string(m_ChainIndex), std::to_string(m_Connections.size()),
                     std::to_string(static_cast<long long>(std::lround(roundTrip)))});
        return;
    }
    if (type == "WaitForGamePairing") {
        SendControl(connection, state, {"WaitForGamePairing", "Failure", d_NotAvailable});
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
    SendControl(connection, state, {echo ? type : std::string("Unknown"), d_NotAvailable});
}

void LinkServerCore::SendControl(ConnectionId connection, Connection& state,
                                 const std::vector<std::string>& fields) {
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

bool LinkServerCore::Pair(ConnectionId first, ConnectionId second) {
    const auto a = m_Connections.find(first);
    const auto b = m_Connections.find(second);
    if (first == second || a == m_Connections.end() || b == m_Connections.end() || !a->second.m_Cipher ||
        !b->second.m_Cipher || a->second.m_PairedWith || b->second.m_PairedWith) {
        return false;
    }
    a->second.m_PairedWith = second;
    b->second.m_PairedWith = first;
    return true;
}

std::size_t LinkServerCore::PairAllWaiting() {
    std::size_t pairs = 0;
    std::optional<ConnectionId> waiting;
    for (auto& [connection, state] : m_Connections) {
        if (!state.m_Cipher || state.m_PairedWith) {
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
    return std::exchange(m_Sends, {});
}

std::vector<LinkServerCore::Close> LinkServerCore::TakeCloses() {
    return std::exchange(m_Closes, {});
}

}  // namespace zp
