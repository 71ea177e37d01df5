// What the referee reads of a match's balls, taken from the ball container and the table: counts of
// balls in play by number, positions by number, and the head string. The match controller owns one
// beside its referee and passes it to Referee::InitOnLevelLoad; it must not outlive the container.
#pragma once

#include <optional>

#include "platform/math/Vector3.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/Table.h"
#include "simulation/rules/IRefereeBalls.h"

namespace zp {

class RefereeBallContainerView final : public IRefereeBalls {
public:
    RefereeBallContainerView(const BallContainer& ballContainer, const Table& table)
        : m_BallContainer(&ballContainer), m_Table(&table) {}

    int NumBallsInNumberRange(int minBallNum, int maxBallNum) const override;
    // None for a number without a ball in the container.
    std::optional<Vector3> GetBallPositionFromNumber(int ballNum) const override;
    // The z of the table's head spot.
    float GetHeadStringZ() const override;

private:
    const BallContainer* m_BallContainer;
    const Table* m_Table;
};

}  // namespace zp
