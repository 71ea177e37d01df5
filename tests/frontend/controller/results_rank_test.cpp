// Experience and rank: an award is doubled while the double-experience item is owned and goes to
// the panel's bar; each full bar raises the rank by one up to 9 with its trophy, the next rank's
// points, a review request from rank 6 and the user info for the lobby when online; the medal is
// refreshed every time. Restored identities get every rank trophy up to theirs.
#include "frontend/controller/launch_fixture.h"

namespace zp {
namespace {

using Award = test::RecordingMainPanel::XPAward;

class ResultsRankTest : public test::LaunchFixture {};

TEST_F(ResultsRankTest, AnAwardIsDoubledWhileTheDoubleExperienceItemIsOwned) {
    GUIController& controller = StartFrontEnd();
    controller.XPAdd(250, false, 2.5f);
    OwnDoubleXP();
    controller.XPAdd(100, true, 0.5f);
    EXPECT_EQ(m_Panel->m_XPAwards, (std::vector<Award>{{250, false, 2.5f}, {200, true, 0.5f}}));
}

TEST_F(ResultsRankTest, EachFullBarRaisesTheRankWithItsTrophyAndTheNextRanksPoints) {
    struct Case {
        int m_RankBefore;
        bool m_Online;
        int m_RankAfter;
        const char* m_Trophy;  // null: none
        const char* m_Required;  // the panel call, null: none
        bool m_Review;
        bool m_UserInfoSent;
    };
    const Case cases[] = {
        {0, false, 1, "Trophy_Rank1", "SetXPPointsRequired 1000", false, false},
        {3, false, 4, "Trophy_Rank4", "SetXPPointsRequired 2000", false, false},
        {4, false, 5, "Trophy_Rank5", "SetXPPointsRequired 3000", false, false},
        {5, false, 6, "Trophy_Rank6", "SetXPPointsRequired 4000", true, false},
        {7, true, 8, "Trophy_Rank8", "SetXPPointsRequired 6000", true, true},
        {9, true, 9, nullptr, nullptr, false, false},
    };
    test::RecordingLink link;
    GUIController& controller = StartFrontEnd();
    for (const Case& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.m_RankBefore));
        Engine::SetRank(c.m_RankBefore);
        Engine::ms_UserReview->SetRemindLater();
        link.m_State = c.m_Online ? NetworkBase::EConnectedStates::eFullyConnectedWithEncryption
                                  : NetworkBase::EConnectedStates::eNotConnected;
        Engine::ms_NetworkBase = &link;
        GUIController::ms_LobbyReportsQueued.clear();
        m_Panel->m_Calls.clear();

        controller.XPAdd(50, false, 0.0f);
        ASSERT_TRUE(m_Panel->m_XPFullCallback);
        m_Panel->m_XPFullCallback();

        EXPECT_EQ(Engine::GetRank(), c.m_RankAfter);
        if (c.m_Trophy != nullptr) {
            EXPECT_TRUE(Has(c.m_Trophy));
        }
        std::vector<std::string> expectedCalls;
        if (c.m_Required != nullptr) {
            expectedCalls.push_back(c.m_Required);
        }
        expectedCalls.push_back("PlayersRankRefresh 1");
        EXPECT_EQ(m_Panel->m_Calls, expectedCalls);
        EXPECT_EQ(Engine::ms_UserReview->IsRequestPending(), c.m_Review);
        // Online, the new rank goes to the lobby at once; offline nothing is sent or kept.
        const std::vector<std::vector<std::string>> expectedSent =
            c.m_UserInfoSent ? std::vector<std::vector<std::string>>{{"SendUserInfo", "pool", "",
                                                                      std::to_string(c.m_RankAfter)}}
                             : std::vector<std::vector<std::string>>{};
        EXPECT_EQ(link.m_Sent, expectedSent);
        EXPECT_TRUE(GUIController::ms_LobbyReportsQueued.empty());
        link.m_Sent.clear();
        Engine::ms_NetworkBase = nullptr;
    }
    EXPECT_FALSE(Has("Trophy_Rank9")) << "a full bar at rank 9 grants nothing";
}

TEST_F(ResultsRankTest, TheNextRanksPointsComeFromTheTableAndTheLastEntryServesAboveEight) {
    GUIController& controller = StartFrontEnd();
    const int expected[] = {500, 1000, 2000, 2000, 2000, 3000, 4000, 5000, 6000, 6000, 6000};
    for (int rank = 0; rank <= 10; ++rank) {
        EXPECT_EQ(controller.GetXPRequiredForNextRank(rank), expected[rank]) << rank;
    }
}

TEST_F(ResultsRankTest, ARestoredRankGetsEveryRankTrophyUpToItWithoutNotifications) {
    GUIController& controller = StartFrontEnd();
    controller.SetAllRankAcheivements(3);
    for (int rank = 1; rank <= 9; ++rank) {
        EXPECT_EQ(Has("Trophy_Rank" + std::to_string(rank)), rank <= 3) << rank;
    }
    EXPECT_EQ(Engine::ms_Achievements->GetNumNotificationsPending(), 0u);
}

}  // namespace
}  // namespace zp
