// A list screen as a person meets it in the window (`zanthpool run --window`): a mouse click on the
// main menu's practice button, fed through the event queue from an input file, opens the simple
// practice's game-type list, and the screenshot shows its three lines where the menu scene puts them,
// each a button face in the game-type colour with its badge picture (8-ball black, 9-ball yellow,
// 10-ball blue) from the scene's texture cache at its left.
#include "menu_screenshot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace zp {
namespace {

using test::CountAroundMenuPoint;
using test::d_MenuShotHeight;
using test::d_MenuShotWidth;

int CountAround(const PngImage& image, float x, float y, int half, const std::function<bool(const Color32&)>& wanted) {
    return CountAroundMenuPoint(image, x, y, half, half, wanted);
}

std::function<bool(const Color32&)> Near(int r, int g, int b) {
    return test::NearColour(r / 255.0f, g / 255.0f, b / 255.0f, 24);
}

TEST(ChoiceTableScreenshot, TheSimplePracticeGameTypeListShowsItsThreeLinesWithTheirBadges) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("zp_choice_table_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path profileDir = dir / "profile";
    test::MakeProfileWithConsent(profileDir);
    // The main menu's practice button is at (-0.5, -0.1): pixel (460, 324) from the bottom left.
    const std::filesystem::path input = dir / "click.replay";
    std::ofstream(input) << "0 run screen " << d_MenuShotWidth << " " << d_MenuShotHeight << "\n0 mouse add\n"
                         << "300 mouse move 460 324\n303 mouse down\n306 mouse up\n";
    const std::filesystem::path png = dir / "list.png";
    const test::ProgramResult shown = test::RunProgram(
        "run --window --size " + std::to_string(d_MenuShotWidth) + "x" + std::to_string(d_MenuShotHeight) +
        " --fixed-step 0.0166667 --profile-dir '" + profileDir.string() + "' --frames 420 --input '" +
        input.string() + "' --screenshot '" + png.string() + "'");
    if (shown.m_ExitCode == 1 && shown.m_Output.find("the window cannot be opened") != std::string::npos) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "no window here";
    }
    ASSERT_EQ(shown.m_ExitCode, 0) << shown.m_Output;
    ASSERT_NE(shown.m_Output.find("frontend: state eSinglePlayer_SimplePrac_GameTypeSelect"), std::string::npos)
        << shown.m_Output;
    const std::optional<PngImage> image = test::ReadMenuShot(png);
    ASSERT_TRUE(image) << shown.m_Output;

    // The lines' centres are 0.26 apart from y = 0.32 (scripts/make_frontend_scene.py); each face is in
    // the game-type colour right of its text, its badge's middle in the badge's own colour at x = -0.96
    // (scripts/make_choice_tables.py; the 8-ball badge has a light dot in its middle).
    struct Line {
        const char* m_Button;
        float m_Y;
        int m_R, m_G, m_B;
    };
    for (const Line& line : {Line{"8Ball", 0.32f, 130, 130, 134}, Line{"9Ball", 0.06f, 220, 190, 30},
                             Line{"10Ball", -0.2f, 25, 45, 120}}) {
        EXPECT_GT(CountAround(*image, 0.6f, line.m_Y, 8, Near(41, 92, 184)), 200) << line.m_Button << " face";
        EXPECT_GT(CountAround(*image, -0.96f, line.m_Y, 5, Near(line.m_R, line.m_G, line.m_B)), 60)
            << line.m_Button << " badge";
    }
    // No fourth line: the list's window below the last line shows no face.
    EXPECT_LT(CountAround(*image, 0.6f, -0.46f, 8, Near(41, 92, 184)), 20);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zp
