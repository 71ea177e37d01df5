// How the computer opponent's search scores a finished candidate (its dislike, lower is better):
// bands for frame-losing fouls, ball-in-hand fouls and accidental frame wins, and within a clean
// result the position for the next pot or how hard the opponent's next shot is, with small terms
// for collisions, power, side spin and the cue ball's nearness to the pockets.
#include <cmath>
#include <limits>
#include <string>

#include "simulation/ai/GameAI.h"
#include "simulation/physics/Table.h"
#include "simulation/rules/Referee.h"

namespace zp {

namespace {

using Mode = GameAI::EShotSelectAITypes;
using J = Referee::EJudgments;

constexpr float d_FloatMax = std::numeric_limits<float>::max();
// An opponent's best pot rated at or above this is no pot at all.
constexpr float d_NoPotDislike = 500.0f;
// Compared with a squared distance, so no root is needed; the radius it stands for is about 0.162.
constexpr float d_CornerPocketNearnessSqr = 0.0263671875f;

}  // namespace

// A negative fraction costs a flat 100, or 200 for a computer seat. From 0 up to 1 the cost falls
// in a straight line from 0.7 to 0, so callers keep fractions above 1 out, where it would turn
// negative.
float GameAI::GetDislikeFromPocketCloseness(float closenessFrac, const PoolPlayer& seat) {
    if (closenessFrac < 0.0f) {
        return seat.IsCPUOrVirtualNetworkClient() ? 200.0f : 100.0f;
    }
    return (1.0f - closenessFrac) * 0.7f;
}

// Outside 8-ball one ball is rated and its rating returned as it is, even at 500 or more. In
// 8-ball the lowest rating under 500 among the opponent's legal balls wins, and the largest float
// comes back when there is none, so callers must cap the result.
float GameAI::CalcDislikeOfTheBestShotAvailable(EGameTypes eGameType, int cueBallHandle,
                                                const PoolPlayer& opponent) const {
    if (!Is8BallType(eGameType)) {
        return RatePositionDislikeForBall(
            cueBallHandle, GetHandleOfBestBallToAimAt(cueBallHandle, false, opponent), opponent);
    }
    const Referee::BallNumberRange range = m_Referee->Get8BallLegalBallNumberRange(opponent.Index());
    float best = d_FloatMax;
    ForEachBallInLegalRange(range.First(), range.Second(), [&](int handle) {
        const float dislike = RatePositionDislikeForBall(cueBallHandle, handle, opponent);
        if (dislike < d_NoPotDislike && dislike < best) {
            best = dislike;
        }
    });
    return best;
}

// The first band that matches returns at once, so the order of the tests is the order of severity.
// The second value returned tells ShotSelectAI_CandidateScored whether the candidate counts as a
// non-foul shot.
GameAI::TryoutScore GameAI::ScoreTryout(const TryoutFacts& facts, const PoolPlayer& seat,
                                        const PoolPlayer& opponent) const {
    const J j = static_cast<J>(facts.m_Judgement);
    const Mode mode = m_ShotSelectAI_Mode;
    const bool potMode = mode == Mode::ePotAndPosition || mode == Mode::eBattlePotToSafety;
    // The handle is checked before its ball number is looked up, so the short-circuit order
    // matters.
    const bool winningBallAimed =
        potMode && IsValidHandle(facts.m_ObjectBallHandle) &&
        m_Referee->GetWinningBallNumber() == m_BallContainer->GetBallNumAsInt(facts.m_ObjectBallHandle);
    const bool legalFirst = m_Referee->GetLegalBallHitFirstFlag();

    if (j == J::eEightBallPottedIllegally || (facts.m_ThreeFoulsActive && facts.m_ConsecutiveFouls > 2)) {
        return {2000.0f, false};
    }
    std::string reason;
    if (Referee::IsThisABallInHandJudgement(j, reason)) {
        float s = legalFirst ? 900.0f : 1000.0f;
        if (mode == Mode::eEscapeFromSnooker) {
            // Hitting nothing costs less here than hitting a wrong ball first: 900 against 1000.
            if (j == J::eNoBallHit) {
                s -= 100.0f;
            }
            int n = 0;
            const float f = ShotSelectAI_GetClosenessFrac(n);
            if (f > 0.01f) {
                // A miss that passed 1 foot from a legal ball has f = 0.8 and gains 40. Had it
                // needed three cushions to get there, it would lose 100 again.
                s -= 50.0f * f;
                if (n >= 2) {
                    s += 50.0f * static_cast<float>(n - 1);
                }
            }
        }
        return {s, false};
    }
    if (j == J::eFrameWon && !winningBallAimed) {
        // Marked clean despite the high score, so it still prevents the fallback to a safety
        // search.
        return {600.0f, true};
    }

    // Lower is better for us: the harder the opponent's best next pot, the better the safety. An
    // opponent left with no pot at all is the best a safety can do.
    const auto safetyTerm = [&] {
        const float d = CalcDislikeOfTheBestShotAvailable(m_GameType, facts.m_CueBallHandle, opponent);
        // The cap turns the largest float, meaning no pot, into -450. Without it that one term
        // would swamp the rest of the score; a rating of 120 gives -70.
        return 50.0f - std::min(d, d_NoPotDislike);
    };
    float b = 0.0f;
    switch (mode) {
        case Mode::ePotAndPosition:
            // Once the winning ball is potted no next ball matters, so no position is rated.
            b = j == J::eNoBallPotted ? 100.0f
                : winningBallAimed
                    ? 0.0f
                    : RatePositionDislikeForBall(
                          facts.m_CueBallHandle,
                          GetHandleOfBestBallToAimAt(facts.m_CueBallHandle, false, seat), seat);
            break;
        case Mode::eBattlePotToSafety:
            b = j == J::eNoBallPotted ? 100.0f : winningBallAimed ? 0.0f : safetyTerm();
            break;
        case Mode::eEscapeFromSnooker:
        case Mode::eSafety:
        case Mode::eSafetyRestarted:
            if (j != J::eNothing || mode == Mode::eSafetyRestarted) {
                b = safetyTerm();
            } else if (seat.IsCPUOrVirtualNetworkClient()) {
                // Only seats ranked above 3 can earn the 0. For lower ranks the flat 50 leaves the
                // order among such candidates unchanged.
                const bool cleanContact = seat.GetPlayerRank() > 3 &&
                                          m_Referee->GetNumCueBallToOtherBallContacts() == 1 &&
                                          m_Referee->GetNumNonCueBallToOtherBallContacts() == 0;
                b = cleanContact ? 0.0f : 50.0f;
            }
            break;
        default:
            break;
    }
    float s = b + 0.3f * static_cast<float>(m_Referee->GetNumCueBallToOtherBallContacts()) +
              0.075f * static_cast<float>(m_Referee->GetNumNonCueBallToOtherBallContacts());

    if (mode == Mode::eEscapeFromSnooker) {
        int n = 0;
        if (legalFirst) {
            n = m_Referee->GetNumCushionsCueballHitBeforeContact();
        } else {
            const float f = ShotSelectAI_GetClosenessFrac(n);
            if (f > 0.01f) {
                s -= 50.0f * f;
            } else {
                // The call has already written a cushion count into n, which must not be charged
                // when the near miss earned nothing.
                n = 0;
            }
        }
        if (n >= 2) {
            s += 50.0f * static_cast<float>(n - 1);
        }
    }

    // The four corner pockets fold onto the foot-right one, the middle pockets onto the right one.
    const Vector3& corner = m_Table->footPocketRightCentreBH();
    const Vector3& middle = m_Table->middlePocketRightCentreBH();
    if (IsValidHandle(facts.m_CueBallHandle)) {
        const Vector3 p = m_BallContainer->GetBallPosition(facts.m_CueBallHandle);
        const float dx = corner.x - std::fabs(p.x);
        const float dz = corner.z - std::fabs(p.z);
        const float dy = corner.y - p.y;
        const float q = dy * dy + dx * dx + dz * dz;
        if (q < d_CornerPocketNearnessSqr) {
            // The penalty follows the squared distance: at half the radius q is a quarter of the
            // limit and the cost is 150.
            s += 200.0f * (1.0f - q / d_CornerPocketNearnessSqr);
        }
    }
    const float y = m_Table->centrePositionInFeetBH().y;
    bool stop = false;
    for (const Vector3& contact : m_Referee->GetCueballHitCushionThisGoPositionsList()) {
        for (const Vector3* pocket : {&corner, &middle}) {
            const float dx = pocket->x - std::fabs(contact.x);
            const float dz = pocket->z - std::fabs(contact.z);
            const float dy = pocket->y - y;
            const float e = std::sqrt(dy * dy + dx * dx + dz * dz);
            if (e >= 0.8f) {
                continue;
            }
            // A contact 0.6 from a pocket gives g = 0.5 and costs 0.35; one nearer than 0.4 gives
            // a negative g and the flat penalty.
            const float g = (e - 0.4f) / 0.4f;
            if (g < 1.0f) {
                s += GetDislikeFromPocketCloseness(g, seat);
            }
            if (g < 0.0f) {
                // Ends both loops, so the flat penalty is charged once however many contacts
                // follow. The small costs found before it stay added.
                stop = true;
                break;
            }
        }
        if (stop) {
            break;
        }
    }

    const float p = facts.m_PowerFrac;
    // Both branches meet at 0.07 for a power of 0.35, the cheapest strike; 0.3 and 0.4 both cost
    // 0.08, and 0.8 costs 0.16.
    s += p >= 0.35f ? 0.2f * p : 0.2f * (0.7f - p);
    if (facts.m_TipXFrac < 0.45f || facts.m_TipXFrac > 0.55f) {
        s += 0.1f;
    }
    return {s, true};
}

// Returns true only when the whole search is over. The candidate must be recorded before
// ShotSelectAI_TryoutStartNext runs, because that call may finish the search and post the best
// aim.
bool GameAI::ShotSelectAI_CandidateScored(const TryoutScore& score, float& bestScore,
                                          bool& foundANonFoulShot) {
    foundANonFoulShot = foundANonFoulShot || score.m_Clean;
    // The strict comparison keeps the earlier candidate on a tie, so the order of the tryout lists
    // matters.
    if (score.m_Score < bestScore) {
        bestScore = score.m_Score;
        ShotSelectAI_SetLastShotAsBestSoFar();
    }
    // Copied now because finishing the search sets the member to inactive.
    const Mode mode = m_ShotSelectAI_Mode;
    if (!ShotSelectAI_TryoutStartNext()) {
        return false;
    }
    if ((mode == Mode::ePotAndPosition || mode == Mode::eBattlePotToSafety) && !foundANonFoulShot &&
        !m_ShotSelectAI_AbortFlag) {
        // The best score is not reset, so safety candidates must still beat the best foul. The new
        // mode is not a pot mode, so this restart cannot repeat.
        ShotSelectAI_RestartInNewMode(Mode::eSafetyRestarted);
        return false;
    }
    return true;
}

}  // namespace zp
