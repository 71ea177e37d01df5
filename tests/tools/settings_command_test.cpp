// `zanthpool settings` and `zanthpool run --settings`: the settings file the program reads, shown
// without its secrets.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// Runs the built program through a shell and checks the exit code and printed text when it shows a
// settings file or is told to run with a bad one. RunZanthpool turns a command line into a Result,
// and the fixture gives the running test its own directory, where Write puts the JSON the command
// is pointed at. A test writes the file, runs the command and then searches the text. The checks
// for secrets look for a marker word shared by the planted values, so a leak of one of them shows
// up.
struct Result {
    int m_ExitCode = -1;
    std::string m_Output;
};

// The shell folds standard error into standard output, so the tests find a message in m_Output
// whichever stream it was printed to. Arguments reach the shell as written; the caller has to
// quote a path inside them.
Result RunZanthpool(const std::string& arguments) {
    Result result;
    const std::string command = std::string("'") + ZP_ZANTHPOOL_EXE + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        // Without a pipe the exit code stays -1, which no test here expects, so a failed start
        // cannot pass for a real result.
        return result;
    }
    std::array<char, 512> buffer{};
    // fgets takes at most 511 characters at a time; a longer line arrives in pieces that the
    // appends join again.
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        result.m_Output += buffer.data();
    }
    const int status = pclose(pipe);
    // pclose gives a wait status, not an exit code, so it has to be unpacked. A program ended by a
    // signal becomes -1.
    result.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class SettingsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run in parallel out of each other's
        // directories.
        m_Dir = std::filesystem::temp_directory_path() /
                ("zp_settings_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = m_Dir / name;
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // the file closed before the program reads it.
        std::ofstream(path) << text;
        return path;
    }

    std::filesystem::path m_Dir;
};

TEST_F(SettingsCommandTest, ShowsTheFileWithoutItsSecrets) {
    const auto path = Write("settings.json", R"({
        "web": {"remoteHost1": "https://h1.test", "remoteHost2": "https://h2.test"},
        "keys": {"serverInfoDecryptionKey": "TopSec08", "getDateOnServerDecryptionKey": "TopSecretDate016",
                 "statsKey": "TopSecretStats16", "crashLogKey": "TopSecretCrash16",
                 "displayNameKey": "TopSecretNames16", "onlinePINKey": "TopSecretPINs016"}})");
    const Result result = RunZanthpool("settings --settings '" + path.string() + "'");
    EXPECT_EQ(result.m_ExitCode, 0) << result.m_Output;
    EXPECT_NE(result.m_Output.find("(command line)"), std::string::npos) << result.m_Output;
    EXPECT_NE(result.m_Output.find("https://h2.test/ZanthLobbyPool/lobbyserver_info.php"), std::string::npos);
    EXPECT_NE(result.m_Output.find("keys.statsKey = (secret, 16 characters)"), std::string::npos);
    // The six planted keys begin with this marker, so one search covers them, whatever part of the
    // report might print them.
    EXPECT_EQ(result.m_Output.find("TopSec"), std::string::npos) << result.m_Output;
}

TEST_F(SettingsCommandTest, SecretsAreHiddenWhateverTheirKeyAndWrongTypesAreNamed) {
    const auto path = Write("settings.json", R"({
        "AesDefaultIV": "ClearVector00016", "SavePointKey": "ClearSavePoint16",
        "token": "ClearToken", "Authorization": "Bearer ClearBearer", "credentials": {"user": "ClearUser"},
        "keys": {"serverInfoDecryptionKey": "ClearKeyX", "statsKey": 1234567890123456, "crashLogKey": true},
        "web": {"remoteHost1": ["https://list.test"]}})");
    const Result result = RunZanthpool("settings --settings '" + path.string() + "'");
    EXPECT_EQ(result.m_ExitCode, 1) << result.m_Output;
    // The marker stands in known, unknown and nested entries alike, and in the key refused for its
    // length, so the error messages are covered as well.
    EXPECT_EQ(result.m_Output.find("Clear"), std::string::npos) << result.m_Output;
    EXPECT_NE(result.m_Output.find("AesDefaultIV = (secret, 16 characters)"), std::string::npos)
        << result.m_Output;
    EXPECT_NE(result.m_Output.find("token = (not read by the game, 10 characters)"), std::string::npos)
        << result.m_Output;
    EXPECT_NE(result.m_Output.find("keys: keys.statsKey is a number, not text"), std::string::npos)
        << result.m_Output;
    EXPECT_NE(result.m_Output.find("keys: keys.crashLogKey is a boolean, not text"), std::string::npos)
        << result.m_Output;
    EXPECT_NE(result.m_Output.find("keys: keys.displayNameKey is not set"), std::string::npos)
        << result.m_Output;
    // The planted value has nine characters, where the eight of the test above were accepted.
    EXPECT_NE(result.m_Output.find("keys: keys.serverInfoDecryptionKey is of the wrong length"),
              std::string::npos)
        << result.m_Output;
    EXPECT_NE(result.m_Output.find("\"web.remoteHost1\" is a list"), std::string::npos) << result.m_Output;
}

TEST_F(SettingsCommandTest, EnvironmentVariableChoosesTheFile) {
    const auto path = Write("env.json", R"({"web": {"remoteHost1": "https://env.test"}})");
    // The child inherits the test's own environment, so this run needs the variable to be unset
    // there. The assignment in the second command holds for that command alone.
    const Result result = RunZanthpool("settings");
    const std::string command =
        "ZANTHPOOL_SETTINGS='" + path.string() + "' '" + ZP_ZANTHPOOL_EXE + "' settings 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        output += buffer.data();
    }
    const int status = pclose(pipe);
    // The keys are missing in this file, so the command reports them and fails.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << output;
    EXPECT_NE(output.find("(ZANTHPOOL_SETTINGS)"), std::string::npos) << output;
    EXPECT_NE(output.find("https://env.test"), std::string::npos) << output;
    EXPECT_NE(output.find("keys: some missing"), std::string::npos) << output;
    // Without the variable the shipped file is read.
    EXPECT_EQ(result.m_ExitCode, 0) << result.m_Output;
    EXPECT_NE(result.m_Output.find("(shipped file)"), std::string::npos) << result.m_Output;
}

TEST_F(SettingsCommandTest, RunRefusesAMissingOrBrokenSettingsFile) {
    Result result = RunZanthpool("run --frames 1 --settings '" + (m_Dir / "missing.json").string() + "'");
    EXPECT_EQ(result.m_ExitCode, 2) << result.m_Output;
    EXPECT_NE(result.m_Output.find("not found"), std::string::npos) << result.m_Output;

    // The two closing braces are missing, so parsing fails after the key's value has been read.
    // The error must not quote that text.
    const auto broken = Write("broken.json", R"({"keys": {"statsKey": "LeakyValue000016" )");
    result = RunZanthpool("run --frames 1 --settings '" + broken.string() + "'");
    EXPECT_EQ(result.m_ExitCode, 2) << result.m_Output;
    EXPECT_EQ(result.m_Output.find("LeakyValue"), std::string::npos) << result.m_Output;
}

}  // namespace
