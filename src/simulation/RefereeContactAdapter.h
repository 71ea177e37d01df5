// Connects the referee to the match's ball container and table: turns the container's contact
// callbacks and pot queue into the referee's events, and lets the referee read the balls it judges.
// The match controller owns one beside its referee (and passes it to Referee::InitOnLevelLoad); it
// holds the referee, the container and the table without owning them, so it must not outlive them.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "platform/math/Vector3.h"
#include "simulation/BallContainer.h"
#include "simulation/BallPhysics.h"
#include "simulation/IBallView.h"
#include "simulation/IRefereeBalls.h"
#include "simulation/Referee.h"
#include "simulation/Table.h"

namespace zp {

class RefereeContactAdapter final : public IRefereeBalls {
public:
    // Handicap markers are found by the name of their object.
    static constexpr const char* d_HandicapBallNamePrefix = "HandicapBall";
    static constexpr const char* d_CueBallName = "CueBall";

    RefereeContactAdapter(Referee& referee, const BallContainer& ballContainer, const Table& table);

    // IRefereeBalls: the container's balls and the table's head spot.
    int NumBallsInNumberRange(int minBallNum, int maxBallNum) const override;
    std::optional<Vector3> GetBallPositionFromNumber(int ballNum) const override;
    float GetHeadStringZ() const override;

    // Two balls touched (the container's ball contact callback). Returns the number of the ball the
    // cue ball touched, or -1 when two object balls touched.
    int BallContact(const IBallView& ball1, const IBallView& ball2);
    // A cushion, jaw or cup-wall contact.
    void HitCushion(const std::string& ballName, const Vector3& ballPosition);
    // A bed or rail-top contact; only a landing on a rail top counts as a cushion.
    void HitPlayingSurface(const std::string& ballName, const Vector3& ballPosition,
                           bool countsAsCushionCollision);
    // A drop into a pocket counts as a cushion-like contact; the pot itself follows from the queue.
    void BallInPocket(const std::string& ballName, const Vector3& ballPosition);
    // A ball of the potted queue, in order, after the frame's physics step.
    void BallPotted(int ballNum);
    // Every ball of the queue, oldest first; the queue is emptied.
    void DrainPottedBalls(std::deque<int>& ballsPotted);

    // Ready-made callbacks for a caller that has nothing of its own to do on these events (tools,
    // tests). The match controller calls the operations above from its own callbacks instead.
    BallPhysics::HitCushionDelegate MakeHitCushionCallback();
    BallPhysics::BallInPocketDelegate MakeBallInPocketCallback();
    BallPhysics::HitPlayingSurfaceDelegate MakeHitPlayingSurfaceCallback();
    BallContainer::BallContactDelegate MakeBallContactCallback();

private:
    static bool IsCueBallName(const std::string& ballName) { return ballName == d_CueBallName; }
    static bool IsHandicapBall(const IBallView& ball);

    Referee* m_Referee;
    const BallContainer* m_BallContainer;
    const Table* m_Table;
};

}  // namespace zp
