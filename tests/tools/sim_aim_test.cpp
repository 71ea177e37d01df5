// `zanthpool sim aim`: the JSON it prints for the shipped aim layouts (legal balls, best pockets,
// verdicts, the next ball and its dislike), balls placed from the command line, and clear errors.
#include "tools/ToolRunner.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Feeds ball positions to the aim command and checks how it rates the pots open to a seat. Aim
// runs a case that must succeed and parses its one line of JSON; FindBall and BallNames then read
// the report's list of balls, while the next ball to play is read straight from the report.
// RunSimAim keeps standard output and standard error apart, which the refusal test needs: there
// the reason must come on the error stream and the output must stay empty.
struct ToolResult {
    int exitCode = -1;
    std::string out;
    std::string errors;
};

// The quotes are part of the returned text, since it is pasted into a command line where a path
// with spaces would otherwise be split.
std::string Layout(const std::string& name) {
    return std::string("'") + ZP_SOURCE_DIR + "/data/layouts/" + name + "'";
}

ToolResult RunSimAim(const std::string& arguments) {
    const zp::testtool::ToolResult run = zp::testtool::RunZanthpool("sim aim " + arguments);
    return {run.m_ExitCode, run.m_Stdout, run.m_Stderr};
}

// A failure is recorded without stopping the test, and output that cannot be parsed yields a null
// value, so later checks may fail too. The first message is the one to read.
nlohmann::json Aim(const std::string& arguments) {
    const ToolResult result = RunSimAim(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    // The one newline allowed is the one that ends the JSON line; a second would mean that
    // something else was printed.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << "one JSON line";
    try {
        return nlohmann::json::parse(result.out);
    } catch (const nlohmann::json::exception& e) {
        ADD_FAILURE() << e.what() << ": " << result.out;
        return {};
    }
}

// The pointer leads into the caller's report and is good for as long as that object lives, so a
// temporary must not be passed. Null means the report does not rate the ball. The report must hold
// the list, since reading a missing key of a const JSON object is undefined.
const nlohmann::json* FindBall(const nlohmann::json& report, const std::string& name) {
    for (const auto& ball : report["balls"]) {
        if (ball["ball"] == name) {
            return &ball;
        }
    }
    return nullptr;
}

// Keeps the report's order, so comparing the result with a vector checks the order as well as the
// members.
std::vector<std::string> BallNames(const nlohmann::json& report) {
    std::vector<std::string> names;
    for (const auto& ball : report["balls"]) {
        names.push_back(ball["ball"]);
    }
    return names;
}

TEST(SimAim, OpenEightBallTableForTheComputer) {
    const nlohmann::json r =
        Aim("--layout " + Layout("aim-8ball-open.txt") + " --game 8Ball --seat cpu --rank 5");
    EXPECT_EQ(r["game"], "8Ball");
    EXPECT_EQ(r["seat"], "cpu");
    EXPECT_EQ(r["rank"], 5);
    // Every ball but the 8, in number order.
    EXPECT_EQ(BallNames(r), (std::vector<std::string>{"OneBall", "TwoBall", "ThreeBall", "TenBall",
                                                      "TwelveBall", "FifteenBall"}));
    const nlohmann::json* two = FindBall(r, "TwoBall");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ((*two)["pocket"], "eMiddleRight");
    EXPECT_EQ((*two)["verdict"], "eSuccess");
    const nlohmann::json* three = FindBall(r, "ThreeBall");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ((*three)["verdict"], "eFullBallSnookerOnObjectBall");
    EXPECT_GE((*three)["difficulty"].get<float>(), 10.0f);
    EXPECT_EQ((*three)["in_the_way"], nlohmann::json::array({"TenBall"}));
    // A rank-5 computer (potting 0.5) has its aiming error above 0.47.
    const nlohmann::json* ten = FindBall(r, "TenBall");
    ASSERT_NE(ten, nullptr);
    EXPECT_GT((*ten)["difficulty"].get<float>(), 0.47f);
    EXPECT_EQ((*ten)["verdict"], "eSuccessWithAimingErrorForAI");
    // The next ball is the straight pot; a near-straight shot adds 0.4 to its dislike.
    EXPECT_EQ(r["next"]["ball"], "TwoBall");
    // The expected value is built from the report's own difficulty: 0.1, for instance, would give
    // a dislike of 0.5. The tolerance covers rounding in the float addition.
    EXPECT_NEAR(r["next"]["dislike"].get<float>(), (*two)["difficulty"].get<float>() + 0.4f, 1e-5f);
}

TEST(SimAim, AHumanOnStripesNeedsChalkWhereTheComputerHasItsAimingError) {
    const nlohmann::json r = Aim("--layout " + Layout("aim-8ball-open.txt") +
                                 " --game 8Ball --seat human --rank 0 --group stripes");
    // The group drops the 1, 2 and 3 from the six balls of the test above and keeps the order of
    // the others.
    EXPECT_EQ(BallNames(r), (std::vector<std::string>{"TenBall", "TwelveBall", "FifteenBall"}));
    EXPECT_EQ((*FindBall(r, "TenBall"))["verdict"], "eSuccessRequiresChalk");
    // The 2, which the computer chose on this layout, is a spot and not on this list, so the
    // choice falls on another ball.
    EXPECT_EQ(r["next"]["ball"], "TwelveBall");
}

TEST(SimAim, NineBallRatesOnlyTheLowestBall) {
    const nlohmann::json r = Aim("--layout " + Layout("aim-9ball.txt") + " --game 9Ball --seat cpu --rank 9");
    EXPECT_EQ(BallNames(r), std::vector<std::string>{"ThreeBall"});
    EXPECT_EQ(r["balls"][0]["verdict"], "eFullBallSnookerOnObjectBall");
    // Being snookered does not take the ball out of the choice: it is the one ball rated, so it
    // stays the next to play.
    EXPECT_EQ(r["next"]["ball"], "ThreeBall");
}

TEST(SimAim, CueBallInTheJaws) {
    const nlohmann::json r =
        Aim("--layout " + Layout("aim-jaws.txt") + " --game 8Ball --seat human --rank 0");
    // This run names no cue ball and the command refuses a table without one, so the layout has to
    // bring its own.
    EXPECT_EQ(r["balls"][0]["verdict"], "eJawSnookeredOnObjectBall");
    // Moved out of the mouth, the same pot is open.
    const nlohmann::json moved = Aim("--layout " + Layout("aim-jaws.txt") +
                                     " --ball CueBall:1.9:0.15 --game 8Ball --seat human --rank 0");
    // Here --ball replaces the layout's cue ball and is not refused as a repeat, unlike two lines
    // with the same name inside one layout file.
    EXPECT_NE(moved["balls"][0]["verdict"], "eJawSnookeredOnObjectBall");
}

TEST(SimAim, TheBreakAimsAtTheFrontOfTheRack) {
    const nlohmann::json r = Aim("--layout " + Layout("rack-8ball.txt") +
                                 " --ball CueBall:0:-2.25 --game 8Ball --seat cpu --rank 3 --break");
    EXPECT_EQ(r["next"]["ball"], "TwoBall");
}

// Cue ball, 1 and 2 stand on the line z = 0 at x 0.5, 1.5 and 1.95, so the 2 blocks the 1's way to
// the middle pocket on the right.
TEST(SimAim, BallsFromTheCommandLineAlone) {
    const nlohmann::json r = Aim(
        "--ball CueBall:0.5:0 --ball OneBall:1.5:0 --ball TwoBall:1.95:0 --game 8Ball --seat human --rank 0");
    const nlohmann::json* one = FindBall(r, "OneBall");
    ASSERT_NE(one, nullptr);
    // Every other pocket needs a cut past 90 degrees, so the blocked middle pocket is still the best.
    EXPECT_EQ((*one)["pocket"], "eMiddleRight");
    EXPECT_EQ((*one)["verdict"], "eBallBetweenObjectBallAndPocket");
    // 5 is exact in binary, so plain equality holds after the trip through text.
    EXPECT_EQ((*one)["difficulty"], 5.0f);
    EXPECT_EQ((*one)["in_the_way"], nlohmann::json::array({"TwoBall"}));
    const nlohmann::json empty = Aim("--ball CueBall:0:0 --game 8Ball --seat human --rank 0");
    // A lone cue ball is valid input: the command succeeds with an empty list, and the next ball
    // is marked by handle -2 and a null name.
    EXPECT_TRUE(empty["balls"].empty());
    EXPECT_EQ(empty["next"]["handle"], -2);
    EXPECT_TRUE(empty["next"]["ball"].is_null());
}

TEST(SimAim, BadArgumentsAreRefusedWithAReason) {
    const std::string dir = testing::TempDir();
    const std::string badLine = dir + "sim_aim_bad_line.txt";
    std::ofstream(badLine) << "# comment\nCueBall:0:0 # the cue ball\n\nOneBall:1:x\n";
    const std::string twice = dir + "sim_aim_twice.txt";
    std::ofstream(twice) << "CueBall:0:0\nCueBall:1:0\n";
    struct Case {
        std::string arguments;
        std::string message;
    };
    // A valid ending for the cases whose fault lies elsewhere, so that the message can come from
    // the one bad argument.
    const std::string game = " --game 8Ball --seat cpu --rank 5";
    const std::vector<Case> cases = {
        {"--ball OneBall:1:1" + game, "needs a CueBall"},
        {"--ball CueBall:0:0 --game Snooker --seat cpu --rank 5", "--game expects"},
        {"--ball CueBall:0:0 --game 8Ball --seat robot --rank 5", "--seat expects"},
        {"--ball CueBall:0:0 --game 8Ball --seat cpu --rank 12", "--rank expects"},
        {"--ball CueBall:0:0" + game + " --group solids", "--group expects"},
        {"--ball PinkBall:0:0" + game, "unknown ball name"},
        {"--ball CueBall:0:nan" + game, "not two finite numbers"},
        {"--layout '" + dir + "no_such_layout.txt'" + game, "cannot read"},
        {"--layout '" + badLine + "'" + game, "sim_aim_bad_line.txt:4"},
        {"--layout '" + twice + "'" + game, "given twice"},
    };
    for (const Case& c : cases) {
        const ToolResult result = RunSimAim(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.arguments;
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << c.arguments << ": " << result.errors;
        // Whoever reads the JSON must not find a partial report from a refused call.
        EXPECT_TRUE(result.out.empty()) << c.arguments;
    }
    std::remove(badLine.c_str());
    std::remove(twice.c_str());
}

}  // namespace
