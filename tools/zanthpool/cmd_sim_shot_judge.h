// `zanthpool sim shot --judge GAME [--break]`: a referee watches the simulated shot and its
// judgement is added to the summary. The shot command owns one judge per run (none without --judge)
// and reports its events to it; the judge keeps the referee, the contact adapter and the balls' state.
#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simulation/BallPhysics.h"
#include "simulation/IRefereeBalls.h"
#include "simulation/Referee.h"
#include "simulation/RefereeContactAdapter.h"
#include "simulation/Table.h"

namespace zp::tool {

class SimShotJudge final : private IRefereeBalls {
public:
    struct Options {
        std::string game;
        bool breakShot = false;
    };

    // Adds --judge and --break to the shot command.
    static void AddOptions(CLI::App& shot, Options& options);

    // The judge of a fresh frame of the game: player 0 at the table with the first ball as the cue
    // ball, groups open, the lowest-numbered object ball on. Null without --judge; null with the
    // message in error for an unknown game, a first ball other than CueBall, or --break alone.
    // balls are the shot's balls in handle order, all in play; they must outlive the judge.
    static std::unique_ptr<SimShotJudge> Create(const Options& options, const std::vector<BallPhysics>& balls,
                                                const Table& table, std::string& error);

    // The shot's events, by the names of the balls involved (names are unique within a shot).
    void OnBallContact(const std::string& ballName1, const std::string& ballName2);
    void OnCushion(const std::string& ballName, const Vector3& ballPosition);
    void OnPocket(const std::string& ballName, const Vector3& ballPosition);
    void OnPlayingSurface(const std::string& ballName, const Vector3& ballPosition,
                          bool countsAsCushionCollision);
    // The ball left play into a pocket during the tick.
    void OnPotted(const std::string& ballName);
    // After each tick: the tick's pots reach the referee, then its per-frame step.
    void OnTickEnd();

    // Judges the shot (a final decision) and appends its fields, each preceded by a comma:
    // "judgement", "cueball_needs_spotting", "winning_ball_needs_respotting", "foul_reason" (null
    // unless ball in hand), "groups" (player 0, player 1) and "referee_values" (the 16 texts).
    void AppendSummary(std::string& line);

    // "8Ball", "8BallUPA", "Battle", "9Ball", "10Ball".
    static std::optional<GameAI::EGameTypes> GameTypeFromString(const std::string& text);
    static const char* JudgementName(Referee::EJudgments judgement);
    static const char* BallGroupName(Referee::EBallGroups group);

private:
    SimShotJudge(const std::vector<BallPhysics>& balls, const Table& table, std::vector<int> ballNumbers);

    // The ball's handle, or none for a name that is not in the shot.
    std::optional<std::size_t> HandleOf(const std::string& ballName) const;
    int NumBallsInNumberRange(int minBallNum, int maxBallNum) const override;
    std::optional<Vector3> GetBallPositionFromNumber(int ballNum) const override;
    float GetHeadStringZ() const override;

    const std::vector<BallPhysics>* m_Balls;
    const Table* m_Table;
    std::vector<int> m_BallNumbers;
    std::map<std::string, std::size_t, std::less<>> m_HandleFromName;
    std::vector<bool> m_InPlay;
    std::deque<int> m_PottedThisTick;
    Referee m_Referee;
    RefereeContactAdapter m_Adapter;
};

}  // namespace zp::tool
