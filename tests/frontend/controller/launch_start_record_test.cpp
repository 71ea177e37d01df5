// The start record the menu controller builds for each offline mode from the choices the menus
// made: what is played, the two seats with their computer play and break values, the challenge
// task of a card or of simple practice, the last-match game type and the fresh seed; a scripted
// test plays the player's seats by the computer.
#include "frontend/controller/launch_fixture.h"

#include "simulation/ai/GameAI.h"

#include <functional>

namespace zp {
namespace {

using EModes = GUIController::EFrontEndGameModes;
using EMatchModes = GameController::EMatchModes;
using EPlayerTypes = PoolPlayer::EPlayerTypes;
using ETasks = GameController::MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes;
using GameTypes = GlobalsGame::EGameTypes;
using SimTypes = GameAITypes::EGameTypes;

// The tests set the menu's fields directly and call CalcGameStartInfo, without entering the launch
// state, so no record is parked and no scene is loaded by them.
class LaunchStartRecordTest : public test::LaunchFixture {
protected:
    // The abilities of the computer opponent of that rank, as a seat carries them.
    static void ExpectComputerPlayOfRank(const PoolPlayer::PlayerInfo& seat, int rank, const std::string& what) {
        // The opponent table holds percentages and the seat holds fractions, so each is divided by
        // 100: an ability of 80 has to arrive as 0.8.
        const PoolPlayer::AbilityInfo abilities = GameAI::GetCPUOpponentAbilityInfo(rank);
        EXPECT_FLOAT_EQ(seat.GetPlayerAbilityPottingFrac(), abilities.GetPottingPercentage() / 100.0f) << what;
        EXPECT_FLOAT_EQ(seat.GetPlayerAbilityPositionalFrac(), abilities.GetPositionPercentage() / 100.0f) << what;
        EXPECT_FLOAT_EQ(seat.GetPlayerAbilitySafetyFrac(), abilities.GetSafetyPercentage() / 100.0f) << what;
        EXPECT_FLOAT_EQ(seat.GetPlayerAbilitySnookersFrac(), abilities.GetSnookerPercentage() / 100.0f) << what;
    }
    // The garage has a second template for daytime: PreGarageBig is expected as PreGarageBigDay
    // while the local clock says day, and other names pass unchanged. Asking the clock here lets
    // the test hold at whatever hour it runs.
    static std::string Venue(const std::string& chosen) {
        return chosen == "PreGarageBig" && GlobalsGame::IsDayTime(GlobalsGame::LocalTimeNow()) ? "PreGarageBigDay"
                                                                                                : chosen;
    }
};

// One row per mode: m_Choose makes the menu's choices on the controller, and the fields after
// m_MatchMode on are what the built record, or the context for m_LastMatch, must then hold.
struct OfflineCase {
    const char* m_Name;
    std::function<void(GUIController&)> m_Choose;
    EMatchModes m_MatchMode;
    SimTypes m_GameType;
    std::string m_Title;
    std::string m_Venue;
    int m_FirstTo;
    bool m_Lag;
    bool m_WinnerBreaks;
    bool m_ThreeFouls;
    bool m_ThreePoints;
    // The rows with a challenge expect -1 whatever the options say; the other two expect the
    // option's value, where 0 is the baseline the loop sets.
    int m_ShotClock;
    std::string m_Seat1Name;
    // Kept apart from the rank whose abilities the seat plays with, since the two can differ:
    // simple practice shows rank 0 but plays as rank 1.
    int m_Seat1Rank;
    EPlayerTypes m_Seat1Type;
    int m_Seat1PlayOfRank;  // -1: a person's seat
    bool m_Seat1Achievements;
    GameTypes m_LastMatch;
    bool m_HasChallenge;
};

const std::vector<OfflineCase>& OfflineCases() {
    static const std::vector<OfflineCase> cases = {
        {"simple practice",
         [](GUIController& c) {
             // The options stay at the loop's baseline of one frame and no winner break, yet the
             // row expects 3 frames with the winner breaking: this mode brings its own rules and
             // does not read the options.
             c.m_PersistentData.m_FrontEndModeCurrent = EModes::eSimplePractice;
             c.m_SimplePractice_GameType = GameTypes::e9Ball;
             // The main menu's simple-practice button chooses the garage.
             c.m_StadiumTemplateName = "PreGarageBig";
         },
         EMatchModes::eSinglePlayerChallenge, SimTypes::e9Ball, "Practice", "PreGarageBig", 3, false, true, false, false,
         -1, "Opponent", 0, EPlayerTypes::eCPU, 1, false, GameTypes::e9Ball, true},
        {"practice with the options",
         [](GUIController& c) {
             c.m_PersistentData.m_FrontEndModeCurrent = EModes::eSinglePlayerPractice;
             c.m_SinglePlayerGameType = GameTypes::e10Ball;
             c.m_SinglePlayerOppName = "Ace";
             c.m_SinglePlayerOppRank = 6;
             c.m_StadiumTemplateName = "PrePoolHall";
             // The options here differ from the loop's baseline, so a value that was not carried
             // over shows up. The winner-breaks flag is the exception, false in both; the
             // hand-to-hand row covers it with true.
             c.m_StdOptionsScreen_FirstToFrames = 5;
             c.m_StdOptionsScreen_LagForBreakFlag = true;
             c.m_StdOptionsScreen_WinnerBreaksFlag = false;
             c.m_StdOptionsScreen_ThreeFoulsFlag = true;
             c.m_StdOptionsScreen_ThreePointsFlag = true;
             c.m_StdOptionsScreen_ShotClockTimeInSeconds = 30;
         },
         EMatchModes::eSinglePlayerAgainstCPU, SimTypes::e10Ball, "SinglePlayer", "PrePoolHall", 5, true, false, true,
         true, 30, "Ace", 6, EPlayerTypes::eCPU, 6, false, GameTypes::e10Ball, false},
        {"hand to hand",
         [](GUIController& c) {
             c.m_PersistentData.m_FrontEndModeCurrent = EModes::eMultiPlayerHandToHand;
             c.m_MultiPlayer_HandToHand_GameType = GameTypes::e8BallBattle;
             c.m_StadiumTemplateName = "PreBar";
             // Just two options are chosen, so lag, fouls, points and shot clock are expected at
             // their baseline. The title stays empty, and the second player's rank of 4 is the one
             // the test gives the player.
             c.m_StdOptionsScreen_FirstToFrames = 2;
             c.m_StdOptionsScreen_WinnerBreaksFlag = true;
         },
         EMatchModes::eMultiPlayerHandToHand, SimTypes::e8BallBattle, "", "PreBar", 2, false, true, false, false, 0,
         "Player 2", 4, EPlayerTypes::eHuman, -1, false, GameTypes::e8BallBattle, false},
        {"challenge card",
         [](GUIController& c) {
             c.m_PersistentData.m_FrontEndModeCurrent = EModes::eSinglePlayerChallenge;
             c.m_PersistentData.m_ChallengePackGameType = GameTypes::e8Ball;
             c.m_PersistentData.m_ChallengePackTitle = "Pub Legends";
             c.m_PersistentData.m_ChallengePackStadiumTemplateName = "PrePub";
             // The opponent's rank is read from the context while the name and the frames come
             // from the controller's own fields; a launch needs both sets filled.
             c.m_PersistentData.m_ChallengeOppRank = 3;
             c.m_ChallengeOppName = "Rex";
             // Set to 2 against the baseline option of 1, which shows that a card's frame count
             // comes from the opponent and not from the options screen.
             c.m_ChallengeOppFirstToFrames = 2;
         },
         EMatchModes::eSinglePlayerChallenge, SimTypes::e8Ball, "Pub Legends", "PrePub", 2, false, false, false, false,
         -1, "Rex", 3, EPlayerTypes::eCPU, 3, false, GameTypes::e8Ball, true},
    };
    return cases;
}

TEST_F(LaunchStartRecordTest, EachOfflineModeBuildsItsRecordFromTheMenusChoices) {
    Engine::SetRank(4);
    // The cue and the side are both moved off the fixture's false defaults, so a seat that never
    // asked the profile and wallet would fail the break checks.
    m_Globals->m_BreakCueOwned = true;
    m_Globals->m_BreakSideRight = true;
    GUIController& controller = StartFrontEnd();
    for (const OfflineCase& c : OfflineCases()) {
        SCOPED_TRACE(c.m_Name);
        // One controller serves all rows, so the context and the options go back to a baseline
        // first; otherwise a choice made for one mode could leak into the next.
        controller.m_PersistentData = GUIController::PersistentData();
        // Raised before each launch, since the check at the end of the loop proves nothing unless
        // the flag was up when the record was built.
        controller.m_WeWonMatchFlag = true;
        controller.m_StdOptionsScreen_FirstToFrames = 1;
        controller.m_StdOptionsScreen_LagForBreakFlag = false;
        controller.m_StdOptionsScreen_WinnerBreaksFlag = false;
        controller.m_StdOptionsScreen_ThreeFoulsFlag = false;
        controller.m_StdOptionsScreen_ThreePointsFlag = false;
        controller.m_StdOptionsScreen_ShotClockTimeInSeconds = 0;
        // Runs after the resets, because a row sets just the fields its mode needs and relies on
        // the baseline for the others.
        c.m_Choose(controller);
        const GlobalsGame::GameStartInfo info = controller.CalcGameStartInfo();

        const GameController::MatchInfo& match = info.m_MatchInfo;
        EXPECT_EQ(match.GetMatchMode(), c.m_MatchMode);
        EXPECT_EQ(match.GetGameType(), c.m_GameType);
        EXPECT_EQ(match.GetTitle(), c.m_Title);
        EXPECT_EQ(match.GetStadiumTemplateName(), Venue(c.m_Venue));
        EXPECT_EQ(match.GetFirstToFrames(), c.m_FirstTo);
        EXPECT_EQ(match.GetLagRequired(), c.m_Lag);
        EXPECT_EQ(match.GetWinnerBreaks(), c.m_WinnerBreaks);
        EXPECT_EQ(match.GetThreeFoulsActive(), c.m_ThreeFouls);
        EXPECT_EQ(match.GetThreePointsActive(), c.m_ThreePoints);
        EXPECT_EQ(match.GetShotClockTimeInSeconds(), c.m_ShotClock);
        EXPECT_EQ(match.GetChallengeInfo().has_value(), c.m_HasChallenge);

        // Seat 0 is the player's own, with the break values of the profile.
        const PoolPlayer::PlayerInfo& own = info.m_PlayerInfoP1;
        EXPECT_EQ(own.GetPlayerName(), "Ann Lee");
        EXPECT_EQ(own.GetPlayerIndex(), 0);
        EXPECT_EQ(own.GetPlayerRank(), 4);
        EXPECT_EQ(own.GetPlayerType(), EPlayerTypes::eHuman);
        EXPECT_TRUE(own.GetAchievementsAllowed());
        EXPECT_TRUE(own.GetBreakCueAvailable());
        // The argument is true because this test owns the break cue.
        EXPECT_FLOAT_EQ(own.GetBreakStrengthFrac(), GlobalsGame::GetBreakStrengthFrac(true));
        EXPECT_EQ(own.GetBreakingSide(), PoolPlayer::PlayerInfo::EBreakingSide::Right);

        const PoolPlayer::PlayerInfo& other = info.m_PlayerInfoP2;
        EXPECT_EQ(other.GetPlayerName(), c.m_Seat1Name);
        EXPECT_EQ(other.GetPlayerIndex(), 1);
        EXPECT_EQ(other.GetPlayerRank(), c.m_Seat1Rank);
        EXPECT_EQ(other.GetPlayerType(), c.m_Seat1Type);
        EXPECT_EQ(other.GetAchievementsAllowed(), c.m_Seat1Achievements);
        // A rank of 0 or more means a computer seat, whose abilities, strength and cue all follow
        // from that rank; -1 leads to the comparison with the first player's break values instead.
        if (c.m_Seat1PlayOfRank >= 0) {
            ExpectComputerPlayOfRank(other, c.m_Seat1PlayOfRank, c.m_Name);
            EXPECT_FLOAT_EQ(other.GetBreakStrengthFrac(), GameAI::GetCPUOpponentBreakStrengthFrac(c.m_Seat1PlayOfRank));
            EXPECT_EQ(other.GetBreakCueAvailable(), GlobalsGame::GetBreakCueAvailableCPU(c.m_Seat1PlayOfRank));
        } else {
            // The second player at the same device breaks as the first.
            EXPECT_EQ(other.GetBreakCueAvailable(), own.GetBreakCueAvailable());
            EXPECT_FLOAT_EQ(other.GetBreakStrengthFrac(), own.GetBreakStrengthFrac());
            EXPECT_EQ(other.GetBreakingSide(), own.GetBreakingSide());
        }

        // Building the record also writes to the context: the game type is noted there for when
        // the front end comes back, so the call is not a pure calculation.
        EXPECT_EQ(controller.m_PersistentData.m_LastMatch_GameType, c.m_LastMatch);
        EXPECT_FALSE(controller.m_WeWonMatchFlag) << "cleared at every launch";
    }
}

TEST_F(LaunchStartRecordTest, SimplePracticeIsAnEndlessTaskOfSevenChalksAndTwoLives) {
    GUIController& controller = StartFrontEnd();
    controller.m_PersistentData.m_FrontEndModeCurrent = EModes::eSimplePractice;
    const GlobalsGame::GameStartInfo info = controller.CalcGameStartInfo();
    ASSERT_TRUE(info.m_MatchInfo.GetChallengeInfo().has_value());
    const auto& task = *info.m_MatchInfo.GetChallengeInfo();
    // The whole container is compared, not single getters, so a change to any value that takes
    // part in its equality fails here. The arguments are positional, and several neighbours are
    // plain ints that could be swapped without a compile error.
    const GameController::MatchInfo::ChallengeInfoContainer expected(
        "SimplePractice", ETasks::eSimplePractice, Referee::EBallGroups::eOpenTable, 0, 0, 7, 2, 2, -1, 0, 99, 0,
        std::string(), 0xFFFF, {}, false, true);
    EXPECT_EQ(task, expected);
}

// Two things decide whether a card resumes: the loaded-from-save flag and the task. The flag alone
// is not enough, as the clear-the-table row shows.
TEST_F(LaunchStartRecordTest, ACardTakesItsTaskAndOnlyAResumedSavePointKeepsWhoIsAtTheTable) {
    struct Case {
        const char* m_Name;
        EModes m_Mode;
        ETasks m_Task;
        bool m_LoadedFromSave;
        bool m_ExpectResumed;
    };
    const Case cases[] = {
        {"championship card from a save point", EModes::eSinglePlayerChampionship, ETasks::eCPUChampionshipOpponent, true,
         true},
        {"championship card fresh", EModes::eSinglePlayerChampionship, ETasks::eCPUChampionshipOpponent, false, false},
        {"challenge against the computer from a save point", EModes::eSinglePlayerChallenge, ETasks::eCPUOpponent, true,
         true},
        {"challenge ghost from a save point", EModes::eSinglePlayerChallenge, ETasks::eGhost, true, true},
        {"challenge clear-the-table keeps no save point", EModes::eSinglePlayerChallenge, ETasks::eClearTheTable, true,
         false},
    };
    GUIController& controller = StartFrontEnd();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        controller.m_PersistentData.m_FrontEndModeCurrent = c.m_Mode;
        controller.m_PersistentData.m_ChallengePackDataName = "PackA";
        controller.m_PersistentData.m_ChallengeTaskType = c.m_Task;
        // The count of finished rounds is handed on unchanged as the current round, so rounds
        // count from zero: four done means the current one is 4, not 5.
        controller.m_PersistentData.m_ChallengeNumRoundsCompleted = 4;
        controller.m_PersistentData.m_ChallengePackNumRounds = 8;
        // Only the low three bits are the bonus level.
        controller.m_PersistentData.m_ChallengeBonusMultiplier = 9;
        controller.m_ChallengeLoadedFromSaveDataFlag = c.m_LoadedFromSave;
        // Both indices are 1 because an unresumed card reports 0; with 0 here the resumed and
        // fresh cases would look the same.
        controller.m_ChallengePlayerToStartIndex = 1;
        controller.m_ChallengePlayerWhoBrokeOffThisFrame = 1;
        // From here to the ball group, the values are expected in the task whether or not the card
        // is resumed; only the two player indices and the save-point flag depend on that.
        controller.m_ChallengeNumChalks = 5;
        controller.m_ChallengeBallPositionsString = "CueBall,1,2";
        controller.m_ChallengeBallsActiveMask = 0x3;
        controller.m_ChallengePlayerScores = {2, 1};
        controller.m_ChallengeBreakFlag = false;
        controller.m_ChallengeBallGroupForPlayer = Referee::EBallGroups::eStripes;
        const GlobalsGame::GameStartInfo info = controller.CalcGameStartInfo();
        ASSERT_TRUE(info.m_MatchInfo.GetChallengeInfo().has_value());
        const auto& task = *info.m_MatchInfo.GetChallengeInfo();
        EXPECT_EQ(task.GetChallengePackDataName(), "PackA");
        EXPECT_EQ(task.GetChallengeTaskType(), c.m_Task);
        // 9 is 1001 in binary and its low three bits are 001, which gives level 1; the unmasked
        // value would come through as 9.
        EXPECT_EQ(task.GetBonusLevel(), 1);
        EXPECT_EQ(task.GetCurrentRound(), 4);
        EXPECT_EQ(task.GetNumChalks(), 5);
        EXPECT_EQ(task.GetBallPositionData(), "CueBall,1,2");
        EXPECT_EQ(task.GetBallsActiveMask(), 0x3);
        EXPECT_EQ(task.GetPlayerScores(), (std::vector<int>{2, 1}));
        EXPECT_FALSE(task.GetBreakFlag());
        EXPECT_EQ(task.GetBallGroupForPlayer(), Referee::EBallGroups::eStripes);
        EXPECT_EQ(task.GetStartingFromSavePointData(), c.m_ExpectResumed);
        // When the card is not resumed, the saved index 1 is dropped and the seat at the table
        // falls back to 0; the same goes for the player who broke off.
        EXPECT_EQ(task.GetPlayerAtTheTableIndex(), c.m_ExpectResumed ? 1 : 0);
        EXPECT_EQ(task.GetPlayerWhoBrokeOffThisFrameIndex(), c.m_ExpectResumed ? 1 : 0);
    }
}

TEST_F(LaunchStartRecordTest, AScriptedTestPlaysThePlayersSeatsByTheComputerOfTheirRank) {
    Engine::SetRank(5);
    GUIController& controller = StartFrontEnd();
    // The fixture points the sequencer slot at an int, so launch code may compare that pointer
    // with null but must not call through it. The fixture's destructor clears it again.
    SetScriptedTestRunning(true);

    controller.m_PersistentData.m_FrontEndModeCurrent = EModes::eSinglePlayerPractice;
    const GlobalsGame::GameStartInfo practice = controller.CalcGameStartInfo();
    EXPECT_EQ(practice.m_PlayerInfoP1.GetPlayerType(), EPlayerTypes::eCPU);
    // Seat 0 plays with the abilities of rank 5, the rank set for the player above, so a scripted
    // run is as strong as the profile says.
    ExpectComputerPlayOfRank(practice.m_PlayerInfoP1, 5, "practice seat 0");

    controller.m_PersistentData.m_FrontEndModeCurrent = EModes::eMultiPlayerHandToHand;
    const GlobalsGame::GameStartInfo handToHand = controller.CalcGameStartInfo();
    EXPECT_EQ(handToHand.m_PlayerInfoP1.GetPlayerType(), EPlayerTypes::eCPU);
    // Both seats at one device belong to the player's side, so the second turns into a computer
    // seat as well, where the offline table expects a person.
    EXPECT_EQ(handToHand.m_PlayerInfoP2.GetPlayerType(), EPlayerTypes::eCPU);

    // Simple practice's seat 0 is the person's whatever runs.
    controller.m_PersistentData.m_FrontEndModeCurrent = EModes::eSimplePractice;
    EXPECT_EQ(controller.CalcGameStartInfo().m_PlayerInfoP1.GetPlayerType(), EPlayerTypes::eHuman);
}

TEST_F(LaunchStartRecordTest, TheSeedIsDrawnFromTheRootObjectsGeneratorWThenZ) {
    GUIController& controller = StartFrontEnd();
    controller.m_PersistentData.m_FrontEndModeCurrent = EModes::eSinglePlayerPractice;
    // A twin generator with the same seed foretells the draws, so the test holds without fixed
    // numbers for the algorithm's output.
    RandomSimple expected;
    expected.SetSeed(RandomSimple::RandomSimpleSeed(777u, 999u));
    // Seeded after the front end has started, so that draws made during start-up cannot shift the
    // sequence away from the twin's.
    Engine::ms_Random->SetSeed(RandomSimple::RandomSimpleSeed(777u, 999u));
    // The order matters: the first draw is W and the second Z. Swapping them, or drawing anything
    // else from this generator earlier in the launch, would change the seed.
    const std::uint32_t seedW = expected.GetNextUint();
    const std::uint32_t seedZ = expected.GetNextUint();
    const GlobalsGame::GameStartInfo first = controller.CalcGameStartInfo();
    EXPECT_EQ(first.m_RandomSeed, RandomSimple::RandomSimpleSeed(seedW, seedZ));
    // The second call continues the same generator without a reseed, so its two draws are the
    // third and fourth of the sequence.
    EXPECT_NE(controller.CalcGameStartInfo().m_RandomSeed, first.m_RandomSeed) << "every launch draws anew";
}

TEST_F(LaunchStartRecordTest, TheStandAloneRecordHasNoMatchAndLeavesTheLastGameType) {
    GUIController& controller = StartFrontEnd();
    controller.m_PersistentData.m_FrontEndModeCurrent = EModes::eStandAlone;
    // Given a value beforehand so the last check can tell that the launch left it alone, unlike
    // the offline modes, which write their own game type here.
    controller.m_PersistentData.m_LastMatch_GameType = GameTypes::e9Ball;
    const GlobalsGame::GameStartInfo info = controller.CalcGameStartInfo();
    EXPECT_EQ(info.m_MatchInfo, GameController::MatchInfo());
    // Even the player's own name is left out, although the fixture has set one: the seats stay
    // unfilled along with the match.
    EXPECT_EQ(info.m_PlayerInfoP1.GetPlayerName(), "");
    EXPECT_EQ(controller.m_PersistentData.m_LastMatch_GameType, GameTypes::e9Ball);
}

TEST_F(LaunchStartRecordTest, OnlineSeatsPutTheHostFirst) {
    // The paired player's values come with the pairing; the order is already the host's.
    GUIController& controller = StartFrontEnd();
    // Both roles are taken in turn on one controller; the host flag is the one input that changes
    // between them.
    for (const bool weHost : {true, false}) {
        SCOPED_TRACE(weHost ? "host" : "client");
        controller.m_PersistentData.m_FrontEndModeCurrent = EModes::eOnlineFriendly;
        controller.m_PersistentData.m_NetworkWeAreTheHostFlag = weHost;
        const GlobalsGame::GameStartInfo info = controller.CalcGameStartInfo();
        EXPECT_EQ(info.m_MatchInfo.GetMatchMode(), EMatchModes::eOnlineFriendly);
        // The host sits in seat 0 on both devices, so the client finds itself in P2. Both sides
        // thereby agree on the seat numbers.
        const PoolPlayer::PlayerInfo& own = weHost ? info.m_PlayerInfoP1 : info.m_PlayerInfoP2;
        const PoolPlayer::PlayerInfo& paired = weHost ? info.m_PlayerInfoP2 : info.m_PlayerInfoP1;
        EXPECT_EQ(own.GetPlayerName(), "Ann Lee");
        EXPECT_EQ(own.GetPlayerIndex(), weHost ? 0 : 1);
        EXPECT_TRUE(own.GetAchievementsAllowed());
        EXPECT_EQ(paired.GetPlayerType(), EPlayerTypes::eNetwork);
        EXPECT_EQ(paired.GetPlayerIndex(), weHost ? 1 : 0);
        // Achievements stay with the local player: the paired seat is refused them in either role,
        // so the right follows the person and not the seat number.
        EXPECT_FALSE(paired.GetAchievementsAllowed());
    }
}

}  // namespace
}  // namespace zp
