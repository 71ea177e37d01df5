// The online results: each ending of a friendly (or buddy) and of a competition match enters its
// return state and sub-state with its disconnect reason, its pop-up and its experience, and queues
// its lobby reports for the next connection (the lobby has no result requests yet). An opponent
// who went away through inactivity is handled as one who disconnected. After a failed reconnect
// the offline parts are applied at once and the reports stay queued.
#include "frontend/controller/launch_fixture.h"

namespace zp {
namespace {

using EModes = GUIController::EFrontEndGameModes;
using ECodes = GameController::EGameEndedReturnCodes;
using EReasons = NetworkBase::EDisconnectReasons;
using Kind = GUIController::LobbyReport::EKinds;
using Report = GUIController::LobbyReport;
using Award = test::RecordingMainPanel::XPAward;
using Data = std::optional<std::map<std::string, std::string>>;

// Runs the controller through the endings of an online match and compares the state it enters and
// the reports it leaves waiting. Each row goes through the same steps: own identity, pop-ups,
// parked context and return record, then the start; the checks read the result straight after it.
// The mode, the host flag, the return code and its data together select the expected outcome. The
// reconnect test takes the longer path, where a chain server makes the controller wait first and
// the result is applied once that wait has run out.
const Data d_Won = std::map<std::string, std::string>{{"WeWon", "True"}, {"BPIFrac1000", "612"}};
// BPIFrac1000 travels as text and comes back as the last field of the player's league report, here
// 488.
const Data d_Lost = std::map<std::string, std::string>{{"WeWon", "False"}, {"BPIFrac1000", "488"}};
// Has no WeWon entry: with these endings the win by default follows from the return code.
const Data d_Walkover = std::map<std::string, std::string>{{"BPIFrac1000", "700"}};

struct OnlineCase {
    const char* m_Name;
    EModes m_Mode;
    // After a normal end the rows expect an eGameOver report from the winning host and none from
    // the losing client; when the opponent was inactive, the client's rows do queue one.
    bool m_WeHost;
    ECodes m_Code;
    Data m_Data;
    const char* m_State;
    // Friendly and buddy rows use 155 to 158, competition rows 188 to 196. Several endings share a
    // number: 156 serves a lost opponent, a desync, cheating and our own quit, which are told
    // apart by m_Reason and the reports.
    int m_SubState;
    EReasons m_Reason;
    // Order and repeats count: a host's normal competition end puts the league row before
    // eGameOver, a disconnected opponent puts it after, and the server lost row expects the same
    // eConnectEnd twice.
    std::vector<Report> m_Reports;
    // Only competitions award experience: 250 points for a win, also by default, and 100 for a
    // finished loss. The short flag is false only for the win that was played out.
    std::vector<Award> m_XP;
    const char* m_PopUp;  // the modal box's text; null: none
    const char* m_Trophy;  // per game type; null: none
};

std::ostream& operator<<(std::ostream& out, const OnlineCase& c) { return out << c.m_Name; }

// The first field tells the kind of ending, the ids after it the players it concerns: a host's
// normal end names 111 and 222, a default win names only the opponent 222, and a desync or our own
// quit names nobody.
Report GameOver(std::vector<std::string> fields) { return {Kind::eGameOver, std::move(fields)}; }
Report ConnectEnd(const char* reason) { return {Kind::eConnectEnd, {reason}}; }
Report League(const char* id, int points, int bpi) {
    // The first field stays empty and the numbers become text: League("111", 3, 612) gives "",
    // "111", "3", "612".
    return {Kind::eUpdateLeagueTable, {"", id, std::to_string(points), std::to_string(bpi)}};
}

// The player is "111", the opponent "222".
const OnlineCase d_OnlineCases[] = {
    // Friendly and buddy.
    {"friendly host won", EModes::eOnlineFriendly, true, ECodes::eNormalEnd, d_Won, "eOnline_Friendly_ReturningFromGame",
     158, EReasons::eNotSet, {GameOver({"FriendlyNormalEnd", "111", "222"}), ConnectEnd("eNormalDisconnect")}, {}, nullptr,
     "Trophy_OnlineMatch"},
    {"buddy client lost", EModes::eOnlineBuddy, false, ECodes::eNormalEnd, d_Lost, "eOnline_Friendly_ReturningFromGame",
     157, EReasons::eNotSet, {ConnectEnd("eNormalDisconnect")}, {}, nullptr, nullptr},
    {"friendly we disconnected", EModes::eOnlineFriendly, true, ECodes::eWeDisconnected, std::nullopt,
     "eOnline_Friendly_ReturningFromGame", 157, EReasons::eNormalDisconnect, {ConnectEnd("eNormalDisconnect")}, {},
     nullptr, nullptr},
    {"friendly other side disconnected", EModes::eOnlineFriendly, true, ECodes::eOtherSideDisconnected, d_Walkover,
     "eOnline_Friendly_ReturningFromGame", 156, EReasons::eOtherSideDisconnected,
     {GameOver({"FriendlyOtherSideDisconnected", "222"})}, {}, nullptr, nullptr},
    {"friendly opponent inactive (code 11)", EModes::eOnlineFriendly, false, ECodes::eOpponentDisconnectDueToInactivity,
     d_Walkover, "eOnline_Friendly_ReturningFromGame", 156, EReasons::eOtherSideDisconnected,
     {GameOver({"FriendlyOtherSideDisconnected", "222"})}, {}, nullptr, nullptr},
    {"friendly desync", EModes::eOnlineFriendly, true, ECodes::eDesync, std::nullopt,
     "eOnline_Friendly_ReturningFromGame", 156, EReasons::eDesync, {GameOver({"FriendlyDesync"})}, {}, nullptr, nullptr},
    {"friendly we cheated", EModes::eOnlineFriendly, true, ECodes::eAntiCheat_WeCheated_InactiveTooManyTimes,
     std::nullopt, "eOnline_Friendly_ReturningFromGame", 156, EReasons::eAntiCheat, {GameOver({"FriendlyWeCheated"})},
     {}, nullptr, nullptr},
    {"friendly they cheated", EModes::eOnlineFriendly, true, ECodes::eAntiCheat_TheyCheated_InactiveForcedOpponentToQuit,
     d_Walkover, "eOnline_Friendly_ReturningFromGame", 156, EReasons::eAntiCheat,
     {GameOver({"FriendlyTheyCheated", "222"})}, {}, nullptr, nullptr},
    {"friendly quit", EModes::eOnlineFriendly, true, ECodes::eQuitButton, std::nullopt,
     "eOnline_Friendly_ReturningFromGame", 156, EReasons::eWeQuit, {GameOver({"FriendlyQuit"})}, {}, nullptr, nullptr},
    {"friendly opponent quit", EModes::eOnlineFriendly, true, ECodes::eOpponentQuit, d_Walkover,
     "eOnline_Friendly_ReturningFromGame", 155, EReasons::eOtherSideQuit, {ConnectEnd("eOtherSideQuit")}, {},
     "Opponent quit\n\nYou win by default", nullptr},
    // Competitions.
    {"competition host won", EModes::eOnlineCompetitions, true, ECodes::eNormalEnd, d_Won,
     "eOnline_Leag_Comp_ReturningFromGame", 191, EReasons::eNormalDisconnect,
     {League("111", 3, 612), GameOver({"LeagueNormalEnd", "111", "222"})}, {{250, false, 2.5f}},
     "CONGRATULATIONS\nYOU WON!\n\nAwarded 3 points and 250 XP points\n\nPlease Wait....", "Trophy_OnlineMatch"},
    {"competition client lost", EModes::eOnlineCompetitions, false, ECodes::eNormalEnd, d_Lost,
     "eOnline_Leag_Comp_ReturningFromGame", 190, EReasons::eNormalDisconnect, {League("111", 1, 488)},
     {{100, true, 2.5f}},
     "Unlucky....\n\nAwarded 1 point and 100 XP points for finishing the match.\n\nPlease Wait....", nullptr},
    {"competition other side disconnected", EModes::eOnlineCompetitions, true, ECodes::eOtherSideDisconnected,
     d_Walkover, "eOnline_Leag_Comp_ReturningFromGame", 188, EReasons::eOtherSideDisconnected,
     {GameOver({"LeagueOtherSideDisconnected", "222"}), League("111", 3, 700)}, {{250, true, 2.5f}},
     "Opponent disconnected\n\nYou win by default\nAwarded 3 points and 250 XP points\n\nPlease Wait....", nullptr},
    {"competition opponent inactive (code 11)", EModes::eOnlineCompetitions, false,
     ECodes::eOpponentDisconnectDueToInactivity, d_Walkover, "eOnline_Leag_Comp_ReturningFromGame", 188,
     EReasons::eOtherSideDisconnected, {GameOver({"LeagueOtherSideDisconnected", "222"}), League("111", 3, 700)},
     {{250, true, 2.5f}},
     "Opponent disconnected\n\nYou win by default\nAwarded 3 points and 250 XP points\n\nPlease Wait....", nullptr},
    {"competition they cheated", EModes::eOnlineCompetitions, true, ECodes::eAntiCheat_TheyCheated_InactiveTooManyTimes,
     d_Walkover, "eOnline_Leag_Comp_ReturningFromGame", 188, EReasons::eAntiCheat,
     {GameOver({"LeagueTheyCheated", "222"}), League("111", 3, 700)}, {{250, true, 2.5f}},
     "Opponent Disqualified\n\nYou win by default\nAwarded 3 points and 250 XP points\n\nPlease Wait....", nullptr},
    {"competition opponent quit", EModes::eOnlineCompetitions, true, ECodes::eOpponentQuit, d_Walkover,
     "eOnline_Leag_Comp_ReturningFromGame", 189, EReasons::eOtherSideQuit, {League("111", 3, 700)}, {{250, true, 2.5f}},
     "Opponent Quit\n\nYou win by default\nAwarded 3 points and 250 XP points\n\nPlease Wait....", nullptr},
    {"competition desync", EModes::eOnlineCompetitions, true, ECodes::eDesync, std::nullopt,
     "eOnline_Leag_Comp_ReturningFromGame", 194, EReasons::eDesync, {GameOver({"LeagueDesync"})}, {}, nullptr, nullptr},
    {"competition we cheated", EModes::eOnlineCompetitions, true, ECodes::eAntiCheat_WeCheated_InactiveForcedOpponentToQuit,
     std::nullopt, "eOnline_Leag_Comp_ReturningFromGame", 194, EReasons::eAntiCheat, {GameOver({"LeagueWeCheated"})}, {},
     nullptr, nullptr},
    {"competition quit", EModes::eOnlineCompetitions, true, ECodes::eQuitButton, std::nullopt,
     "eOnline_Leag_Comp_ReturningFromGame", 194, EReasons::eWeQuit, {GameOver({"LeagueQuit"})}, {}, nullptr, nullptr},
    {"competition server lost", EModes::eOnlineCompetitions, true, ECodes::eGameServerDisconnect, std::nullopt,
     "eOnline_Leag_Comp_ReturningFromGame", 196, EReasons::eNormalDisconnect,
     {ConnectEnd("eNormalDisconnect"), ConnectEnd("eNormalDisconnect")}, {}, nullptr, nullptr},
};

class ResultsOnlineTest : public test::LaunchFixture, public ::testing::WithParamInterface<OnlineCase> {
protected:
    // Sets only the fields these cases vary or check; 222 has to be the opponent id used in the
    // expected reports, and 9Ball the type under which the trophy is looked up.
    static GUIController::PersistentData OnlineContext(EModes eMode, bool weHost) {
        GUIController::PersistentData context;
        context.m_FrontEndModeCurrent = eMode;
        context.m_NetworkWeAreTheHostFlag = weHost;
        context.m_NetworkUniqueIDOfPairedPlayer = "222";
        context.m_LastMatch_GameType = GlobalsGame::EGameTypes::e9Ball;
        return context;
    }
};

TEST_P(ResultsOnlineTest, TheEndingEntersItsReturnStateWithItsReportsAndAwards) {
    const OnlineCase& c = GetParam();
    // The id has to be set before the start, because the reports queued there carry it, as in the
    // league row for 111.
    Engine::SetUniqueID("111", "salt");
    // Made before the start, since the modal box text is read right after it with no further step.
    MakeStatePopUps();
    ParkContext(OnlineContext(c.m_Mode, c.m_WeHost));
    ParkReturnRecord(c.m_Code, c.m_Data);
    GUIController& controller = StartFrontEnd();

    EXPECT_EQ(StateName(), c.m_State);
    EXPECT_EQ(static_cast<int>(controller.GetGameSubStateCurrent()), c.m_SubState);
    EXPECT_EQ(controller.m_GameOverDisconnectReason, c.m_Reason);
    EXPECT_EQ(GUIController::ms_LobbyReportsQueued, c.m_Reports);
    EXPECT_EQ(m_Panel->m_XPAwards, c.m_XP);
    // A row with null expects an empty text, so a box opened by mistake also fails.
    EXPECT_EQ(ModalBoxText(), c.m_PopUp != nullptr ? c.m_PopUp : "");
    EXPECT_EQ(Has("Trophy_OnlineMatch", "9Ball"), c.m_Trophy != nullptr);
    // The event name comes from the return code, and exactly one such event may be logged per
    // ending.
    EXPECT_EQ(StatsEventsNamed(GUIController::GetHowMatchEndedStatsStr(c.m_Code)).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Endings, ResultsOnlineTest, ::testing::ValuesIn(d_OnlineCases));

// Reuses only OnlineContext. Its test is a plain TEST_F with no parameter, so calling GetParam
// there would abort.
class ResultsReconnectTest : public ResultsOnlineTest {};

TEST_F(ResultsReconnectTest, WithAChainServerTheResultWaitsForTheReconnectAndAFailedOneStillAwards) {
    Engine::SetUniqueID("111", "salt");
    // An active chain server makes the return wait for a reconnect before the result is applied;
    // the parameterized test above does not set one.
    Engine::ms_NetworkZanthChainServerActive =
        std::make_shared<Engine::ChainServerInfo>(nullptr, "127.0.0.1", 5000);
    // Owned before the award is made, so the 250 points of a competition win become 500.
    OwnDoubleXP();
    ParkContext(OnlineContext(EModes::eOnlineCompetitions, true));
    ParkReturnRecord(ECodes::eNormalEnd, d_Won);
    BuildFrontEnd();
    Step();
    // No game-server link comes up, so the reconnect times out and the result is applied without
    // the online return screens (the reconnect's other paths are tested with it).
    EXPECT_TRUE(Logged("frontend: state eWaitingForGameServerReconnectReturningToFrontEnd"));
    // Must outlast the reconnect's time limit; a shorter run would still find the controller
    // waiting.
    FramesFor(32.0);
    EXPECT_EQ(StateName(), "eMainMenu");
    EXPECT_TRUE(Logged("frontend: the result is applied offline"));
    EXPECT_EQ(m_Panel->m_XPAwards, (std::vector<Award>{{500, false, 2.5f}})) << "doubled: the item is owned";
    EXPECT_TRUE(Has("Trophy_OnlineMatch", "9Ball"));
    // The same reports in the same order as in the competition host won row, so the offline path
    // drops nothing meant for the lobby. Doubling the experience leaves the 3 league points as
    // they are.
    EXPECT_EQ(GUIController::ms_LobbyReportsQueued,
              (std::vector<Report>{League("111", 3, 612), GameOver({"LeagueNormalEnd", "111", "222"})}));
    // The record is used up on this path too, so a later start does not find the same result
    // again.
    EXPECT_FALSE(Engine::ms_ReturnFromGameInfoData.has_value());
    EXPECT_EQ(StatsEventsNamed("Match-Completed1").size(), 1u);
    EXPECT_EQ(Engine::ms_NetworkZanthChainServerActive, nullptr) << "the next return does not wait for it";
}

}  // namespace
}  // namespace zp
