// `zanthpool data fetch` against the project's web server on a loopback port: files downloaded, a
// name fetched twice in one run coming from the cache while fresh, fetch times kept in the profile
// across runs, a file the server lacks, a refused name, offline, settings without a server, and why
// a download failed, said even when the retries outlast the time given.
#include "ToolRunner.h"
#include "WebServer.h"
#include "WebServerSettings.h"
#include "platform/base_TempDir.h"
#include "platform/codec/AssetServerFile.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace zp {
namespace {

using testtool::RunZanthpool;

// Runs a web server within the test and points the tool at it, then judges each run by its exit
// code and printed lines. SetUp packs good and damaged files into the served folder, starts the
// server and only then writes a settings file with its port. Fetch joins that settings file with
// one profile folder, so successive runs in a test share fetch times. OddServer gives answers the
// first server does not, and a test switches between servers by writing the settings again.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::filesystem::path d_Source = ZP_SOURCE_DIR;
// Served as OnlineCompsList; its length is also the byte count the tests expect in the printed
// line.
const std::string d_CompsList = "pool_comp_1,0,01:01:2030,8Ball\npool_comp_2,1,01:01:2030,9Ball\n";

// Each test gets its own folder, profile and server. A failed ASSERT in SetUp keeps the test body
// from running, so the body can rely on m_Server.
class DataCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string problem;
        // The keys come from the shipped settings, which WriteSettings also starts from, so the
        // server's files and the tool agree on them.
        std::optional<WebServerSettings> settings =
            WebServerSettings::Parse(ReadFile(d_Source / "data/settings.json"), problem);
        ASSERT_TRUE(settings) << problem;
        // Name on the server, then its plain text. The two need not match a source file's name:
        // ChallPacksList is filled from ChallPacksListLocal.txt.
        const std::pair<const char*, std::string> files[] = {
            {"ChallPacksList", ReadFile(d_Source / "data/challenges/ChallPacksListLocal.txt")},
            {"OnlineCompsList", d_CompsList},
            {"Chall_Starter8Ball", ReadFile(d_Source / "data/challenges/Chall_Starter8Ball.txt")},
        };
        for (const auto& [name, text] : files) {
            const std::optional<std::vector<std::uint8_t>> packed = AssetServerFile::Pack(
                std::vector<std::uint8_t>(text.begin(), text.end()), settings->m_AssetEncryptionKey,
                settings->m_AesDefaultIv, settings->m_AssetHashKey);
            ASSERT_TRUE(packed);
            WriteAsset(name, *packed);
        }
        // Damaged files: one packed with another digest constant, one that is no asset file at all.
        const std::optional<std::vector<std::uint8_t>> otherDigest = AssetServerFile::Pack(
            std::vector<std::uint8_t>(d_CompsList.begin(), d_CompsList.end()), settings->m_AssetEncryptionKey,
            settings->m_AesDefaultIv, "notTheHashKey016");
        ASSERT_TRUE(otherDigest);
        // Packed with the right key and IV, so the digest is the only thing wrong with it.
        WriteAsset("BadDigest", *otherDigest);
        // Written without packing, so it fails on its header, before any digest could matter.
        const std::string garbage = "<html><body>This is not the file you asked for.</body></html>";
        WriteAsset("Garbage", std::vector<std::uint8_t>(garbage.begin(), garbage.end()));
        // The settings are moved into the server, so this has to follow the Pack calls that read
        // the keys from them.
        m_Server = std::make_unique<WebServer>(m_Dir.Path() / "root", std::move(*settings));
        // Port 0 lets the system pick a free port. GetPort knows it only after the start, which is
        // why the settings are written last.
        ASSERT_TRUE(m_Server->Start("127.0.0.1", 0));
        WriteSettings("http://127.0.0.1:" + std::to_string(m_Server->GetPort()));
    }

    // Stores the bytes under the served Data folder with the ending added: Garbage becomes
    // root/Data/Garbage.bytes. Creating the folder again for each file does no harm.
    void WriteAsset(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(m_Dir.Path() / "root" / "Data");
        std::ofstream(m_Dir.Path() / "root" / "Data" / (name + ".bytes"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Starts from the shipped file on each call, so an earlier host does not linger. Both host
    // entries get the same value, which leaves the tool no other server to turn to; an empty
    // string stands for settings without a server.
    void WriteSettings(const std::string& host) {
        nlohmann::json json = nlohmann::json::parse(ReadFile(d_Source / "data/settings.json"));
        json["web"]["remoteHost1"] = host;
        json["web"]["remoteHost2"] = host;
        std::ofstream(Settings()) << json.dump();
    }
    std::string Settings() const { return (m_Dir.Path() / "settings.json").string(); }

    // Puts the names and options in front of the fixed ones. The line is shell text, so callers
    // quote names such as 'a/b' themselves.
    testtool::ToolResult Fetch(const std::string& arguments) {
        return RunZanthpool("data fetch " + arguments + " --network online --settings '" + Settings() +
                            "' --profile-dir '" + (m_Dir.Path() / "profile").string() + "'");
    }

    // Declared before m_Server and so destroyed after it: the server is gone before the folder it
    // serves is removed.
    test::ScopedTempDir m_Dir;
    std::unique_ptr<WebServer> m_Server;
};

TEST_F(DataCommandTest, FilesAreDownloadedAndAFreshCopyComesFromTheCache) {
    // The printed size is compared with the plain text, so it must count unpacked bytes and not
    // those sent.
    const std::string list = ReadFile(d_Source / "data/challenges/ChallPacksListLocal.txt");
    // ChallPacksList comes first and last: the first request downloads it, and the last finds a
    // copy younger than 60 seconds.
    const testtool::ToolResult first =
        Fetch("ChallPacksList OnlineCompsList Chall_Starter8Ball ChallPacksList --max-age 60");
    EXPECT_EQ(first.m_ExitCode, 0) << first.m_Output;
    EXPECT_NE(first.m_Stdout.find("ChallPacksList: " + std::to_string(list.size()) +
                                  " bytes, from download (never fetched before)"),
              std::string::npos)
        << first.m_Stdout;
    EXPECT_NE(first.m_Stdout.find("OnlineCompsList: " + std::to_string(d_CompsList.size()) +
                                  " bytes, from download"),
              std::string::npos);
    EXPECT_NE(first.m_Stdout.find("Chall_Starter8Ball: "), std::string::npos);
    // The same name again in the run, within its age limit.
    EXPECT_NE(first.m_Stdout.find("ChallPacksList: " + std::to_string(list.size()) +
                                  " bytes, from cache (last fetched"),
              std::string::npos)
        << first.m_Stdout;

    // The next run: the fetch time was kept; an age limit of 0 fetches again even within the run.
    const testtool::ToolResult second = Fetch("OnlineCompsList OnlineCompsList --max-age 0");
    EXPECT_EQ(second.m_ExitCode, 0) << second.m_Output;
    EXPECT_NE(second.m_Stdout.find(" bytes, from download (last fetched "), std::string::npos)
        << second.m_Stdout;
    // With an age limit of 0 neither of the two requests may be met from the cache.
    EXPECT_EQ(second.m_Stdout.find("from cache"), std::string::npos) << second.m_Stdout;
}

TEST_F(DataCommandTest, WhyNothingWasFetched) {
    struct Case {
        const char* m_What;
        std::string m_Arguments;
        int m_ExitCode;
        std::string m_Line;
    };
    // A download that fails gives exit code 1, while a name or option that is refused gives 2. The
    // 120 seconds let the retries finish, so the reason stands directly after "not fetched" and
    // not behind a note that time ran out.
    const Case cases[] = {
        {"a file the server lacks", "Chall_Missing --timeout 120", 1,
         "Chall_Missing: not fetched: download failed: no such file on the server (HTTP 404)"},
        {"a name that would leave the data folder", "'../preferences'", 2, "not fetched: refused name"},
        {"a name with a dot", "Chall_Starter8Ball.bytes", 2, "not fetched: refused name"},
        {"a bad age", "ChallPacksList --max-age=-5", 2, "--max-age must be 0 or more seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        const testtool::ToolResult result = Fetch(c.m_Arguments);
        EXPECT_EQ(result.m_ExitCode, c.m_ExitCode) << result.m_Output;
        EXPECT_NE(result.m_Stdout.find(c.m_Line), std::string::npos) << result.m_Stdout;
    }

    // A refused name among good ones: the others are still fetched.
    const testtool::ToolResult mixed = Fetch("OnlineCompsList 'a/b'");
    // One refused name sets the code for the whole run, even though the other file arrives.
    EXPECT_EQ(mixed.m_ExitCode, 2);
    EXPECT_NE(mixed.m_Stdout.find("OnlineCompsList: " + std::to_string(d_CompsList.size()) + " bytes"),
              std::string::npos)
        << mixed.m_Stdout;
}

TEST_F(DataCommandTest, OfflineAndWithoutAServer) {
    // Written out in full because Fetch always asks for --network online. The server is up, so
    // only the option keeps the file from being fetched, and the new profile holds no copy.
    const testtool::ToolResult offline =
        RunZanthpool("data fetch ChallPacksList --network offline --settings '" + Settings() +
                     "' --profile-dir '" + (m_Dir.Path() / "profile").string() + "'");
    EXPECT_EQ(offline.m_ExitCode, 1) << offline.m_Output;
    EXPECT_NE(offline.m_Stdout.find("ChallPacksList: not fetched: offline, and no copy at hand"),
              std::string::npos)
        << offline.m_Stdout;

    WriteSettings("");
    const testtool::ToolResult unset = Fetch("ChallPacksList");
    // Settings that name no server count as bad input, hence 2, whereas being offline above gives
    // 1.
    EXPECT_EQ(unset.m_ExitCode, 2) << unset.m_Output;
    EXPECT_NE(unset.m_Stdout.find("the settings name no web server"), std::string::npos) << unset.m_Stdout;
}

// A server that answers as the project's own never does: an error status and a redirect.
class OddServer {
public:
    // Adds the routes and binds the port before the thread starts, so no handler is added while
    // requests are served and the port is known when the constructor returns.
    OddServer() {
        m_Server.Get("/ZanthLobbyPool/Data/Broken.bytes",
                     [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
        m_Server.Get("/ZanthLobbyPool/Data/Moved.bytes",
                     [](const httplib::Request&, httplib::Response& response) {
                         // set_redirect answers with 302 by default, the code the test looks for.
                         // The target need not exist, as the tool is expected to stop here.
                         response.set_redirect("http://127.0.0.1:9/elsewhere.bytes");
                     });
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        // Bound and listening already: requests wait in the queue until the loop takes them.
        if (m_Port > 0) {
            m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        }
    }
    ~OddServer() {
        // No thread was started if the bind failed; the wait below would then never end.
        if (!m_Thread.joinable()) {
            return;
        }
        // A stop before the loop runs would be lost, and the join would wait for ever.
        while (!m_Server.is_running()) {
            std::this_thread::yield();
        }
        // Makes listen_after_bind return, which lets the join finish.
        m_Server.stop();
        m_Thread.join();
    }
    // The thread holds this object's address, so it must not be copied.
    OddServer(const OddServer&) = delete;
    OddServer& operator=(const OddServer&) = delete;

    bool Listening() const { return m_Port > 0; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port); }

private:
    httplib::Server m_Server;
    // Above 0 only once the bind has worked; Listening and the destructor's early return rest on
    // that.
    int m_Port = 0;
    std::thread m_Thread;
};

// Each failure says why, also when the retries are still going on as the time given runs out.
TEST_F(DataCommandTest, AFailedDownloadSaysWhy) {
    const OddServer odd;
    ASSERT_TRUE(odd.Listening());
    const std::string ours = "http://127.0.0.1:" + std::to_string(m_Server->GetPort());
    struct Case {
        const char* m_What;
        std::string m_Host;
        const char* m_Name;
        const char* m_Reason;
    };
    const Case cases[] = {
        {"not on the server", ours, "Chall_Missing", "no such file on the server (HTTP 404)"},
        {"a server error", odd.Url(), "Broken", "the server answered HTTP 500"},
        {"a bad digest", ours, "BadDigest", "the file's digest does not match"},
        {"a redirect", odd.Url(), "Moved",
         "the server redirected to another address (HTTP 302), which is not followed"},
        {"no asset file", ours, "Garbage", "the answer is no asset file (its header is wrong)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        // The tool reads its host from this file, so it has to be written before each run.
        WriteSettings(c.m_Host);
        // Two seconds are less than the retries take, so the message must give both the time limit
        // and the reason of the last try.
        const testtool::ToolResult result = Fetch(std::string(c.m_Name) + " --timeout 2");
        EXPECT_EQ(result.m_ExitCode, 1) << result.m_Output;
        EXPECT_NE(
            result.m_Stdout.find(
                std::string(c.m_Name) +
                ": not fetched: the download did not end within 2 s; its last try failed: " + c.m_Reason),
            std::string::npos)
            << result.m_Stdout;
    }
}

}  // namespace
}  // namespace zp
