// The web server against clients that do not play fair: slow, oversized, racing and malformed
// requests, sent over raw sockets to the real server in-process, while an ordinary client keeps being
// answered and the process's memory stays bounded. The time limits are shortened so each case takes
// about a second.
#include "WebServer.h"
#include "online/web_test_support.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace zp {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The cases rely on these values: a request not finished after about 1 s is answered with 408,
// well inside the several seconds the test clients wait, and two threads are far fewer than the
// connections the tests open.
WebLimits ShortLimits() {
    WebLimits limits;
    limits.m_Threads = 2;
    limits.m_IdleTimeout = 1000ms;
    limits.m_RequestDeadline = 1000ms;
    limits.m_SendDeadline = 3000ms;
    limits.m_LingerTime = 300ms;
    return limits;
}

// Resident memory of this process, from the kernel's own account.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // Skips the 6 characters of "VmRSS:"; atol passes over the blanks before the number
            // and stops at the unit after it.
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

// Opens a blocking connection to the local server. The caller owns the socket and must close it.
// SOCK_CLOEXEC keeps it out of any program started meanwhile. A failed connect marks the test as
// failed but still returns the socket.
int Connect(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    EXPECT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    return socket;
}

bool Readable(int socket, std::chrono::milliseconds wait) {
    pollfd waiting{socket, POLLIN, 0};
    // poll also reports 1 when the other side has closed or reset, so true means that recv will
    // not block, not that there are bytes. A timeout gives 0 and so false.
    return ::poll(&waiting, 1, static_cast<int>(wait.count())) == 1;
}

// What the server sends until it closes (closed tells whether it did) or the wait runs out.
std::string ReadReply(int socket, std::chrono::milliseconds wait, bool* closed = nullptr) {
    std::string reply;
    const Clock::time_point giveUp = Clock::now() + wait;
    char buffer[16384];
    while (Clock::now() < giveUp) {
        // Waiting in slices of 50 ms lets the loop look at its deadline again, so a silent server
        // cannot hold it much longer than the given wait.
        if (!Readable(socket, 50ms)) {
            continue;
        }
        const ssize_t got = ::recv(socket, buffer, sizeof(buffer), 0);
        // 0 is an orderly close and a negative value an error such as a reset; both count as
        // closed. When the wait runs out instead, closed is not written, so the caller must set it
        // to false beforehand.
        if (got <= 0) {
            if (closed != nullptr) {
                *closed = true;
            }
            break;
        }
        reply.append(buffer, static_cast<std::size_t>(got));
    }
    return reply;
}

// The status of a reply, 0 when the server closed without one.
int StatusOf(const std::string& reply) {
    // "HTTP/1.1 " has 9 characters, and atoi stops at the blank after the digits: "HTTP/1.1 408
    // ..." gives 408. An empty reply gives 0.
    return reply.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(reply.c_str() + 9) : 0;
}

// Sends bytes as fast as the server takes them until they are all sent or it closes.
void SendAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; the default
        // SIGPIPE would end the test process. send may take fewer bytes than offered, hence the
        // running offset.
        const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        // No test failure here, because the server may refuse a request and close before it has
        // taken all of it.
        if (n <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

// A client that sends the start of a request, then one byte every interval until the server answers
// or closes; the reply it got.
std::string Trickle(int port, const std::string& start, std::chrono::milliseconds interval,
                    std::chrono::milliseconds atMost) {
    const int socket = Connect(port);
    SendAll(socket, start);
    const Clock::time_point giveUp = Clock::now() + atMost;
    std::string reply;
    while (Clock::now() < giveUp) {
        // Readable also serves as the pause between two bytes: it waits up to the interval and
        // returns early when an answer or a close arrives. A failed send ends the loop too, and
        // whatever the server sent before is still read. If atMost runs out first, the reply stays
        // empty.
        if (::send(socket, "x", 1, MSG_NOSIGNAL) != 1 || Readable(socket, interval)) {
            reply = ReadReply(socket, 2000ms);
            break;
        }
    }
    ::close(socket);
    return reply;
}

class HostileClientsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep runs in parallel out of each other's folders.
        m_Root = std::filesystem::path(::testing::TempDir()) /
                 ("zp_hostile_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have left files behind.
        std::filesystem::remove_all(m_Root);
        webtest::WriteFile(m_Root / "Data" / "Small.bytes", "small asset");
        m_Server = std::make_unique<WebServer>(m_Root, webtest::ShippedServerSettings(), ShortLimits());
        // Port 0 lets the system pick a free port, so the real number is known only after Start.
        ASSERT_TRUE(m_Server->Start("127.0.0.1", 0));
        m_Port = m_Server->GetPort();
    }

    void TearDown() override {
        // The ordinary client has to end before the server does, and its thread uses this
        // fixture's members, so it must be joined before they are destroyed.
        StopNormalClient();
        m_Server.reset();
        // With an error code the removal does not throw, so a missing folder, as Outside() is in
        // most tests, does no harm.
        std::error_code error;
        std::filesystem::remove_all(m_Root, error);
        std::filesystem::remove_all(Outside(), error);
    }

    // A sibling of the root, not a folder in it, so the server has no business serving its files.
    std::filesystem::path Outside() const { return m_Root.string() + "_outside"; }

    // An ordinary client asking for the date over and over; every request must be answered.
    void StartNormalClient() {
        // May be called once per test: the stop flag is never cleared, so a second client would
        // end at once, and assigning to a thread that is still running ends the process.
        m_NormalThread = std::thread([this] {
            httplib::Client client("127.0.0.1", m_Port);
            client.set_connection_timeout(3);
            client.set_read_timeout(3);
            while (!m_NormalStop) {
                const httplib::Result result = client.Get("/ZanthLobby/getdate.php");
                if (result && result->status == 200) {
                    ++m_NormalAnswered;
                } else {
                    ++m_NormalFailed;
                }
                std::this_thread::sleep_for(20ms);
            }
        });
    }

    void StopNormalClient() {
        m_NormalStop = true;
        // Makes a second call harmless: TearDown stops the client again after
        // ExpectNormalClientAnswered has already done so.
        if (m_NormalThread.joinable()) {
            m_NormalThread.join();
        }
    }

    // The hostile part may end in a fraction of a second, so the count waits (bounded) for the
    // ordinary client to have had a fair number of answers, none of them failed.
    void ExpectNormalClientAnswered() {
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        // Ends at the 11th answer, at the first failure, or after 10 s, whichever comes first.
        while (m_NormalAnswered.load() <= 10 && m_NormalFailed.load() == 0 &&
               std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(20ms);
        }
        // Joined before the counts are judged, so they no longer change and a last failed request
        // is included.
        StopNormalClient();
        EXPECT_GT(m_NormalAnswered.load(), 10);
        EXPECT_EQ(m_NormalFailed.load(), 0);
    }

    // Sends one plain request and reads until the server closes the connection, for at most 5 s.
    // The reply holds the status line and headers as well as the body.
    std::string Get(const std::string& target) {
        const int socket = Connect(m_Port);
        SendAll(socket, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        std::string reply = ReadReply(socket, 5000ms);
        ::close(socket);
        return reply;
    }

    std::filesystem::path m_Root;
    std::unique_ptr<WebServer> m_Server;
    int m_Port = 0;
    std::thread m_NormalThread;
    // The test thread sets this flag and the client thread counts the answers, so all three are
    // atomic.
    std::atomic<bool> m_NormalStop{false};
    std::atomic<int> m_NormalAnswered{0};
    std::atomic<int> m_NormalFailed{0};
};

std::string Lines(int count, std::size_t bytes) {
    std::string lines;
    for (int i = 0; i < count; ++i) {
        // A line is a little longer than its padding: number 0 with 9000 bytes comes to 8 + 9000 +
        // 2 = 9010 bytes, line end included.
        lines += "X-Pad" + std::to_string(i) + ": " + std::string(bytes, 'p') + "\r\n";
    }
    return lines;
}

TEST_F(HostileClientsTest, EachHostileRequestGetsItsAnswerWithinTheLimits) {
    // The blank line that ends the head is left out, so each case can add headers and decide
    // whether the head ever ends.
    const std::string date = "GET /ZanthLobby/getdate.php HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // The oversized heads each break one limit. 80 lines of 1000 make about 81 KB with no line
    // near 8 KB, while 150 lines of 1 byte are under 2 KB and only too many. 100 lines of 700 make
    // about 71 KB without a closing blank line, so the server must refuse before the head is
    // complete.
    const struct {
        const char* m_Name;
        // A std::string, because one case contains a nul byte: its explicit length of 12 counts 6
        // characters, the nul, one more character and 4 for the line ends. A plain C string would
        // stop at 6.
        std::string m_Bytes;
        bool m_ThenTrickle;  // one byte every 100 ms after the bytes
        int m_Status;        // 0: closed without an answer
    } cases[] = {
        {"a head sent a byte at a time", date + "X-Slow: ", true, 408},
        {"a body that never comes", date + "Content-Length: 100\r\n\r\n", false, 408},
        {"nothing at all", "", false, 0},
        {"a head above 64 KB", date + Lines(80, 1000) + "\r\n", false, 431},
        {"too many header lines", date + Lines(150, 1) + "\r\n", false, 431},
        {"a header line above 8 KB", date + Lines(1, 9000) + "\r\n", false, 431},
        {"a head above 64 KB that never ends", date + Lines(100, 700), false, 431},
        {"a target above 8 KB", "GET /ZanthLobby/getdate.php?" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n",
         false, 414},
        {"a body above 1 KB", date + "Content-Length: 2048\r\n\r\n" + std::string(2048, 'b'), false, 413},
        {"a body of 10 GB announced", date + "Content-Length: 10737418240\r\n\r\n", false, 413},
        {"a length past any number", date + "Content-Length: 99999999999999999999999\r\n\r\n", false, 413},
        {"a length that is no number", date + "Content-Length: 12abc\r\n\r\n", false, 400},
        {"two lengths that differ", date + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab", false, 400},
        {"a chunked body", date + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", false, 411},
        {"a chunked body with a length",
         date + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n", false, 400},
        {"a folded header line", date + "X-A: b\r\n c\r\n\r\n", false, 400},
        {"a header without a colon", date + "NoColon\r\n\r\n", false, 400},
        {"a nul byte in a header", date + std::string("X-A: b\0c\r\n\r\n", 12), false, 400},
        {"no request line", "HELLO\r\n\r\n", false, 400},
        {"another protocol version", "GET /ZanthLobby/getdate.php HTTP/2.0\r\n\r\n", false, 505},
        {"a target that is no path", "GET http://127.0.0.1/ZanthLobby/getdate.php HTTP/1.1\r\n\r\n", false,
         400},
        {"another method", "DELETE /ZanthLobby/getdate.php HTTP/1.1\r\n\r\n", false, 400},
        {"a small body", date + "Content-Length: 10\r\n\r\n0123456789", false, 200},
        {"a plain request", date + "\r\n", false, 200},
    };
    StartNormalClient();
    std::vector<std::future<std::pair<std::string, bool>>> replies;
    for (const auto& c : cases) {
        // Each case runs on its own thread, so all of them press on the two server threads at
        // once. The reference to c stays valid because cases outlives the futures, which are
        // collected below.
        replies.push_back(std::async(std::launch::async, [&c, this] {
            if (c.m_ThenTrickle) {
                // Trickle closes its own socket and does not report whether the server closed, so
                // this case is judged by its status.
                return std::make_pair(Trickle(m_Port, c.m_Bytes, 100ms, 5000ms), true);
            }
            const int socket = Connect(m_Port);
            SendAll(socket, c.m_Bytes);
            bool closed = false;
            std::string reply = ReadReply(socket, 5000ms, &closed);
            ::close(socket);
            return std::make_pair(reply, closed);
        }));
    }
    for (std::size_t i = 0; i < replies.size(); ++i) {
        const auto [reply, closed] = replies[i].get();
        EXPECT_EQ(StatusOf(reply), cases[i].m_Status) << cases[i].m_Name << ": " << reply.substr(0, 80);
        // Answered or not, the server lets go of the connection.
        EXPECT_TRUE(closed) << cases[i].m_Name;
    }
    ExpectNormalClientAnswered();
}

TEST_F(HostileClientsTest, MoreSlowClientsThanThreadsStarveNobody) {
    StartNormalClient();
    std::vector<std::future<std::string>> slow;
    // 40 clients against 2 threads: if a waiting client held a thread, the download below could
    // not be answered in time.
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::async(std::launch::async, [this] {
            return Trickle(m_Port, "GET /ZanthLobby/getdate.php HTTP/1.1\r\nX-Slow: ", 200ms, 6000ms);
        }));
    }
    // Long enough for the clients to connect, and still short of the 1 s request deadline, so they
    // are holding their connections when the download starts.
    std::this_thread::sleep_for(500ms);
    // A download while they all hold their connections, its answer whole.
    const std::string download = Get("/ZanthLobbyPool/Data/Small.bytes");
    EXPECT_EQ(StatusOf(download), 200);
    EXPECT_TRUE(download.ends_with("\r\n\r\nsmall asset")) << download;
    for (auto& reply : slow) {
        // A byte every 200 ms does not extend the deadline; it runs over the whole request, so
        // each client gets its 408 after about 1 s.
        EXPECT_EQ(StatusOf(reply.get()), 408);
    }
    ExpectNormalClientAnswered();
}

// With every connection held by a client that sends nothing, a new client still gets in: one that has
// waited long for its request makes room.
TEST_F(HostileClientsTest, WhenEveryConnectionIsHeldTheLongestWaitingMakesRoom) {
    WebLimits limits = ShortLimits();
    limits.m_MaxConnections = 8;
    // 10 s is far longer than the test takes, so the idle limit cannot be what frees a connection.
    limits.m_IdleTimeout = 10000ms;
    // Replaces the server from SetUp. The new one gets its own port, so m_Port has to be read
    // again.
    m_Server = std::make_unique<WebServer>(m_Root, webtest::ShippedServerSettings(), limits);
    ASSERT_TRUE(m_Server->Start("127.0.0.1", 0));
    m_Port = m_Server->GetPort();
    std::vector<int> silent;
    for (int i = 0; i < 8; ++i) {
        silent.push_back(Connect(m_Port));
        // The gaps give the connections clearly different ages.
        std::this_thread::sleep_for(10ms);
    }
    // Gives the server time to accept all 8, so that the request below is the one too many.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(StatusOf(Get("/ZanthLobby/getdate.php")), 200);
    int closed = 0;
    for (const int socket : silent) {
        bool gone = false;
        // Called for the closed flag alone; a connection still held simply uses up its 200 ms.
        ReadReply(socket, 200ms, &gone);
        closed += gone ? 1 : 0;
    }
    EXPECT_GE(closed, 1) << "every silent connection is still held";
    for (const int socket : silent) {
        ::close(socket);
    }
}

TEST_F(HostileClientsTest, FloodsOfHeaderLinesLeaveMemoryBounded) {
    StartNormalClient();
    // Lines under 8 KB each, 16 MB a connection: all of it would be held without a limit on the head.
    const std::string flood = "GET /ZanthLobby/getdate.php HTTP/1.1\r\n" + Lines(2400, 7000);
    // Measured after the flood text is built, so its own 16.8 MB do not count as growth.
    const long before = ResidentKilobytes();
    std::vector<std::future<std::string>> floods;
    for (int i = 0; i < 8; ++i) {
        floods.push_back(std::async(std::launch::async, [this, &flood] {
            const int socket = Connect(m_Port);
            // Returns early once the server closes, so a refused flood is not sent to its end.
            SendAll(socket, flood);
            std::string reply = ReadReply(socket, 3000ms);
            ::close(socket);
            return reply;
        }));
    }
    for (auto& reply : floods) {
        // Only waits for the clients to finish; the reply itself is not judged, since a connection
        // closed in the middle of sending may lose it.
        reply.get();
    }
    const long grown = ResidentKilobytes() - before;
    RecordProperty("ResidentGrowthKilobytes", static_cast<int>(grown));
    // Holding all 8 floods would take about 131,000 kB, above the limit of 98,304 kB. Test and
    // server share one process, so this figure covers both.
    EXPECT_LT(grown, 96 * 1024) << grown << " kB";
    ExpectNormalClientAnswered();
}

// Swaps two paths by name in one step, as a hostile user of the machine could.
bool Exchange(const std::filesystem::path& a, const std::filesystem::path& b) {
    // RENAME_EXCHANGE swaps the two names atomically, so neither is missing at any moment. The
    // result is false where the kernel or file system does not support it.
    return ::syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

TEST_F(HostileClientsTest, AFolderSwappedForALinkOutOfTheRootIsNeverServed) {
    webtest::WriteFile(m_Root / "Data" / "Swapped.bytes", "inside");
    webtest::WriteFile(Outside() / "Swapped.bytes", "secret");
    // Link starts inside the root and points outside it; after each odd number of swaps, Data is
    // the link and Link the real folder.
    std::filesystem::create_directory_symlink(Outside(), m_Root / "Link");
    std::atomic<bool> stop{false};
    std::atomic<int> swaps{0};
    std::thread swapper([&] {
        // A failed swap ends the loop as well; the count checked at the end then shows that too
        // little was swapped.
        while (!stop && Exchange(m_Root / "Data", m_Root / "Link")) {
            ++swaps;
        }
    });
    for (int i = 0; i < 400; ++i) {
        const std::string reply = Get("/ZanthLobbyPool/Data/Swapped.bytes");
        ASSERT_EQ(reply.find("secret"), std::string::npos) << "request " << i;
        // Both statuses are right, depending on whether the folder or the link stood at Data when
        // the file was opened.
        EXPECT_TRUE(StatusOf(reply) == 200 || StatusOf(reply) == 404) << reply;
    }
    stop = true;
    swapper.join();
    // Shows that the swapping really ran alongside the requests; without it the loop above would
    // prove nothing.
    EXPECT_GT(swaps.load(), 100);
    // Once the link stands where the folder was, the page answers as if nothing were there.
    if (std::filesystem::is_symlink(m_Root / "Data")) {
        Exchange(m_Root / "Data", m_Root / "Link");
    }
    // With the swapper joined and the real folder back in place, the answer is certain again.
    EXPECT_EQ(StatusOf(Get("/ZanthLobbyPool/Data/Swapped.bytes")), 200);
    Exchange(m_Root / "Data", m_Root / "Link");
    EXPECT_EQ(StatusOf(Get("/ZanthLobbyPool/Data/Swapped.bytes")), 404);
    // The page that takes the file name as a parameter must refuse the link just as the direct
    // path does.
    EXPECT_EQ(StatusOf(Get("/ZanthLobbyPool/Data/lockedfetch.php?filename=Swapped.bytes")), 404);
}

TEST_F(HostileClientsTest, AFileReplacedWhileItIsServedIsSentWholeInOneVersion) {
    const std::filesystem::path asset = m_Root / "Data" / "Replaced.bytes";
    // The versions differ in length, 3,145,728 and 5,242,880 bytes, and in every byte, so a
    // mixture or a cut shows up. Their size also makes a replacement in the middle of sending
    // likely.
    const std::string versions[] = {std::string(3 << 20, 'a'), std::string(5 << 20, 'b')};
    for (int v = 0; v < 2; ++v) {
        webtest::WriteFile(m_Root / ("version" + std::to_string(v)), versions[v]);
    }
    // The asset must exist before the first request, because the replacer may not have run yet.
    std::filesystem::copy_file(m_Root / "version0", asset);
    std::atomic<bool> stop{false};
    std::thread replacer([&] {
        // Each version is written beside the asset, then renamed over it, as an updater does.
        for (int v = 1; !stop; v ^= 1) {
            // In the same folder as the asset, so the rename stays within one file system and
            // replaces the name in one step. A reader that has the old file open goes on reading
            // the old content.
            const std::filesystem::path next = m_Root / "Data" / "next.tmp";
            std::filesystem::copy_file(m_Root / ("version" + std::to_string(v)), next,
                                       std::filesystem::copy_options::overwrite_existing);
            std::filesystem::rename(next, asset);
        }
    });
    httplib::Client client("127.0.0.1", m_Port);
    std::set<char> seen;
    for (int i = 0; i < 40; ++i) {
        const httplib::Result result = client.Get("/ZanthLobbyPool/Data/Replaced.bytes");
        ASSERT_TRUE(result) << i;
        ASSERT_EQ(result->status, 200) << i;
        const std::string& body = result->body;
        ASSERT_FALSE(body.empty());
        // The first letter says which version the body claims to be; the whole body is then held
        // against that version.
        const std::string& version = body[0] == 'a' ? versions[0] : versions[1];
        ASSERT_EQ(body.size(), version.size()) << i;
        ASSERT_TRUE(body == version) << "a body mixed of two versions, request " << i;
        seen.insert(body[0]);
    }
    stop = true;
    replacer.join();
    // Both versions must have turned up, or no replacement happened between the requests.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(HostileClientsTest, StopEndsServingWhateverTheClientsDo) {
    std::vector<std::future<std::string>> slow;
    for (int i = 0; i < 20; ++i) {
        slow.push_back(std::async(std::launch::async, [this] {
            return Trickle(m_Port, "GET /ZanthLobby/getdate.php HTTP/1.1\r\nX-Slow: ", 50ms, 4000ms);
        }));
    }
    // Still short of the 1 s request deadline, so the clients are connected and none has had its
    // 408 yet.
    std::this_thread::sleep_for(300ms);
    // Stop runs on another thread so that the wait for it can be bounded.
    std::future<void> stopped = std::async(std::launch::async, [this] { m_Server->Stop(); });
    EXPECT_EQ(stopped.wait_for(2s), std::future_status::ready);
    for (auto& reply : slow) {
        // Stop closes the connections without an answer, so the clients see status 0 and not 408.
        EXPECT_EQ(StatusOf(reply.get()), 0);
    }
}

// The program itself: SIGTERM ends it while a client holds a connection and sends a byte a second.
TEST(WebServerProgramTest, SigtermEndsTheServerWhileAClientTrickles) {
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("zp_sigterm_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    // Here the server is a separate process, so the signal reaches it and not the test.
    const auto [pid, port] = webtest::StartServerProgram(root);
    ASSERT_GT(pid, 0);
    ASSERT_GT(port, 0) << webtest::ReadFile(root / "port.txt");
    // The init-capture makes an ordinary copy, since a structured binding could not be captured by
    // name before C++20.
    std::future<std::string> slow = std::async(std::launch::async, [port = port] {
        return Trickle(port, "GET /ZanthLobby/getdate.php HTTP/1.1\r\nX-Slow: ", 1000ms, 8000ms);
    });
    std::this_thread::sleep_for(500ms);
    ::kill(pid, SIGTERM);
    bool ended = false;
    for (int i = 0; i < 60 && !ended; ++i) {
        // waitpid collects the process if it is a child of this one. If it is not, waitpid fails,
        // and signal 0, which only asks whether the process exists, gives ESRCH once it is gone.
        ended = ::waitpid(pid, nullptr, WNOHANG) == pid || (::kill(pid, 0) != 0 && errno == ESRCH);
        std::this_thread::sleep_for(50ms);
    }
    // A server that ignored the signal must not outlive the test.
    if (!ended) {
        ::kill(pid, SIGKILL);
    }
    EXPECT_TRUE(ended) << "still serving 3 s after SIGTERM";
    // The client ends soon after the server is gone; its reply does not matter here.
    slow.get();
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace zp
