// `zanthpool match --cpu-vs-cpu`: whole matches between two computer seats through the scene flow,
// their visit lines and return record, repeatability, the frame cap and refused arguments.
#include "tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// Every visit line is whole: a seat, a struck shot within its limits, a named judgement, scores;
// and each visit is played by the seat the one before named next.
void ExpectWellFormedVisits(const CpuMatchRun& run) {
    int index = 0;
    for (const nlohmann::json& visit : run.m_Visits) {
        SCOPED_TRACE(visit.dump());
        if (index > 0) {
            EXPECT_EQ(visit["seat"], run.m_Visits[static_cast<std::size_t>(index - 1)]["next_seat"]);
        }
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
             "match --cpu-vs-cpu --game 9Ball --max-frames -1",
             "match --cpu-vs-cpu --game 9Ball --max-frames 0",
             "match --cpu-vs-cpu --game 9Ball --challenge Snooker",
             "match --cpu-vs-cpu --game 9Ball --challenge ClearTheTable --lives 10",
             "match --cpu-vs-cpu --game 9Ball --challenge BonusRound --bonus-level 0",
             // The options of the human match and of the computer match do not mix.
             "match --cpu-vs-cpu --game 9Ball --shot 0.5:0.5:0.5",
             "match --cpu-vs-cpu --game 9Ball --mode HandToHand",
             // A window is watched, not read: its frames and picture need it, and a venue must be one of the nine.
             "match --cpu-vs-cpu --game 9Ball --venue PreMoon",
             "match --cpu-vs-cpu --game 9Ball --venue stadium_germany",
             "match --cpu-vs-cpu --game 9Ball --frames 10",
             "match --cpu-vs-cpu --game 9Ball --screenshot x.png",
             "match --cpu-vs-cpu --game 9Ball --window --screenshot x.png",
             "match --cpu-vs-cpu --game 9Ball --window --frames 0",
             "match --game 9Ball --venue PreChina",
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
    const CpuMatchRun run = CpuMatch("--game 9Ball --ranks 9,9 --seed 3,4 --max-frames 2500");
    EXPECT_EQ(run.m_ExitCode, 1) << run.m_Stderr;
    EXPECT_NE(run.m_Stderr.find("the match did not end within 2500 frames"), std::string::npos)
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

// The scores of a finished match: one seat reached the target, the other did not; every visit's
// scores are the last one's or one rack more for one seat, and only a won rack's message says so.
void ExpectScoresOfAFinishedMatch(const CpuMatchRun& run, int firstTo) {
    ASSERT_FALSE(run.m_Visits.empty());
    std::array<int, 2> before{0, 0};
    for (const nlohmann::json& visit : run.m_Visits) {
        SCOPED_TRACE(visit.dump());
        const std::array<int, 2> after{visit["scores"][0].get<int>(), visit["scores"][1].get<int>()};
        const int gained = (after[0] - before[0]) + (after[1] - before[1]);
        EXPECT_TRUE(after[0] >= before[0] && after[1] >= before[1] && gained <= 1);
        const bool won = visit["id"] == "WonFrame" || visit["id"] == "MatchFinished";
        EXPECT_EQ(gained == 1, won);
        before = after;
    }
    const nlohmann::json& last = run.m_Visits.back();
    EXPECT_EQ(last["id"], "MatchFinished");
    EXPECT_EQ(std::max(before[0], before[1]), firstTo);
    EXPECT_LT(std::min(before[0], before[1]), firstTo);
    EXPECT_EQ(run.m_Return["scores"], last["scores"]);
}

// Outside the challenges, a visit's message says what follows it: a foul gives the other seat ball
// in hand, a miss gives it the table, and a visit without a message keeps the seat at the table
// (in Battle every visit passes the table). Returns the visits that gave ball in hand.
std::size_t ExpectTurnsFollowTheMessages(const CpuMatchRun& run) {
    const bool battle = run.m_Match["game"] == "Battle";
    std::size_t ballInHand = 0;
    for (const nlohmann::json& visit : run.m_Visits) {
        SCOPED_TRACE(visit.dump());
        const std::string message = visit["message"];
        if (visit["id"] == "BallInHand") {
            ++ballInHand;
            EXPECT_EQ(message.rfind("Foul Shot: ", 0), 0u);
            EXPECT_NE(message.find(" gets Ball In Hand"), std::string::npos);
            EXPECT_NE(visit["next_seat"], visit["seat"]);
            EXPECT_EQ(visit["ball_in_hand"], true);
        } else if (visit["id"] == "EndOfVisit") {
            EXPECT_NE(visit["next_seat"], visit["seat"]);
            EXPECT_EQ(visit["ball_in_hand"], false);
        } else if (visit["id"] == "") {
            EXPECT_EQ(message, "");
            EXPECT_EQ(visit["next_seat"] != visit["seat"], battle);
            EXPECT_EQ(visit["ball_in_hand"], false);
        }
    }
    return ballInHand;
}

// Whole matches of every game, between strong, weak and mixed seats, end normally; the return record
// read by the front end names the winner ("WeWon" is "True" when seat 0 won, its only pair), and the
// front end comes after the fade (1 s) and the release's 4 frames and 0.5 s.
TEST(MatchCpuCommandTest, WholeMatchesEndNormallyAndTheReturnNamesTheWinner) {
    struct Case {
        const char* game;
        const char* ranks;
        int firstTo;
        const char* seed;
    };
    const Case cases[] = {
        {"8Ball", "9,0", 1, "1,2"},   {"8BallUPA", "0,9", 1, "3,4"}, {"Battle", "5,5", 1, "5,6"},
        {"9Ball", "9,9", 2, "7,8"},   {"10Ball", "3,7", 1, "9,10"},  {"9Ball", "0,1", 1, "11,12"},
        {"8Ball", "6,2", 2, "13,14"},
    };
    std::size_t ballInHandVisits = 0;
    for (const Case& c : cases) {
        const std::string args = std::string("--game ") + c.game + " --ranks " + c.ranks + " --first-to " +
                                 std::to_string(c.firstTo) + " --seed " + c.seed;
        SCOPED_TRACE(args);
        const CpuMatchRun run = CpuMatch(args);
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Stderr;
        ASSERT_TRUE(run.m_Return.is_object()) << run.m_Stdout;
        EXPECT_EQ(run.m_Return["code"], "eNormalEnd");
        ExpectWellFormedVisits(run);
        ExpectScoresOfAFinishedMatch(run, c.firstTo);
        const bool seat0Won = run.m_Return["scores"][0] == c.firstTo;
        EXPECT_EQ(run.m_Return["pairs"], nlohmann::json({{"WeWon", seat0Won ? "True" : "False"}}));
        EXPECT_EQ(run.m_Return["visits"].get<std::size_t>(), run.m_Visits.size());
        const long started = run.m_Return["started_frame"];
        const long released = run.m_Return["released_frame"];
        const long frontEnd = run.m_Return["frame"];
        EXPECT_GE(released - started, 60);
        EXPECT_GE(frontEnd - released, 30);
        ballInHandVisits += ExpectTurnsFollowTheMessages(run);
    }
    // The sweep's matches have fouls: the end of a visit handed the table over with ball in hand.
    EXPECT_GT(ballInHandVisits, 0u);
}

// The life a miss or foul takes in a lives task, as the visit's message says it.
std::string LivesText(int left) {
    if (left == 0) {
        return "Last chance. You have no more lives remaining";
    }
    return "You have " + std::to_string(left) + (left == 1 ? " life" : " lives") + " remaining";
}

// Challenge tasks played by the computer in seat 0: in the lives tasks seat 0 keeps the table and
// every miss or foul takes a life, counting down, until the last one ends the task; the return record
// holds only "ChallengeResult", which agrees with the task's last message. The bonus round always
// ends in success, and each miss sets the coin counter back to its start; against a computer opponent
// the seats take turns and the result is seat 0's match.
TEST(MatchCpuCommandTest, ChallengeTasksEndWithTheirResult) {
    struct Case {
        const char* args;
        int lives;  // -1: a task without lives
        bool livesTask;
    };
    const Case cases[] = {
        {"--game 9Ball --challenge ClearTheTable --lives 2 --ranks 2,5", 2, true},
        {"--game 9Ball --challenge ClearTheTable --lives 0 --ranks 9,5 --seed 5,6", 0, true},
        {"--game 9Ball --challenge BonusRound --lives 1 --bonus-level 3 --ranks 5,5", 1, true},
        {"--game 9Ball --challenge Ghost --lives 1 --ranks 3,3", 1, true},
        {"--game 8Ball --challenge SimplePractice --lives 2 --ranks 4,4 --seed 9,9", 2, true},
        {"--game 9Ball --challenge CPUOpponent --ranks 6,6", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CpuMatchRun run = CpuMatch(c.args);
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Stderr;
        ASSERT_TRUE(run.m_Return.is_object()) << run.m_Stdout;
        EXPECT_EQ(run.m_Match["mode"], "SinglePlayerChallenge");
        EXPECT_EQ(run.m_Return["code"], "eNormalEnd");
        ExpectWellFormedVisits(run);
        ASSERT_FALSE(run.m_Visits.empty());
        const nlohmann::json& last = run.m_Visits.back();
        ASSERT_TRUE(last["id"] == "ChallengeSuccess" || last["id"] == "ChallengeFailed") << last.dump();
        const bool success = last["id"] == "ChallengeSuccess";
        EXPECT_EQ(run.m_Return["pairs"],
                  nlohmann::json({{"ChallengeResult", success ? "Success" : "Failed"}}));
        if (!c.livesTask) {
            EXPECT_EQ(success, run.m_Return["scores"][0] == 1);
            continue;
        }
        int livesLeft = c.lives;
        for (const nlohmann::json& visit : run.m_Visits) {
            SCOPED_TRACE(visit.dump());
            EXPECT_EQ(visit["seat"], 0);
            const std::string message = visit["message"];
            if (visit["id"] == "EndOfVisit") {
                // A life taken, the table kept.
                ASSERT_GE(livesLeft, 0);
                --livesLeft;
                EXPECT_NE(message.find(LivesText(livesLeft)), std::string::npos);
                EXPECT_EQ(visit["next_seat"], 0);
            }
            if (visit.contains("bonus_coins")) {
                const int coins = visit["bonus_coins"];
                EXPECT_TRUE(coins == 2 || coins == 4 || coins == 8 || coins == 16);
                if (!message.empty()) {
                    EXPECT_EQ(coins, 2);
                }
            }
        }
        if (std::string(c.args).find("BonusRound") != std::string::npos) {
            EXPECT_TRUE(success);
            EXPECT_NE(last["message"].get<std::string>().find("Bonus round over"), std::string::npos);
            EXPECT_TRUE(last.contains("bonus_coins"));
        } else if (!success &&
                   last["message"].get<std::string>().find("No lives remaining") != std::string::npos) {
            // Failed by running out of lives: every life was used first.
            EXPECT_EQ(livesLeft, 0);
        }
    }
}

TEST(MatchCpuCommandTest, TheLagDecidesWhoBreaks) {
    const CpuMatchRun run = CpuMatch("--game 9Ball --ranks 5,5 --seed 3,4 --lag --max-frames 3700");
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
    const std::string args = "--game 10Ball --ranks 8,6 --seed 21,34";
    const CpuMatchRun first = CpuMatch(args);
    const CpuMatchRun second = CpuMatch(args);
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Stderr;
    ASSERT_TRUE(first.m_Return.is_object());
    EXPECT_EQ(first.m_Stdout, second.m_Stdout);
    const CpuMatchRun other = CpuMatch("--game 10Ball --ranks 8,6 --seed 34,21");
    EXPECT_EQ(other.m_ExitCode, 0) << other.m_Stderr;
    EXPECT_NE(first.m_Stdout, other.m_Stdout);
}

}  // namespace
