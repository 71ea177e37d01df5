// `zanthpool sim shot --judge GAME [--break]`: a referee watches each simulated run as the first shot
// of a fresh frame and its judgement is added to the summary. An extension of the shot command
// (cmd_sim_shot.h); the command owns the judge it creates. It feeds the referee through the same
// contact adapter and ball-container view as the match does.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cmd_sim_shot.h"
#include "simulation/ai/GameAI.h"
#include "simulation/rules/Referee.h"
#include "simulation/rules/RefereeBallContainerView.h"
#include "simulation/rules/RefereeContactAdapter.h"

namespace zp::tool {

class SimShotJudge final : public IShotObserver {
public:
    struct Options {
        std::string game;
        bool breakShot = false;
    };

    // Adds --judge and --break to the shot command.
    static void AddOptions(CLI::App& shot, Options& options);
    // Null without --judge; null with the message in error for an unknown game or --break alone.
    static std::unique_ptr<SimShotJudge> Create(const Options& options, std::string& error);

    SimShotJudge(GameAI::EGameTypes eGameType, bool breakShot);

    // A fresh frame before each run: player 0 at the table with the ball named CueBall, groups open,
    // the lowest-numbered object ball on.
    void OnRunStart(ShotContext& context) override;
    void OnBallContact(IBallView& ball, IBallView& otherBall, float impactForce) override;
    void OnCushion(const std::string& ballName, const Vector3& ballPosition, ZanthCollisionPool::SurfaceTypes,
                   float, const BallPhysics::CushionCollisionInfo&) override;
    void OnPocket(const std::string& ballName, const Vector3& ballPosition, const Vector3&) override;
    void OnPlayingSurface(const std::string& ballName, const Vector3& ballPosition, float,
                          bool countsAsCushionCollision) override;
    void OnBallPotted(int ballNumber) override;
    // The final decision on the run.
    void OnRunEnd(ShotContext& context) override;
    // "judgement", "cueball_needs_spotting", "winning_ball_needs_respotting", "foul_reason" (null
    // unless ball in hand), "groups" (player 0, player 1) and "referee_values" (the 16 texts). A shot
    // without a CueBall has a null judgement and a "judge_error".
    void AddToSummary(Json& summary) const override;

    // "8Ball", "8BallUPA", "Battle", "9Ball", "10Ball".
    static std::optional<GameAI::EGameTypes> GameTypeFromString(const std::string& text);
    static const char* JudgementName(Referee::EJudgments judgement);
    static const char* BallGroupName(Referee::EBallGroups group);

private:
    struct Verdict {
        Referee::EJudgments judgement = Referee::EJudgments::eNothing;
        bool cueballNeedsSpotting = false;
        bool winningBallNeedsRespotting = false;
        std::array<Referee::EBallGroups, 2> groups{};
        std::vector<std::string> values;
    };

    GameAI::EGameTypes m_eGameType;
    bool m_BreakShot;
    bool m_HasCueBall = false;
    Referee m_Referee;
    RefereeContactAdapter m_Adapter;
    std::optional<RefereeBallContainerView> m_View;
    std::optional<Verdict> m_Verdict;
};

}  // namespace zp::tool
