// The UDP message library's client over ENet: one connection to a server, made with the
// application's connect tag, carrying whole messages reliably and in order on one channel. It is
// serviced only when polled (from the frame step, never waiting), so ENet needs no thread of its
// own; status changes, data and the lost and regained notices come out of Poll in order. Owned by
// the link that uses it; main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

namespace zp {

class UdpClient {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Clock = std::chrono::steady_clock;

    // The connection's status, numbered as the library the game was written for numbers it.
    enum class EStatus : std::uint8_t {
        eNone = 0,
        eInitiatedConnect = 1,
        eConnected = 5,
        eDisconnecting = 6,
        eDisconnected = 7,
    };
    enum class EEventType { eStatusChanged, eData, eConnectionLost, eConnectionRegained };
    struct Event {
        EEventType m_Type = EEventType::eData;
        EStatus m_Status = EStatus::eNone;
        // With a change to eDisconnected: the code the server gave (0 when it gave none or went
        // silent).
        std::uint32_t m_ReasonCode = 0;
        Bytes m_Data;
    };
    struct Config {
        std::uint32_t m_ApplicationTag = 0;
        int m_ReceiveBufferBytes = 65536;
        int m_SendBufferBytes = 16384;
        double m_ConnectionLostAfterSeconds = 10.0;
    };

    explicit UdpClient(Config config) : m_Config(config) {}
    UdpClient(const UdpClient&) = delete;
    UdpClient& operator=(const UdpClient&) = delete;
    ~UdpClient();

    // Starts a connect to a numeric IPv4 address (names are refused: resolving one could hold up a
    // frame); false when the address is not one or no socket can be had.
    bool Connect(const std::string& address, int port);
    // Services ENet without waiting and returns the oldest event.
    std::optional<Event> Poll();
    // Queues a message, reliable and ordered, sent with the next poll; false unless connected.
    bool Send(std::span<const std::uint8_t> message);
    // Sends what is queued, tells the server the code and closes at once; no event follows.
    void Disconnect(std::uint32_t reasonCode);

    EStatus GetStatus() const { return m_Status; }
    bool IsSocketValid() const { return m_Host != nullptr; }
    // The average round trip in milliseconds, or -1 without a connection.
    double GetAverageRoundTripMs() const;

private:
    void Service();
    void SetStatus(EStatus status, std::uint32_t reasonCode);
    void Release();

    Config m_Config;
    _ENetHost* m_Host = nullptr;
    _ENetPeer* m_Peer = nullptr;
    EStatus m_Status = EStatus::eNone;
    std::deque<Event> m_Events;
    Clock::time_point m_LastHeard{};
    bool m_Lost = false;
};

}  // namespace zp
