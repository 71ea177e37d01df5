// `zanthpool run`: runs the frame loop headless and reports what it ran.
#include "tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Result = zp::testtool::ToolResult;
using zp::testtool::RunZanthpool;

// Starts the program with different options and judges it by its exit code, its printed text and
// the files it leaves on disk. The fixture only chooses a path for each test and clears it before
// and after; a test that needs the directory beforehand makes it itself. Tests that expect a
// refusal mostly also search for text that a started run or an opened window would print, so a
// refusal that comes too late is caught as well.
class RunCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name does
        // the same for tests within one process.
        m_Dir = std::filesystem::temp_directory_path() /
                ("zp_run_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left. The directory is not
        // created again, which lets the fixed-step test prove that the program creates it.
        std::filesystem::remove_all(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    std::filesystem::path m_Dir;
};

TEST_F(RunCommandTest, FixedStepRunReportsFramesAndGameTime) {
    Result result =
        RunZanthpool("run --frames 240 --fixed-step 0.0166667 --profile-dir '" + m_Dir.string() + "'");
    EXPECT_EQ(result.m_ExitCode, 0) << result.m_Output;
    // 240 steps of 0.0166667 s add up to 4.000008 s, which prints as 4.000 with three decimals.
    EXPECT_NE(result.m_Output.find("run: 240 frames, 4.000 s game time"), std::string::npos)
        << result.m_Output;
    EXPECT_TRUE(std::filesystem::is_directory(m_Dir)) << "the profile directory is created";
}

TEST_F(RunCommandTest, WithoutAProfileDirectoryTheProfileLivesInTheDataFolder) {
    Result result = RunZanthpool("run --frames 1 --fixed-step 0.1");
    EXPECT_EQ(result.m_ExitCode, 0) << result.m_Output;
    // With no --profile-dir the location follows from the data folder in the environment, so the
    // preferences file is looked for under the scratch folder.
    EXPECT_TRUE(
        std::filesystem::exists(zp::testtool::ScratchXdgFolder() + "/data/zanthpool/preferences.sqlite"));
    Result memory = RunZanthpool("run --frames 1 --fixed-step 0.1 --memory-profile");
    EXPECT_EQ(memory.m_ExitCode, 0) << memory.m_Output;
}

TEST_F(RunCommandTest, ZeroFramesAndTheLongestStepAreReportedAsRun) {
    Result none = RunZanthpool("run --frames 0 --fixed-step 0.25");
    EXPECT_EQ(none.m_ExitCode, 0) << none.m_Output;
    // Zero is a valid frame count that still ends with the summary line, unlike -1, which
    // InvalidArgumentsAreRefused expects to fail.
    EXPECT_NE(none.m_Output.find("run: 0 frames, 0.000 s game time"), std::string::npos) << none.m_Output;
    // The longest step the clock passes unchanged keeps the game time exact; a longer one is refused
    // (bad_input_test) rather than capped.
    Result longest = RunZanthpool("run --frames 3 --fixed-step 0.3333333333333333");
    EXPECT_EQ(longest.m_ExitCode, 0) << longest.m_Output;
    // Three steps of a third of a second make 1.000 s; a step cut to 0.25 would give 0.750 s here.
    EXPECT_NE(longest.m_Output.find("run: 3 frames, 1.000 s game time"), std::string::npos)
        << longest.m_Output;
}

TEST_F(RunCommandTest, ASceneFileRunsInPlaceOfTheStartUpScenesWithTheRootObjectUp) {
    const std::string gallery = std::string(ZP_SOURCE_DIR) + "/data/scenes/EffectsGallery.scene.json";
    Result result = RunZanthpool("run --memory-profile --frames 120 --fixed-step 0.0166667 --scene '" + gallery + "'");
    EXPECT_EQ(result.m_ExitCode, 0) << result.m_Output;
    EXPECT_NE(result.m_Output.find("run: frame 1: scene \"EffectsGallery\" loaded"), std::string::npos)
        << result.m_Output;
    // The scene given by --scene must replace the usual sequence, so neither the intro nor the
    // front end may load, while the root object is still created once.
    EXPECT_EQ(result.m_Output.find("scene \"IntroScene\" loaded"), std::string::npos) << "no start-up scenes";
    EXPECT_EQ(result.m_Output.find("scene \"FrontEnd\" loaded"), std::string::npos) << result.m_Output;
    EXPECT_NE(result.m_Output.find("run: root object created 1 time(s)"), std::string::npos) << result.m_Output;
    EXPECT_EQ(result.m_Output.find("error"), std::string::npos) << result.m_Output;

    // A broken file names itself and where it breaks, and nothing runs.
    const std::filesystem::path broken = m_Dir.string() + "_Broken.scene.json";
    // The file is valid JSON with one bad value: layer 99 lies outside 0 to 31, so the message
    // must point at /objects/0/layer. It sits beside m_Dir, because m_Dir does not exist in this
    // test and an output stream does not create parent folders.
    std::ofstream(broken) << R"({"format": "zp-scene/1", "name": "B", "objects": [{"name": "A", "layer": 99}]})";
    Result refused = RunZanthpool("run --memory-profile --frames 10 --scene '" + broken.string() + "'");
    // TearDown removes only m_Dir, so this sibling file has to be deleted here.
    std::filesystem::remove(broken);
    EXPECT_EQ(refused.m_ExitCode, 2) << refused.m_Output;
    EXPECT_NE(refused.m_Output.find(broken.string() + ": /objects/0/layer: must be from 0 to 31"), std::string::npos)
        << refused.m_Output;
    EXPECT_EQ(refused.m_Output.find("frames,"), std::string::npos) << "nothing ran";
}

TEST_F(RunCommandTest, UnusableProfileDirectoryFails) {
    std::filesystem::create_directories(m_Dir);
    // A regular file stands where a parent directory is needed, so creating the profile below it
    // fails whatever rights the user has, which a permission-based setup would not ensure for
    // root.
    std::filesystem::path file = m_Dir / "plain-file";
    std::ofstream(file) << "x";
    Result result =
        RunZanthpool("run --frames 1 --fixed-step 0.1 --profile-dir '" + (file / "profile").string() + "'");
    EXPECT_NE(result.m_ExitCode, 0) << result.m_Output;
    EXPECT_NE(result.m_Output.find("cannot be used"), std::string::npos) << result.m_Output;
    EXPECT_EQ(result.m_Output.find("run: 1 frames"), std::string::npos) << result.m_Output;
}

TEST_F(RunCommandTest, InvalidArgumentsAreRefused) {
    for (const char* arguments : {"run --frames -1", "run --fixed-step 0", "run --fixed-step abc"}) {
        Result result = RunZanthpool(arguments);
        EXPECT_NE(result.m_ExitCode, 0) << arguments << "\n" << result.m_Output;
    }
}

TEST_F(RunCommandTest, WindowOptionsAreCheckedAndAWindowNeedsADisplay) {
    struct Case {
        const char* arguments;
        const char* environment;
        int exitCode;
        const char* message;
    };
    // The quotes in --size '' are for the shell: the program receives an empty argument. Bad sizes
    // expect exit code 2, while a valid request that finds no display expects 1.
    const Case cases[] = {
        {"run --window --memory-profile --frames 1 --size ''", "", 2, "--size '' is not WIDTHxHEIGHT"},
        {"match --game 9Ball --window --size ''", "", 2, "--size '' is not WIDTHxHEIGHT"},
        {"run --window --memory-profile --frames 1 --size 100000x100000", "", 2,
         "--size '100000x100000': each side is 1 to 16384 pixels"},
        {"run --window --memory-profile --frames 1 --size 0x600", "", 2, "each side is 1 to 16384 pixels"},
        {"run --window --memory-profile --frames 1 --size 800by600", "", 2, "is not WIDTHxHEIGHT"},
        // No display: the window would be opened on a driver that shows nothing.
        {"run --window --memory-profile --frames 1", "DISPLAY= WAYLAND_DISPLAY=", 1,
         "no display is reachable"},
    };
    for (const Case& c : cases) {
        Result result = RunZanthpool(c.arguments, c.environment);
        EXPECT_EQ(result.m_ExitCode, c.exitCode) << c.arguments << "\n" << result.m_Output;
        EXPECT_NE(result.m_Output.find(c.message), std::string::npos) << c.arguments << "\n"
                                                                      << result.m_Output;
        // Checked for every case, so neither a bad size nor a missing display may get as far as
        // reporting a window.
        EXPECT_EQ(result.m_Output.find(": window "), std::string::npos) << c.arguments << "\n"
                                                                        << result.m_Output;
    }
}

}  // namespace
