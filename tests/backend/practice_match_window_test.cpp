// The whole practice match of data/input/practice_match.replay played in the window
// (`zanthpool run --window --input FILE`): its mouse events reach the drawn menus and the drawn head-up
// display as they do headless, so the run takes the same road (the same choices, the same match, won
// at the same frames) and comes back to the single-player menu, which the window's last frame shows.
#include "menu_screenshot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace zp {
namespace {

const std::string d_InputFile = std::string(ZP_SOURCE_DIR) + "/data/input/practice_match.replay";

// The lines of the run that do not depend on where it is shown: the front end's states and choices,
// the result and the scenes with their frames.
std::vector<std::string> RoadOf(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.find("frontend: ") != std::string::npos || line.find("loaded") != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(PracticeMatchWindow, TheInputFileWinsThePracticeMatchInTheWindowAsHeadless) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zp_practice_window_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::filesystem::path png = dir / "last.png";
    const std::string common = "run --frames 11700 --fixed-step 0.0166667 --seed 7 --screen 1280x720 --input '" +
                               d_InputFile + "' --profile-dir '";
    const test::ProgramResult window =
        test::RunProgram(common + (dir / "window").string() + "' --window --screenshot '" + png.string() + "'");
    if (window.m_ExitCode == 1 && window.m_Output.find("the window cannot be opened") != std::string::npos) {
        GTEST_SKIP() << "no window here";
    }
    ASSERT_EQ(window.m_ExitCode, 0) << window.m_Output;
    const test::ProgramResult headless = test::RunProgram(common + (dir / "headless").string() + "'");
    ASSERT_EQ(headless.m_ExitCode, 0) << headless.m_Output;

    const std::vector<std::string> shown = RoadOf(window.m_Output);
    EXPECT_EQ(shown, RoadOf(headless.m_Output));
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(window.m_Output.find("frontend: trophy Trophy_Singleplayer 9Ball granted"), std::string::npos)
        << window.m_Output;
    EXPECT_NE(shown.back().find("frontend: state eSinglePlayer_MainMenu"), std::string::npos) << shown.back();

    const std::optional<PngImage> image = test::ReadMenuShot(png);
    ASSERT_TRUE(image) << window.m_Output;
    // The single-player menu's three buttons, one above the other at the screen's middle (menu y 0.3,
    // 0 and -0.3): their faces' colours (blue, green, purple) fill most of each button.
    EXPECT_GT(test::CountAroundMenuPoint(*image, 0.0f, 0.3f, 120, 16, test::NearColour(0.2f, 0.42f, 0.85f, 30)), 3000)
        << "Challenges";
    EXPECT_GT(test::CountAroundMenuPoint(*image, 0.0f, 0.0f, 120, 16, test::NearColour(0.22f, 0.62f, 0.32f, 30)), 3000)
        << "Championship";
    EXPECT_GT(test::CountAroundMenuPoint(*image, 0.0f, -0.3f, 120, 16, test::NearColour(0.55f, 0.28f, 0.75f, 30)), 3000)
        << "Practice";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zp
