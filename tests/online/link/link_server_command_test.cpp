// `zanthpool-server all` as a program: both web servers, the game server and the two chain servers
// on loopback, each address printed, one log line per connection coming and going, and a clean stop
// on SIGTERM and on SIGINT.
#include "online/link/NetworkZanth.h"
#include "online/web_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

extern char** environ;

namespace zp {
namespace {

using States = NetworkBase::EConnectedStates;

// A port the system just handed out for the socket type (free again once closed).
int FreePort(int type) {
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The shipped settings with the servers on the given host and ports, the lobby's database in the
// test's folder and the shipped name pack from the source tree; where the settings file is.
std::filesystem::path WriteServerSettings(const std::filesystem::path& root, const std::string& webHost, int web1,
                                          int web2, int game, int chain, const std::string& gameAddress = "") {
    nlohmann::json settings = nlohmann::json::parse(webtest::ShippedSettingsText());
    settings["web"]["remoteHost2"] = "http://" + webHost + ":" + std::to_string(web1);
    settings["web"]["remoteHost1"] = "http://" + webHost + ":" + std::to_string(web2);
    if (!gameAddress.empty()) {
        settings["webServer"]["gameServerAddress"] = gameAddress;
    }
    settings["webServer"]["gameServerPort"] = game;
    settings["webServer"]["chainServerPort"] = chain;
    settings["lobby"]["database"] = (root / "lobby.sqlite3").string();
    settings["lobby"]["namePack"] = (std::filesystem::path(ZP_SOURCE_DIR) / "data/names/NamePack01.csv").string();
    const std::filesystem::path path = root / "settings.json";
    webtest::WriteFile(path, settings.dump());
    return path;
}

// `zanthpool-server all` under the test's folder with those settings and any further arguments,
// its standard output and error into the output file; the child's pid.
pid_t SpawnServerAll(const std::filesystem::path& root, const std::filesystem::path& settingsPath,
                     const std::filesystem::path& output, const std::vector<std::string>& extra = {}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> words = {ZP_SERVER_EXE, "all", "--root", root.string(), "--settings",
                                      settingsPath.string()};
    words.insert(words.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, ZP_SERVER_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

TEST(LinkServerCommandTest, AllStartsEveryServerOnLoopbackAndStopsCleanly) {
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("zp_all_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const int web1 = FreePort(SOCK_STREAM);
        const int web2 = FreePort(SOCK_STREAM);
        const int game = FreePort(SOCK_DGRAM);
        const int chain = FreePort(SOCK_DGRAM);
        const std::filesystem::path settingsPath = WriteServerSettings(root, "127.0.0.1", web1, web2, game, chain);
        const std::filesystem::path output = root / "output.txt";
        const pid_t pid = SpawnServerAll(root, settingsPath, output);
        ASSERT_GT(pid, 0);

        const std::vector<std::string> listening = {
            "listening on http://127.0.0.1:" + std::to_string(web1) + "\n",
            "listening on http://127.0.0.1:" + std::to_string(web2) + "\n",
            "listening on udp://127.0.0.1:" + std::to_string(game) + "\n",
            "listening on udp://127.0.0.2:" + std::to_string(chain) + "\n",
            "listening on udp://127.0.0.3:" + std::to_string(chain) + "\n",
        };
        EXPECT_TRUE(WaitFor([&] {
            return webtest::ReadFile(output).find(listening.back()) != std::string::npos;
        })) << webtest::ReadFile(output);
        for (const std::string& line : listening) {
            EXPECT_NE(webtest::ReadFile(output).find(line), std::string::npos) << line;
        }

        std::vector<std::unique_ptr<NetworkZanth>> links;
        for (const auto& [address, port] : std::vector<std::pair<std::string, int>>{
                 {"127.0.0.1", game}, {"127.0.0.2", chain}, {"127.0.0.3", chain}}) {
            links.push_back(
                std::make_unique<NetworkZanth>(NetworkZanth::EEncryptionTypes::eDiffieHellmanAES));
            ASSERT_TRUE(links.back()->ConnectToGameServer(address, port, NetworkBase::EConnectMode::eIPv4));
        }
        EXPECT_TRUE(WaitFor([&] {
            bool all = true;
            for (const auto& link : links) {
                link->Tick();
                all = all && link->IsConnectedToServer() == States::eFullyConnectedWithEncryption;
            }
            return all;
        }));
        for (const auto& link : links) {
            link->Disconnect(NetworkBase::EDisconnectReasons::eNormalDisconnect, "Done");
        }
        EXPECT_TRUE(WaitFor([&] {
            const std::string text = webtest::ReadFile(output);
            return text.find("udp://127.0.0.3:" + std::to_string(chain) +
                             ": connection 1 ended by the client: eNormalDisconnect") != std::string::npos;
        })) << webtest::ReadFile(output);

        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const std::string text = webtest::ReadFile(output);
        EXPECT_NE(text.find("stopped\n"), std::string::npos) << text;
        EXPECT_NE(text.find("udp://127.0.0.1:" + std::to_string(game) + ": connection 1 from 127.0.0.1:"),
                  std::string::npos)
            << text;
    }
    std::filesystem::remove_all(root);
}

// With --lan ADDRESS the web servers and the game server listen on that address (a second loopback
// address stands in for a machine's network address here); a web base address on any other host is
// refused, as is a game-server address that is neither loopback nor the given one.
TEST(LinkServerCommandTest, LanListensOnTheGivenAddressAndRefusesBaseAddressesElsewhere) {
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("zp_lan_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    const std::string lan = "127.0.0.9";
    struct Case {
        const char* m_Name;
        std::string m_WebHost;
        std::string m_GameAddress;
        const char* m_Expected;  // a line of the output; nullptr: it starts and listens
    };
    const Case cases[] = {
        {"the lan address", lan, lan, nullptr},
        {"web on loopback", "127.0.0.1", lan, "must be http://127.0.0.9:PORT"},
        {"game elsewhere", lan, "192.0.2.77", "is neither loopback nor the --lan address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        const int web1 = FreePort(SOCK_STREAM);
        const int web2 = FreePort(SOCK_STREAM);
        const int game = FreePort(SOCK_DGRAM);
        const std::filesystem::path settingsPath =
            WriteServerSettings(root, c.m_WebHost, web1, web2, game, FreePort(SOCK_DGRAM), c.m_GameAddress);
        const std::filesystem::path output = root / "output.txt";
        const pid_t pid = SpawnServerAll(root, settingsPath, output, {"--lan", lan});
        ASSERT_GT(pid, 0);
        int status = 0;
        if (c.m_Expected != nullptr) {
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
            EXPECT_NE(webtest::ReadFile(output).find(c.m_Expected), std::string::npos)
                << webtest::ReadFile(output);
            continue;
        }
        const std::vector<std::string> listening = {
            "listening on http://127.0.0.9:" + std::to_string(web1) + "\n",
            "listening on http://127.0.0.9:" + std::to_string(web2) + "\n",
            "listening on udp://127.0.0.9:" + std::to_string(game) + "\n",
        };
        EXPECT_TRUE(WaitFor([&] {
            const std::string text = webtest::ReadFile(output);
            return std::all_of(listening.begin(), listening.end(), [&text](const std::string& line) {
                return text.find(line) != std::string::npos;
            });
        })) << webtest::ReadFile(output);
        ::kill(pid, SIGTERM);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace zp
