// Turns the physics' contact callbacks and the pot queue into the referee's events: which ball the
// cue ball touched, handicap markers, cushion-like contacts, pots. The match controller owns one
// beside its referee and calls it from its own callbacks; tools hand its ready-made callbacks to the
// ball container. It holds the referee without owning it, so it must not outlive it.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/math/Vector3.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/BallNames.h"
#include "simulation/physics/BallPhysics.h"
#include "simulation/physics/IBallView.h"
#include "simulation/rules/Referee.h"

namespace zp {

class RefereeContactAdapter {
public:
    // Handicap markers are known by the name of their object.
    static constexpr const char* d_HandicapBallNamePrefix = BallNames::d_HandicapBallNamePrefix;
    static constexpr const char* d_CueBallName = BallNames::d_CueBallName;

    explicit RefereeContactAdapter(Referee& referee) : m_Referee(&referee) {}

    // Two balls touched (the container's ball contact callback). Returns the number of the ball the
    // cue ball touched, or -1 when two object balls touched.
    int BallContact(const IBallView& ball1, const IBallView& ball2);
    // The same by the balls' numbers and object names.
    int BallContact(int ballNum1, std::string_view ballName1, int ballNum2, std::string_view ballName2);
    // A cushion, jaw or cup-wall contact.
    void HitCushion(const std::string& ballName, const Vector3& ballPosition);
    // A bed or rail-top contact; only a landing on a rail top counts as a cushion.
    void HitPlayingSurface(const std::string& ballName, const Vector3& ballPosition,
                           bool countsAsCushionCollision);
    // A drop into a pocket counts as a cushion-like contact; the pot itself follows from the queue.
    void BallInPocket(const std::string& ballName, const Vector3& ballPosition);
    // A ball of the potted queue, after the frame's physics step.
    void BallPotted(int ballNum);
    // Every ball of the queue, oldest first; the queue is left empty.
    void DrainPottedBalls(std::deque<int>& ballsPotted);

    // Ready-made callbacks for a caller with nothing of its own to do on these events (tools, tests).
    BallPhysics::HitCushionDelegate MakeHitCushionCallback();
    BallPhysics::BallInPocketDelegate MakeBallInPocketCallback();
    BallPhysics::HitPlayingSurfaceDelegate MakeHitPlayingSurfaceCallback();
    BallContainer::BallContactDelegate MakeBallContactCallback();

private:
    static bool IsCueBallName(const std::string& ballName) { return ballName == d_CueBallName; }

    Referee* m_Referee;
};

}  // namespace zp
