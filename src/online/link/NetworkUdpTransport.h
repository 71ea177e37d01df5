// The link's connection over the platform's UDP client: connects with the application identifier
// "ZanthControlServer", passes the client's data and notices on as the link reads them, and turns
// the code a server gives with its disconnect into the reason's name. Made by NetworkZanth for each
// connect and owned by it; main thread only.
#pragma once

#include "online/link/NetworkTransport.h"
#include "platform/udp/UdpClient.h"

#include <string>

namespace zp {

class NetworkUdpTransport : public NetworkTransport {
public:
    static constexpr const char* d_ApplicationIdentifier = "ZanthControlServer";

    NetworkUdpTransport();

    // Starts the connect; false when the address is not a numeric IPv4 address or no socket can
    // be had.
    bool Connect(const std::string& address, int port) { return m_Client.Connect(address, port); }

    bool IsConnected() const override { return m_Client.GetStatus() == UdpClient::EStatus::eConnected; }
    bool IsSocketValid() const override { return m_Client.IsSocketValid(); }
    void Send(std::vector<std::uint8_t> frame) override { m_Client.Send(frame); }
    std::optional<Event> Poll() override;
    void Close(const std::string& byeText, std::uint32_t reasonCode) override;
    double GetAverageRoundTripMs() const override { return m_Client.GetAverageRoundTripMs(); }

private:
    UdpClient m_Client;
};

}  // namespace zp
