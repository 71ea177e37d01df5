// `zanthpool sim cpu`: the computer's search on the shipped layouts, one JSON line per candidate,
// the chosen shot and its result; the same seed repeats the run; clear errors.
#include "tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Lets the computer search for a shot on a fixed layout and checks the candidates it tried, the
// one it chose and what came of it. SimCpu runs the command and sorts the JSON lines into a CpuRun
// by the key they carry, keeping the candidates in printed order and the raw text beside them for
// comparing whole runs. A part whose line never came stays null or empty, so the tests look at the
// exit code before the parsed parts.
struct CpuRun {
    int exitCode = -1;
    std::string out;
    std::string errors;
    std::vector<nlohmann::json> candidates;
    nlohmann::json chosen;
    nlohmann::json judgement;
    nlohmann::json rest;
};

CpuRun SimCpu(const std::string& layout, const std::string& arguments) {
    const zp::testtool::ToolResult tool = zp::testtool::RunZanthpool(
        "sim cpu --layout '" + std::string(ZP_SOURCE_DIR) + "/data/layouts/" + layout + "' " + arguments);
    // The values follow the order of the struct's fields; the empty braces are the parsed parts,
    // which the loop fills.
    CpuRun run{tool.m_ExitCode, tool.m_Stdout, tool.m_Stderr, {}, {}, {}, {}};
    std::istringstream lines(tool.m_Stdout);
    for (std::string line; std::getline(lines, line);) {
        // With exceptions turned off, a line that is not JSON becomes a discarded value that has
        // none of the keys below. It fails the check, and the lines after it are still sorted.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << line;
        if (j.contains("candidate")) {
            run.candidates.push_back(j["candidate"]);
        } else if (j.contains("chosen")) {
            run.chosen = j["chosen"];
        } else if (j.contains("judgement")) {
            run.judgement = j["judgement"];
        } else if (j.contains("rest")) {
            run.rest = j["rest"];
        }
    }
    return run;
}

TEST(SimCpuTest, APotSearchTriesItsBandsListThenPlaysTheChoice) {
    struct Case {
        int rank;
        std::size_t most;  // the band's list; spin entries that cannot reach the ball are skipped
    };
    for (const Case c : {Case{2, 5}, Case{5, 7}, Case{8, 12}}) {
        SCOPED_TRACE(c.rank);
        const CpuRun run =
            SimCpu("cpu-pot-9ball.txt", "--game 9Ball --seed 3 --rank " + std::to_string(c.rank));
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ASSERT_FALSE(run.candidates.empty());
        // An upper bound, not an exact count: rank 8 may try 10 of its 12 entries and still be
        // right.
        EXPECT_LE(run.candidates.size(), c.most);
        for (const auto& candidate : run.candidates) {
            EXPECT_EQ(candidate["mode"], "ePotAndPosition");
            EXPECT_EQ(candidate["ball"], 1);
            EXPECT_TRUE(candidate["score"].is_number());
            EXPECT_TRUE(candidate["judgement"].is_string());
        }
        EXPECT_EQ(run.chosen["mode"], "ePotAndPosition");
        // The count given with the choice must agree with the candidate lines printed, so a tryout
        // cannot go unreported.
        EXPECT_EQ(run.chosen["candidates"], run.candidates.size());
        EXPECT_TRUE(run.judgement.is_string());
        EXPECT_EQ(run.rest.size(), 4u);
    }
}

TEST(SimCpuTest, TheSameSeedRepeatsTheRun) {
    const CpuRun first = SimCpu("cpu-pot-9ball.txt", "--game 9Ball --rank 6 --seed 9");
    const CpuRun second = SimCpu("cpu-pot-9ball.txt", "--game 9Ball --rank 6 --seed 9");
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    // The raw text is compared, so the order of lines, the choice and the result have to match as
    // well as the candidates.
    EXPECT_EQ(first.out, second.out);
}

TEST(SimCpuTest, TheCandidatesDoNotDependOnTheSeed) {
    // The seed draws the rack (and the scripted break of its break), never what a tryout of the
    // layout does.
    for (const char* layout : {"cpu-pot-9ball.txt", "cpu-snookered-9ball.txt"}) {
        SCOPED_TRACE(layout);
        const CpuRun first = SimCpu(layout, "--game 9Ball --rank 9 --seed 1");
        ASSERT_EQ(first.exitCode, 0) << first.errors;
        // Two empty lists would be equal and prove nothing.
        ASSERT_FALSE(first.candidates.empty());
        for (const char* seed : {"2", "3"}) {
            const CpuRun other = SimCpu(layout, std::string("--game 9Ball --rank 9 --seed ") + seed);
            ASSERT_EQ(other.exitCode, 0) << other.errors;
            EXPECT_EQ(other.candidates, first.candidates) << "seed " << seed;
        }
    }
}

TEST(SimCpuTest, ASnookeredSeatEscapesOffACushion) {
    // No seed is given, and none is needed: the test above holds the candidates on this layout to
    // be the same for different seeds.
    const CpuRun run = SimCpu("cpu-snookered-9ball.txt", "--game 9Ball --rank 5");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_FALSE(run.candidates.empty());
    EXPECT_EQ(run.chosen["mode"], "eEscapeFromSnooker");
    for (const auto& candidate : run.candidates) {
        EXPECT_EQ(candidate["mode"], "eEscapeFromSnooker");
    }
}

TEST(SimCpuTest, BadArgumentsFailWithAClearMessage) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    for (const Case c : {Case{"--game Snooker --rank 5", "--game"}, Case{"--game 9Ball --rank 12", "--rank"},
                         Case{"--game 8Ball --rank 5 --group dots", "--group"}}) {
        // The layout is one the other tests play on, so the refusal comes from the options. With
        // no output there are no lines for SimCpu to parse.
        const CpuRun run = SimCpu("cpu-pot-9ball.txt", c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
}

}  // namespace
