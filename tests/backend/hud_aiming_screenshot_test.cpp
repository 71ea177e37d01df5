// A person aiming in the window: after a break played by mouse clicks on the shoot button
// (`zanthpool match --input FILE --window --screenshot`), the next visit's first second shows the
// cue laid behind the cue ball, the ball highlighter over the aimed ball, the shoot button's face
// and the name and score bars, each found by its colour where the seeded match puts it.
#include "program_run.h"

#include "platform/render/PngImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace zp {
namespace {

// The example's break (a click at the shoot button's centre on a 1280x720 screen, the second one
// 60 frames later: power 0.8); the file ends, and the screenshot is taken, half a second into the
// next visit, while the highlighter shows the aim.
constexpr const char* d_BreakThenAim =
    "0 run screen 1280 720\n"
    "0 mouse add\n"
    "1290 mouse move 1090 136.8\n"
    "1300 mouse down\n"
    "1303 mouse up\n"
    "1360 mouse down\n"
    "1363 mouse up\n"
    "1920 run end\n";

struct Box {
    int x0, x1, y0, y1;  // pixels, top row first
};

int Count(const PngImage& image, const Box& box, const std::function<bool(const Color32&)>& wanted) {
    int found = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            if (wanted(image.m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.m_Width) +
                                      static_cast<std::size_t>(x)])) {
                ++found;
            }
        }
    }
    return found;
}

TEST(HudAimingScreenshot, ThePersonAimingSeesTheCueTheHighlighterTheShootButtonAndTheNameBars) {
    const std::filesystem::path input = ::testing::TempDir() + "zp_hud_aiming.replay";
    const std::filesystem::path png = ::testing::TempDir() + "zp_hud_aiming.png";
    std::ofstream(input) << d_BreakThenAim;
    std::filesystem::remove(png);
    const test::ProgramResult run = test::RunProgram("match --game 9Ball --seed 7,8 --input '" + input.string() +
                                                     "' --window --screenshot '" + png.string() + "'");
    if (run.m_ExitCode == 1 && run.m_Output.find("the window cannot be opened") != std::string::npos) {
        GTEST_SKIP() << "no window here";
    }
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    std::ifstream in(png, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<PngImage> image = PngImage::Decode(bytes);
    ASSERT_TRUE(image) << run.m_Output;
    ASSERT_EQ(image->m_Width, 1280);
    ASSERT_EQ(image->m_Height, 720);

    // The cue: wood below the cue ball at the screen's middle.
    const auto wood = [](const Color32& c) { return c.r > 150 && c.g > 90 && c.g < 200 && c.b < 140 && c.r > c.g && c.g > c.b; };
    EXPECT_GT(Count(*image, {620, 662, 600, 715}, wood), 300) << "the cue behind the cue ball";
    // The highlighter's beam stands over the aimed ball, cream against the dark wall.
    const auto cream = [](const Color32& c) { return c.r > 200 && c.g > 200 && c.b > 150; };
    EXPECT_GT(Count(*image, {606, 642, 220, 340}, cream), 150) << "the highlighter's beam";
    // The shoot button's face round its centre at display (1000 + 1.25, -0.62): pixel (1090, 583).
    const auto face = [](const Color32& c) { return c.r > 120 && c.g > 110 && c.b < 150 && std::abs(c.r - c.g) < 40; };
    EXPECT_GT(Count(*image, {1040, 1140, 533, 633}, face), 5000) << "the shoot button's face";
    // The name bar's clock fill, full and green, under the player's name at the top left.
    const auto green = [](const Color32& c) { return c.g > 200 && c.r < 80 && c.b < 80; };
    EXPECT_GT(Count(*image, {140, 312, 54, 63}, green), 600) << "the name bar's clock";
    // The score bar's names in light text along the top.
    const auto light = [](const Color32& c) { return c.r > 190 && c.g > 190 && c.b > 190; };
    EXPECT_GT(Count(*image, {380, 450, 28, 50}, light), 20) << "the score bar's first name";
    EXPECT_GT(Count(*image, {785, 855, 28, 50}, light), 20) << "the score bar's second name";
    std::filesystem::remove(png);
    std::filesystem::remove(input);
}

}  // namespace
}  // namespace zp
