// Every command that reads an input file, given something that is not a regular file (a named pipe,
// a directory, a device, a link to a pipe): each refuses it at once in one line with exit code 2.
// The programs run under a time limit, so one that waits on a pipe fails here instead of hanging.
#include "ToolRunner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using zp::testtool::RunProgram;
using zp::testtool::ToolResult;

constexpr int d_TimeLimitSeconds = 30;

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

class NonRegularInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir =
            std::filesystem::path(::testing::TempDir()) / ("zp_non_regular_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir / "folder");
        std::filesystem::create_directories(m_Dir / "root");
        ASSERT_EQ(::mkfifo((m_Dir / "pipe").c_str(), 0600), 0);
        std::filesystem::create_symlink(m_Dir / "pipe", m_Dir / "link-to-pipe");
        std::ofstream(m_Dir / "plain.txt") << "some bytes\n";
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    std::filesystem::path m_Dir;
};

TEST_F(NonRegularInputTest, EveryReaderRefusesAnythingButARegularFile) {
    struct Reader {
        const char* m_Program;    // the program's path
        const char* m_Arguments;  // {F} stands for the input, {D} for the test's folder, {S} the sources
        const char* m_Environment;
    };
    const Reader readers[] = {
        {ZP_ZANTHPOOL_EXE, "match --script '{F}'", ""},
        {ZP_ZANTHPOOL_EXE, "settings --settings '{F}'", ""},
        {ZP_ZANTHPOOL_EXE, "settings", "ZANTHPOOL_SETTINGS='{F}'"},
        {ZP_ZANTHPOOL_EXE, "run --frames 1 --settings '{F}' --profile-dir '{D}/profile'", ""},
        {ZP_ZANTHPOOL_EXE, "sim shot --layout '{F}'", ""},
        {ZP_ZANTHPOOL_EXE, "sim cpu --layout '{F}' --game 9Ball --rank 5", ""},
        {ZP_ZANTHPOOL_EXE, "input-replay '{F}'", ""},
        {ZP_ZANTHPOOL_EXE, "data fetch ChallPacksList --settings '{F}' --profile-dir '{D}/profile'", ""},
        {ZP_SERVER_EXE, "web --root '{D}/root' --port 0 --settings '{F}'", ""},
        {ZP_SERVER_EXE, "pack-asset '{F}' '{D}/out.bytes' --settings '{S}/data/settings.json'", ""},
        {ZP_SERVER_EXE, "pack-asset '{D}/plain.txt' '{D}/out.bytes' --settings '{F}'", ""},
    };
    struct Input {
        std::string m_Path;
        const char* m_Said;  // a part of the one line printed
    };
    const Input inputs[] = {
        {(m_Dir / "pipe").string(), "is a named pipe (FIFO)"},
        {(m_Dir / "link-to-pipe").string(), "is a named pipe (FIFO)"},
        {(m_Dir / "folder").string(), "is a directory"},
        {"/dev/null", "is a character device"},
        {"/dev/zero", "is a character device"},
    };
    for (const Reader& reader : readers) {
        for (const Input& input : inputs) {
            const auto fill = [&](const char* text) {
                return Replace(Replace(Replace(text, "{F}", input.m_Path), "{D}", m_Dir.string()), "{S}",
                               ZP_SOURCE_DIR);
            };
            const std::string arguments = fill(reader.m_Arguments);
            SCOPED_TRACE(arguments + " " + fill(reader.m_Environment));
            const ToolResult result =
                RunProgram(reader.m_Program, arguments, fill(reader.m_Environment), d_TimeLimitSeconds);
            EXPECT_EQ(result.m_ExitCode, 2) << result.m_Output;
            EXPECT_EQ(std::count(result.m_Output.begin(), result.m_Output.end(), '\n'), 1) << result.m_Output;
            EXPECT_NE(result.m_Output.find(input.m_Said), std::string::npos) << result.m_Output;
            EXPECT_FALSE(std::filesystem::exists(m_Dir / "out.bytes"));
        }
    }
}

}  // namespace
