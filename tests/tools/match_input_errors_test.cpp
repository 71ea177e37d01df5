// `zanthpool match --input FILE`: the files and arguments it refuses before any frame runs. A line of
// the input-replay format that has no place in a match (its own scene, its run settings) is refused
// naming its line, as the format's own bad lines are; so are a window size the file's pixels do not
// fit, and the options it cannot go with.
#include "platform/base_TempDir.h"
#include "tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Result = zp::testtool::ToolResult;
using zp::testtool::RunZanthpool;

class MatchInputErrors : public ::testing::Test {
protected:
    void SetUp() override { m_File = m_Dir.Path() / "bad.replay"; }

    Result Play(const std::string& text, const std::string& more = "") {
        std::ofstream(m_File) << text;
        return RunZanthpool("match --game 9Ball --input '" + m_File.string() + "' " + more);
    }

    zp::test::ScopedTempDir m_Dir;
    std::filesystem::path m_File;
};

// Nothing of the match ran: no scene loaded.
void ExpectNothingRan(const Result& result, const std::string& what) {
    EXPECT_EQ(result.m_Output.find("\"scene\""), std::string::npos) << what << " -> " << result.m_Output;
}

TEST_F(MatchInputErrors, LinesWithoutAPlaceInAMatchAndBadLinesNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        // The format's own scene and run settings.
        {"0 scene camera Ui ortho 300 400 300 -10\n", 1, "\"scene camera\" builds input-replay's own scene"},
        {"# a comment\n1 touch down 0 5 5\n2 scene box B 5 0 0 0 1 1 0\n", 3, "\"scene box\""},
        {"0 run step 0.02\n", 1, "\"run step\" makes no sense in a match: a match runs at 60 frames"},
        {"0 run touch off\n", 1, "\"run touch\" makes no sense in a match"},
        {"0 run trackpad on\n", 1, "\"run trackpad\" makes no sense"},
        {"0 run virtualmouse on\n", 1, "\"run virtualmouse\" makes no sense"},
        {"0 run poll eSelect\n", 1, "\"run poll\" makes no sense"},
        {"5 run mousemode normal\n", 1, "\"run mousemode\" makes no sense in a match: the mouse mode is the game's"},
        {"5 run wait\n", 1, "\"run wait\" makes no sense"},
        // The format's bad lines, as input-replay reports them.
        {"1 touch down 0 1\n", 1, "touch down takes 3 value(s)"},
        {"1 keyboard down enter\n", 1, "keyboard is not added"},
        {"3 run screen 10 10\n", 1, "run screen belongs to frame 0"},
        {"4 touch down 0 1 1\n2 touch up 0 1 1\n", 2, "frames must not go back"},
        // The first bad line is the one named, refused or malformed.
        {"1 touch down 0 1\n2 run step 0.1\n", 1, "touch down takes 3 value(s)"},
        {"1 run wait\n2 touch down 0 1\n", 1, "\"run wait\" makes no sense"},
    };
    for (const Case& c : cases) {
        const Result result = Play(c.text);
        EXPECT_EQ(result.m_ExitCode, 2) << c.text << " -> " << result.m_Output;
        const std::string where = "bad.replay:" + std::to_string(c.line) + ": ";
        EXPECT_NE(result.m_Stderr.find(where), std::string::npos) << c.text << " -> " << result.m_Output;
        EXPECT_NE(result.m_Stderr.find(c.message), std::string::npos) << c.text << " -> " << result.m_Output;
        ExpectNothingRan(result, c.text);
    }
}

TEST_F(MatchInputErrors, FilesAndOptionsItCannotTake) {
    struct Case {
        const char* what;
        std::string arguments;
        int exitCode;
        const char* message;
    };
    const std::string file = "'" + m_File.string() + "'";
    std::ofstream(m_File) << "0 run screen 1280 720\n1 touch down 0 10 10\n2 touch up 0 10 10\n";
    const Case cases[] = {
        {"missing file", "match --game 9Ball --input /nonexistent/input.replay", 1, "cannot read"},
        {"a directory", "match --game 9Ball --input '" + m_Dir.Path().string() + "'", 2, "not a replay file"},
        {"with shots", "match --game 9Ball --shot 0.5:0.5:0.5 --input " + file, 2, "excludes"},
        {"a computer match", "match --game 9Ball --cpu-vs-cpu --input " + file, 2, "excludes"},
        {"a window of another size", "match --game 9Ball --window --size 800x600 --input " + file, 2,
         "the file's positions are pixels of a 1280x720 screen, the window's --size is 800x600"},
    };
    for (const Case& c : cases) {
        const Result result = RunZanthpool(c.arguments);
        EXPECT_EQ(result.m_ExitCode, c.exitCode) << c.what << " -> " << result.m_Output;
        EXPECT_NE(result.m_Output.find(c.message), std::string::npos) << c.what << " -> " << result.m_Output;
        ExpectNothingRan(result, c.what);
    }
}

TEST(MatchInputHelp, TheOptionIsDocumented) {
    const Result help = RunZanthpool("match --help");
    EXPECT_EQ(help.m_ExitCode, 0);
    EXPECT_NE(help.m_Output.find("--input"), std::string::npos) << help.m_Output;
    EXPECT_NE(help.m_Output.find("zanthpool input-replay --help"), std::string::npos) << help.m_Output;
}

}  // namespace
