// The link and our servers over loopback: a client reaches the encrypted state with the game
// server and with each chain server, two paired clients exchange peer messages through the game
// server, a refused frame reaches the client as its disconnect reason, and stopping the server
// is heard as a shutdown.
#include "LinkServer.h"

#include "online/link/NetworkUdpTransport.h"
#include "online/link/NetworkZanth.h"
#include "online/link/link_test_client.h"
#include "platform/udp/UdpClient.h"
#include "platform/udp/UdpLibrary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace zp {
namespace {

using States = NetworkBase::EConnectedStates;
using Reasons = NetworkBase::EDisconnectReasons;
using Clock = std::chrono::steady_clock;

// Ticks the links until the condition holds or 10 s have passed.
bool TickUntil(const std::vector<NetworkZanth*>& links, const std::function<bool()>& done) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        for (NetworkZanth* link : links) {
            link->Tick();
        }
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

std::unique_ptr<LinkServer> StartServer(LinkServerCore::ERole role, int index, const std::string& address,
                                        LinkServerSettings settings = {}) {
    auto server = std::make_unique<LinkServer>(settings, role, index, nullptr);
    EXPECT_TRUE(server->Start(address, 0)) << address;
    return server;
}

TEST(LinkLoopbackTest, ReachesTheEncryptedStateWithTheGameServerAndEachChainServer) {
    const std::vector<std::pair<LinkServerCore::ERole, std::string>> servers = {
        {LinkServerCore::ERole::eGameServer, "127.0.0.1"},
        {LinkServerCore::ERole::eChainServer, "127.0.0.2"},
        {LinkServerCore::ERole::eChainServer, "127.0.0.3"},
    };
    for (std::size_t i = 0; i < servers.size(); ++i) {
        SCOPED_TRACE(servers[i].second);
        const auto server = StartServer(servers[i].first, static_cast<int>(i), servers[i].second);
        NetworkZanth link(NetworkZanth::EEncryptionTypes::eDiffieHellmanAES);
        ASSERT_TRUE(link.ConnectToGameServer(servers[i].second, server->GetPort(),
                                             NetworkBase::EConnectMode::eIPv4ConvertToFFFFDualMode));
        std::vector<States> seen = {link.IsConnectedToServer()};
        ASSERT_TRUE(TickUntil({&link}, [&] {
            if (seen.back() != link.IsConnectedToServer()) {
                seen.push_back(link.IsConnectedToServer());
            }
            return seen.back() == States::eFullyConnectedWithEncryption;
        }));
        EXPECT_EQ(seen.front(), States::ePartiallyConnected);
        EXPECT_NE(std::find(seen.begin(), seen.end(), States::ePartiallyConnected_EstablishingEncrytedLink),
                  seen.end());
        EXPECT_EQ(server->GetNumEncrypted(), 1u);
        EXPECT_GE(link.GetAverageRoundTripTimeInMS(), 0.0f);
        link.Disconnect(Reasons::eNormalDisconnect, "Done");
        EXPECT_EQ(link.IsConnectedToServer(), States::eNotConnected);
        EXPECT_TRUE(TickUntil({}, [&] { return server->GetNumConnections() == 0; }));
    }
}

TEST(LinkLoopbackTest, PairedClientsExchangePeerMessagesThroughTheGameServer) {
    const auto server = StartServer(LinkServerCore::ERole::eGameServer, 0, "127.0.0.1");
    NetworkZanth host(NetworkZanth::EEncryptionTypes::eDiffieHellmanAES);
    NetworkZanth client(NetworkZanth::EEncryptionTypes::eDiffieHellmanAES);
    for (NetworkZanth* link : {&host, &client}) {
        ASSERT_TRUE(
            link->ConnectToGameServer("127.0.0.1", server->GetPort(), NetworkBase::EConnectMode::eIPv4));
    }
    ASSERT_TRUE(TickUntil({&host, &client}, [&] {
        return host.IsConnectedToServer() == States::eFullyConnectedWithEncryption &&
               client.IsConnectedToServer() == States::eFullyConnectedWithEncryption;
    }));
    ASSERT_EQ(server->PairAllWaiting(), 1u);
    host.ForcePairingToHostConfirmed();
    client.ForcePairingToClientConfirmed();
    ASSERT_TRUE(host.SendSync({"11", "22"}));
    ASSERT_TRUE(host.SendToPairedPlayerFormattedWithErrorReturn(
        {"BallInHandCueBallPos", "True", "0.25", "2.75", "-3.375"}, "tbfff"));
    std::optional<std::vector<std::string>> sync;
    ASSERT_TRUE(TickUntil({&host, &client}, [&] { return client.WaitForSync(sync); }));
    EXPECT_EQ(sync, (std::vector<std::string>{"11", "22"}));
    std::vector<std::string> fields;
    ASSERT_TRUE(TickUntil({&host, &client},
                          [&] { return client.GetMessageFromPairedPlayerWithErrorReturn(fields); }));
    EXPECT_EQ(fields, (std::vector<std::string>{"BallInHandCueBallPos", "True", "0.25", "2.75", "-3.375"}));
    ASSERT_TRUE(client.SendToPairedPlayerWithErrorReturn({"PushOutCalled"}));
    ASSERT_TRUE(
        TickUntil({&host, &client}, [&] { return host.GetMessageFromPairedPlayerWithErrorReturn(fields); }));
    EXPECT_EQ(fields, (std::vector<std::string>{"PushOutCalled"}));

    // The server going away reaches the client as a shutdown.
    server->Stop();
    ASSERT_TRUE(TickUntil({&host}, [&] { return host.IsConnectedToServer() == States::eNotConnected; }));
    std::string text;
    EXPECT_EQ(host.GetReasonForDisconnect(text), Reasons::eNotSet);
    EXPECT_EQ(text, "StatusChange:eShutDown");
}

TEST(LinkLoopbackTest, ARefusedFrameReachesTheClientAsItsReasonAndTheServerStaysUp) {
    const auto server = StartServer(LinkServerCore::ERole::eGameServer, 0, "127.0.0.1");
    UdpClient::Config config;
    config.m_ApplicationTag = UdpLibrary::ApplicationTag(NetworkUdpTransport::d_ApplicationIdentifier);
    UdpClient raw(config);
    ASSERT_TRUE(raw.Connect("127.0.0.1", server->GetPort()));
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    test::LinkTestClient speaker;
    bool sent = false;
    std::optional<std::uint32_t> reason;
    while (!reason && Clock::now() < deadline) {
        while (std::optional<UdpClient::Event> event = raw.Poll()) {
            if (event->m_Type == UdpClient::EEventType::eStatusChanged &&
                event->m_Status == UdpClient::EStatus::eDisconnected) {
                reason = event->m_ReasonCode;
            }
        }
        if (!sent && raw.GetStatus() == UdpClient::EStatus::eConnected) {
            std::vector<std::uint8_t> frame = speaker.KeyExchange();
            frame[8] ^= 0x20;  // damage the hash
            sent = raw.Send(frame);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(reason);
    EXPECT_EQ(*reason, static_cast<std::uint32_t>(Reasons::eNetworkHashmismatch));

    // A client with another application's tag is turned away at the door.
    UdpClient::Config stranger;
    stranger.m_ApplicationTag = UdpLibrary::ApplicationTag("SomeOtherServer");
    UdpClient other(stranger);
    ASSERT_TRUE(other.Connect("127.0.0.1", server->GetPort()));
    NetworkZanth link(NetworkZanth::EEncryptionTypes::eDiffieHellmanAES);
    ASSERT_TRUE(link.ConnectToGameServer("127.0.0.1", server->GetPort(), NetworkBase::EConnectMode::eIPv4));
    bool strangerRefused = false;
    ASSERT_TRUE(TickUntil({&link}, [&] {
        while (std::optional<UdpClient::Event> event = other.Poll()) {
            strangerRefused = strangerRefused || (event->m_Type == UdpClient::EEventType::eStatusChanged &&
                                                  event->m_Status == UdpClient::EStatus::eDisconnected);
        }
        return strangerRefused && link.IsConnectedToServer() == States::eFullyConnectedWithEncryption;
    }));
    EXPECT_EQ(server->GetNumConnections(), 1u);
}

TEST(LinkLoopbackTest, AConnectionWithoutAKeyIsClosedAfterTheTimeOut) {
    LinkServerSettings settings;
    settings.m_UnauthenticatedTimeoutSeconds = 0.2;
    const auto server = StartServer(LinkServerCore::ERole::eGameServer, 0, "127.0.0.1", settings);
    // A link without encryption never agrees a key.
    NetworkZanth link(NetworkZanth::EEncryptionTypes::eNone);
    ASSERT_TRUE(link.ConnectToGameServer("127.0.0.1", server->GetPort(), NetworkBase::EConnectMode::eIPv4));
    ASSERT_TRUE(TickUntil({&link}, [&] { return link.IsConnectedToServer() == States::eNotConnected; }));
    std::string text;
    link.GetReasonForDisconnect(text);
    EXPECT_EQ(text, "StatusChange:eTimeout");
}

TEST(LinkLoopbackTest, AReconnectAgreesANewKey) {
    const auto server = StartServer(LinkServerCore::ERole::eGameServer, 0, "127.0.0.1");
    NetworkZanth link(NetworkZanth::EEncryptionTypes::eDiffieHellmanAES);
    std::vector<std::string> secrets;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(
            link.ConnectToGameServer("127.0.0.1", server->GetPort(), NetworkBase::EConnectMode::eIPv4));
        EXPECT_EQ(link.GetMessageSendOrderCount(), 0);
        ASSERT_TRUE(TickUntil(
            {&link}, [&] { return link.IsConnectedToServer() == States::eFullyConnectedWithEncryption; }));
        ASSERT_TRUE(link.GetDiffieHellman()->GetSharedSecret());
        secrets.push_back(*link.GetDiffieHellman()->GetSharedSecret());
        // The key exchange was the one message sent.
        EXPECT_EQ(link.GetMessageSendOrderCount(), 1);
        link.Disconnect(Reasons::eNormalDisconnect, "Again");
        EXPECT_FALSE(link.GetDiffieHellman()->GetSharedSecret());
    }
    EXPECT_NE(secrets[0], secrets[1]);
}

TEST(LinkLoopbackTest, RefusesAddressesItCannotUseWithoutWaiting) {
    NetworkZanth link(NetworkZanth::EEncryptionTypes::eDiffieHellmanAES);
    EXPECT_FALSE(link.ConnectToGameServer("game.example", 14242, NetworkBase::EConnectMode::eIPv4));
    EXPECT_FALSE(link.ConnectToGameServer("127.0.0.1", 0, NetworkBase::EConnectMode::eIPv4));
    EXPECT_FALSE(link.ConnectToGameServer("::1", 14242, NetworkBase::EConnectMode::eIPv6));
    EXPECT_EQ(link.IsConnectedToServer(), States::eNotConnected);
}

}  // namespace
}  // namespace zp
