/*
 * Turns ball contacts, cushion-like contacts and pots into calls on one referee, reducing object
 * names to a cue-ball flag or a handicap check. The ready-made callbacks drop the arguments that
 * are not needed and forward to the plain methods, so both routes report the same events. Nothing
 * is remembered between calls, so the referee hears events in the order they are delivered.
 */
#include "simulation/rules/RefereeContactAdapter.h"

namespace zp {

int RefereeContactAdapter::BallContact(const IBallView& ball1, const IBallView& ball2) {
    return BallContact(ball1.GetBallNumber(), ball1.GetName(), ball2.GetBallNumber(), ball2.GetName());
}

int RefereeContactAdapter::BallContact(int ballNum1, std::string_view ballName1, int ballNum2,
                                       std::string_view ballName2) {
    int objectBallNum = 0;
    std::string_view objectBallName;
    // The cue ball may come as either argument: cue ball with 5 and 5 with cue ball both report 5.
    if (ballNum1 == Referee::d_CueBallNum) {
        objectBallNum = ballNum2;
        objectBallName = ballName2;
    } else if (ballNum2 == Referee::d_CueBallNum) {
        objectBallNum = ballNum1;
        objectBallName = ballName1;
    } else {
        m_Referee->BallHitBall(ballNum1, ballNum2);
        return -1;
    }
    m_Referee->CueBallHitBall(objectBallNum);
    // A handicap marker is reported in addition to the ordinary hit, and after it.
    if (objectBallName.starts_with(d_HandicapBallNamePrefix)) {
        m_Referee->HandicapBallHit();
    }
    return objectBallNum;
}

void RefereeContactAdapter::HitCushion(const std::string& ballName, const Vector3& ballPosition) {
    m_Referee->CushionHit(IsCueBallName(ballName), ballPosition);
}

void RefereeContactAdapter::HitPlayingSurface(const std::string& ballName, const Vector3& ballPosition,
                                              bool countsAsCushionCollision) {
    // Without the flag the contact is dropped and the referee hears nothing.
    if (countsAsCushionCollision) {
        m_Referee->CushionHit(IsCueBallName(ballName), ballPosition);
    }
}

void RefereeContactAdapter::BallInPocket(const std::string& ballName, const Vector3& ballPosition) {
    m_Referee->CushionHit(IsCueBallName(ballName), ballPosition);
}

void RefereeContactAdapter::BallPotted(int ballNum) {
    m_Referee->BallPotted(ballNum);
}

void RefereeContactAdapter::DrainPottedBalls(std::deque<int>& ballsPotted) {
    while (!ballsPotted.empty()) {
        const int ballNum = ballsPotted.front();
        // The ball leaves the queue before it is reported. A queue of 3, 8 reports 3, then 8.
        ballsPotted.pop_front();
        BallPotted(ballNum);
    }
}

BallPhysics::HitCushionDelegate RefereeContactAdapter::MakeHitCushionCallback() {
    // The callback captures this adapter by pointer, so it must not be called after the adapter is
    // gone.
    return [this](const std::string& ballName, const Vector3& ballPosition, BallPhysics::SurfaceTypes, float,
                  const BallPhysics::CushionCollisionInfo&) { HitCushion(ballName, ballPosition); };
}

BallPhysics::BallInPocketDelegate RefereeContactAdapter::MakeBallInPocketCallback() {
    return [this](const std::string& ballName, const Vector3& ballPosition, const Vector3&) {
        BallInPocket(ballName, ballPosition);
    };
}

BallPhysics::HitPlayingSurfaceDelegate RefereeContactAdapter::MakeHitPlayingSurfaceCallback() {
    return [this](const std::string& ballName, const Vector3& ballPosition, float,
                  bool countsAsCushionCollision) {
        HitPlayingSurface(ballName, ballPosition, countsAsCushionCollision);
    };
}

BallContainer::BallContactDelegate RefereeContactAdapter::MakeBallContactCallback() {
    // The number of the ball hit is discarded here; a caller that needs it calls BallContact
    // itself.
    return [this](IBallView& ball, IBallView& otherBall, float) { BallContact(ball, otherBall); };
}

}  // namespace zp
