// `zanthpool input-replay`: the shipped example files play as the input services say, the same
// file prints the same lines, and bad lines stop the run with their line number.
#include "platform/base_TempDir.h"
#include "tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Result = zp::testtool::ToolResult;
using zp::testtool::RunZanthpool;

// Plays replay files through the input-replay command and checks the text it prints. For the
// shipped examples, ParseFrames turns the output into a table by frame and line name, and the
// tests look up single cells in it. The error tests write short faulty files into a temporary
// folder and look for the exit code, the line number and the reason. The paths are quoted because
// the arguments are shell text.
std::string Example(const char* name) {
    return std::string("'") + ZP_SOURCE_DIR + "/data/input/" + name + "'";
}

// The indented lines of each frame, by frame number and line name ("clicks", "slots", ...).
using Frames = std::map<int, std::map<std::string, std::string>>;

// A line starting with "frame " sets the current frame, and lines indented by two spaces are filed
// under it, split at their first space. After "frame 6", the line "  areas 0:Ended(untouched)"
// becomes frames[6]["areas"] = "0:Ended(untouched)". Other lines are skipped, and a name repeated
// within a frame keeps its last value.
Frames ParseFrames(const std::string& output) {
    Frames frames;
    std::istringstream in(output);
    int frame = 0;
    for (std::string line; std::getline(in, line);) {
        // The space matters: the closing "frames 19" has an s there and is not taken for a frame.
        if (line.rfind("frame ", 0) == 0) {
            // stoi stops at the first character that is no digit, so more text may follow the
            // number.
            frame = std::stoi(line.substr(6));
        } else if (line.rfind("  ", 0) == 0) {
            std::string body = line.substr(2);
            std::size_t space = body.find(' ');
            // A line without a space is stored whole as the name, with an empty value.
            frames[frame][body.substr(0, space)] = space == std::string::npos ? "" : body.substr(space + 1);
        }
    }
    return frames;
}

TEST(InputReplay, TouchExamplePlaysTheTapTheAreaAndThePinch) {
    Result result = RunZanthpool("input-replay " + Example("touch_example.replay"));
    ASSERT_EQ(result.m_ExitCode, 0) << result.m_Output;
    Frames frames = ParseFrames(result.m_Output);
    // Has to come before the lookups below, since operator[] adds an entry for a frame that is
    // absent.
    ASSERT_EQ(frames.size(), 19u);
    EXPECT_NE(result.m_Output.find("frames 19\n"), std::string::npos);

    struct Row {
        int frame;
        const char* line;
        const char* expected;
    };
    // The rows bear each other out. In frame 7 the area's x of 360.0 and the single touch's 0.4500
    // agree on a width of 800, and 150.0 with 0.2500 on a height of 600. In frame 16 the gap grows
    // from 0.2500 to 0.3000, which is the gapDelta of 0.0500.
    const Row rows[] = {
        {1, "clicks", "Play(x=0.750,y=0.700,z=0.500,mask=32)"},
        {1, "wait", "1"},
        {2, "clicks", "-"},
        {3, "wait", "1"},
        {4, "wait", "0"},
        {6, "areas", "0:Ended(untouched)"},
        {7, "areas", "0:Moved(360.0,150.0)"},
        {8, "areas", "0:Moved(450.0,150.0)"},
        {9, "areas", "0:Ended(untouched)"},
        {6, "single", "Began pos=(0.3750,0.2500) delta=(0.0000,0.0000)"},
        {7, "single", "Running pos=(0.4500,0.2500) delta=(0.0750,0.0000)"},
        {10, "single", "Ended pos=(0.5638,0.2500) delta=(0.0013,0.0000)"},
        {14, "multi", "Inactive"},
        {15, "multi", "Began centre=(0.5000,0.6667) drag=(0.0000,0.0000) gap=0.2500 gapDelta=0.0000"},
        {16, "multi", "Running centre=(0.5000,0.6667) drag=(0.0000,0.0000) gap=0.3000 gapDelta=0.0500"},
        {17, "multi", "Ended"},
        {18, "multi", "Inactive"},
        {19, "slots", "0:- 1:- 2:- 3:-"},
    };
    for (const Row& row : rows) {
        // A line that was not printed reads as an empty string, which matches no row and so fails.
        EXPECT_EQ(frames[row.frame][row.line], row.expected) << "frame " << row.frame << " " << row.line;
    }
    for (const auto& [frame, lines] : frames) {
        if (frame != 1) {
            // Only the tap in frame 1 may click. at() throws if a frame has no clicks line, so the
            // line must be there even when it is just "-".
            EXPECT_EQ(lines.at("clicks"), "-") << "frame " << frame;
        }
    }
}

TEST(InputReplay, TvExampleWakesMovesAndClicksWithTheVirtualMouse) {
    Result result = RunZanthpool("input-replay " + Example("tv_example.replay"));
    ASSERT_EQ(result.m_ExitCode, 0) << result.m_Output;
    Frames frames = ParseFrames(result.m_Output);
    EXPECT_EQ(frames[1]["slots"], "0:Began(400.0,300.0)[VirtualMouse]");
    EXPECT_EQ(frames[1]["clicks"], "Centre(x=0.500,y=0.500,z=0.500,mask=32)");
    // rfind with position 0 tests only the start of the line, which leaves the rest of it open.
    EXPECT_EQ(frames[1]["vmouse"].rfind("FullyAwake pos=(0.0000,0.0000)", 0), 0u) << frames[1]["vmouse"];
    EXPECT_EQ(frames[8]["joypad"], "eDpadRight:eFireTvRemote") << "the joystick's stick reads as the remote";
    EXPECT_EQ(frames[22]["joypad"], "eOk:eKeyboard");
    EXPECT_EQ(frames[23]["joypad"], "eBack:eKeyboard");
    // The pointer moves right while the stick is held, faster each frame, then stops.
    auto x = [&](int frame) {
        const std::string& line = frames[frame]["vmouse"];
        // Skips the five characters of "pos=(" and lets stof stop at the comma:
        // "pos=(0.0000,0.0000)" gives 0. The line must contain that text.
        return std::stof(line.substr(line.find("pos=(") + 5));
    };
    // Still at the start in the frame before the stick is read as eDpadRight.
    EXPECT_EQ(x(7), 0.0f);
    float previousStep = 0.0f;
    for (int frame = 9; frame <= 19; ++frame) {
        float step = x(frame) - x(frame - 1);
        // Positions are printed with four decimals, so rounding can make a step look slightly
        // smaller than the one before; the slack of 1e-4 allows for that.
        EXPECT_GT(step, previousStep - 1e-4f) << "frame " << frame;
        previousStep = step;
    }
    // Both numbers are read from printed text, so a pointer at rest gives exactly equal values.
    EXPECT_EQ(x(20), x(19));
}

TEST(InputReplay, SameFilePrintsTheSameLines) {
    Result first = RunZanthpool("input-replay " + Example("tv_example.replay"));
    Result second = RunZanthpool("input-replay " + Example("tv_example.replay"));
    // Compares the whole output, so a value taken from the clock or from an unstable order would
    // show.
    EXPECT_EQ(first.m_Output, second.m_Output);
}

class InputReplayErrors : public ::testing::Test {
protected:
    // A folder of its own: several checkouts may run this suite on one machine at once.
    void SetUp() override { m_File = m_Dir.Path() / "bad.replay"; }

    // Overwrites the same file on each call. The stream is closed at the end of its statement, so
    // the command finds the full text.
    Result Play(const std::string& text) {
        std::ofstream(m_File) << text;
        return RunZanthpool("input-replay '" + m_File.string() + "'");
    }

    zp::test::ScopedTempDir m_Dir;
    std::filesystem::path m_File;
};

TEST_F(InputReplayErrors, BadLinesNameTheirLineAndFail) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"1 touch down 0 1 2\n0 touch down 1 1 1\n", 2, "frames must not go back"},
        {"# comment\n\n1 touch down zero 1 2\n", 3, "finger \"zero\" is not a whole number"},
        {"1 touch down 0 1\n", 1, "touch down takes 3 value(s)"},
        {"1 touch down 0 1 nan\n", 1, "\"nan\" is not a number"},
        {"1 printer jam\n", 1, "unknown device \"printer\""},
        {"1 keyboard down enter\n", 1, "keyboard is not added"},
        {"0 keyboard add -numpad*\n1 keyboard down numpad5\n", 2, "keyboard has no button \"numpad5\""},
        {"0 gamepad add\n1 gamepad down buttonUp\n", 2, "gamepad has no button \"buttonUp\""},
        {"3 run screen 10 10\n", 1, "run screen belongs to frame 0"},
        {"0 touch down 0 1 1\n", 1, "needs a frame from 1"},
        {"0 scene touchcamera Missing 1\n", 1, "no camera \"Missing\""},
        {"0 scene button Missing\n", 1, "no collider \"Missing\""},
        {"0 scene box A 40 0 0 0 1 1 1\n", 1, "layer \"40\" is not 0 to 31"},
        {"0 run poll eJump\n", 1, "\"eJump\" is not a logical button"},
        {"-1 run end\n", 1, "is not a whole number from 0"},
        {"2 mouse\n", 1, "a line needs FRAME DEVICE EVENT"},
    };
    for (const Case& c : cases) {
        Result result = Play(c.text);
        EXPECT_EQ(result.m_ExitCode, 2) << c.text;
        std::string where = ":" + std::to_string(c.line) + ": ";
        EXPECT_NE(result.m_Output.find(where), std::string::npos) << c.text << " -> " << result.m_Output;
        EXPECT_NE(result.m_Output.find(c.message), std::string::npos) << c.text << " -> " << result.m_Output;
        EXPECT_EQ(result.m_Output.find("time="), std::string::npos) << "nothing runs";
    }
}

TEST_F(InputReplayErrors, MissingFileAndHelp) {
    Result missing = RunZanthpool("input-replay /nonexistent/file.replay");
    // A file that cannot be read gives 1, unlike the 2 for a file with a bad line.
    EXPECT_EQ(missing.m_ExitCode, 1);
    EXPECT_NE(missing.m_Output.find("cannot read"), std::string::npos);
    Result help = RunZanthpool("input-replay --help");
    EXPECT_EQ(help.m_ExitCode, 0);
    EXPECT_NE(help.m_Output.find("FRAME DEVICE EVENT [VALUES...]"), std::string::npos) << help.m_Output;
    EXPECT_NE(help.m_Output.find("scene box NAME LAYER"), std::string::npos);
}

}  // namespace
