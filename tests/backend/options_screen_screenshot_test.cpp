// The options screen as a person reaches it in the window (`zanthpool run --window`), by mouse clicks
// fed through the event queue from an input file: Two Players, Hand to Hand, the 8-ball line and the
// first venue. The screenshot shows the screen's controls in their colours where the menu scene puts
// them, below the top panel: the two selectors (their down arrows greyed at their first values), the
// winner-breaks, lag and three-foul toggles and Play; the 9/10-ball three-point toggle is hidden for
// 8-ball.
#include "menu_screenshot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zp {
namespace {

using test::d_MenuShotHeight;
using test::d_MenuShotWidth;

// The pixels of the 20 x 20 square round a point of the menu near the colour.
int CountNear(const PngImage& image, float x, float y, float r, float g, float b) {
    return test::CountAroundMenuPoint(image, x, y, 10, 10, test::NearColour(r, g, b));
}

TEST(OptionsScreenScreenshot, TheOptionsOf8BallShowTheirControlsAndHideTheThreePointToggle) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("zp_options_screen_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path profileDir = dir / "profile";
    ASSERT_NO_FATAL_FAILURE(test::MakeProfileWithConsent(profileDir));

    // Clicks at the pixels of the buttons and list lines (from the bottom left); a list's line is
    // held a moment, as its button tells a tap from the start of a drag.
    const std::filesystem::path input = dir / "options.replay";
    std::ofstream(input) << "0 run screen " << d_MenuShotWidth << " " << d_MenuShotHeight << "\n0 mouse add\n"
                         << "300 mouse move 820 450\n302 mouse down\n305 mouse up\n"
                         << "360 mouse move 640 468\n362 mouse down\n365 mouse up\n"
                         << "420 mouse move 640 475\n422 mouse down\n434 mouse up\n"
                         << "480 mouse move 640 475\n482 mouse down\n494 mouse up\n";
    const std::filesystem::path png = dir / "options.png";
    const test::ProgramResult shown = test::RunProgram(
        "run --window --size " + std::to_string(d_MenuShotWidth) + "x" + std::to_string(d_MenuShotHeight) +
        " --fixed-step 0.0166667 --profile-dir '" + profileDir.string() + "' --frames 580 --input '" +
        input.string() + "' --screenshot '" + png.string() + "'");
    if (shown.m_ExitCode == 1 && shown.m_Output.find("the window cannot be opened") != std::string::npos) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "no window here";
    }
    ASSERT_EQ(shown.m_ExitCode, 0) << shown.m_Output;
    ASSERT_NE(shown.m_Output.find("frontend: state eMultiPlayer_HandToHand_GameOptions"), std::string::npos)
        << shown.m_Output;
    const std::optional<PngImage> image = test::ReadMenuShot(png);
    ASSERT_TRUE(image) << shown.m_Output;

    // Faces beside their texts (scripts/make_frontend_scene.py, options()).
    struct Face {
        const char* m_Control;
        float m_X, m_Y, m_R, m_G, m_B;
    };
    for (const Face& face : {Face{"first to, up", -0.2f, 0.32f, 0.2f, 0.75f, 0.35f},
                             Face{"shot clock, up", 1.0f, 0.32f, 0.2f, 0.75f, 0.35f},
                             Face{"winner breaks", -0.6f, -0.06f, 0.2f, 0.42f, 0.85f},
                             Face{"lag", 0.6f, -0.06f, 0.55f, 0.28f, 0.75f},
                             Face{"three fouls (8-ball)", -0.6f, -0.36f, 0.22f, 0.62f, 0.32f},
                             Face{"play", 0.25f, -0.7f, 0.85f, 0.42f, 0.15f}}) {
        // Most of the square: the arrows carry their "<" and ">" in white.
        EXPECT_GT(CountNear(*image, face.m_X, face.m_Y, face.m_R, face.m_G, face.m_B), 250) << face.m_Control;
    }
    // Both selectors start on their first value ("1 " and "Off"): their down arrows are greyed.
    EXPECT_LT(CountNear(*image, -1.0f, 0.32f, 0.85f, 0.35f, 0.2f), 20) << "first to, down";
    EXPECT_LT(CountNear(*image, 0.2f, 0.32f, 0.85f, 0.35f, 0.2f), 20) << "shot clock, down";
    // 8-ball has no three-point rule: nothing of that toggle's face shows.
    EXPECT_LT(CountNear(*image, 0.6f, -0.36f, 0.15f, 0.58f, 0.62f), 20) << "three points";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zp
