// `zanthpool run --quit-match-after-shots N` on the shipped practice script (both seats played by the
// computer under a test): the match quits once N shots have come to rest, as its confirmed quit box
// makes it, and the front end takes it as quit; --log-popups shows the match's messages on the way and
// --speed holds the fixed-step run to a multiple of real time.
#include "tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using zp::testtool::RunZanthpool;
using zp::testtool::ToolResult;

const fs::path d_ScriptsFolder = fs::path(ZP_SOURCE_DIR) / "data" / "smoketests";

class RunMatchQuitTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() / ("zp_run_match_quit_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
        const fs::path tests = m_Dir / "profile" / "documents" / "SmokeTests";
        fs::create_directories(tests);
        fs::copy_file(d_ScriptsFolder / "SmokeTest_PracticeCPU.txt", tests / "SmokeTest_Active.txt");
        fs::copy(d_ScriptsFolder / "Includes", tests / "Includes", fs::copy_options::recursive);
    }
    void TearDown() override {
        if (!HasFailure()) {
            fs::remove_all(m_Dir);
        }
    }

    ToolResult Run(const std::string& options) const {
        return RunZanthpool("run --fixed-step 0.0166667 --seed 7 --screen 1280x720 --until-test-ends --frames 60000 "
                            "--profile-dir '" + (m_Dir / "profile").string() + "' " + options,
                            "", 600);
    }

    fs::path m_Dir;
};

TEST_F(RunMatchQuitTest, TheMatchQuitsAfterItsShotsAsTheQuitBoxMakesIt) {
    const auto started = std::chrono::steady_clock::now();
    const ToolResult run = Run("--quit-match-after-shots 2 --log-popups --speed 20");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::size_t game = run.m_Output.find("scene \"Game\" loaded");
    const std::size_t quit = run.m_Output.find("the match quits after 2 shot(s), as its quit box does");
    const std::size_t back = run.m_Output.find("frontend: match ended eQuitButton");
    ASSERT_NE(game, std::string::npos) << run.m_Output;
    ASSERT_NE(quit, std::string::npos) << run.m_Output;
    ASSERT_NE(back, std::string::npos) << run.m_Output;
    EXPECT_LT(game, quit);
    EXPECT_LT(quit, back);
    // The first shot's message came on screen before the quit, once.
    const std::size_t popup = run.m_Output.find("pop-up \"");
    ASSERT_NE(popup, std::string::npos) << run.m_Output;
    EXPECT_LT(popup, quit) << run.m_Output;
    EXPECT_NE(run.m_Output.find("run: smoke test SmokeTest_PracticeCPU: SUCCESS"), std::string::npos) << run.m_Output;

    // Held to 20 times real time: the run's game time cannot have passed in less than a twentieth of it.
    const std::size_t end = run.m_Output.find(" s game time");
    const std::size_t start = run.m_Output.rfind("frames, ", end);
    ASSERT_TRUE(end != std::string::npos && start != std::string::npos) << run.m_Output;
    const double gameSeconds = std::stod(run.m_Output.substr(start + 8, end - start - 8));
    EXPECT_GT(gameSeconds, 20.0) << run.m_Output;
    EXPECT_GE(seconds, gameSeconds / 20.0) << run.m_Output;
}

TEST_F(RunMatchQuitTest, BadValuesAreRefused) {
    struct Case {
        const char* m_Options;
        const char* m_Expected;
    };
    const Case cases[] = {
        {"--quit-match-after-shots 0", "--quit-match-after-shots"},
        {"--quit-match-after-shots -3", "--quit-match-after-shots"},
        {"--speed 0", "--speed needs --fixed-step and a number above 0"},
    };
    for (const Case& c : cases) {
        const ToolResult run = Run(c.m_Options);
        EXPECT_EQ(run.m_ExitCode, 2) << c.m_Options << "\n" << run.m_Output;
        EXPECT_NE(run.m_Output.find(c.m_Expected), std::string::npos) << c.m_Options << "\n" << run.m_Output;
    }
    const ToolResult unfixed = RunZanthpool("run --memory-profile --frames 1 --speed 2");
    EXPECT_EQ(unfixed.m_ExitCode, 2) << unfixed.m_Output;
    EXPECT_NE(unfixed.m_Output.find("--speed needs --fixed-step"), std::string::npos) << unfixed.m_Output;
}

}  // namespace
