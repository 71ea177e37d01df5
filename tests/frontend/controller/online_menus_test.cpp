// The online menu and the ways of a friendly and a buddy game up to their pairing, as a person
// meets them: the menu's buttons each set their mode and a fresh start info of their kind; a
// friendly game-type line pairs under the friendly name of that type with every other option at
// the friendly defaults; a buddy host's game type, venue and options screen end up in the host's
// pairing name; a buddy client types the host's id on the keyboard, each change looks the host's
// name up and each answer updates the play button; a typed id that is not a number is refused.
#include "frontend/controller/online_fixture.h"

#include "online/pairing/OnlineStartInfo_Buddy.h"
#include "online/pairing/OnlineStartInfo_Friendly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp::test {
namespace {

using EGameTypes = GlobalsGame::EGameTypes;
using EWhoBreaks = OnlineStartInfo_Pool::EWhoBreaksOff;

class OnlineMenusTest : public OnlineFixture {
protected:
    // From the online menu to the buddy options screen of that game type and venue.
    void BuddyHostToOptions(const std::string& gameTypeLine, const std::string& venue) {
        TapOnlineButton("Button03Buddy");
        TapOnlineButton("Button01Host");
        ASSERT_EQ(StateName(), "eOnline_Buddy_HostGameTypeSelect");
        PressLine(gameTypeLine);
        ASSERT_EQ(StateName(), "eOnline_Buddy_HostLocationSelect");
        PressLine(venue, "Reason=,PopupID=0");
        ASSERT_EQ(StateName(), "eOnline_Buddy_HostOptions");
        ASSERT_EQ(GUIController::ms_CurrentScreenName, GUIController::d_StdOptionsScreenName);
    }
    void ToClientScreen() {
        TapOnlineButton("Button03Buddy");
        TapOnlineButton("Button02Client");
        ASSERT_EQ(StateName(), "eOnline_Buddy_ClientEnterID");
        m_Link.m_Sent.clear();
    }
};

TEST_F(OnlineMenusTest, EachMenuButtonSetsItsModeAndAFreshStartInfoOfItsKind) {
    struct Case {
        const char* m_Button;
        const char* m_State;
        EModes m_Mode;
        bool m_Friendly;
        bool m_Buddy;
    };
    const Case cases[] = {
        {"Button01Competitions", "eOnline_Leag_Comp_CompetitionSelect", EModes::eOnlineCompetitions, false, false},
        {"Button02Friendly", "eOnline_Friendly_GameTypeSelect", EModes::eOnlineFriendly, true, false},
        {"Button03Buddy", "eOnline_Buddy_HostOrClient", EModes::eOnlineBuddy, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Button);
        GUIController& controller = StartOnOnlineMenu();
        // What an earlier way left behind is not kept.
        controller.m_OnlineMatchStartInfo = std::make_unique<OnlineStartInfo_Buddy>();
        controller.m_OnlineMatchStartInfo->SetGameType(EGameTypes::e10Ball);
        TapOnlineButton(c.m_Button);
        EXPECT_EQ(StateName(), c.m_State);
        EXPECT_EQ(controller.m_PersistentData.m_FrontEndModeCurrent, c.m_Mode);
        const OnlineStartInfo_Pool* info = controller.m_OnlineMatchStartInfo.get();
        ASSERT_NE(info, nullptr);
        if (c.m_Friendly) {
            EXPECT_NE(dynamic_cast<const OnlineStartInfo_Friendly*>(info), nullptr);
            EXPECT_EQ(info->GetGameType(), EGameTypes::e9Ball);
            EXPECT_EQ(info->GetLocationName(), std::optional<std::string>("PreGarageBig"));
            EXPECT_EQ(info->GetFirstTo(), 3);
            EXPECT_EQ(info->GetShotClockTimeInSeconds(), 40);
        } else if (c.m_Buddy) {
            const auto* buddy = dynamic_cast<const OnlineStartInfo_Buddy*>(info);
            ASSERT_NE(buddy, nullptr);
            EXPECT_EQ(buddy->GetGameType(), EGameTypes::eNone);
            EXPECT_EQ(buddy->GetShotClockTimeInSeconds(), 30);
            EXPECT_EQ(buddy->GetUniqueIDOpponent(), 0);
        } else {
            // The competitions make their own start info.
            EXPECT_EQ(info->GetGameType(), EGameTypes::e10Ball);
        }
        DestroyController();
    }
}

TEST_F(OnlineMenusTest, AFriendlyGameTypeLinePairsUnderThatTypesNameWithTheFriendlyDefaults) {
    GUIController& controller = StartOnOnlineMenu();
    TapOnlineButton("Button02Friendly");
    PressLine("10Ball");
    EXPECT_EQ(StateName(), "eOnline_Friendly_Pairing");
    EXPECT_EQ(GUIController::ms_CurrentScreenName, GUIController::d_BlankScreenName);
    // The display name is checked first; the pairing is asked for once the lobby accepts it.
    EXPECT_EQ(m_Link.SentOfType("GetDisplayNameValid").size(), 1u);
    EXPECT_TRUE(m_Link.SentOfType("WaitForGamePairing").empty());
    ASSERT_NE(ModalBox(), nullptr);
    EXPECT_EQ(ModalText(), "Searching for game....");
    DisplayNameVerdict(0);
    EXPECT_EQ(PairingName(), "pool_friendly_e10Ball");
    const OnlineStartInfo_Pool& info = *controller.m_OnlineMatchStartInfo;
    EXPECT_EQ(info.GetGameType(), EGameTypes::e10Ball);
    EXPECT_EQ(info.GetLocationName(), std::optional<std::string>("PreGarageBig"));
    EXPECT_EQ(info.GetFirstTo(), 3);
    EXPECT_EQ(info.GetShotClockTimeInSeconds(), 40);
    EXPECT_EQ(info.GetWhoBreaksOff(), EWhoBreaks::eAlternate);
    EXPECT_TRUE(info.GetThreeFoulsRuleActive());
    EXPECT_FALSE(info.GetThreePointsRuleActive());
    EXPECT_FALSE(info.GetLagForBreakActive());
    EXPECT_TRUE(Logged("frontend: pairing: started under pool_friendly_e10Ball"));
}

TEST_F(OnlineMenusTest, TheBuddyHostsChoicesAndOptionsScreenEndUpInTheHostsPairingName) {
    struct Case {
        const char* m_Name;
        const char* m_GameTypeLine;
        const char* m_Venue;
        const char* m_FirstTo;
        const char* m_Clock;
        bool m_Winner;
        bool m_Lag;
        bool m_Fouls8;
        bool m_Fouls910;
        bool m_Points;
        const char* m_Expected;
    };
    const Case cases[] = {
        {"10-ball on the stadium, every rule set", "10Ball", "PreStadium_One", "5 ", "25", true, true, true, false, true,
         "pool_buddy_424242_e10Ball_PreStadium_One_5_True_False_True_eWinner_25"},
        {"9-ball, the clock off in capitals", "9Ball", "PreChina", "10", "Off", false, false, false, true, false,
         "pool_buddy_424242_e9Ball_PreChina_10_False_True_False_eAlternate_0"},
        // 8-ball has its own foul toggle and no three-point rule, whatever the hidden toggle says.
        {"8-ball, the hidden three-point toggle on", "8Ball", "PrePoolHall", "1 ", "60", false, true, true, false,
         true, "pool_buddy_424242_e8Ball_PrePoolHall_1_True_True_False_eAlternate_60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        StartOnOnlineMenu();
        BuddyHostToOptions(c.m_GameTypeLine, c.m_Venue);
        SetSelector(GUIController::d_StdOptions_FirstToFrames, c.m_FirstTo);
        SetSelector(GUIController::d_StdOptions_ShotClock, c.m_Clock);
        SetToggle(GUIController::d_StdOptions_BreakSwap, c.m_Winner);
        SetToggle(GUIController::d_StdOptions_Lag, c.m_Lag);
        SetToggle(GUIController::d_StdOptions_ThreeFouls8Ball, c.m_Fouls8);
        SetToggle(GUIController::d_StdOptions_ThreeFouls9And10Ball, c.m_Fouls910);
        SetToggle(GUIController::d_StdOptions_ThreePoints9And10Ball, c.m_Points);
        TapButton(*m_OptionsButtons.at(GUIController::d_StdOptions_Play));
        FramesFor(0.3);
        EXPECT_EQ(StateName(), "eOnline_Buddy_HostWaitingForClient");
        ASSERT_NE(ModalBox(), nullptr);
        EXPECT_EQ(ModalText(), "Created Game\n\nID: 424242");
        DisplayNameVerdict(0);
        EXPECT_EQ(PairingName(), c.m_Expected);
        DestroyController();
        m_Link.m_Sent.clear();
    }
}

TEST_F(OnlineMenusTest, EachTypedChangeLooksTheHostUpAndEachAnswerUpdatesThePlayButton) {
    StartOnOnlineMenu();
    ToClientScreen();
    EXPECT_EQ(PlayText(), "PLAY : ID not found");
    EXPECT_EQ(PlayColour(), d_PlayNotFoundColour);

    // Typed quickly: a look-up per key, the answers come later and each one updates the button.
    TypeOnKeyboard("68");
    const auto lookUps = m_Link.SentOfType("GetBuddyHostForID");
    ASSERT_EQ(lookUps.size(), 2u);
    EXPECT_EQ(lookUps[0], (std::vector<std::string>{"GetBuddyHostForID", "pool", "6"}));
    EXPECT_EQ(lookUps[1], (std::vector<std::string>{"GetBuddyHostForID", "pool", "68"}));
    EXPECT_EQ(PlayText(), "PLAY : ID not found") << "nothing changes before the lobby answers";

    Reply("GetBuddyHostForID", {EncipherName("red_fox_ace")});
    FramesFor(0.1);
    EXPECT_EQ(PlayText(), "PLAY : " + Engine::FormatNameBuilderPlayerName("red_fox_ace"));
    EXPECT_EQ(PlayColour(), d_PlayFoundColour);
    Reply("GetBuddyHostForID", {"NotFound"});
    FramesFor(0.1);
    EXPECT_EQ(PlayText(), "PLAY : ID not found");
    EXPECT_EQ(PlayColour(), d_PlayNotFoundColour);
    // Both answered: a late reply has nobody waiting for it.
    EXPECT_EQ(Controller().m_Buddy_Client_HostNameRequestSentWaitingForReply, 0);
    Reply("GetBuddyHostForID", {EncipherName("late_reply")});
    FramesFor(0.1);
    EXPECT_EQ(PlayText(), "PLAY : ID not found");
}

TEST_F(OnlineMenusTest, PlayWithAnIntegerIdPairsUnderTheHostsIdAndWithAnythingElseSaysIllegalID) {
    GUIController& controller = StartOnOnlineMenu();
    ToClientScreen();
    // Nothing typed: not an id.
    TapButton(*m_PlayButton);
    EXPECT_EQ(StateName(), "eOnline_Buddy_ClientEnterID");
    EXPECT_EQ(SubStateName(), "eOnline_Buddy_ClientEnterID_IllegalIDMessageOn");
    EXPECT_EQ(ModalText(), "Illegal ID");
    TapModalOK();
    EXPECT_EQ(SubStateName(), "eNone");
    EXPECT_EQ(StateName(), "eOnline_Buddy_ClientEnterID");

    TypeOnKeyboard("681204");
    TapButton(*m_PlayButton);
    EXPECT_EQ(StateName(), "eOnline_Buddy_ClientWaitingToPairWithHost");
    EXPECT_EQ(controller.m_Online_Buddy_UniqueIDOfHost, 681204);
    const auto* buddy = dynamic_cast<const OnlineStartInfo_Buddy*>(controller.m_OnlineMatchStartInfo.get());
    ASSERT_NE(buddy, nullptr);
    EXPECT_EQ(buddy->GetUniqueIDOpponent(), 681204);
    ASSERT_NE(ModalBox(), nullptr);
    EXPECT_EQ(ModalText(), "Finding Game\n\nID: 681204");
    DisplayNameVerdict(0);
    EXPECT_EQ(PairingName(), "pool_buddy_681204");
}

TEST_F(OnlineMenusTest, AnIdIsAWholeDecimalInteger) {
    struct Case {
        const char* m_Text;
        bool m_Ok;
        int m_Id;
    };
    const Case cases[] = {
        {"681204", true, 681204}, {" 42 ", true, 42},  {"+7", true, 7},       {"-3", true, -3},
        {"", false, 0},           {"12a", false, 0},   {"1 2", false, 0},     {"99999999999", false, 0},
        {"abc", false, 0},        {"  ", false, 0},
    };
    for (const Case& c : cases) {
        int id = -1;
        EXPECT_EQ(GUIController::TryConvertIDStrToID(c.m_Text, id), c.m_Ok) << '"' << c.m_Text << '"';
        EXPECT_EQ(id, c.m_Id) << '"' << c.m_Text << '"';
    }
}

}  // namespace
}  // namespace zp::test
