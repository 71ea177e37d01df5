// `zanthpool match`: plays the start of a match headless through the scene flow. It builds a start
// record, leaves it with the root object, loads "Game" from the front end, presses the opening
// message's button, plays the given human shots through the head-up display (seat 0 is a person:
// the shoot button is tapped at the tip position and tapped again when the power bar reaches the
// power) and prints JSON lines: the scenes as they load, the controller's state changes with their
// frame numbers, the rack, each strike of a person as the display struck it, and after each shot
// the rest positions and the referee's judgement; then it goes back to the front end. With --input
// the person's hand is a timed file of real input events fed through the platform's event queue
// (MatchInputFile.h) in place of the shots; in the window without either, a person plays the match
// with the mouse, a touch screen or a game controller to its end. Closing the window quits the match
// as its quit box does. With --cpu-vs-cpu the whole match between two computer seats is played
// instead (cmd_match_cpu.cpp).
#include "Commands.h"
#include "JsonLine.h"
#include "MatchInputFile.h"
#include "MatchScript.h"
#include "WindowRun.h"
#include "cmd_match_cpu.h"
#include "cmd_sim_shot_judge.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "app/root/SceneInitOnLoad.h"
#include "harness/MatchDriver.h"
#include "match/GameController.h"
#include "match/GameStartInfo.h"
#include "match/ReturnFromGameInfo.h"
#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/screen/Screen.h"
#include "platform/time/Time.h"
#include "presentation/hud/Hud.h"
#include "profile/store/PersistentDataContainer.h"

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zp::tool {

namespace {

using EGameTypes = GameAITypes::EGameTypes;
using EMatchModes = GameController::EMatchModes;
using S = GameController::EGameControllerStates;

// Each shot must come to rest within this many frames (10 minutes of game time).
constexpr int d_MaxFramesPerStep = 36000;
// Frames the display may take to answer the first tap of a shot.
constexpr int d_FramesToTakeATap = 3;
// A person may play in the window for a day of game time.
constexpr long d_MaxFramesOfAPerson = 24L * 3600L * 60L;
// The settings the match keeps in the profile, printed once the match is back in the front end.
constexpr const char* d_SettingsThread = "Engine";
constexpr std::array<const char*, 2> d_SettingsInProfile = {"Settings_Slider_VolumeSFX",
                                                            "Settings_Slider_VolumeMusic"};

struct MatchOptions {
    std::string m_Game;
    std::string m_Seed = "1,2";
    std::string m_Mode = "HandToHand";
    std::vector<std::string> m_Shots;
    std::string m_Input;
    bool m_Trace = false;
    WindowRunOptions m_Window;
    CpuMatchOptions m_Cpu;
};

struct Shot {
    float m_Power = 0.0f;
    float m_TipX = 0.5f;
    float m_TipY = 0.5f;
    std::optional<std::pair<float, float>> m_Aim;
};

struct ModeName {
    const char* text;
    EMatchModes mode;
};
// Modes that need a peer are not offered: there is no one to play them against.
constexpr ModeName d_Modes[] = {{"HandToHand", EMatchModes::eMultiPlayerHandToHand},
                                {"SinglePlayerAgainstCPU", EMatchModes::eSinglePlayerAgainstCPU},
                                {"StandAloneTest", EMatchModes::eStandAloneTestMode}};

class BadArgument : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::optional<float> ParseNumber(std::string_view text) {
    const std::optional<float> value = NumberText::ParseFloat(text);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

Shot ParseShot(const std::string& text) {
    const auto fields = TextSplit::Split(text, ':');
    if (fields.size() != 3 && fields.size() != 5) {
        throw BadArgument("--shot expects POWER:TIPX:TIPY[:AIMX:AIMZ], got \"" + text + "\"");
    }
    std::vector<float> values;
    for (std::string_view field : fields) {
        const auto value = ParseNumber(field);
        if (!value) {
            throw BadArgument("--shot: \"" + std::string(field) + "\" is not a finite number");
        }
        values.push_back(*value);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if (values[i] < 0.0f || values[i] > 1.0f) {
            throw BadArgument("--shot: power and tip are fractions from 0 to 1, got \"" + text + "\"");
        }
    }
    if (values[0] <= 0.0f) {
        throw BadArgument("--shot: the power must be above 0, got \"" + text + "\"");
    }
    Shot shot{values[0], values[1], values[2], std::nullopt};
    if (values.size() == 5) {
        shot.m_Aim = std::make_pair(values[3], values[4]);
    }
    return shot;
}

RandomSimple::RandomSimpleSeed ParseSeed(const std::string& text) {
    if (const auto seed = ParseMatchSeedText(text)) {
        return *seed;
    }
    throw BadArgument("--seed expects two unsigned 32-bit numbers W,Z, got \"" + text + "\"");
}

// Every rack ball by name with x and z, in rack slot order.
Json BallsJson(const GameController& controller, bool startPositions) {
    const MatchRack& rack = controller.GetRack();
    const BallContainer* container = controller.GetBallContainer();
    Json balls = Json::array();
    for (std::size_t slot = 0; slot < rack.GetMatchBallNames().size(); ++slot) {
        const std::string& name = rack.GetMatchBallNames()[slot];
        Vector3 p = rack.GetMatchBallStartPositions()[slot];
        bool inPlay = true;
        if (!startPositions && container != nullptr) {
            const int handle = container->GetBallHandleFromName(name);
            if (handle >= 0) {
                p = container->GetBallPosition(handle);
                inPlay = container->IsBallInPlay(handle);
            }
        }
        Json ball = {{"name", name}, {"x", p.x}, {"z", p.z}};
        if (!startPositions) {
            ball["in_play"] = inPlay;
        }
        balls.push_back(ball);
    }
    return balls;
}

// Who plays seat 0's side (and, hand to hand, seat 1's): the given shots, a timed input file, or a
// person at the window.
enum class EHand { eShots, eInputFile, ePerson };

// Holds the frames to real time for a person: the match's clock steps 1/60 s a frame whatever the
// machine does, so the window sleeps out the rest of each frame.
void PaceToRealTime(Runtime& runtime) {
    auto due = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    runtime.AddHook(Runtime::EHook::eDraw, [due] {
        const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(harness::MatchDriver::d_FrameSeconds));
        const auto now = std::chrono::steady_clock::now();
        // After a long frame, start afresh rather than rush to catch up.
        *due = now - *due > interval ? now + interval : *due + interval;
        std::this_thread::sleep_until(*due);
    });
}

class ShotsClient : public harness::MatchDriver::Client {
public:
    ShotsClient(const MatchOptions& options, EGameTypes game, EMatchModes mode,
                RandomSimple::RandomSimpleSeed seed, std::vector<Shot> shots, MatchInputFile* input)
        : m_Options(options),
          m_Game(game),
          m_Mode(mode),
          m_Seed(seed),
          m_Shots(std::move(shots)),
          m_Input(input),
          m_Hand(input != nullptr                                          ? EHand::eInputFile
                 : options.m_Window.m_Window && options.m_Shots.empty() ? EHand::ePerson
                                                                          : EHand::eShots) {}

    int Run() {
        harness::MatchDriver driver(*this);
        m_Driver = &driver;
        Runtime& runtime = driver.GetRuntime();
        if (m_Input != nullptr) {
            if (const auto& screen = m_Input->GetScreenSize()) {
                Screen::SetResolution(screen->first, screen->second);
            }
            // The file's devices come first, so they keep the ids its lines name.
            m_Input->Start();
            runtime.AddHook(Runtime::EHook::eInput, [this] { m_Input->Feed(Time::GetFrameCount()); });
        }
        std::unique_ptr<WindowBackend> window;
        if (m_Options.m_Window.m_Window) {
            std::string problem;
            WindowRunOptions windowOptions = m_Options.m_Window;
            if (m_Input != nullptr && m_Input->GetScreenSize() && !windowOptions.m_Size) {
                windowOptions.m_Size =
                    fmt::format("{}x{}", m_Input->GetScreenSize()->first, m_Input->GetScreenSize()->second);
            }
            window = OpenWindow(windowOptions, "match", problem);
            if (!window) {
                std::cerr << "zanthpool " << problem << "\n";
                return problem.rfind("match: --", 0) == 0 ? 2 : 1;
            }
            // The window's events become queued input before the input system reads the queue; a
            // close quits the match.
            window->Attach(runtime, [this] { OnWindowClosed(); });
            DressVenuesAsTheyLoad(runtime);
            if (m_Hand == EHand::ePerson) {
                PaceToRealTime(runtime);
            }
            if (!m_Options.m_Window.m_Screenshot.empty()) {
                // The table at rest after the last shot, before the match goes back to the front end.
                m_OnAllShotsPlayed = [&window, &runtime, this] {
                    window->RequestScreenshot(m_Options.m_Window.m_Screenshot, 0);
                    window->DrawFrame(runtime.GetWorld());
                };
            }
        }
        const long maxFrames =
            m_Hand == EHand::ePerson      ? d_MaxFramesOfAPerson
            : m_Hand == EHand::eInputFile ? m_Input->GetLastFrame() + 2L * d_MaxFramesPerStep
                                          : static_cast<long>(d_MaxFramesPerStep) *
                                                static_cast<long>(m_Shots.size() + 2);
        const harness::MatchDriver::EEnd end = driver.Run(maxFrames);
        int exitCode = end == harness::MatchDriver::EEnd::eFinished ? 0 : 1;
        if (exitCode != 0) {
            std::cerr << "zanthpool match: "
                      << (end == harness::MatchDriver::EEnd::eFailed
                              ? driver.GetProblem()
                              : m_Hand == EHand::eShots ? "the match did not reach its last shot"
                                                        : "the match did not come back to the front end")
                      << "\n";
        }
        if (m_Input != nullptr) {
            if (const std::uint64_t rejected = m_Input->GetRejectedEventCount(); rejected > 0) {
                std::cerr << fmt::format("zanthpool match: the input system refused {} event(s) (last: {})\n",
                                         rejected, InputSystem::GetLastRejection());
            }
            m_Input->Stop();
        }
        if (window) {
            if (!FinishWindowRun(*window, m_Options.m_Window, "match")) {
                exitCode = 1;
            }
            window->Detach();
        }
        m_OnAllShotsPlayed = nullptr;
        m_Driver = nullptr;
        return exitCode;
    }

    void OnSceneLoaded(const std::string& name) override {
        JsonLine::Print({{"scene", {{"frame", Time::GetFrameCount()}, {"name", name}}}});
    }

    GlobalsGame::GameStartInfo BuildStartInfo() override {
        using Side = PoolPlayer::PlayerInfo::EBreakingSide;
        const bool cpu = m_Mode == EMatchModes::eSinglePlayerAgainstCPU;
        PoolPlayer::PlayerInfo p1("Player 1", 0, 5, PoolPlayer::EPlayerTypes::eHuman, false, true, 1.0f,
                                  false, Side::Right, {});
        PoolPlayer::PlayerInfo p2(cpu ? "CPU" : "Player 2", 1, 5,
                                  cpu ? PoolPlayer::EPlayerTypes::eCPU : PoolPlayer::EPlayerTypes::eHuman,
                                  false, true, 1.0f, false, Side::Right,
                                  GameAI::GetCPUOpponentAbilityInfo(5));
        GameController::MatchInfo match(m_Mode, m_Game, "Match", "PreGermany", 1, false, false, true, false,
                                        0, std::nullopt);
        return GlobalsGame::GameStartInfo(std::move(match), std::move(p1), std::move(p2), {}, m_Seed);
    }

    void OnBackInFrontEnd() override {
        if (m_Hand != EHand::eShots) {
            // What the in-game settings left in the profile.
            Json settings = Json::object();
            for (const char* name : d_SettingsInProfile) {
                int value = 0;
                if (Engine::ms_PersistentDataContainer &&
                    Engine::ms_PersistentDataContainer->TryGetInt(d_SettingsThread, name, -1, value)) {
                    settings[name] = value;
                }
            }
            JsonLine::Print({{"profile", {{"frame", Time::GetFrameCount()}, {"settings", settings}}}});
        }
        m_Driver->Finish();
    }

    // A person answers the match's messages in the window and sees the in-game helps (each pauses
    // the match until its "Got it" is pressed); shots and input files have the messages answered and
    // play without helps, so their frames stay the ones they name.
    bool AnswersMessages() const override { return m_Hand != EHand::ePerson; }
    bool ShowsHelps() const override { return m_Hand == EHand::ePerson; }

    // One frame of driving: the shots while the person is at the table, then the way back.
    void OnFrame(GameController& controller) override {
        ObserveStrike(controller);
        if (m_CloseRequested) {
            QuitAsTheQuitBoxDoes(controller);
            return;
        }
        switch (controller.GetState()) {
            case S::eGamePlayerPlaying:
                if (m_Hand == EHand::ePerson ||
                    (m_Hand == EHand::eInputFile && Time::GetFrameCount() <= m_Input->GetLastFrame())) {
                    break;
                }
                if (m_Hand == EHand::eInputFile || m_ShotIndex >= m_Shots.size()) {
                    if (m_OnAllShotsPlayed) {
                        m_OnAllShotsPlayed();
                        m_OnAllShotsPlayed = nullptr;
                    }
                    ReturnToFrontEnd();
                    return;
                }
                DriveShot(controller);
                break;
            case S::eReturningToFrontEnd:
            case S::eReturningToFrontEndWaitingForFadeOut:
                if (m_Hand == EHand::eShots && m_ShotIndex < m_Shots.size() && !m_QuitStarted) {
                    m_Driver->Fail(
                        fmt::format("the match ended before its shots were played (after {} of {})",
                                    m_ShotIndex, m_Shots.size()));
                    return;
                }
                // The last shot ended the match: it goes back to the front end by itself.
                if (m_OnAllShotsPlayed) {
                    m_OnAllShotsPlayed();
                    m_OnAllShotsPlayed = nullptr;
                }
                return;
            default:
                break;
        }
        if (m_Options.m_Trace && controller.GetState() == S::eGamePlayerPlayingBallsInMotion) {
            JsonLine::Print(
                {{"trace", {{"frame", Time::GetFrameCount()}, {"balls", BallsJson(controller, false)}}}});
        }
    }

    void OnStateChange(GameController& controller, S from, S to) override {
        JsonLine::Print({{"state",
                          {{"frame", Time::GetFrameCount()},
                           {"from", GameController::GetStateName(from)},
                           {"to", GameController::GetStateName(to)}}}});
        if (to == S::eIntroSequence && !m_RackPrinted) {
            m_RackPrinted = true;
            JsonLine::Print({{"rack", BallsJson(controller, true)}});
        }
        if (to == S::eReturningToFrontEnd && m_Hand != EHand::eShots) {
            PrintReturnRecord();
        }
        // A question between the two taps (the cue not chalked) sends the display back to aiming:
        // once it is answered the shot starts again from its first tap.
        if (to == S::eModalGameStateMessageBoxWaitingToComeOn && m_FirstTapDone && !m_SecondTapDone) {
            m_FirstTapDone = false;
        }
        if (to == S::eGamePlayerPlayingBallsInMotion) {
            m_OurStrike = m_StrikeSeen;
        }
        // The computer's visits of a match against it are its own, not one of the given shots.
        if (from == S::eGamePlayerPlayingBallsInMotion && controller.GetLastJudgement() && m_OurStrike) {
            m_OurStrike = false;
            JsonLine::Print({{"rest",
                              {{"shot", m_ShotIndex + 1},
                               {"frame", Time::GetFrameCount()},
                               {"balls", BallsJson(controller, false)},
                               {"judgement", SimShotJudge::JudgementName(*controller.GetLastJudgement())}}}});
            ++m_ShotIndex;
            m_FirstTapDone = false;
            m_SecondTapDone = false;
            m_StrikeSeen = false;
            m_AimSet = false;
        }
    }

private:
    // The game scene goes with its controller; the front end comes back through the blank scene.
    void ReturnToFrontEnd() {
        m_Driver->ReleaseController();
        if (Engine* engine = SceneInitOnLoad::GetGameEngine()) {
            engine->Scene_Load(std::string(Engine::d_FrontEndSceneName));
        } else {
            m_Driver->Fail("no root object to load the front end");
        }
    }

    // The window's close button: the match quits as a confirmed quit box makes it (the frame ends
    // and the match goes back to the front end, which ends the run). Outside a match, or asked
    // again while it is on its way back, the run ends at once.
    void OnWindowClosed() {
        if (m_Driver == nullptr) {
            return;
        }
        if (m_CloseRequested || m_Driver->GetController() == nullptr) {
            Log::Info("match: the window was closed outside the match; the run ends");
            m_Driver->Finish();
            return;
        }
        m_CloseRequested = true;
    }

    void QuitAsTheQuitBoxDoes(GameController& controller) {
        if (m_QuitStarted) {
            return;
        }
        m_QuitStarted = true;
        switch (controller.GetState()) {
            case S::eReturningToFrontEnd:
            case S::eReturningToFrontEndWaitingForFadeOut:
            case S::eLoadingFrontEnd:
            case S::eReturnToFrontEnd:
                return;  // already on its way back
            default:
                break;
        }
        Log::Info("match: the window was closed; the match quits");
        controller.ButtonQuitCallback("PopupButtonOK", true);
    }

    void PrintReturnRecord() {
        const auto record = GlobalsGame::ReturnFromGameInfo::LoadFromEngine();
        JsonLine::Print(
            {{"return",
              {{"frame", Time::GetFrameCount()},
               {"code", record ? GameController::GetReturnCodeName(record->m_ReturningToFrontReturnCode)
                               : std::string("none")}}}});
    }

    // Each strike of a person, whoever's hand made it: printed as the display struck it, with the
    // power of the bar at the second tap and where the first tap put the tip.
    void ObserveStrike(GameController& controller) {
        const Hud* hud = controller.GetHud();
        if (hud == nullptr) {
            return;
        }
        const Hud::MyStates state = hud->GetState();
        const PoolPlayer* seat = hud->GetPoolPlayerCurrent();
        if (state == Hud::MyStates::eCueHittingCueball && m_HudState == Hud::MyStates::ePowerBarRunning &&
            seat != nullptr && seat->IsHuman()) {
            m_StrikeSeen = true;
            const Vector3 aim = controller.GetAimPoint();
            JsonLine::Print({{"shot",
                              {{"index", m_ShotIndex + 1},
                               {"frame", Time::GetFrameCount()},
                               {"power", hud->GetShotPowerFrac()},
                               {"tip", {hud->GetCueBallMarkerXFrac(), hud->GetCueBallMarkerYFrac()}},
                               {"aim", {aim.x, aim.z}}}}});
        }
        m_HudState = state;
    }

    void DriveShot(GameController& controller) {
        Hud* hud = controller.GetHud();
        if (hud == nullptr) {
            m_Driver->Fail("the game scene has no head-up display to take the shots");
            return;
        }
        const Shot& shot = m_Shots[m_ShotIndex];
        // Ball in hand opens the plan view; the shot is played from the shooting view, as a
        // person would switch back to it.
        // The press reaches the controller a frame or two later: it is made once.
        if (hud->GetHudMode() == Hud::EHudMode::eHud_User_PlanView) {
            if (!m_ViewTogglePressed) {
                m_ViewTogglePressed = hud->PressButton(Hud::EButtons::eViewToggle);
            }
            return;
        }
        m_ViewTogglePressed = false;
        if (!m_FirstTapDone) {
            if (shot.m_Aim && !m_AimSet) {
                const Vector3 cue = controller.GetCueBallPosition();
                controller.SetAimPoint(Vector3(shot.m_Aim->first, cue.y, shot.m_Aim->second));
                m_AimSet = true;
            }
            m_FirstTapDone = hud->PressButton(Hud::EButtons::eShoot, shot.m_TipX, shot.m_TipY);
            m_FramesSinceFirstTap = 0;
            return;
        }
        // The display takes a tap on the next frame; one on a greyed-out part of the ball (the cue
        // over a cushion, another ball in its way) leaves it waiting for a tap, with no power bar.
        if (!m_SecondTapDone && hud->GetState() == Hud::MyStates::ePlayerPlaying &&
            ++m_FramesSinceFirstTap > d_FramesToTakeATap) {
            m_Driver->Fail(fmt::format(
                "shot {} ({}:{}:{}) could not be played: the display refused the tap at that tip position "
                "(that part of the cue ball is greyed out)",
                m_ShotIndex + 1, shot.m_Power, shot.m_TipX, shot.m_TipY));
            return;
        }
        // The display takes the second tap at its next step, after the bar's own step.
        if (!m_SecondTapDone && hud->GetShotPowerFrac() + 1e-6f >= shot.m_Power) {
            m_SecondTapDone = hud->PressButton(Hud::EButtons::eShoot);
        }
    }

    const MatchOptions& m_Options;
    EGameTypes m_Game;
    EMatchModes m_Mode;
    RandomSimple::RandomSimpleSeed m_Seed;
    std::vector<Shot> m_Shots;
    MatchInputFile* m_Input;
    EHand m_Hand;
    harness::MatchDriver* m_Driver = nullptr;
    bool m_OurStrike = false;
    bool m_StrikeSeen = false;
    Hud::MyStates m_HudState = Hud::MyStates::eDormant;
    bool m_ViewTogglePressed = false;
    bool m_RackPrinted = false;
    bool m_CloseRequested = false;
    bool m_QuitStarted = false;
    std::size_t m_ShotIndex = 0;
    // With a window and --screenshot: writes it once every shot is judged.
    std::function<void()> m_OnAllShotsPlayed;
    bool m_FirstTapDone = false;
    int m_FramesSinceFirstTap = 0;
    bool m_SecondTapDone = false;
    bool m_AimSet = false;
};

int RunMatch(const MatchOptions& options) {
    Log::MarkMainThread();
    if (!options.m_Window.m_Screenshot.empty() && !options.m_Window.m_Window) {
        std::cerr << "zanthpool match: --screenshot needs --window\n";
        return 2;
    }
    EGameTypes game{};
    EMatchModes mode{};
    RandomSimple::RandomSimpleSeed seed;
    std::vector<Shot> shots;
    try {
        const auto parsed = SimShotJudge::GameTypeFromString(options.m_Game);
        if (!parsed) {
            throw BadArgument("--game: unknown game \"" + options.m_Game +
                              "\" (use 8Ball, 8BallUPA, Battle, 9Ball or 10Ball)");
        }
        game = *parsed;
        bool found = false;
        for (const ModeName& name : d_Modes) {
            if (options.m_Mode == name.text) {
                mode = name.mode;
                found = true;
            }
        }
        if (!found) {
            throw BadArgument("--mode: unknown mode \"" + options.m_Mode +
                              "\" (use HandToHand, SinglePlayerAgainstCPU or StandAloneTest)");
        }
        seed = ParseSeed(options.m_Seed);
        for (const std::string& text : options.m_Shots) {
            shots.push_back(ParseShot(text));
        }
    } catch (const BadArgument& error) {
        std::cerr << "zanthpool match: " << error.what() << "\n";
        return 2;
    }
    std::unique_ptr<MatchInputFile> input;
    if (!options.m_Input.empty()) {
        MatchInputFile::Loaded loaded = MatchInputFile::Load(options.m_Input);
        if (!loaded.m_File) {
            std::cerr << "zanthpool match: --input: " << loaded.m_Problem << "\n";
            return loaded.m_ExitCode;
        }
        input = std::move(loaded.m_File);
        const auto& screen = input->GetScreenSize();
        const auto size = options.m_Window.m_Size ? ParseSizeText(*options.m_Window.m_Size) : std::nullopt;
        if (screen && options.m_Window.m_Window && size && *size != *screen) {
            std::cerr << fmt::format(
                "zanthpool match: --input: the file's positions are pixels of a {}x{} screen, the window's "
                "--size is {}x{}\n",
                screen->first, screen->second, size->first, size->second);
            return 2;
        }
    }

    ShotsClient client(options, game, mode, seed, std::move(shots), input.get());
    return client.Run();
}

}  // namespace

std::function<int()> SetUpMatch(CLI::App& app) {
    auto options = std::make_shared<MatchOptions>();
    CLI::App* command = app.add_subcommand(
        "match",
        "Play a match and print it as JSON lines: headless, its start with the given shots of seat 0 or "
        "the person's hand from an --input file; in a --window without them, a person plays it to its "
        "end (mouse: tap the shoot button, then tap again as the power bar shows the power); with "
        "--cpu-vs-cpu a whole match between two computer seats");
    command->add_option("--game", options->m_Game, "8Ball, 8BallUPA, Battle, 9Ball or 10Ball")->required();
    command->add_option("--seed", options->m_Seed, "The shared random seed W,Z (unsigned 32-bit)")
        ->capture_default_str();
    CLI::Option* mode =
        command->add_option("--mode", options->m_Mode, "HandToHand, SinglePlayerAgainstCPU or StandAloneTest")
            ->capture_default_str();
    CLI::Option* shot = command->add_option(
        "--shot", options->m_Shots,
        "POWER:TIPX:TIPY[:AIMX:AIMZ]: a shot of seat 0 (power and tip as fractions, aim in feet); "
        "repeatable");
    CLI::Option* input = command->add_option(
        "--input", options->m_Input,
        "FILE: play the person's side with a timed file of real input events instead of shots, fed "
        "through the event queue at their frames, headless or with --window. Its lines are the device "
        "lines of `zanthpool input-replay --help` (touch, mouse, keyboard, gamepad, joystick, remote, "
        "native; positions in pixels of the screen \"0 run screen W H\" names, else of the run's "
        "screen: 1920x1080 headless, the window's size); its own scene and run settings are refused, "
        "\"run end\" makes the run last to its frame. The match's own messages are answered with OK and the "
        "in-game helps do not show. "
        "It prints the same lines as --shot, then the return record and the settings left in the "
        "profile, and goes back to the front end after the file's last frame once the balls rest");
    shot->excludes(input);
    CLI::Option* trace = command->add_flag("--trace", options->m_Trace,
                                           "Print every ball's x and z each frame while balls move");
    AddWindowOptions(*command, options->m_Window);
    AddCpuMatchOptions(*command, options->m_Cpu);
    // Both seats of a computer match are the computer's.
    for (CLI::Option* human : {mode, shot, input, trace}) {
        command->get_option("--cpu-vs-cpu")->excludes(human);
    }
    return [options] {
        return options->m_Cpu.m_Enabled
                   ? RunCpuMatch(options->m_Cpu, options->m_Game, options->m_Seed, options->m_Window)
                   : RunMatch(*options);
    };
}

}  // namespace zp::tool
