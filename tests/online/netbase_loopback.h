// Two links joined in memory through a relay that does what the game server does with their frames:
// a relayed message goes to the other end with that end's next receive number, a control message
// is kept for the test to read. The relay can also deliver frames of its own (control messages,
// damaged or out-of-order ones) and connection notices.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/link/NetworkMessageFrame.h"
#include "online/link/NetworkTransport.h"
#include "online/link/NetworkZanth.h"

namespace zp::test {

class LoopbackRelay;

// One end's connection.
class LoopbackEnd : public NetworkTransport {
public:
    LoopbackEnd(LoopbackRelay& relay, int index) : m_Relay(relay), m_Index(index) {}

    bool IsConnected() const override { return m_Connected; }
    bool IsSocketValid() const override { return m_SocketValid; }
    void Send(std::vector<std::uint8_t> frame) override;
    std::optional<Event> Poll() override {
        if (m_Events.empty()) {
            return std::nullopt;
        }
        Event event = std::move(m_Events.front());
        m_Events.pop_front();
        return event;
    }
    void Close(const std::string& byeText, std::uint32_t reasonCode) override {
        (void)reasonCode;
        m_ByeTexts.push_back(byeText);
        m_Connected = false;
    }

    void Deliver(std::vector<std::uint8_t> frame) {
        m_Events.push_back({EEventType::eData, std::move(frame), {}});
    }
    void Notify(EEventType type, std::string reason = {}) {
        m_Events.push_back({type, {}, std::move(reason)});
    }

    bool m_Connected = true;
    bool m_SocketValid = true;
    // What this end sent, as framed.
    std::vector<std::vector<std::uint8_t>> m_SentFrames;
    // The control messages this end sent, read back by the relay.
    std::vector<NetworkMessageFrame::Outgoing> m_ControlMessages;
    std::vector<std::string> m_ByeTexts;
    // The server's next number for a message to this end.
    std::uint32_t m_NextReceiveNumber = 0;

private:
    LoopbackRelay& m_Relay;
    int m_Index;
    std::deque<Event> m_Events;
};

class LoopbackRelay {
public:
    LoopbackRelay()
        : m_Ends{std::make_shared<LoopbackEnd>(*this, 0), std::make_shared<LoopbackEnd>(*this, 1)} {
        m_Links[0].AttachTransport(m_Ends[0]);
        m_Links[1].AttachTransport(m_Ends[1]);
    }

    // Both links paired with each other: end 0 hosts.
    void Pair() {
        m_Links[0].ForcePairingToHostConfirmed();
        m_Links[1].ForcePairingToClientConfirmed();
    }

    void FromEnd(int index, const std::vector<std::uint8_t>& frame) {
        LoopbackEnd& from = *m_Ends[static_cast<std::size_t>(index)];
        std::optional<NetworkMessageFrame::Outgoing> message = NetworkMessageFrame::ReadOutgoing(frame);
        if (!message) {
            ++m_UnreadableFrames;
            return;
        }
        if (message->m_Route == NetworkMessageFrame::ERoute::eControl) {
            from.m_ControlMessages.push_back(std::move(*message));
            return;
        }
        LoopbackEnd& to = *m_Ends[static_cast<std::size_t>(1 - index)];
        NetworkMessageFrame::Incoming relayed;
        relayed.m_Relayed = true;
        relayed.m_HashCount = static_cast<std::uint32_t>(message->m_SendOrder);
        relayed.m_RelayOrder = to.m_NextReceiveNumber++;
        relayed.m_Kind = message->m_Payload.m_Kind;
        relayed.m_Hash = message->m_Hash;
        to.Deliver(NetworkMessageFrame::BuildIncoming(relayed, message->m_Payload.m_Bytes));
    }

    // A control text from the server to an end, numbered in that end's sequence.
    void ControlToEnd(int index, const std::vector<std::string>& fields) {
        LoopbackEnd& to = *m_Ends[static_cast<std::size_t>(index)];
        const std::optional<NetworkMessageFrame::Payload> payload =
            NetworkMessageFrame::MakeTextPayload(fields);
        NetworkMessageFrame::Incoming message;
        message.m_HashCount = to.m_NextReceiveNumber++;
        message.m_Kind = payload->m_Kind;
        message.m_Hash = NetworkMessageFrame::Hash(message.m_HashCount, payload->m_Text);
        to.Deliver(NetworkMessageFrame::BuildIncoming(message, payload->m_Bytes));
    }

    NetworkZanth& Link(int index) { return m_Links[static_cast<std::size_t>(index)]; }
    LoopbackEnd& End(int index) { return *m_Ends[static_cast<std::size_t>(index)]; }

    int m_UnreadableFrames = 0;

private:
    std::shared_ptr<LoopbackEnd> m_Ends[2];
    NetworkZanth m_Links[2]{NetworkZanth(NetworkZanth::EEncryptionTypes::eNone),
                            NetworkZanth(NetworkZanth::EEncryptionTypes::eNone)};
};

inline void LoopbackEnd::Send(std::vector<std::uint8_t> frame) {
    m_SentFrames.push_back(frame);
    m_Relay.FromEnd(m_Index, frame);
}

}  // namespace zp::test
