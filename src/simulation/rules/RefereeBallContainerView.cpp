/*
 * Answers the referee's questions by forwarding them to the ball container and the table; no ball
 * state is kept here, so answers follow the container as it changes.
 */
#include "simulation/rules/RefereeBallContainerView.h"

namespace zp {

int RefereeBallContainerView::NumBallsInNumberRange(int minBallNum, int maxBallNum) const {
    return m_BallContainer->NumBallsInNumberRange(minBallNum, maxBallNum);
}

std::optional<Vector3> RefereeBallContainerView::GetBallPositionFromNumber(int ballNum) const {
    const int handle = m_BallContainer->GetBallHandleFromNumber(ballNum);
    // A negative handle means no such ball, so no position is looked up.
    if (handle < 0) {
        return std::nullopt;
    }
    return m_BallContainer->GetBallPosition(handle);
}

float RefereeBallContainerView::GetHeadStringZ() const {
    return m_Table->headSpot().z;
}

}  // namespace zp
