// `zanthpool online probe` against our web server and our game and chain servers on loopback: every
// link reaches the encrypted state; without the game server, or without any server, it says so and
// fails; bad arguments are refused.
#include "LinkServer.h"
#include "ToolRunner.h"
#include "WebServer.h"
#include "WebServerSettings.h"
#include "platform/base_TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace zp {
namespace {

using testtool::RunZanthpool;

const std::filesystem::path d_Source = ZP_SOURCE_DIR;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class OnlineProbeCommandTest : public ::testing::Test {
protected:
    // The web server on a free port, its page naming game and chain servers on the given ports.
    void StartWeb(int gamePort, int chainPort) {
        std::string problem;
        std::optional<WebServerSettings> settings =
            WebServerSettings::Parse(ReadFile(d_Source / "data/settings.json"), problem);
        ASSERT_TRUE(settings) << problem;
        settings->m_GameServerPort = gamePort;
        settings->m_ChainServerPort = chainPort;
        m_Web = std::make_unique<WebServer>(m_Dir.Path(), std::move(*settings));
        ASSERT_TRUE(m_Web->Start("127.0.0.1", 0));
        WriteSettings(m_Web->GetPort());
    }
    void WriteSettings(int webPort) {
        nlohmann::json json = nlohmann::json::parse(ReadFile(d_Source / "data/settings.json"));
        json["web"]["remoteHost1"] = "http://127.0.0.1:" + std::to_string(webPort);
        json["web"]["remoteHost2"] = "http://127.0.0.1:" + std::to_string(webPort);
        std::ofstream(Settings()) << json.dump();
    }
    std::string Settings() const { return (m_Dir.Path() / "settings.json").string(); }

    std::unique_ptr<LinkServer> StartLink(LinkServerCore::ERole role, int index, const std::string& address,
                                          int port) {
        auto server = std::make_unique<LinkServer>(LinkServerSettings(), role, index, nullptr);
        EXPECT_TRUE(server->Start(address, port));
        return server;
    }

    test::ScopedTempDir m_Dir;
    std::unique_ptr<WebServer> m_Web;
};

TEST_F(OnlineProbeCommandTest, EveryLinkReachesTheEncryptedState) {
    const auto game = StartLink(LinkServerCore::ERole::eGameServer, 0, "127.0.0.1", 0);
    // The page gives the chain servers one port: the second takes the port the first was given.
    const auto chain0 = StartLink(LinkServerCore::ERole::eChainServer, 0, "127.0.0.2", 0);
    const auto chain1 = StartLink(LinkServerCore::ERole::eChainServer, 1, "127.0.0.3", chain0->GetPort());
    StartWeb(game->GetPort(), chain0->GetPort());
    const testtool::ToolResult result =
        RunZanthpool("online probe --timeout 20 --settings '" + Settings() + "'");
    EXPECT_EQ(result.m_ExitCode, 0) << result.m_Output;
    const std::string chainPort = std::to_string(chain0->GetPort());
    for (const std::string& name :
         {"game server udp://127.0.0.1:" + std::to_string(game->GetPort()),
          "chain server 0 udp://127.0.0.2:" + chainPort, "chain server 1 udp://127.0.0.3:" + chainPort}) {
        for (const char* state : {"ePartiallyConnected\n", "ePartiallyConnected_EstablishingEncrytedLink\n",
                                  "eFullyConnectedWithEncryption\n"}) {
            EXPECT_NE(result.m_Stdout.find(name + ": " + state), std::string::npos)
                << name << state << result.m_Output;
        }
    }
    EXPECT_NE(result.m_Stdout.find("server info: eAvailable"), std::string::npos) << result.m_Output;
    EXPECT_NE(result.m_Stdout.find("online probe: 3 links encrypted"), std::string::npos) << result.m_Output;
}

TEST_F(OnlineProbeCommandTest, FailsWithoutTheGameServerOrWithoutAnyServer) {
    // A page naming a game server nobody runs (the chain list names none that answer either).
    StartWeb(9, 9);
    testtool::ToolResult result = RunZanthpool("online probe --timeout 1.5 --settings '" + Settings() + "'");
    EXPECT_EQ(result.m_ExitCode, 1) << result.m_Output;
    EXPECT_NE(result.m_Stdout.find("not every link was encrypted"), std::string::npos) << result.m_Output;
    m_Web.reset();

    WriteSettings(9);
    result = RunZanthpool("online probe --timeout 1 --settings '" + Settings() + "'");
    EXPECT_EQ(result.m_ExitCode, 1) << result.m_Output;
    EXPECT_NE(result.m_Stdout.find("no server information"), std::string::npos) << result.m_Output;
}

TEST_F(OnlineProbeCommandTest, RefusesBadArguments) {
    for (const char* arguments : {"online probe --timeout 0", "online probe --timeout nan",
                                  "online probe --timeout x", "online probe --port 3", "online"}) {
        EXPECT_EQ(RunZanthpool(arguments).m_ExitCode, 2) << arguments;
    }
    EXPECT_EQ(
        RunZanthpool("online probe --settings '" + (m_Dir.Path() / "missing.json").string() + "'").m_ExitCode,
        2);
}

}  // namespace
}  // namespace zp
