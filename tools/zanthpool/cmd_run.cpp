// `zanthpool run`: starts the game headless and runs the frame loop for a number of frames, on a
// fixed step when one is given (exact, reproducible game time) or on the real clock paced to the
// display rate. The root object comes up through the start-up scenes; scene changes can be
// requested at given frames. Logs every scene that loads with its frame, the target frame rate,
// how often the root object was created, and the frames run with the game time that passed. With
// --window the game shows in a real window (closing it ends the run through the root object's
// quit step) and --screenshot writes the last frame as a PNG. --scene runs a scene file in place of
// the start-up scenes. --input feeds a timed file of device events (MatchInputFile.h) through the
// event queue at their frames, as a person's hand on the menus. --quit-match-after-shots N quits each
// match once N of its shots have come to rest, as the confirmed in-game quit box does; --log-popups
// logs each message box as it comes on screen, so a scripted run's log shows what a person saw.
// --speed K holds a fixed-step run to at most K times real time.
#include "Commands.h"
#include "MatchInputFile.h"
#include "ToolProfile.h"
#include "ToolSettings.h"
#include "WindowRun.h"
#include "game/EngineServiceBindings.h"
#include "game/GlobalsGameServiceBindings.h"
#include "game/SceneFileStart.h"
#include "harness/MatchSceneRoute.h"

#include "app/globals/GameSettings.h"
#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "app/root/SceneInitOnLoad.h"
#include "input/AftvRemoteDevice.h"
#include "match/GameController.h"
#include "platform/anim/Animator.h"
#include "platform/codec/NumberText.h"
#include "platform/codec/PrintableText.h"
#include "platform/files/DirectoryLock.h"
#include "platform/files/StoragePaths.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/random/GlobalRandom.h"
#include "platform/resources/ResourceFolders.h"
#include "platform/runtime/FrameWatchdog.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/runtime/Runtime.h"
#include "platform/scenefiles/SceneFile.h"
#include "platform/screen/Screen.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/RealClock.h"
#include "platform/time/Time.h"
#include "presentation/content/MatchView.h"
#include "presentation/venue/Stadium.h"
#include "profile/device/ANRHandler.h"
#include "simulation/seats/PoolPlayer.h"
#include "ui/popups/MessagePopUp.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace zp::tool {
namespace {

// The longest frame the clock passes on unchanged (the game caps a longer one), so a fixed step
// above it would make the game time differ from frames x step.
constexpr double d_MaxFixedStep = 1.0 / 3.0;
// A scene file's problem names the file and the JSON path inside it; longer is cut.
constexpr std::size_t d_MaxSceneProblemBytes = 4096;
// The scenes a run may ask for; the others belong to the start-up and the transitions.
constexpr std::string_view d_RequestableScenes[] = {Engine::d_FrontEndSceneName, Engine::d_GameSceneName};

struct RunOptions {
    int m_Frames = 240;
    std::optional<double> m_FixedStep;
    std::string m_ProfileDir;
    bool m_MemoryProfile = false;
    std::string m_Screen;
    std::string m_Refresh;
    std::vector<std::string> m_LoadAt;
    std::string m_Settings;
    WindowRunOptions m_Window;
    bool m_MatchView = false;
    std::string m_Scene;
    std::string m_Input;
    std::optional<std::uint32_t> m_Seed;
    bool m_UntilTestEnds = false;
    std::string m_Network = "auto";
    int m_QuitMatchAfterShots = 0;
    bool m_LogPopups = false;
    std::optional<double> m_Speed;
};

// Holds a fixed-step run's game time to at most K times the real time since its first frame. Frames
// that run back to back are cheapest while a run waits (for a server or a peer), so unheld its game
// time, and every time-out counted in it, would race ahead there; held, two runs that talk to each
// other keep the same pace.
class SpeedLimit {
public:
    explicit SpeedLimit(double speed) : m_Speed(speed) {}

    // At the end of each frame.
    void OnFrameEnd() {
        const auto now = std::chrono::steady_clock::now();
        const double gameTime = Time::GetTimeAsDouble();
        if (!m_Started) {
            m_Started = true;
            m_RealStart = now;
            m_GameStart = gameTime;
            return;
        }
        const auto due = m_RealStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                           std::chrono::duration<double>((gameTime - m_GameStart) / m_Speed));
        if (due > now) {
            std::this_thread::sleep_until(due);
        } else if (now - due > d_MaxLagBehind) {
            // Behind (a slow stretch, or the process was stopped): the pace counts on from here
            // rather than racing to make the lost time up.
            m_RealStart = now;
            m_GameStart = gameTime;
        }
    }

private:
    static constexpr std::chrono::milliseconds d_MaxLagBehind{250};

    double m_Speed;
    bool m_Started = false;
    std::chrono::steady_clock::time_point m_RealStart;
    double m_GameStart = 0.0;
};

// Logs each message box when it comes on screen (modal or not): its first line, up to the first
// line break. A box whose text is rewritten while it stays (a countdown) is logged once.
class PopupLog {
public:
    void OnFrame() {
        std::set<std::string> shown;
        if (const MessagePopUp* popups = Engine::ms_MessagePopupHandler) {
            if (const MessagePopUp::BoxState* modal = popups->GetActiveModalBox()) {
                shown.insert(FirstLine(modal->GetText()));
            }
            for (const MessagePopUp::BoxState* box : popups->GetNonModalBoxes()) {
                if (box != nullptr) {
                    shown.insert(FirstLine(box->GetText()));
                }
            }
        }
        for (const std::string& text : shown) {
            if (!text.empty() && !m_Shown.contains(text)) {
                Log::Info(fmt::format("run: frame {}: pop-up \"{}\"", Time::GetFrameCount(), PrintableText::Of(text)));
            }
        }
        m_Shown = std::move(shown);
    }

private:
    static std::string FirstLine(const std::string& text) {
        std::size_t end = std::min(text.find("##"), text.find('\n'));
        return text.substr(0, end);
    }

    std::set<std::string> m_Shown;
};

// Quits each match of the run once its Nth shot has come to rest, through the entry the confirmed
// in-game quit box takes (the frame ends and the match returns to the front end as quit), so a
// scripted client can leave a match part-way as a person would.
class MatchQuitAfterShots {
public:
    using S = GameController::EGameControllerStates;

    explicit MatchQuitAfterShots(int shots) : m_Shots(shots) {}

    void OnSceneLoaded(const std::string& sceneName) {
        m_InGame = sceneName == Engine::d_GameSceneName;
        m_ShotsAtRest = 0;
        m_Previous = S::eStartup;
        m_QuitDone = false;
    }

    // Before the components' update: the controller's state is the one the last frame left.
    void OnFrame(World& world) {
        if (!m_InGame || m_QuitDone) {
            return;
        }
        // Looked up each frame: the controller goes with its scene.
        GameController* controller = harness::MatchSceneRoute::FindMatchController(world);
        if (controller == nullptr) {
            return;
        }
        const S state = controller->GetState();
        if (m_Previous == S::eGamePlayerPlayingBallsInMotion && state != S::eGamePlayerPlayingBallsInMotion) {
            ++m_ShotsAtRest;
        }
        m_Previous = state;
        if (m_ShotsAtRest < m_Shots) {
            return;
        }
        switch (state) {
            case S::eReturningToFrontEnd:
            case S::eReturningToFrontEndWaitingForFadeOut:
            case S::eLoadingFrontEnd:
            case S::eReturnToFrontEnd:
                m_QuitDone = true;  // the match is already on its way back
                return;
            default:
                break;
        }
        m_QuitDone = true;
        Log::Info(fmt::format("run: frame {}: the match quits after {} shot(s), as its quit box does",
                              Time::GetFrameCount(), m_ShotsAtRest));
        controller->ButtonQuitCallback("PopupButtonOK", true);
    }

private:
    int m_Shots;
    bool m_InGame = false;
    bool m_QuitDone = false;
    int m_ShotsAtRest = 0;
    S m_Previous = S::eStartup;
};

struct SceneRequest {
    int m_Frame = 0;
    std::string m_Scene;
};

std::optional<std::uint32_t> ParseUnsigned(std::string_view text) {
    return ParseUnsignedText(text);
}

// "NUM/DEN" (a denominator of 0 is a display fault the game must survive) or a whole "NUM".
std::optional<Screen::RefreshRate> ParseRefresh(const std::string& text) {
    const std::size_t slash = text.find('/');
    auto numerator = ParseUnsigned(std::string_view(text).substr(0, slash));
    auto denominator = slash == std::string::npos ? std::optional<std::uint32_t>(1)
                                                  : ParseUnsigned(std::string_view(text).substr(slash + 1));
    if (!numerator || !denominator) {
        return std::nullopt;
    }
    Screen::RefreshRate rate;
    rate.m_Numerator = *numerator;
    rate.m_Denominator = *denominator;
    return rate;
}

// "FRAME:SCENE" with a frame of at least 1.
std::optional<SceneRequest> ParseLoadAt(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 >= text.size()) {
        return std::nullopt;
    }
    auto frame = ParseUnsigned(std::string_view(text).substr(0, colon));
    if (!frame || *frame == 0 || *frame > 100000000) {
        return std::nullopt;
    }
    const std::string scene = text.substr(colon + 1);
    if (std::find(std::begin(d_RequestableScenes), std::end(d_RequestableScenes), scene) ==
        std::end(d_RequestableScenes)) {
        return std::nullopt;
    }
    return SceneRequest{static_cast<int>(*frame), scene};
}

// The smoke test's outcome in one line; 0 only for a success.
int ReportSmokeTest(bool frameCapReached) {
    const std::string& name = Engine::m_SmokeTests_SmokeTestName;
    const auto& results = Engine::SmokeTests_GetResults();
    if (results.empty()) {
        if (name.empty()) {
            Log::Error("run: no smoke test was set up");
        } else if (frameCapReached) {
            Log::Error(fmt::format("run: smoke test {}: still running at the frame cap", PrintableText::Of(name)));
        } else {
            Log::Error(fmt::format("run: smoke test {}: stopped without a result", PrintableText::Of(name)));
        }
        return 1;
    }
    const Engine::SmokeTestResult& first = results.front();
    const char* word = first.m_Result == Engine::ESmokeTests_Results::eSuccess   ? "SUCCESS"
                       : first.m_Result == Engine::ESmokeTests_Results::eFailure ? "FAILED"
                                                                                 : "ASSERT";
    Log::Info(fmt::format("run: smoke test {}: {} line {}", PrintableText::Of(name), word, first.m_LineNumber));
    return first.m_Result == Engine::ESmokeTests_Results::eSuccess ? 0 : 1;
}

int Run(const RunOptions& options) {
    Log::MarkMainThread();

    std::optional<std::pair<int, int>> screen;
    if (!options.m_Screen.empty() && !(screen = ParseSizeText(options.m_Screen))) {
        Log::Error(
            fmt::format("run: --screen '{}' is not WIDTHxHEIGHT", PrintableText::Of(options.m_Screen)));
        return 2;
    }
    std::optional<Screen::RefreshRate> refresh;
    if (!options.m_Refresh.empty() && !(refresh = ParseRefresh(options.m_Refresh))) {
        Log::Error(fmt::format("run: --refresh '{}' is not NUMERATOR/DENOMINATOR",
                               PrintableText::Of(options.m_Refresh)));
        return 2;
    }
    if (options.m_FixedStep && !(std::isfinite(*options.m_FixedStep) && *options.m_FixedStep > 0.0 &&
                                 *options.m_FixedStep <= d_MaxFixedStep)) {
        Log::Error(fmt::format("run: --fixed-step expects seconds above 0 and at most 1/3, got {}",
                               *options.m_FixedStep));
        return 2;
    }
    if (options.m_Speed && (!options.m_FixedStep || !(std::isfinite(*options.m_Speed) && *options.m_Speed > 0.0))) {
        Log::Error("run: --speed needs --fixed-step and a number above 0");
        return 2;
    }
    std::optional<NetworkReachability::EReachability> network;
    if (!ParseNetworkChoice(options.m_Network, network)) {
        Log::Error(fmt::format("run: --network must be auto, online or offline, got '{}'",
                               PrintableText::Of(options.m_Network)));
        return 2;
    }
    std::multimap<int, std::string> sceneRequests;
    for (const std::string& text : options.m_LoadAt) {
        auto request = ParseLoadAt(text);
        if (!request) {
            Log::Error(
                fmt::format("run: --load-at '{}' is not FRAME:SCENE with a frame from 1 and a scene of "
                            "FrontEnd or Game",
                            PrintableText::Of(text)));
            return 2;
        }
        if (request->m_Frame > options.m_Frames) {
            Log::Error(fmt::format("run: --load-at '{}' is after the last frame ({})",
                                   PrintableText::Of(text), options.m_Frames));
            return 2;
        }
        sceneRequests.emplace(request->m_Frame, request->m_Scene);
    }

    // A settings file asked for by name must be there; without one the game runs offline. Read before
    // the profile is opened, so a refused start leaves the profile as it was.
    std::optional<std::filesystem::path> settingsPath;
    if (!options.m_Settings.empty()) {
        settingsPath = options.m_Settings;
    }
    // A file named by the option or the environment is reported here, once, and stops the run.
    const auto located = GameSettings::Locate(settingsPath);
    const bool settingsNamed = located && located->second != GameSettings::ESource::eShipped;
    const GameSettings::LoadResult settings = GameSettings::Load(settingsPath, settingsNamed);
    if (!settings.Ok() && settingsNamed) {
        Log::Error("run: " + settings.m_Problem);
        return settings.m_Status == GameSettings::ELoadStatus::eUnreadable ? 1 : 2;
    }

    // The scene file is read and checked whole before anything runs.
    std::shared_ptr<const SceneFile> sceneFile;
    if (!options.m_Scene.empty()) {
        if (options.m_MatchView) {
            Log::Error("run: --scene and --match-view each replace the start-up scenes; give one");
            return 2;
        }
        std::string problem;
        sceneFile = SceneFileStart::Read(options.m_Scene, problem);
        if (!sceneFile) {
            // Unprintable characters made safe, the text kept whole: the file and the place in it matter.
            Log::Error("run: --scene: " + PrintableText::Of(problem, d_MaxSceneProblemBytes));
            return 2;
        }
    }

    // The input file is read and checked whole before anything runs too.
    std::unique_ptr<MatchInputFile> input;
    if (!options.m_Input.empty()) {
        MatchInputFile::Loaded loaded = MatchInputFile::Load(options.m_Input);
        if (!loaded.m_File) {
            Log::Error("run: --input: " + loaded.m_Problem);
            return loaded.m_ExitCode;
        }
        input = std::move(loaded.m_File);
        if (const auto& size = input->GetScreenSize(); size && screen && *size != *screen) {
            Log::Error(fmt::format("run: --input: the file's positions are pixels of a {}x{} screen, --screen is {}x{}",
                                   size->first, size->second, screen->first, screen->second));
            return 2;
        }
        if (!screen) {
            screen = input->GetScreenSize();
        }
    }

    std::unique_ptr<PrefStore> preferences;
    // Held until the run returns; the kernel frees it if the process dies.
    std::unique_ptr<DirectoryLock> profileLock;
    if (options.m_MemoryProfile) {
        preferences = std::make_unique<MemoryPrefStore>();  // a throw-away run leaves no file
    } else {
        ToolProfile profile = OpenToolProfile(options.m_ProfileDir);
        if (!profile.m_Store) {
            Log::Error("run: " + profile.m_Problem);
            return 1;
        }
        profileLock = std::move(profile.m_Lock);
        preferences = std::move(profile.m_Store);
    }

    if (!options.m_Window.m_Screenshot.empty() && !options.m_Window.m_Window) {
        Log::Error("run: --screenshot needs --window");
        return 2;
    }
    std::unique_ptr<WindowBackend> window;
    if (options.m_Window.m_Window) {
        std::string problem;
        WindowRunOptions windowOptions = options.m_Window;
        if (input != nullptr && input->GetScreenSize() && !windowOptions.m_Size) {
            windowOptions.m_Size = fmt::format("{}x{}", input->GetScreenSize()->first, input->GetScreenSize()->second);
        }
        window = OpenWindow(windowOptions, "run", problem);
        if (!window) {
            Log::Error(problem);
            return problem.rfind("run: --", 0) == 0 ? 2 : 1;
        }
    }

    Screen::ResetToDefaults();
    if (window) {
        window->UpdateScreen();
    } else if (screen) {
        Screen::SetResolution(screen->first, screen->second);
    }
    if (refresh) {
        Screen::SetRefreshRate(*refresh);
    }
    std::unique_ptr<Clock> clock;
    if (options.m_FixedStep) {
        clock = std::make_unique<FixedStepClock>(*options.m_FixedStep);
    } else {
        clock = std::make_unique<RealClock>();
    }

    // For this run only: a run that must reach servers on this machine whatever its routes say.
    NetworkReachability::SetOverride(network);
    if (options.m_Seed) {
        // Before the root object draws its generator's seed: the same seed and input give the same run.
        GlobalRandom::Seed(*options.m_Seed);
    }
    // The shipped atlases sit beside the shipped settings.
    ResourceFolders::Mount("Atlases", GameSettings::DefaultFile().parent_path() / "atlases");
    Engine::InstallPrefStore(std::move(preferences));
    Engine::InstallServices(std::make_unique<EngineServiceBindings>());
    GlobalsGame::InstallServices(std::make_unique<GlobalsGameServiceBindings>());
    PoolPlayer::PlayerInfo::SetNameFormatter(
        [](const std::string& name) { return Engine::FormatNameBuilderPlayerName(name); });
    int exitCode = 0;
    int frames = 0;
    double gameTime = 0.0;
    {
        // Before the runtime, which calls them until it quits.
        PopupLog popupLog;
        std::optional<SpeedLimit> speedLimit;
        if (options.m_Speed) {
            speedLimit.emplace(*options.m_Speed);
        }
        std::optional<MatchQuitAfterShots> matchQuit;
        if (options.m_QuitMatchAfterShots > 0) {
            matchQuit.emplace(options.m_QuitMatchAfterShots);
        }
        Runtime runtime(std::move(clock));
        SceneManager& scenes = runtime.GetSceneManager();
        EngineServiceBindings::RegisterGameScenes(scenes);
        scenes.AddSceneLoadedCallback([&matchQuit](Scene& scene, SceneManager::ELoadMode) {
            Log::Info(
                fmt::format("run: frame {}: scene \"{}\" loaded", Time::GetFrameCount(), scene.GetName()));
            if (matchQuit) {
                matchQuit->OnSceneLoaded(scene.GetName());
            }
        });
        // Input first in every frame: queued device events reach the touch screen and joypads before the
        // root object's service step reads them. The TV remote's layout must be known before any input.
        AftvRemoteDevice::Initialize();
        if (input != nullptr) {
            // The file's devices come first, so they keep the ids its lines name.
            input->Start();
            runtime.AddHook(Runtime::EHook::eInput, [&input] { input->Feed(Time::GetFrameCount()); });
        }
        if (window) {
            // The window's events become queued input before the input system reads the queue.
            window->Attach(runtime);
            RequestWindowScreenshot(*window, options.m_Window, options.m_Frames);
            DressVenuesAsTheyLoad(runtime);
        }
        runtime.AddHook(Runtime::EHook::eInput, [] { InputSystem::Update(); });
        Engine::AttachFrameLoop(runtime);
        // A frame that does not return in time is reported to the engine object's ANRHandler.
        FrameWatchdog watchdog(runtime, ANRHandler::SceneReport(runtime.GetWorld()));
        AnimationSystem::Attach(runtime);
        // Particles age and emit in the animation step, so the window shows them moving.
        ParticleSystem::Attach(runtime);
        if (options.m_LogPopups) {
            runtime.AddHook(Runtime::EHook::eAnimation, [&popupLog] { popupLog.OnFrame(); });
        }
        if (speedLimit) {
            runtime.AddHook(Runtime::EHook::eDraw, [&speedLimit] { speedLimit->OnFrameEnd(); });
        }
        if (matchQuit) {
            runtime.AddHook(Runtime::EHook::eBeforeUpdate,
                            [&matchQuit, &runtime] { matchQuit->OnFrame(runtime.GetWorld()); });
        }
        runtime.AddHook(Runtime::EHook::eBeforeUpdate, [&sceneRequests] {
            auto [first, last] = sceneRequests.equal_range(Time::GetFrameCount());
            for (auto it = first; it != last; ++it) {
                if (Engine* engine = SceneInitOnLoad::GetGameEngine()) {
                    Log::Info(fmt::format("run: frame {}: scene \"{}\" requested", it->first, it->second));
                    engine->Scene_Load(it->second);
                } else {
                    Log::Warning(fmt::format("run: frame {}: no root object yet, scene \"{}\" not requested",
                                             it->first, it->second));
                }
            }
        });
        // The match view stands in for the start-up scenes: the racked table broken at frame 1.
        MatchView matchView;
        if (options.m_MatchView) {
            std::string problem;
            if (!matchView.Build(runtime.GetWorld(), Stadium::ShippedVenueDataFolder(), problem)) {
                Log::Error("run: the match view cannot be built: " + problem);
                return 1;
            }
            runtime.AddHook(Runtime::EHook::eBeforeUpdate, [&matchView] {
                if (Time::GetFrameCount() == 1) {
                    matchView.Break();
                }
                matchView.Tick(static_cast<float>(Time::GetDeltaTime()));
            });
        } else if (sceneFile) {
            std::string problem;
            if (!SceneFileStart::Register(scenes, sceneFile, problem)) {
                Log::Error("run: --scene: " + PrintableText::Of(problem, d_MaxSceneProblemBytes));
                return 2;
            }
            scenes.LoadScene(sceneFile->GetName());
        } else {
            scenes.LoadScene(0);
        }

        // The run lasts at least to the input file's last frame.
        const int frameCap =
            input != nullptr ? std::max(options.m_Frames, input->GetLastFrame()) : options.m_Frames;
        if (options.m_UntilTestEnds) {
            // One frame at a time, to stop at the frame that wrote the smoke test's first result.
            while (frames < frameCap && Engine::SmokeTests_GetResults().empty() && runtime.RunFrames(1) == 1) {
                ++frames;
            }
            // The screenshot was asked for at the cap's frame, which a test that ended sooner never
            // reaches: the next frame shows where it ended.
            if (window && frames < frameCap && !options.m_Window.m_Screenshot.empty()) {
                RequestWindowScreenshot(*window, options.m_Window, Time::GetFrameCount() + 1);
                frames += runtime.RunFrames(1);
            }
        } else {
            frames = runtime.RunFrames(frameCap);
        }
        gameTime = Time::GetTimeAsDouble();
        if (options.m_UntilTestEnds) {
            exitCode = ReportSmokeTest(frames >= frameCap);
        }
        Log::Info(fmt::format("run: target frame rate {}", Screen::GetTargetFrameRate()));
        Log::Info(fmt::format("run: root object created {} time(s)", Engine::GetCreationCount()));
        for (const std::string& problem : Engine::GetCreationProblems()) {
            Log::Error("run: root object creation: " + problem);
            exitCode = 1;
        }
        if (input != nullptr) {
            if (const std::uint64_t rejected = input->GetRejectedEventCount(); rejected > 0) {
                Log::Warning(fmt::format("run: the input system refused {} event(s) (last: {})", rejected,
                                         InputSystem::GetLastRejection()));
            }
            input->Stop();
        }
        if (window && !FinishWindowRun(*window, options.m_Window, "run")) {
            exitCode = 1;
        }
        runtime.Quit();
        if (window) {
            window->Detach();
        }
    }
    PoolPlayer::PlayerInfo::SetNameFormatter(nullptr);
    GlobalsGame::InstallServices(nullptr);
    Engine::InstallServices(nullptr);
    Engine::InstallPrefStore(nullptr);
    NetworkReachability::SetOverride(std::nullopt);
    Log::Info(fmt::format("run: {} frames, {:.3f} s game time", frames, gameTime));
    return exitCode;
}

}  // namespace

std::function<int()> SetUpRun(CLI::App& app) {
    auto options = std::make_shared<RunOptions>();
    CLI::App* command = app.add_subcommand("run", "Start the game headless and run the frame loop");
    command->add_option("--frames", options->m_Frames, "Number of frames to run")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()))
        ->capture_default_str();
    command->add_option("--fixed-step", options->m_FixedStep,
                        "Seconds per frame on a fixed-step clock, above 0 and at most 1/3 (default: the real "
                        "clock)");
    command->add_option("--speed", options->m_Speed,
                        "K: with --fixed-step, hold the game time to at most K times real time (default: frames "
                        "back to back)");
    AddProfileDirOption(*command, options->m_ProfileDir,
                        "Directory for the profile, documents and cache (created if missing)");
    command->add_flag("--memory-profile", options->m_MemoryProfile,
                      "Keep the profile in memory for this run only; no file is read or written");
    command->add_option("--screen", options->m_Screen,
                        "Screen size in pixels, WIDTHxHEIGHT (default 1920x1080)");
    command->add_option("--refresh", options->m_Refresh,
                        "Display refresh rate as NUMERATOR/DENOMINATOR, e.g. 60000/1001 (default 60/1)");
    command->add_option("--load-at", options->m_LoadAt,
                        "FRAME:SCENE: ask the root object for a scene change at that frame (repeatable)");
    command->add_option("--settings", options->m_Settings,
                        "Settings file (default: $ZANTHPOOL_SETTINGS, else the shipped data/settings.json)");
    AddWindowOptions(*command, options->m_Window);
    command->add_flag("--match-view", options->m_MatchView,
                      "Instead of the start-up scenes, the match view: the racked table, broken at frame 1");
    command->add_option("--scene", options->m_Scene,
                        "Instead of the start-up scenes, the scene file FILE (data/scenes/*.scene.json); the root "
                        "object still comes up");
    command->add_option(
        "--input", options->m_Input,
        "FILE: a timed file of real input events fed through the event queue at their frames, headless or "
        "with --window: the device lines of `zanthpool input-replay --help` (touch, mouse, keyboard, gamepad, "
        "joystick, remote, native; positions in pixels of the screen \"0 run screen W H\" names, else of the "
        "run's screen); its own scene and run settings are refused, and the run lasts at least to its last "
        "frame");
    command->add_option("--seed", options->m_Seed,
                        "Seed of the random source (default: a fresh one), so that a run with the same input "
                        "file and a fixed step plays the same matches");
    command->add_option("--network", options->m_Network, d_NetworkChoiceHelp)->capture_default_str();
    command->add_option("--quit-match-after-shots", options->m_QuitMatchAfterShots,
                        "N: once N shots of a match have come to rest, the match quits as its confirmed quit "
                        "box makes it (back to the front end as quit); logs \"run: frame F: the match quits "
                        "after N shot(s), as its quit box does\"")
        ->check(CLI::Range(1, 100000));
    command->add_flag("--log-popups", options->m_LogPopups,
                      "Log each message box as it comes on screen: \"run: frame F: pop-up \\\"FIRST LINE\\\"\"");
    command->add_flag("--until-test-ends", options->m_UntilTestEnds,
                      "End the run once the smoke test (DIR/documents/SmokeTests/SmokeTest_Active.txt under "
                      "--profile-dir) has a result, or at the --frames cap; log \"run: smoke test NAME: "
                      "SUCCESS|FAILED|ASSERT line N\" (or that it was still running) and exit with 0 only for "
                      "a success");
    return [options] { return Run(*options); };
}

}  // namespace zp::tool
