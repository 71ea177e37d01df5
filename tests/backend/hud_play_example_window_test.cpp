// The shipped example input file played in the window (`zanthpool match --input FILE --window`): its
// mouse clicks on the drawn shoot button strike the opening break and a pot, exactly as the same file
// does headless (the same strikes, the same balls at rest), and the table at rest after them is in
// the window's last frame.
#include "program_run.h"

#include "platform/render/PngImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace zp {
namespace {

const std::string d_Example = std::string(ZP_SOURCE_DIR) + "/data/input/match_break_and_pot.replay";

// The lines of the match that do not depend on where it is shown: the strikes and the rests.
std::vector<std::string> StrikesAndRests(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("{\"shot\":", 0) == 0 || line.rfind("{\"rest\":", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(HudPlayExampleWindow, TheExampleFilePlaysTheBreakAndAPotInTheWindowAsHeadless) {
    const std::filesystem::path png = ::testing::TempDir() + "zp_hud_play_example.png";
    std::filesystem::remove(png);
    const test::ProgramResult window = test::RunProgram("match --game 9Ball --seed 5,6 --input '" + d_Example +
                                                        "' --window --screenshot '" + png.string() + "'");
    if (window.m_ExitCode == 1 && window.m_Output.find("the window cannot be opened") != std::string::npos) {
        GTEST_SKIP() << "no window here";
    }
    ASSERT_EQ(window.m_ExitCode, 0) << window.m_Output;
    const test::ProgramResult headless = test::RunProgram("match --game 9Ball --seed 5,6 --input '" + d_Example + "'");
    ASSERT_EQ(headless.m_ExitCode, 0) << headless.m_Output;

    const std::vector<std::string> shown = StrikesAndRests(window.m_Output);
    ASSERT_EQ(shown.size(), 4u) << window.m_Output;
    EXPECT_EQ(shown, StrikesAndRests(headless.m_Output));
    // The second shot potted a ball and kept the table: a legal pot.
    EXPECT_NE(shown[3].find("\"judgement\":\"eNothing\""), std::string::npos) << shown[3];

    std::ifstream in(png, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<PngImage> image = PngImage::Decode(bytes);
    ASSERT_TRUE(image) << window.m_Output;
    // The file names its screen, so the window opened at that size.
    EXPECT_EQ(image->m_Width, 1280);
    EXPECT_EQ(image->m_Height, 720);
    std::filesystem::remove(png);
}

}  // namespace
}  // namespace zp
