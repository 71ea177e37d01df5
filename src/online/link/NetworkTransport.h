// What a link (NetworkBase) needs of the message library below it: one connection to a server that
// carries whole frames reliably and in order, reports its status changes, and closes with a bye
// text. The UDP client is one; tests plug in-memory ones. Owned by the link that uses it (shared
// so a test can keep watching it); main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class NetworkTransport {
public:
    enum class EEventType {
        // A frame from the server.
        eData = 0,
        // The server connection has ended (m_Reason says why).
        eDisconnected = 1,
        // Nothing heard from the server for a while; cleared by eConnectionRegained.
        eConnectionLost = 2,
        eConnectionRegained = 3,
    };

    struct Event {
        EEventType m_Type = EEventType::eData;
        std::vector<std::uint8_t> m_Data;
        std::string m_Reason;
    };

    NetworkTransport() = default;
    NetworkTransport(const NetworkTransport&) = delete;
    NetworkTransport& operator=(const NetworkTransport&) = delete;
    virtual ~NetworkTransport() = default;

    // The server connection is up (the library's connected status).
    virtual bool IsConnected() const = 0;
    // The socket underneath is still usable.
    virtual bool IsSocketValid() const = 0;
    // Queues one frame, reliable and ordered. Only called while connected.
    virtual void Send(std::vector<std::uint8_t> frame) = 0;
    // The next queued event, oldest first.
    virtual std::optional<Event> Poll() = 0;
    // Closes the connection with the bye text and shuts the client down. The reason code (a
    // NetworkBase::EDisconnectReasons value) is what reaches the server when the library carries
    // no text.
    virtual void Close(const std::string& byeText, std::uint32_t reasonCode) = 0;
    // The average round trip in milliseconds, or -1 when not known.
    virtual double GetAverageRoundTripMs() const { return -1.0; }
};

}  // namespace zp
