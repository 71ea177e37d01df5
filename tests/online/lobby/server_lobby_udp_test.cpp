// The game server with its lobby over real UDP on loopback: a client end speaking the frame makes a
// new identity, proves it on a second connection, and the server reads the shipped name pack.
#include "LinkServer.h"
#include "LobbyService.h"
#include "online/lobby/server_lobby_fixture.h"

#include "online/http/ZanthServerLib.h"
#include "online/link/NetworkUdpTransport.h"
#include "online/link/link_test_client.h"
#include "platform/udp/UdpClient.h"
#include "platform/udp/UdpLibrary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zp {
namespace {

using Clock = std::chrono::steady_clock;
using Fields = std::vector<std::string>;

// One client over UDP: connects, agrees a key, then asks and waits (at most 10 s) for the replies.
class UdpLobbyClient {
public:
    // Only starts the connection. The result is stored because a constructor cannot return it, and
    // AgreeKey still has to wait until the status is connected.
    explicit UdpLobbyClient(int port) : m_Udp(Config()) { m_Connected = m_Udp.Connect("127.0.0.1", port); }

    // Has to succeed before Ask, whose messages go through the same m_Link. It sends this end's
    // half of the key exchange and takes the first data event as the server's answer.
    bool AgreeKey() {
        // Nothing but status changes comes before the key agreement.
        const auto connected = [&] {
            while (m_Udp.Poll()) {
            }
            return m_Udp.GetStatus() == UdpClient::EStatus::eConnected;
        };
        // The order matters: a failed Connect returns at once instead of waiting ten seconds, and
        // the key exchange is sent only once the connection is up.
        if (!m_Connected || !WaitUntil(connected) || !m_Udp.Send(m_Link.KeyExchange())) {
            return false;
        }
        std::optional<test::LinkTestClient::Bytes> answer;
        // The result of the wait is not needed, since after a timeout the answer is still empty
        // and the return below gives false.
        WaitUntil([&] {
            answer = NextData();
            return answer.has_value();
        });
        return answer && m_Link.TakeKeyAnswer(*answer);
    }

    // Sends one request and gathers the replies, each split into its fields. The count is a
    // minimum to wait for, not a limit: replies that arrive in the same pass are returned too, so
    // a comparison with the whole vector also catches a surplus one. After a timeout the result is
    // shorter than asked.
    std::vector<Fields> Ask(const Fields& fields, std::size_t replies) {
        std::vector<Fields> heard;
        if (!m_Udp.Send(m_Link.Control(fields))) {
            return heard;
        }
        WaitUntil([&] {
            while (std::optional<test::LinkTestClient::Bytes> data = NextData()) {
                // Data that does not yield a message is skipped and not counted as a reply.
                const std::optional<NetworkMessageFrame::Incoming> reply = m_Link.Read(*data);
                if (reply) {
                    heard.push_back(NetworkMessageFrame::SplitFields(reply->m_Text));
                }
            }
            return heard.size() >= replies;
        });
        return heard;
    }

private:
    static UdpClient::Config Config() {
        UdpClient::Config config;
        config.m_ApplicationTag = UdpLibrary::ApplicationTag(NetworkUdpTransport::d_ApplicationIdentifier);
        return config;
    }
    // Drops events that carry no data, so a lost connection is not reported here and shows up in
    // the callers as a timeout.
    std::optional<test::LinkTestClient::Bytes> NextData() {
        while (std::optional<UdpClient::Event> event = m_Udp.Poll()) {
            if (event->m_Type == UdpClient::EEventType::eData) {
                return event->m_Data;
            }
        }
        return std::nullopt;
    }
    // The condition does the polling itself, so it is called again about every 2 ms until it
    // holds. The steady clock keeps the ten seconds independent of changes to the system time.
    static bool WaitUntil(const std::function<bool()>& done) {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline) {
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    UdpClient m_Udp;
    bool m_Connected = false;
    test::LinkTestClient m_Link;
};

TEST(ServerLobbyUdpTest, ANewIdentityIsMadeAndProvenOverLoopback) {
    std::ifstream file(std::filesystem::path(ZP_SOURCE_DIR) / "data/names/NamePack01.csv");
    std::stringstream pack;
    pack << file.rdbuf();
    const LobbySettings settings = test::LobbyTestKeysAndMemory();
    std::string problem;
    std::vector<std::string> log;
    // The log callback holds references to the log and this mutex. Both are declared before the
    // lobby and the server, so they are destroyed after them.
    std::mutex logMutex;
    const std::unique_ptr<LobbyService> lobby = LobbyService::Create(
        settings, pack.str(),
        [&](const std::string& line) {
            const std::lock_guard<std::mutex> lock(logMutex);
            log.push_back(line);
        },
        problem);
    ASSERT_TRUE(lobby) << problem;
    LinkServer server(LinkServerSettings(), LinkServerCore::ERole::eGameServer, 0, nullptr);
    // The server gets a plain pointer while the unique_ptr above keeps ownership. The lobby is
    // declared first and so outlives the server.
    server.SetLobby(lobby.get());
    // Port 0 lets the system choose a free port, which the clients then learn from GetPort.
    ASSERT_TRUE(server.Start("127.0.0.1", 0));

    UdpLobbyClient first(server.GetPort());
    ASSERT_TRUE(first.AgreeKey());
    const std::vector<Fields> created = first.Ask({"CreateUniqueID"}, 1);
    ASSERT_EQ(created.size(), 1u);
    ASSERT_EQ(created[0].size(), 4u);
    EXPECT_EQ(created[0][1], "Success");
    const std::string id = created[0][2];
    // A fixed, recognisable value, so that the log lines can be searched for it at the end.
    const std::string hash = "00112233445566778899aabbccddeeff";
    EXPECT_EQ(first.Ask({"SetPasswordHash", id, hash}, 1),
              (std::vector<Fields>{{"SetPasswordHash", "Success"}}));
    const std::string nameEnc =
        *ZanthServerLib::EncryptDecrypt::EncryptBase64("Player " + id, "TestNameKey16chr");
    const std::string pinEnc = *ZanthServerLib::EncryptDecrypt::EncryptBase64("555555", "TestPinKey16char");
    const std::vector<Fields> named =
        first.Ask({"SetDisplayName", id, nameEnc, hash, "False", "pool", "False", "", pinEnc}, 1);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0][1], "DisplayNameSet");
    // A random name comes from the shipped pack's lists.
    const std::vector<Fields> random = first.Ask({"NameBuilderRandomName"}, 1);
    ASSERT_EQ(random.size(), 1u);
    ASSERT_EQ(random[0].size(), 4u);
    EXPECT_FALSE(random[0][1].empty());

    // A second connection proves the identity and is told how many are connected.
    UdpLobbyClient second(server.GetPort());
    // Each client has its own m_Link, so the second connection agrees a key of its own before
    // asking.
    ASSERT_TRUE(second.AgreeKey());
    // One request brings two replies here, and the comparison also fixes their order.
    EXPECT_EQ(second.Ask({"SUI_GAP", "pool", id, "0", ""}, 2),
              (std::vector<Fields>{{"SendUserInfo", "Success"}, {"GetAchievementsPending", ""}}));
    // The last field is 2 because the first client is still in scope and connected. Closing it
    // earlier would change the expected count.
    EXPECT_EQ(second.Ask({"GetDisplayNameValid", id, nameEnc, hash}, 1),
              (std::vector<Fields>{{"GetDisplayNameValid", "0", "2"}}));
    // The server is stopped before the log is read, so the lines of the whole session are there to
    // check.
    server.Stop();
    const std::lock_guard<std::mutex> lock(logMutex);
    bool sawCreate = false;
    for (const std::string& line : log) {
        // The creation must be logged with its id, while the password hash must not appear in a
        // single line.
        sawCreate = sawCreate || line.find("CreateUniqueID -> id " + id) != std::string::npos;
        EXPECT_EQ(line.find(hash), std::string::npos) << line;
    }
    EXPECT_TRUE(sawCreate);
}

}  // namespace
}  // namespace zp
