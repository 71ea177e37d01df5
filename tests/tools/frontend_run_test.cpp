// `zanthpool run` as a player meets it, headless on a profile directory of its own: the first start
// stops at the consent screen, a mouse click on its OK button fed through the event queue
// (`--input FILE`) reaches the main menu, and the next start on the same profile goes straight to the
// main menu. The front end logs every state it enters.
#include "tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Result = zp::testtool::ToolResult;
using zp::testtool::RunZanthpool;

// The consent screen's OK button stands at menu (0, -0.55) below the screen's centre, the menu two
// units high: pixel (960, 243) of the 1920x1080 headless screen. The menu is up about 190 frames in
// (after the three-second intro and the engine's load); the click comes well after.
constexpr const char* d_ClickOK =
    "0 run screen 1920 1080\n"
    "0 mouse add\n"
    "400 mouse move 960 243\n"
    "403 mouse down\n"
    "406 mouse up\n"
    "600 run end\n";

class FrontEndRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = std::filesystem::temp_directory_path() / ("zp_frontend_run_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    Result Run(const std::string& extra) {
        return RunZanthpool("run --frames 600 --fixed-step 0.0166667 --profile-dir '" + (m_Dir / "profile").string() +
                            "' " + extra);
    }
    static std::size_t Find(const Result& result, const std::string& text) { return result.m_Output.find(text); }

    std::filesystem::path m_Dir;
};

TEST_F(FrontEndRunTest, ConsentAtTheFirstStartOnlyThenTheMainMenu) {
    const std::filesystem::path input = m_Dir / "click_ok.replay";
    std::ofstream(input) << d_ClickOK;

    const Result first = Run("--input '" + input.string() + "'");
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    const std::size_t consent = Find(first, "frontend: state eConsentScreenGameStart");
    ASSERT_NE(consent, std::string::npos) << first.m_Output;
    const std::size_t menu = Find(first, "frontend: state eMainMenu");
    ASSERT_NE(menu, std::string::npos) << "the click on OK confirms the consent\n" << first.m_Output;
    EXPECT_LT(consent, menu);
    EXPECT_EQ(Find(first, "error"), std::string::npos) << first.m_Output;

    // The answer is kept: the next start shows the main menu without asking again.
    const Result second = Run("");
    ASSERT_EQ(second.m_ExitCode, 0) << second.m_Output;
    EXPECT_NE(Find(second, "frontend: state eMainMenu"), std::string::npos) << second.m_Output;
    EXPECT_EQ(Find(second, "eConsentScreenGameStart"), std::string::npos) << second.m_Output;
}

TEST_F(FrontEndRunTest, WithoutAClickTheFirstStartWaitsAtTheConsentScreen) {
    const Result first = Run("");
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    EXPECT_NE(Find(first, "frontend: state eConsentScreenGameStart"), std::string::npos) << first.m_Output;
    EXPECT_EQ(Find(first, "frontend: state eMainMenu"), std::string::npos) << first.m_Output;
}

TEST_F(FrontEndRunTest, AnInputFileWithABadLineIsRefusedBeforeAnythingRuns) {
    const std::filesystem::path input = m_Dir / "bad.replay";
    std::ofstream(input) << "0 mouse add\n10 scene box B 5 0 0 0 1 1 1\n";
    const Result refused = Run("--input '" + input.string() + "'");
    EXPECT_EQ(refused.m_ExitCode, 2) << refused.m_Output;
    EXPECT_NE(Find(refused, "run: --input: " + input.string() + ":2:"), std::string::npos) << refused.m_Output;
    EXPECT_EQ(Find(refused, "scene \"IntroScene\" loaded"), std::string::npos) << refused.m_Output;
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "profile" / "preferences.sqlite")) << "no profile was opened";
}

}  // namespace
