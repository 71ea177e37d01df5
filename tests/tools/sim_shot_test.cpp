// `zanthpool sim shot`: the JSON lines it prints, determinism across runs and tick sizes, exact frame
// counts, pots, ball contacts, layouts and the shipped racks, repeated runs, the rest table, and clear
// errors for bad arguments.
#include "tools/ToolRunner.h"

#include "platform/codec/Fnv1a.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Simulates single shots through the command line and checks the printed lines down to the bits of
// the final state. RunSimShot splits the output into lines: a trace gives one per frame, and the
// summary follows. Summary parses the last line, and HashOfRecords works out the hash again from
// the printed values. Many tests compare two summaries, since a shot must end the same whatever
// the tick, the repeat count or the spelling of its numbers. LayoutFile and ShippedLayout supply
// ball lists, the first written for the test and the second taken from the source tree.
struct ToolResult {
    int exitCode = -1;
    std::vector<std::string> lines;
    std::string errors;
};

// Lines are stored without their newline, so the size of the list is the number of lines printed,
// which the trace and refusal tests count.
ToolResult RunSimShot(const std::string& arguments) {
    const zp::testtool::ToolResult run = zp::testtool::RunZanthpool("sim shot " + arguments);
    ToolResult result;
    result.exitCode = run.m_ExitCode;
    std::stringstream out(run.m_Stdout);
    for (std::string line; std::getline(out, line);) {
        result.lines.push_back(line);
    }
    result.errors = run.m_Stderr;
    return result;
}

// Takes the last line, so it does not suit a run with --table, where the summary comes first and
// the rows after it. Missing output gives a null value and a recorded failure.
nlohmann::json Summary(const ToolResult& result) {
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    if (result.lines.empty()) {
        ADD_FAILURE() << "no output";
        return {};
    }
    const nlohmann::json last = nlohmann::json::parse(result.lines.back());
    EXPECT_TRUE(last.contains("summary"));
    return last["summary"];
}

// The hash of the final records, computed here from the printed values.
std::string HashOfRecords(const nlohmann::json& balls) {
    // The hash depends on the order of its input, so balls, keys and components have to be added
    // in the order the program uses: position, velocity and spin, then the two flags as one byte
    // each.
    std::uint64_t hash = zp::Fnv1a::d_OffsetBasis;
    for (const auto& ball : balls) {
        for (const char* key : {"pos", "vel", "spin"}) {
            for (const auto& component : ball[key]) {
                // The value is read back as a float because the hash is over float bits; the
                // printed digits must be enough to restore the same float.
                hash = zp::Fnv1a::AddFloat(hash, component.get<float>());
            }
        }
        hash = zp::Fnv1a::AddByte(hash, ball["active"].get<bool>() ? 1 : 0);
        hash = zp::Fnv1a::AddByte(hash, ball["asleep"].get<bool>() ? 1 : 0);
    }
    return zp::Fnv1a::ToText(hash);
}

// The cue ball starts at z = 2 and is pushed towards negative z, where the head cushion is. With
// no other ball in the way, the cushion is what turns it back.
const char* const d_UpTheTable = "--ball CueBall:0:2 --force 0,0,-0.05";

TEST(SimShotTest, RollsUpTheTableOffTheHeadCushionAndBackToRest) {
    const ToolResult result = RunSimShot(std::string(d_UpTheTable) + " --trace");
    const nlohmann::json summary = Summary(result);
    const int frames = summary["frames"].get<int>();
    ASSERT_GT(frames, 100);
    // One line per frame and the summary: a run of 500 frames prints 501 lines. The loop below
    // relies on this count when it indexes the lines.
    ASSERT_EQ(result.lines.size(), static_cast<std::size_t>(frames) + 1);

    // Starts beyond the table's end at 4.5, so the first frame replaces it.
    float nearestHead = 10.0f;
    int frameAtHead = 0;
    for (int i = 0; i < frames; ++i) {
        const nlohmann::json line = nlohmann::json::parse(result.lines[static_cast<std::size_t>(i)]);
        // Frames are numbered from 1 while the lines are indexed from 0.
        ASSERT_EQ(line["frame"].get<int>(), i + 1);
        ASSERT_EQ(line["balls"].size(), 1u);
        const float z = line["balls"][0]["pos"][2].get<float>();
        if (z < nearestHead) {
            nearestHead = z;
            frameAtHead = i + 1;
        }
    }
    // It reached the head cushion (a radius short of its line) and came back well down the table.
    EXPECT_LT(nearestHead, -4.3f);
    // The cushion line is at -4.5 and a ball's radius is 0.09375, half of 0.1875, so the centre
    // can come no nearer than -4.40625. The small allowance is for float rounding.
    EXPECT_GE(nearestHead, -4.40625f - 1e-4f);
    // The ball is slower on the way back, so the turn falls in the first half of the run.
    EXPECT_LT(frameAtHead, frames / 2);

    EXPECT_EQ(summary["potted"].size(), 0u);
    EXPECT_GE(summary["events"]["cushion"].get<int>(), 1);
    EXPECT_EQ(summary["events"]["pocket"].get<int>(), 0);
    EXPECT_EQ(summary["events"]["ball_ball"].get<int>(), 0);
    const nlohmann::json& ball = summary["final"][0];
    EXPECT_EQ(ball["name"], "CueBall");
    EXPECT_TRUE(ball["asleep"].get<bool>());
    EXPECT_TRUE(ball["active"].get<bool>());
    EXPECT_EQ(ball["vel"], nlohmann::json::parse("[0,0,0]"));
    // The height of a resting ball's centre, compared exactly: the ball must not have sunk or
    // lifted.
    EXPECT_EQ(ball["pos"][1].get<float>(), 2.71975f);
    EXPECT_GT(ball["pos"][2].get<float>(), -4.3f);
    // The last trace line shows the final state.
    EXPECT_EQ(nlohmann::json::parse(result.lines[static_cast<std::size_t>(frames) - 1])["balls"],
              summary["final"]);
    // The printed hash is the one of the printed (round-tripping) values.
    EXPECT_EQ(summary["hash"].get<std::string>(), HashOfRecords(summary["final"]));
}

TEST(SimShotTest, TheSameShotGivesTheSameBitsHoweverTheTimeIsSplit) {
    const ToolResult reference = RunSimShot(d_UpTheTable);
    const nlohmann::json expected = Summary(reference);
    // Here the printed text itself is compared, so two runs of the same command must agree to the
    // last digit.
    EXPECT_EQ(RunSimShot(d_UpTheTable).lines, reference.lines);
    // A frame lasts about 1/240 second, so these ticks hold about 4, 20, 120 and half a frame.
    // With the last one, some ticks pass without a frame being run, and the leftover time has to
    // be carried on.
    for (const char* tick : {"0.0166667", "0.0833333", "0.5", "0.0021"}) {
        SCOPED_TRACE(tick);
        const nlohmann::json summary = Summary(RunSimShot(std::string(d_UpTheTable) + " --tick " + tick));
        EXPECT_EQ(summary["hash"], expected["hash"]);
        EXPECT_EQ(summary["final"], expected["final"]);
        EXPECT_EQ(summary["frames"], expected["frames"]);
        EXPECT_EQ(summary["events"], expected["events"]);
    }
}

// With --frames the count is fixed, whether the balls come to rest earlier or later. Without it,
// the other tests take the number of frames from the summary.
TEST(SimShotTest, FramesRunsExactlyThatManyFrames) {
    struct Case {
        const char* arguments;
        int frames;
    };
    const Case cases[] = {
        {"--frames 10 --trace", 10},
        {"--frames 5 --tick 0.0166667 --trace", 5},  // the second tick runs one of its four frames
        {"--frames 3000 --tick 0.5 --trace", 3000},  // past the rest: the frames still run
        {"--frames 0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolResult result = RunSimShot(std::string(d_UpTheTable) + " " + c.arguments);
        EXPECT_EQ(Summary(result)["frames"].get<int>(), c.frames);
        // The expected number of lines follows from the arguments: 10 traced frames give 11 lines,
        // and an untraced run gives the summary alone. Zero frames still print a summary.
        const bool traced = std::strstr(c.arguments, "--trace") != nullptr;
        EXPECT_EQ(result.lines.size(), traced ? static_cast<std::size_t>(c.frames) + 1 : 1u);
    }
}

TEST(SimShotTest, ABallStruckIntoACornerPocketIsPotted) {
    // From (1.2, 3.45) straight at the foot-right pocket's centre (2.25, 4.5).
    const nlohmann::json summary =
        Summary(RunSimShot("--ball CueBall:1.2:3.45 --force 0.0212132,0,0.0212132"));
    EXPECT_EQ(summary["potted"], nlohmann::json::parse(R"(["CueBall"])"));
    // One event for one pot: a ball that has dropped must not be counted again in later frames.
    EXPECT_EQ(summary["events"]["pocket"].get<int>(), 1);
    // A potted ball stays in the final list but is no longer active, so code that reads the list
    // has to check the flag.
    EXPECT_FALSE(summary["final"][0]["active"].get<bool>());
}

TEST(SimShotTest, TheCueBallStrikesAnObjectBall) {
    // The force goes to the cue ball wherever it is in the list.
    const nlohmann::json summary =
        Summary(RunSimShot("--ball OneBall:0:1 --ball CueBall:0:0 --force 0,0,0.05 --at 0,2.71975,0"));
    // The strike point given with --at is the cue ball's centre at its resting height, so the push
    // goes straight along the z axis into the 1.
    EXPECT_GE(summary["events"]["ball_ball"].get<int>(), 1);
    ASSERT_EQ(summary["final"].size(), 2u);
    EXPECT_EQ(summary["final"][0]["name"], "OneBall");
    // The 1 is listed first and started at z = 1. Any other value shows that it was moved, while
    // the name check above shows that listing order is kept.
    EXPECT_NE(summary["final"][0]["pos"][2].get<float>(), 1.0f);
}

TEST(SimShotTest, ABallRestingOnACushionLineIsPushedBackOntoTheTable) {
    const nlohmann::json summary = Summary(RunSimShot("--ball CueBall:2.25:2 --force 0,0,0"));
    EXPECT_EQ(summary["events"]["cushion"].get<int>(), 1);
    // The ball starts with its centre on the line at 2.25 and ends one radius inside it: 2.25 -
    // 0.09375 = 2.15625. The force is zero, so the correction alone moves it, and it counts as one
    // cushion event.
    EXPECT_NEAR(summary["final"][0]["pos"][0].get<float>(), 2.15625f, 1e-5f);
    EXPECT_TRUE(summary["final"][0]["asleep"].get<bool>());
}

TEST(SimShotTest, BadArgumentsFailWithAClearMessage) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    // Several rows guard number parsing: trailing letters, fractions where a count is needed, a
    // sign before a count, a doubled sign and the word nan are refused. The tick has a lower limit
    // as well, since 1e-9 is above zero and still refused.
    const Case cases[] = {
        {"--force 0,0,-0.05", "at least one ball"},
        {"--ball EightBalls:0:0", "unknown ball name"},
        {"--ball CueBall:0", "NAME:X:Z"},
        {"--ball CueBall:0:0 --repeat 0", "--repeat"},
        {"--ball CueBall:0:0 --repeat two", "--repeat"},
        {"--ball CueBall:0:0 --layout /nonexistent/layout.txt", "cannot read"},
        {"--ball CueBall:zero:0", "not two finite numbers"},
        {"--ball CueBall:0:0 --ball CueBall:1:1", "given twice"},
        {"--ball CueBall:0:0 --force 1,2", "three comma-separated numbers"},
        {"--ball CueBall:0:0 --force nan,0,0", "not a finite number"},
        {"--ball CueBall:0:0 --at 0,0,0", "--at needs --force"},
        {"--ball CueBall:0:0 --tick 0", "--tick"},
        {"--ball CueBall:0:0 --tick 1e-9", "--tick"},
        {"--ball CueBall:0:0 --frames -3", "--frames"},
        {"--ball CueBall:0:0 --frames 2.5", "--frames"},
        {"--ball CueBall:0:0 --frames +3", "--frames"},
        {"--ball CueBall:0:0 --repeat 2x", "--repeat"},
        {"--ball CueBall:0:0 --force 0,+-1,0", "not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolResult result = RunSimShot(c.arguments);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        // A refused call prints nothing on standard output, so no ball was simulated before the
        // arguments were checked.
        EXPECT_TRUE(result.lines.empty());
    }
}

// Coordinates and forces accept the plus that --frames refuses in the test above. Equal hashes
// show that the sign changes nothing in the parsed value.
TEST(SimShotTest, CoordinatesAndForcesMayCarryALeadingPlus) {
    const nlohmann::json plus = Summary(RunSimShot("--ball CueBall:+0:+2 --force +0,+0,-0.05"));
    const nlohmann::json bare = Summary(RunSimShot(d_UpTheTable));
    EXPECT_EQ(plus["hash"], bare["hash"]);
}

// A layout file in the test's temporary directory, removed with the object.
class LayoutFile {
public:
    explicit LayoutFile(const std::string& text) {
        // The counter gives a second object in the same process its own file, and the process id
        // keeps apart test programs that run side by side.
        static int files = 0;
        m_Path = testing::TempDir() + "layout_" + std::to_string(::getpid()) + "_" + std::to_string(++files) +
                 ".txt";
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // path is handed to the command.
        std::ofstream(m_Path) << text;
    }
    ~LayoutFile() { std::remove(m_Path.c_str()); }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

// Returned with its quotes, so it goes into the arguments as it is; LayoutFile::Path has none, and
// its callers add them.
std::string ShippedLayout(const char* name) {
    return std::string("'") + ZP_SOURCE_DIR + "/data/layouts/" + name + "'";
}

std::vector<std::string> Names(const nlohmann::json& balls) {
    std::vector<std::string> names;
    for (const auto& ball : balls) {
        names.push_back(ball["name"].get<std::string>());
    }
    return names;
}

// The break as a match plays it: the scripted velocities at the first contact spread the rack,
// each seed its own way and the same seed alike; a run that never reaches a ball keeps it.
TEST(SimShotScriptedBreakTest, TheRackBreaksByTheScriptAndTheSeed) {
    // The text ends in a space so that further options can be appended directly.
    const std::string rack = "--layout '" + std::string(ZP_SOURCE_DIR) +
                             "/data/layouts/rack-9ball.txt' --ball CueBall:1.8:-3.375 --force -0.0242,0,0.07099 ";
    const nlohmann::json plain = Summary(RunSimShot(rack));
    const nlohmann::json first = Summary(RunSimShot(rack + "--scripted-break 9Ball --break-seed 1,2"));
    const nlohmann::json again = Summary(RunSimShot(rack + "--scripted-break 9Ball --break-seed 1,2"));
    const nlohmann::json other = Summary(RunSimShot(rack + "--scripted-break 9Ball --break-seed 3,4"));
    // The field is absent without the option, and false when the option was given but no ball was
    // reached, so the two cases can be told apart.
    EXPECT_FALSE(plain.contains("scripted_break"));
    EXPECT_EQ(first["scripted_break"], true);
    EXPECT_EQ(first["hash"], again["hash"]);
    EXPECT_NE(first["hash"], plain["hash"]);
    EXPECT_NE(first["hash"], other["hash"]);
    const nlohmann::json missed =
        Summary(RunSimShot("--ball CueBall:0:0 --ball OneBall:1:1 --force 0,0,0.01 --scripted-break 8Ball"));
    // The 1 is a full unit to the side of the cue ball's path, so there is no first contact to
    // start the script. No break seed is given here, which shows that it is optional.
    EXPECT_EQ(missed["scripted_break"], false);
}

TEST(SimShotScriptedBreakTest, BadArgumentsFailWithAClearMessage) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    // The three faults are a seed without a script, an unknown game and a seed with one number
    // where two are needed.
    const Case cases[] = {
        {"--ball CueBall:0:0 --break-seed 1,2", "--break-seed needs --scripted-break"},
        {"--ball CueBall:0:0 --scripted-break Snooker", "unknown game \"Snooker\""},
        {"--ball CueBall:0:0 --scripted-break 9Ball --break-seed 1", "--break-seed expects two unsigned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolResult result = RunSimShot(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    }
}

TEST(SimShotLayoutTest, LayoutBallsComeFirstInFileOrderThenTheBallOptions) {
    // The text mixes what a file may hold: a comment line, an empty line, a comment after a ball,
    // a Windows line ending, leading spaces and a ball that is commented out. Two balls must be
    // left.
    const LayoutFile layout(
        "# two object balls\n"
        "\n"
        "NineBall:0.5:1   # right of the spot\r\n"
        "   OneBall:-0.5:1.25\n"
        "#CueBall:0:0\n");
    const nlohmann::json summary =
        Summary(RunSimShot("--layout '" + layout.Path() + "' --ball CueBall:0:-1 --frames 1"));
    // The cue ball comes from the option and so stands last; the commented-out one in the file
    // must not count as a repeat.
    EXPECT_EQ(Names(summary["final"]), (std::vector<std::string>{"NineBall", "OneBall", "CueBall"}));
    EXPECT_EQ(summary["final"][1]["pos"][0].get<float>(), -0.5f);
    EXPECT_EQ(summary["final"][1]["pos"][2].get<float>(), 1.25f);
}

TEST(SimShotLayoutTest, ABadLineIsAnErrorNamingTheLine) {
    struct Case {
        const char* text;
        const char* extraArguments;
        const char* message;
    };
    const Case cases[] = {
        {"OneBall:0:1\nTwoBall:0\n", "", ":2: expects NAME:X:Z"},
        {"\n\nSixBalls:0:1\n", "", ":3: unknown ball name \"SixBalls\""},
        {"OneBall:0:one\n", "", ":1: the position"},
        {"OneBall:0:1:2\n", "", ":1: expects NAME:X:Z"},
        {"OneBall:0:1\n", "--ball OneBall:1:1", "OneBall is given twice"},
        {"# nothing but a comment\n", "", "at least one ball"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LayoutFile layout(c.text);
        const ToolResult result = RunSimShot("--layout '" + layout.Path() + "' " + c.extraArguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        // True when the message starts with a colon, because strchr then finds it at the first
        // character. For such a message the file's path must stand directly before it, as in
        // path:2: and the reason. A message with no colon gives null and skips the check.
        if (std::strchr(c.message, ':') == c.message) {
            EXPECT_NE(result.errors.find(layout.Path() + c.message), std::string::npos) << result.errors;
        }
        EXPECT_TRUE(result.lines.empty());
    }
}

TEST(SimShotLayoutTest, SixteenBallsFitButNotSeventeen) {
    const ToolResult full =
        RunSimShot("--layout " + ShippedLayout("rack-8ball.txt") + " --ball CueBall:0:-3 --frames 1");
    // Fifteen balls of the rack and the cue ball from the option make the sixteen.
    EXPECT_EQ(Summary(full)["final"].size(), 16u);
    // The seventeenth cannot be named without repeating one, so a repeat is what is refused.
    const ToolResult twice = RunSimShot("--layout " + ShippedLayout("rack-8ball.txt") +
                                        " --ball CueBall:0:-3 --ball OneBall:1:-3");
    EXPECT_EQ(twice.exitCode, 2);
    EXPECT_NE(twice.errors.find("given twice"), std::string::npos);
}

TEST(SimShotLayoutTest, ShippedRacksSitOnTheFootSpotWithoutTouching) {
    struct Case {
        const char* file;
        std::size_t balls;
        const char* onFootSpot;
    };
    const Case cases[] = {
        {"rack-8ball.txt", 15, "EightBall"},
        {"rack-9ball.txt", 9, "NineBall"},
        {"rack-10ball.txt", 10, "OneBall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // One frame is enough: a rack whose balls touched or overlapped would show a ball contact
        // at once, or a ball that is awake.
        const nlohmann::json summary =
            Summary(RunSimShot("--layout " + ShippedLayout(c.file) + " --frames 1"));
        const nlohmann::json& balls = summary["final"];
        ASSERT_EQ(balls.size(), c.balls);
        bool footSpotFound = false;
        for (std::size_t i = 0; i < balls.size(); ++i) {
            const float x = balls[i]["pos"][0].get<float>();
            const float z = balls[i]["pos"][2].get<float>();
            // Within the rack's triangle at the foot end.
            EXPECT_GT(z, 1.8f);
            EXPECT_LT(z, 2.8f);
            EXPECT_LT(std::fabs(x), 0.4f);
            if (balls[i]["name"] == c.onFootSpot) {
                // Compared exactly, since the foot spot at (0, 2.25) can be written without
                // rounding. The flag is needed because the ball may stand anywhere in the list.
                footSpotFound = x == 0.0f && z == 2.25f;
            }
            // Stopping at i compares a pair once and keeps a ball from being measured against
            // itself.
            for (std::size_t j = 0; j < i; ++j) {
                const float dx = x - balls[j]["pos"][0].get<float>();
                const float dz = z - balls[j]["pos"][2].get<float>();
                // Two balls touch when their centres are 0.1875 apart, twice the radius. Squares
                // are compared, which needs no root.
                EXPECT_GT(dx * dx + dz * dz, 0.1875f * 0.1875f) << i << " and " << j;
            }
            EXPECT_TRUE(balls[i]["asleep"].get<bool>());
        }
        EXPECT_TRUE(footSpotFound) << c.onFootSpot;
        EXPECT_EQ(summary["events"]["ball_ball"].get<int>(), 0);
    }
}

TEST(SimShotLayoutTest, TheNineBallBreakSpreadsTheRack) {
    const std::string rack = ShippedLayout("rack-9ball.txt");
    // Zero frames give the starting positions in the same format as a finished run, without a
    // second reader for layout files.
    const nlohmann::json before = Summary(RunSimShot("--layout " + rack + " --frames 0"));
    const nlohmann::json summary =
        Summary(RunSimShot("--layout " + rack + " --ball CueBall:0:-3.375 --force 0,0,0.07"));
    EXPECT_GT(summary["events"]["ball_ball"].get<int>(), 10);
    int moved = 0;
    // The loop runs over the nine racked balls. The cue ball is an option and comes after the
    // layout's balls, so an index means the same ball in both lists.
    for (std::size_t i = 0; i < before["final"].size(); ++i) {
        const float dx =
            summary["final"][i]["pos"][0].get<float>() - before["final"][i]["pos"][0].get<float>();
        const float dz =
            summary["final"][i]["pos"][2].get<float>() - before["final"][i]["pos"][2].get<float>();
        // A ball counts as moved when it ended more than 0.25 from its start, which is more than
        // its own width of 0.1875, so a slight nudge does not count.
        moved += dx * dx + dz * dz > 0.25f * 0.25f ? 1 : 0;
    }
    EXPECT_GE(moved, 6);
    for (const auto& ball : summary["final"]) {
        // The run must go on until the table is still: a ball is either asleep or potted and out
        // of play.
        EXPECT_TRUE(ball["asleep"].get<bool>() || !ball["active"].get<bool>()) << ball["name"];
    }
}

TEST(SimShotRepeatTest, EveryRunStartsFromTheSameTableAndEndsAlike) {
    const std::string shot =
        "--layout " + ShippedLayout("rack-10ball.txt") + " --ball CueBall:0.45:-2.25 --force 0,0,0.06";
    const nlohmann::json once = Summary(RunSimShot(shot));
    // The long tick is tried with repeats too, since time left over from one run must not leak
    // into the start of the next.
    for (const char* tick : {"", " --tick 0.5"}) {
        SCOPED_TRACE(tick);
        const ToolResult repeated = RunSimShot(shot + " --repeat 3" + tick);
        // Three runs still give one summary line.
        ASSERT_EQ(repeated.lines.size(), 1u);
        const nlohmann::json summary = Summary(repeated);
        EXPECT_EQ(summary["hash"], once["hash"]);
        EXPECT_EQ(summary["final"], once["final"]);
        EXPECT_EQ(summary["events"], once["events"]);
        EXPECT_EQ(summary["potted"], once["potted"]);
        ASSERT_TRUE(summary.contains("seconds_per_shot"));
        // The time depends on the machine, so it has only wide limits; it is reported for repeated
        // runs and left out of a single one.
        EXPECT_GT(summary["seconds_per_shot"].get<double>(), 0.0);
        EXPECT_LT(summary["seconds_per_shot"].get<double>(), 10.0);
    }
    EXPECT_FALSE(once.contains("seconds_per_shot"));
    // With a trace, only the last run is traced.
    const ToolResult traced = RunSimShot(shot + " --repeat 2 --trace");
    // The trace is as long as that of a single run, not twice as long, because the earlier run
    // prints no frames.
    EXPECT_EQ(traced.lines.size(), static_cast<std::size_t>(once["frames"].get<int>()) + 1);
}

TEST(SimShotTableTest, PrintsWhereEachBallCameToRest) {
    const ToolResult result =
        RunSimShot("--ball OneBall:-1:0 --ball CueBall:1.2:3.45 --force 0.0212132,0,0.0212132 --table");
    // Four lines: the summary, the heading and one row for each of the two balls, in the order
    // they were given. The later indexes rely on this.
    ASSERT_EQ(result.lines.size(), 4u) << result.errors;
    const nlohmann::json summary = nlohmann::json::parse(result.lines[0])["summary"];
    EXPECT_EQ(result.lines[1].rfind("ball ", 0), 0u);
    EXPECT_NE(result.lines[1].find("state"), std::string::npos);
    // Name, x and z are the first three columns, separated by spaces, so stream extraction reads
    // them whatever their width.
    std::istringstream one(result.lines[2]);
    std::string name;
    float x = 0.0f;
    float z = 0.0f;
    one >> name >> x >> z;
    EXPECT_EQ(name, "OneBall");
    // The table's numbers may be rounded for reading, so they are compared with a tolerance. The 1
    // is away from the shot and keeps its starting place.
    EXPECT_NEAR(x, -1.0f, 1e-4f);
    EXPECT_NEAR(z, 0.0f, 1e-4f);
    EXPECT_NE(result.lines[2].find("in play"), std::string::npos);
    // rfind with position 0 tests for a prefix: the match may start at the first character and
    // nowhere later.
    EXPECT_EQ(result.lines[3].rfind("CueBall", 0), 0u);
    EXPECT_NE(result.lines[3].find("potted"), std::string::npos);
    EXPECT_EQ(summary["potted"], nlohmann::json::parse(R"(["CueBall"])"));
}

}  // namespace
