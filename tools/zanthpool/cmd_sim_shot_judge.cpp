/*
 * Puts a pool referee behind a simulated shot and turns its decision into summary fields. Create
 * turns the parsed options into a judge; OnRunStart then points the referee at a view of the run's
 * container and opens a fresh frame. During the ticks the contact callbacks pass through m_Adapter
 * into m_Referee, which gathers the state the decision rests on. OnRunEnd copies that decision
 * into m_Verdict and detaches the referee from the container. AddToSummary reads the copy alone,
 * so it works after the run's world is gone, and with several runs it reports the last.
 */
#include "cmd_sim_shot_judge.h"

#include "BallLayoutFile.h"

#include <array>
#include <cstdint>

#include "app/globals/GlobalsGame.h"
#include "simulation/physics/BallContainer.h"

namespace zp::tool {

namespace {


// The options live as long as the shot command's parser.
SimShotJudge::Options& JudgeOptions() {
    // Shared by both callbacks of JudgeShotExtension: the parser writes into this object and
    // Create later reads it.
    static SimShotJudge::Options options;
    return options;
}

}  // namespace

// CLI11 keeps references to the two fields and fills them during parsing, after this function has
// returned, so options must outlive the parse.
void SimShotJudge::AddOptions(CLI::App& shot, Options& options) {
    shot.add_option(
        "--judge", options.game,
        "Judge each run as the first shot of a fresh frame of GAME (8Ball, 8BallUPA, Battle, 9Ball, "
        "10Ball), shot with the CueBall; adds the judgement to the summary");
    shot.add_flag("--break", options.breakShot, "With --judge: the shot is the break");
}

std::unique_ptr<SimShotJudge> SimShotJudge::Create(const Options& options, std::string& error) {
    // A null result with an empty error means the judge was not asked for, while a non-empty error
    // stops the command, so a message left over from before must not survive.
    error.clear();
    if (options.game.empty()) {
        if (options.breakShot) {
            error = "--break needs --judge";
        }
        return nullptr;
    }
    const std::optional<GameAI::EGameTypes> game = GameTypeFromString(options.game);
    if (!game) {
        error =
            "--judge: unknown game \"" + options.game + "\" (use 8Ball, 8BallUPA, Battle, 9Ball or 10Ball)";
        return nullptr;
    }
    return std::make_unique<SimShotJudge>(*game, options.breakShot);
}

// An unknown name comes back as nullopt instead of a default game, which lets each caller word its
// own error; the scripted break option uses this lookup too.
std::optional<GameAI::EGameTypes> SimShotJudge::GameTypeFromString(const std::string& text) {
    const std::optional<GlobalsGame::EGameTypes> gameType = GlobalsGame::FindGameType(text);
    if (!gameType) {
        return std::nullopt;
    }
    // The same values on both sides (the match controller asserts it).
    return static_cast<GameAI::EGameTypes>(static_cast<std::int32_t>(*gameType));
}

// The adapter is bound to the judge's own referee, so m_Referee has to stay declared before
// m_Adapter in the class, as members are built in declaration order.
SimShotJudge::SimShotJudge(GameAI::EGameTypes eGameType, bool breakShot)
    : m_eGameType(eGameType), m_BreakShot(breakShot), m_Adapter(m_Referee) {}

void SimShotJudge::OnRunStart(ShotContext& context) {
    const BallContainer& container = context.container;
    // A negative handle means no ball has that name.
    m_HasCueBall = container.GetBallHandleFromName(RefereeContactAdapter::d_CueBallName) >= 0;
    if (!m_HasCueBall) {
        // A referee judges a shot by the cue ball: without one there is nothing to judge.
        throw ArgumentError("--judge needs a CueBall among the balls");
    }
    // Builds a new view for this run's container. The referee receives a pointer to it below, so
    // it must stay in place until OnRunEnd.
    m_View.emplace(container, context.table);
    // Drops the previous run's verdict, so a run that never reaches OnRunEnd is not reported with
    // an older result.
    m_Verdict.reset();
    int lowestObjectBall = 0;
    // Counts down so that the last match is the lowest number: with balls 3 and 9 present, 9 is
    // stored first, then 3 replaces it, and 2 and 1 leave it alone. With no object ball the result
    // stays 0.
    for (int n = 15; n >= 1; --n) {
        lowestObjectBall = container.GetBallHandleFromNumber(n) >= 0 ? n : lowestObjectBall;
    }
    m_Referee.InitOnLevelLoad(&*m_View, false, true);
    m_Referee.StartOfFrame(m_eGameType);
    m_Referee.PlayerToTheTable(0, m_BreakShot);
    m_Referee.SetupNextShot(lowestObjectBall, false, false);
}

void SimShotJudge::OnBallContact(IBallView& ball, IBallView& otherBall, float) {
    m_Adapter.BallContact(ball, otherBall);
}

void SimShotJudge::OnCushion(const std::string& ballName, const Vector3& ballPosition,
                             ZanthCollisionPool::SurfaceTypes, float,
                             const BallPhysics::CushionCollisionInfo&) {
    // The adapter takes just the name and position; surface type, impact force and cushion details
    // are dropped.
    m_Adapter.HitCushion(ballName, ballPosition);
}

void SimShotJudge::OnPocket(const std::string& ballName, const Vector3& ballPosition, const Vector3&) {
    m_Adapter.BallInPocket(ballName, ballPosition);
}

void SimShotJudge::OnPlayingSurface(const std::string& ballName, const Vector3& ballPosition, float,
                                    bool countsAsCushionCollision) {
    m_Adapter.HitPlayingSurface(ballName, ballPosition, countsAsCushionCollision);
}

// The command hands over each tick's pots right after the tick, as the match does; the referee's
// per-frame step only serves the three-point rule, which is off here.
void SimShotJudge::OnBallPotted(int ballNumber) {
    m_Adapter.BallPotted(ballNumber);
}

void SimShotJudge::OnRunEnd(ShotContext&) {
    Verdict verdict;
    int consecutiveFouls = 0;
    // GetDecision also writes the two spotting flags into the verdict. The consecutive foul count
    // is a required output that the summary does not use.
    verdict.judgement =
        m_Referee.GetDecision(verdict.cueballNeedsSpotting, verdict.winningBallNeedsRespotting,
                              consecutiveFouls, Referee::EDecisionTypes::eEndOfShot, false);
    verdict.groups = {m_Referee.GetBallGroupForPlayer(0), m_Referee.GetBallGroupForPlayer(1)};
    std::string format;
    // The format string is filled by the call but discarded; the values alone are kept.
    verdict.values = m_Referee.GetSyncDataToSendToPairedPlayer(format);
    m_Verdict = std::move(verdict);
    // The container is the command's; nothing is read after the run.
    m_Referee.InitOnLevelLoad(nullptr, false, true);
    // Destroyed only after the referee has been given a null view, otherwise it would briefly hold
    // a pointer to a dead object.
    m_View.reset();
}

void SimShotJudge::AddToSummary(Json& summary) const {
    if (!m_Verdict || !m_HasCueBall) {
        summary["judgement"] = nullptr;
        summary["judge_error"] = m_Verdict ? "no CueBall in the shot" : "no run was judged";
        return;
    }
    const Verdict& v = *m_Verdict;
    std::string reason;
    // The call fills reason as well as returning the answer; the text is used only when the answer
    // is true.
    const bool ballInHand = Referee::IsThisABallInHandJudgement(v.judgement, reason);
    summary["judgement"] = JudgementName(v.judgement);
    summary["cueball_needs_spotting"] = v.cueballNeedsSpotting;
    summary["winning_ball_needs_respotting"] = v.winningBallNeedsRespotting;
    // Both branches are wrapped in Json because the conditional operator needs one common type for
    // a string and a null.
    summary["foul_reason"] = ballInHand ? Json(reason) : Json(nullptr);
    summary["groups"] = {BallGroupName(v.groups[0]), BallGroupName(v.groups[1])};
    summary["referee_values"] = v.values;
}

const char* SimShotJudge::JudgementName(Referee::EJudgments judgement) {
    using J = Referee::EJudgments;
    // There is no default case, so a value outside the list drops out of the switch and is named
    // eNothing, the same text as a real eNothing.
    switch (judgement) {
        case J::eNothing:
            return "eNothing";
        case J::eNoBallHit:
            return "eNoBallHit";
        case J::eCueBallPotted:
            return "eCueBallPotted";
        case J::eCueBallOffTable:
            return "eCueBallOffTable";
        case J::eBallOffTable:
            return "eBallOffTable";
        case J::eHitWrongBall:
            return "eHitWrongBall";
        case J::ePottedBallFromWrongGroup:
            return "ePottedBallFromWrongGroup";
        case J::eNoCushionAfterContact:
            return "eNoCushionAfterContact";
        case J::eNotEnoughBallsDrivenToTheRails:
            return "eNotEnoughBallsDrivenToTheRails";
        case J::eNoBallPotted:
            return "eNoBallPotted";
        case J::eHandicapBallHit:
            return "eHandicapBallHit";
        case J::eEightBallPottedIllegally:
            return "eEightBallPottedIllegally";
        case J::eFrameWon:
            return "eFrameWon";
        case J::eBallGroupsAllocated_SpotsInPlay:
            return "eBallGroupsAllocated_SpotsInPlay";
        case J::eBallGroupsAllocated_StripesInPlay:
            return "eBallGroupsAllocated_StripesInPlay";
        case J::eMissedPackOnBreak:
            return "eMissedPackOnBreak";
        case J::eIllegalBreakControlPasses:
            return "eIllegalBreakControlPasses";
    }
    return "eNothing";
}

const char* SimShotJudge::BallGroupName(Referee::EBallGroups group) {
    switch (group) {
        case Referee::EBallGroups::eSpots:
            return "eSpots";
        case Referee::EBallGroups::eStripes:
            return "eStripes";
        // Shares the final return with values outside the enumeration, so both read as an open
        // table.
        case Referee::EBallGroups::eOpenTable:
            break;
    }
    return "eOpenTable";
}

ShotExtension JudgeShotExtension() {
    return ShotExtension{"judge", [](CLI::App& shot) { SimShotJudge::AddOptions(shot, JudgeOptions()); },
                         [](std::string& error) -> std::unique_ptr<IShotObserver> {
                             return SimShotJudge::Create(JudgeOptions(), error);
                         }};
}

}  // namespace zp::tool
