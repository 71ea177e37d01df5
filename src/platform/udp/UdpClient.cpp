/*
 * Runs one ENet connection to one server and turns what ENet reports into a queue of events.
 * Connect starts the handshake, Service collects network events and watches for silence, and Poll
 * hands events out, calling Service when the queue is empty. Send works only once the connect
 * event has arrived. Host and peer are set up and dropped together, so a null peer means there is
 * no connection to use.
 */
#include "platform/udp/UdpClient.h"

#include "platform/udp/UdpLibrary.h"

#include <enet/enet.h>

namespace zp {

UdpClient::~UdpClient() {
    Release();
}

void UdpClient::Release() {
    if (m_Host != nullptr) {
        // Destroying the host frees its peers as well, so m_Peer must be cleared with it. A second
        // call finds null and does nothing.
        enet_host_destroy(m_Host);
    }
    m_Host = nullptr;
    m_Peer = nullptr;
}

bool UdpClient::Connect(const std::string& address, int port) {
    // Even an attempt that then fails drops the old connection and its unread events.
    Release();
    m_Events.clear();
    m_Lost = false;
    if (!UdpLibrary::Initialise() || port <= 0 || port > 65535) {
        return false;
    }
    ENetAddress server{};
    // Accepts a numeric IP address only; host names are not looked up.
    if (enet_address_set_host_ip(&server, address.c_str()) != 0) {
        return false;
    }
    // ENet takes the port in host byte order, so it is not swapped.
    server.port = static_cast<enet_uint16>(port);
    // No local address makes this a client host, with one peer, one channel and no bandwidth
    // limits.
    m_Host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (m_Host == nullptr) {
        return false;
    }
    enet_socket_set_option(m_Host->socket, ENET_SOCKOPT_RCVBUF, m_Config.m_ReceiveBufferBytes);
    enet_socket_set_option(m_Host->socket, ENET_SOCKOPT_SNDBUF, m_Config.m_SendBufferBytes);
    m_Peer = enet_host_connect(m_Host, &server, 1, m_Config.m_ApplicationTag);
    if (m_Peer == nullptr) {
        Release();
        return false;
    }
    enet_peer_timeout(m_Peer, 0, UdpLibrary::d_PeerTimeoutMinimumMs, UdpLibrary::d_PeerTimeoutMaximumMs);
    m_LastHeard = Clock::now();
    // The handshake has only begun; eConnected follows from Service when the server answers.
    SetStatus(EStatus::eInitiatedConnect, 0);
    return true;
}

void UdpClient::SetStatus(EStatus status, std::uint32_t reasonCode) {
    m_Status = status;
    Event event;
    event.m_Type = EEventType::eStatusChanged;
    event.m_Status = status;
    event.m_ReasonCode = reasonCode;
    m_Events.push_back(std::move(event));
}

void UdpClient::Service() {
    if (m_Host == nullptr) {
        return;
    }
    ENetEvent event;
    // A timeout of 0 never waits, so the loop drains what is there and returns.
    while (m_Host != nullptr && enet_host_service(m_Host, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                m_LastHeard = Clock::now();
                SetStatus(EStatus::eConnected, 0);
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                Event data;
                data.m_Type = EEventType::eData;
                // The bytes are copied because the packet, which the receiver must destroy, goes
                // on the next line.
                data.m_Data.assign(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
                m_Events.push_back(std::move(data));
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                // The host goes with the connection: one client, one server.
                Release();
                // The event is a local copy, so its reason code is still readable after the host
                // has gone.
                SetStatus(EStatus::eDisconnected, event.data);
                return;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    if (m_Peer == nullptr || m_Status != EStatus::eConnected) {
        return;
    }
    // ENet pings an idle connection, so anything received counts as being heard; ENet's times are
    // milliseconds that wrap, and the difference is taken as they do.
    const Clock::time_point now = Clock::now();
    if (m_Peer->lastReceiveTime != 0) {
        // Unsigned subtraction survives the wrap: service time 5 and last receive 4294967291 give
        // 10 ms.
        const enet_uint32 sinceReceive = m_Host->serviceTime - m_Peer->lastReceiveTime;
        const Clock::time_point heard = now - std::chrono::milliseconds(sinceReceive);
        // A difference in the upper half of the range means the receive time is ahead of the
        // service time, so it is skipped. m_LastHeard only moves forward here.
        if (heard > m_LastHeard && sinceReceive < 0x80000000u) {
            m_LastHeard = heard;
        }
    }
    const bool silent =
        std::chrono::duration<double>(now - m_LastHeard).count() >= m_Config.m_ConnectionLostAfterSeconds;
    // Reports changes only: a long silence gives one lost event and the next sign of life one
    // regained event, while the status stays eConnected.
    if (silent != m_Lost) {
        m_Lost = silent;
        Event notice;
        notice.m_Type = silent ? EEventType::eConnectionLost : EEventType::eConnectionRegained;
        m_Events.push_back(std::move(notice));
    }
}

std::optional<UdpClient::Event> UdpClient::Poll() {
    if (m_Events.empty()) {
        Service();
    }
    if (m_Events.empty()) {
        return std::nullopt;
    }
    Event event = std::move(m_Events.front());
    m_Events.pop_front();
    return event;
}

bool UdpClient::Send(std::span<const std::uint8_t> message) {
    if (m_Peer == nullptr || m_Status != EStatus::eConnected) {
        return false;
    }
    ENetPacket* packet = enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet == nullptr) {
        return false;
    }
    if (enet_peer_send(m_Peer, UdpLibrary::d_Channel, packet) != 0) {
        // ENet takes the packet over only when the send succeeds, so a refused one must be freed
        // here.
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void UdpClient::Disconnect(std::uint32_t reasonCode) {
    if (m_Peer != nullptr) {
        // Sends what is still queued first, because enet_peer_disconnect_now resets the peer at
        // once.
        enet_host_flush(m_Host);
        enet_peer_disconnect_now(m_Peer, reasonCode);
    }
    Release();
    // Set directly, not through SetStatus: a disconnect asked for locally queues no event, and
    // unread ones are dropped.
    m_Status = EStatus::eDisconnected;
    m_Events.clear();
}

double UdpClient::GetAverageRoundTripMs() const {
    if (m_Peer == nullptr || m_Status != EStatus::eConnected) {
        // Negative, so that no connection cannot be mistaken for a round trip of 0 ms.
        return -1.0;
    }
    return static_cast<double>(m_Peer->roundTripTime);
}

}  // namespace zp
