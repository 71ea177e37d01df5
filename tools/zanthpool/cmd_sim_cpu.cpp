// `zanthpool sim cpu`: the computer opponent's search on a layout. A headless game scene (venue and
// match controller, no display) is built for two computer seats of the given rank; when the first
// visit reaches the table its balls are replaced by the layout and the shot is set up again, so
// the search runs in the controller a display frame at a time. Prints one JSON line per candidate
// tried, the chosen shot, then the referee's judgement and the rest positions of the real shot.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BallLayoutFile.h"
#include "Commands.h"
#include "JsonLine.h"
#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "cmd_sim_shot_judge.h"
#include "match/GameController.h"
#include "match/GameStartInfo.h"
#include "platform/codec/NumberText.h"
#include "platform/log/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/World.h"
#include "platform/time/FixedStepClock.h"
#include "presentation/venue/Stadium.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/BallNames.h"

namespace zp::tool {

namespace {

using S = GameController::EGameControllerStates;
// Plays one computer visit inside a real game scene and reports it as the controller goes through
// it. RunCpu checks the options and hands them to a CpuSearchDriver, whose Run builds the scene
// and steps it frame by frame. Three events carry it forward: the first tryout state triggers
// PlaceLayout, the balls being set in motion triggers OnChosen, and a judgement after that
// triggers PrintResult. The flags m_LayoutPlaced and m_Chosen keep these in order, so that what
// happens before the layout is in place is not reported.
constexpr double d_FrameSeconds = 1.0 / 60.0;
// A bound on the loop in Run, so that a search or shot that does not end cannot hang the command.
// At 60 frames a second, 200000 frames are about 3333 seconds of game time, some 55 minutes.
constexpr int d_MaxFrames = 200000;

struct Options {
    std::string layout;
    std::string game;
    int rank = -1;
    std::uint32_t seed = 1;
    std::string group = "open";
    bool breakShot = false;
};

const char* ModeName(GameAI::EShotSelectAITypes mode) {
    // The names are looked up by the enum's numeric value, so their order has to follow
    // EShotSelectAITypes: value 4 gives eSafety. A value past the end gives eInactive, and so does
    // a negative one, which becomes a very large index in the conversion to size_t.
    constexpr const char* d_Names[] = {"eInactive",
                                       "ePotAndPosition",
                                       "eBattlePotToSafety",
                                       "eEscapeFromSnooker",
                                       "eSafety",
                                       "eSafetyRestarted",
                                       "eLag",
                                       "eBreak"};
    const auto index = static_cast<std::size_t>(mode);
    return index < std::size(d_Names) ? d_Names[index] : "eInactive";
}

// Meant for a single Run: the flags and the candidate count are not reset, and m_Controller points
// into a world that ends with that call.
class CpuSearchDriver {
public:
    CpuSearchDriver(const Options& options, GameAI::EGameTypes game, std::vector<BallSpec> layout,
                    Referee::EBallGroups group)
        : m_Options(options), m_Game(game), m_Layout(std::move(layout)), m_Group(group) {}

    int Run() {
        // The start record is stored in Engine's class state, so the state is cleared before
        // StoreInEngine and not after it. The second reset at the end of Run keeps this match from
        // leaking into later users of the same process.
        Engine::ResetClassState();
        // The generator takes two seed words, and the second is derived from the first in unsigned
        // arithmetic that wraps at 32 bits. Seed 1 gives 1 and 2654435762; seed 2 gives 2 and
        // 1013904227. The same option value therefore gives the same pair each time.
        const RandomSimple::RandomSimpleSeed seed(m_Options.seed, m_Options.seed * 2654435761u + 1u);
        if (!StartInfo(seed).StoreInEngine()) {
            return Fail("the start record could not be stored");
        }
        Runtime runtime(std::make_unique<FixedStepClock>(d_FrameSeconds));
        // Frames follow each other without waiting for real time, while the fixed-step clock still
        // advances the game by one sixtieth of a second in each.
        runtime.SetPacing(false);
        runtime.AddHook(Runtime::EHook::eBeforeUpdate, [] { Engine::RefreshUpdateStartTimes(); });
        runtime.RunFrame();
        World& world = runtime.GetWorld();
        // The pool is created first because the stadium is handed its address.
        ObjectPool& pool = world.CreateObject("SceneObjectPool").AddComponent<ObjectPool>();
        world.CreateObject(GameController::d_StadiumObjectName).AddComponent<Stadium>().SetObjectPool(&pool);
        m_Controller = &world.CreateObject("GameController").AddComponent<GameController>();
        runtime.RunFrame();
        m_Controller->SetAIRandomSeed(seed);
        m_Controller->SetTryoutListener([this](const GameController::TryoutRecord& r) { OnCandidate(r); });
        m_Controller->SetStateChangeListener([this](S, S to) {
            // The balls may also be set in motion before the layout is placed, and later visits
            // would bring the state up again, so just the first such change after PlaceLayout
            // counts as the chosen shot.
            if (to == S::eGamePlayerPlayingBallsInMotion && m_LayoutPlaced && !m_Chosen) {
                OnChosen();
            }
        });
        int exitCode = 1;
        for (int frame = 0; frame < d_MaxFrames; ++frame) {
            runtime.RunFrame();
            // The first tryout state shows that the controller has brought a computer seat to the
            // table, so its container and referee are ready to be rearranged. PlaceLayout sets its
            // flag at once, so this branch is taken a single time.
            if (!m_LayoutPlaced && m_Controller->GetState() == S::eGame_AITryout_PlayerPlaying) {
                if (!PlaceLayout()) {
                    break;
                }
            }
            // The judgement is looked at after the shot has been chosen, so one that was made
            // earlier cannot end the run.
            if (m_Chosen && m_Controller->GetLastJudgement()) {
                PrintResult();
                exitCode = 0;
                break;
            }
        }
        // Both listeners capture this driver, so they are removed before the runtime shuts down
        // and could call them again.
        m_Controller->SetTryoutListener(nullptr);
        m_Controller->SetStateChangeListener(nullptr);
        // PlaceLayout reports its own problem and leaves it in m_Problem. The general message is
        // for a loop that simply ran out of frames, and would be a misleading second error
        // otherwise.
        if (exitCode != 0 && m_Problem.empty()) {
            Fail("the computer's shot did not come to rest");
        }
        runtime.Quit();
        Engine::ResetClassState();
        return exitCode;
    }

private:
    GlobalsGame::GameStartInfo StartInfo(const RandomSimple::RandomSimpleSeed& seed) const {
        using Side = PoolPlayer::PlayerInfo::EBreakingSide;
        // Both seats are computers of the same rank, so the search has the requested strength
        // whichever of them comes to the table first.
        const auto seat = [this](const char* name, int index) {
            return PoolPlayer::PlayerInfo(name, index, m_Options.rank, PoolPlayer::EPlayerTypes::eCPU, false,
                                          false, GameAI::GetCPUOpponentBreakStrengthFrac(m_Options.rank),
                                          false, Side::Right,
                                          GameAI::GetCPUOpponentAbilityInfo(m_Options.rank));
        };
        GameController::MatchInfo match(GameController::EMatchModes::eSinglePlayerAgainstCPU, m_Game, "Sim",
                                        "PreGermany", 1, false, false, true, false, 0, std::nullopt);
        return GlobalsGame::GameStartInfo(std::move(match), seat("CPU", 0), seat("CPU 2", 1), {}, seed);
    }

    // Replaces the rack by the layout and sets the shot up again, which starts the search.
    bool PlaceLayout() {
        // Set before anything else, so that candidates the listener receives while SetupNextShot
        // is running are already printed and counted.
        m_LayoutPlaced = true;
        BallContainer& container = *m_Controller->GetBallContainer();
        const int cue = container.GetBallHandleFromName(BallNames::d_CueBallName);
        const float ballY = container.GetBallPosition(cue).y;
        // The whole rack is taken out of play first, so the balls the layout does not name stay
        // off the table. The height is read from the cue ball before that, while it still stands
        // where the game put it.
        for (int handle = 0; handle < container.GetNumBallsInContainer(); ++handle) {
            container.SetBallInPlay(handle, false, true);
        }
        for (const BallSpec& spec : m_Layout) {
            const int handle = container.GetBallHandleFromName(spec.name);
            // A ball can be valid in a layout file and still be absent from this game, such as
            // FifteenBall in 9Ball. That is known only once the rack exists, so it ends the run
            // with code 1 and not with the code 2 of a bad argument.
            if (handle < 0) {
                Fail("the rack of this game has no " + spec.name);
                return false;
            }
            container.SnapBallToPosition(handle, Vector3(spec.x, ballY, spec.z));
            container.SetBallInPlay(handle, true, true);
        }
        // The visit began as the frame's break; the referee starts it again as this shot.
        m_Controller->GetReferee().PlayerToTheTable(m_Controller->GetPlayerIndexCurrent(),
                                                    m_Options.breakShot);
        m_Controller->GetReferee().SetBallGroups(
            m_Group, m_Group == Referee::EBallGroups::eSpots     ? Referee::EBallGroups::eStripes
                     : m_Group == Referee::EBallGroups::eStripes ? Referee::EBallGroups::eSpots
                                                                 : Referee::EBallGroups::eOpenTable);
        // The break flag and ball in hand are settled before SetupNextShot, because that call
        // starts the search from the state it finds.
        m_Controller->SetBreakShotFlag(m_Options.breakShot);
        m_Controller->SetBallInHandActive(false);
        m_Controller->SetupNextShot();
        return true;
    }

    void OnCandidate(const GameController::TryoutRecord& r) {
        // The controller may already have tried shots on its own rack; these are dropped without
        // using up an index.
        if (!m_LayoutPlaced) {
            return;
        }
        JsonLine::Print({{"candidate",
                          {{"index", m_NumCandidates++},
                           {"mode", ModeName(r.m_Mode)},
                           {"ball", r.m_ObjectBallNumber},
                           {"pocket", GameAI::GetPocketName(r.m_Pocket)},
                           {"aim", {{"x", r.m_AimPoint.x}, {"z", r.m_AimPoint.z}}},
                           {"spin", {{"x", r.m_TipX}, {"y", r.m_TipY}}},
                           {"power", r.m_Power},
                           {"judgement", SimShotJudge::JudgementName(r.m_Judgement)},
                           {"score", r.m_Score}}}});
    }

    void OnChosen() {
        // The count is final here. Candidates are numbered from 0, so after indices 0, 1 and 2 the
        // chosen line reports 3 candidates.
        m_Chosen = true;
        GameAI& ai = *m_Controller->GetGameAI();
        const Vector3& aim = m_Controller->GetAimPoint();
        JsonLine::Print(
            {{"chosen",
              {{"mode", ModeName(ai.ShotSelectAI_GetMode_LastShot())},
               {"candidates", m_NumCandidates},
               {"aim", {{"x", aim.x}, {"z", aim.z}}},
               {"spin",
                {{"x", m_Controller->GetHitCueballXFrac()}, {"y", m_Controller->GetHitCueballYFrac()}}},
               {"power", m_Controller->GetHitCueballPowerFrac()}}}});
    }

    // Run calls this once GetLastJudgement holds a value, which the dereference below requires.
    void PrintResult() {
        JsonLine::Print({{"judgement", SimShotJudge::JudgementName(*m_Controller->GetLastJudgement())}});
        const BallContainer& container = *m_Controller->GetBallContainer();
        Json rest = Json::array();
        // The balls are listed in layout order and the rest of the rack is left out. A potted ball
        // is still listed, with in_play false and the position the container holds for it.
        for (const BallSpec& spec : m_Layout) {
            const int handle = container.GetBallHandleFromName(spec.name);
            const Vector3 p = container.GetBallPosition(handle);
            rest.push_back(
                {{"ball", spec.name}, {"in_play", container.IsBallInPlay(handle)}, {"x", p.x}, {"z", p.z}});
        }
        JsonLine::Print({{"rest", rest}});
    }

    // Returning the exit code lets a caller report and leave in one statement, and the stored text
    // tells Run that a message has already been printed.
    int Fail(std::string problem) {
        m_Problem = std::move(problem);
        std::cerr << "zanthpool sim cpu: " << m_Problem << "\n";
        return 1;
    }

    Options m_Options;
    GameAI::EGameTypes m_Game;
    std::vector<BallSpec> m_Layout;
    Referee::EBallGroups m_Group;
    // Not owned: the world inside Run holds the controller, and the pointer is null until Run has
    // created it.
    GameController* m_Controller = nullptr;
    bool m_LayoutPlaced = false;
    bool m_Chosen = false;
    int m_NumCandidates = 0;
    std::string m_Problem;
};

int RunCpu(const Options& options) {
    Log::MarkMainThread();
    const std::optional<GameAI::EGameTypes> game = SimShotJudge::GameTypeFromString(options.game);
    if (!game) {
        throw ArgumentError("--game expects 8Ball, 8BallUPA, Battle, 9Ball or 10Ball, got \"" + options.game +
                            "\"");
    }
    if (options.rank < 0 || options.rank > 9) {
        throw ArgumentError("--rank expects 0 to 9");
    }
    Referee::EBallGroups group = Referee::EBallGroups::eOpenTable;
    if (options.group == "spots") {
        group = Referee::EBallGroups::eSpots;
    } else if (options.group == "stripes") {
        group = Referee::EBallGroups::eStripes;
    } else if (options.group != "open") {
        throw ArgumentError("--group expects spots, stripes or open, got \"" + options.group + "\"");
    }
    // The file is read after the cheaper option checks, and its names are checked before the scene
    // is built, so a bad layout costs no game start.
    std::vector<BallSpec> layout = ReadBallLayout(options.layout);
    bool haveCue = false;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        haveCue = haveCue || layout[i].name == BallNames::d_CueBallName;
        for (std::size_t j = 0; j < i; ++j) {
            if (layout[i].name == layout[j].name) {
                throw ArgumentError("--layout: " + layout[i].name + " is given twice");
            }
        }
    }
    if (!haveCue) {
        throw ArgumentError("the layout needs a CueBall");
    }
    CpuSearchDriver driver(options, *game, std::move(layout), group);
    return driver.Run();
}

}  // namespace

std::function<int()> SetUpSimCpu(CLI::App& sim) {
    auto options = std::make_shared<Options>();
    CLI::App* cpu = sim.add_subcommand(
        "cpu", "Run the computer's shot search on a layout: each candidate, the chosen shot and its result");
    cpu->add_option("--layout", options->layout,
                    "Layout file: one NAME:X:Z a line, # to the end of a line is a comment")
        ->required();
    cpu->add_option("--game", options->game, "8Ball, 8BallUPA, Battle, 9Ball or 10Ball")->required();
    cpu->add_option("--rank", options->rank, "Rank 0 to 9 of the computer seat")->required();
    cpu->add_option("--seed", options->seed, "Seed of the match's generators (default 1)");
    cpu->add_option("--group", options->group, "The seat's 8-ball group: spots, stripes or open (default)");
    cpu->add_flag("--break", options->breakShot, "Play the layout as a break");
    // Bad arguments give 2 here, while a run that starts and then fails returns 1 from the driver,
    // so a script can tell the two apart.
    return [options]() {
        try {
            return RunCpu(*options);
        } catch (const ArgumentError& error) {
            std::cerr << "zanthpool sim cpu: " << error.Message() << "\n";
            return 2;
        }
    };
}

}  // namespace zp::tool
