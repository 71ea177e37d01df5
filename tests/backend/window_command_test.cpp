// The program in a window: `run --window --match-view --screenshot` and a computer match at a
// chosen venue (`match --cpu-vs-cpu --window --venue --frames --screenshot`) write a PNG of the
// frame asked for, and the window options are refused where they make no sense.
#include "program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace zp {
namespace {

using test::RunProgram;
using Result = test::ProgramResult;

// Compares bytes 1 to 3 of the file with "PNG" and skips byte 0, which is not a letter. A missing
// or very short file leaves the zeroed array without those letters, so the answer is false rather
// than a read of unset memory. Nothing after the signature is examined.
bool IsPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char signature[8] = {};
    in.read(signature, sizeof(signature));
    return std::string(signature + 1, 3) == "PNG";
}

// Runs the command with "--screenshot FILE" added; the output, or nothing when no window can open.
std::optional<Result> RunWithScreenshot(const std::string& arguments, const std::filesystem::path& png) {
    // A picture left by an earlier run would satisfy IsPng even if this run wrote none, so it goes
    // first. Removing a file that does not exist is not an error.
    std::filesystem::remove(png);
    Result result = RunProgram(arguments + " --screenshot '" + png.string() + "'");
    // Both the exit code and the message must match. Any other failure with code 1 goes back to
    // the caller, whose exit code check then fails instead of the test being skipped.
    if (result.m_ExitCode == 1 && result.m_Output.find("the window cannot be opened") != std::string::npos) {
        return std::nullopt;
    }
    return result;
}

TEST(WindowCommandTest, ScreenshotOfTheMatchView) {
    const std::filesystem::path png = ::testing::TempDir() + "zp_window_match_view.png";
    const auto result = RunWithScreenshot(
        "run --window --match-view --memory-profile --size 320x180 --frames 20 --fixed-step 0.0166667", png);
    if (!result) {
        GTEST_SKIP() << "no window here";
    }
    ASSERT_EQ(result->m_ExitCode, 0) << result->m_Output;
    EXPECT_NE(result->m_Output.find("run: screenshot written to"), std::string::npos) << result->m_Output;
    EXPECT_TRUE(IsPng(png));
    std::filesystem::remove(png);
}

// A smoke test that ends before the frame cap still leaves its picture: the frame after its result.
TEST(WindowCommandTest, ScreenshotOfWhereASmokeTestEnded) {
    // A failed ASSERT returns before the cleanup at the end of the test, so the folder may still
    // hold files from an earlier run.
    const std::filesystem::path profile = ::testing::TempDir() + "zp_window_smoke_end";
    std::filesystem::remove_all(profile);
    std::filesystem::create_directories(profile / "documents" / "SmokeTests");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // program starts and looks for the script. The name in the script's first line is the one
    // expected in the result line below.
    std::ofstream(profile / "documents" / "SmokeTests" / "SmokeTest_Active.txt")
        << "SmokeTest_WindowEnd.txt\nWaitNOP,PreDelayInMS=300\nEnd,PreDelayInMS=0\n";
    const std::filesystem::path png = ::testing::TempDir() + "zp_window_smoke_end.png";
    // At 60 steps a second the 300 ms wait takes about 18 frames, far below the cap of 3000, so it
    // is the end of the script that stops the run.
    const auto result = RunWithScreenshot("run --window --size 320x180 --fixed-step 0.0166667 --until-test-ends "
                                          "--frames 3000 --profile-dir '" + profile.string() + "'",
                                          png);
    if (!result) {
        GTEST_SKIP() << "no window here";
    }
    ASSERT_EQ(result->m_ExitCode, 0) << result->m_Output;
    EXPECT_NE(result->m_Output.find("run: smoke test SmokeTest_WindowEnd: SUCCESS"), std::string::npos)
        << result->m_Output;
    EXPECT_NE(result->m_Output.find("run: screenshot written to"), std::string::npos) << result->m_Output;
    EXPECT_TRUE(IsPng(png));
    std::filesystem::remove(png);
    std::filesystem::remove_all(profile);
}

TEST(WindowCommandTest, ComputerMatchInTheWindowAtAChosenVenue) {
    const std::filesystem::path png = ::testing::TempDir() + "zp_window_cpu_match.png";
    const auto result = RunWithScreenshot(
        "match --cpu-vs-cpu --game 9Ball --seed 7,11 --window --size 320x180 --venue PrePoolHall --frames 300",
        png);
    if (!result) {
        GTEST_SKIP() << "no window here";
    }
    ASSERT_EQ(result->m_ExitCode, 0) << result->m_Output;
    // The match's JSON must still be printed when the match is drawn in a window, beside the line
    // about the screenshot.
    EXPECT_NE(result->m_Output.find("{\"match\":"), std::string::npos) << result->m_Output;
    EXPECT_NE(result->m_Output.find("match: screenshot written to"), std::string::npos) << result->m_Output;
    EXPECT_TRUE(IsPng(png));
    std::filesystem::remove(png);
}

// Refused options give exit code 2, while a window that cannot open gives 1. The refusal must come
// before any window is tried, so this test calls RunProgram directly and needs no skip on a
// machine without a display.
TEST(WindowCommandTest, WindowOptionsAreChecked) {
    struct Case {
        const char* m_Arguments;
        const char* m_Message;
    };
    // Each message is matched as a part of the output. The size case has a width of 0, just under
    // the allowed 1, and the venue case checks only the start of the list of known names.
    for (const Case& c :
         {Case{"run --memory-profile --screenshot x.png", "--screenshot needs --window"},
          Case{"run --memory-profile --window --size 0x10", "--size '0x10': each side is 1 to 16384 pixels"},
          Case{"match --game 8Ball --shot 1:0.5:0.5 --screenshot x.png", "--screenshot needs --window"},
          Case{"match --cpu-vs-cpu --game 8Ball --window --venue PreMoon --frames 5",
               "--venue: unknown venue \"PreMoon\" (use PrePenthouse, PreChina,"}}) {
        const Result result = RunProgram(c.m_Arguments);
        EXPECT_EQ(result.m_ExitCode, 2) << c.m_Arguments << "\n" << result.m_Output;
        EXPECT_NE(result.m_Output.find(c.m_Message), std::string::npos) << result.m_Output;
    }
}

}  // namespace
}  // namespace zp
