// The trophies the results grant apart from a match: the legend, once every other trophy but the
// rank ones is held, announced on the main menu; and the lobby's pending list, whose entries of
// kind "C", "M" and "A" grant their trophies and whose malformed entries are skipped.
#include "frontend/controller/launch_fixture.h"

namespace zp {
namespace {

class ResultsTrophiesTest : public test::LaunchFixture {
protected:
    // Every trophy of the list but the legend and the rank trophies.
    static void GrantAllButLegendAndRanks() {
        for (const std::string& name : Engine::ms_Achievements->GetAchievementsNotYetAchieved()) {
            if (name == "Trophy_Legend" || name.rfind("Trophy_Rank", 0) == 0) {
                continue;
            }
            const std::size_t typeAt = name.rfind('_');
            const std::string suffix = name.substr(typeAt + 1);
            const bool typed = suffix == "8Ball" || suffix == "9Ball" || suffix == "10Ball";
            (void)Engine::ms_Achievements->RegisterAchievementAchieved(
                "", typed ? name.substr(0, typeAt) : name,
                typed ? std::optional<std::string>(suffix) : std::nullopt, 0.0f, false);
        }
    }
};

TEST_F(ResultsTrophiesTest, TheLegendCheckPassesOnlyWhenTheLegendAloneIsLeftBesidesTheRanks) {
    GUIController& controller = StartFrontEnd();
    EXPECT_FALSE(controller.Achievement_CheckForLegend()) << "many trophies still to win";
    GrantAllButLegendAndRanks();
    (void)Engine::ms_Achievements->RegisterAchievementAchieved("", "Trophy_Rank1", std::nullopt, 0.0f, false);
    EXPECT_TRUE(controller.Achievement_CheckForLegend()) << "rank trophies do not count";
    (void)Engine::ms_Achievements->RegisterAchievementAchieved("", "Trophy_Legend", std::nullopt, 0.0f, false);
    EXPECT_FALSE(controller.Achievement_CheckForLegend()) << "already a legend";
}

TEST_F(ResultsTrophiesTest, TheMainMenuGrantsTheLegendAndAnnouncesItASecondLater) {
    GrantAllButLegendAndRanks();
    GUIController& controller = StartFrontEnd();
    EXPECT_TRUE(Has("Trophy_Legend"));
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eMainMenu_LegendAchievementAchievedPending);
    FramesFor(0.6);
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eNone) << "announced, back to the menu";
    EXPECT_TRUE(Logged("frontend: sub-state eMainMenu_LegendAchievementAchievedPending (10)"));
    EXPECT_TRUE(Logged("frontend: sub-state eNone (0)"));
}

TEST_F(ResultsTrophiesTest, ThePendingListGrantsItsTrophiesAndSkipsWhatItCannotRead) {
    GUIController& controller = StartFrontEnd();
    controller.Achievement_CheckOnlinePending(std::nullopt);
    controller.Achievement_CheckOnlinePending(std::vector<std::string>{
        "A:pool_T_Singleplayer_9Ball:x",  // a trophy for a game type, without a notification
        "C:comp:17",                      // top 100 of a competition
        "A:_T_Multiplayer:x",             // no text before the "_": skipped
        "A:Multiplayer:x",                // no "_" at all: skipped
        "M:comp",                         // two fields: skipped
        "M:comp:3:extra",                 // four fields: skipped
    });
    EXPECT_TRUE(Has("Trophy_Singleplayer", "9Ball"));
    EXPECT_FALSE(Has("Trophy_Singleplayer", "8Ball"));
    EXPECT_TRUE(Has("Trophy_OnlineTop100"));
    EXPECT_FALSE(Has("Trophy_Multiplayer"));
    EXPECT_FALSE(Has("Trophy_OnlineTop100Major"));
    // Only the top-100 trophy is announced, with its position.
    EXPECT_EQ(Engine::ms_Achievements->GetNumNotificationsPending(), 1u);
    controller.Achievement_CheckOnlinePending(std::vector<std::string>{"M:major:5"});
    EXPECT_TRUE(Has("Trophy_OnlineTop100Major"));
}

}  // namespace
}  // namespace zp
