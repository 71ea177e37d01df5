// `zanthpool match --cpu-vs-cpu`: whole matches between two computer seats through the scene flow,
// their visit lines and return record, repeatability, the frame cap and refused arguments.
#include "tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zp::testtool::RunZanthpool;

struct CpuMatchRun {
    int m_ExitCode = -1;
    std::string m_Stdout;
    std::string m_Stderr;
    nlohmann::json m_Match;
    std::vector<nlohmann::json> m_Lags;
    std::vector<nlohmann::json> m_Visits;
    nlohmann::json m_Return;
};

CpuMatchRun CpuMatch(const std::string& arguments) {
    const zp::testtool::ToolResult tool = RunZanthpool("match --cpu-vs-cpu " + arguments);
    CpuMatchRun run{tool.m_ExitCode, tool.m_Stdout, tool.m_Stderr, {}, {}, {}, {}};
    std::istringstream lines(tool.m_Stdout);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << line;
        if (j.contains("match")) {
            run.m_Match = j["match"];
        } else if (j.contains("lag")) {
            run.m_Lags.push_back(j["lag"]);
        } else if (j.contains("visit")) {
            run.m_Visits.push_back(j["visit"]);
        } else if (j.contains("return")) {
            run.m_Return = j["return"];
        } else {
            ADD_FAILURE() << "unexpected line " << line;
        }
    }
    return run;
}

// Every visit line is whole: a seat, a struck shot within its limits, a named judgement, scores.
void ExpectWellFormedVisits(const CpuMatchRun& run) {
    int index = 0;
    for (const nlohmann::json& visit : run.m_Visits) {
        SCOPED_TRACE(visit.dump());
        EXPECT_EQ(visit["index"], ++index);
        EXPECT_TRUE(visit["seat"] == 0 || visit["seat"] == 1);
        EXPECT_TRUE(visit["next_seat"] == 0 || visit["next_seat"] == 1);
        ASSERT_TRUE(visit["shot"].is_object());
        EXPECT_GT(visit["shot"]["power"].get<double>(), 0.0);
        EXPECT_LE(visit["shot"]["power"].get<double>(), 1.0);
        for (const auto& tip : visit["shot"]["tip"]) {
            EXPECT_GE(tip.get<double>(), 0.0);
            EXPECT_LE(tip.get<double>(), 1.0);
        }
        EXPECT_EQ(visit["shot"]["aim"].size(), 2u);
        EXPECT_EQ(visit["judgement"].get<std::string>().rfind('e', 0), 0u);
        EXPECT_TRUE(visit["message"].is_string());
        EXPECT_TRUE(visit["id"].is_string());
        EXPECT_EQ(visit["scores"].size(), 2u);
        EXPECT_TRUE(visit["ball_in_hand"].is_boolean());
    }
}

TEST(MatchCpuCommandTest, BadArgumentsGiveOneLineAndExitTwo) {
    for (const char* args : {
             "match --cpu-vs-cpu --game 11Ball",
             "match --cpu-vs-cpu --game 9Ball --ranks 10,5",
             "match --cpu-vs-cpu --game 9Ball --ranks -1,5",
             "match --cpu-vs-cpu --game 9Ball --ranks 5",
             "match --cpu-vs-cpu --game 9Ball --ranks 5,5,5",
             "match --cpu-vs-cpu --game 9Ball --ranks a,5",
             "match --cpu-vs-cpu --game 9Ball --first-to 0",
             "match --cpu-vs-cpu --game 9Ball --first-to -2",
             "match --cpu-vs-cpu --game 9Ball --first-to x",
             "match --cpu-vs-cpu --game 9Ball --seed 1",
             "match --cpu-vs-cpu --game 9Ball --seed 4294967296,1",
             "match --cpu-vs-cpu --game 9Ball --max-frames -5",
             "match --cpu-vs-cpu --game 9Ball --challenge Snooker",
             "match --cpu-vs-cpu --game 9Ball --challenge ClearTheTable --lives 10",
             "match --cpu-vs-cpu --game 9Ball --challenge BonusRound --bonus-level 0",
             // The options of the human match and of the computer match do not mix.
             "match --cpu-vs-cpu --game 9Ball --shot 0.5:0.5:0.5",
             "match --cpu-vs-cpu --game 9Ball --mode HandToHand",
             "match --cpu-vs-cpu --game 9Ball --window",
             "match --game 9Ball --first-to 2",
             "match --game 9Ball --ranks 5,5",
             "match --cpu-vs-cpu --game 9Ball --lives 2",
         }) {
        const auto result = RunZanthpool(args);
        EXPECT_EQ(result.m_ExitCode, 2) << args << "\n" << result.m_Output;
        EXPECT_EQ(std::count(result.m_Stderr.begin(), result.m_Stderr.end(), '\n'), 1) << args << "\n"
                                                                                       << result.m_Stderr;
        EXPECT_TRUE(result.m_Stdout.empty()) << args;
    }
}

TEST(MatchCpuCommandTest, AMatchThatHasNotEndedByTheCapFailsAfterItsVisits) {
    const CpuMatchRun run = CpuMatch("--game 9Ball --ranks 9,9 --seed 3,4 --max-frames 1500");
    EXPECT_EQ(run.m_ExitCode, 1) << run.m_Stderr;
    EXPECT_NE(run.m_Stderr.find("the match did not end within 1500 frames"), std::string::npos)
        << run.m_Stderr;
    EXPECT_EQ(run.m_Match["game"], "9Ball");
    EXPECT_EQ(run.m_Match["ranks"], nlohmann::json::array({9, 9}));
    EXPECT_EQ(run.m_Match["mode"], "SinglePlayerAgainstCPU");
    ASSERT_FALSE(run.m_Visits.empty()) << run.m_Stdout;
    EXPECT_TRUE(run.m_Return.is_null());
    ExpectWellFormedVisits(run);
    // Seat 0 breaks the first rack.
    EXPECT_EQ(run.m_Visits.front()["seat"], 0);
}

TEST(MatchCpuCommandTest, TheLagDecidesWhoBreaks) {
    const CpuMatchRun run = CpuMatch("--game 9Ball --ranks 5,5 --seed 3,4 --lag --max-frames 2700");
    ASSERT_EQ(run.m_Lags.size(), 2u) << run.m_Stdout << run.m_Stderr;
    EXPECT_EQ(run.m_Match["lag"], true);
    EXPECT_EQ(run.m_Lags[0]["seat"], 0);
    EXPECT_EQ(run.m_Lags[1]["seat"], 1);
    EXPECT_FALSE(run.m_Lags[0].contains("winner"));
    ASSERT_TRUE(run.m_Lags[1].contains("winner"));
    // Each seat lags from its own side of the table, without spin.
    EXPECT_LT(run.m_Lags[0]["shot"]["cue"][0].get<double>(), 0.0);
    EXPECT_GT(run.m_Lags[1]["shot"]["cue"][0].get<double>(), 0.0);
    EXPECT_EQ(run.m_Lags[0]["shot"]["tip"], nlohmann::json::array({0.5, 0.5}));
    ASSERT_FALSE(run.m_Visits.empty());
    EXPECT_EQ(run.m_Visits.front()["seat"], run.m_Lags[1]["winner"]);
    ExpectWellFormedVisits(run);
}

TEST(MatchCpuCommandTest, OneSeedPlaysOneMatch) {
    const std::string args = "--game 8Ball --ranks 4,6 --seed 21,34 --max-frames 2500";
    const CpuMatchRun first = CpuMatch(args);
    const CpuMatchRun second = CpuMatch(args);
    ASSERT_FALSE(first.m_Visits.empty()) << first.m_Stderr;
    EXPECT_EQ(first.m_Stdout, second.m_Stdout);
    const CpuMatchRun other = CpuMatch("--game 8Ball --ranks 4,6 --seed 34,21 --max-frames 2500");
    EXPECT_NE(first.m_Stdout, other.m_Stdout);
}

}  // namespace
