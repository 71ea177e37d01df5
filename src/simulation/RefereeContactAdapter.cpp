/*
 * Sorts contacts by whether the cue ball took part and forwards them to the referee, keeping no
 * state of its own beyond three borrowed pointers. Ball-to-ball contacts identify the cue ball by
 * number, while surface and pocket contacts identify it by name, since their callbacks carry no
 * number. Pots arrive separately, through a queue the caller drains. The const queries run the
 * other way, answering the referee from the container and the table.
 */
#include "simulation/RefereeContactAdapter.h"

#include <string_view>

namespace zp {

RefereeContactAdapter::RefereeContactAdapter(Referee& referee, const BallContainer& ballContainer,
                                             const Table& table)
    : m_Referee(&referee), m_BallContainer(&ballContainer), m_Table(&table) {}

int RefereeContactAdapter::NumBallsInNumberRange(int minBallNum, int maxBallNum) const {
    return m_BallContainer->NumBallsInNumberRange(minBallNum, maxBallNum);
}

// A negative handle becomes nullopt, so the container is not asked for the position of a ball it
// does not hold, and an absent ball cannot be mistaken for one at the origin.
std::optional<Vector3> RefereeContactAdapter::GetBallPositionFromNumber(int ballNum) const {
    const int handle = m_BallContainer->GetBallHandleFromNumber(ballNum);
    if (handle < 0) {
        return std::nullopt;
    }
    return m_BallContainer->GetBallPosition(handle);
}

float RefereeContactAdapter::GetHeadStringZ() const {
    return m_Table->headSpot().z;
}

bool RefereeContactAdapter::IsHandicapBall(const IBallView& ball) {
    return std::string_view(ball.GetName()).starts_with(d_HandicapBallNamePrefix);
}

// The pair may come in either order: cue ball with 5 and 5 with cue ball both report 5 and return
// 5, while 3 with 5 goes to BallHitBall and returns -1.
int RefereeContactAdapter::BallContact(const IBallView& ball1, const IBallView& ball2) {
    const IBallView* objectBall = nullptr;
    if (ball1.GetBallNumber() == Referee::d_CueBallNum) {
        objectBall = &ball2;
    } else if (ball2.GetBallNumber() == Referee::d_CueBallNum) {
        objectBall = &ball1;
    }
    if (objectBall == nullptr) {
        m_Referee->BallHitBall(ball1.GetBallNumber(), ball2.GetBallNumber());
        return -1;
    }
    const int objectBallNum = objectBall->GetBallNumber();
    m_Referee->CueBallHitBall(objectBallNum);
    // A marker raises two events, the ordinary cue ball contact first and then the handicap hit.
    if (IsHandicapBall(*objectBall)) {
        m_Referee->HandicapBallHit();
    }
    return objectBallNum;
}

void RefereeContactAdapter::HitCushion(const std::string& ballName, const Vector3& ballPosition) {
    m_Referee->CushionHit(IsCueBallName(ballName), ballPosition);
}

void RefereeContactAdapter::HitPlayingSurface(const std::string& ballName, const Vector3& ballPosition,
                                              bool countsAsCushionCollision) {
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
        // The number is copied and removed before the referee is told, so the entry being handled
        // is no longer in the queue during the call.
        ballsPotted.pop_front();
        BallPotted(ballNum);
    }
}

BallPhysics::HitCushionDelegate RefereeContactAdapter::MakeHitCushionCallback() {
    // The lambda captures the raw this pointer, so the adapter must stay alive and at the same
    // address for as long as the callback can fire.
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
    // The returned ball number is dropped here; a caller that needs it has to call BallContact
    // itself.
    return [this](IBallView& ball, IBallView& otherBall, float) { BallContact(ball, otherBall); };
}

}  // namespace zp
