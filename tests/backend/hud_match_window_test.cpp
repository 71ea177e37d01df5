// The head-up display over a computer match in the window, as a person watches it: the program
// plays a seeded match to a known visit and writes that frame; the panels' text widgets hold what
// the visit lines print, and the screenshot shows the score bar with the half of the side at the
// table lit; the television rack shows the balls still on the table, and the computer's progress
// bar shows, filled to its fraction, while the computer thinks. One run serves every check of the
// display's widgets over the match.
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

// The run: a 9-ball match to 3 between two rank-9 computer seats, stopped while seat 0 thinks over
// its first visit of the second rack (the first rack won by seat 0 at visit 8, frame 6576; seat 1's
// break potted nothing, visit 9, frame 7375), in a 16:9 window.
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
    static constexpr int d_Frames = 7550;

    static inline HudMatchRun* ms_Run = nullptr;

    // Where the television rack's row sits (its template at (0, 0.72)); in 9-ball ball n stands at
    // x = -0.72 + (n - 1) x 0.18, a square 0.14 wide.
    static constexpr float d_TVRackY = 0.72f;
    static constexpr float d_TVFirstBallX = -0.72f;
    static constexpr float d_TVBallStep = 0.18f;
    static constexpr int d_NineBalls = 9;
    // Where the progress bar sits (its template at (0, -0.90)); its fill, 0.8 wide, is drawn from
    // its left end up to the fill fraction.
    static constexpr float d_CPUBarY = -0.90f;
    static constexpr float d_CPUFillHalfWidth = 0.4f;

    // The colour of a part of a shipped template, as its first material gives it.
    static Color32 TemplateColour(const std::string& templateName, const std::string& partName) {
        std::ifstream in(std::filesystem::path(ZP_SOURCE_DIR) / "data" / "templates" / (templateName + ".tpl.json"));
        const Json file = Json::parse(in, nullptr, false);
        for (const Json& child : file["object"]["children"]) {
            if (child["name"] != partName) {
                continue;
            }
            for (const Json& component : child["components"]) {
                if (component.contains("material")) {
                    const Json& c = component["material"]["color"];
                    return Color32(Color(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1.0f));
                }
            }
        }
        ADD_FAILURE() << "no colour for " << partName << " in " << templateName;
        return {};
    }

    // The television rack shows, lit, exactly the balls still on the table for the visit, laid out
    // for 9-ball, whatever the computer's tryouts do to the table meanwhile.
    void ExpectBallsTVFollowsTheTable() {
        const Json& tv = ms_Run->m_Hud["balls_tv"];
        ASSERT_TRUE(tv.is_object()) << ms_Run->m_Hud.dump();
        EXPECT_TRUE(tv["on"].get<bool>());
        EXPECT_EQ(tv["shown"], tv["on_table"]) << tv.dump();
        EXPECT_EQ(tv["active"], tv["on_table"]) << tv.dump();
        // The frame chosen is in the second rack's first computer visit after its break, which potted
        // nothing: every ball is back on the table, those potted in the first rack too.
        EXPECT_EQ(tv["on_table"].size(), static_cast<std::size_t>(d_NineBalls)) << tv.dump();
        for (int number = 1; number <= d_NineBalls; ++number) {
            SCOPED_TRACE("ball " + std::to_string(number));
            const Color32 colour = TemplateColour("HudBallsTV", "TVBall" + std::to_string(number));
            const Color32 shown =
                PixelAtHud(d_TVFirstBallX + static_cast<float>(number - 1) * d_TVBallStep, d_TVRackY);
            const Json& onTable = tv["on_table"];
            if (std::find(onTable.begin(), onTable.end(), Json(number)) != onTable.end()) {
                EXPECT_TRUE(test::ColourNear(shown, colour, 26));
            } else {
                EXPECT_FALSE(test::ColourNear(shown, colour, 40));
            }
        }
    }

    // While the computer thinks its bar shows, its fill drawn up to the fraction it holds.
    void ExpectCPUProgressBarWhileThinking() {
        const Json& bar = ms_Run->m_Hud["cpu_bar"];
        ASSERT_TRUE(bar.is_object()) << ms_Run->m_Hud.dump();
        ASSERT_TRUE(ms_Run->m_Hud["thinking"].get<bool>()) << "the frame chosen is not one of thinking: "
                                                            << ms_Run->m_Hud.dump();
        EXPECT_TRUE(bar["on"].get<bool>()) << bar.dump();
        EXPECT_TRUE(bar["shown"].get<bool>()) << bar.dump();
        const float fill = bar["fill"].get<float>();
        // The frame is chosen well into the search, so that both parts of the bar are wide.
        ASSERT_GT(fill, 0.15f) << bar.dump();
        ASSERT_LT(fill, 0.85f) << bar.dump();
        const Color32 fillColour = TemplateColour("HudBallsCPUProgressBar", "BarFill");
        const float fillEnd = -d_CPUFillHalfWidth + 2.0f * d_CPUFillHalfWidth * fill;
        EXPECT_TRUE(test::ColourNear(PixelAtHud((-d_CPUFillHalfWidth + fillEnd) / 2.0f, d_CPUBarY), fillColour, 26))
            << "the filled part";
        EXPECT_FALSE(test::ColourNear(PixelAtHud((fillEnd + d_CPUFillHalfWidth) / 2.0f, d_CPUBarY), fillColour, 60))
            << "the part still to fill";
    }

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
    {
        SCOPED_TRACE("television rack");
        ExpectBallsTVFollowsTheTable();
    }
    {
        SCOPED_TRACE("computer's progress bar");
        ExpectCPUProgressBarWhileThinking();
    }
}

}  // namespace
}  // namespace zp
