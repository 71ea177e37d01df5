// A whole practice match against the computer as a person plays it, headless: `zanthpool run` on a new
// profile is fed the shipped input file data/input/practice_match.replay (mouse events only, through the
// event queue), which walks consent, the main menu, the single-player menu, the game-type, opponent and
// venue lists and the options screen, plays the match on the head-up display's buttons and wins it; the
// front end comes back on the single-player menu with the trophy granted and kept in the profile.
#include "tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Result = zp::testtool::ToolResult;
using zp::testtool::RunZanthpool;

const std::string d_InputFile = std::string(ZP_SOURCE_DIR) + "/data/input/practice_match.replay";

// What the run logs on its way, in this order: the menus a person walks, the choices they make, the
// match scene, the result and the menu it comes back to.
const std::vector<std::string> d_Milestones = {
    "frontend: state eConsentScreenGameStart",
    "frontend: state eMainMenu",
    "frontend: state eSinglePlayer_MainMenu",
    "frontend: state eSinglePlayer_Prac_GameTypeSelect",
    "frontend: practice game type e9Ball",
    "frontend: state eSinglePlayer_Prac_OpponentSelect",
    "frontend: practice opponent Danny Marsh, rank 1",
    "frontend: state eSinglePlayer_Prac_LocationSelect",
    "frontend: practice venue PreGarageBig",
    "frontend: state eSinglePlayer_Prac_Options",
    "frontend: options e9Ball: first to 1",
    "frontend: state eGoingIntoGame_WaitingForFadeToFinish",
    "frontend: state eGoingIntoGame_LoadingGameScene",
    "scene \"Game\" loaded",
    "scene \"FrontEnd\" loaded",
    "frontend: back from a match",
    "frontend: match ended eNormalEnd",
    "frontend: trophy Trophy_Singleplayer 9Ball granted",
    "frontend: state eSinglePlayer_MainMenu",
};

class PracticeMatchRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = std::filesystem::temp_directory_path() / ("zp_practice_run_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    std::string Profile() const { return "'" + (m_Dir / "profile").string() + "'"; }

    std::filesystem::path m_Dir;
};

TEST_F(PracticeMatchRunTest, TheInputFileWinsAPracticeMatchFromTheMenusAndComesBackWithTheTrophy) {
    const Result run = RunZanthpool("run --frames 11700 --fixed-step 0.0166667 --seed 7 --screen 1280x720 "
                                    "--profile-dir " + Profile() + " --input '" + d_InputFile + "'");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    std::size_t at = 0;
    for (const std::string& milestone : d_Milestones) {
        const std::size_t found = run.m_Output.find(milestone, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << milestone << "\n" << run.m_Output;
        at = found + milestone.size();
    }
    // One match: the front end went into the game once and came back once.
    EXPECT_EQ(run.m_Output.find("scene \"Game\" loaded", run.m_Output.find("scene \"Game\" loaded") + 1),
              std::string::npos);
    EXPECT_EQ(run.m_Output.find("error"), std::string::npos) << run.m_Output;

    // The trophy is the profile's: a later look at the profile finds it won and not yet seen.
    const Result trophies = RunZanthpool("trophies --profile-dir " + Profile());
    ASSERT_EQ(trophies.m_ExitCode, 0) << trophies.m_Output;
    EXPECT_NE(trophies.m_Stdout.find("Trophy_Singleplayer_9Ball won new"), std::string::npos) << trophies.m_Stdout;
    EXPECT_NE(trophies.m_Stdout.find("Trophy_Singleplayer_8Ball not-won"), std::string::npos) << trophies.m_Stdout;
}

}  // namespace
