// One ball found on a path the computer opponent or the aiming aid tests: the cue ball's path to
// its aim point, or the object ball's path to the pocket. Plain value; the shot geometry of GameAI
// fills lists of them and the head-up display draws the blocked paths from them.
#pragma once

#include <cstdint>

#include "platform/math/Vector3.h"

namespace zp {

class LineCollisionInfo {
public:
    enum class ECollisionTypes : std::int32_t {
        EBetweenCueBallAndObjectBall = 0,
        EBetweenObjectBallAndPocket = 1,
    };

    LineCollisionInfo() = default;
    LineCollisionInfo(int ballHandle, const Vector3& ballPosition, float distAlongLineFrac,
                      ECollisionTypes eCollisionType)
        : m_BallHandle(ballHandle),
          m_BallPosition(ballPosition),
          distAlongLineFrac(distAlongLineFrac),
          eCollisionType(eCollisionType) {}

    int GetBallHandle() const { return m_BallHandle; }
    void SetBallHandle(int ballHandle) { m_BallHandle = ballHandle; }
    const Vector3& GetBallPosition() const { return m_BallPosition; }
    void SetBallPosition(const Vector3& ballPosition) { m_BallPosition = ballPosition; }

private:
    std::int32_t m_BallHandle = -1;
    Vector3 m_BallPosition;

public:
    // Where the moving ball meets this one: distance from the path's start over the path's length
    // (beyond 1 for a ball past the path's end).
    float distAlongLineFrac = 0.0f;
    ECollisionTypes eCollisionType = ECollisionTypes::EBetweenCueBallAndObjectBall;
};

}  // namespace zp
