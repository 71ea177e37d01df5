// `zanthpool run` with the root object: the start-up scenes, scene changes at given frames, the
// target frame rate from the refresh ratio, and exactly one root object.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs the program with the root object in play and checks which scenes load, at which frames, and
// which frame rate is chosen. RunZanthpool captures both output streams as one text, SceneLoads
// turns the scene lines of that text into frame and name pairs, and the tests compare those pairs
// and search the rest of the text directly.
struct Result {
    int m_ExitCode = -1;
    std::string m_Output;
};

// The command goes through a shell, which splits the arguments, so a caller must quote any value
// containing spaces. Error output is merged into the same pipe, which lets the tests search for
// messages from either stream. If the pipe cannot be opened, the exit code stays -1.
Result RunZanthpool(const std::string& arguments) {
    Result result;
    std::string command = std::string("'") + ZP_ZANTHPOOL_EXE + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 512> buffer{};
    // A line longer than 511 characters arrives in pieces, and appending them restores it. Reading
    // to the end before pclose keeps the program from writing into a closed pipe.
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        result.m_Output += buffer.data();
    }
    int status = pclose(pipe);
    // An exit status is only defined for a process that ended by exiting; otherwise -1 is
    // reported.
    result.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

struct SceneLoad {
    int m_Frame;
    std::string m_Scene;
};

// Returns the loads in the order printed and skips frame lines about anything else. For `run:
// frame 12: scene "Game" loaded` the colon is at 13, so the frame is the two characters from 11,
// and the name runs from 22 up to the closing quote at 26.
std::vector<SceneLoad> SceneLoads(const std::string& output) {
    // Lines "run: frame N: scene "NAME" loaded".
    std::vector<SceneLoad> loads;
    const std::string prefix = "run: frame ";
    for (std::size_t at = output.find(prefix); at != std::string::npos; at = output.find(prefix, at + 1)) {
        const std::size_t end = output.find('\n', at);
        // The last line may lack a newline, in which case the rest of the output is taken.
        const std::string line = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const std::size_t colon = line.find(": scene \"");
        const std::size_t close = line.rfind("\" loaded");
        // The closing quote and the word after it take 8 characters, so this accepts a line only
        // if nothing follows them.
        if (colon == std::string::npos || close == std::string::npos || close + 8 != line.size()) {
            continue;
        }
        const std::size_t nameStart = colon + 9;
        loads.push_back({std::stoi(line.substr(prefix.size(), colon - prefix.size())),
                         line.substr(nameStart, close - nameStart)});
    }
    return loads;
}

TEST(RunEngineTest, StartUpScenesThenChangesThroughTheBlankScene) {
    Result result = RunZanthpool(
        "run --frames 900 --fixed-step 0.0166667 --screen 2400x1080 --refresh 60000/1001 "
        "--load-at 300:Game --load-at 600:FrontEnd");
    ASSERT_EQ(result.m_ExitCode, 0) << result.m_Output;
    const std::vector<SceneLoad> loads = SceneLoads(result.m_Output);
    std::vector<std::string> names;
    for (const SceneLoad& load : loads) {
        names.push_back(load.m_Scene);
    }
    const std::vector<std::string> expected = {"IntroScene", "EngineLoadScene", "FrontEnd", "BlankScene",
                                               "Game",       "BlankScene",      "FrontEnd"};
    // Stops the test on a mismatch, which guarantees the seven entries indexed below.
    ASSERT_EQ(names, expected) << result.m_Output;
    EXPECT_EQ(loads[0].m_Frame, 1);
    EXPECT_LT(loads[2].m_Frame, 300);  // the front end is up before the first request
    EXPECT_GT(loads[3].m_Frame, 300);  // each change follows its request within a few frames
    EXPECT_LT(loads[4].m_Frame, 320);
    EXPECT_GT(loads[5].m_Frame, 600);
    EXPECT_LT(loads[6].m_Frame, 620);
    // Strictly greater, so two scenes may not load in the same frame.
    for (std::size_t i = 1; i < loads.size(); ++i) {
        EXPECT_GT(loads[i].m_Frame, loads[i - 1].m_Frame);
    }
    // 60000/1001 is about 59.94, which must come out as 60.
    EXPECT_NE(result.m_Output.find("run: target frame rate 60\n"), std::string::npos) << result.m_Output;
    EXPECT_NE(result.m_Output.find("run: root object created 1 time(s)"), std::string::npos)
        << result.m_Output;
    EXPECT_EQ(result.m_Output.find("error"), std::string::npos) << result.m_Output;
    EXPECT_NE(result.m_Output.find("run: 900 frames, 15.000 s game time"), std::string::npos)
        << result.m_Output;
}

TEST(RunEngineTest, RefreshRatesAndEarlyRequests) {
    struct Case {
        const char* m_Refresh;
        int m_Expected;
    };
    // The expected rates stay within 30 and 120: 240 comes down to 120 and 24 goes up to 30. A
    // zero denominator is accepted and gives 30, whereas 60/x is refused in
    // MalformedOptionsAreRefused.
    for (const Case& c : {Case{"240", 120}, Case{"24/1", 30}, Case{"60/0", 30}, Case{"30000/1001", 30}}) {
        Result result = RunZanthpool(std::string("run --frames 2 --fixed-step 0.1 --refresh ") + c.m_Refresh);
        // The root object is made in the engine-load scene, after the intro: not yet in 2 frames.
        ASSERT_EQ(result.m_ExitCode, 0) << result.m_Output;
        EXPECT_NE(result.m_Output.find("run: root object created 0 time(s)"), std::string::npos);
        Result longer =
            RunZanthpool(std::string("run --frames 60 --fixed-step 0.1 --refresh ") + c.m_Refresh);
        ASSERT_EQ(longer.m_ExitCode, 0) << longer.m_Output;
        // The newline belongs to the search text, so an expected 30 cannot match a longer number
        // such as 300.
        EXPECT_NE(longer.m_Output.find("run: target frame rate " + std::to_string(c.m_Expected) + "\n"),
                  std::string::npos)
            << c.m_Refresh << "\n"
            << longer.m_Output;
    }
    // Frame 2 comes before the root object exists, so the request is answered with a message and
    // the run still succeeds.
    Result early = RunZanthpool("run --frames 5 --fixed-step 0.1 --load-at 2:Game");
    EXPECT_EQ(early.m_ExitCode, 0) << early.m_Output;
    EXPECT_NE(early.m_Output.find("no root object yet"), std::string::npos) << early.m_Output;
}

TEST(RunEngineTest, MalformedOptionsAreRefused) {
    // Covers a missing or zero screen side, a refresh part that is no number, and a scene request
    // without a frame, with frame 0 or without a name. Frames count from 1, as the first scene
    // load shows.
    for (const char* arguments : {"run --frames 1 --screen 2400", "run --frames 1 --screen 0x1080",
                                  "run --frames 1 --refresh 60/x", "run --frames 1 --load-at Game",
                                  "run --frames 1 --load-at 0:Game", "run --frames 1 --load-at 10:"}) {
        Result result = RunZanthpool(arguments);
        EXPECT_NE(result.m_ExitCode, 0) << arguments << "\n" << result.m_Output;
        EXPECT_EQ(result.m_Output.find("run: 1 frames"), std::string::npos) << arguments;
    }
}

}  // namespace
