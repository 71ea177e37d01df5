// The match controller's set-up and start: building the match from its start record, the
// stand-alone record, who breaks and who is at the table, the opening messages, and racking the
// balls of each frame.
#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "match/GameController.h"
#include "match/GameStartInfo.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "presentation/balls/Ball.h"
#include "presentation/camera/CameraController.h"
#include "presentation/hud/Hud.h"
#include "presentation/transitions/ScreenDarkener.h"
#include "presentation/venue/Stadium.h"
#include "profile/progress/WalletAndInventory.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace zp {

namespace {

using Task = GameController::MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes;

// Builds a match from its start record and takes it to the first shot. InitOnLevelLoad seeds the
// generators, finds the venue, creates referee, AI and seats, then has the rack planned, the balls
// created and finally placed. A fresh match goes on to the intro state, while a resumed one calls
// StartMatch at once. StartMatch sets scores, chalk, lives, ball groups and the player at the
// table before the opening message names that player. The steps share m_Rack, the break and lag
// flags and the random generators, so moving one step changes what the later ones see. Play can go
// on without display or camera, but not without a venue.
template <typename T>
T* FindComponent(World& world, const char* objectName) {
    SceneObject* object = world.FindObject(objectName);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

bool IsTask(const GameController::MatchInfo& info, std::initializer_list<Task> tasks) {
    return GameController::IsChallengeTask(info, tasks);
}

}  // namespace

// A ready-made record for a match without the front end: two human players in a nine-ball
// challenge to clear the table. The layout lists each ball as a name followed by two numbers, all
// parted by colons.
GlobalsGame::GameStartInfo GameController::CreateDummyStandAloneStartInfo() {
    using Side = PoolPlayer::PlayerInfo::EBreakingSide;
    PoolPlayer::PlayerInfo p1("Player 1", 0, 7, PoolPlayer::EPlayerTypes::eHuman, false, true, 1.0f,
                              GlobalsGame::GetBreakCueAvailable(), Side::Left,
                              GameAI::GetCPUOpponentAbilityInfo(7));
    PoolPlayer::PlayerInfo p2("Player 2", 1, 7, PoolPlayer::EPlayerTypes::eHuman, false, false, 1.0f,
                              GlobalsGame::GetBreakCueAvailableCPU(7), Side::Left,
                              GameAI::GetCPUOpponentAbilityInfo(7));
    MatchInfo::ChallengeInfoContainer challenge("StandAlone", Task::eClearTheTable,
                                                Referee::EBallGroups::eSpots, 0, 0, 0, 4, 4, 0, 0, 6, 0,
                                                "TwoBall:-0.4967999:3.8968:ThreeBall:0.1574507:2.778323:"
                                                "FourBall:-0.3797343:2.065498:FiveBall:0.6366628:"
                                                "2.528811:SixBall:-0.8733632:1.549597:SevenBall:-0.6439573:1."
                                                "543364:EightBall:-1.272162:1.726607:NineBall:"
                                                "0.06484632:0.13116:CueBall:1.9528:3.956667",
                                                0xFFFF, {}, false, true);
    MatchInfo match(EMatchModes::eSinglePlayerChallenge, GameAITypes::EGameTypes::e9Ball,
                    "StandAloneTestMode", "PreStadium_One", 2, false, false, true, false, 0, challenge);
    RandomSimple::RandomSimpleSeed seed;
    // Without the engine's generator the seed keeps the values it was constructed with.
    if (Engine::ms_Random) {
        seed.seedW = Engine::ms_Random->GetNextUint();
        seed.seedZ = Engine::ms_Random->GetNextUint();
    }
    return GlobalsGame::GameStartInfo(std::move(match), std::move(p1), std::move(p2), SettingsInfo(), seed);
}

// The records are taken by value and moved into members, so whatever is needed from a parameter
// must be read before its move. A venue failure ends this method early, with no AI, seats or
// display made.
void GameController::InitOnLevelLoad(MatchInfo matchInfo, SettingsInfo settingsInfo,
                                     PoolPlayer::PlayerInfo playerInfoP1, PoolPlayer::PlayerInfo playerInfoP2,
                                     RandomSimple::RandomSimpleSeed randomSeed) {
    // Read before matchInfo is moved away below. The task test stands first because it guards the
    // access to the challenge info behind it.
    const bool resuming =
        IsTask(matchInfo, {Task::eCPUChampionshipOpponent, Task::eCPUOpponent, Task::eGhost}) &&
        matchInfo.GetChallengeInfo()->GetStartingFromSavePointData();

    // Nothing draws from the synced generator between here and the first rack.
    m_RandomNetworkSynced = std::make_unique<RandomSimple1>();
    // The seed comes with the start record. The rack is drawn from this generator, so equal seeds
    // give equal racks.
    m_RandomNetworkSynced->SetSeed(randomSeed);
    m_RandomAI = std::make_unique<RandomSimple>();
    if (Engine::ms_Random) {
        const auto word = [] {
            return RandomSimple::UnitFloatToWord(Engine::ms_Random->GetNextFloat() * 2147483648.0f);
        };
        // The first word is drawn into a variable because C++ does not fix the order in which
        // arguments are evaluated; two calls inside the constructor could swap the words.
        const std::uint32_t w = word();
        m_RandomAI->SetSeed(RandomSimple::RandomSimpleSeed(w, word()));
    }

    ms_SettingsInfo = settingsInfo;
    m_MatchInfo = std::move(matchInfo);
    m_PlayerInfos = {std::move(playerInfoP1), std::move(playerInfoP2)};
    Network_InitOnLevelLoad();
    // Both devices of an online match must rack the balls turned alike, or no shot could end on
    // the same table on both: their rack turns come from the match's seed, apart from the
    // computer's own draws.
    m_RandomNetworkBallRotations.reset();
    // Outside network play this generator stays null, and SetBallsToStartPosition falls back to
    // the computer's own one.
    if (m_NetworkMatch) {
        m_RandomNetworkBallRotations = std::make_unique<RandomSimple>();
        m_RandomNetworkBallRotations->SetSeed(randomSeed);
    }

    // Cleared before racking because a fixed layout leaves the flag alone. Only the standard rack
    // switches it on, through SetBreakShotFlag.
    m_BreakFlag = false;
    m_BreakShotApplyStdBreakVelocities = false;
    m_BreakShotPhysicsAppliesTimeInBallFrames = 0;
    m_BallContainer = std::make_unique<BallContainer>();

    World& world = GetWorld();
    m_Stadium = FindComponent<Stadium>(world, d_StadiumObjectName);
    const bool nineOrTen = m_MatchInfo.GetGameType() == GameAITypes::EGameTypes::e9Ball ||
                           m_MatchInfo.GetGameType() == GameAITypes::EGameTypes::e10Ball;
    std::vector<std::string> hide;
    // In this venue one of two trophies is hidden: the triangle for nine-ball and ten-ball, the
    // nine-ball one for other games.
    if (m_MatchInfo.GetStadiumTemplateName() == "PreStadium_One") {
        hide.push_back(nineOrTen ? "Stadium_Trophy_Triangle" : "Stadium_Trophy_9ball");
    }
    // The tests run from left to right, so the venue is known to exist before it is loaded, and to
    // be loaded before its table is asked for.
    if (m_Stadium == nullptr ||
        !m_Stadium->InitOnLevelLoad(m_MatchInfo.GetStadiumTemplateName(), m_MatchInfo.GetBallSetIndex(),
                                    hide) ||
        m_Stadium->GetTable() == nullptr) {
        // Without a venue there is no table to play on.
        Log::Error("GameController: the venue did not load" +
                   (m_Stadium != nullptr ? ": " + m_Stadium->GetLoadError()
                                         : std::string(" (no \"Stadium\" object)")));
        m_Stadium = nullptr;
        StartReturnToFrontEndGameState(EGameEndedReturnCodes::eNormalEnd, std::nullopt);
        return;
    }
    m_Table = m_Stadium->GetTable();

    // Each object here needs the ones before it: the view takes container and table, the referee
    // takes the view, and the AI takes container, table and referee.
    m_RefereeView = std::make_unique<RefereeBallContainerView>(*m_BallContainer, *m_Table);
    m_Referee.InitOnLevelLoad(m_RefereeView.get(), m_MatchInfo.GetThreePointsActive(), true);
    m_GameAI = std::make_unique<GameAI>(*m_BallContainer, *m_Table, m_Referee, m_MatchInfo.GetGameType());
    // The AI tries out shots on the match's own container, not on a copy.
    m_GameAI->SetTryoutBallContainer(m_BallContainer.get());
    // The break and lag draws come from the match's own generator, so a seeded run repeats.
    m_GameAI->SetRandomDraw([this] { return m_RandomAI->GetNextFloat(); });
    m_NetworkGameSync = std::make_unique<NetworkGameSync>(*m_BallContainer, m_Referee);

    m_Hud = FindComponent<Hud>(world, d_HudObjectName);

    for (std::size_t i = 0; i < 2; ++i) {
        m_PoolPlayers[i] = std::make_unique<PoolPlayer>(
            m_GameAI.get(),
            [this]() -> std::optional<std::string> {
                // The member is read at the moment of the call, so once the display has been
                // dropped a seat simply gets no chalk press.
                return m_Hud != nullptr ? m_Hud->GetCommunicationDataOneShot("ChalkButton") : std::nullopt;
            },
            [] { return Engine::ms_Random ? Engine::ms_Random->GetNextFloat() : 0.0f; });
        m_PoolPlayers[i]->InitOnLevelLoad(m_PlayerInfos[i]);
    }

    // Needs m_Table, and must come before CreateMatchBalls, which takes the ball names from the
    // rack built here.
    SetupBallPositionsForStartOfFrame(m_MatchInfo.GetLagRequired(), resuming,
                                      m_PlayerInfos[0].GetBreakingSide());

    if (IsTask(m_MatchInfo, {Task::eBonusRound})) {
        m_ChallengeBonusCoinsStart = 2;
        m_ChallengeBonusCoinsMax = 16;
        m_ChallengeBonusCoinsCurrent = 2;
        m_ChallengeBonusCoinsMultiplier = m_MatchInfo.GetChallengeInfo()->GetBonusLevel();
    }

    CreateMatchBalls();

    m_CameraController = FindComponent<CameraController>(world, d_CameraObjectName);
    // A camera that fails to set up is dropped. The null pointer is enough, because later code
    // tests it before each use.
    if (m_CameraController != nullptr &&
        !m_CameraController->InitOnLevelLoad(m_Stadium, m_BallContainer.get(), m_GameAI.get())) {
        Log::Warning("GameController: the match camera did not set up; playing without it");
        m_CameraController = nullptr;
    }

    if (m_Hud != nullptr) {
        const auto& challenge = m_MatchInfo.GetChallengeInfo();
        const bool againstTheClock = IsTask(m_MatchInfo, {Task::eAgainstTheClock});
        // A task against the clock passes its own time limit to the display; all other matches
        // pass the shot clock. The challenge is dereferenced only in the first case, where the
        // task test has shown that it exists.
        const int clock = againstTheClock ? challenge->GetAgainstTheClockTimeInSeconds()
                                          : m_MatchInfo.GetShotClockTimeInSeconds();
        // Coins switched off globally win over the task. Otherwise a bonus round keeps them on for
        // the human player, and other matches use the normal mode.
        const Hud::ECoinModes coinMode = !Engine::ms_CoinsActive ? Hud::ECoinModes::eOff
                                         : IsTask(m_MatchInfo, {Task::eBonusRound})
                                             ? Hud::ECoinModes::eAlwaysOnForHumanPlayer
                                             : Hud::ECoinModes::eNormal;
        SceneObject* tableColliders = world.FindObject("Stadium/TableColliders");
        // As with the camera, a failed display is dropped and play goes on; the venue's colours
        // are set only on one that did set up.
        if (!m_Hud->InitOnLevelLoad(
                m_Stadium, m_GameAI.get(), m_BallContainer.get(), m_MatchInfo.GetBallSetIndex(), &m_Referee,
                tableColliders, m_MatchInfo.GetGameType(), clock, coinMode, againstTheClock,
                {m_PlayerInfos[0], m_PlayerInfos[1]}, challenge ? challenge->GetNumExtraLivesPerFrame() : 0,
                challenge ? challenge->GetNumExtraLivesCurrent() : 0, GlobalsGame::GetChalkBoostsActive(),
                m_NetworkMatch)) {
            Log::Warning("GameController: the head-up display did not set up; playing without it");
            m_Hud = nullptr;
        } else if (m_Stadium != nullptr) {
            m_Hud->SetVenueColours(m_Stadium->GetHudBGColour(), m_Stadium->GetChalkTopColour());
        }
    }

    m_NetworkMessageGapTime = Now();
    m_GameStateMessageAppearTime = -1.0f;
    PauseGame(d_PauseRequesterGameController, false);
    m_bInSyncState = false;
    m_NetworkDeSyncTimeoutTimeLeftOnPause = d_DeSyncTimeoutInSeconds;

    if (Engine::ms_ScreenDarkener != nullptr) {
        Engine::ms_ScreenDarkener->End(0.7f, true);
    }
    // Runs after the display's set-up because placing the balls also switches ball in hand, and
    // the display is told of that change.
    SetBallsToStartPosition(true);

    // A resumed match skips the intro and starts here directly.
    if (resuming) {
        StartMatch(true);
    } else {
        SetState(EGameControllerStates::eIntroSequence);
    }
}

void GameController::Network_InitOnLevelLoad() {
    const EMatchModes mode = m_MatchInfo.GetMatchMode();
    // These three modes count as network play. Pairing is then needed only when the opponent is
    // not a virtual client.
    m_NetworkMatch = mode == EMatchModes::eOnlineCompetition || mode == EMatchModes::eOnlineFriendly ||
                     mode == EMatchModes::eBluetoothFriendly;
    if (m_NetworkMatch) {
        m_NetworkNeedToBePaired = !IsPairedWithVirtualClient();
    }
    Network_OtherPlayerInactive_InitOnLevelLoad();
}

int GameController::CalcFirstToFrames() const {
    if (m_MatchInfo.GetMatchMode() != EMatchModes::eSinglePlayerChallenge ||
        !m_MatchInfo.GetChallengeInfo()) {
        return m_MatchInfo.GetFirstToFrames();
    }
    // These tasks are one table with no race to a number of racks, which -1 stands for. Other
    // challenges use the match's own number.
    return IsTask(m_MatchInfo, {Task::eClearTheTable, Task::eAgainstTheClock, Task::eBonusRound})
               ? -1
               : m_MatchInfo.GetFirstToFrames();
}

int GameController::CalcNumChalksStd(GameAITypes::EGameTypes /*eGameType*/, int firstToFrames) {
    // A race to n racks lasts at most 2n - 1, and that is the count. First to 3 gives 5.5, cut to
    // 5; first to 1 gives 1.5, cut to 1 and then raised to the minimum of 3. The -1 of a task
    // without a race also ends at 3.
    const int chalks = static_cast<int>(2.0f * static_cast<float>(firstToFrames) - 1.0f + 0.5f);
    return std::max(chalks, 3);
}

// Returns the base number and hands the purchased extra back separately through chalkBonusToApply.
// The caller has to pass on both, since the extra is not in the result.
int GameController::CalcNumChalksForMatch(GameAITypes::EGameTypes eGameType, int firstToFrames,
                                          bool startingFromSavePoint, int& chalkBonusToApply) const {
    chalkBonusToApply = 0;
    const int standard = CalcNumChalksStd(eGameType, firstToFrames);
    const auto& challenge = m_MatchInfo.GetChallengeInfo();
    const bool challengeMode = m_MatchInfo.GetMatchMode() == EMatchModes::eSinglePlayerChallenge && challenge;
    // A resumed challenge continues with its recorded number of chalks. The bonus stays 0, so the
    // purchased extra is not added a second time.
    if (startingFromSavePoint) {
        return challengeMode ? challenge->GetNumChalks() : standard;
    }
    int chalks = standard;
    // A championship match uses the standard number for its length; other challenges bring their
    // own.
    if (challengeMode && challenge->GetChallengeTaskType() != Task::eCPUChampionshipOpponent) {
        chalks = challenge->GetNumChalks();
    }
    if (Engine::ms_WalletAndInventory != nullptr &&
        Engine::ms_WalletAndInventory->NonConsumableCheckForPurchaseType("kelvara.extrachalk") !=
            WalletAndInventory::EPurchaseTypes::eNotPurchased) {
        // One chalk plus a fifth of the base number, rounded down: a base of 3 gives 1.6, so 1
        // extra, and a base of 7 gives 2.4, so 2 extra.
        chalkBonusToApply = static_cast<int>(1.0f + 0.2f * static_cast<float>(chalks));
    }
    return chalks;
}

// Serves both a fresh match and a resumed one. Scores, lives, ball groups, the player at the table
// and the break flag come from the challenge record when resuming, and from fixed starting values
// otherwise.
void GameController::StartMatch(bool startingFromSavePointData) {
    PauseGame(d_PauseRequesterGameController, false);
    m_PushShotAvailableFlag = false;
    m_PushShotActiveFlag = false;
    m_PushShotCanGiveItBackAvailable = false;
    m_ApplicationPausedTimeoutFlag = false;
    m_HandControlBackAvailableFlag = false;
    m_BreakAndRunFlag = m_MatchInfo.GetGameType() != GameAITypes::EGameTypes::e8BallBattle;

    const int firstTo = CalcFirstToFrames();
    int bonus = 0;
    const int chalks =
        CalcNumChalksForMatch(m_MatchInfo.GetGameType(), firstTo, startingFromSavePointData, bonus);
    const auto& challenge = m_MatchInfo.GetChallengeInfo();
    if (m_Hud != nullptr) {
        // Two players on one device each get a chalk panel; other modes have a single one.
        const std::vector<int> perPanel = m_MatchInfo.GetMatchMode() == EMatchModes::eMultiPlayerHandToHand
                                              ? std::vector<int>{chalks, chalks}
                                              : std::vector<int>{chalks};
        m_Hud->StartMatch(firstTo, perPanel, bonus, m_LaggingInProgessFlag);
        if (startingFromSavePointData && challenge) {
            m_Hud->SetPlayerScores(challenge->GetPlayerScores());
        }
    }
    // The frame scores and lives are kept here as well, so a match without the display still ends.
    m_PlayerScores = {0, 0};
    if (startingFromSavePointData && challenge) {
        const std::vector<int>& saved = challenge->GetPlayerScores();
        // Takes at most two saved scores. If the record holds fewer, the rest stay at 0.
        for (std::size_t i = 0; i < saved.size() && i < 2; ++i) {
            m_PlayerScores[i] = saved[i];
        }
    }
    m_ExtraLivesCurrent = challenge ? challenge->GetNumExtraLivesCurrent() : 0;
    // A fresh ghost or practice match starts with the full allowance of lives per frame, while a
    // resumed one keeps the number left over when it was saved.
    if (challenge && IsTask(m_MatchInfo, {Task::eGhost, Task::eSimplePractice}) &&
        !startingFromSavePointData) {
        m_ExtraLivesCurrent = challenge->GetNumExtraLivesPerFrame();
    }
    for (int i = 0; i < 2; ++i) {
        Seat(i).StartMatch(i, m_MatchInfo.GetGameType());
        m_UserStats_Players[static_cast<std::size_t>(i)].StartMatch(
            m_MatchInfo.GetGameType(), m_PlayerInfos[static_cast<std::size_t>(i)].GetPlayerName());
    }
    if (m_CameraController != nullptr) {
        m_CameraController->StartMatch(m_Stadium);
    }
    m_Referee.StartOfFrame(m_MatchInfo.GetGameType());

    // Once the break has been played the ball groups may be settled and must be restored. A match
    // saved before its break starts the frame with an open table instead.
    const bool afterBreakResume = startingFromSavePointData && challenge && !challenge->GetBreakFlag();
    if (IsTask(m_MatchInfo, {Task::eClearTheTable, Task::eAgainstTheClock, Task::eBonusRound}) ||
        afterBreakResume) {
        // The recorded group goes to player 0 and the opposite one to player 1. If the record
        // holds neither spots nor stripes, nothing is set and the table stays open.
        if (challenge && challenge->GetBallGroupForPlayer() == Referee::EBallGroups::eSpots) {
            m_Referee.SetBallGroups(Referee::EBallGroups::eSpots, Referee::EBallGroups::eStripes);
            if (m_Hud != nullptr) {
                m_Hud->SetBallGroupsDecided(0, Referee::EBallGroups::eSpots);
            }
        } else if (challenge && challenge->GetBallGroupForPlayer() == Referee::EBallGroups::eStripes) {
            m_Referee.SetBallGroups(Referee::EBallGroups::eStripes, Referee::EBallGroups::eSpots);
            if (m_Hud != nullptr) {
                m_Hud->SetBallGroupsDecided(0, Referee::EBallGroups::eStripes);
            }
        }
    }
    if (m_Hud != nullptr) {
        m_Hud->StartOfFrame(
            m_MatchInfo.GetGameType(),
            IsTask(m_MatchInfo, {Task::eGhost, Task::eSimplePractice}) && !startingFromSavePointData);
        m_Hud->TurnOnOffManually(true);
    }

    if (startingFromSavePointData && challenge) {
        m_PlayerWhoBrokeOffThisFrameIndex = challenge->GetPlayerWhoBrokeOffThisFrameIndex();
        // The player who broke and the player now at the table are stored separately, since the
        // visit may have changed hands since the break.
        SetPlayerPlaying(challenge->GetPlayerAtTheTableIndex(), true);
        // Set from the record so that a match resumed after its break is not left with the
        // scripted break armed.
        SetBreakShotFlag(challenge->GetBreakFlag());
    } else {
        m_PeerInactive_TimeRemainingThisFrameInSeconds = -999.0f;
        m_PlayerWhoBrokeOffThisFrameIndex = 0;
        SetPlayerPlaying(0, true);
    }
    // Has to follow SetPlayerPlaying, because the message names the current player.
    ShowOpeningMessage();
}

void GameController::ShowOpeningMessage() {
    const std::string name = GetPlayerNameNatural();
    const std::string& title = m_MatchInfo.GetTitle();
    // The lag message goes before all others: until the lag has been played, nobody can be
    // announced as breaking.
    if (m_LaggingInProgessFlag) {
        ModalGameStateMessageBoxTrigger(name + " to Lag first", "StartLagP1", 0.5f);
        return;
    }
    switch (m_MatchInfo.GetMatchMode()) {
        case EMatchModes::eMultiPlayerHandToHand:
            ModalGameStateMessageBoxTrigger(fmt::format("Hand To Hand Match##{0} to Break", name),
                                            "StartHandToHand", 1.0f);
            return;
        case EMatchModes::eBluetoothFriendly:
            ModalGameStateMessageBoxTrigger(fmt::format("BlueTooth Match##{0} to Break", name),
                                            "StartBlueTooth", 1.0f);
            return;
        case EMatchModes::eStandAloneTestMode:
            NonModalMessageBoxTrigger(fmt::format("TEST MODE##{0} to Break", name),
                                      "StartStandAloneTestMode");
            return;
        case EMatchModes::eOnlineCompetition:
            NonModalMessageBoxTrigger(fmt::format("{0}##{1} to Break", title, name), "StartOnlineMatch");
            return;
        case EMatchModes::eOnlineFriendly:
            NonModalMessageBoxTrigger(fmt::format("Online Friendly##{0} to Break", name), "StartOnlineMatch");
            return;
        case EMatchModes::eSinglePlayerAgainstCPU:
            NonModalMessageBoxTrigger(fmt::format("Single Player Match##{0} to Break", name),
                                      "SinglePlayerVsCPU");
            return;
        // Every other mode returns from its own case; only a challenge goes on to the longer text
        // below.
        case EMatchModes::eSinglePlayerChallenge:
            break;
    }
    const auto& challenge = m_MatchInfo.GetChallengeInfo();
    // Without challenge info there is nothing to describe beyond the title.
    if (!challenge) {
        ModalGameStateMessageBoxTrigger(title, "StartChallenge", 1.0f);
        return;
    }
    if (m_CameraController != nullptr) {
        m_CameraController->SetFullTableTVShot();
    }
    const int lives = challenge->GetNumExtraLivesPerFrame();
    const std::string lifeWord = lives == 1 ? "life" : "lives";
    const std::string rackWord = m_MatchInfo.GetFirstToFrames() == 1 ? "rack" : "racks";
    const int firstTo = m_MatchInfo.GetFirstToFrames();
    const bool resuming = challenge->GetStartingFromSavePointData();
    // The -1 leaves the lives out of this score line. The ghost and practice case builds its own
    // line that includes them.
    const std::string score = GetScoreTextHumanReadable(challenge->GetPlayerScores(), -1);
    const std::string clearStart =
        GetClearTheTableMessageStart(m_MatchInfo.GetGameType(), challenge->GetBallGroupForPlayer());
    std::string text;
    switch (challenge->GetChallengeTaskType()) {
        case Task::eClearTheTable:
            text = lives < 1 ? title + "##" + clearStart + "without missing to complete the Challenge Task"
                             : title + "##" + clearStart +
                                   fmt::format("to complete the Challenge Task##{0} extra {1} available",
                                               lives, lifeWord);
            break;
        case Task::eAgainstTheClock:
            // The numbers in braces are argument positions, not reading order. With 2 lives and 60
            // seconds the second text reads "in 60 seconds" first and "2 extra lives" after it, so
            // reordering the arguments changes the message.
            text = lives < 1
                       ? title + "##" + clearStart +
                             fmt::format("without missing in {0} seconds to complete the Challenge Task",
                                         challenge->GetAgainstTheClockTimeInSeconds())
                       : title + "##" + clearStart +
                             fmt::format(
                                 "in {2} seconds to complete the Challenge Task##{0} extra {1} available",
                                 lives, lifeWord, challenge->GetAgainstTheClockTimeInSeconds());
            break;
        case Task::eBonusRound:
            text = lives < 1
                       ? fmt::format("{0}##Pot balls without missing to EARN COINS!##{1}x Bonus Multiplier",
                                     title, challenge->GetBonusLevel())
                       : fmt::format(
                             "{0}##Pot balls to EARN COINS!##{1}x bonus multiplier#{2} extra {3} available",
                             title, challenge->GetBonusLevel(), lives, lifeWord);
            break;
        case Task::eCPUOpponent:
            // A resumed match adds the score, which shifts the positions of the arguments behind
            // it; the two formats are not interchangeable.
            text = resuming
                       ? fmt::format("{0}##Win match to complete this Challenge Task##{1}##First to {2} {3}",
                                     title, score, firstTo, rackWord)
                       : fmt::format("{0}##Win match to complete this Challenge Task##First to {1} {2}",
                                     title, firstTo, rackWord);
            break;
        case Task::eCPUChampionshipOpponent: {
            const std::string round = GetChampionshipRoundName(challenge->GetCurrentRound());
            text = resuming ? fmt::format("{0}##{1}##{2}##First to {3} {4}", title, round, score, firstTo,
                                          rackWord)
                            : fmt::format("{0}##{1}##First to {2} {3}", title, round, firstTo, rackWord);
            break;
        }
        case Task::eGhost:
        case Task::eSimplePractice: {
            const std::string livesScore =
                GetScoreTextHumanReadable(challenge->GetPlayerScores(), challenge->GetNumExtraLivesCurrent());
            if (lives < 1) {
                // These texts do not print the lives, but the two values stay in the argument list
                // so the later positions are the same as in the branch below.
                text =
                    resuming
                        ? fmt::format(
                              "{0}##Run each rack or the opponent gets awarded the frame.##{3}##First to {4} "
                              "{5}",
                              title, lives, lifeWord, score, firstTo, rackWord)
                        : fmt::format(
                              "{0}##Run each rack or the opponent gets awarded the frame.##First to {3} {4}",
                              title, lives, lifeWord, firstTo, rackWord);
            } else {
                text = resuming
                           ? fmt::format(
                                 "{0}##Run each rack with {1} extra {2} or the opponent gets awarded the "
                                 "frame.##{3}##First to {4} {5}",
                                 title, lives, lifeWord, livesScore, firstTo, rackWord)
                           : fmt::format(
                                 "{0}##Run each rack with {1} extra {2} or the opponent gets awarded the "
                                 "frame.##First to {3} {4}",
                                 title, lives, lifeWord, firstTo, rackWord);
            }
            break;
        }
    }
    ModalGameStateMessageBoxTrigger(text, "StartChallenge", 1.0f);
}

std::string GameController::GetClearTheTableMessageStart(GameAITypes::EGameTypes eGameType,
                                                         Referee::EBallGroups eBallGroup) {
    // Nine-ball and ten-ball have no spots and stripes to choose from, and an open table has none
    // decided, so the text speaks of the whole table. It ends in a space because the caller
    // appends the rest of the sentence.
    if (eGameType == GameAITypes::EGameTypes::e9Ball || eGameType == GameAITypes::EGameTypes::e10Ball ||
        eBallGroup == Referee::EBallGroups::eOpenTable) {
        return "Clear the table ";
    }
    return fmt::format("Clear the {0} ", eBallGroup == Referee::EBallGroups::eSpots ? "Spots " : "Stripes ");
}

// The larger score comes first whoever leads: 3 and 1 give "You lead 3 racks to 1", 1 and 3 give
// "Opponent leads 3 racks to 1". A score missing from the list counts as 0.
std::string GameController::GetScoreTextHumanReadable(const std::vector<int>& playerScores,
                                                      int livesRemaining) {
    const int s0 = playerScores.size() > 0 ? playerScores[0] : 0;
    const int s1 = playerScores.size() > 1 ? playerScores[1] : 0;
    std::string text = s0 > s1   ? fmt::format("You lead {0} racks to {1}", s0, s1)
                       : s1 > s0 ? fmt::format("Opponent leads {0} racks to {1}", s1, s0)
                                 : fmt::format("Match tied at {0} racks all", s0);
    // Zero lives are still reported; only a negative number leaves the line out.
    if (livesRemaining >= 0) {
        text += fmt::format("#{0} lives remaining", livesRemaining);
    }
    return text;
}

// Round numbers start at 0 and the text counts from 1, so 1 gives "Round 2" and 4 gives "Round 5".
// The last three, 5 to 7, have names, and a number outside 0 to 7 gives an empty text.
std::string GameController::GetChampionshipRoundName(int currentRoundNum) {
    if (currentRoundNum == 0) {
        return "First Round";
    }
    if (currentRoundNum >= 1 && currentRoundNum <= 4) {
        return "Round " + std::to_string(currentRoundNum + 1);
    }
    switch (currentRoundNum) {
        case 5:
            return "Quarter Final";
        case 6:
            return "Semi Final";
        case 7:
            return "Final";
        default:
            return {};
    }
}

void GameController::SetPlayerPlaying(int playerIndex, bool startOfMatch) {
    // Any value other than 1 becomes 0, so the index stays valid for the two-element player
    // arrays.
    m_PlayerIndexCurrent = playerIndex == 1 ? 1 : 0;
    // A lag shot is no turn: it starts no visit in the statistics and gives the crowd no cue.
    if (m_LaggingInProgessFlag) {
        return;
    }
    m_UserStats_Players[static_cast<std::size_t>(m_PlayerIndexCurrent)].PlayerStartsGo();
    // The venue's crowd hears of every turn after the first; the match start has its own cue.
    if (!startOfMatch && m_Stadium != nullptr && m_Stadium->GetAmbienceController() != nullptr) {
        m_Stadium->GetAmbienceController()->PlayerStartTurn(m_NearnessToMatchEndFrac);
    }
}

// Decides who breaks and records it, since the next frame's choice is worked out from this one.
void GameController::SetPlayerToBreak(bool startOfMatch) {
    int breaker = 0;
    if (startOfMatch) {
        m_PeerInactive_TimeRemainingThisFrameInSeconds = -999.0f;
    } else if (IsTask(m_MatchInfo, {Task::eGhost, Task::eSimplePractice})) {
        // In ghost and practice matches the same player breaks every frame.
        breaker = m_PlayerWhoBrokeOffThisFrameIndex;
    } else {
        // Either the winner breaks, which needs m_PlayerIndexWinner from the frame just ended, or
        // the break alternates: 1 - 0 = 1, then 1 - 1 = 0.
        breaker = m_MatchInfo.GetWinnerBreaks() ? m_PlayerIndexWinner : 1 - m_PlayerWhoBrokeOffThisFrameIndex;
    }
    m_PlayerWhoBrokeOffThisFrameIndex = breaker;
    SetPlayerPlaying(breaker, startOfMatch);
}

// Tells referee, seat, display and camera that the player has come to the table. The break flag
// must already be right, as three of the steps here read it.
void GameController::PlayerBeginNextShot() {
    m_Referee.PlayerToTheTable(m_PlayerIndexCurrent, m_BreakFlag);
    PoolPlayer& seat = Seat(m_PlayerIndexCurrent);
    seat.PlayerToTheTable();
    if (m_Hud != nullptr) {
        m_Hud->PlayerToTheTable(&seat, m_BreakFlag, m_PushShotAvailableFlag, m_PushShotCanGiveItBackAvailable,
                                m_HandControlBackAvailableFlag);
    }
    if (m_CameraController != nullptr) {
        m_CameraController->PlayerToTheTable();
    }
    // The rack of a lag is armed for the break that follows it, but a lag shot is no break: its cue
    // ball's mirror position is the other lag ball's spot.
    if (m_BreakFlag && !m_LaggingInProgessFlag && !m_NetworkMatch && seat.IsCPU() && Engine::ms_Random &&
        Engine::ms_Random->GetNextFloat() > 0.75f && m_BallContainer && m_CueBallHandle >= 0) {
        // A computer breaks from either side now and then.
        IBallView* cue = m_BallContainer->GetBall(m_CueBallHandle);
        const Vector3 p = m_BallContainer->GetBallPosition(m_CueBallHandle);
        if (cue != nullptr && cue->GetBallPhysics() != nullptr) {
            // Only x changes sign, so a cue ball at x = 0.4 moves to -0.4 at the same distance
            // from the rack, its rotation kept. With even draws this happens in about one break in
            // four. It is limited to offline play because the draw comes from the engine's
            // generator, which a peer does not share.
            m_BallContainer->SnapBallToPosition(m_CueBallHandle, Vector3(-p.x, p.y, p.z),
                                                cue->GetBallPhysics()->GetRotationMatrix());
        }
    }
    // Marks left over from the last shot's exchange with the peer must not count for the new one.
    m_NetworkGameSyncDataRecieved = false;
    m_NetworkGameSyncBallCountMismatch = false;
    m_NetworkBallStatesWaitStart = -1.0f;
}

std::string GameController::GetPlayerNameNatural() const {
    return m_PlayerInfos[static_cast<std::size_t>(m_PlayerIndexCurrent)].GetPlayerName();
}

std::string GameController::GetCurrentPlayerNameHumanReadable() const {
    const PoolPlayer::EPlayerTypes current =
        m_PlayerInfos[static_cast<std::size_t>(m_PlayerIndexCurrent)].GetPlayerType();
    const PoolPlayer::EPlayerTypes other =
        m_PlayerInfos[static_cast<std::size_t>(1 - m_PlayerIndexCurrent)].GetPlayerType();
    // "You" is used only when a human faces an opponent that is not human. With two human seats it
    // would not tell them apart, so the name is used.
    if (current == PoolPlayer::EPlayerTypes::eHuman && other != PoolPlayer::EPlayerTypes::eHuman) {
        return "You";
    }
    return GetPlayerNameNatural();
}

// --- Racks ---

void GameController::SetupBallPositionsForStartOfFrame(bool lagging, bool startingFromSavePointData,
                                                       PoolPlayer::PlayerInfo::EBreakingSide eBreakingSide) {
    const auto& challenge = m_MatchInfo.GetChallengeInfo();
    // A fixed layout serves the three clearing tasks and a match resumed after its break. One
    // saved before the break falls through to a new standard rack.
    const bool layout =
        IsTask(m_MatchInfo, {Task::eAgainstTheClock, Task::eClearTheTable, Task::eBonusRound}) ||
        (startingFromSavePointData && challenge && !challenge->GetBreakFlag());
    if (layout && challenge) {
        std::string problem;
        // Only a saved position has balls already potted, so only then is the mask of active balls
        // passed on.
        const std::optional<int> mask =
            startingFromSavePointData ? std::optional<int>(challenge->GetBallsActiveMask()) : std::nullopt;
        if (!m_Rack.BuildFromLayout(challenge->GetBallPositionData(), *m_Table, mask, &problem)) {
            Log::Warning("GameController: challenge layout refused: " + problem);
        }
        m_LaggingInProgessFlag = lagging;
        return;
    }
    // Uses the synced generator so both devices of a network match plan the same rack. A draw
    // added before this point on one device alone would break that.
    m_Rack.BuildStandardRack(m_MatchInfo.GetGameType(), *m_Table, *m_RandomNetworkSynced, lagging,
                             eBreakingSide);
    // The flag is set for a lag rack as well, so code that means a real break has to test
    // m_LaggingInProgessFlag too.
    SetBreakShotFlag(true);
    m_LaggingInProgessFlag = lagging;
}

// Empties and refills the container, so handles obtained earlier must be looked up again. Balls
// are added in the venue's order, not the rack's, which makes a handle different from a rack slot.
void GameController::CreateMatchBalls() {
    const std::vector<std::string>& names = m_Rack.GetMatchBallNames();
    m_BallContainer->Release();
    m_BallContainer->Clear();
    for (Ball* ball : m_Stadium->GetPoolBallSceneObjects()) {
        const bool inRack = std::find(names.begin(), names.end(), ball->GetName()) != names.end();
        if (inRack) {
            // The zero position is only a placeholder until SetBallsToStartPosition runs. The
            // callbacks hold a plain this pointer, so the balls must not report collisions after
            // the controller is gone.
            m_BallContainer->AddBall(
                ball, Vector3(), Matrix4x4::Identity(), *m_Table,
                [this](const std::string& n, const Vector3& p, ZanthCollisionPool::SurfaceTypes s, float f,
                       const BallPhysics::CushionCollisionInfo& c) { HitCushionCallback(n, p, s, f, c); },
                [this](const std::string& n, const Vector3& p, const Vector3& v) {
                    BallInPocketCallback(n, p, v);
                },
                [this](const std::string& n, const Vector3& p, float m, bool cushion) {
                    HitTablePlayingSurfaceCallback(n, p, m, cushion);
                });
        }
        // The venue can hold more balls than this game uses, and those outside the rack are
        // switched off.
        ball->TurnOnOffManually(inRack);
    }
}

// Names, positions and mask bits all share the rack slot as index. The handle is looked up by name
// for each slot, because container order may differ.
void GameController::SetBallsToStartPosition(bool applyRandomRotations) {
    const std::vector<std::string>& names = m_Rack.GetMatchBallNames();
    const std::vector<Vector3>& positions = m_Rack.GetMatchBallStartPositions();
    const int mask = m_Rack.GetMatchBallsActiveBitMask();
    for (std::size_t slot = 0; slot < names.size(); ++slot) {
        const int handle = m_BallContainer->GetBallHandleFromName(names[slot]);
        IBallView* ball = handle >= 0 ? m_BallContainer->GetBall(handle) : nullptr;
        if (ball == nullptr || ball->GetBallPhysics() == nullptr) {
            continue;
        }
        // Network play uses the generator seeded from the match. The computer's own generator
        // would turn the balls differently on each device.
        RandomSimple* turns = m_RandomNetworkBallRotations ? m_RandomNetworkBallRotations.get() : m_RandomAI.get();
        if (applyRandomRotations && turns != nullptr) {
            // Maps a draw from 0 to 1 onto -180 to 180 degrees: 0.25 gives -90. The three draws
            // are separate statements so that their order is fixed, which both devices depend on.
            const float x = (turns->GetNextFloat() - 0.5f) * 360.0f;
            const float y = (turns->GetNextFloat() - 0.5f) * 360.0f;
            const float z = (turns->GetNextFloat() - 0.5f) * 360.0f;
            m_BallContainer->SnapBallToPosition(handle, positions[slot], Quaternion::Euler(x, y, z));
        } else {
            const Matrix4x4 kept = ball->GetBallPhysics()->GetRotationMatrix();
            m_BallContainer->SnapBallToPosition(handle, positions[slot], kept);
        }
        // A negative mask puts all balls in play. Otherwise bit n stands for slot n: a mask of 5,
        // binary 101, keeps slots 0 and 2. The limit of 31 keeps the shift clear of the sign bit,
        // and slots beyond it count as out of play.
        const bool inPlay = mask < 0 || (slot < 31 && (mask & (1 << slot)) != 0);
        m_BallContainer->SetBallInPlay(handle, inPlay, true);
    }
    m_CueBallHandle = m_BallContainer->GetBallHandleFromName(MatchRack::d_CueBallName);
    // The breaker may place the cue ball, but a lag has to be struck from its set position, even
    // though the break flag is already on.
    SetBallInHandActive(m_BreakFlag && !m_LaggingInProgessFlag);
    m_BallPositionEditorActiveFlag = false;
}

float GameController::GetDistanceOfNearestBall(const Vector3& positionToCheck, int& closestBallHandle) const {
    // Without balls the handle is -1 and the distance the largest float, so a caller testing for a
    // ball that is too close finds none.
    if (!m_BallContainer) {
        closestBallHandle = -1;
        return std::numeric_limits<float>::max();
    }
    return MatchRack::GetDistanceOfNearestBall(*m_BallContainer, positionToCheck, closestBallHandle);
}

void GameController::SetBallsToRandomPositionsForBallEditor() {
    if (!m_BallContainer || m_Table == nullptr || !m_RandomAI) {
        return;
    }
    // Draws from the computer's generator, so the editor does not disturb the sequence shared with
    // a peer.
    MatchRack::SetBallsToRandomPositionsForBallEditor(*m_BallContainer, *m_Table, *m_RandomAI);
    // Scattered balls are no rack to break: the scripted break and its hold go with the flag.
    SetBreakShotFlag(false);
}

// Keeps the flag, the scripted break and its frame count in step. Setting m_BreakFlag alone would
// leave the other two from an earlier shot.
void GameController::SetBreakShotFlag(bool breakShotFlag) {
    m_BreakFlag = breakShotFlag;
    if (breakShotFlag) {
        m_BreakShotPhysicsAppliesTimeInBallFrames = d_BreakArmedFrames;
        m_BreakShotApplyStdBreakVelocities = true;
    } else {
        // A shot that is no break must not meet the scripted break at its first contact.
        m_BreakShotApplyStdBreakVelocities = false;
        m_BreakShotPhysicsAppliesTimeInBallFrames = 0;
    }
}

void GameController::SetBallInHandActive(bool activeFlag) {
    // A repeated call with the same value stops here, so it neither clears the record of what was
    // sent to the peer nor tells the display again.
    if (activeFlag == m_BallInHandActiveFlag) {
        return;
    }
    m_BallInHandActiveFlag = activeFlag;
    if (activeFlag) {
        // The first position sent must not be taken for an unchanged one.
        m_BallInHandNetworkXPosSent.clear();
        m_BallInHand_Network_LastSendTime = 0.0f;
    }
    if (m_Hud != nullptr) {
        m_Hud->SetBallInHandActive(activeFlag);
    }
}

}  // namespace zp
