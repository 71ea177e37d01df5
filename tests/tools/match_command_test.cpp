// `zanthpool match`: the start of a match through the scene flow, its output lines, determinism, and
// refused arguments; and the game scene inside `zanthpool run`'s scene flow, there and back.
#include "tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using zp::testtool::RunZanthpool;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

TEST(MatchCommandTest, BreakIsPlayedToRestAndJudged) {
    const auto result = RunZanthpool("match --game 9Ball --seed 11,22 --shot 0.8:0.5:0.5");
    ASSERT_EQ(result.m_ExitCode, 0) << result.m_Output;
    std::string firstState;
    std::vector<std::string> scenes;
    for (const std::string& line : Lines(result.m_Stdout)) {
        if (firstState.empty() && line.rfind("{\"state\":", 0) == 0) {
            firstState = line;
        }
        const std::size_t name = line.find("\"name\":\"");
        if (line.rfind("{\"scene\":", 0) == 0 && name != std::string::npos) {
            scenes.push_back(line.substr(name + 8, line.find('"', name + 8) - name - 8));
        }
    }
    EXPECT_NE(firstState.find(R"("from":"eStartup","to":"eIntroSequence")"), std::string::npos) << firstState;
    // In through the blank scene with the start record, and back the same way.
    const std::vector<std::string> flow = {"FrontEnd", "BlankScene", "Game", "BlankScene", "FrontEnd"};
    ASSERT_GE(scenes.size(), flow.size());
    EXPECT_EQ(std::vector<std::string>(scenes.end() - 5, scenes.end()), flow);
    EXPECT_EQ(Count(result.m_Stdout, "\"rack\":"), 1u);
    EXPECT_EQ(Count(result.m_Stdout, "\"shot\":{\"index\":1"), 1u);
    EXPECT_EQ(Count(result.m_Stdout, "\"rest\":"), 1u);
    EXPECT_NE(result.m_Stdout.find("\"judgement\":\"e"), std::string::npos);
    // The opening message was dismissed by its button, and the break was the human's.
    EXPECT_NE(result.m_Stdout.find("\"from\":\"eModalGameStateMessageBoxOn\""), std::string::npos);
    EXPECT_NE(result.m_Stdout.find("\"to\":\"eGamePlayerPlayingBallsInMotion\""), std::string::npos);
    // 9-ball racks the one ball first and the cue ball last, 0.4f x 4.5f ft right of the head spot.
    EXPECT_NE(result.m_Stdout.find(R"({"rack":[{"name":"OneBall","x":0,)"), std::string::npos);
    EXPECT_NE(result.m_Stdout.find(R"({"name":"CueBall","x":1.8000001,"z":-2.25}]})"), std::string::npos);
}

// The shots go to whoever is at the table: after the break the breaker is asked whether to play
// unchalked (the question sends the display back to aiming), misses every ball, and the other
// person takes ball in hand from the plan view. Against the computer its visits are not counted
// as given shots.
TEST(MatchCommandTest, ShotsFollowTheTurnThroughQuestionsAndBallInHand) {
    const std::string shots =
        " --seed 11,22 --shot 0.8:0.5:0.5 --shot 0.4:0.3:0.5:1.2:2.0 --shot 0.5:0.5:0.5";
    for (const std::string mode : {"HandToHand", "SinglePlayerAgainstCPU"}) {
        const auto result = RunZanthpool("match --game 9Ball --mode " + mode + shots);
        ASSERT_EQ(result.m_ExitCode, 0) << mode << "\n" << result.m_Output;
        EXPECT_EQ(Count(result.m_Stdout, "\"rest\":"), 3u) << mode;
        EXPECT_EQ(Count(result.m_Stdout, "\"judgement\":\"eNoBallHit\""), 1u) << mode;
        EXPECT_NE(result.m_Stdout.find("\"shot\":{\"index\":3"), std::string::npos) << mode;
    }
}

TEST(MatchCommandTest, SameSeedsPrintTheSameAndOtherSeedsAnotherRack) {
    const std::string args = "match --game 8Ball --seed 5,6 --shot 0.9:0.5:0.4 --shot 0.4:0.3:0.5 --trace";
    const auto first = RunZanthpool(args);
    const auto second = RunZanthpool(args);
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    EXPECT_EQ(first.m_Stdout, second.m_Stdout);
    EXPECT_EQ(Count(first.m_Stdout, "\"rest\":"), 2u);
    EXPECT_GT(Count(first.m_Stdout, "\"trace\":"), 10u);
    const auto other = RunZanthpool("match --game 8Ball --seed 6,5");
    ASSERT_EQ(other.m_ExitCode, 0) << other.m_Output;
    const auto rackOf = [](const std::string& out) {
        return out.substr(out.find("{\"rack\""),
                          out.find("]}", out.find("{\"rack\"")) - out.find("{\"rack\""));
    };
    EXPECT_NE(rackOf(first.m_Stdout), rackOf(other.m_Stdout));
}

TEST(MatchCommandTest, BadArgumentsGiveOneLineAndExitTwo) {
    for (const char* args :
         {"match --game 11Ball", "match --game 9Ball --seed 1", "match --game 9Ball --seed -1,2",
          "match --game 9Ball --seed 4294967296,1", "match --game 9Ball --mode OnlineFriendly",
          "match --game 9Ball --shot 0.5:0.5", "match --game 9Ball --shot 1.5:0.5:0.5",
          "match --game 9Ball --shot 0.5:nan:0.5", "match --game 9Ball --shot 0:0.5:0.5",
          "match --game 9Ball --shot 0.5:0.5:0.5:1"}) {
        const auto result = RunZanthpool(args);
        EXPECT_EQ(result.m_ExitCode, 2) << args << "\n" << result.m_Output;
        EXPECT_EQ(Count(result.m_Stderr, "\n"), 1u) << args << "\n" << result.m_Stderr;
        EXPECT_TRUE(result.m_Stdout.empty()) << args;
    }
}

TEST(MatchCommandTest, GameSceneRunsInTheSceneFlowAndBack) {
    // Without a start record the game scene plays its stand-alone match; then back to the front end.
    const auto result = RunZanthpool(
        "run --frames 900 --fixed-step 0.0166667 --memory-profile --load-at 300:Game --load-at 700:FrontEnd");
    ASSERT_EQ(result.m_ExitCode, 0) << result.m_Output;
    const std::size_t game = result.m_Output.find("scene \"Game\" loaded");
    ASSERT_NE(game, std::string::npos) << result.m_Output;
    const std::size_t blankBefore = result.m_Output.rfind("scene \"BlankScene\" loaded", game);
    EXPECT_NE(blankBefore, std::string::npos) << result.m_Output;
    const std::size_t back = result.m_Output.find("scene \"FrontEnd\" loaded", game);
    EXPECT_NE(back, std::string::npos) << result.m_Output;
    EXPECT_EQ(result.m_Output.find("ERROR: AddressSanitizer"), std::string::npos) << result.m_Output;
    EXPECT_EQ(result.m_Output.find("LeakSanitizer"), std::string::npos) << result.m_Output;
}

}  // namespace

namespace {

TEST(MatchCommandTest, LastShotThatEndsTheMatchAndARefusedTap) {
    struct Case {
        const char* arguments;
        int exitCode;
        const char* problem;
    };
    const Case cases[] = {
        // With this seed the break pots the nine: the match is over with its only shot played.
        {"match --game 9Ball --seed 6,42 --shot 1:0.5:0.5", 0, nullptr},
        // The stand-alone layout has the cue ball against the right cushion, aimed across the table:
        // the bottom of its face is greyed out and a tap there is refused.
        {"match --game 9Ball --mode StandAloneTest --shot 0.5:0.5:0", 1,
         "shot 1 (0.5:0.5:0) could not be played: the display refused the tap"},
        {"match --game 9Ball --seed 6,42 --shot 1:0.5:0.5 --shot 0.5:0.5:0.5", 1,
         "the match ended before its shots were played (after 1 of 2)"},
    };
    for (const Case& c : cases) {
        const auto result = RunZanthpool(c.arguments);
        EXPECT_EQ(result.m_ExitCode, c.exitCode) << c.arguments << "\n" << result.m_Stderr;
        if (c.problem != nullptr) {
            EXPECT_NE(result.m_Stderr.find(c.problem), std::string::npos) << c.arguments << "\n"
                                                                          << result.m_Stderr;
        } else {
            EXPECT_NE(result.m_Stdout.find("\"rest\":{\"shot\":1"), std::string::npos) << result.m_Stdout;
            EXPECT_NE(result.m_Stdout.find("\"to\":\"eReturnToFrontEnd\""), std::string::npos)
                << result.m_Stdout;
        }
    }
}

}  // namespace
