/*
 * Runs one ENet host and turns what it reports into numbered connections and a queue of events.
 * Start makes the host and Poll services it; the map from number to peer then decides what the
 * caller hears, since data or an ending for a number not in the map is dropped. Closing from this
 * end takes the peer out of the map straight away, so ENet's later report of it stays silent.
 * Messages given to Send wait in ENet until the next Poll or Flush.
 */
#include "platform/udp/UdpServer.h"

#include "platform/udp/UdpLibrary.h"

#include <enet/enet.h>

#include <array>
#include <cstring>

namespace zp {
namespace {

// The connection number rides in the peer's user pointer.
UdpServer::ConnectionId ConnectionOf(const ENetPeer& peer) {
    // A null pointer reads as 0, which stands for no connection because numbering starts at 1.
    return static_cast<UdpServer::ConnectionId>(reinterpret_cast<std::uintptr_t>(peer.data));
}

std::string AddressText(const ENetAddress& address) {
    std::array<char, 64> text{};
    if (enet_address_get_host_ip(&address, text.data(), text.size()) != 0) {
        std::strcpy(text.data(), "?");
    }
    return std::string(text.data()) + ":" + std::to_string(address.port);
}

}  // namespace

UdpServer::~UdpServer() {
    if (m_Host != nullptr) {
        enet_host_destroy(m_Host);
    }
}

bool UdpServer::Start(const std::string& address, int port) {
    // The range is checked before the port is narrowed to 16 bits: 65536 would turn into 0 and
    // bind a free port instead.
    if (m_Host != nullptr || !UdpLibrary::Initialise() || port < 0 || port > 65535) {
        return false;
    }
    ENetAddress bind{};
    if (enet_address_set_host_ip(&bind, address.c_str()) != 0) {
        return false;
    }
    bind.port = static_cast<enet_uint16>(port);
    // One channel, so the only valid number is d_Channel, 0; the two last zeros set no bandwidth
    // limit either way.
    m_Host = enet_host_create(&bind, m_Config.m_MaxConnections, 1, 0, 0);
    if (m_Host == nullptr) {
        return false;
    }
    m_Host->maximumPacketSize = m_Config.m_MaxMessageBytes;
    // Many clients burst at once; the system caps these at its own limits.
    enet_socket_set_option(m_Host->socket, ENET_SOCKOPT_RCVBUF,
                           static_cast<int>(m_Config.m_SocketBufferBytes));
    enet_socket_set_option(m_Host->socket, ENET_SOCKOPT_SNDBUF,
                           static_cast<int>(m_Config.m_SocketBufferBytes));
    // Asked back from the socket because with port 0 the system makes the choice.
    ENetAddress bound{};
    if (enet_socket_get_address(m_Host->socket, &bound) == 0) {
        m_Port = bound.port;
    }
    return true;
}

std::optional<UdpServer::Event> UdpServer::Poll(std::uint32_t timeoutMs) {
    ENetEvent event;
    // Only the first pass may wait. When an ENet event gives the caller nothing, such as a refused
    // tag, the loop goes on with a time-out of 0 and takes just what is already there, so the wait
    // does not start afresh.
    while (m_Events.empty() && m_Host != nullptr && enet_host_service(m_Host, &event, timeoutMs) > 0) {
        timeoutMs = 0;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                // ENet raises no disconnect event after this call, and the refused peer never gets
                // a number.
                if (event.data != m_Config.m_ApplicationTag) {
                    enet_peer_disconnect_now(event.peer, 0);
                    break;
                }
                const ConnectionId connection = m_NextConnection++;
                // The number itself is stored as the pointer value, so there is nothing to
                // allocate or free.
                event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(connection));
                // The 0 keeps ENet's default retry limit; only the two times are changed.
                enet_peer_timeout(event.peer, 0, UdpLibrary::d_PeerTimeoutMinimumMs,
                                  UdpLibrary::d_PeerTimeoutMaximumMs);
                m_Peers[connection] = event.peer;
                Event connected;
                connected.m_Type = EEventType::eConnected;
                connected.m_Connection = connection;
                connected.m_Address = AddressText(event.peer->address);
                m_Events.push_back(std::move(connected));
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                const ConnectionId connection = ConnectionOf(*event.peer);
                if (m_Peers.count(connection) != 0) {
                    Event data;
                    data.m_Type = EEventType::eData;
                    data.m_Connection = connection;
                    data.m_Data.assign(event.packet->data, event.packet->data + event.packet->dataLength);
                    m_Events.push_back(std::move(data));
                }
                // A received packet belongs to the receiver; its bytes were copied above, and it
                // is freed whether or not they were reported.
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                const ConnectionId connection = ConnectionOf(*event.peer);
                // A connection closed by Disconnect is no longer in the map, so erase returns 0
                // and no event is made.
                if (m_Peers.erase(connection) != 0) {
                    Event ended;
                    ended.m_Type = EEventType::eDisconnected;
                    ended.m_Connection = connection;
                    ended.m_ReasonCode = event.data;
                    m_Events.push_back(std::move(ended));
                }
                event.peer->data = nullptr;
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    if (m_Events.empty()) {
        return std::nullopt;
    }
    Event next = std::move(m_Events.front());
    m_Events.pop_front();
    return next;
}

bool UdpServer::Send(ConnectionId connection, std::span<const std::uint8_t> message) {
    const auto found = m_Peers.find(connection);
    if (found == m_Peers.end()) {
        return false;
    }
    // ENet copies the bytes here, so the caller's buffer need not outlive the call.
    ENetPacket* packet = enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet == nullptr) {
        return false;
    }
    // On success ENet owns the packet; on failure it is still ours to destroy.
    if (enet_peer_send(found->second, UdpLibrary::d_Channel, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void UdpServer::Disconnect(ConnectionId connection, std::uint32_t reasonCode) {
    const auto found = m_Peers.find(connection);
    if (found == m_Peers.end()) {
        return;
    }
    // Graceful: what is queued leaves first and the client hears the code.
    enet_peer_disconnect_later(found->second, reasonCode);
    // The peer lives on until its goodbye is done, which takes further servicing of the host. With
    // the number cleared, whatever ENet still reports for it reads as connection 0 and is dropped
    // in Poll.
    found->second->data = nullptr;
    m_Peers.erase(found);
}

void UdpServer::Flush() {
    if (m_Host != nullptr) {
        enet_host_flush(m_Host);
    }
}

void UdpServer::DisconnectAll(std::uint32_t reasonCode) {
    for (auto& [connection, peer] : m_Peers) {
        // Unlike the close in Disconnect, this one discards messages still queued for the peer.
        enet_peer_disconnect(peer, reasonCode);
        peer->data = nullptr;
    }
    m_Peers.clear();
    if (m_Host != nullptr) {
        enet_host_flush(m_Host);
    }
}

double UdpServer::GetAverageRoundTripMs(ConnectionId connection) const {
    const auto found = m_Peers.find(connection);
    return found == m_Peers.end() ? -1.0 : static_cast<double>(found->second->roundTripTime);
}

double UdpServer::GetMillisecondsSinceReceive(ConnectionId connection) const {
    const auto found = m_Peers.find(connection);
    if (found == m_Peers.end() || m_Host == nullptr || found->second->lastReceiveTime == 0) {
        return -1.0;
    }
    // Measured up to the host's last servicing or flush, not to the present moment. Unsigned
    // subtraction stays right when the 32-bit clock wraps: 5 minus 4294967290 gives 11.
    const enet_uint32 sinceReceive = m_Host->serviceTime - found->second->lastReceiveTime;
    return static_cast<double>(sinceReceive);
}

}  // namespace zp
