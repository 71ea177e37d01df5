// `zanthpool match --cpu-vs-cpu`: a whole match between two computer seats, played headless through
// the scene flow. It builds a start record with both seats played by the computer (the single-player
// mode, whose start allows a computer in seat 0; a challenge task in challenge mode), leaves it with
// the root object, loads "Game" from the front end, presses the OK button of every modal message
// and prints JSON lines: the match, the lag shots, one line per visit from the controller's visit
// listener, and, once the controller has loaded the front end again, the return record decoded as
// the front end reads it. A match that has not ended after the frame cap is an error. With
// --window the match is drawn as it is played: the venue dressed as it loads, and the cue laid
// behind the cue ball along each computer shot's aim, drawn back with its power, gone while the
// balls run; a run stopped by --frames while the game scene is up ends with a "hud" line, what the
// head-up display's panels, ball rack and progress bar show at the last frame.
#include "cmd_match_cpu.h"
#include "JsonLine.h"
#include "MatchScript.h"
#include "cmd_sim_shot_judge.h"

#include "app/globals/GlobalsGame.h"
#include "harness/MatchDriver.h"
#include "match/GameController.h"
#include "match/GameStartInfo.h"
#include "match/ReturnFromGameInfo.h"
#include "platform/codec/NumberText.h"
#include "platform/codec/PrintableText.h"
#include "platform/codec/TextSplit.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/random/GlobalRandom.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "ui/text/TextureText2D3D.h"
#include "presentation/balls/CueController.h"
#include "presentation/hud/Hud.h"
#include "presentation/venue/Stadium.h"

#include <algorithm>
#include <array>
#include <iostream>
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
    std::string m_Venue;
    std::optional<long> m_Frames;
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
    if (options.m_MaxFrames && *options.m_MaxFrames < 1) {
        problem = "--max-frames must be positive, got " + std::to_string(*options.m_MaxFrames);
        return std::nullopt;
    }
    match.m_MaxFrames = options.m_MaxFrames
                            ? *options.m_MaxFrames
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
    if (!Stadium::IsKnownStadiumTemplateName(options.m_Venue)) {
        std::string names;
        for (const char* name : Stadium::d_StadiumTemplateNames) {
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
        problem = "--venue: unknown venue " + Quoted(options.m_Venue) + " (use " + names + ")";
        return std::nullopt;
    }
    match.m_Venue = options.m_Venue;
    if (options.m_Frames) {
        if (*options.m_Frames < 1) {
            problem = "--frames must be positive, got " + std::to_string(*options.m_Frames);
            return std::nullopt;
        }
        match.m_Frames = options.m_Frames;
        match.m_MaxFrames = std::min(match.m_MaxFrames, *options.m_Frames);
    }
    return match;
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

Json StrikeJson(const Strike& strike) {
    return {{"frame", strike.m_Frame},
            {"power", strike.m_Power},
            {"tip", {strike.m_TipX, strike.m_TipY}},
            {"aim", {strike.m_Aim.x, strike.m_Aim.z}},
            {"cue", {strike.m_Cue.x, strike.m_Cue.z}}};
}

class CpuMatchClient : public harness::MatchDriver::Client {
public:
    CpuMatchClient(const CpuMatch& match, const WindowRunOptions& window) : m_Match(match), m_Window(window) {}

    int Run() {
        harness::MatchDriver driver(*this);
        m_Driver = &driver;
        Runtime& runtime = driver.GetRuntime();
        m_World = &runtime.GetWorld();
        std::unique_ptr<WindowBackend> window;
        if (m_Window.m_Window) {
            std::string problem;
            window = OpenWindow(m_Window, "match", problem);
            if (!window) {
                std::cerr << "zanthpool " << problem << "\n";
                return problem.rfind("match: --", 0) == 0 ? 2 : 1;
            }
            window->Attach(runtime);
            DressVenuesAsTheyLoad(runtime);
            RequestWindowScreenshot(*window, m_Window, static_cast<int>(m_Match.m_MaxFrames));
        }
        PrintMatch();
        const harness::MatchDriver::EEnd end = driver.Run(m_Match.m_MaxFrames);
        m_Driver = nullptr;
        const int code = Finish(driver, end);
        if (window) {
            const bool shot = FinishWindowRun(*window, m_Window, "match");
            window->Detach();
            if (code == 0 && !shot) {
                return 1;
            }
        }
        return code;
    }

    int Finish(const harness::MatchDriver& driver, harness::MatchDriver::EEnd end) const {
        if (end == harness::MatchDriver::EEnd::eFailed) {
            std::cerr << "zanthpool match: " << driver.GetProblem() << "\n";
            return 1;
        }
        if (m_Match.m_Frames && !m_Return && end == harness::MatchDriver::EEnd::eFrameCap) {
            // The frames asked for were drawn; the match was to be watched, not finished.
            return 0;
        }
        if (!m_Return) {
            std::cerr << "zanthpool match: the match did not end within " << m_Match.m_MaxFrames
                      << " frames (" << m_Visits << " visits played; scores " << m_Scores[0] << "-"
                      << m_Scores[1] << ")\n";
            return 1;
        }
        if (m_Return->m_ReturningToFrontReturnCode != EReturn::eNormalEnd) {
            std::cerr << "zanthpool match: the match ended with "
                      << GameController::GetReturnCodeName(m_Return->m_ReturningToFrontReturnCode) << "\n";
            return 1;
        }
        if (!m_Return->m_ReturningToFrontKeyValueData) {
            // A normal end carries who won; without it the scene gave up before the match began.
            std::cerr << "zanthpool match: the game scene returned to the front end without a result\n";
            return 1;
        }
        return 0;
    }

    GlobalsGame::GameStartInfo BuildStartInfo() override {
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
            m_Match.m_Game, "CPU v CPU", m_Match.m_Venue, m_Match.m_FirstTo, m_Match.m_Lag,
            m_Match.m_WinnerBreaks, true, false, 0, std::move(challenge));
        return GlobalsGame::GameStartInfo(std::move(info), Seat(0), Seat(1), {}, m_Match.m_Seed);
    }

    // Back in the front end: read the record as the front end does.
    void OnBackInFrontEnd() override {
        std::optional<GlobalsGame::ReturnFromGameInfo> record =
            GlobalsGame::ReturnFromGameInfo::LoadFromEngine();
        if (!record) {
            m_Driver->Fail("the front end found no readable return record");
            return;
        }
        PrintReturn(*record);
        m_Return = std::move(record);
        m_Driver->Finish();
    }

    void OnStateChange(GameController& controller, S from, S to) override {
        if (to == S::eReturningToFrontEnd && m_ReturnStartFrame < 0) {
            m_ReturnStartFrame = static_cast<long>(Time::GetFrameCount());
        }
        if (to == S::eLoadingFrontEnd && m_ReleaseFrame < 0) {
            m_ReleaseFrame = static_cast<long>(Time::GetFrameCount());
        }
        if (to == S::eGamePlayerPlayingBallsInMotion) {
            Strike strike;
            strike.m_Power = controller.GetHitCueballPowerFrac();
            strike.m_TipX = controller.GetHitCueballXFrac();
            strike.m_TipY = controller.GetHitCueballYFrac();
            strike.m_Aim = controller.GetAimPoint();
            strike.m_Cue = controller.GetCueBallPosition();
            strike.m_Lag = controller.IsLaggingInProgress();
            strike.m_Frame = static_cast<long>(Time::GetFrameCount());
            m_Strike = strike;
            m_StrikeSeat = controller.GetPlayerIndexCurrent();
        }
        if (from == S::eGamePlayerPlayingBallsInMotion && m_Strike && m_Strike->m_Lag) {
            Json lag = {{"seat", m_StrikeSeat}, {"shot", StrikeJson(*m_Strike)}};
            if (!controller.IsLaggingInProgress()) {
                lag["winner"] = controller.GetPlayerWhoBrokeOffThisFrameIndex();
            }
            JsonLine::Print({{"lag", lag}});
            m_Strike.reset();
        }
    }

    // The cue as a person watching sees it: behind the cue ball along the aim while the computer
    // shoots (drawn back over its aiming time to the shot's power), gone while the balls run. At
    // the last frame of the run, the frame a screenshot shows, what the display's panels show.
    void OnFrame(GameController& controller) override {
        if (!m_Window.m_Window) {
            return;
        }
        if (!m_HudPrinted && Time::GetFrameCount() >= m_Match.m_MaxFrames) {
            m_HudPrinted = true;
            PrintHud(controller);
        }
        CueController* cue = m_World->FindComponent<CueController>(true);
        if (cue == nullptr) {
            return;
        }
        // The computer aims while it tries shots out (the table shown stays as it is) and then plays.
        const S state = controller.GetState();
        const bool aiming = (state == S::eGamePlayerPlaying || state == S::eGame_AITryout_PlayerPlaying ||
                             state == S::eGame_AITryout_BallsInMotion) &&
                            (controller.GetAimPoint() - controller.GetCueBallPosition()).Magnitude() > 1e-4f;
        if (!aiming) {
            if (cue->IsOn()) {
                cue->TurnOnOffManually(false);
            }
            m_AimingFrames = 0;
            return;
        }
        if (!cue->IsOn()) {
            const int seat = controller.GetPlayerIndexCurrent();
            cue->SetBreakShot(controller.GetBreakShotFlag(),
                              GlobalsGame::GetBreakCueAvailableCPU(
                                  m_Match.m_Ranks[static_cast<std::size_t>(seat == 1 ? 1 : 0)]));
            cue->TurnOnOffManually(true);
        }
        cue->SetPosition(controller.GetCueBallPosition(), controller.GetAimPoint(),
                         GameController::d_CueElevationInDegrees);
        // A second to draw the cue back, as the power bar would.
        const float drawn = std::min(static_cast<float>(++m_AimingFrames) / 60.0f, 1.0f);
        cue->SetPullBack(controller.GetHitCueballPowerFrac() * drawn, true);
    }

    void OnVisit(GameController& controller, const GameController::VisitRecord& record) override {
        ++m_Visits;
        m_Scores = record.m_Scores;
        m_OnTable = Json::array();
        if (const BallContainer* balls = controller.GetBallContainer()) {
            for (int number = 1; number <= HudBallsTV::d_NumBallWidgets; ++number) {
                const int handle = balls->GetBallHandleFromNumber(number);
                if (handle >= 0 && balls->IsBallInPlay(handle)) {
                    m_OnTable.push_back(number);
                }
            }
        }
        const Json shot = m_Strike ? StrikeJson(*m_Strike) : Json(nullptr);
        m_Strike.reset();
        Json visit = {{"index", m_Visits},
                      {"frame", Time::GetFrameCount()},
                      {"seat", record.m_PlayerIndex},
                      {"shot", shot},
                      {"judgement", SimShotJudge::JudgementName(record.m_Judgement)},
                      {"shot_clock_expired", record.m_ShotClockExpired},
                      {"message", record.m_MessageText},
                      {"id", record.m_MessageID},
                      {"scores", record.m_Scores},
                      {"next_seat", record.m_NextPlayerIndex},
                      {"ball_in_hand", record.m_BallInHand}};
        // In a bonus round, the coins the next potted ball earns before the multiplier.
        if (m_Match.m_Task == Task::eBonusRound) {
            visit["bonus_coins"] = controller.GetChallengeBonusCoinsCurrent();
        }
        JsonLine::Print({{"visit", visit}});
    }

private:
    // What the head-up display's panels show, read from their text widgets (null for a part that
    // is not a real widget); nothing without the game scene.
    void PrintHud(const GameController& controller) const {
        Hud* hud = m_World->FindComponent<Hud>();
        if (hud == nullptr) {
            return;
        }
        const auto shown = [](const HudWidget& part) -> Json {
            const TextureText2D3D* text = part.GetTextureText();
            return text != nullptr ? Json(text->GetText().value_or("")) : Json(nullptr);
        };
        // A half's animator state: "Active" for the side at the table, "InActive" for the other.
        const auto state = [](const HudWidget& half) -> Json {
            const SceneObject* object = half.GetBoundObject();
            const Animator* animator = object != nullptr ? object->GetComponent<Animator>() : nullptr;
            return animator != nullptr ? Json(animator->GetCurrentAnimatorStateInfo(0).m_Name) : Json(nullptr);
        };
        const ScoreBar& bar = hud->m_ScoreBar;
        Json scoreBar = {{"names", {shown(bar.GetNameText(0)), shown(bar.GetNameText(1))}},
                         {"scores", {shown(bar.GetScoreText(0)), shown(bar.GetScoreText(1))}},
                         {"separator", shown(bar.GetSeparator())},
                         {"at_table", bar.GetPlayerPlayingIndex()},
                         {"halves", {state(bar.GetBarLeft()), state(bar.GetBarRight())}},
                         {"on", bar.IsOn() && bar.IsVisible()}};
        const HudPlayerNameAndInfo& nameBar = hud->GetHudPlayerNameAndInfo();
        Json names = {{"shown", nameBar.GetTextShown()}, {"fill", nameBar.GetFillFrac()}};
        // The television rack: the balls its real elements show, the balls it counts as still on
        // the table this rack, and the object balls the table held when the last visit ended (the
        // table now may be one of the computer's tryouts).
        const HudBallsTV& tv = hud->GetHudBallsTV();
        Json tvShown = Json::array();
        Json tvActive = Json::array();
        for (int number = 1; number <= tv.GetNumBalls(); ++number) {
            const TextureText2D3D* element = tv.GetBall(number).GetTextureText();
            if (element != nullptr && element->IsTurnedOn() && element->GetVisible()) {
                tvShown.push_back(number);
            }
            if (tv.IsBallActive(number)) {
                tvActive.push_back(number);
            }
        }
        Json ballsTV = {{"on", tv.IsOn()}, {"shown", tvShown}, {"active", tvActive}, {"on_table", m_OnTable}};
        // The computer's progress bar: on, its elements showing, its fill; and whether the computer
        // is thinking (trying shots out) at this frame.
        const HudCPUProgressBar* cpuBar = hud->GetCPUProgressBarWidget();
        bool cpuBarShowing = cpuBar != nullptr && !cpuBar->GetTextureTexts().IsEmpty();
        if (cpuBar != nullptr) {
            for (const TextureText2D3D* element : cpuBar->GetTextureTexts().Get()) {
                cpuBarShowing = cpuBarShowing && element->IsTurnedOn() && element->GetVisible();
            }
        }
        const S matchState = controller.GetState();
        Json cpuProgress = {{"on", cpuBar != nullptr && cpuBar->IsOn()},
                            {"shown", cpuBarShowing},
                            {"fill", cpuBar != nullptr ? cpuBar->GetProgressFrac() : 0.0f}};
        JsonLine::Print({{"hud",
                          {{"frame", Time::GetFrameCount()},
                           {"state", GameController::GetStateName(matchState)},
                           {"thinking", matchState == S::eGame_AITryout_PlayerPlaying ||
                                            matchState == S::eGame_AITryout_BallsInMotion},
                           {"score_bar", scoreBar},
                           {"name_bar", names},
                           {"balls_tv", ballsTV},
                           {"cpu_bar", cpuProgress}}}});
    }

    void PrintMatch() const {
        Json match = {{"game", m_Match.m_GameText},
                      {"mode", m_Match.m_Task ? "SinglePlayerChallenge" : "SinglePlayerAgainstCPU"},
                      {"first_to", m_Match.m_FirstTo},
                      {"ranks", m_Match.m_Ranks},
                      {"seed", {m_Match.m_Seed.seedW, m_Match.m_Seed.seedZ}},
                      {"lag", m_Match.m_Lag},
                      {"winner_breaks", m_Match.m_WinnerBreaks}};
        if (m_Match.m_Task) {
            match["challenge"] = {{"task", m_Match.m_TaskText},
                                  {"lives", m_Match.m_Lives},
                                  {"bonus_level", m_Match.m_BonusLevel}};
        }
        JsonLine::Print({{"match", match}});
    }

    PoolPlayer::PlayerInfo Seat(int index) const {
        using Side = PoolPlayer::PlayerInfo::EBreakingSide;
        const int rank = m_Match.m_Ranks[static_cast<std::size_t>(index)];
        return PoolPlayer::PlayerInfo(
            "CPU " + std::to_string(index + 1), index, rank, PoolPlayer::EPlayerTypes::eCPU, false, false,
            GameAI::GetCPUOpponentBreakStrengthFrac(rank), GlobalsGame::GetBreakCueAvailableCPU(rank),
            Side::Right, GameAI::GetCPUOpponentAbilityInfo(rank));
    }

    void PrintReturn(const GlobalsGame::ReturnFromGameInfo& record) const {
        Json pairs = nullptr;
        if (record.m_ReturningToFrontKeyValueData) {
            pairs = Json::object();
            for (const auto& [key, value] : *record.m_ReturningToFrontKeyValueData) {
                pairs[key] = value;
            }
        }
        // The frames at which the return started, the scene was released and the front end came.
        JsonLine::Print({{"return",
                          {{"started_frame", m_ReturnStartFrame},
                           {"released_frame", m_ReleaseFrame},
                           {"frame", Time::GetFrameCount()},
                           {"code", GameController::GetReturnCodeName(record.m_ReturningToFrontReturnCode)},
                           {"pairs", pairs},
                           {"visits", m_Visits},
                           {"scores", m_Scores}}}});
    }

    const CpuMatch& m_Match;
    const WindowRunOptions& m_Window;
    World* m_World = nullptr;
    int m_AimingFrames = 0;
    bool m_HudPrinted = false;
    harness::MatchDriver* m_Driver = nullptr;
    std::optional<Strike> m_Strike;
    int m_StrikeSeat = 0;
    long m_ReturnStartFrame = -1;
    long m_ReleaseFrame = -1;
    int m_Visits = 0;
    std::array<int, 2> m_Scores{0, 0};
    // The object balls on the table when the last visit ended.
    Json m_OnTable = Json::array();
    std::optional<GlobalsGame::ReturnFromGameInfo> m_Return;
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
        .add_option_function<long>(
            "--max-frames", [&options](const long& frames) { options.m_MaxFrames = frames; },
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
    command
        .add_option("--venue", options.m_Venue,
                    "With --cpu-vs-cpu: the venue (PrePenthouse, PreChina, PreGarageBig, PreGarageBigDay, "
                    "PreGermany, PrePoolClub, PrePoolHall, PreGamesRoom, PreStadium_One)")
        ->capture_default_str()
        ->needs(cpu);
    command
        .add_option_function<long>(
            "--frames", [&options](const long& frames) { options.m_Frames = frames; },
            "With --cpu-vs-cpu and --window: stop after this many display frames, ended or not; "
            "--screenshot writes the last")
        ->needs(cpu);
}

int RunCpuMatch(const CpuMatchOptions& options, const std::string& game, const std::string& seed,
                const WindowRunOptions& window) {
    Log::MarkMainThread();
    std::string problem;
    std::optional<CpuMatch> match = CheckArguments(options, game, seed, problem);
    if (match && !window.m_Screenshot.empty() && !window.m_Window) {
        problem = "--screenshot needs --window";
        match.reset();
    }
    if (match && options.m_Frames && !window.m_Window) {
        problem = "--frames needs --window";
        match.reset();
    }
    if (match && !window.m_Screenshot.empty() && !options.m_Frames) {
        problem = "--screenshot with --cpu-vs-cpu needs --frames (the frame to write)";
        match.reset();
    }
    if (!match) {
        std::cerr << "zanthpool match: " << problem << "\n";
        return 2;
    }
    // The engine's own generator (the computer's error draws, the mirrored break) follows the seed,
    // so one seed always plays one match.
    GlobalRandom::Seed(match->m_Seed.seedW ^ (match->m_Seed.seedZ * 2654435761u));
    CpuMatchClient client(*match, window);
    return client.Run();
}

}  // namespace zp::tool
