// `zanthpool match --script`: the shipped scripts play a whole match of a person against the
// computer to its return record (a won match ends normally, a quit with the quit code), a bad
// line stops the run before anything plays with FILE:LINE: message and exit 2, and the format is
// in --help.
#include "platform/base_TempDir.h"
#include "tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Result = zp::testtool::ToolResult;
using zp::testtool::RunZanthpool;

// The single quotes are part of the returned text, so a source path with a space in it still
// reaches the tool as one word. Callers join the result straight onto the command line and must
// not quote it again.
std::string Example(const char* name) {
    return std::string("'") + ZP_SOURCE_DIR + "/data/match/" + name + "'";
}

// Counts the places in the text where the wanted piece starts. The search resumes one character
// after each hit, not after its end, so overlapping hits count too: "aa" is found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// A quit is still a run that worked: the tool exits with 0 and the quit shows only in the return
// record's code. The record is counted, not just looked for, so a match that reported its end
// twice would fail here.
TEST(MatchScriptCommand, QuitScriptEndsWithTheQuitCode) {
    const Result result = RunZanthpool("match --script " + Example("quit_at_first_turn.txt"));
    ASSERT_EQ(result.m_ExitCode, 0) << result.m_Output;
    EXPECT_EQ(Count(result.m_Stdout, "\"return\":{"), 1u) << result.m_Stdout;
    EXPECT_NE(result.m_Stdout.find("\"code\":\"eQuitButton\""), std::string::npos) << result.m_Stdout;
    // Every line of the script ran, the last one the quit box's OK.
    EXPECT_NE(result.m_Stdout.find("\"text\":\"popup+0.5 popup PopupButtonOK\""), std::string::npos);
    EXPECT_NE(result.m_Stdout.find("\"name\":\"FrontEnd\""), std::string::npos);
}

TEST(MatchScriptCommand, SlidersAndAnUnansweredQuitBoxDoNotEndTheMatch) {
    const Result result = RunZanthpool("match --script " + Example("volume_then_quit.txt"));
    ASSERT_EQ(result.m_ExitCode, 0) << result.m_Output;
    // The nine is tied to the shipped script: a change to that file which alters how many line
    // records are printed needs this number changed as well.
    EXPECT_EQ(Count(result.m_Stdout, "\"line\":{"), 9u) << result.m_Stdout;
    EXPECT_NE(result.m_Stdout.find("\"code\":\"eQuitButton\""), std::string::npos) << result.m_Stdout;
}

TEST(MatchScriptCommand, WinningScriptWinsAgainstTheComputer) {
    const Result result = RunZanthpool("match --script " + Example("win_9ball.txt"));
    ASSERT_EQ(result.m_ExitCode, 0) << result.m_Output;
    EXPECT_NE(result.m_Stdout.find("\"code\":\"eNormalEnd\""), std::string::npos) << result.m_Stdout;
    // The record holds this flag as the quoted text "True", not as a JSON boolean, so the quotes
    // belong to the match.
    EXPECT_NE(result.m_Stdout.find("\"WeWon\":\"True\""), std::string::npos) << result.m_Stdout;
}

// The test framework builds a new fixture for each test, so a script written by one test is not
// seen by another.
class MatchScriptErrors : public ::testing::Test {
protected:
    void SetUp() override { m_File = m_Dir.Path() / "bad.txt"; }

    Result Play(const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the whole script
        // is on disk before the tool starts. Opening it also empties the file, which lets one test
        // call this repeatedly with different texts.
        std::ofstream(m_File) << text;
        return RunZanthpool("match --script '" + m_File.string() + "'");
    }

    zp::test::ScopedTempDir m_Dir;
    std::filesystem::path m_File;
};

TEST_F(MatchScriptErrors, BadLinesNameTheirLineAndExitTwo) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"game 11Ball\n", 1, "unknown game \"11Ball\""},
        {"# first\n\nseed 1\n", 3, "seed expects two unsigned 32-bit numbers"},
        {"rank 0\n", 1, "rank is a whole number from 1 to 9"},
        {"frames 10\n", 1, "frames is a whole number from 1 to 9"},
        {"autook maybe\n", 1, "autook is on or off"},
        {"game\n", 1, "game takes one value"},
        {"turn hud HudBallPressed 3\nrank 2\n", 2, "must come before the first timed line"},
        {"later hud A B\n", 1, "is neither a set-up item nor a time"},
        {"+x hud A B\n", 1, "the delay is +S"},
        {"turn+-1 hud A B\n", 1, "the delay is +S"},
        {"turn+nan hud A B\n", 1, "the delay is +S"},
        {"turn\n", 1, "a timed line needs an action"},
        {"turn fly away\n", 1, "unknown action \"fly\""},
        {"turn hud OnlyKey\n", 1, "hud takes KEY VALUE"},
        {"turn press jump\n", 1, "unknown button \"jump\""},
        {"turn press shoot 0.5\n", 1, "X and Y together"},
        {"turn press shoot 0.5 2\n", 1, "X and Y are fractions"},
        {"turn shoot 0 0.5 0.5\n", 1, "the power must be above 0"},
        {"turn shoot 0.5 1.5 0.5\n", 1, "\"1.5\" is not a fraction"},
        {"turn rack 16\n", 1, "is not a slot from 1 to 15"},
        {"+1 fanout ButtonTea\n", 1, "unknown button \"ButtonTea\""},
        {"popup slider MessageSlider00 0.5 wiggle\n", 1, "is not start, held or released"},
        {"popup slider MessageSlider00 -0.5 held\n", 1, "is not a fraction"},
        {"turn grab now\n", 1, "grab takes (no values)"},
        {"turn drag 0.5\n", 1, "drag takes XF ZF"},
    };
    for (const Case& c : cases) {
        const Result result = Play(c.text);
        EXPECT_EQ(result.m_ExitCode, 2) << c.text << " -> " << result.m_Output;
        // For the seed case this gives the script's path followed by ":3: ".
        const std::string where = m_File.string() + ":" + std::to_string(c.line) + ": ";
        EXPECT_NE(result.m_Stderr.find(where), std::string::npos) << c.text << " -> " << result.m_Stderr;
        EXPECT_NE(result.m_Stderr.find(c.message), std::string::npos) << c.text << " -> " << result.m_Stderr;
        // A single newline means a single message: a bad line must not set off further complaints.
        EXPECT_EQ(Count(result.m_Stderr, "\n"), 1u) << c.text;
        EXPECT_TRUE(result.m_Stdout.empty()) << "nothing runs: " << c.text;
    }
}

TEST_F(MatchScriptErrors, ScriptsWithoutATimedLineAreBadScripts) {
    // Each would leave the match waiting for the person's first shot until the two-hour cap.
    for (const char* text : {"", "\n\n", "# only a comment\n", "game 8Ball\nseed 3,4\nrank 2\n"}) {
        const Result result = Play(text);
        EXPECT_EQ(result.m_ExitCode, 2) << "[" << text << "] -> " << result.m_Output;
        // No single line is at fault here, so the message names the file without a line number.
        EXPECT_NE(result.m_Stderr.find(m_File.string() + ": the script has no timed line"), std::string::npos)
            << result.m_Stderr;
        EXPECT_TRUE(result.m_Stdout.empty()) << "nothing runs: [" << text << "]";
    }
    // The device can be opened but gives no text, so it must be refused like an empty script
    // instead of starting a match.
    const Result device = RunZanthpool("match --script /dev/null");
    EXPECT_EQ(device.m_ExitCode, 2) << device.m_Output;
    EXPECT_TRUE(device.m_Stdout.empty()) << device.m_Stdout;
}

TEST_F(MatchScriptErrors, MissingFileOtherOptionsAndHelp) {
    const Result missing = RunZanthpool("match --script /nonexistent/file.txt");
    EXPECT_EQ(missing.m_ExitCode, 2) << "a script that cannot be read is a bad script";
    EXPECT_NE(missing.m_Stderr.find("cannot read"), std::string::npos);
    // The script itself is a good one, so the exit code 2 comes from giving --game beside it.
    const Result both = RunZanthpool("match --script " + Example("quit_at_first_turn.txt") + " --game 9Ball");
    EXPECT_EQ(both.m_ExitCode, 2) << both.m_Output;
    // With no script to name the game, --game becomes compulsory.
    const Result neither = RunZanthpool("match");
    EXPECT_EQ(neither.m_ExitCode, 2) << neither.m_Output;
    EXPECT_NE(neither.m_Stderr.find("--game is required"), std::string::npos) << neither.m_Stderr;
    const Result help = RunZanthpool("match --help");
    EXPECT_EQ(help.m_ExitCode, 0);
    EXPECT_NE(help.m_Output.find("WHEN ACTION [VALUES...]"), std::string::npos) << help.m_Output;
    EXPECT_NE(help.m_Output.find("FILE:LINE: message"), std::string::npos) << help.m_Output;
}

}  // namespace
