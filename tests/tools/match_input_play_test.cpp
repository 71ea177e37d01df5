// `zanthpool match --input FILE` with the shipped example: its mouse clicks on the shoot button, fed
// through the event queue at their frames, strike the break with the power the bar showed at the
// second click, and the strikes it prints, played again as --shot options, give the same match.
#include "tools/ToolRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using zp::testtool::RunZanthpool;

const std::string d_Example = std::string(ZP_SOURCE_DIR) + "/data/input/match_break_and_pot.replay";
// The power bar's rise per frame of the match's 60 frames a second.
constexpr float d_BarRisePerFrame = 0.8f * (1.0f / 60.0f);

std::vector<Json> LinesOf(const std::string& output, const std::string& kind) {
    std::vector<Json> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("{\"" + kind + "\":", 0) == 0) {
            lines.push_back(Json::parse(line)[kind]);
        }
    }
    return lines;
}

// The frames of the file's mouse presses, in order.
std::vector<int> PressFrames(const std::string& path) {
    std::ifstream in(path);
    std::vector<int> frames;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        int frame = 0;
        std::string device;
        std::string event;
        if (words >> frame >> device >> event && device == "mouse" && event == "down") {
            frames.push_back(frame);
        }
    }
    return frames;
}

// The bar's power after it has run n frames from empty: it climbs to the top and stays there
// 1.3 s; the example's second click comes on the climb.
float BarAfter(int frames) {
    float power = 0.0f;
    for (int i = 0; i < frames; ++i) {
        power = std::min(power + d_BarRisePerFrame, 1.0f);
    }
    return power;
}

TEST(MatchInputPlay, TheBreakIsStruckWithThePowerTheBarShowedAtTheSecondClick) {
    const auto result = RunZanthpool("match --game 9Ball --seed 5,6 --input '" + d_Example + "'");
    ASSERT_EQ(result.m_ExitCode, 0) << result.m_Output;
    const std::vector<Json> shots = LinesOf(result.m_Stdout, "shot");
    const std::vector<Json> rests = LinesOf(result.m_Stdout, "rest");
    ASSERT_EQ(shots.size(), 2u) << result.m_Stdout;
    ASSERT_EQ(rests.size(), 2u) << result.m_Stdout;
    const std::vector<int> presses = PressFrames(d_Example);
    ASSERT_GE(presses.size(), 4u);
    // Each shot's two clicks: the bar ran from the first to the second.
    for (std::size_t shot = 0; shot < 2; ++shot) {
        const int barFrames = presses[2 * shot + 1] - presses[2 * shot];
        EXPECT_NEAR(shots[shot]["power"].get<float>(), BarAfter(barFrames), 1e-5f)
            << "shot " << shot + 1 << ", the bar ran " << barFrames << " frames";
        // The first click was on the middle of the ball's face.
        EXPECT_NEAR(shots[shot]["tip"][0].get<float>(), 0.5f, 0.01f);
        EXPECT_NEAR(shots[shot]["tip"][1].get<float>(), 0.5f, 0.01f);
    }
    // The break potted a ball and so did the shot after it; the person kept the table.
    for (const Json& rest : rests) {
        EXPECT_EQ(rest["judgement"], "eNothing") << rest.dump();
    }
    const auto potted = [](const Json& rest) {
        return std::count_if(rest["balls"].begin(), rest["balls"].end(),
                             [](const Json& ball) { return !ball["in_play"].get<bool>(); });
    };
    EXPECT_GE(potted(rests[0]), 1);
    EXPECT_GT(potted(rests[1]), potted(rests[0]));
    // Back in the front end after the file's last frame, with the settings untouched.
    EXPECT_NE(result.m_Stdout.find(R"({"scene":{"frame":)"), std::string::npos);
    const std::vector<Json> profile = LinesOf(result.m_Stdout, "profile");
    ASSERT_EQ(profile.size(), 1u);
    EXPECT_EQ(profile[0]["settings"]["Settings_Slider_VolumeSFX"], 80);
}

// The strikes the file made, given to --shot: --shot taps when the bar shows its power and the
// display takes the tap at its next step, so each is asked for a step below the power struck (half a
// step more below, so the bar's float steps cannot round it a frame later).
TEST(MatchInputPlay, TheSameStrikesGivenAsShotsGiveTheSameMatch) {
    const auto input = RunZanthpool("match --game 9Ball --seed 5,6 --input '" + d_Example + "'");
    ASSERT_EQ(input.m_ExitCode, 0) << input.m_Output;
    const std::vector<Json> struck = LinesOf(input.m_Stdout, "shot");
    ASSERT_EQ(struck.size(), 2u) << input.m_Stdout;
    std::string shots;
    for (const Json& shot : struck) {
        shots += " --shot " + Json(shot["power"].get<float>() - 1.5f * d_BarRisePerFrame).dump() + ":" +
                 shot["tip"][0].dump() + ":" + shot["tip"][1].dump();
    }
    const auto given = RunZanthpool("match --game 9Ball --seed 5,6" + shots);
    ASSERT_EQ(given.m_ExitCode, 0) << shots << "\n" << given.m_Output;
    const std::vector<Json> again = LinesOf(given.m_Stdout, "shot");
    ASSERT_EQ(again.size(), struck.size()) << given.m_Stdout;
    for (std::size_t i = 0; i < struck.size(); ++i) {
        for (const char* field : {"power", "tip", "aim"}) {
            EXPECT_EQ(again[i][field], struck[i][field]) << "shot " << i + 1 << " " << field;
        }
    }
    const std::vector<Json> rests = LinesOf(input.m_Stdout, "rest");
    const std::vector<Json> restsAgain = LinesOf(given.m_Stdout, "rest");
    ASSERT_EQ(rests.size(), restsAgain.size());
    for (std::size_t i = 0; i < rests.size(); ++i) {
        EXPECT_EQ(rests[i]["balls"], restsAgain[i]["balls"]) << "shot " << i + 1;
        EXPECT_EQ(rests[i]["judgement"], restsAgain[i]["judgement"]) << "shot " << i + 1;
    }
}

}  // namespace
