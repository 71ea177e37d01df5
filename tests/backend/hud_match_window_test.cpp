// The head-up display over a computer match in the window, as a person watches it: the program
// plays a seeded match to a known visit and writes that frame; the panels' text widgets hold what
// the visit lines print, and the screenshot shows the score bar with the half of the side at the
// table lit. One run serves every check of the display's widgets over the match.
#include "program_run.h"
#include "window_fixture.h"

#include "platform/render/PngImage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zp {
namespace {

using Json = nlohmann::json;

// The run: a 9-ball match to 3 between two rank-9 computer seats, stopped while the balls of the
// second rack's break run (the first rack won by seat 0 at visit 8, frame 6576), in a 16:9 window.
constexpr int d_Width = 640;
constexpr int d_Height = 360;
constexpr int d_FirstTo = 3;

struct HudMatchRun {
    bool m_Skipped = false;
    int m_ExitCode = -1;
    std::string m_Output;
    std::vector<Json> m_Visits;
    Json m_Hud;
    std::optional<PngImage> m_Image;
};

class HudMatchWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ms_Run = new HudMatchRun();
        const std::filesystem::path png = ::testing::TempDir() + "zp_hud_match_window.png";
        std::filesystem::remove(png);
        const test::ProgramResult result = test::RunProgram(
            "match --cpu-vs-cpu --game 9Ball --first-to " + std::to_string(d_FirstTo) +
            " --ranks 9,9 --seed 3,4 --window --size " + std::to_string(d_Width) + "x" + std::to_string(d_Height) +
            " --venue PrePoolHall --frames " + std::to_string(d_Frames) + " --screenshot '" + png.string() + "'");
        ms_Run->m_ExitCode = result.m_ExitCode;
        ms_Run->m_Output = result.m_Output;
        if (result.m_ExitCode == 1 && result.m_Output.find("the window cannot be opened") != std::string::npos) {
            ms_Run->m_Skipped = true;
            return;
        }
        std::istringstream lines(result.m_Output);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || line.front() != '{') {
                continue;
            }
            const Json json = Json::parse(line, nullptr, false);
            if (json.contains("visit")) {
                ms_Run->m_Visits.push_back(json["visit"]);
            } else if (json.contains("hud")) {
                ms_Run->m_Hud = json["hud"];
            }
        }
        std::ifstream in(png, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ms_Run->m_Image = PngImage::Decode(bytes);
        std::filesystem::remove(png);
    }
    static void TearDownTestSuite() {
        delete ms_Run;
        ms_Run = nullptr;
    }
    void SetUp() override {
        if (ms_Run->m_Skipped) {
            GTEST_SKIP() << "no window here";
        }
        ASSERT_EQ(ms_Run->m_ExitCode, 0) << ms_Run->m_Output;
        ASSERT_FALSE(ms_Run->m_Visits.empty()) << ms_Run->m_Output;
        ASSERT_TRUE(ms_Run->m_Hud.is_object()) << ms_Run->m_Output;
        ASSERT_TRUE(ms_Run->m_Image) << ms_Run->m_Output;
        ASSERT_EQ(ms_Run->m_Image->m_Width, d_Width);
        ASSERT_EQ(ms_Run->m_Image->m_Height, d_Height);
    }

    // The pixel at a point of display space (x from the centre line, y up, the screen 2 high).
    static Color32 PixelAtHud(float x, float y) {
        const PngImage& image = *ms_Run->m_Image;
        const float aspect = static_cast<float>(d_Width) / static_cast<float>(d_Height);
        const int px = static_cast<int>((0.5f + x / (2.0f * aspect)) * static_cast<float>(d_Width));
        const int pyFromTop = static_cast<int>((0.5f - y / 2.0f) * static_cast<float>(d_Height));
        return image.m_Pixels[static_cast<std::size_t>(pyFromTop) * static_cast<std::size_t>(d_Width) +
                              static_cast<std::size_t>(px)];
    }
    // Pixels of the white texts (light and grey, as their edges blend into the halves' strong
    // colours) in the box of display space (left, bottom) to (right, top).
    static int TextPixelsIn(float left, float bottom, float right, float top) {
        int text = 0;
        for (float y = bottom; y <= top; y += 0.004f) {
            for (float x = left; x <= right; x += 0.004f) {
                const Color32 c = PixelAtHud(x, y);
                const int low = std::min({int(c.r), int(c.g), int(c.b)});
                const int high = std::max({int(c.r), int(c.g), int(c.b)});
                text += low > 120 && high - low < 70 ? 1 : 0;
            }
        }
        return text;
    }

    // Where the score bar sits (its template's places about its own at (0, 0.88)); its halves are
    // half a unit wide.
    static constexpr float d_BarY = 0.88f;
    static constexpr float d_HalfX = 0.55f;
    static constexpr int d_Frames = 7000;

    static inline HudMatchRun* ms_Run = nullptr;

    // The score bar's text widgets hold the last visit's scores, the seats' names and the target.
    void ExpectScoreBarTexts() {
        const Json& last = ms_Run->m_Visits.back();
        const Json& bar = ms_Run->m_Hud["score_bar"];
        EXPECT_EQ(bar["names"], Json::array({"CPU 1", "CPU 2"}));
        EXPECT_EQ(bar["scores"], Json::array({std::to_string(last["scores"][0].get<int>()),
                                              std::to_string(last["scores"][1].get<int>())}));
        EXPECT_EQ(bar["separator"], "(" + std::to_string(d_FirstTo) + ")");
        EXPECT_TRUE(bar["on"].get<bool>()) << ms_Run->m_Hud.dump();
        // The visit chosen is after the first frame was won, so a score shows.
        EXPECT_GT(last["scores"][0].get<int>() + last["scores"][1].get<int>(), 0) << last.dump();
    }

    // The picture: the score bar's texts drawn on its halves, the half of the side at the table lit.
    void ExpectScoreBarPicture() {
        const Json& bar = ms_Run->m_Hud["score_bar"];
        const int atTable = bar["at_table"].get<int>();
        if (atTable != 0 && atTable != 1) {
            ADD_FAILURE() << "no side at the table: " << ms_Run->m_Hud.dump();
            return;
        }
        EXPECT_EQ(atTable, ms_Run->m_Visits.back()["next_seat"].get<int>());
        EXPECT_EQ(bar["halves"][atTable], "Active");
        EXPECT_EQ(bar["halves"][1 - atTable], "InActive");
        // Each half in its own colour, the lit one at its full alpha over whatever is behind, the other
        // dimmed to 0.4 of it; sampled below the texts.
        const Color32 left(Color(0.16f, 0.32f, 0.72f, 1.0f));
        const Color32 right(Color(0.72f, 0.18f, 0.16f, 1.0f));
        const Color32 leftShown = PixelAtHud(-d_HalfX + 0.05f, d_BarY - 0.045f);
        const Color32 rightShown = PixelAtHud(d_HalfX - 0.05f, d_BarY - 0.045f);
        EXPECT_TRUE(test::ColourNear(atTable == 0 ? leftShown : rightShown, atTable == 0 ? left : right, 26));
        EXPECT_FALSE(test::ColourNear(atTable == 0 ? rightShown : leftShown, atTable == 0 ? right : left, 40));
        // The white texts: the names and scores on both halves.
        EXPECT_GT(TextPixelsIn(-0.7f, d_BarY - 0.01f, -0.56f, d_BarY + 0.035f), 8) << "name 1";
        EXPECT_GT(TextPixelsIn(0.42f, d_BarY - 0.01f, 0.56f, d_BarY + 0.035f), 8) << "name 2";
        EXPECT_GT(TextPixelsIn(-0.4f, d_BarY - 0.01f, -0.35f, d_BarY + 0.045f), 8) << "score 1";
        EXPECT_GT(TextPixelsIn(0.33f, d_BarY - 0.01f, 0.38f, d_BarY + 0.045f), 8) << "score 2";
        // Below the texts each half is its own colour, without them.
        EXPECT_EQ(TextPixelsIn(-d_HalfX, d_BarY - 0.06f, -d_HalfX + 0.1f, d_BarY - 0.02f), 0);
        EXPECT_EQ(TextPixelsIn(d_HalfX - 0.1f, d_BarY - 0.06f, d_HalfX, d_BarY - 0.02f), 0);
    }
};

// One run of the program serves every check of the display over the match: each widget's
// checks are a function above, called here.
TEST_F(HudMatchWindowTest, ThePanelsFollowAComputerMatch) {
    {
        SCOPED_TRACE("score bar texts");
        ExpectScoreBarTexts();
    }
    {
        SCOPED_TRACE("score bar picture");
        ExpectScoreBarPicture();
    }
}

}  // namespace
}  // namespace zp
