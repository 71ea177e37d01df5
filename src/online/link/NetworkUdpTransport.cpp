/*
 * Adapts the UDP client to the transport interface the link reads. The constructor hands the
 * client its fixed configuration, Poll turns client events into link events, and Close ends the
 * connection with a numeric reason. The client holds all the connection state, so nothing is
 * buffered here.
 */
#include "online/link/NetworkUdpTransport.h"

#include "online/link/NetworkBase.h"
#include "platform/udp/UdpLibrary.h"

namespace zp {
namespace {

UdpClient::Config LinkConfig() {
    UdpClient::Config config;
    config.m_ApplicationTag = UdpLibrary::ApplicationTag(NetworkUdpTransport::d_ApplicationIdentifier);
    config.m_ReceiveBufferBytes = 65536;
    config.m_SendBufferBytes = 16384;
    config.m_ConnectionLostAfterSeconds = UdpLibrary::d_ConnectionLostAfterSeconds;
    return config;
}

}  // namespace

NetworkUdpTransport::NetworkUdpTransport() : m_Client(LinkConfig()) {}

// Loops because a status change other than a disconnect has no link event. Such an event is
// swallowed and the next one tried, so nullopt means the client's queue is empty, not that an
// event was skipped.
std::optional<NetworkTransport::Event> NetworkUdpTransport::Poll() {
    while (std::optional<UdpClient::Event> event = m_Client.Poll()) {
        switch (event->m_Type) {
            case UdpClient::EEventType::eStatusChanged:
                // The code comes from the server, so it is cast only when it is no greater than
                // eShutDown; a larger one becomes eNotSet. A reason numbered above eShutDown needs
                // this bound raised.
                if (event->m_Status == UdpClient::EStatus::eDisconnected) {
                    // The server names the reason by its number; the link reports it by name.
                    const auto reason =
                        event->m_ReasonCode <=
                                static_cast<std::uint32_t>(NetworkBase::EDisconnectReasons::eShutDown)
                            ? static_cast<NetworkBase::EDisconnectReasons>(event->m_ReasonCode)
                            : NetworkBase::EDisconnectReasons::eNotSet;
                    return Event{EEventType::eDisconnected, {}, NetworkBase::GetDisconnectReasonName(reason)};
                }
                break;
            case UdpClient::EEventType::eData:
                return Event{EEventType::eData, std::move(event->m_Data), {}};
            case UdpClient::EEventType::eConnectionLost:
                return Event{EEventType::eConnectionLost, {}, {}};
            case UdpClient::EEventType::eConnectionRegained:
                return Event{EEventType::eConnectionRegained, {}, {}};
        }
    }
    return std::nullopt;
}

void NetworkUdpTransport::Close(const std::string& byeText, std::uint32_t reasonCode) {
    // ENet carries a number, not a text: the reason's value goes, its text stays in the link.
    (void)byeText;
    m_Client.Disconnect(reasonCode);
}

}  // namespace zp
