// The match controller's ball in hand: placing a ball at a point (also the respots), and the
// grid search for the cue ball's best spot after a foul.
#include "match/GameController.h"
#include "platform/log/Log.h"

#include <cmath>
#include <limits>

namespace zp {

namespace {

constexpr int d_GridHalfColumns = 3;
constexpr int d_GridHalfRows = 7;
constexpr float d_GridColumnStepFrac = 0.125f;
constexpr float d_GridRowStepFrac = 0.0625f;
// Four radii to the nearest ball.
constexpr float d_ClearanceInFeet = 0.375f;
constexpr float d_PreferredDistanceSquared = 4.0f;
constexpr float d_DistanceWeight = 0.25f;

}  // namespace

void GameController::PlaceBallAtPoint(int ballHandle, const Vector3& point, bool finalPosition) {
    IBallView* ball = m_BallContainer ? m_BallContainer->GetBall(ballHandle) : nullptr;
    if (ball == nullptr || ball->GetBallPhysics() == nullptr) {
        return;
    }
    m_BallContainer->SnapBallToPosition(ballHandle, point, ball->GetBallPhysics()->GetRotationMatrix());
    m_BallContainer->SetBallInPlay(ballHandle, true, finalPosition);
}

void GameController::BallInHandPlaceCueBallAtBestSpot() {
    if (!m_BallContainer || m_Table == nullptr || !m_GameAI) {
        return;
    }
    const int cue = m_BallContainer->GetBallHandleFromName(MatchRack::d_CueBallName);
    if (cue < 0) {
        return;
    }
    m_CueBallHandle = cue;
    const PoolPlayer& seat = Seat(m_PlayerIndexCurrent);
    const bool eightBall = Referee::Is8BallType(m_MatchInfo.GetGameType());
    int target = eightBall ? -1 : m_GameAI->GetHandleOfBestBallToAimAt(cue, false, seat);

    const Vector3& centre = m_Table->centrePositionInFeetBH();
    const float columnStep = m_Table->widthInFeet() * d_GridColumnStepFrac;
    const float rowStep = m_Table->lengthInFeet() * d_GridRowStepFrac;
    Vector3 best = centre;
    float bestScore = std::numeric_limits<float>::max();
    bool found = false;
    for (int c = -d_GridHalfColumns; c <= d_GridHalfColumns; ++c) {
        for (int r = -d_GridHalfRows; r <= d_GridHalfRows; ++r) {
            const Vector3 candidate(centre.x + columnStep * static_cast<float>(c), centre.y,
                                    centre.z + rowStep * static_cast<float>(r));
            if (m_GameAI->GetDistanceOfClosestBallToPoint(candidate, cue) <= d_ClearanceInFeet) {
                continue;
            }
            PlaceBallAtPoint(cue, candidate, false);
            if (eightBall) {
                target = m_GameAI->GetHandleOfBestBallToAimAt(cue, false, seat);
            }
            // With nothing to aim at every free spot is as good: the first one stands.
            float score = 0.0f;
            if (target >= 0) {
                const Vector3 d = m_BallContainer->GetBallPosition(target) - candidate;
                score = m_GameAI->RatePositionDislikeForBall(cue, target, seat) +
                        d_DistanceWeight * std::fabs(d_PreferredDistanceSquared - Vector3::Dot(d, d));
            }
            if (score < bestScore) {
                bestScore = score;
                best = candidate;
                found = true;
            }
        }
    }
    if (!found) {
        // No grid point is clear: the centre may itself be taken, so the nearest free point to it.
        best = m_GameAI->GetSafePointNearPoint(centre, cue);
        if (m_GameAI->GetDistanceOfClosestBallToPoint(best, cue) < 2.0f * d_BallRadius) {
            // Still on a ball: the nearest point of the whole playing area that touches none.
            const float maxX = m_Table->ballMaxXInFeet();
            const float maxZ = m_Table->ballMaxZInFeet();
            float nearest = std::numeric_limits<float>::max();
            for (float x = -maxX; x <= maxX; x += d_BallRadius) {
                for (float z = -maxZ; z <= maxZ; z += d_BallRadius) {
                    const Vector3 spot(centre.x + x, centre.y, centre.z + z);
                    const float fromCentre = x * x + z * z;
                    if (fromCentre < nearest &&
                        m_GameAI->GetDistanceOfClosestBallToPoint(spot, cue) >= 2.0f * d_BallRadius) {
                        nearest = fromCentre;
                        best = spot;
                    }
                }
            }
            if (nearest == std::numeric_limits<float>::max()) {
                Log::Warning("GameController: no free spot for the cue ball; it goes to the table centre");
            }
        }
    }
    PlaceBallAtPoint(cue, best, true);
    m_CueBallPositionBH = best;
}

}  // namespace zp
