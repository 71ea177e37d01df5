// Runs the online side's HTTP clients against web servers on loopback ports chosen at run time: the
// project's own web server in-process, a scripted page server for replies our server never gives, and
// silent or slow listeners. Frames advance a fixed game clock; every wait is bounded by a frame count.
#pragma once

#include "WebServer.h"
#include "WebServerSettings.h"
#include "app/globals/GameSettings.h"
#include "app/root/Engine.h"
#include "app/utils/RandomSimple.h"
#include "online/http/NetworkServerInfo.h"
#include "online/lobby/NetworkLobby.h"
#include "platform/http/HttpClient.h"
#include "platform/log/Log.h"
#include "platform/net/NetworkReachability.h"
#include "platform/scene/World.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zp::webtest {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ShippedSettingsText() {
    return ReadFile(std::filesystem::path(ZP_SOURCE_DIR) / "data/settings.json");
}

inline WebServerSettings ShippedServerSettings() {
    std::string problem;
    std::optional<WebServerSettings> settings = WebServerSettings::Parse(ShippedSettingsText(), problem);
    EXPECT_TRUE(settings.has_value()) << problem;
    return settings.value_or(WebServerSettings{});
}

#ifdef ZP_SERVER_EXE
// Starts the zanthpool-server program serving root on a free loopback port, in the background; its
// pid and the port it reports (0 when it reported none within 4 s).
inline std::pair<int, int> StartServerProgram(const std::filesystem::path& root) {
    const std::string portFile = (root / "port.txt").string();
    const std::string command = std::string("exec '") + ZP_SERVER_EXE + "' web --root '" + root.string() +
                                "' --port 0 --settings '" + ZP_SOURCE_DIR + "/data/settings.json' > '" +
                                portFile + "' 2>&1 & echo $!";
    FILE* shell = ::popen(command.c_str(), "r");
    int pid = 0;
    if (shell == nullptr || std::fscanf(shell, "%d", &pid) != 1) {
        if (shell != nullptr) {
            ::pclose(shell);
        }
        return {0, 0};
    }
    ::pclose(shell);
    int port = 0;
    for (int i = 0; i < 200 && port == 0; ++i) {
        const std::string text = ReadFile(portFile);
        const std::size_t colon = text.rfind(':');
        if (text.find('\n') != std::string::npos && colon != std::string::npos) {
            port = std::atoi(text.c_str() + colon + 1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {pid, port};
}
#endif

// A loopback listener that takes connections and never answers (silent), or answers with the start of
// a reply and then nothing more (slow).
class StalledListener {
public:
    explicit StalledListener(bool sendPartialReply) : m_SendPartial(sendPartialReply) {
        m_Socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(m_Socket, 16);
        socklen_t length = sizeof(address);
        ::getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        if (m_SendPartial) {
            m_Thread = std::thread([this] { Serve(); });
        }
    }
    ~StalledListener() {
        m_Stop = true;
        if (m_Thread.joinable()) {
            m_Thread.join();
        }
        for (const int client : m_Clients) {
            ::close(client);
        }
        ::close(m_Socket);
    }
    int GetPort() const { return m_Port; }

private:
    void Serve() {
        while (!m_Stop) {
            pollfd waiting{m_Socket, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) {
                continue;
            }
            const int client = ::accept(m_Socket, nullptr, nullptr);
            if (client < 0) {
                continue;
            }
            m_Clients.push_back(client);
            static constexpr char d_Partial[] = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nab";
            (void)!::send(client, d_Partial, sizeof(d_Partial) - 1, MSG_NOSIGNAL);
        }
    }

    bool m_SendPartial;
    int m_Socket = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
    std::vector<int> m_Clients;
};

// The client side: the engine's clock, reachability, random source and settings pointed at the
// given ports, a lobby on an engine object and a server-information fetcher.
class WebClientFixture : public ::testing::Test {
protected:
    static constexpr double d_FrameSeconds = 0.05;
    static constexpr int d_MaxFrames = 4000;

    void SetUp() override {
        Engine::ResetClassState();
        Log::MarkMainThread();
        Time::Reset(std::make_unique<FixedStepClock>(d_FrameSeconds));
        NetworkReachability::SetOverride(NetworkReachability::EReachability::eReachableViaLocalAreaNetwork);
        Engine::ms_Random = std::make_unique<RandomSimple>();
        AssetServerRequestInfo::ResetServerRotation();
        HttpClient::Get();  // libcurl's one-time set-up happens outside the measured frames
        m_Root = std::filesystem::path(::testing::TempDir()) /
                 ("zp_web_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Root);
        std::filesystem::create_directories(m_Root);
        m_Lobby = &m_World.CreateObject("Engine").AddComponent<NetworkLobby>();
        Engine::ms_NetworkLobby = m_Lobby;
    }

    void TearDown() override {
        m_Lobby = nullptr;
        Engine::ms_NetworkLobby = nullptr;
        m_ServerInfo.reset();
        m_Server.reset();
        NetworkReachability::SetOverride(std::nullopt);
        GameSettings::Clear();
        Engine::ResetClassState();
        Time::Reset();
        std::filesystem::remove_all(m_Root);
    }

    // Starts our web server on a free loopback port and points both web servers of the game at it
    // (or the second at another port).
    void StartServer(WebServerSettings settings = ShippedServerSettings()) {
        m_Server = std::make_unique<WebServer>(m_Root, std::move(settings));
        ASSERT_TRUE(m_Server->Start("127.0.0.1", 0));
        PointClientAt(m_Server->GetPort(), m_Server->GetPort());
    }

    static std::string Base(int port) { return "http://127.0.0.1:" + std::to_string(port); }

    // remoteHost2 is the first web server, remoteHost1 the second.
    static void PointClientAt(int firstPort, int secondPort) {
        nlohmann::json settings = nlohmann::json::parse(ShippedSettingsText());
        settings["web"]["remoteHost2"] = Base(firstPort);
        settings["web"]["remoteHost1"] = Base(secondPort);
        ASSERT_TRUE(GameSettings::LoadText(settings.dump()).Ok());
    }

    // A port with nothing listening on it.
    static int ClosedPort() {
        StalledListener listener(false);
        return listener.GetPort();
    }

    // One frame: the clock, the routines (uploads, date), the lobby's step and the fetcher.
    void Frame() {
        Time::BeginFrame();
        const auto start = std::chrono::steady_clock::now();
        Engine::RefreshUpdateStartTimes();
        m_World.GetRoutines().ResumeFramePass();
        if (m_Lobby != nullptr) {
            m_Lobby->AssetServerProcess();
        }
        if (m_ServerInfo) {
            m_ServerInfo->Process();
        }
        const auto took = std::chrono::steady_clock::now() - start;
        m_LongestFrameStep = std::max(m_LongestFrameStep, took);
    }

    // Frames until done() holds, giving the server threads a moment between frames; false when
    // maxFrames pass first.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = d_MaxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }

    World m_World;
    NetworkLobby* m_Lobby = nullptr;
    std::unique_ptr<NetworkServerInfo> m_ServerInfo;
    std::unique_ptr<WebServer> m_Server;
    std::filesystem::path m_Root;
    std::chrono::steady_clock::duration m_LongestFrameStep{};
};

}  // namespace zp::webtest
