// `zanthpool sim shot`: the JSON lines it prints, determinism across runs and tick sizes, exact frame
// counts, pots, ball contacts, and clear errors for bad arguments.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ToolResult {
    int exitCode = -1;
    std::vector<std::string> lines;
    std::string errors;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ToolResult RunSimShot(const std::string& arguments) {
    static int runs = 0;
    const std::string base =
        testing::TempDir() + "sim_shot_" + std::to_string(::getpid()) + "_" + std::to_string(++runs);
    const std::string command = std::string("'") + ZP_ZANTHPOOL_EXE + "' sim shot " + arguments + " >'" +
                                base + ".out' 2>'" + base + ".err'";
    const int status = std::system(command.c_str());
    ToolResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream out(ReadFile(base + ".out"));
    for (std::string line; std::getline(out, line);) {
        result.lines.push_back(line);
    }
    result.errors = ReadFile(base + ".err");
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return result;
}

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
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    auto addByte = [&hash](std::uint8_t byte) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    };
    for (const auto& ball : balls) {
        for (const char* key : {"pos", "vel", "spin"}) {
            for (const auto& component : ball[key]) {
                const float value = component.get<float>();
                std::uint32_t bits = 0;
                std::memcpy(&bits, &value, sizeof(bits));
                for (int i = 0; i < 4; ++i) {
                    addByte(static_cast<std::uint8_t>(bits >> (8 * i)));
                }
            }
        }
        addByte(ball["active"].get<bool>() ? 1 : 0);
        addByte(ball["asleep"].get<bool>() ? 1 : 0);
    }
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

const char* const d_UpTheTable = "--ball CueBall:0:2 --force 0,0,-0.05";

TEST(SimShotTest, RollsUpTheTableOffTheHeadCushionAndBackToRest) {
    const ToolResult result = RunSimShot(std::string(d_UpTheTable) + " --trace");
    const nlohmann::json summary = Summary(result);
    const int frames = summary["frames"].get<int>();
    ASSERT_GT(frames, 100);
    ASSERT_EQ(result.lines.size(), static_cast<std::size_t>(frames) + 1);

    float nearestHead = 10.0f;
    int frameAtHead = 0;
    for (int i = 0; i < frames; ++i) {
        const nlohmann::json line = nlohmann::json::parse(result.lines[static_cast<std::size_t>(i)]);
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
    EXPECT_GE(nearestHead, -4.40625f - 1e-4f);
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
    EXPECT_EQ(RunSimShot(d_UpTheTable).lines, reference.lines);
    for (const char* tick : {"0.0166667", "0.0833333", "0.5", "0.0021"}) {
        SCOPED_TRACE(tick);
        const nlohmann::json summary = Summary(RunSimShot(std::string(d_UpTheTable) + " --tick " + tick));
        EXPECT_EQ(summary["hash"], expected["hash"]);
        EXPECT_EQ(summary["final"], expected["final"]);
        EXPECT_EQ(summary["frames"], expected["frames"]);
        EXPECT_EQ(summary["events"], expected["events"]);
    }
}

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
        const bool traced = std::strstr(c.arguments, "--trace") != nullptr;
        EXPECT_EQ(result.lines.size(), traced ? static_cast<std::size_t>(c.frames) + 1 : 1u);
    }
}

TEST(SimShotTest, ABallStruckIntoACornerPocketIsPotted) {
    // From (1.2, 3.45) straight at the foot-right pocket's centre (2.25, 4.5).
    const nlohmann::json summary =
        Summary(RunSimShot("--ball CueBall:1.2:3.45 --force 0.0212132,0,0.0212132"));
    EXPECT_EQ(summary["potted"], nlohmann::json::parse(R"(["CueBall"])"));
    EXPECT_EQ(summary["events"]["pocket"].get<int>(), 1);
    EXPECT_FALSE(summary["final"][0]["active"].get<bool>());
}

TEST(SimShotTest, TheCueBallStrikesAnObjectBall) {
    // The force goes to the cue ball wherever it is in the list.
    const nlohmann::json summary =
        Summary(RunSimShot("--ball OneBall:0:1 --ball CueBall:0:0 --force 0,0,0.05 --at 0,2.71975,0"));
    EXPECT_GE(summary["events"]["ball_ball"].get<int>(), 1);
    ASSERT_EQ(summary["final"].size(), 2u);
    EXPECT_EQ(summary["final"][0]["name"], "OneBall");
    EXPECT_NE(summary["final"][0]["pos"][2].get<float>(), 1.0f);
}

TEST(SimShotTest, ABallRestingOnACushionLineIsPushedBackOntoTheTable) {
    const nlohmann::json summary = Summary(RunSimShot("--ball CueBall:2.25:2 --force 0,0,0"));
    EXPECT_EQ(summary["events"]["cushion"].get<int>(), 1);
    EXPECT_NEAR(summary["final"][0]["pos"][0].get<float>(), 2.15625f, 1e-5f);
    EXPECT_TRUE(summary["final"][0]["asleep"].get<bool>());
}

TEST(SimShotTest, BadArgumentsFailWithAClearMessage) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--force 0,0,-0.05", "at least one --ball"},
        {"--ball EightBalls:0:0", "unknown ball name"},
        {"--ball CueBall:0", "NAME:X:Z"},
        {"--ball CueBall:zero:0", "not two finite numbers"},
        {"--ball CueBall:0:0 --ball CueBall:1:1", "given twice"},
        {"--ball CueBall:0:0 --force 1,2", "three comma-separated numbers"},
        {"--ball CueBall:0:0 --force nan,0,0", "not a finite number"},
        {"--ball CueBall:0:0 --at 0,0,0", "--at needs --force"},
        {"--ball CueBall:0:0 --tick 0", "--tick"},
        {"--ball CueBall:0:0 --tick 1e-9", "--tick"},
        {"--ball CueBall:0:0 --frames -3", "--frames"},
        {"--ball CueBall:0:0 --frames 2.5", "--frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolResult result = RunSimShot(c.arguments);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        EXPECT_TRUE(result.lines.empty());
    }
}

}  // namespace
