// What the referee reads of the table while it judges: how many balls of a number range are still in
// play, where a numbered ball is, and where the head string lies. The match's ball container and table
// provide it (RefereeBallContainerView); tests provide a small fake. Not owned by the referee.
#pragma once

#include <optional>

#include "platform/math/Vector3.h"

namespace zp {

class IRefereeBalls {
public:
    virtual ~IRefereeBalls() = default;

    // How many balls numbered min to max (within 0-15) are in play; numbers without a ball count 0.
    virtual int NumBallsInNumberRange(int minBallNum, int maxBallNum) const = 0;
    // The physics position of the ball with that number (1-15), or none when no such ball was added.
    virtual std::optional<Vector3> GetBallPositionFromNumber(int ballNum) const = 0;
    // The z of the head spot: a ball with a lower z is on the head side of the head string.
    virtual float GetHeadStringZ() const = 0;
};

}  // namespace zp
