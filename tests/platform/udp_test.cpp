// The UDP module over loopback, both ends on this thread: messages both ways in order, the codes of
// a disconnect, a client with another tag turned away, and the lost and regained notices when the
// server falls silent and speaks again.
#include "platform/udp/UdpClient.h"
#include "platform/udp/UdpLibrary.h"
#include "platform/udp/UdpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace zp {
namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// Runs a server and a client in one thread over loopback, so neither side moves unless the test
// polls it. Each test starts the server, connects a client and then calls Until, which polls both
// ends, collects their events and stops when a condition holds. The checks read those collected
// lists, which keep growing until a test clears them. The tag must be equal on both sides for a
// connection to be accepted.
constexpr std::uint32_t d_Tag = 0x12345601;

// Holds the server and everything either side has reported. The client is passed in, because each
// test configures its own.
struct Ends {
    UdpServer m_Server{UdpServer::Config{d_Tag, 8, 1024, 64 * 1024}};
    std::vector<UdpServer::Event> m_ServerEvents;
    std::vector<UdpClient::Event> m_ClientEvents;

    // Services both ends (the server only when asked) until the condition holds or 5 s pass.
    bool Until(UdpClient& client, const std::function<bool()>& done, bool serviceServer = true) {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline) {
            // Drains the server's queue before the condition is looked at. With serviceServer
            // false the loop is skipped and the server stays silent, though its socket remains
            // open.
            while (serviceServer) {
                std::optional<UdpServer::Event> event = m_Server.Poll(0);
                if (!event) {
                    break;
                }
                m_ServerEvents.push_back(std::move(*event));
            }
            while (std::optional<UdpClient::Event> event = client.Poll()) {
                m_ClientEvents.push_back(std::move(*event));
            }
            // Tested after both queues are empty, so a condition on an exact number of events can
            // be overshot and then runs into the timeout.
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    int CountClient(UdpClient::EEventType type) const {
        int count = 0;
        for (const UdpClient::Event& event : m_ClientEvents) {
            count += event.m_Type == type ? 1 : 0;
        }
        return count;
    }
};

TEST(UdpModuleTest, MessagesBothWaysAndTheDisconnectCodes) {
    Ends ends;
    // Port 0 lets the system choose a free port, which is why the clients ask GetPort for it.
    ASSERT_TRUE(ends.m_Server.Start("127.0.0.1", 0));
    UdpClient client(UdpClient::Config{d_Tag, 65536, 16384, 10.0});
    // Sending before there is a connection is refused, not queued.
    EXPECT_FALSE(client.Send(Bytes{1}));
    ASSERT_TRUE(client.Connect("127.0.0.1", ends.m_Server.GetPort()));
    ASSERT_TRUE(ends.Until(client, [&] { return client.GetStatus() == UdpClient::EStatus::eConnected; }));
    // The two ends learn of the connection separately, so the server's event is waited for as
    // well.
    ASSERT_TRUE(ends.Until(client, [&] { return !ends.m_ServerEvents.empty(); }));
    ASSERT_EQ(ends.m_ServerEvents[0].m_Type, UdpServer::EEventType::eConnected);
    const UdpServer::ConnectionId connection = ends.m_ServerEvents[0].m_Connection;
    for (std::uint8_t i = 0; i < 20; ++i) {
        // Message i has 100 + i bytes, all of value i, so a lost, swapped or cut message cannot
        // pass for another.
        ASSERT_TRUE(client.Send(Bytes(100 + i, i)));
    }
    ASSERT_TRUE(ends.m_Server.Send(connection, Bytes{9, 8, 7}));
    ASSERT_TRUE(ends.Until(client, [&] {
        // One connect event plus 20 messages makes 21, and the messages start at index 1.
        return ends.m_ServerEvents.size() == 21 && ends.CountClient(UdpClient::EEventType::eData) == 1;
    }));
    for (std::uint8_t i = 0; i < 20; ++i) {
        EXPECT_EQ(ends.m_ServerEvents[1 + i].m_Data, Bytes(100 + i, i));
    }
    EXPECT_GE(client.GetAverageRoundTripMs(), 0.0);

    ends.m_Server.Disconnect(connection, 4);
    ASSERT_TRUE(ends.Until(client, [&] { return client.GetStatus() == UdpClient::EStatus::eDisconnected; }));
    EXPECT_EQ(ends.m_ClientEvents.back().m_ReasonCode, 4u);
    EXPECT_FALSE(client.IsSocketValid());

    // The client's code reaches the server.
    ends.m_ServerEvents.clear();
    // The same client object can connect again after a disconnect.
    ASSERT_TRUE(client.Connect("127.0.0.1", ends.m_Server.GetPort()));
    ASSERT_TRUE(ends.Until(client, [&] { return client.GetStatus() == UdpClient::EStatus::eConnected; }));
    client.Disconnect(13);
    ASSERT_TRUE(ends.Until(client, [&] {
        return !ends.m_ServerEvents.empty() &&
               ends.m_ServerEvents.back().m_Type == UdpServer::EEventType::eDisconnected;
    }));
    EXPECT_EQ(ends.m_ServerEvents.back().m_ReasonCode, 13u);
    EXPECT_EQ(ends.m_Server.GetNumConnections(), 0u);
}

TEST(UdpModuleTest, AnotherApplicationsTagIsTurnedAway) {
    Ends ends;
    ASSERT_TRUE(ends.m_Server.Start("127.0.0.1", 0));
    UdpClient stranger(UdpClient::Config{d_Tag + 1, 65536, 16384, 10.0});
    ASSERT_TRUE(stranger.Connect("127.0.0.1", ends.m_Server.GetPort()));
    ASSERT_TRUE(
        ends.Until(stranger, [&] { return stranger.GetStatus() == UdpClient::EStatus::eDisconnected; }));
    // The server never reports the stranger, not even as a connect followed by a disconnect.
    EXPECT_TRUE(ends.m_ServerEvents.empty());
    EXPECT_FALSE(stranger.Connect("not-an-address", ends.m_Server.GetPort()));
}

TEST(UdpModuleTest, ASilentServerIsReportedLostOnceAndRegainedOnce) {
    Ends ends;
    ASSERT_TRUE(ends.m_Server.Start("127.0.0.1", 0));
    UdpClient client(UdpClient::Config{d_Tag, 65536, 16384, 1.5});
    ASSERT_TRUE(client.Connect("127.0.0.1", ends.m_Server.GetPort()));
    ASSERT_TRUE(ends.Until(client, [&] { return client.GetStatus() == UdpClient::EStatus::eConnected; }));
    // Heard all along while the server answers.
    EXPECT_FALSE(
        ends.Until(client, [&] { return ends.CountClient(UdpClient::EEventType::eConnectionLost) > 0; }));
    // The server is no longer polled, so the client hears nothing until the next wait services it
    // again.
    ASSERT_TRUE(ends.Until(
        client, [&] { return ends.CountClient(UdpClient::EEventType::eConnectionLost) > 0; }, false));
    ASSERT_TRUE(
        ends.Until(client, [&] { return ends.CountClient(UdpClient::EEventType::eConnectionRegained) > 0; }));
    // The event lists were never cleared, so these counts cover the whole test.
    EXPECT_EQ(ends.CountClient(UdpClient::EEventType::eConnectionLost), 1);
    EXPECT_EQ(ends.CountClient(UdpClient::EEventType::eConnectionRegained), 1);
    // A lost notice is only a warning: the connection survives the silence.
    EXPECT_EQ(client.GetStatus(), UdpClient::EStatus::eConnected);
}

}  // namespace
}  // namespace zp
