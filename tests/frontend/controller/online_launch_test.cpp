// The launch of a buddy match on both devices of one pairing and the way back to the online menu
// after a friendly or buddy match. Host and client build the same start record (the host's
// options, read by the client from the host's pairing name; the seed agreed in the pairing; the
// host in seat 0 with each player's name, rank, break cue and breaking side) and differ only in
// which seat is played here. After the match, the return waits for the lobby's answers or their
// time-outs, then for the score screen's time and the chain server's release, before the online
// menu.
#include "frontend/controller/online_fixture.h"

#include "app/globals/GlobalsGame.h"
#include "match/GameStartInfo.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace zp::test {
namespace {

using EPlayerTypes = PoolPlayer::EPlayerTypes;

// Every value of a seat but the two that tell the local seat from the paired one.
std::string SeatWithoutLocality(const PoolPlayer::PlayerInfo& seat) {
    std::ostringstream out;
    out << seat.GetPlayerName() << "|" << seat.GetPlayerIndex() << "|" << seat.GetPlayerRank() << "|"
        << seat.GetBreakStrengthFrac() << "|" << seat.GetBreakCueAvailable() << "|"
        << static_cast<int>(seat.GetBreakingSide()) << "|" << seat.GetNetworkBot();
    return out.str();
}

class OnlineLaunchTest : public OnlineFixture {
protected:
    struct Device {
        const char* m_ID;
        const char* m_Name;
    };
    static constexpr Device d_Host{"424242", "Big Red"};
    static constexpr Device d_Client{"555555", "Ann Archer"};
    static constexpr const char* d_HostName = "pool_buddy_424242_e10Ball_PreStadium_One_5_True_False_True_eWinner_25";

    void BecomeDevice(const Device& device) {
        Engine::SetUniqueID(device.m_ID, "pepper");
        Engine::SetPlayerName(device.m_Name);
    }
    static const char* OwnSide() {
        return GlobalsGame::GetBreakingSide() == GlobalsGame::EBreakingSide::Right ? "Right" : "Left";
    }
    // Online on the online menu as that device.
    GUIController& StartAs(const Device& device) {
        GUIController& controller = StartOnOnlineMenu();
        BecomeDevice(device);
        return controller;
    }
    // The announcement's own OK after 3 s enters the launch, whose entry builds the record.
    GlobalsGame::GameStartInfo LaunchAfterAnnouncement(GUIController& controller) {
        EXPECT_TRUE(WaitForLaunch(4.0));
        GlobalsGame::GameStartInfo record = controller.m_GameStartInfo;
        LeaveTheLaunchedMenus();
        m_Link.m_Sent.clear();
        return record;
    }
};

TEST_F(OnlineLaunchTest, HostAndClientOfOnePairingBuildTheSameRecordButForWhichSeatIsLocal) {
    // The client first: its seed travels to the host with the pairing.
    GUIController& client = StartAs(d_Client);
    TapOnlineButton("Button03Buddy");
    TapOnlineButton("Button02Client");
    TypeOnKeyboard("424242");
    TapButton(*m_PlayButton);
    DisplayNameVerdict(0);
    const auto clientPairing = m_Link.SentOfType("WaitForGamePairing");
    ASSERT_EQ(clientPairing.size(), 1u);
    ASSERT_GE(clientPairing[0].size(), 7u);
    EXPECT_EQ(clientPairing[0][2], "pool_buddy_424242");
    const std::uint32_t seedW = static_cast<std::uint32_t>(std::stoul(clientPairing[0][5]));
    const std::uint32_t seedZ = static_cast<std::uint32_t>(std::stoul(clientPairing[0][6]));
    PairedAsClient(d_Host.m_ID, d_Host.m_Name, Engine::GetRank(), GlobalsGame::GetBreakCueAvailable(), OwnSide(),
                   d_HostName);
    EXPECT_TRUE(Logged("frontend: pairing: ePairingSucceeded as client, opponent 424242"));
    const GlobalsGame::GameStartInfo clientRecord = LaunchAfterAnnouncement(client);

    // The host chose its options on the screens; the name it pairs under is the one the client read.
    GUIController& host = StartAs(d_Host);
    TapOnlineButton("Button03Buddy");
    TapOnlineButton("Button01Host");
    PressLine("10Ball");
    PressLine("PreStadium_One", "Reason=,PopupID=0");
    SetSelector(GUIController::d_StdOptions_FirstToFrames, "5 ");
    SetSelector(GUIController::d_StdOptions_ShotClock, "25");
    SetToggle(GUIController::d_StdOptions_BreakSwap, true);
    SetToggle(GUIController::d_StdOptions_Lag, true);
    SetToggle(GUIController::d_StdOptions_ThreeFouls9And10Ball, false);
    SetToggle(GUIController::d_StdOptions_ThreePoints9And10Ball, true);
    TapButton(*m_OptionsButtons.at(GUIController::d_StdOptions_Play));
    DisplayNameVerdict(0);
    ASSERT_EQ(PairingName(), d_HostName);
    PairedAsHost(d_Client.m_ID, d_Client.m_Name, Engine::GetRank(), GlobalsGame::GetBreakCueAvailable(), OwnSide(),
                 seedW, seedZ);
    EXPECT_TRUE(Logged("frontend: pairing: ePairingSucceeded as host, opponent 555555"));
    const GlobalsGame::GameStartInfo hostRecord = LaunchAfterAnnouncement(host);

    // The match itself: the host's options on both.
    EXPECT_EQ(hostRecord.m_MatchInfo, clientRecord.m_MatchInfo);
    const GameController::MatchInfo& match = hostRecord.m_MatchInfo;
    EXPECT_EQ(match.GetMatchMode(), GameController::EMatchModes::eOnlineFriendly);
    EXPECT_EQ(match.GetGameType(), GameAITypes::EGameTypes::e10Ball);
    EXPECT_EQ(match.GetStadiumTemplateName(), "PreStadium_One");
    EXPECT_EQ(match.GetFirstToFrames(), 5);
    EXPECT_TRUE(match.GetLagRequired());
    EXPECT_TRUE(match.GetWinnerBreaks());
    EXPECT_FALSE(match.GetThreeFoulsActive());
    EXPECT_TRUE(match.GetThreePointsActive());
    EXPECT_EQ(match.GetShotClockTimeInSeconds(), 25);
    // The seed the client drew, on both.
    EXPECT_EQ(hostRecord.m_RandomSeed, (RandomSimple::RandomSimpleSeed{seedW, seedZ}));
    EXPECT_EQ(clientRecord.m_RandomSeed, hostRecord.m_RandomSeed);
    // The host in seat 0 on both devices, every seat value equal.
    EXPECT_EQ(hostRecord.m_PlayerInfoP1.GetPlayerName(), "Big Red");
    EXPECT_EQ(hostRecord.m_PlayerInfoP2.GetPlayerName(), "Ann Archer");
    EXPECT_EQ(SeatWithoutLocality(hostRecord.m_PlayerInfoP1), SeatWithoutLocality(clientRecord.m_PlayerInfoP1));
    EXPECT_EQ(SeatWithoutLocality(hostRecord.m_PlayerInfoP2), SeatWithoutLocality(clientRecord.m_PlayerInfoP2));
    // Which seat is local: played here by the person, the other by the link.
    EXPECT_EQ(hostRecord.m_PlayerInfoP1.GetPlayerType(), EPlayerTypes::eHuman);
    EXPECT_EQ(hostRecord.m_PlayerInfoP2.GetPlayerType(), EPlayerTypes::eNetwork);
    EXPECT_EQ(clientRecord.m_PlayerInfoP1.GetPlayerType(), EPlayerTypes::eNetwork);
    EXPECT_EQ(clientRecord.m_PlayerInfoP2.GetPlayerType(), EPlayerTypes::eHuman);
    EXPECT_TRUE(hostRecord.m_PlayerInfoP1.GetAchievementsAllowed());
    EXPECT_FALSE(hostRecord.m_PlayerInfoP2.GetAchievementsAllowed());
    EXPECT_TRUE(clientRecord.m_PlayerInfoP2.GetAchievementsAllowed());
    EXPECT_FALSE(clientRecord.m_PlayerInfoP1.GetAchievementsAllowed());
}

TEST_F(OnlineLaunchTest, AfterAFriendlyMatchTheOnlineMenuWaitsForTheAnswersTheScoreScreenAndTheChainServer) {
    using ECodes = GameController::EGameEndedReturnCodes;
    struct Case {
        const char* m_Name;
        ECodes m_Code;
        bool m_WeHosted;
        const char* m_FirstSubState;
        double m_SecondsToMenu;
    };
    // Nothing answers the queued reports here: each wait ends on its 30 s time-out.
    const Case cases[] = {
        {"host, normal end", ECodes::eNormalEnd, true,
         "eOnline_Friendly_ReturningFromGame_WaitingForGameOverAndConnectEndAndScreenEndTime", 60.0},
        {"client, normal end", ECodes::eNormalEnd, false,
         "eOnline_Friendly_ReturningFromGame_WaitingForConnectEndAndScreenEndTime", 30.0},
        {"opponent went away", ECodes::eOtherSideDisconnected, false,
         "eOnline_Friendly_ReturningFromGame_WaitingForGameOverAndScreenEndTime", 30.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        GUIController& controller = StartOnOnlineMenu();
        controller.m_PersistentData.m_FrontEndModeCurrent = EModes::eOnlineFriendly;
        controller.m_PersistentData.m_NetworkWeAreTheHostFlag = c.m_WeHosted;
        controller.m_PersistentData.m_NetworkUniqueIDOfPairedPlayer = "654321";
        controller.GameOver(c.m_Code, std::map<std::string, std::string>{{"WeWon", "True"}});
        FramesFor(0.2);
        EXPECT_EQ(StateName(), "eOnline_Friendly_ReturningFromGame");
        EXPECT_EQ(SubStateName(), c.m_FirstSubState);
        FramesFor(c.m_SecondsToMenu - 1.0);
        EXPECT_NE(StateName(), "eOnline_MainMenu") << "not before the waits' time-outs";
        FramesFor(1.5);
        EXPECT_EQ(StateName(), "eOnline_MainMenu");
        DestroyController();
    }
}

TEST_F(OnlineLaunchTest, TheOnlineMenuWaitsForTheScoreScreenAndForTheChainServersRelease) {
    GUIController& controller = StartOnOnlineMenu();
    controller.m_PersistentData.m_FrontEndModeCurrent = EModes::eOnlineFriendly;
    // The match ran over a chain server.
    Engine::ms_NetworkZanthChainServerActive = std::make_shared<Engine::ChainServerInfo>(nullptr, "10.0.0.2", 9001);
    controller.GameOver(GameController::EGameEndedReturnCodes::eOtherSideDisconnected, std::nullopt);
    // The lobby's answer came at once: the wait for the score screen begins and arms the chain
    // server's release.
    controller.SetSubState(GUIController::ESubStates::eOnline_Friendly_ReturningFromGame_WaitingForScreenEndTime,
                           false);
    EXPECT_TRUE(controller.m_ChainServerDisconnectWhenAllMessagesSentFlag);
    FramesFor(2.5);
    EXPECT_EQ(Engine::ms_NetworkZanthChainServerActive, nullptr) << "released a second after";
    EXPECT_EQ(StateName(), "eOnline_Friendly_ReturningFromGame") << "the score screen still shows";
    // A chain server still held keeps the menu away after the score screen too.
    Engine::ms_NetworkZanthChainServerActive = std::make_shared<Engine::ChainServerInfo>(nullptr, "10.0.0.2", 9001);
    FramesFor(2.0);
    EXPECT_EQ(StateName(), "eOnline_Friendly_ReturningFromGame");
    Engine::ms_NetworkZanthChainServerActive.reset();
    FramesFor(0.3);
    EXPECT_EQ(StateName(), "eOnline_MainMenu");
}

}  // namespace
}  // namespace zp::test
