// `zanthpool sim shot --judge GAME [--break]`: real simulated shots judged as the first shot of a
// fresh frame, the fields added to the summary, and clear errors for bad arguments.
#include "tools/ToolRunner.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Plays single shots built to end in a known way and checks what the referee makes of them. The
// shot constants fix the balls and the force, a test adds the game and perhaps the break flag, and
// Summary returns the object from the last line printed. As one shot is judged under several
// games, a different verdict comes from the rules and not from the motion. Other tests hold the
// judging to its limits: it leaves the simulated result alone, starts from a fresh frame and
// refuses bad arguments before printing output.
struct ToolResult {
    int exitCode = -1;
    std::string out;
    std::string errors;
};

// Output and errors stay apart, so a refused call can be shown to have printed no result.
ToolResult RunSimShot(const std::string& arguments) {
    const zp::testtool::ToolResult run = zp::testtool::RunZanthpool("sim shot " + arguments);
    return {run.m_ExitCode, run.m_Stdout, run.m_Stderr};
}

// The summary is on the last line, so the loop overwrites its variable until the output ends.
// Missing output is reported with the arguments and gives a null value.
nlohmann::json Summary(const std::string& arguments) {
    const ToolResult result = RunSimShot(arguments);
    EXPECT_EQ(result.exitCode, 0) << arguments << "\n" << result.errors;
    std::stringstream lines(result.out);
    std::string last;
    for (std::string line; std::getline(lines, line);) {
        last = line;
    }
    // Parsing an empty text would throw and hide which shot printed nothing.
    if (last.empty()) {
        ADD_FAILURE() << "no output for " << arguments;
        return {};
    }
    return nlohmann::json::parse(last)["summary"];
}

// Shots on the standard table: foot-right pocket at (2.25, 4.5), the head side at negative z.
const std::string d_Scratch = "--ball CueBall:1.2:3.45 --ball OneBall:-1:0 --force 0.0212132,0,0.0212132";
const std::string d_PotTheTwo =
    "--ball CueBall:0.4:2.65 --ball TwoBall:1.4:3.65 --ball TwelveBall:-1.5:-2 --force 0.0212132,0,0.0212132";
// The cue ball drives the 1 into the 8, which drops in the corner; three rail counts in all.
const std::string d_EightByCombination =
    "--ball CueBall:-0.2:2.05 --ball OneBall:0.6:2.85 --ball EightBall:1.4:3.65 --force 0.03,0,0.03";
// The cue ball meets the 1 head on along the z axis, too gently for a ball to reach a rail
// afterwards.
const std::string d_SoftTouch = "--ball CueBall:0:0 --ball OneBall:0:1 --force 0,0,0.004";
// The 9 stands on the cue ball's path along the z axis; the 1 is a full unit to the side, so the 9
// is hit first.
const std::string d_NineFirst = "--ball CueBall:0:0 --ball OneBall:-1:2 --ball NineBall:0:1 --force 0,0,0.01";
// No other ball is on the table, so this shot ends without a contact.
const std::string d_CueAlone = "--ball CueBall:0:0 --force 0,0,0.002";

TEST(SimJudgeTest, ShotsJudgedPerGameType) {
    struct Case {
        const char* name;
        std::string shot;
        const char* game;
        bool breakShot;
        const char* judgement;
        bool cueballNeedsSpotting;
        bool winningBallNeedsRespotting;
    };
    // The rows are best read by shot. The combination that pots the 8 wins an 8Ball frame on the
    // break, is illegal after the break, and in a 9Ball break fails for want of balls driven to
    // the rails. Hitting the 9 first is a wrong ball in 9Ball, while on an open 8Ball table the
    // fault is the missing cushion.
    const Case cases[] = {
        {"scratch", d_Scratch, "8Ball", false, "eCueBallPotted", true, false},
        {"scratch", d_Scratch, "10Ball", false, "eCueBallPotted", true, false},
        {"spot potted on an open table", d_PotTheTwo, "8Ball", false, "eBallGroupsAllocated_SpotsInPlay",
         false, false},
        {"spot potted on an open table", d_PotTheTwo, "8BallUPA", false, "eBallGroupsAllocated_SpotsInPlay",
         false, false},
        {"the 2 is the ball on", d_PotTheTwo, "9Ball", false, "eNothing", false, false},
        {"8 on the break", d_EightByCombination, "8Ball", true, "eFrameWon", false, true},
        {"8 on the break", d_EightByCombination, "Battle", true, "eFrameWon", false, true},
        {"three rails on the break", d_EightByCombination, "9Ball", true, "eNotEnoughBallsDrivenToTheRails",
         false, false},
        {"8 potted illegally after the break", d_EightByCombination, "8Ball", false,
         "eEightBallPottedIllegally", false, true},
        {"no rail after contact", d_SoftTouch, "9Ball", false, "eNoCushionAfterContact", false, false},
        {"no rail on the break", d_SoftTouch, "10Ball", true, "eNotEnoughBallsDrivenToTheRails", false,
         false},
        {"nine first", d_NineFirst, "9Ball", false, "eHitWrongBall", false, false},
        {"nine first on an open table", d_NineFirst, "8Ball", false, "eNoCushionAfterContact", false, false},
        {"nothing hit", d_CueAlone, "8Ball", false, "eNoBallHit", false, false},
        {"nothing hit on the break", d_CueAlone, "9Ball", true, "eMissedPackOnBreak", false, false},
    };
    for (const Case& c : cases) {
        const std::string arguments = c.shot + " --judge " + c.game + (c.breakShot ? " --break" : "");
        const nlohmann::json summary = Summary(arguments);
        EXPECT_EQ(summary.value("judgement", ""), c.judgement) << c.name << ": " << arguments;
        // The default is the opposite of what is expected, so a summary without the field fails
        // instead of passing by chance. With an expected true, a missing key reads as false.
        EXPECT_EQ(summary.value("cueball_needs_spotting", !c.cueballNeedsSpotting), c.cueballNeedsSpotting)
            << c.name << ": " << arguments;
        EXPECT_EQ(summary.value("winning_ball_needs_respotting", !c.winningBallNeedsRespotting),
                  c.winningBallNeedsRespotting)
            << c.name << ": " << arguments;
    }
}

TEST(SimJudgeTest, SummaryCarriesTheGroupsAndTheSixteenValues) {
    const nlohmann::json summary = Summary(d_PotTheTwo + " --judge 8Ball");
    ASSERT_EQ(summary["potted"], nlohmann::json::array({"TwoBall"}));
    // Potting the 2 on an open table gives spots to one side and stripes to the other; the order
    // of the two entries is part of the check.
    EXPECT_EQ(summary["groups"], nlohmann::json::array({"eSpots", "eStripes"}));
    EXPECT_TRUE(summary["foul_reason"].is_null());
    const nlohmann::json& values = summary["referee_values"];
    // The size is settled first because indexing a const JSON array past its end is undefined.
    ASSERT_EQ(values.size(), 16u);
    // One cue-ball contact, no object-ball contact, no cushion before it, and rail counts from the
    // pocket's walls and the drop; then a legal spot potted.
    EXPECT_EQ(values[0], "1");
    // Numbers and flags alike are printed as text, so the comparisons are with "0" and "True", not
    // with JSON numbers and booleans.
    EXPECT_EQ(values[1], "0");
    EXPECT_EQ(values[2], "0");
    // The text has to be converted before it can be compared by size; a plain string comparison
    // would not order numbers.
    EXPECT_GE(std::stoi(values[3].get<std::string>()), 1);
    EXPECT_EQ(values[4], "True");   // ball hit
    EXPECT_EQ(values[9], "True");   // potted this visit
    EXPECT_EQ(values[10], "True");  // spot
    EXPECT_EQ(values[11], "False");
    EXPECT_EQ(values[15], "True");  // legal first ball

    const nlohmann::json scratch = Summary(d_Scratch + " --judge 9Ball");
    EXPECT_EQ(scratch["foul_reason"], "Cue ball Scratched");
    EXPECT_EQ(scratch["referee_values"][14], "True");
    // The scratch allocates nothing, so both sides are still on an open table.
    EXPECT_EQ(scratch["groups"], nlohmann::json::array({"eOpenTable", "eOpenTable"}));
}

TEST(SimJudgeTest, JudgingChangesNothingElse) {
    const nlohmann::json plain = Summary(d_PotTheTwo);
    nlohmann::json judged = Summary(d_PotTheTwo + " --judge 10Ball");
    EXPECT_FALSE(plain.contains("judgement"));
    for (const char* key : {"judgement", "cueball_needs_spotting", "winning_ball_needs_respotting",
                            "foul_reason", "groups", "referee_values"}) {
        EXPECT_TRUE(judged.contains(key)) << key;
        // Once the six judging fields are erased, the whole summaries are compared, so a change in
        // a field this test does not name would show too.
        judged.erase(key);
    }
    EXPECT_EQ(judged, plain);
    // The same in longer ticks: the referee sees the same events.
    const nlohmann::json coarse = Summary(d_PotTheTwo + " --judge 8Ball --tick 0.0833333");
    EXPECT_EQ(coarse["judgement"], "eBallGroupsAllocated_SpotsInPlay");
    // The plain run had the default tick and no judge, so equal hashes show that neither the
    // longer tick nor the judging moved a ball.
    EXPECT_EQ(coarse["hash"], plain["hash"]);
}

// The first shot is d_NineFirst with the cue ball moved to the end of the list, so a referee that
// took the first ball for the cue ball would judge it differently.
TEST(SimJudgeTest, TheCueBallIsFoundByName) {
    // Listed after the object balls: the same judgement as with the cue ball first.
    const nlohmann::json later =
        Summary("--ball OneBall:-1:2 --ball NineBall:0:1 --ball CueBall:0:0 --force 0,0,0.01 --judge 9Ball");
    EXPECT_EQ(later["judgement"], "eHitWrongBall");
    // Without a cue ball there is no shot to judge: refused before the run.
    const ToolResult none = RunSimShot("--ball OneBall:0:1 --force 0,0,0.01 --judge 9Ball");
    EXPECT_EQ(none.exitCode, 2) << none.errors;
    EXPECT_TRUE(none.out.empty()) << none.out;
    EXPECT_NE(none.errors.find("--judge needs a CueBall"), std::string::npos) << none.errors;
}

// Groups carried over between runs would show here: the 2 potted a second time would no longer
// find an open table, and the verdict could not be the allocation again.
TEST(SimJudgeTest, EveryRepeatedRunIsAFreshFrame) {
    const nlohmann::json once = Summary(d_PotTheTwo + " --judge 8Ball");
    const nlohmann::json thrice = Summary(d_PotTheTwo + " --judge 8Ball --repeat 3");
    EXPECT_EQ(thrice["judgement"], once["judgement"]);
    EXPECT_EQ(thrice["groups"], once["groups"]);
    EXPECT_EQ(thrice["referee_values"], once["referee_values"]);
}

TEST(SimJudgeTest, BadArgumentsAreRefused) {
    struct Case {
        std::string arguments;
        const char* message;
    };
    // Game names are matched with their case: 8Ball is accepted above and 8ball is not. The last
    // row has a flag without the option it depends on.
    const Case cases[] = {
        {d_CueAlone + " --judge 8ball", "unknown game \"8ball\""},
        {d_CueAlone + " --judge Snooker", "unknown game"},
        {d_CueAlone + " --break", "--break needs --judge"},
    };
    for (const Case& c : cases) {
        const ToolResult result = RunSimShot(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.arguments;
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << c.arguments << "\n" << result.errors;
        EXPECT_TRUE(result.out.empty()) << c.arguments;
    }
}

}  // namespace
