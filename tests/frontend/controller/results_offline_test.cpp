// Coming back from an offline match: the new front end restores its context, applies the return
// record once and lands on the mode's menu with the experience, trophies and statistics of how
// the match ended; a challenge or championship card reports to its task screen and awards the
// card there.
#include "frontend/controller/launch_fixture.h"

#include "profile/store/SavePointManager.h"
#include "screens/framework/IScreenView.h"

namespace zp {
namespace {

using EModes = GUIController::EFrontEndGameModes;
using ECodes = GameController::EGameEndedReturnCodes;
using GameTypes = GlobalsGame::EGameTypes;
using Award = test::RecordingMainPanel::XPAward;

// Each row describes one way an offline match can end, and the tests play it back: they park a
// saved context and a return record, start the front end and compare what it did. Both must be
// parked before the start, since the controller takes them up while starting. Endings of plain
// modes are checked by menu state, awards, trophies and statistics. Cards of a challenge pack are
// checked by screen, by the parameters that screen was turned on with and by the pack's stored
// progress, which ParkCard first puts at 2.
struct EndingCase {
    const char* m_Name;
    EModes m_Mode;
    ECodes m_Code;
    // No value means the match ended without result data, as in the quit rows; that must not count
    // as a win.
    std::optional<std::map<std::string, std::string>> m_Data;
    const char* m_State;
    std::vector<Award> m_XP;
    const char* m_Trophy;  // null: none
    bool m_TrophyPerGameType;
    const char* m_StatsEvent;
};

// GoogleTest prints a failing parameter through this operator, found by argument-dependent lookup,
// so it has to stay in the namespace of EndingCase.
std::ostream& operator<<(std::ostream& out, const EndingCase& c) { return out << c.m_Name; }

const std::map<std::string, std::string> d_Won{{"WeWon", "True"}};
const std::map<std::string, std::string> d_Lost{{"WeWon", "False"}};

// In the practice modes only a win brings a trophy, and no ending brings experience. Hand to hand
// expects 100 points and its trophy for won and lost alike, so WeWon makes no difference there;
// only the quit row gets neither.
const EndingCase d_Endings[] = {
    {"simple practice won", EModes::eSimplePractice, ECodes::eNormalEnd, d_Won, "eMainMenu", {}, "Trophy_Singleplayer",
     true, "Match-Completed1 GameMode=Simple Practice GameType=9Ball"},
    {"simple practice lost", EModes::eSimplePractice, ECodes::eNormalEnd, d_Lost, "eMainMenu", {}, nullptr, false,
     "Match-Completed1 GameMode=Simple Practice GameType=9Ball"},
    {"simple practice quit", EModes::eSimplePractice, ECodes::eQuitButton, std::nullopt, "eMainMenu", {}, nullptr,
     false, "Match-QuitButton1 GameMode=Simple Practice GameType=9Ball"},
    {"practice won", EModes::eSinglePlayerPractice, ECodes::eNormalEnd, d_Won, "eSinglePlayer_MainMenu", {},
     "Trophy_Singleplayer", true, "Match-Completed1 GameMode=Single Player Practice GameType=9Ball"},
    {"practice lost", EModes::eSinglePlayerPractice, ECodes::eNormalEnd, d_Lost, "eSinglePlayer_MainMenu", {}, nullptr,
     false, "Match-Completed1 GameMode=Single Player Practice GameType=9Ball"},
    {"practice quit", EModes::eSinglePlayerPractice, ECodes::eQuitButton, std::nullopt, "eSinglePlayer_MainMenu", {},
     nullptr, false, "Match-QuitButton1 GameMode=Single Player Practice GameType=9Ball"},
    {"hand to hand won", EModes::eMultiPlayerHandToHand, ECodes::eNormalEnd, d_Won, "eMultiPlayer_MainMenu",
     {{100, false, 0.8f}}, "Trophy_Multiplayer", false, "Match-Completed1 GameMode=HandToHand GameType=9Ball NumFrames=1"},
    {"hand to hand lost", EModes::eMultiPlayerHandToHand, ECodes::eNormalEnd, d_Lost, "eMultiPlayer_MainMenu",
     {{100, false, 0.8f}}, "Trophy_Multiplayer", false, "Match-Completed1 GameMode=HandToHand GameType=9Ball NumFrames=1"},
    {"hand to hand quit", EModes::eMultiPlayerHandToHand, ECodes::eQuitButton, std::nullopt, "eMultiPlayer_MainMenu", {},
     nullptr, false, "Match-QuitButton1 GameMode=HandToHand GameType=9Ball NumFrames=1"},
};

class ResultsOfflineTest : public test::LaunchFixture, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(ResultsOfflineTest, TheEndingLandsOnTheModesMenuWithItsAwards) {
    const EndingCase& c = GetParam();
    GUIController::PersistentData context;
    context.m_FrontEndModeCurrent = c.m_Mode;
    context.m_LastMatch_GameType = GameTypes::e9Ball;
    context.m_BGTintColour_r = 0.25f;
    context.m_BGTintColour_a = 1.0f;
    context.m_BGBrightenFrac = 0.5f;
    ParkContext(context);
    ParkReturnRecord(c.m_Code, c.m_Data);

    GUIController& controller = StartFrontEnd();
    EXPECT_EQ(StateName(), c.m_State);
    EXPECT_FALSE(Engine::ms_ReturnFromGameInfoData.has_value()) << "the return record is consumed";
    // Comparing optionals makes a quit expect false too, because an empty optional differs from
    // d_Won.
    EXPECT_EQ(controller.GetWeWonLastMatchFlag(), c.m_Data == std::optional(d_Won));
    EXPECT_EQ(m_Panel->m_XPAwards, c.m_XP);
    // Both trophies are checked in each case, so one granted by the wrong mode also fails.
    for (const char* trophy : {"Trophy_Singleplayer", "Trophy_Multiplayer"}) {
        // The single player trophy is held per game type, here 9Ball from the parked context; the
        // multiplayer one is held without a type.
        const std::optional<std::string> gameType =
            std::string(trophy) == "Trophy_Singleplayer" ? std::optional<std::string>("9Ball") : std::nullopt;
        EXPECT_EQ(Has(trophy, gameType), c.m_Trophy != nullptr && std::string(c.m_Trophy) == trophy) << trophy;
    }
    // Cuts the name off the expected text: "Match-Completed1 GameMode=..." is searched as
    // "Match-Completed1". Comparing with a list of one also catches an event sent twice.
    EXPECT_EQ(StatsEventsNamed(std::string(c.m_StatsEvent).substr(0, std::string(c.m_StatsEvent).find(' '))),
              (std::vector<std::string>{c.m_StatsEvent}));
    EXPECT_TRUE(StatsEventsNamed("Match-Started1").empty());
    // The tints the front end was left with; the menu's own entry may set its tint set after.
    EXPECT_FLOAT_EQ(controller.m_PersistentData.m_BGTintColour_r, 0.25f);
}

// Without a name generator GoogleTest numbers the cases by position, so a new row in the middle
// renumbers those after it; the printed m_Name tells them apart.
INSTANTIATE_TEST_SUITE_P(Endings, ResultsOfflineTest, ::testing::ValuesIn(d_Endings));

class ResultsChallengeTest : public test::LaunchFixture {
protected:
    // Registers the progress field with 0, then stores 2, so a later 3 means one card passed and 2
    // means no change. The pack name inside the key has to match m_ChallengePackDataName. Call it
    // before StartFrontEnd.
    void ParkCard(EModes eMode, GameController::MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes eTask) {
        (void)m_Profile->SetPersistentDataFieldPostInit(PersistentDataCheckSumEntry(
            "SinglePlayer", "Chall_PackA_Progress", std::string(PersistentDataCheckSumEntry::d_TypeInt), "0", false));
        (void)m_Profile->SetInt("SinglePlayer", "Chall_PackA_Progress", -1, 2);
        GUIController::PersistentData context;
        context.m_FrontEndModeCurrent = eMode;
        context.m_ChallengePackDataName = "PackA";
        context.m_ChallengePackTitle = "Pub Legends";
        context.m_ChallengeTaskType = eTask;
        context.m_LastMatch_GameType = GameTypes::e8Ball;
        ParkContext(context);
    }
    int Progress() const { return m_Profile->GetInt("SinglePlayer", "Chall_PackA_Progress", -1); }
};

using ETasks = GameController::MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes;

struct CardCase {
    const char* m_Name;
    EModes m_Mode;
    ETasks m_Task;
    ECodes m_Code;
    std::optional<std::map<std::string, std::string>> m_Data;
    const char* m_Screen;
    // A part of the parameter text, not the whole; a card that did not pass has no Passed entry
    // rather than Passed=False.
    const char* m_ResultParameters;
    int m_Progress;
    std::vector<Award> m_XP;
    bool m_ChampionshipTrophy;
};

std::ostream& operator<<(std::ostream& out, const CardCase& c) { return out << c.m_Name; }

// A missing ChallengeResult is treated like Failed: progress stays at 2 and 100 points are
// awarded. Quitting awards nothing. The bonus round reports Passed even for Failed, yet its
// progress stays at 2, while a passed card and a won championship move it to 3.
const CardCase d_CardCases[] = {
    {"challenge passed", EModes::eSinglePlayerChallenge, ETasks::eClearTheTable, ECodes::eNormalEnd,
     std::map<std::string, std::string>{{"ChallengeResult", "Success"}}, "SinglePlayer_Chall_ShowTasks",
     "QuitButton=False,Passed=True,FromGame=True", 3, {}, false},
    {"challenge failed", EModes::eSinglePlayerChallenge, ETasks::eClearTheTable, ECodes::eNormalEnd,
     std::map<std::string, std::string>{{"ChallengeResult", "Failed"}}, "SinglePlayer_Chall_ShowTasks",
     "QuitButton=False,FromGame=True", 2, {{100, true, 0.5f}}, false},
    {"challenge without a result", EModes::eSinglePlayerChallenge, ETasks::eClearTheTable, ECodes::eNormalEnd,
     std::nullopt, "SinglePlayer_Chall_ShowTasks", "QuitButton=False,FromGame=True", 2, {{100, true, 0.5f}}, false},
    {"challenge quit", EModes::eSinglePlayerChallenge, ETasks::eClearTheTable, ECodes::eQuitButton, std::nullopt,
     "SinglePlayer_Chall_ShowTasks", "QuitButton=True,FromGame=True", 2, {}, false},
    {"bonus round failed still passes", EModes::eSinglePlayerChallenge, ETasks::eBonusRound, ECodes::eNormalEnd,
     std::map<std::string, std::string>{{"ChallengeResult", "Failed"}}, "SinglePlayer_Chall_ShowTasks",
     "QuitButton=False,Passed=True,FromGame=True", 2, {}, false},
    {"championship won", EModes::eSinglePlayerChampionship, ETasks::eCPUChampionshipOpponent, ECodes::eNormalEnd,
     std::map<std::string, std::string>{{"WeWon", "True"}, {"ChallengeResult", "Success"}},
     "SinglePlayer_Championship_ShowCards", "QuitButton=False,Passed=True,FromGame=True", 3, {}, true},
};

class ResultsCardTest : public ResultsChallengeTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(ResultsCardTest, ACardReportsToItsTaskScreenWithWhatTheCardAwardReads) {
    const CardCase& c = GetParam();
    ParkCard(c.m_Mode, c.m_Task);
    ParkReturnRecord(c.m_Code, c.m_Data);
    StartFrontEnd();
    EXPECT_EQ(m_Controller->GetScreenNameCurrent(), c.m_Screen);
    EXPECT_EQ(Progress(), c.m_Progress);
    // The pack's parameters first, then the result's.
    const std::string parameters = ParametersOfLastTurnOn(c.m_Screen);
    // The search is for adjoining entries, so a failed card's "QuitButton=False,FromGame=True" is
    // not found when Passed=True stands between the two.
    EXPECT_NE(parameters.find(c.m_ResultParameters), std::string::npos) << parameters;
    EXPECT_NE(parameters.find("DataName=PackA"), std::string::npos) << parameters;
    // The card's own XP is what its card row shows; these screens have no row, so only the failed
    // card's fixed award shows.
    EXPECT_EQ(m_Panel->m_XPAwards, c.m_XP);
    // Only the championship row expects this; passing a challenge card grants no single player
    // trophy.
    EXPECT_EQ(Has("Trophy_Singleplayer", "8Ball"), c.m_ChampionshipTrophy);
}

INSTANTIATE_TEST_SUITE_P(Cards, ResultsCardTest, ::testing::ValuesIn(d_CardCases));

TEST_F(ResultsChallengeTest, APassedCardClearsThePacksSavePoint) {
    ParkCard(EModes::eSinglePlayerChampionship, GameController::MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes::eCPUChampionshipOpponent);
    SavePointManager::MakePersistentDataEntries(*m_Profile, "PackA");
    ASSERT_TRUE(m_Profile->SetBool(SavePointManager::d_ThreadName, SavePointManager::ExistsKeyName("PackA"), true));
    // Proves that the save point was there first; without this the final check could hold although
    // nothing was cleared.
    ASSERT_TRUE(SavePointManager::GetSavePointDataExists(*m_Profile, "PackA"));
    // ChallengeResult alone is given, so the save point has to be cleared without a WeWon entry.
    ParkReturnRecord(ECodes::eNormalEnd, std::map<std::string, std::string>{{"ChallengeResult", "Success"}});
    StartFrontEnd();
    EXPECT_FALSE(SavePointManager::GetSavePointDataExists(*m_Profile, "PackA"));
}

}  // namespace
}  // namespace zp
