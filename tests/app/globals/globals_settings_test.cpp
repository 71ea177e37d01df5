// The settings file: where it is found, what it holds, the web pages and keys built from it, the
// maintenance exemption, and that no secret from it reaches the log.
#include "app/globals/GameSettings.h"
#include "app/globals/GlobalsGame.h"
#include "platform/base_TempDir.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zp {
namespace {

// Sixteen characters long, the length required for this key, and its beginning is distinctive
// enough to search for in the log.
constexpr const char* d_SecretKey = "S3ue0zD6r4471887";

// Creates missing directories first. Binary mode keeps line ends as written, and the temporary
// stream closes the file before the function returns.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A complete settings text in which the server info key has eight characters and the other keys
// sixteen. The parameter is pasted between two raw strings without escaping, so it must not
// contain quotes or backslashes.
std::string SettingsJson(const std::string& statsKey = d_SecretKey) {
    return R"({
      "web": {"remoteHost1": "https://one.test", "remoteHost2": "https://two.test",
              "localTestHost": "http://localhost", "lanTestHost": "http://10.0.0.5"},
      "keys": {"serverInfoDecryptionKey": "Info0008", "getDateOnServerDecryptionKey": "DateKey000000016",
               "statsKey": ")" +
           statsKey + R"(", "crashLogKey": "CrashKey00000016",
               "displayNameKey": "NameKey000000016", "onlinePINKey": "PinKey0000000016"},
      "maintenance": {"exemptUniqueId": "123456"},
      "ports": {"lobby": 14242}
    })";
}

// Every log line written while it lives.
class LogLines {
public:
    LogLines() {
        // The sink captures this object, so it must not be copied or outlived by the sink. The
        // lock covers lines that other threads may log.
        Log::SetSink([this](LogLevel, std::string_view line) {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Text += std::string(line) + "\n";
        });
    }
    // Takes the sink out before the members are destroyed; a line logged later would otherwise
    // write to a dead string.
    ~LogLines() { Log::ResetSink(); }
    // Returns a copy made under the lock, so the caller can search it while logging goes on.
    std::string Text() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Text;
    }

private:
    std::mutex m_Mutex;
    std::string m_Text;
};

// The installed settings are shared by the whole process, so they are cleared before and after
// each test.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { GameSettings::Clear(); }
    void TearDown() override { GameSettings::Clear(); }

    test::ScopedTempDir m_Dir;
};

// --- Finding the file ---

TEST_F(SettingsTest, CommandLineThenEnvironmentThenShippedFile) {
    // The shipped file lies in build/data, and build is two directories above the program's own,
    // so Locate has to climb to reach it.
    const auto program = m_Dir.Path() / "build" / "tools" / "zanthpool";
    std::filesystem::create_directories(program);
    const auto shipped = m_Dir.Path() / "build" / "data" / "settings.json";
    WriteFile(shipped, "{}");

    // All three sources are offered at once, and the one named on the command line wins. Locate
    // returns a named path without requiring that the file exists; that is found out when it is
    // loaded.
    auto found =
        GameSettings::Locate(std::filesystem::path("/cli.json"), std::string("/env.json"), program, {});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, "/cli.json");
    EXPECT_EQ(found->second, GameSettings::ESource::eCommandLine);

    // With the command line gone the environment is next, still ahead of the shipped file that
    // does exist.
    found = GameSettings::Locate(std::nullopt, std::string("/env.json"), program, {});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, "/env.json");
    EXPECT_EQ(found->second, GameSettings::ESource::eEnvironment);

    // An empty environment value counts as unset: the shipped file one level up is found.
    found = GameSettings::Locate(std::nullopt, std::string(), program, {});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, shipped);
    EXPECT_EQ(found->second, GameSettings::ESource::eShipped);
}

// Three files compete: beside the program, one directory above it, and under the current
// directory. The nearest to the program is taken.
TEST_F(SettingsTest, ShippedFileBesideTheProgramWinsOverOneAboveAndTheCurrentDirectory) {
    const auto program = m_Dir.Path() / "bin";
    WriteFile(program / "data" / "settings.json", "{}");
    WriteFile(m_Dir.Path() / "data" / "settings.json", "{}");
    WriteFile(m_Dir.Path() / "cwd" / "data" / "settings.json", "{}");
    auto found = GameSettings::Locate(std::nullopt, std::nullopt, program, m_Dir.Path() / "cwd");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, program / "data" / "settings.json");

    // With no program directory to search from, the current directory is the remaining place to
    // look.
    found = GameSettings::Locate(std::nullopt, std::nullopt, {}, m_Dir.Path() / "cwd");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, m_Dir.Path() / "cwd" / "data" / "settings.json");

    // Only four directories above the program are searched.
    test::ScopedTempDir other;
    // From e the directories above are d, c, b, a and then the root, so the file is five steps up
    // and out of reach. Starting from d it is four steps up and found, which pins the limit from
    // both sides.
    const auto deep = other.Path() / "a" / "b" / "c" / "d" / "e";
    WriteFile(other.Path() / "data" / "settings.json", "{}");
    EXPECT_FALSE(GameSettings::Locate(std::nullopt, std::nullopt, deep, deep));
    EXPECT_TRUE(GameSettings::Locate(std::nullopt, std::nullopt, deep.parent_path(), deep));
}

TEST_F(SettingsTest, MissingExplicitFileIsAnErrorAndLeavesEveryDefault) {
    // Good settings are installed first, so the checks below show that a failed load removes them
    // instead of leaving old values in force.
    ASSERT_TRUE(GameSettings::LoadText(SettingsJson()).Ok());
    const GameSettings::LoadResult result = GameSettings::Load(m_Dir.Path() / "nope.json");
    EXPECT_EQ(result.m_Status, GameSettings::ELoadStatus::eNotFound);
    EXPECT_EQ(result.m_Source, GameSettings::ESource::eCommandLine);
    EXPECT_EQ(GameSettings::Get().GetString("web.remoteHost1"), std::nullopt);
    // Tried and failed: no second look for a file behind the caller's back.
    EXPECT_EQ(GameSettings::Get("web.remoteHost1", "default"), "default");
    // Code that asks for a value with a fallback keeps working after the failure; the save point
    // key takes its built-in default.
    EXPECT_EQ(GameSettings::SavePointKey(), GameSettings::d_SavePointKeyDefault);
}

// Reads the real file from the source tree, so an edit that breaks its syntax or a key length is
// noticed here.
TEST_F(SettingsTest, ShippedSettingsFileLoadsWithUsableKeys) {
    const GameSettings::LoadResult result = GameSettings::LoadFile(
        std::filesystem::path(ZP_SOURCE_DIR) / "data" / "settings.json", GameSettings::ESource::eShipped);
    ASSERT_TRUE(result.Ok()) << result.m_Problem;
    const GlobalsGame::ServerKeys keys = GlobalsGame::BuildServerKeys(GameSettings::Get());
    // The server info key has eight characters and the other five have sixteen. A key of the wrong
    // length would arrive here as an empty text.
    EXPECT_EQ(keys.d_ServerInfoDecryptionKey.size(), 8u);
    for (const std::string* key : {&keys.d_GetDateOnServerDecryptionKey, &keys.d_StatsKey,
                                   &keys.d_CrashLogKey, &keys.d_DisplayNameKey, &keys.d_OnlinePINKey}) {
        EXPECT_EQ(key->size(), 16u);
    }
    const GlobalsGame::WebPages pages = GlobalsGame::BuildWebPages(GameSettings::Get());
    // Looks for the page path alone, as the host in front of it is a matter of configuration.
    EXPECT_NE(pages.d_ServerInfoUrls_Remote[0].find("/ZanthLobbyPool/lobbyserver_info.php"),
              std::string::npos);
    // No one is let past maintenance unless a deployment says so.
    EXPECT_EQ(GlobalsGame::BuildServerMaintenenceIgnoreUniqueIDs(GameSettings::Get()), "");
}

// --- Values ---

TEST_F(SettingsTest, ValuesByDottedKey) {
    const std::optional<GameSettings> settings = GameSettings::Parse(SettingsJson());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->GetString("web.lanTestHost"), "http://10.0.0.5");
    EXPECT_EQ(settings->GetInt("ports.lobby"), 14242);
    // Numbers are not texts, and texts are not numbers.
    EXPECT_EQ(settings->GetString("ports.lobby"), std::nullopt);
    EXPECT_EQ(settings->GetInt("web.lanTestHost"), std::nullopt);
    // A group such as "web" is not a value itself, and asking for it is answered like a missing
    // key.
    EXPECT_EQ(settings->GetString("web"), std::nullopt);
    EXPECT_EQ(settings->GetString("missing.value"), std::nullopt);
}

// The rows sit on the borders of the 32-bit range. 2147483647 is the largest value accepted, and
// one more gives nothing instead of wrapping round. The largest unsigned 64-bit number would
// become -1 if it were merely cast.
TEST_F(SettingsTest, WholeNumbersOfThirtyTwoBitsAreInts) {
    struct Case {
        const char* m_Json;
        std::optional<std::int32_t> m_Int;
    };
    const Case cases[] = {
        {"0", 0},
        {"-7", -7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"1.5", std::nullopt},
        {"2.0", std::nullopt},
        {"1e3", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<GameSettings> settings =
            GameSettings::Parse(std::string(R"({"ports": {"lobby": )") + c.m_Json + "}}");
        // The text must still parse in each case: an unusable number affects that one value, not
        // the rest of the settings.
        ASSERT_TRUE(settings) << c.m_Json;
        EXPECT_EQ(settings->GetInt("ports.lobby"), c.m_Int) << c.m_Json;
    }
}

TEST_F(SettingsTest, TextThatIsNotASettingsObjectIsRefused) {
    // Nothing at all, an array, a plain string, and an object that breaks off. The middle two are
    // valid JSON, but the top level has to be an object.
    for (const char* text : {"", "[1, 2]", "\"text\"", "{\"keys\": {\"statsKey\": \"unterminated"}) {
        std::string problem;
        EXPECT_FALSE(GameSettings::Parse(text, &problem)) << text;
        EXPECT_FALSE(problem.empty()) << text;
    }
    ASSERT_TRUE(GameSettings::LoadText(SettingsJson()).Ok());
    // A refused text also drops what was installed before it, and the source goes back to none.
    EXPECT_FALSE(GameSettings::LoadText("{").Ok());
    EXPECT_EQ(GameSettings::GetSource(), GameSettings::ESource::eNone);
    EXPECT_EQ(GameSettings::Get().GetString("web.remoteHost1"), std::nullopt);
}

// An array or a null is left out as if it had not been written, while its neighbour in the same
// group is kept.
TEST_F(SettingsTest, ValuesSettingsCannotHoldAreSkipped) {
    const std::optional<GameSettings> settings =
        GameSettings::Parse(R"({"web": {"hosts": ["a"], "remoteHost1": "h"}, "nothing": null})");
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->Has("web.hosts"));
    EXPECT_FALSE(settings->Has("nothing"));
    EXPECT_EQ(settings->GetString("web.remoteHost1"), "h");
}

// --- Secrets ---

TEST_F(SettingsTest, SecretsNeverReachTheLogOrTheDescription) {
    // Collects from here to the end, so the search at the bottom covers the log of all three
    // loads.
    LogLines log;
    // A broken file whose parse stops inside a secret: the message gives a position, not the text.
    const auto broken = m_Dir.Path() / "broken.json";
    // The stray word follows directly after the secret, where a parser message quoting its
    // surroundings would give the key away.
    WriteFile(broken, std::string(R"({"keys": {"statsKey": ")") + d_SecretKey + "\" oops }}");
    GameSettings::LoadResult result = GameSettings::LoadFile(broken, GameSettings::ESource::eCommandLine);
    EXPECT_EQ(result.m_Status, GameSettings::ELoadStatus::eInvalid);
    EXPECT_EQ(result.m_Problem.find("S3cr3t"), std::string::npos);

    // A key of the wrong length is refused by name.
    const auto wrong = m_Dir.Path() / "wrong.json";
    // Eleven characters instead of sixteen. Loading succeeds all the same, because lengths are
    // checked when the keys are built; the key then comes out empty and the log names the setting
    // without its value.
    WriteFile(wrong, SettingsJson("S3cr3tShort"));
    result = GameSettings::LoadFile(wrong, GameSettings::ESource::eCommandLine);
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(GlobalsGame::GetServerKeys().d_StatsKey, "");
    EXPECT_NE(log.Text().find("keys.statsKey"), std::string::npos);

    const auto good = m_Dir.Path() / "good.json";
    WriteFile(good, SettingsJson());
    ASSERT_TRUE(GameSettings::LoadFile(good, GameSettings::ESource::eCommandLine).Ok());
    EXPECT_EQ(GlobalsGame::GetServerKeys().d_StatsKey, d_SecretKey);
    const std::string description = GameSettings::Get().Describe();
    // The description gives the length in place of a secret, enough to spot a truncated key, and
    // shows ordinary values in full.
    EXPECT_NE(description.find("keys.statsKey = (secret, 16 characters)"), std::string::npos);
    EXPECT_NE(description.find("web.remoteHost1 = https://one.test"), std::string::npos);

    // Also looks for parts of two other keys, so that hiding just the stats key would not pass.
    for (const std::string& text : {log.Text(), description}) {
        EXPECT_EQ(text.find("S3cr3t"), std::string::npos) << text;
        EXPECT_EQ(text.find("CrashKey"), std::string::npos) << text;
        EXPECT_EQ(text.find("Info0008"), std::string::npos) << text;
    }
}

TEST_F(SettingsTest, SecretKeysByGroupAndByName) {
    // Everything in the "keys" group is secret whatever its name. In other groups the name
    // decides: the examples end in "Password", "Key" or "Secret".
    EXPECT_TRUE(GameSettings::IsSecretKey("keys.anything"));
    EXPECT_TRUE(GameSettings::IsSecretKey("lobby.adminPassword"));
    EXPECT_TRUE(GameSettings::IsSecretKey("db.apiKey"));
    EXPECT_TRUE(GameSettings::IsSecretKey("clientSecret"));
    EXPECT_FALSE(GameSettings::IsSecretKey("web.remoteHost1"));
    // The exempt id is treated as an ordinary value and not hidden.
    EXPECT_FALSE(GameSettings::IsSecretKey("maintenance.exemptUniqueId"));
}

// --- Pages, keys and the exemption built from the settings ---

TEST_F(SettingsTest, WebPagesOnEachHost) {
    // Parse can be dereferenced at once because the fixed text is known to be valid.
    const GlobalsGame::WebPages pages = GlobalsGame::BuildWebPages(*GameSettings::Parse(SettingsJson()));
    // For the server info page the second remote host is at index 0 and the first at index 1,
    // while the other pages use the first host. A change of order changes which host is listed
    // first.
    EXPECT_EQ(pages.d_ServerInfoUrls_Remote[0], "https://two.test/ZanthLobbyPool/lobbyserver_info.php");
    EXPECT_EQ(pages.d_ServerInfoUrls_Remote[1], "https://one.test/ZanthLobbyPool/lobbyserver_info.php");
    // The two local hosts have an extra "/zanthlobby" directory before the page path, which the
    // remote ones lack.
    EXPECT_EQ(pages.d_ServerInfoUrls_Localhost[0],
              "http://localhost/zanthlobby/ZanthLobbyPool/lobbyserver_info.php");
    EXPECT_EQ(pages.d_ServerInfoUrls_LocalhostIP[1],
              "http://10.0.0.5/zanthlobby/ZanthLobbyPool/lobbyserver_info.php");
    EXPECT_EQ(pages.d_GetDateOnServerPHP_Remote, "https://one.test/ZanthLobby/getdate.php");
    EXPECT_EQ(pages.d_GetDateOnServerPHP_LocalhostIP, "http://10.0.0.5/zanthlobby/ZanthLobby/getdate.php");
    EXPECT_EQ(pages.d_CrashLogServerPHP_Remote, "https://one.test/ZanthLobbyPool/crashlog.php");
    EXPECT_EQ(pages.d_CrashLogServerPHP_Localhost, "http://localhost/zanthlobby/ZanthLobbyPool/crashlog.php");
    EXPECT_EQ(pages.d_StatsServerPHP_Remote, "https://one.test/ZanthLobbyPool/addstat.php");
    EXPECT_EQ(pages.d_StatsServerPHP_LocalhostIP, "http://10.0.0.5/zanthlobby/ZanthLobbyPool/addstat.php");
}

// The pages are asked for once before the second load, so a result kept from the first settings
// would show up as the old host.
TEST_F(SettingsTest, PagesAndKeysFollowNewlyInstalledSettings) {
    ASSERT_TRUE(GameSettings::LoadText(SettingsJson()).Ok());
    EXPECT_EQ(GlobalsGame::GetWebPages().d_StatsServerPHP_Remote,
              "https://one.test/ZanthLobbyPool/addstat.php");
    ASSERT_TRUE(GameSettings::LoadText(R"({"web": {"remoteHost1": "https://three.test"}})").Ok());
    EXPECT_EQ(GlobalsGame::GetWebPages().d_StatsServerPHP_Remote,
              "https://three.test/ZanthLobbyPool/addstat.php");
    // The second settings contain no keys at all. The crash log key must become empty, not stay as
    // it was in the first settings.
    EXPECT_EQ(GlobalsGame::GetServerKeys().d_CrashLogKey, "");
}

// An id that does not fit gives an empty exemption. The last row has six characters but starts
// with a space, so length alone is not enough, and the space is not trimmed away to make it pass.
TEST_F(SettingsTest, MaintenanceExemptionIsOneSixDigitId) {
    const struct {
        const char* m_Value;
        const char* m_Exempt;
    } cases[] = {{"123456", "123456"}, {"", ""},       {"12345", ""},
                 {"1234567", ""},      {"12345a", ""}, {" 23456", ""}};
    for (const auto& c : cases) {
        GameSettings settings;
        // Set works on a local object, so the rows neither touch the installed settings nor affect
        // each other.
        settings.Set(GlobalsGame::d_Setting_ServerMaintenenceIgnoreUniqueIDs, c.m_Value);
        EXPECT_EQ(GlobalsGame::BuildServerMaintenenceIgnoreUniqueIDs(settings), c.m_Exempt) << c.m_Value;
    }
    ASSERT_TRUE(GameSettings::LoadText(SettingsJson()).Ok());
    EXPECT_TRUE(GlobalsGame::IsExemptFromServerMaintenance("123456"));
    EXPECT_FALSE(GlobalsGame::IsExemptFromServerMaintenance("123457"));
    // An empty id is refused both with an exemption configured and, below, with none. In the
    // second case both sides are empty, and a bare comparison would let everyone without an id
    // past maintenance.
    EXPECT_FALSE(GlobalsGame::IsExemptFromServerMaintenance(""));
    ASSERT_TRUE(GameSettings::LoadText("{}").Ok());
    EXPECT_FALSE(GlobalsGame::IsExemptFromServerMaintenance(""));
}

}  // namespace
}  // namespace zp
