// `zanthpool match --cpu-vs-cpu`: a whole match between two computer seats, played headless through
// the scene flow. It builds a start record with both seats played by the computer (the single-player
// mode, whose start allows a computer in seat 0; a challenge task in challenge mode), leaves it with
// the root object, loads "Game" from the front end, presses the OK button of every modal message
// and prints JSON lines: the match, the lag shots, one line per visit from the controller's visit
// listener, and, once the controller has loaded the front end again, the return record decoded as
// the front end reads it. A match that has not ended after the frame cap is an error.
#include "cmd_match_cpu.h"
#include "JsonLine.h"

#include "MatchSceneFlow.h"
#include "cmd_sim_shot_judge.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "match/GameController.h"
#include "match/GameStartInfo.h"
#include "match/ReturnFromGameInfo.h"
#include "platform/codec/NumberText.h"
#include "platform/codec/PrintableText.h"
#include "platform/codec/TextSplit.h"
#include "platform/log/Log.h"
#include "platform/random/GlobalRandom.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/World.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "ui/popups/MessagePopUp.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace zp::tool {

namespace {

using EGameTypes = GameAITypes::EGameTypes;
using EMatchModes = GameController::EMatchModes;
using EReturn = GameController::EGameEndedReturnCodes;
using S = GameController::EGameControllerStates;
using Challenge = GameController::MatchInfo::ChallengeInfoContainer;
using Task = Challenge::ChallengeTaskTypes;

constexpr double d_FrameSeconds = 1.0 / 60.0;
// The default cap: 20 minutes of game time for each rack the match may need, and the way in and out.
constexpr long d_DefaultFramesPerRack = 60L * 60L * 20L;
constexpr long d_DefaultFramesOverhead = 60L * 60L;
constexpr int d_MaxFirstTo = 25;
constexpr int d_MaxLives = 9;
constexpr int d_MaxBonusLevel = 99;
constexpr int d_AgainstTheClockSeconds = 300;

struct TaskName {
    const char* text;
    Task task;
};
constexpr TaskName d_Tasks[] = {
    {"ClearTheTable", Task::eClearTheTable},
    {"AgainstTheClock", Task::eAgainstTheClock},
    {"BonusRound", Task::eBonusRound},
    {"CPUOpponent", Task::eCPUOpponent},
    {"Ghost", Task::eGhost},
    {"SimplePractice", Task::eSimplePractice},
    {"CPUChampionshipOpponent", Task::eCPUChampionshipOpponent},
};

// The arguments, checked.
struct CpuMatch {
    EGameTypes m_Game{};
    std::string m_GameText;
    int m_FirstTo = 1;
    std::array<int, 2> m_Ranks{5, 5};
    RandomSimple::RandomSimpleSeed m_Seed;
    bool m_Lag = false;
    bool m_WinnerBreaks = false;
    long m_MaxFrames = 0;
    std::optional<Task> m_Task;
    std::string m_TaskText;
    int m_Lives = 0;
    int m_BonusLevel = 1;
};

std::string Quoted(const std::string& text) {
    return "\"" + PrintableText::Of(text) + "\"";
}

// The checked match, or nullopt with the problem.
std::optional<CpuMatch> CheckArguments(const CpuMatchOptions& options, const std::string& game,
                                       const std::string& seed, std::string& problem) {
    CpuMatch match;
    const auto parsedGame = SimShotJudge::GameTypeFromString(game);
    if (!parsedGame) {
        problem = "--game: unknown game " + Quoted(game) + " (use 8Ball, 8BallUPA, Battle, 9Ball or 10Ball)";
        return std::nullopt;
    }
    match.m_Game = *parsedGame;
    match.m_GameText = game;
    if (options.m_FirstTo < 1 || options.m_FirstTo > d_MaxFirstTo) {
        problem = "--first-to: a match is first to 1 to " + std::to_string(d_MaxFirstTo) + " racks, got " +
                  std::to_string(options.m_FirstTo);
        return std::nullopt;
    }
    match.m_FirstTo = options.m_FirstTo;
    const auto ranks = TextSplit::Split(options.m_Ranks, ',');
    bool ranksGood = ranks.size() == 2;
    for (std::size_t i = 0; ranksGood && i < 2; ++i) {
        const bool digit = ranks[i].size() == 1 && ranks[i][0] >= '0' && ranks[i][0] <= '9';
        ranksGood = digit;
        if (digit) {
            match.m_Ranks[i] = ranks[i][0] - '0';
        }
    }
    if (!ranksGood) {
        problem = "--ranks expects two computer ranks A,B from 0 to 9, got " + Quoted(options.m_Ranks);
        return std::nullopt;
    }
    const auto parsedSeed = ParseMatchSeedText(seed);
    if (!parsedSeed) {
        problem = "--seed expects two unsigned 32-bit numbers W,Z, got " + Quoted(seed);
        return std::nullopt;
    }
    match.m_Seed = *parsedSeed;
    if (options.m_MaxFrames < 0) {
        problem = "--max-frames must be positive, got " + std::to_string(options.m_MaxFrames);
        return std::nullopt;
    }
    match.m_MaxFrames = options.m_MaxFrames > 0
                            ? options.m_MaxFrames
                            : d_DefaultFramesOverhead + d_DefaultFramesPerRack * (2L * match.m_FirstTo - 1L);
    match.m_Lag = options.m_Lag;
    match.m_WinnerBreaks = options.m_WinnerBreaks;
    if (!options.m_Challenge.empty()) {
        for (const TaskName& name : d_Tasks) {
            if (options.m_Challenge == name.text) {
                match.m_Task = name.task;
                match.m_TaskText = name.text;
            }
        }
        if (!match.m_Task) {
            problem = "--challenge: unknown task " + Quoted(options.m_Challenge) +
                      " (use ClearTheTable, AgainstTheClock, BonusRound, CPUOpponent, Ghost, SimplePractice "
                      "or CPUChampionshipOpponent)";
            return std::nullopt;
        }
    }
    if (options.m_Lives < 0 || options.m_Lives > d_MaxLives) {
        problem = "--lives: 0 to " + std::to_string(d_MaxLives) + " extra lives, got " +
                  std::to_string(options.m_Lives);
        return std::nullopt;
    }
    if (options.m_BonusLevel < 1 || options.m_BonusLevel > d_MaxBonusLevel) {
        problem = "--bonus-level: a multiplier from 1 to " + std::to_string(d_MaxBonusLevel) + ", got " +
                  std::to_string(options.m_BonusLevel);
        return std::nullopt;
    }
    match.m_Lives = options.m_Lives;
    match.m_BonusLevel = options.m_BonusLevel;
    return match;
}

std::string Text(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Bool(bool value) {
    return value ? "true" : "false";
}

// What a strike was, read from the controller as the balls start to move.
struct Strike {
    float m_Power = 0.0f;
    float m_TipX = 0.5f;
    float m_TipY = 0.5f;
    Vector3 m_Aim;
    Vector3 m_Cue;
    bool m_Lag = false;
    long m_Frame = 0;
};

std::string StrikeJson(const Strike& strike) {
    return "{\"frame\":" + std::to_string(strike.m_Frame) + ",\"power\":" + JsonLine::Float(strike.m_Power) +
           ",\"tip\":[" + JsonLine::Float(strike.m_TipX) + "," + JsonLine::Float(strike.m_TipY) +
           "],\"aim\":[" + JsonLine::Float(strike.m_Aim.x) + "," + JsonLine::Float(strike.m_Aim.z) +
           "],\"cue\":[" + JsonLine::Float(strike.m_Cue.x) + "," + JsonLine::Float(strike.m_Cue.z) + "]}";
}

class CpuMatchDriver {
public:
    explicit CpuMatchDriver(const CpuMatch& match) : m_Match(match) {}

    int Run() {
        Runtime runtime(std::make_unique<FixedStepClock>(d_FrameSeconds));
        runtime.SetPacing(false);
        RegisterMatchScenes(runtime,
                            [this](const std::string& name) { m_Route.OnSceneLoaded(*m_World, name); });
        AttachMatchFrameSystems(runtime);
        m_World = &runtime.GetWorld();
        PrintMatch();
        runtime.GetSceneManager().LoadScene(0);
        long frame = 0;
        for (; frame < m_Match.m_MaxFrames && !m_Failed && !m_Return; ++frame) {
            runtime.RunFrame();
            Step();
        }
        int exitCode = 0;
        if (m_Failed) {
            std::cerr << "zanthpool match: " << m_Problem << "\n";
            exitCode = 1;
        } else if (!m_Return) {
            std::cerr << "zanthpool match: the match did not end within " << m_Match.m_MaxFrames
                      << " frames (" << m_Visits << " visits played; scores " << m_Scores[0] << "-"
                      << m_Scores[1] << ")\n";
            exitCode = 1;
        } else if (m_Return->m_ReturningToFrontReturnCode != EReturn::eNormalEnd) {
            std::cerr << "zanthpool match: the match ended with "
                      << GameController::GetReturnCodeName(m_Return->m_ReturningToFrontReturnCode) << "\n";
            exitCode = 1;
        } else if (!m_Return->m_ReturningToFrontKeyValueData) {
            // A normal end carries who won; without it the scene gave up before the match began.
            std::cerr << "zanthpool match: the game scene returned to the front end without a result\n";
            exitCode = 1;
        }
        DetachController();
        runtime.Quit();
        return exitCode;
    }

private:
    void PrintMatch() const {
        std::string line = "{\"match\":{\"game\":" + Text(m_Match.m_GameText) + ",\"mode\":\"" +
                           (m_Match.m_Task ? "SinglePlayerChallenge" : "SinglePlayerAgainstCPU") +
                           "\",\"first_to\":" + std::to_string(m_Match.m_FirstTo) + ",\"ranks\":[" +
                           std::to_string(m_Match.m_Ranks[0]) + "," + std::to_string(m_Match.m_Ranks[1]) +
                           "],\"seed\":[" + std::to_string(m_Match.m_Seed.seedW) + "," +
                           std::to_string(m_Match.m_Seed.seedZ) + "],\"lag\":" + Bool(m_Match.m_Lag) +
                           ",\"winner_breaks\":" + Bool(m_Match.m_WinnerBreaks);
        if (m_Match.m_Task) {
            line += ",\"challenge\":{\"task\":" + Text(m_Match.m_TaskText) +
                    ",\"lives\":" + std::to_string(m_Match.m_Lives) +
                    ",\"bonus_level\":" + std::to_string(m_Match.m_BonusLevel) + "}";
        }
        JsonLine::Print(line + "}}");
    }

    // Back in the front end: read the record as the front end does.
    void OnBackInFrontEnd() {
        DetachController();
        std::optional<GlobalsGame::ReturnFromGameInfo> record =
            GlobalsGame::ReturnFromGameInfo::LoadFromEngine();
        if (!record) {
            Fail("the front end found no readable return record");
            return;
        }
        PrintReturn(*record);
        m_Return = std::move(record);
    }

    PoolPlayer::PlayerInfo Seat(int index) const {
        using Side = PoolPlayer::PlayerInfo::EBreakingSide;
        const int rank = m_Match.m_Ranks[static_cast<std::size_t>(index)];
        return PoolPlayer::PlayerInfo(
            "CPU " + std::to_string(index + 1), index, rank, PoolPlayer::EPlayerTypes::eCPU, false, false,
            GameAI::GetCPUOpponentBreakStrengthFrac(rank), GlobalsGame::GetBreakCueAvailableCPU(rank),
            Side::Right, GameAI::GetCPUOpponentAbilityInfo(rank));
    }

    GlobalsGame::GameStartInfo BuildStartInfo() const {
        std::optional<Challenge> challenge;
        if (m_Match.m_Task) {
            // The tasks on a layout (clear the table, against the clock, the bonus round) take the
            // stand-alone test match's layout and group; the others rack as usual.
            const GlobalsGame::GameStartInfo standAlone = GameController::CreateDummyStandAloneStartInfo();
            const Challenge& layout = *standAlone.m_MatchInfo.GetChallengeInfo();
            challenge = Challenge("CpuVsCpu", *m_Match.m_Task, layout.GetBallGroupForPlayer(), 0, 0, 3,
                                  m_Match.m_Lives, m_Match.m_Lives,
                                  *m_Match.m_Task == Task::eAgainstTheClock ? d_AgainstTheClockSeconds : -1,
                                  0, 1, m_Match.m_BonusLevel, layout.GetBallPositionData(),
                                  layout.GetBallsActiveMask(), {}, false, true);
        }
        GameController::MatchInfo info(
            m_Match.m_Task ? EMatchModes::eSinglePlayerChallenge : EMatchModes::eSinglePlayerAgainstCPU,
            m_Match.m_Game, "CPU v CPU", "PreGermany", m_Match.m_FirstTo, m_Match.m_Lag,
            m_Match.m_WinnerBreaks, true, false, 0, std::move(challenge));
        return GlobalsGame::GameStartInfo(std::move(info), Seat(0), Seat(1), {}, m_Match.m_Seed);
    }

    void Fail(std::string problem) {
        m_Failed = true;
        m_Problem = std::move(problem);
    }

    void DetachController() {
        if (m_Controller != nullptr) {
            m_Controller->SetStateChangeListener(nullptr);
            m_Controller->SetVisitListener(nullptr);
            m_Controller = nullptr;
        }
    }

    // One frame of driving: the modal messages are read and dismissed with their OK button.
    void Step() {
        if (m_Controller == nullptr || m_Controller->GetState() != S::eModalGameStateMessageBoxOn ||
            m_MessagePressed || Engine::ms_MessagePopupHandler == nullptr) {
            return;
        }
        m_MessagePressed = Engine::ms_MessagePopupHandler->PressButtonOnActiveModalPopUp("PopupButtonOK");
    }

    void OnStateChange(S from, S to) {
        if (to == S::eModalGameStateMessageBoxOn) {
            m_MessagePressed = false;
        }
        if (to == S::eReturningToFrontEnd && m_ReturnStartFrame < 0) {
            m_ReturnStartFrame = static_cast<long>(Time::GetFrameCount());
        }
        if (to == S::eLoadingFrontEnd && m_ReleaseFrame < 0) {
            m_ReleaseFrame = static_cast<long>(Time::GetFrameCount());
        }
        if (to == S::eReturnToFrontEnd) {
            // The front end is loading: the game scene goes, and its controller with it.
            m_Controller = nullptr;
        }
        if (m_Controller == nullptr) {
            return;
        }
        if (to == S::eGamePlayerPlayingBallsInMotion) {
            Strike strike;
            strike.m_Power = m_Controller->GetHitCueballPowerFrac();
            strike.m_TipX = m_Controller->GetHitCueballXFrac();
            strike.m_TipY = m_Controller->GetHitCueballYFrac();
            strike.m_Aim = m_Controller->GetAimPoint();
            strike.m_Cue = m_Controller->GetCueBallPosition();
            strike.m_Lag = m_Controller->IsLaggingInProgress();
            strike.m_Frame = static_cast<long>(Time::GetFrameCount());
            m_Strike = strike;
            m_StrikeSeat = m_Controller->GetPlayerIndexCurrent();
        }
        if (from == S::eGamePlayerPlayingBallsInMotion && m_Strike && m_Strike->m_Lag) {
            std::string line =
                "{\"lag\":{\"seat\":" + std::to_string(m_StrikeSeat) + ",\"shot\":" + StrikeJson(*m_Strike);
            if (!m_Controller->IsLaggingInProgress()) {
                line += ",\"winner\":" + std::to_string(m_Controller->GetPlayerWhoBrokeOffThisFrameIndex());
            }
            JsonLine::Print(line + "}}");
            m_Strike.reset();
        }
    }

    void OnVisit(const GameController::VisitRecord& record) {
        ++m_Visits;
        m_Scores = record.m_Scores;
        const std::string shot = m_Strike ? StrikeJson(*m_Strike) : "null";
        m_Strike.reset();
        JsonLine::Print("{\"visit\":{\"index\":" + std::to_string(m_Visits) +
                        ",\"frame\":" + std::to_string(Time::GetFrameCount()) +
                        ",\"seat\":" + std::to_string(record.m_PlayerIndex) + ",\"shot\":" + shot +
                        ",\"judgement\":\"" + SimShotJudge::JudgementName(record.m_Judgement) +
                        "\",\"shot_clock_expired\":" + Bool(record.m_ShotClockExpired) + ",\"message\":" +
                        Text(record.m_MessageText) + ",\"id\":" + Text(record.m_MessageID) + ",\"scores\":[" +
                        std::to_string(record.m_Scores[0]) + "," + std::to_string(record.m_Scores[1]) +
                        "],\"next_seat\":" + std::to_string(record.m_NextPlayerIndex) +
                        ",\"ball_in_hand\":" + Bool(record.m_BallInHand) + BonusCoins() + "}}");
    }

    // In a bonus round, the coins the next potted ball earns before the multiplier.
    std::string BonusCoins() const {
        if (m_Match.m_Task != Task::eBonusRound || m_Controller == nullptr) {
            return "";
        }
        return ",\"bonus_coins\":" + std::to_string(m_Controller->GetChallengeBonusCoinsCurrent());
    }

    void PrintReturn(const GlobalsGame::ReturnFromGameInfo& record) const {
        std::string pairs = "null";
        if (record.m_ReturningToFrontKeyValueData) {
            pairs = "{";
            for (const auto& [key, value] : *record.m_ReturningToFrontKeyValueData) {
                pairs += (pairs.size() > 1 ? "," : "") + Text(key) + ":" + Text(value);
            }
            pairs += "}";
        }
        // The frames at which the return started, the scene was released and the front end came.
        JsonLine::Print("{\"return\":{\"started_frame\":" + std::to_string(m_ReturnStartFrame) +
                        ",\"released_frame\":" + std::to_string(m_ReleaseFrame) +
                        ",\"frame\":" + std::to_string(Time::GetFrameCount()) + ",\"code\":\"" +
                        GameController::GetReturnCodeName(record.m_ReturningToFrontReturnCode) +
                        "\",\"pairs\":" + pairs + ",\"visits\":" + std::to_string(m_Visits) +
                        ",\"scores\":[" + std::to_string(m_Scores[0]) + "," + std::to_string(m_Scores[1]) +
                        "]}}");
    }

    const CpuMatch& m_Match;
    World* m_World = nullptr;
    GameController* m_Controller = nullptr;
    MatchSceneRoute m_Route{
        {[this] { return BuildStartInfo(); },
         [this](GameController& controller) {
             m_Controller = &controller;
             m_Controller->SetStateChangeListener([this](S from, S to) { OnStateChange(from, to); });
             m_Controller->SetVisitListener([this](const GameController::VisitRecord& r) { OnVisit(r); });
         },
         [this] { OnBackInFrontEnd(); }, [this](const std::string& problem) { Fail(problem); }}};
    bool m_MessagePressed = false;
    std::optional<Strike> m_Strike;
    int m_StrikeSeat = 0;
    long m_ReturnStartFrame = -1;
    long m_ReleaseFrame = -1;
    int m_Visits = 0;
    std::array<int, 2> m_Scores{0, 0};
    std::optional<GlobalsGame::ReturnFromGameInfo> m_Return;
    bool m_Failed = false;
    std::string m_Problem;
};

}  // namespace

void AddCpuMatchOptions(CLI::App& command, CpuMatchOptions& options) {
    CLI::Option* cpu = command.add_flag(
        "--cpu-vs-cpu", options.m_Enabled,
        "Play a whole match between two computer seats and print one JSON line per visit, then the "
        "return record");
    command
        .add_option("--first-to", options.m_FirstTo, "With --cpu-vs-cpu: racks to win the match (1 to 25)")
        ->capture_default_str()
        ->needs(cpu);
    command
        .add_option("--ranks", options.m_Ranks,
                    "With --cpu-vs-cpu: the computer ranks A,B of seats 0 and 1 (0 to 9)")
        ->capture_default_str()
        ->needs(cpu);
    command.add_flag("--lag", options.m_Lag, "With --cpu-vs-cpu: the seats lag for the first break")
        ->needs(cpu);
    command
        .add_flag("--winner-breaks", options.m_WinnerBreaks,
                  "With --cpu-vs-cpu: a rack's winner breaks the next (else the break alternates)")
        ->needs(cpu);
    command
        .add_option("--max-frames", options.m_MaxFrames,
                    "With --cpu-vs-cpu: fail when the match has not ended after this many display frames "
                    "(default: 20 minutes of game time per rack the match may need)")
        ->needs(cpu);
    CLI::Option* challenge =
        command
            .add_option("--challenge", options.m_Challenge,
                        "With --cpu-vs-cpu: play a challenge task instead (ClearTheTable, AgainstTheClock, "
                        "BonusRound, CPUOpponent, Ghost, SimplePractice, CPUChampionshipOpponent)")
            ->needs(cpu);
    command.add_option("--lives", options.m_Lives, "With --challenge: extra lives per rack (0 to 9)")
        ->capture_default_str()
        ->needs(challenge);
    command
        .add_option("--bonus-level", options.m_BonusLevel, "With --challenge BonusRound: the coin multiplier")
        ->capture_default_str()
        ->needs(challenge);
}

int RunCpuMatch(const CpuMatchOptions& options, const std::string& game, const std::string& seed) {
    Log::MarkMainThread();
    std::string problem;
    const std::optional<CpuMatch> match = CheckArguments(options, game, seed, problem);
    if (!match) {
        std::cerr << "zanthpool match: " << problem << "\n";
        return 2;
    }
    // The engine's own generator (the computer's error draws, the mirrored break) follows the seed,
    // so one seed always plays one match.
    GlobalRandom::Seed(match->m_Seed.seedW ^ (match->m_Seed.seedZ * 2654435761u));
    int exitCode = 0;
    {
        const ScopedMatchServices services;
        CpuMatchDriver driver(*match);
        exitCode = driver.Run();
    }
    return exitCode;
}

}  // namespace zp::tool
