// `zanthpool sim aim`: reads a layout of balls at rest on the standard table and prints, as one JSON
// line, how the computer opponent's geometry rates it for one seat: each legal ball's best pocket,
// verdict and difficulty, then the ball it would play next and how much the cue ball's position is
// disliked for it. Nothing moves; the balls live in a real ball container.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "BallLayoutFile.h"
#include "Commands.h"
#include "cmd_sim_shot_judge.h"
#include "JsonLine.h"
#include "platform/math/Matrix4x4.h"
#include "simulation/ai/GameAI.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/BallNames.h"
#include "simulation/physics/HeadlessBall.h"
#include "simulation/physics/Table.h"
#include "simulation/rules/Referee.h"
#include "simulation/rules/RefereeBallContainerView.h"
#include "simulation/seats/PoolPlayer.h"

namespace zp::tool {

namespace {

// Turns the command's options into a table state and asks GameAI about it without running a
// physics tick. RunAim merges the layout with the --ball entries, checks the options, then builds
// the container and the referee before the AI, which is constructed from both. Container handles
// double as indices into the list of ball views, which is how names get back into the output. A
// bad option travels as an ArgumentError to the lambda in SetUpSimAim, which prints it and returns
// exit code 2.
constexpr float d_BallHeight = 2.71975f;
// The rank starts at -1, outside the accepted 0 to 9, so a rank that was not filled in fails
// RunAim's check instead of passing as a real one. An empty layout means that the balls come from
// --ball alone.
struct Options {
    std::string layout;
    std::vector<std::string> balls;
    std::string game;
    std::string seat;
    int rank = -1;
    std::string group = "open";
    bool breakShot = false;
};

// The returned names are part of the JSON output, so renaming one changes what readers of that
// output have to match. A verdict without a case here comes out as eNotSet, the same text RunAim
// writes for a ball without a pocket.
const char* VerdictName(GameAI::EAutoAimTypes verdict) {
    switch (verdict) {
        case GameAI::EAutoAimTypes::eSuccess:
            return "eSuccess";
        case GameAI::EAutoAimTypes::eSuccessWithAimingErrorForAI:
            return "eSuccessWithAimingErrorForAI";
        case GameAI::EAutoAimTypes::eSuccessRequiresChalk:
            return "eSuccessRequiresChalk";
        case GameAI::EAutoAimTypes::eSuccessButTooHard:
            return "eSuccessButTooHard";
        case GameAI::EAutoAimTypes::eJawSnookeredOnObjectBall:
            return "eJawSnookeredOnObjectBall";
        case GameAI::EAutoAimTypes::eFullBallSnookerOnObjectBall:
            return "eFullBallSnookerOnObjectBall";
        case GameAI::EAutoAimTypes::eBallBetweenCueballAndObjectBall:
            return "eBallBetweenCueballAndObjectBall";
        case GameAI::EAutoAimTypes::eBallBetweenObjectBallAndPocket:
            return "eBallBetweenObjectBallAndPocket";
        case GameAI::EAutoAimTypes::eBallBetweenBoth:
            return "eBallBetweenBoth";
        case GameAI::EAutoAimTypes::eMissingObjectBall:
            return "eMissingObjectBall";
        case GameAI::EAutoAimTypes::eTooCloseToBallToHitAimPoint:
            return "eTooCloseToBallToHitAimPoint";
        case GameAI::EAutoAimTypes::eCantGetToAimPointDueToCushion:
            return "eCantGetToAimPointDueToCushion";
        case GameAI::EAutoAimTypes::eIllegalBallToAimAt:
            return "eIllegalBallToAimAt";
        default:
            return "eNotSet";
    }
}

int RunAim(const Options& options) {
    // The layout, then --ball entries: a name already placed is moved.
    std::vector<BallSpec> specs;
    if (!options.layout.empty()) {
        specs = ReadBallLayout(options.layout);
        for (std::size_t i = 0; i < specs.size(); ++i) {
            // Each entry is compared with the ones before it, so the error is raised at the second
            // of two equal names. This check runs before the --ball entries are merged, because
            // repeating a name there is allowed.
            for (std::size_t j = 0; j < i; ++j) {
                if (specs[i].name == specs[j].name) {
                    throw ArgumentError("--layout: " + specs[i].name + " is given twice");
                }
            }
        }
    }
    for (const std::string& text : options.balls) {
        const BallSpec spec = ParseBallSpec("--ball", text);
        bool moved = false;
        // An existing entry is overwritten in its place, so moving a ball does not change its
        // handle. With CueBall:0:-2 in the layout and --ball CueBall:1:-2, one CueBall remains, at
        // x 1. If --ball gives the same name twice, the later one wins.
        for (BallSpec& existing : specs) {
            if (existing.name == spec.name) {
                existing = spec;
                moved = true;
            }
        }
        if (!moved) {
            specs.push_back(spec);
        }
    }
    bool haveCue = false;
    for (const BallSpec& spec : specs) {
        haveCue = haveCue || spec.name == BallNames::d_CueBallName;
    }
    // Tested after the merge, so the cue ball may come from either source. The ratings further
    // down look up its handle without another check and depend on this one.
    if (!haveCue) {
        throw ArgumentError("the layout needs a CueBall (--layout FILE or --ball CueBall:X:Z)");
    }
    const std::optional<GameAI::EGameTypes> game = SimShotJudge::GameTypeFromString(options.game);
    if (!game) {
        throw ArgumentError("--game expects 8Ball, 8BallUPA, Battle, 9Ball or 10Ball, got \"" + options.game +
                            "\"");
    }
    if (options.seat != "cpu" && options.seat != "human") {
        throw ArgumentError("--seat expects cpu or human, got \"" + options.seat + "\"");
    }
    // This has to come before the seat is built, because the rank is passed to GameAI's tables of
    // break strength and abilities.
    if (options.rank < 0 || options.rank > 9) {
        throw ArgumentError("--rank expects a whole number from 0 to 9");
    }
    // The referee is told both players' groups, so the opponent's is derived here: spots for this
    // seat means stripes for the other. On an open table both stay eOpenTable.
    Referee::EBallGroups group = Referee::EBallGroups::eOpenTable;
    Referee::EBallGroups otherGroup = Referee::EBallGroups::eOpenTable;
    if (options.group == "spots") {
        group = Referee::EBallGroups::eSpots;
        otherGroup = Referee::EBallGroups::eStripes;
    } else if (options.group == "stripes") {
        group = Referee::EBallGroups::eStripes;
        otherGroup = Referee::EBallGroups::eSpots;
    } else if (options.group != "open") {
        throw ArgumentError("--group expects spots, stripes or open, got \"" + options.group + "\"");
    }

    // The balls in a real container, at rest and in play, in layout order.
    const Table table(Vector3(0.0f, 2.626f, 0.0f), 4.5f, 9.0f);
    CheckPlacement(table, specs);
    std::vector<std::unique_ptr<HeadlessBall>> views;
    BallContainer container;
    for (const BallSpec& spec : specs) {
        // The container is handed a raw pointer to the view, so the view is held by a unique_ptr:
        // the vector may reallocate as it grows, but the ball itself stays where it is. The views
        // are also declared before the container and so outlive it. Pushing one view per AddBall
        // keeps the view's index equal to the ball's handle, which the name lookups below need.
        views.push_back(std::make_unique<HeadlessBall>(spec.name));
        const int handle = container.AddBall(
            views.back().get(), Vector3(spec.x, d_BallHeight, spec.z), Matrix4x4::Identity(), table,
            [](const std::string&, const Vector3&, ZanthCollisionPool::SurfaceTypes, float,
               const BallPhysics::CushionCollisionInfo&) {},
            [](const std::string&, const Vector3&, const Vector3&) {},
            [](const std::string&, const Vector3&, float, bool) {});
        // A negative handle means that the container took no ball. Going on would leave views and
        // handles out of step, so the run ends here as an argument error.
        if (handle < 0) {
            throw ArgumentError("too many balls: a table holds at most 16");
        }
        container.SetBallInPlay(handle, true, false);
    }

    RefereeBallContainerView refereeBalls(container, table);
    Referee referee;
    referee.InitOnLevelLoad(&refereeBalls, false, true);
    referee.StartOfFrame(*game);
    // Player 0 is the index the seat's PlayerInfo is given below, so the player at the table and
    // the seat being rated are the same one. The break flag is passed here and again to
    // CalcNextBall, and the two must agree.
    referee.PlayerToTheTable(0, options.breakShot);
    referee.SetBallGroups(group, otherGroup);
    GameAI ai(container, table, referee, *game);

    const bool cpu = options.seat == "cpu";
    const PoolPlayer::PlayerInfo::EBreakingSide side = PoolPlayer::PlayerInfo::EBreakingSide::Left;
    // The break strength and the abilities are derived from the rank for a human seat as well; the
    // seat option changes just the name and the player type.
    PoolPlayer::PlayerInfo info(cpu ? "Computer" : "Player", 0, options.rank,
                                cpu ? PoolPlayer::EPlayerTypes::eCPU : PoolPlayer::EPlayerTypes::eHuman,
                                false, false, GameAI::GetCPUOpponentBreakStrengthFrac(options.rank), false,
                                side, GameAI::GetCPUOpponentAbilityInfo(options.rank));
    PoolPlayer seat(nullptr, {}, {});
    seat.InitOnLevelLoad(info);

    const int cue = container.GetBallHandleFromName(BallNames::d_CueBallName);
    Json balls = Json::array();
    std::vector<LineCollisionInfo> infos;
    // Walking the ball numbers instead of the handles lists the balls in ascending number,
    // whatever order the layout has. Starting at 1 leaves out the cue ball.
    for (int number = 1; number <= 15; ++number) {
        const int handle = container.GetBallHandleFromNumber(number);
        if (handle < 0 || !container.IsBallInPlay(handle) ||
            !ai.CheckIfLegalBallToHit(number, seat.Index())) {
            continue;
        }
        const GameAI::EPockets pocket = ai.GetBestPocketForPot(cue, handle, seat);
        Json ball = {{"ball", container.GetBallNameFromBallNumber(number)},
                     {"number", number},
                     {"pocket", GameAI::GetPocketName(pocket)}};
        // Without a pocket there is nothing to rate, so the difficulty is null and the entry has
        // no in_the_way key. A reader of the output has to allow for that key being absent.
        if (pocket == GameAI::EPockets::eNoPocket) {
            ball["verdict"] = "eNotSet";
            ball["difficulty"] = nullptr;
            balls.push_back(ball);
            continue;
        }
        float difficulty = 0.0f;
        const GameAI::EAutoAimTypes verdict =
            ai.GetPocketDifficultyFracForBall(cue, handle, pocket, seat, difficulty, infos);
        ball["verdict"] = VerdictName(verdict);
        ball["difficulty"] = difficulty;
        Json inTheWay = Json::array();
        for (const LineCollisionInfo& info : infos) {
            // The collision info carries a handle, which indexes views directly; with the layout
            // CueBall, OneBall, TwoBall, handle 2 gives TwoBall.
            inTheWay.push_back(views[static_cast<std::size_t>(info.GetBallHandle())]->GetName());
        }
        ball["in_the_way"] = inTheWay;
        balls.push_back(ball);
    }
    const int next = ai.CalcNextBall(cue, options.breakShot, seat);
    Json nextBall = {{"ball", nullptr}, {"handle", next}, {"dislike", nullptr}};
    // A negative result means that no ball was chosen. The ball and the dislike then stay null,
    // while the handle is printed as returned; the command still ends with 0, since that is an
    // answer and not a failure.
    if (next >= 0) {
        nextBall["ball"] = views[static_cast<std::size_t>(next)]->GetName();
        nextBall["dislike"] = ai.RatePositionDislikeForBall(cue, next, seat);
    }
    JsonLine::Print({{"game", options.game},
                     {"seat", options.seat},
                     {"rank", options.rank},
                     {"group", options.group},
                     {"balls", balls},
                     {"next", nextBall}});
    return 0;
}

}  // namespace

std::function<int()> SetUpSimAim(CLI::App& sim) {
    // The parser writes into these options after this function has returned, so they live on the
    // heap and the returned lambda shares their ownership.
    auto options = std::make_shared<Options>();
    CLI::App* aim = sim.add_subcommand("aim",
                                       "Rate a layout for one seat: each legal ball's best pocket, verdict "
                                       "and difficulty, and the next ball");
    aim->add_option("--layout", options->layout,
                    "Layout file: one NAME:X:Z a line, # to the end of a line is a comment");
    aim->add_option("--ball", options->balls, "Place or move a ball NAME:X:Z after the layout; repeatable");
    aim->add_option("--game", options->game, "8Ball, 8BallUPA, Battle, 9Ball or 10Ball")->required();
    aim->add_option("--seat", options->seat, "cpu or human")->required();
    aim->add_option("--rank", options->rank, "Rank 0 to 9 (a computer's abilities come from it)")->required();
    aim->add_option("--group", options->group, "The seat's 8-ball group: spots, stripes or open (default)");
    aim->add_flag("--break", options->breakShot, "Choose the next ball as for the break");
    return [options]() {
        try {
            return RunAim(*options);
        } catch (const ArgumentError& error) {
            std::cerr << "zanthpool sim aim: " << error.Message() << "\n";
            return 2;
        }
    };
}

}  // namespace zp::tool
