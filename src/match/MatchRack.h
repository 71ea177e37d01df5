// The rack of one frame: which balls take part, in rack-slot order with the cue ball last, and
// where each starts; the 8-, 9- and 10-ball racks with the order of the other balls drawn from the
// generator both devices of an online match share, the two-ball lag, challenge layouts given as
// text, and the 30 random factors of the scripted break. Owned by the match controller, which
// places the balls; the rack itself touches no ball, except in the ball editor's scatter.
#pragma once

#include "app/utils/RandomSimple.h"
#include "app/utils/RandomSimple1.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "simulation/physics/BallNames.h"
#include "simulation/physics/GameAITypes.h"
#include "simulation/physics/ScriptedBreak.h"
#include "simulation/physics/Table.h"
#include "simulation/seats/PoolPlayer.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class BallContainer;

class MatchRack {
public:
    // Rack offset units across the table, and the distance between rows along z.
    static constexpr float rad = 0.1033125f;
    static constexpr float dia = 0.19725f;
    static constexpr float zgap = 0.1718437f;

    static constexpr int d_NumBreakVelocityRandoms = ScriptedBreak::d_NumRandoms;
    static constexpr int d_CueBallBreakRandomIndex = ScriptedBreak::d_CueBallRandomIndex;
    static constexpr int d_RandomBallOrderMaxBalls = 20;
    // Draws before the order falls back to a scan for a free ball.
    static constexpr int d_RandomBallOrderMaxDraws = 10;
    static constexpr const char* d_CueBallName = BallNames::d_CueBallName;
    static constexpr int d_BallEditorScatterAttempts = 1000;

    // (x, z) offsets from the foot spot per rack slot. Written as decimals, not built from the
    // units above: the products differ from these in the last bits.
    static const std::array<Vector2, 15> m_BallBreakPositionOffsets_8Ball;
    static const std::array<Vector2, 9> m_BallBreakPositionOffsets_9Ball;
    static const std::array<Vector2, 10> m_BallBreakPositionOffsets_10Ball;
    // "OneBall" to "FifteenBall"; index i names ball i + 1.
    static const std::array<std::string, 15> m_BallNames;

    // A rack of a standard game (any type outside the 8-ball family and 10-ball racks as 9-ball).
    // Draws the ball order, then the 30 break randoms, from the synced generator.
    void BuildStandardRack(GameAITypes::EGameTypes eGameType, const Table& table, RandomSimple1& randomSynced,
                           bool lagging, PoolPlayer::PlayerInfo::EBreakingSide eBreakingSide);
    // A challenge layout "name:x:z:..." in diamonds from the table centre. With inPlayMask (a
    // resumed save point) a slot whose bit is clear lies below the bed. The layout is downloaded
    // text: a name that is not a ball, a name given twice, a number that is not a plain decimal
    // ('.' or ',' as separator) or a ball centre off the bed refuses the whole layout (no ball is
    // racked) and says why. A trailing incomplete triple is ignored.
    bool BuildFromLayout(std::string_view layout, const Table& table, std::optional<int> inPlayMask,
                         std::string* problem = nullptr);
    void Clear();

    void RandomBallOrderReset(int numBalls);
    void RandomBallOrderForceTaken(int index);
    std::string RandomBallOrderNext(RandomSimple1& randomSynced);
    void GenerateBreakVelocityRandoms(RandomSimple1& randomSynced);

    // The ball editor's scatter: each ball in play, in the container's in-play order, to a random
    // point of the bed whose nearest ball in play is more than two radii away (horizontally),
    // else, after the last attempt, to the last point drawn; orientations are kept.
    static void SetBallsToRandomPositionsForBallEditor(BallContainer& container, const Table& table,
                                                       RandomSimple& random);
    // The horizontal distance (height ignored) to the nearest ball in play and its handle; the
    // largest float and -1 when no ball is in play.
    static float GetDistanceOfNearestBall(const BallContainer& container, const Vector3& positionToCheck,
                                          int& closestBallHandle);

    static Vector3 LagSecondBallPosition(const Table& table);
    static Vector3 LagCueBallPosition(const Table& table);
    // The standard rack a game type breaks, and its scripted break-velocity table.
    static ScriptedBreak::ERackTypes ScriptedBreakRackFor(GameAITypes::EGameTypes eGameType);
    static std::vector<Vector3> BreakVelocitiesFor(GameAITypes::EGameTypes eGameType);

    const std::vector<std::string>& GetMatchBallNames() const { return m_MatchBallNames; }
    const std::vector<Vector3>& GetMatchBallStartPositions() const { return m_MatchBallStartPositions; }
    int GetMatchBallsActiveBitMask() const { return m_MatchBallsActiveBitMask; }
    const std::string& GetLaggingSecondBallName() const { return m_LaggingSecondBallName; }
    const ScriptedBreak::Randoms& GetBreakVelocityRandoms() const {
        return m_BreakVelocityRandoms;
    }
    // A standard rack arms the scripted break; a layout does not.
    bool IsStandardRack() const { return m_StandardRack; }

private:
    void Add(const std::string& name, const Vector3& position);

    std::vector<std::string> m_MatchBallNames;
    std::vector<Vector3> m_MatchBallStartPositions;
    int m_MatchBallsActiveBitMask = -1;
    std::string m_LaggingSecondBallName;
    ScriptedBreak::Randoms m_BreakVelocityRandoms{};
    std::array<bool, d_RandomBallOrderMaxBalls> m_RandomBallOrderTakenFlags{};
    int m_RandomBallOrderNumBalls = 0;
    bool m_StandardRack = false;
};

}  // namespace zp
