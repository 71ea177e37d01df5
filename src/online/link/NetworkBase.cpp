/*
 * Carries framed messages between this device and its server over whatever connection it has been
 * given. Tick drains that connection: data is decrypted once a key is installed, checked for order
 * and hash, then either queued as text from the paired player or split into type and fields for
 * the control handler. Outgoing messages pass through Send, which frames, encrypts and numbers
 * them. Two order counts tie both directions together and restart with a new connection.
 * AttachTransport also drops the encryptor, so a key has to be installed after it.
 */
#include "online/link/NetworkBase.h"

#include <exception>
#include <utility>

#include "platform/log/Log.h"

namespace zp {

// The switch has no default, so a number outside the enum falls through to the last line and reads
// as eNotSet. GetDisconnectReasonFromName searches these same texts, so a new reason needs its own
// case here to be found by name.
const char* NetworkBase::GetDisconnectReasonName(EDisconnectReasons reason) {
    switch (reason) {
        case EDisconnectReasons::eNotSet:
            return "eNotSet";
        case EDisconnectReasons::eNetworkError:
            return "eNetworkError";
        case EDisconnectReasons::eFailedToGetServerInfo:
            return "eFailedToGetServerInfo";
        case EDisconnectReasons::eServerVersionMismatch:
            return "eServerVersionMismatch";
        case EDisconnectReasons::eNetworkHashmismatch:
            return "eNetworkHashmismatch";
        case EDisconnectReasons::eNormalDisconnect:
            return "eNormalDisconnect";
        case EDisconnectReasons::eOtherSideDisconnected:
            return "eOtherSideDisconnected";
        case EDisconnectReasons::eOtherSideQuit:
            return "eOtherSideQuit";
        case EDisconnectReasons::eWeQuit:
            return "eWeQuit";
        case EDisconnectReasons::eDesync:
            return "eDesync";
        case EDisconnectReasons::eFailedToConnectToExisting:
            return "eFailedToConnectToExisting";
        case EDisconnectReasons::eTimeout:
            return "eTimeout";
        case EDisconnectReasons::eAntiCheat:
            return "eAntiCheat";
        case EDisconnectReasons::eDisconnectSwappingToChainServer:
            return "eDisconnectSwappingToChainServer";
        case EDisconnectReasons::eShutDown:
            return "eShutDown";
    }
    return "eNotSet";
}

// Tries the values from eNotSet to eShutDown in turn, so the enum must stay free of gaps and
// eShutDown must stay last. The match is exact, including case: "eTimeout" is found at value 11,
// "timeout" gives nothing.
std::optional<NetworkBase::EDisconnectReasons> NetworkBase::GetDisconnectReasonFromName(std::string_view name) {
    for (int value = static_cast<int>(EDisconnectReasons::eNotSet);
         value <= static_cast<int>(EDisconnectReasons::eShutDown); ++value) {
        const auto reason = static_cast<EDisconnectReasons>(value);
        if (name == GetDisconnectReasonName(reason)) {
            return reason;
        }
    }
    return std::nullopt;
}

void NetworkBase::AttachTransport(std::shared_ptr<NetworkTransport> transport) {
    m_Transport = std::move(transport);
    // A new connection agrees its own key; nothing of the old one is ever decrypted with it.
    m_Encryptor.reset();
    m_MessageSendOrderCount = 0;
    m_MessageReceiveOrderCount = 0;
    m_NetworkConnectionLostFlag = false;
}

// Also works without a connection: the reason is still recorded, replacing the earlier one, and
// peer messages not yet read are discarded with the queue.
void NetworkBase::Disconnect(EDisconnectReasons eDisconnectReason, const std::string& reasonMsg) {
    m_EDisconnectReason = eDisconnectReason;
    m_DisconnectReasonStr = reasonMsg;
    m_PeerGoingIntoBackgroundFlag = false;
    m_GamePairInfo.SetAsDisconnected(false);
    if (m_Transport) {
        // Forget the connection first: closing it may report its end straight back.
        std::shared_ptr<NetworkTransport> transport = std::move(m_Transport);
        m_Transport.reset();
        // The local pointer keeps the transport alive until Close returns, and a Disconnect called
        // from inside it finds no connection and skips this block. With eTimeout and "Pairing" the
        // bye is "eTimeout - Pairing" with code 11.
        transport->Close(std::string(GetDisconnectReasonName(eDisconnectReason)) + " - " + reasonMsg,
                         static_cast<std::uint32_t>(eDisconnectReason));
    }
    m_MessageSendOrderCount = 0;
    m_MessageReceiveOrderCount = 0;
    m_NetworkConnectionLostFlag = false;
}

void NetworkBase::Shutdown() {
    Disconnect(EDisconnectReasons::eShutDown, "ShutDown");
}

float NetworkBase::GetAverageRoundTripTimeInMS() const {
    return m_Transport ? static_cast<float>(m_Transport->GetAverageRoundTripMs()) : -1.0f;
}

// Having no connection at all is not an invalid one: the answer is then false.
bool NetworkBase::IsConnectionInvalid() const {
    return m_Transport && !m_Transport->IsSocketValid();
}

// The encryptor is not looked at, so this version stays at "establishing" even once a key is
// installed; a link that reports a further state has to override it.
NetworkBase::EConnectedStates NetworkBase::IsConnectedToServer() const {
    if (!m_Transport) {
        return EConnectedStates::eNotConnected;
    }
    if (!m_Transport->IsConnected()) {
        return EConnectedStates::ePartiallyConnected;
    }
    return EConnectedStates::ePartiallyConnected_EstablishingEncrytedLink;
}

void NetworkBase::Tick() {
    std::string errorText;
    // The connection is tested again on each pass because handling an event may end the link and
    // clear m_Transport.
    while (m_Transport) {
        std::optional<NetworkTransport::Event> event = m_Transport->Poll();
        if (!event) {
            break;
        }
        switch (event->m_Type) {
            case NetworkTransport::EEventType::eDisconnected:
                Disconnect(EDisconnectReasons::eNotSet, "StatusChange:" + event->m_Reason);
                break;
            case NetworkTransport::EEventType::eConnectionLost:
                m_NetworkConnectionLostFlag = true;
                break;
            case NetworkTransport::EEventType::eConnectionRegained:
                m_NetworkConnectionLostFlag = false;
                break;
            case NetworkTransport::EEventType::eData:
                // Looked up per event, since a control message read earlier in this same tick may
                // have installed the key.
                if (m_Encryptor) {
                    std::optional<std::vector<std::uint8_t>> plain = m_Encryptor->Decrypt(event->m_Data);
                    if (!plain) {
                        errorText = "DecryptFailed";
                        // Leaves the switch, not the loop: the remaining events are still read,
                        // and a later error replaces this text.
                        break;
                    }
                    HandleIncomingFrame(*plain, errorText);
                } else {
                    HandleIncomingFrame(event->m_Data, errorText);
                }
                break;
        }
    }
    // If the link already ended inside the loop, its recorded reason is kept rather than
    // overwritten with eNetworkError.
    if (!errorText.empty() && m_Transport) {
        Disconnect(EDisconnectReasons::eNetworkError, errorText);
    }
}

void NetworkBase::HandleIncomingFrame(const std::vector<std::uint8_t>& frame, std::string& errorText) {
    std::optional<NetworkMessageFrame::Incoming> message = NetworkMessageFrame::ReadIncoming(frame);
    if (!message) {
        // A frame that cannot be read leaves the order counts meaningless.
        errorText = "MalformedMessage";
        return;
    }
    // With a count of 5, a relayed frame numbered 6 ends the link after this tick, while a server
    // frame numbered 6 is skipped and the count stays 5.
    const auto expected = static_cast<std::uint32_t>(m_MessageReceiveOrderCount);
    if (message->m_Relayed) {
        if (message->m_RelayOrder != expected) {
            errorText = "OutOfOrderMessage";
            return;
        }
    } else if (message->m_HashCount != expected) {
        // Out of order from the server: ignored without counting.
        return;
    }
    if (message->m_Hash != NetworkMessageFrame::Hash(message->m_HashCount, message->m_Text)) {
        // Ends the link at once instead of through errorText, so Tick's loop stops here and later
        // frames are not read.
        Disconnect(EDisconnectReasons::eNetworkHashmismatch, "HashMismatch");
        return;
    }
    // Counted before handling, so a message that its handler drops still uses up its number and
    // the next one is not taken as out of order.
    ++m_MessageReceiveOrderCount;
    if (message->m_Relayed) {
        // The queue refuses text while no pairing is confirmed, which makes a relayed message at
        // such a time a link error.
        if (!m_GamePairInfo.MessageFromPairedAddToQueue(std::move(message->m_Text))) {
            errorText = "MessageFromPairedError";
        }
        return;
    }
    std::vector<std::string> fields = NetworkMessageFrame::SplitFields(message->m_Text);
    std::string type = std::move(fields.front());
    fields.erase(fields.begin());
    // Handlers can thus read field 0 without a size check: a message of just a type arrives with
    // one empty field.
    if (fields.empty()) {
        fields.emplace_back();
    }
    // Nothing a server sends may end the frame step: a handler that fails drops its message.
    try {
        HandleControlMessage(type, fields, message->m_Data);
    } catch (const std::exception& error) {
        Log::Warning("NetworkBase: dropped the control message \"" + type + "\": " + error.what());
    }
}

namespace {
// Built on first use, so a sink can be registered even during static initialisation.
NetworkBase::LobbyMessageSink& LobbySink() {
    static NetworkBase::LobbyMessageSink sink;
    return sink;
}
}  // namespace

void NetworkBase::SetLobbyMessageSink(LobbyMessageSink sink) { LobbySink() = std::move(sink); }

void NetworkBase::PassToLobby(const std::string& type, const std::vector<std::string>& fields,
                              const std::vector<std::uint8_t>& data) {
    // Calling an empty std::function would throw, hence the test.
    if (LobbySink()) {
        LobbySink()(type, fields, data);
    }
}

bool NetworkBase::Send(NetworkMessageFrame::ERoute route,
                       const std::optional<NetworkMessageFrame::Payload>& payload) {
    if (!payload || !m_Transport || !m_Transport->IsConnected()) {
        return false;
    }
    // The frame carries the current count, 0 for the first message, and the count rises only after
    // the hand-over below. A failed send therefore leaves no gap: the next message reuses the
    // number.
    std::vector<std::uint8_t> frame =
        NetworkMessageFrame::BuildOutgoing(route, m_MessageSendOrderCount, *payload);
    if (m_Encryptor) {
        std::optional<std::vector<std::uint8_t>> body = m_Encryptor->Encrypt(frame);
        if (!body) {
            return false;
        }
        frame = std::move(*body);
    }
    m_Transport->Send(std::move(frame));
    ++m_MessageSendOrderCount;
    return true;
}

bool NetworkBase::CanSendToPairedPlayer() const {
    return m_GamePairInfo.IsPaired();
}

bool NetworkBase::SendControlMessageToServer(const std::vector<std::string>& asMessage) {
    // Recorded before the attempt, so tracking can show a message that Send then refuses.
    TrackOutgoingText(NetworkMessageFrame::ERoute::eControl, asMessage);
    return Send(NetworkMessageFrame::ERoute::eControl, NetworkMessageFrame::MakeTextPayload(asMessage));
}

bool NetworkBase::SendControlMessageToServer(const std::string& controlCommand,
                                             const std::vector<std::uint8_t>& dataMessage) {
    return Send(NetworkMessageFrame::ERoute::eControl,
                NetworkMessageFrame::MakeCommandPayload(controlCommand, dataMessage));
}

bool NetworkBase::SendToPairedPlayerWithErrorReturn(const std::vector<std::string>& asMessage) {
    if (!CanSendToPairedPlayer()) {
        return false;
    }
    TrackOutgoingText(NetworkMessageFrame::ERoute::eRelay, asMessage);
    return Send(NetworkMessageFrame::ERoute::eRelay, NetworkMessageFrame::MakeTextPayload(asMessage));
}

// Unlike the plain text version, this one is not passed to message tracking.
bool NetworkBase::SendToPairedPlayerFormattedWithErrorReturn(const std::vector<std::string>& asMessage,
                                                             const std::string& formatString) {
    if (!CanSendToPairedPlayer()) {
        return false;
    }
    return Send(NetworkMessageFrame::ERoute::eRelay,
                NetworkMessageFrame::MakeTypedPayload(asMessage, formatString));
}

bool NetworkBase::SendSync(const std::vector<std::string>& extraParametersToSend) {
    std::vector<std::string> fields;
    fields.reserve(extraParametersToSend.size() + 1);
    fields.emplace_back(d_SyncMessageType);
    fields.insert(fields.end(), extraParametersToSend.begin(), extraParametersToSend.end());
    return SendToPairedPlayerWithErrorReturn(fields);
}

// Peeks before taking, so another message at the front stays put. Once the front is known to be a
// sync message, taking it with true yields a text, which makes the dereference below valid.
// "SYNC", "3", "9" gives 3 and 9; "SYNC" alone gives true with no parameters.
bool NetworkBase::WaitForSync(std::optional<std::vector<std::string>>& extraParameters) {
    extraParameters.reset();
    const std::string* next = m_GamePairInfo.PeekNextMessage();
    if (next == nullptr || !GamePairInfo::IsSyncMessage(*next)) {
        return false;
    }
    std::vector<std::string> fields =
        NetworkMessageFrame::SplitFields(*m_GamePairInfo.GetNextMessageFromQueue(true));
    if (fields.size() > 1) {
        extraParameters.emplace(fields.begin() + 1, fields.end());
    }
    return true;
}

bool NetworkBase::GetMessageFromPairedPlayerWithErrorReturn(std::vector<std::string>& messageAsFields) {
    if (!m_GamePairInfo.IsPaired()) {
        return false;
    }
    // Passing false leaves a sync message at the front, and it holds back everything behind it
    // until WaitForSync takes it. On a false answer messageAsFields keeps its old content.
    std::optional<std::string> message = m_GamePairInfo.GetNextMessageFromQueue(false);
    if (!message) {
        return false;
    }
    messageAsFields = NetworkMessageFrame::SplitFields(*message);
    return true;
}

}  // namespace zp
