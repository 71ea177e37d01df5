// The UDP message library's server end over ENet: a host bound to one address and port that
// accepts connections carrying the application's connect tag (others are refused at once), reads
// whole messages and sends them reliably and in order on one channel. Each connection has a number
// that is never reused while the server lives. Serviced by its owner's loop, which may wait up to a
// given time for traffic. Owned by one server; one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

namespace zp {

class UdpServer {
public:
    using Bytes = std::vector<std::uint8_t>;
    using ConnectionId = std::uint32_t;

    enum class EEventType { eConnected, eData, eDisconnected };
    struct Event {
        EEventType m_Type = EEventType::eData;
        ConnectionId m_Connection = 0;
        // With eDisconnected: the code the client gave (0 when it gave none or timed out).
        std::uint32_t m_ReasonCode = 0;
        Bytes m_Data;
        // With eConnected: the client's address and port as text.
        std::string m_Address;
    };
    struct Config {
        std::uint32_t m_ApplicationTag = 0;
        std::size_t m_MaxConnections = 1024;
        // ENet refuses larger messages before they are put together.
        std::size_t m_MaxMessageBytes = 16 * 1024;
        std::size_t m_SocketBufferBytes = 1024 * 1024;
    };

    explicit UdpServer(Config config) : m_Config(config) {}
    UdpServer(const UdpServer&) = delete;
    UdpServer& operator=(const UdpServer&) = delete;
    ~UdpServer();

    // Binds a numeric IPv4 address and port (0 picks a free one); false when it cannot.
    bool Start(const std::string& address, int port);
    // The bound port, after Start.
    int GetPort() const { return m_Port; }
    // Services ENet, waiting at most timeoutMs for something to arrive, and returns the oldest
    // event.
    std::optional<Event> Poll(std::uint32_t timeoutMs);
    // Queues a message to a connection; false when there is no such connection.
    bool Send(ConnectionId connection, std::span<const std::uint8_t> message);
    // Sends what is queued to the connection, then closes it with the code; no event follows.
    void Disconnect(ConnectionId connection, std::uint32_t reasonCode);
    // Sends what is queued now rather than at the next Poll.
    void Flush();
    // Closes every connection with the code, letting the goodbyes leave.
    void DisconnectAll(std::uint32_t reasonCode);
    std::size_t GetNumConnections() const { return m_Peers.size(); }
    double GetAverageRoundTripMs(ConnectionId connection) const;
    // Milliseconds since anything (a message, an acknowledgement, a ping) came on the connection;
    // -1 when unknown.
    double GetMillisecondsSinceReceive(ConnectionId connection) const;

private:
    Config m_Config;
    _ENetHost* m_Host = nullptr;
    int m_Port = 0;
    ConnectionId m_NextConnection = 1;
    std::unordered_map<ConnectionId, _ENetPeer*> m_Peers;
    std::deque<Event> m_Events;
};

}  // namespace zp
