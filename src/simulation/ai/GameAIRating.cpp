// The computer opponent's rating of pots: which balls are legal, how difficult a pot is and the
// verdict the aiming display shows, the best pocket, the next ball and how much a cue-ball position
// is disliked. Scores are floats, lower is better; a best starts at the largest float and only a
// strictly lower score replaces it. Float arithmetic in the order written.
#include <cmath>
#include <limits>
#include <string>

#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "simulation/ai/GameAI.h"
#include "simulation/physics/Table.h"
#include "simulation/rules/Referee.h"

namespace zp {

namespace {

// One ball diameter is the distance between the centres of two touching balls, so this offset
// places the aim point where the cue ball's centre sits at contact.
constexpr float d_D = GameAI::d_BallDiameterInFeet;
constexpr float d_LargestFloat = std::numeric_limits<float>::max();
constexpr int d_EightBall = 8;

bool IsCornerPocket(GameAI::EPockets ePocket) {
    return ePocket == GameAI::EPockets::eFootLeft || ePocket == GameAI::EPockets::eFootRight ||
           ePocket == GameAI::EPockets::eHeadLeft || ePocket == GameAI::EPockets::eHeadRight;
}

bool IsMiddlePocket(GameAI::EPockets ePocket) {
    return ePocket == GameAI::EPockets::eMiddleLeft || ePocket == GameAI::EPockets::eMiddleRight;
}

// Verdicts 1 to 3: a pot the player can make.
bool IsMakeable(GameAI::EAutoAimTypes t) {
    return t == GameAI::EAutoAimTypes::eSuccess || t == GameAI::EAutoAimTypes::eSuccessWithAimingErrorForAI ||
           t == GameAI::EAutoAimTypes::eSuccessRequiresChalk;
}

// How far a cushion line lies from the point on its nearer side: |half extent - |offset||.
float DistanceToNearerCushion(float halfExtent, float offsetFromCentre) {
    // The sign of the offset drops out, so both sides of the table measure alike: a half extent of
    // 2 with an offset of -1.5 gives 0.5. The outer fabs keeps the result positive for a centre
    // beyond the line.
    return std::fabs(halfExtent - std::fabs(offsetFromCentre));
}

}  // namespace

bool GameAI::Is8BallType(EGameTypes eGameType) {
    return eGameType == EGameTypes::e8Ball || eGameType == EGameTypes::e8Ball_UPA ||
           eGameType == EGameTypes::e8BallBattle;
}

// The method is const and still sets the flag, so m_UnsupportedGameTypeReported has to stay
// mutable.
void GameAI::ReportUnsupportedGameType() const {
    // Once per opponent: the rating asks this for every ball of every candidate.
    if (!m_UnsupportedGameTypeReported) {
        m_UnsupportedGameTypeReported = true;
        Log::Error(std::string("GameAI: ") + d_UnsupportedGameTypeError + " (" +
                   std::to_string(static_cast<int>(m_GameType)) + ")");
    }
}

// In the 8-ball games the player's number range decides, in 9-ball and 10-ball only the lowest
// ball on the table counts and playerIndex is not used. An unsupported game makes every ball
// illegal.
bool GameAI::CheckIfLegalBallToHit(int ballNum, int playerIndex) const {
    if (Is8BallType(m_GameType)) {
        const Referee::BallNumberRange range = m_Referee->Get8BallLegalBallNumberRange(playerIndex);
        if (ballNum == d_EightBall) {
            // The 8 is legal only when the range starts with it, so a range of 1 to 8 would still
            // refuse it.
            return range.First() == d_EightBall;
        }
        // A range whose end lies below its start admits no ball.
        return range.First() <= ballNum && ballNum <= range.Second();
    }
    if (m_GameType == EGameTypes::e9Ball || m_GameType == EGameTypes::e10Ball) {
        const int lowest = m_BallContainer->GetHandleOfLowestBallOnTable();
        // The handle is negative when no ball is found, so it is tested before its number is
        // looked up.
        return lowest >= 0 && m_BallContainer->GetBallNumAsInt(lowest) == ballNum;
    }
    ReportUnsupportedGameType();
    return false;
}

// Penalties add up in shotDifficulty while later checks overwrite the verdict of earlier ones.
// Hopeless shots return early with a large score; blocked shots run on to the geometry term, so
// they can still be compared with each other. Only a shot that reaches the end without a verdict
// is judged by its score and the kind of player.
GameAI::EAutoAimTypes GameAI::CalcShotDifficultyFrac(int cueballHandle, int objectBallHandle,
                                                     const Vector3& aimPointBH, EPockets ePocket,
                                                     const PoolPlayer& poolPlayer, float& shotDifficulty,
                                                     std::vector<LineCollisionInfo>& lineCollisionInfos,
                                                     bool allowEcho) const {
    (void)allowEcho;
    EAutoAimTypes verdict = EAutoAimTypes::eNotSet;
    // An alias for the out parameter, so every early return has already delivered its score.
    float& d = shotDifficulty;
    d = 0.0f;
    // The caller's list is emptied first and filled from m_WorkPocketPath and m_WorkCuePath below,
    // so it must never be one of those two vectors.
    lineCollisionInfos.clear();
    if (!IsValidHandle(cueballHandle) || !IsValidHandle(objectBallHandle)) {
        d += 100.0f;
        return EAutoAimTypes::eNotSet;
    }
    const Table& table = *m_Table;
    const Vector3& a = aimPointBH;

    // 1. Where no ball centre can be.
    if (a.z > table.ballMaxZInFeet() || a.x < -table.ballMaxXInFeet() || a.x > table.ballMaxXInFeet() ||
        a.z < -table.ballMaxZInFeet()) {
        // 100 lies above the limit of 50 beyond which CalcNextBall and RatePositionDislikeForBall
        // write a shot off.
        d += 100.0f;
        return EAutoAimTypes::eCantGetToAimPointDueToCushion;
    }
    // 2.
    if (!CheckIfLegalBallToHit(m_BallContainer->GetBallNumAsInt(objectBallHandle), poolPlayer.Index())) {
        d += 100.0f;
        return EAutoAimTypes::eIllegalBallToAimAt;
    }
    // 3.
    const Vector3 o = m_BallContainer->GetBallPosition(objectBallHandle);
    Vector3 n;
    // The call also fills n, which step 8 needs for the angle of entry into the pocket.
    const Vector3 k = GetPocketAimingPositionBH(ePocket, o, n);
    const Vector3 c = m_BallContainer->GetBallPosition(cueballHandle);
    const Vector3 u = (a - c).Normalized();
    const Vector3 v = (k - o).Normalized();
    // u is the cue ball's line and v the object ball's, so this is the cosine of the cut angle: 1
    // for a straight shot, 0 at 90 degrees, negative beyond that. The sign is kept here for step
    // 6, while cut holds the magnitude.
    const float cosCut = Vector3::Dot(u, v);
    float cut = std::fabs(cosCut);
    if (cut > 0.999999f) {
        cut = 0.999999f;
    }
    // 4. A cut of more than about 85 degrees.
    if (cut < 0.0871f) {
        // Only the score grows here. The verdict stays unset, so a thin cut can still be judged by
        // the limits in step 10.
        d += 5.0f;
    }
    // 5. The object ball's way to the pocket.
    bool pocketPathBlocked = false;
    int pocketPathNearest = -1;
    if (CalcBallToPocketCollision(objectBallHandle, ePocket, pocketPathNearest, m_WorkPocketPath)) {
        d += 5.0f;
        lineCollisionInfos.insert(lineCollisionInfos.end(), m_WorkPocketPath.begin(), m_WorkPocketPath.end());
        verdict = EAutoAimTypes::eBallBetweenObjectBallAndPocket;
        // Step 6 uses this to tell one blocked path from two.
        pocketPathBlocked = true;
    }
    // 6. The cue ball's way to the aim point.
    Vector3 nearestPoint;
    int nearestHandle = -1;
    if (!CalcCueballToPointCollisionWithOtherBalls(c, a, nearestPoint, nearestHandle, m_WorkCuePath)) {
        d += 10.0f;
        // This replaces a pocket path verdict, but that penalty stays in the score: 5 and 10 make
        // 15.
        verdict = EAutoAimTypes::eMissingObjectBall;
    } else if (m_WorkCuePath.size() >= 2 && nearestHandle != objectBallHandle) {
        // Both paths blocked cost 5 + 7 = 12 in all, the cue ball's path alone costs 6.
        d += pocketPathBlocked ? 7.0f : 6.0f;
        verdict = pocketPathBlocked ? EAutoAimTypes::eBallBetweenBoth
                                    : EAutoAimTypes::eBallBetweenCueballAndObjectBall;
        for (const LineCollisionInfo& info : m_WorkCuePath) {
            // The object ball is the target, not an obstacle, so it is left out of the reported
            // list.
            if (info.GetBallHandle() != objectBallHandle) {
                lineCollisionInfos.push_back(info);
            }
        }
    } else {
        // The object ball would have to travel back towards the cue ball. The score may be exactly
        // 50, which fails the callers' test for more than 50, so they also check this verdict by
        // name.
        if (cosCut < 0.0f) {
            d += 50.0f;
            return EAutoAimTypes::eTooCloseToBallToHitAimPoint;
        }
        if (JawSnookeredTest(c, u)) {
            d += 10.0f;
            verdict = EAutoAimTypes::eJawSnookeredOnObjectBall;
        }
    }
    // 7. Every normal contact blocked.
    if (CalcCueballToOtherBallSnookered(c, objectBallHandle) >= 1) {
        // Assigned, not added: a doubly blocked shot at 12 drops to 10 here, and any earlier
        // verdict is replaced. The collisions gathered so far stay in the list.
        d = 10.0f;
        verdict = EAutoAimTypes::eFullBallSnookerOnObjectBall;
    }

    // 8. Geometry term.
    const float lengthInFeet = table.lengthInFeet();
    const float oneMinusCut = 1.0f - cut;
    const float dop = (o - k).Magnitude();
    float f = dop / lengthInFeet;
    if (f < 0.05f) {
        f = 0.05f;
    }
    // Short pots make this negative: at the floor of 0.05 it is 0.045 - 0.2 = -0.155. The clamp on
    // g further down stops such a bonus from lowering the score.
    float m = 0.9f * f - 0.2f;
    if (dop > 0.8f) {
        // The cut is charged in proportion to the distance, because an angle error grows along the
        // object ball's way.
        m += 2.5f * oneMinusCut * f;
    }
    float cosEntry = std::fabs(Vector3::Dot(v, n));
    // Rounding can push the product of two unit vectors just above 1, where acos returns NaN. The
    // fabs before it makes the direction of n irrelevant.
    if (cosEntry > 0.999999f) {
        cosEntry = 0.999999f;
    }
    const float theta = std::acos(cosEntry) * Mathf::Rad2Deg;
    // w is the pocket's openness for this entry angle, and 1 - w is added to the score. A value
    // that is neither a corner nor a middle pocket keeps 0.5.
    float w = 0.5f;
    if (IsCornerPocket(ePocket)) {
        w = 1.0f;
    } else if (IsMiddlePocket(ePocket)) {
        // A middle pocket closes with the angle: w is 1 up to 15 degrees, 0.75 at 33.5, 0.5 at 52
        // and -1 at 90, where 1 - w costs 2. The pieces meet at 15 and 52, so a change to one
        // bound needs its neighbour's formula changed too.
        if (theta < 15.0f) {
            w = 1.0f;
        } else if (theta < 52.0f) {
            w = 1.0f - 0.5f * (theta - 15.0f) / 37.0f;
        } else {
            w = 0.5f - 1.5f * (theta - 52.0f) / 38.0f;
        }
    }
    const float dco = (c - o).Magnitude();
    float kDist = 0.0f;
    if (dco < 0.7f) {
        // A crowded cue ball costs more the closer it is: at 0.2 feet the numerator is 1 + 10 *
        // 0.5 = 6, as much as a shot of six feet.
        kDist = (1.0f + 10.0f * (0.7f - dco)) / lengthInFeet;
    } else {
        kDist = dco / lengthInFeet;
        if (kDist < 0.05f) {
            kDist = 0.05f;
        }
    }
    // The computer dislikes a cue ball close to a cushion: the nearer side and the nearer end
    // count, so a layout and its mirror image rate alike.
    float s = 0.0f;
    // Other players keep s at 0. Each cushion adds up to 0.5, falling to nothing at 0.8 feet: 0.4
    // feet from one side costs 0.25, and a spot near a corner pays for both.
    if (poolPlayer.IsCPUOrVirtualNetworkClient()) {
        const Vector3& centre = table.centrePositionInFeetBH();
        const float dx = DistanceToNearerCushion(table.halfWidthInFeet(), c.x - centre.x);
        const float dz = DistanceToNearerCushion(table.halfLengthInFeet(), c.z - centre.z);
        if (dx < 0.8f) {
            s += 0.5f * (1.0f - dx / 0.8f);
        }
        if (dz < 0.8f) {
            s += 0.5f * (1.0f - dz / 0.8f);
        }
    }
    // For a nearly straight corner pot with both distances at half the table length and s at 0, m
    // is 0.25 and the distance part 0.425, so g is about 0.675.
    const float g = m + kDist * (0.85f + 0.95f * oneMinusCut) + (1.0f - w) + 0.4f * oneMinusCut * w +
                    0.6f * oneMinusCut + s;
    d += g > 0.0f ? g : 0.0f;

    // 9.
    if (verdict != EAutoAimTypes::eNotSet) {
        // Blocked and snookered shots leave with the geometry term included, so their scores are
        // penalty plus geometry.
        return verdict;
    }
    // 10. A clean path: the verdict by kind of seat.
    const bool simulatedOnline =
        poolPlayer.IsVirtualNetworkClient() || (poolPlayer.IsCPU() && poolPlayer.IsNetworkBot());
    if (poolPlayer.IsCPU() && !poolPlayer.IsNetworkBot()) {
        // The upper limit does not depend on ability. Below it the shot counts as makeable, and
        // ability only decides whether it carries an aiming error.
        if (d > d_ShotDifficultySuccessLimitThreshold + d_ShotDifficultySuccessLimitToCPUFailureGap) {
            return EAutoAimTypes::eSuccessButTooHard;
        }
        const float limit =
            d_ShotDifficultySuccessLimitThreshold -
            d_ShotDifficultyRandomAimPointReductionDueToPlayerAbilityMax * poolPlayer.AbilityPottingFracInv();
        return d > limit ? EAutoAimTypes::eSuccessWithAimingErrorForAI : EAutoAimTypes::eSuccess;
    }
    float limit = 0.0f;
    EAutoAimTypes aboveLimit = EAutoAimTypes::eSuccess;
    if (simulatedOnline) {
        // Simulated online players have a single limit: above it the shot is too hard, and they
        // never get the chalk verdict.
        limit =
            d_ShotDifficultySuccessLimitThreshold + d_ShotDifficultySuccessLimitToHumanSimulationFailureGap;
        aboveLimit = EAutoAimTypes::eSuccessButTooHard;
    } else {
        // Tested before the cushion adjustment, so for a human player cueing interference can turn
        // a success into a chalk shot but not into one that is too hard.
        if (d > d_ShotDifficultySuccessLimitThreshold + d_ShotDifficultySuccessLimitToHumanFailureGap) {
            return EAutoAimTypes::eSuccessButTooHard;
        }
        limit = d_ShotDifficultySuccessLimitThreshold;
        aboveLimit = EAutoAimTypes::eSuccessRequiresChalk;
    }
    // Interference lowers the limit, not the score, so the difficulty returned to the caller does
    // not show it.
    const float interference = CalcCueingInterferenceDueToCushionFrac(cueballHandle, aimPointBH);
    return d > limit - d_ShotDifficultyUpAgainstCushionDifficultyAdjust * interference
               ? aboveLimit
               : EAutoAimTypes::eSuccess;
}

GameAI::EAutoAimTypes GameAI::GetPocketDifficultyFracForBall(
    int cueBallHandle, int objectBallHandle, EPockets ePocket, const PoolPlayer& poolPlayer,
    float& difficultyFrac, std::vector<LineCollisionInfo>& lineCollisionInfos) const {
    if (!IsValidHandle(objectBallHandle)) {
        // No position can be read for a bad handle, so a zero aim point is passed.
        // CalcShotDifficultyFrac tests the handles before it uses the point, and answers with 100
        // and eNotSet.
        return CalcShotDifficultyFrac(cueBallHandle, objectBallHandle, Vector3::Zero(), ePocket, poolPlayer,
                                      difficultyFrac, lineCollisionInfos, false);
    }
    const Vector3 o = m_BallContainer->GetBallPosition(objectBallHandle);
    const Vector3 k = GetPocketAimingPositionBH(ePocket, o);
    // The line from the pocket through the object ball is extended by one diameter: with the
    // pocket at x = 0 and the ball at x = 1, the aim point lies at 1 + d_D.
    const Vector3 aim = o + (o - k).Normalized() * d_D;
    return CalcShotDifficultyFrac(cueBallHandle, objectBallHandle, aim, ePocket, poolPlayer, difficultyFrac,
                                  lineCollisionInfos, false);
}

// The choice rests on the score alone, so a pocket can come back even when every path is blocked.
// Callers that need to know whether the pot is on must rate the chosen pocket again. Equal scores
// keep the lower pocket number.
GameAI::EPockets GameAI::GetBestPocketForPot(int cueballHandle, int objectBallHandle,
                                             const PoolPlayer& poolPlayer) const {
    if (!IsValidHandle(cueballHandle) || !IsValidHandle(objectBallHandle)) {
        return EPockets::eNoPocket;
    }
    EPockets best = EPockets::eNoPocket;
    float bestDifficulty = d_LargestFloat;
    // The loop relies on the six pockets having the enum values 0 to 5.
    for (int pocket = 0; pocket <= 5; ++pocket) {
        float difficulty = 0.0f;
        GetPocketDifficultyFracForBall(cueballHandle, objectBallHandle, static_cast<EPockets>(pocket),
                                       poolPlayer, difficulty, m_WorkRating);
        if (difficulty < bestDifficulty) {
            bestDifficulty = difficulty;
            best = static_cast<EPockets>(pocket);
        }
    }
    return best;
}

// The result can be negative: -1 when a break finds no object ball, -2 when 8-ball has no cue
// ball, no range or no candidate in play. The other games ignore breakShotFlag and the player.
int GameAI::CalcNextBall(int cueballHandle, bool breakShotFlag, const PoolPlayer& poolPlayer) const {
    // 1.
    if (!Is8BallType(m_GameType)) {
        return m_BallContainer->GetHandleOfLowestBallOnTable();
    }
    // 2. The front of the rack.
    if (breakShotFlag) {
        int front = -1;
        float frontZ = d_LargestFloat;
        const int count = m_BallContainer->GetNumInPlayListEntries();
        for (int i = 0; i < count; ++i) {
            const int handle = m_BallContainer->GetInPlayListHandle(i);
            if (!m_BallContainer->IsBallInPlay(handle) || IsCueBall(handle)) {
                continue;
            }
            const float z = m_BallContainer->GetBallPosition(handle).z;
            // The front ball is the one with the smallest z.
            if (z < frontZ) {
                frontZ = z;
                front = handle;
            }
        }
        return front;
    }
    // 3.
    if (!IsValidHandle(cueballHandle)) {
        return -2;
    }
    const Referee::BallNumberRange range = m_Referee->Get8BallLegalBallNumberRange();
    if (range.Second() < range.First()) {
        return -2;
    }
    int best = -2;
    float bestRating = d_LargestFloat;
    for (int ballNum = range.First(); ballNum <= range.Second(); ++ballNum) {
        // The same rule as in CheckIfLegalBallToHit: the 8 counts only when the range starts with
        // it.
        if (ballNum == d_EightBall && range.First() != d_EightBall) {
            continue;
        }
        const int handle = m_BallContainer->GetBallHandleFromNumber(ballNum);
        if (handle < 0 || !m_BallContainer->IsBallInPlay(handle)) {
            continue;
        }
        // Even this worst rating is below the starting best, so a ball in play is always preferred
        // to returning -2.
        float rating = 999.0f;
        const EPockets pocket = GetBestPocketForPot(cueballHandle, handle, poolPlayer);
        if (pocket != EPockets::eNoPocket) {
            const Vector3 o = m_BallContainer->GetBallPosition(handle);
            const Vector3 aim = CalcPotBallAimPoint(o, GetPocketAimingPositionBH(pocket, o));
            float d = 0.0f;
            // GetBestPocketForPot returns only the pocket, so the shot is rated once more to
            // obtain its score and verdict.
            const EAutoAimTypes t = CalcShotDifficultyFrac(cueballHandle, handle, aim, pocket, poolPlayer, d,
                                                           m_WorkRating, false);
            if (t == EAutoAimTypes::eSuccess || t == EAutoAimTypes::eSuccessWithAimingErrorForAI) {
                rating = d;
            } else if (t == EAutoAimTypes::eSuccessRequiresChalk) {
                rating = d + 2.5f;
            } else {
                rating = d + 5.0f;
            }
            if (t == EAutoAimTypes::eMissingObjectBall || t == EAutoAimTypes::eTooCloseToBallToHitAimPoint ||
                t == EAutoAimTypes::eCantGetToAimPointDueToCushion || d > 50.0f) {
                // A shot whose aim point lies behind the cushion has d = 100 and ends at 100 + 5 +
                // 300 = 405.
                rating += 300.0f;
            } else if (IsMakeable(t)) {
                const float e = GetDistanceToNearestPocket(o, true);
                if (e < 0.75f) {
                    // A makeable ball close to a pocket is rated slightly worse, by up to 0.6: at
                    // 0.25 the addition is 0.4. Between otherwise equal balls the one farther from
                    // a pocket wins.
                    rating += (0.75f - e) * 0.8f;
                }
            } else if (t == EAutoAimTypes::eJawSnookeredOnObjectBall ||
                       t == EAutoAimTypes::eFullBallSnookerOnObjectBall) {
                // The fixed ratings from here on replace the score, so geometry no longer counts
                // and a tie goes to the lower ball number. A blocked pocket path at 997 ranks
                // ahead of a blocked cue path at 998 and a snooker at 999.
                rating = 999.0f;
            } else if (t == EAutoAimTypes::eBallBetweenCueballAndObjectBall ||
                       t == EAutoAimTypes::eBallBetweenBoth) {
                rating = 998.0f;
            } else if (t == EAutoAimTypes::eBallBetweenObjectBallAndPocket) {
                rating = 997.0f;
            } else if (t == EAutoAimTypes::eIllegalBallToAimAt) {
                rating += 300.0f;
            }
        }
        if (rating < bestRating) {
            bestRating = rating;
            best = handle;
        }
    }
    return best;
}

int GameAI::GetHandleOfBestBallToAimAt(int cueballHandle, bool breakShotFlag,
                                       const PoolPlayer& poolPlayer) const {
    return CalcNextBall(cueballHandle, breakShotFlag, poolPlayer);
}

// Rates the best pot on one ball from where the cue ball lies, then adds dislikes for position.
// Only makeable shots reach those additions; the others return early, and 999 marks a position
// with no usable shot.
float GameAI::RatePositionDislikeForBall(int cueBallHandle, int ballHandle,
                                         const PoolPlayer& poolPlayer) const {
    if (!IsValidHandle(cueBallHandle) || !IsValidHandle(ballHandle)) {
        return 999.0f;
    }
    // 1.
    const EPockets pocket = GetBestPocketForPot(cueBallHandle, ballHandle, poolPlayer);
    if (pocket == EPockets::eNoPocket) {
        return 50.0f;
    }
    // 2.
    const Vector3 o = m_BallContainer->GetBallPosition(ballHandle);
    const Vector3 k = GetPocketAimingPositionBH(pocket, o);
    const Vector3 a = CalcPotBallAimPoint(o, k);
    float d = 0.0f;
    const EAutoAimTypes t =
        CalcShotDifficultyFrac(cueBallHandle, ballHandle, a, pocket, poolPlayer, d, m_WorkRating, false);
    // 3.
    if (t == EAutoAimTypes::eMissingObjectBall || t == EAutoAimTypes::eTooCloseToBallToHitAimPoint ||
        t == EAutoAimTypes::eCantGetToAimPointDueToCushion || t == EAutoAimTypes::eIllegalBallToAimAt ||
        d > 50.0f) {
        return 999.0f;
    }
    const auto value = static_cast<std::int32_t>(t);
    // This depends on the numeric order of EAutoAimTypes. Renumbering the enum would change which
    // verdicts return the plain score.
    if (value >= 5 && value <= 9) {
        return d;
    }
    if (t == EAutoAimTypes::eSuccessButTooHard) {
        return d + 3.0f;
    }
    if (!IsMakeable(t)) {
        // Catches whatever verdict is left, such as eNotSet.
        return 999.0f;
    }
    // 4.
    const Vector3 c = m_BallContainer->GetBallPosition(cueBallHandle);
    float dislike = d;
    // Near-straight shots leave little control of the cue ball.
    const float w = Vector3::Dot((a - c).Normalized(), (k - o).Normalized());
    // The cosines stand for about 10, 12.5 and 15 degrees. They are tested from the straightest
    // down, so just one addition applies.
    if (w > 0.9848f) {
        dislike += 0.4f;
    } else if (w > 0.9763f) {
        dislike += 0.3f;
    } else if (w > 0.9659f) {
        dislike += 0.2f;
    }
    const float t0 = (c - o).Magnitude();
    if (t0 < 0.1875f) {
        dislike += 2.0f;
    } else if (t0 < 0.9375f) {
        // Falls from 2 at 0.1875 feet to 0 at 0.9375; at 0.5625 it is 1. It comes on top of the
        // closeness already contained in d.
        dislike += 2.0f * (1.0f - (t0 - 0.1875f) / 0.75f);
    }
    const float lengthInFeet = m_Table->lengthInFeet();
    if (t0 > lengthInFeet) {
        dislike += 1.0f;
    } else if (t0 > lengthInFeet / 2.0f) {
        // Rises from 0 at half the table length to 1 at the full length, so three quarters costs
        // 0.5.
        dislike += (t0 - lengthInFeet / 2.0f) / (lengthInFeet - lengthInFeet / 2.0f);
    }
    const int count = m_BallContainer->GetNumInPlayListEntries();
    for (int i = 0; i < count; ++i) {
        const int handle = m_BallContainer->GetInPlayListHandle(i);
        if (!m_BallContainer->IsBallInPlay(handle) || IsCueBall(handle)) {
            continue;
        }
        const float q = Vector3::Distance(m_BallContainer->GetBallPosition(handle), c);
        if (q < 0.46875f) {
            // Each ball near the cue ball adds its own share, the rated ball included: 0.4 at a
            // distance of 0.1875, 0.2 at 0.328125 and nothing from 0.46875 on.
            dislike += 0.4f * (1.0f - (q - 0.1875f) / 0.28125f);
        }
    }
    return dislike;
}

}  // namespace zp
