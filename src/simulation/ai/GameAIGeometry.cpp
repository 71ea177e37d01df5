// The computer opponent's table geometry: pockets and aim points, cushion crossings, the balls on a
// path, snookers and jaws, free spots and the rolling-speed estimate. Reads the current layout and
// the table; never moves a ball. Float arithmetic in the order written (the tryout search relies on
// the same bits on every device).
#include <cmath>
#include <limits>
#include <utility>

#include "simulation/ai/GameAI.h"
#include "simulation/physics/Table.h"
#include "simulation/physics/ZanthCollision.h"
#include "simulation/physics/ZanthCollisionPool.h"

namespace zp {

namespace {

constexpr float d_R = GameAI::d_BallRadiusInFeet;
constexpr float d_D = GameAI::d_BallDiameterInFeet;
constexpr float d_LargestFloat = std::numeric_limits<float>::max();
// D squared, and 3 % more: the sphere a passing ball must clear (the exact one for touching balls).
constexpr float d_DiameterSquared = 0.03515625f;
// The margin is on the square, so the clearance itself grows by only about 1.5 %: the root is
// about 0.1903 ft against a diameter of 0.1875 ft.
constexpr float d_DiameterSquaredWithMargin = 0.0362109375f;
// Closer than half a radius to the mouth line a ball is aimed straight through the mouth.
constexpr float d_InMouthDistance = 0.046875f;

// Points at the vectors the table's accessors refer to and copies nothing, so it is meant for use
// within one call while the table exists.
struct PocketEntrance {
    const Vector3* left;
    const Vector3* right;
    const Vector3* centre;
    const Vector3* normal;
};

// A value outside the enumeration shares the default branch and gets the right head pocket, so the
// returned pointers are always set.
PocketEntrance EntranceOf(const Table& t, GameAI::EPockets ePocket) {
    switch (ePocket) {
        case GameAI::EPockets::eFootLeft:
            return {&t.footPocketLeftEntranceLeftBH(), &t.footPocketLeftEntranceRightBH(),
                    &t.footPocketLeftEntranceCentreBH(), &t.footPocketLeftEntranceNormal()};
        case GameAI::EPockets::eFootRight:
            return {&t.footPocketRightEntranceLeftBH(), &t.footPocketRightEntranceRightBH(),
                    &t.footPocketRightEntranceCentreBH(), &t.footPocketRightEntranceNormal()};
        case GameAI::EPockets::eMiddleLeft:
            return {&t.middlePocketLeftEntranceLeftBH(), &t.middlePocketLeftEntranceRightBH(),
                    &t.middlePocketLeftEntranceCentreBH(), &t.middlePocketLeftEntranceNormal()};
        case GameAI::EPockets::eMiddleRight:
            return {&t.middlePocketRightEntranceLeftBH(), &t.middlePocketRightEntranceRightBH(),
                    &t.middlePocketRightEntranceCentreBH(), &t.middlePocketRightEntranceNormal()};
        case GameAI::EPockets::eHeadLeft:
            return {&t.headPocketLeftEntranceLeftBH(), &t.headPocketLeftEntranceRightBH(),
                    &t.headPocketLeftEntranceCentreBH(), &t.headPocketLeftEntranceNormal()};
        case GameAI::EPockets::eHeadRight:
        default:
            return {&t.headPocketRightEntranceLeftBH(), &t.headPocketRightEntranceRightBH(),
                    &t.headPocketRightEntranceCentreBH(), &t.headPocketRightEntranceNormal()};
    }
}

bool IsMiddlePocket(GameAI::EPockets ePocket) {
    return ePocket == GameAI::EPockets::eMiddleLeft || ePocket == GameAI::EPockets::eMiddleRight;
}

// Along u and across p of each contact, in enumeration order (D cos and D sin of the cut angle).
struct ContactOffset {
    float along;
    float across;
};
// The numeric value of a hit position is used directly as an index here, so the rows must stay in
// the order of the enumeration. In each row the two parts are the sides of a right triangle whose
// long side is one ball diameter: for the half ball, 0.1875 cos 30° is 0.16238 and 0.1875 sin 30°
// is 0.09375.
constexpr ContactOffset d_ContactOffsets[] = {
    {-0.1875f, 0.0f},  // full ball
    {-0.1623806f, 0.09375f},
    {-0.1623806f, -0.09375f},  // half ball
    {-0.09375f, 0.162375f},
    {-0.09375f, -0.162375f},  // thin snick
    {-0.120525f, 0.143625f},
    {-0.120525f, -0.143625f},  // quarter ball
    {-0.18110625f, 0.048525f},
    {-0.18110625f, -0.048525f},  // three-quarters ball
    {-0.03255937f, 0.18465188f},
    {-0.03255937f, -0.18465188f},  // very thin snick
};
constexpr int d_NumContactOffsets = static_cast<int>(sizeof(d_ContactOffsets) / sizeof(d_ContactOffsets[0]));
// The contacts a snooker test tries: full ball to three-quarters ball, not the very thin snicks.
constexpr int d_NumSnookerTestContacts = 9;

}  // namespace

// The unit direction is worked out once here, because the jaw test needs it for each line it
// checks.
GameAI::CushionLine::CushionLine(const Vector3& startPointIn, const Vector3& endPointIn,
                                 const Vector3& normalIn)
    : startPoint(startPointIn),
      endPoint(endPointIn),
      normal(normalIn),
      lineDirUnit((endPointIn - startPointIn).Normalized()) {}

// Keeps pointers to the layout, table and referee, not copies, so all three must outlive this
// object. Moves made in the layout are seen by the next query.
GameAI::GameAI(const IBallLayout& balls, const Table& table, Referee& referee, EGameTypes eGameType)
    : m_BallContainer(&balls), m_Table(&table), m_Referee(&referee), m_GameType(eGameType) {
    InitGeometry();
}

// Wraps the match's container in a layout this object owns, then points m_BallContainer at that
// wrapper, so the rest of the code reads either source the same way. The wrapper has to be
// constructed before the pointer is taken, which depends on the order in which the members are
// declared.
GameAI::GameAI(const BallContainer& ballContainer, const Table& table, Referee& referee, EGameTypes eGameType)
    : m_OwnBallContainerLayout(std::in_place, ballContainer),
      m_BallContainer(&*m_OwnBallContainerLayout),
      m_Table(&table),
      m_Referee(&referee),
      m_GameType(eGameType) {
    InitGeometry();
}

void GameAI::InitGeometry() {
    const Table& table = *m_Table;
    // Six straight segments: one for the head, one for the foot and two for each side, split at
    // the middle pocket. The gap matters to the jaw test, which must not find a cushion across a
    // pocket mouth.
    m_CushionLinesMainRails = {
        CushionLine(table.headCushionLeftEndBH(), table.headCushionRightEndBH(), table.headCushionNormal()),
        CushionLine(table.footCushionLeftEndBH(), table.footCushionRightEndBH(), table.footCushionNormal()),
        CushionLine(table.leftCushionHeadEndBH(), table.leftCushionMiddlePocketLeftBH(),
                    table.leftCushionNormal()),
        CushionLine(table.leftCushionMiddlePocketRightBH(), table.leftCushionFootEndBH(),
                    table.leftCushionNormal()),
        CushionLine(table.rightCushionFootEndBH(), table.rightCushionMiddlePocketLeftBH(),
                    table.rightCushionNormal()),
        CushionLine(table.rightCushionMiddlePocketRightBH(), table.rightCushionHeadEndBH(),
                    table.rightCushionNormal()),
    };
    // The work lists get room up front, so that searches which reuse them seldom need to allocate.
    m_WorkPocketPath.reserve(4);
    m_WorkCuePath.reserve(16);
    m_WorkRating.reserve(16);
    m_WorkSnookerBalls.reserve(32);
    BuildTryoutLists();
}

bool GameAI::IsValidHandle(int handle) const {
    return handle >= 0 && handle < m_BallContainer->GetNumBallsInContainer();
}

bool GameAI::IsCueBall(int handle) const {
    return m_BallContainer->GetBallNumAsInt(handle) == StaticBallLayout::d_CueBallNumber;
}

// ---- Pockets and aim points ----------------------------------------------------------------------

Vector3 GameAI::GetPocketCentrePositionBH(EPockets ePocket, Vector3& pocketEntranceNormal) const {
    // An index outside 0 to 5 becomes the left foot pocket here, before EntranceOf could take it
    // for the right head pocket.
    const auto index = static_cast<std::int32_t>(ePocket);
    const EPockets known = index >= 0 && index <= 5 ? ePocket : EPockets::eFootLeft;
    const PocketEntrance entrance = EntranceOf(*m_Table, known);
    pocketEntranceNormal = *entrance.normal;
    return *entrance.centre;
}

// Decides by table zones, not by measuring distances. The limits for the middle pockets lie at
// half the half length: with a half length of 4 ft, z above 2 is the foot end, z below -2 the head
// end, and the rest, limits included, belongs to the middle. A point with x of exactly 0 counts as
// right; when middle pockets are ignored, z of exactly 0 counts as head.
GameAI::EPockets GameAI::GetNearestPocketToPoint(const Vector3& point, bool ignoreMiddlePockets) const {
    const float a = m_Table->halfLengthInFeet() * 0.5f;
    const bool left = point.x < 0.0f;
    if (ignoreMiddlePockets) {
        if (point.z > 0.0f) {
            return left ? EPockets::eFootLeft : EPockets::eFootRight;
        }
        return left ? EPockets::eHeadLeft : EPockets::eHeadRight;
    }
    if (point.z > a) {
        return left ? EPockets::eFootLeft : EPockets::eFootRight;
    }
    if (point.z < -a) {
        return left ? EPockets::eHeadLeft : EPockets::eHeadRight;
    }
    return left ? EPockets::eMiddleLeft : EPockets::eMiddleRight;
}

float GameAI::GetDistanceToNearestPocket(const Vector3& point, bool ignoreMiddlePockets) const {
    Vector3 normal;
    const Vector3 centre =
        GetPocketCentrePositionBH(GetNearestPocketToPoint(point, ignoreMiddlePockets), normal);
    return Vector3::Distance(point, centre);
}

// Picks the point an object ball should be sent to. The base point p0 lies a little behind the
// middle of the mouth, and it is shifted towards one end of the mouth the more sideways the ball
// approaches. A ball straight in front gets p0 itself.
Vector3 GameAI::GetPocketAimingPositionBH(EPockets ePocket, const Vector3& objectBallPos,
                                          Vector3& pocketEntranceNormal) const {
    const PocketEntrance entrance = EntranceOf(*m_Table, ePocket);
    const Vector3& l = *entrance.left;
    const Vector3& rt = *entrance.right;
    const Vector3& n = *entrance.normal;
    pocketEntranceNormal = n;

    // Distance of the ball from the mouth line, measured along the entrance normal. It is negative
    // once the ball has passed the line, and that case also takes the straight aim below.
    const float s = Vector3::Dot(objectBallPos - l, n);
    if (s < d_InMouthDistance) {
        return objectBallPos - n * d_D;
    }
    const bool middle = IsMiddlePocket(ePocket);
    const float k1 = middle ? 0.75f : 0.4f;
    const float k2 = middle ? 0.16f : 0.2f;
    const Vector3 e = (rt - l).Normalized();
    const Vector3 p0 = *entrance.centre - n * k2;
    const Vector3 v = (objectBallPos - p0).Normalized();
    // The cosine between the mouth line, taken from left to right, and the direction from p0 to
    // the ball: 0 means straight in front, and a positive value means the ball stands towards the
    // right end.
    const float d = Vector3::Dot(e, v);
    float f = k1 * std::fabs(d);
    if (f > 0.8f) {
        f = 0.8f;
    }
    // The shift goes to the end opposite the ball's side. For a middle pocket with d = 0.5, f is
    // 0.75 * 0.5 = 0.375, so the aim lies 37.5 % of the way from p0 to the left end; for a corner
    // pocket the same d gives 20 %.
    const Vector3& target = d >= 0.0f ? l : rt;
    return p0 + (target - p0) * f;
}

Vector3 GameAI::GetPocketAimingPositionBH(EPockets ePocket, const Vector3& objectBallPos) const {
    Vector3 normal;
    return GetPocketAimingPositionBH(ePocket, objectBallPos, normal);
}

// Gives where the cue ball's centre must be at contact: on the line from pocket to ball, one
// diameter beyond the ball. With the ball at z = 0 and the pocket at z = 2, the aim point is z =
// -0.1875.
Vector3 GameAI::CalcPotBallAimPoint(const Vector3& ballPosition, const Vector3& pocketPosition) {
    return ballPosition - (pocketPosition - ballPosition).Normalized() * d_D;
}

// Places the cue ball's centre at contact, relative to the line from cue ball to object ball.
// Returns nothing for a hit position outside the table of offsets.
std::optional<Vector3> GameAI::ShotSelectAI_ConvertOffsetTypeToAimPoint(
    const Vector3& cueBallPos, const Vector3& objectBallPos,
    ShotSelectAI_ObjectBallHitPositions hitPosition) {
    const auto index = static_cast<std::int32_t>(hitPosition);
    if (index < 0 || index >= d_NumContactOffsets) {
        return std::nullopt;
    }
    const ContactOffset& offset = d_ContactOffsets[index];
    const Vector3 u = (objectBallPos - cueBallPos).Normalized();
    // The horizontal perpendicular to u. For u = (0, 0, 1) it is (1, 0, 0), so the first half-ball
    // contact on a ball at x = 0, z = 3 gives x = 0.09375, z = 2.83762.
    const Vector3 p(u.z, 0.0f, -u.x);
    return objectBallPos + u * offset.along + p * offset.across;
}

// ---- Cushions ------------------------------------------------------------------------------------

Vector3 GameAI::CalcBallHitPositionOnCushion(const Vector3& c, const Vector3& u) const {
    // The limits are for the ball's centre, so they lie one radius inside the cushion lines. The
    // table is treated as symmetric about the origin, with the same limits used for both signs.
    const float a = m_Table->rightCushionX() - d_R;
    const float zl = m_Table->footCushionZ() - d_R;
    const float yb = m_Table->headSpotBH().y;

    // The centre is already past a limit and still heading outwards, so there is no crossing
    // ahead. A point one step along the direction is returned instead.
    if ((u.x > 0.0f && c.x > a) || (u.x < 0.0f && c.x < -a) || (u.z > 0.0f && c.z > zl) ||
        (u.z < 0.0f && c.z < -zl)) {
        return c + u;
    }
    if (std::fabs(u.z) > 0.0001f) {
        const float zEnd = u.z > 0.0f ? zl : -zl;
        // The x at which the path reaches the end cushion's limit. With a = 2 and zl = 4, a ball
        // at the origin going along (0.6, 0.8) gets b = 3, outside the side limits, so the side
        // cushion is worked out below: b = 0.8 * 2 / 0.6 = 2.667, and the hit is at x = 2, z =
        // 2.667.
        const float b = c.x + u.x * (zEnd - c.z) / u.z;
        if ((0.0f <= b && b < a) || (-a < b && b < 0.0f) || std::fabs(u.x) < 0.0001f) {
            // Only a nearly straight path along z can get here with b beyond the side limit; it
            // then runs past the end of the cushion.
            if (std::fabs(b) > a) {
                return c + u * 4.0f;
            }
            return {b, yb, zEnd};
        }
    }
    // A direction without horizontal length meets no cushion: the same "no hit" point as a
    // crossing beyond a pocket, rather than a division by zero.
    if (std::fabs(u.x) < 0.0001f) {
        return c + u * 4.0f;
    }
    const float xEnd = u.x > 0.0f ? a : -a;
    const float b = c.z + u.z * (xEnd - c.x) / u.x;
    if (std::fabs(b) > zl) {
        return c + u * 4.0f;
    }
    return {xEnd, yb, b};
}

// Measures from the ball backwards along the cueing line, away from the aim point, to the cushion
// lines behind it, and keeps the shorter result. An unknown handle gives the largest float, which
// reads as no cushion near.
float GameAI::CalcDistanceBehindBallToNearestCushionInFeet(int ballHandle, const Vector3& aimPointBH) const {
    if (!IsValidHandle(ballHandle)) {
        return d_LargestFloat;
    }
    const Vector3 pos = m_BallContainer->GetBallPosition(ballHandle);
    const Vector3 u = (aimPointBH - pos).Normalized();
    float best = d_LargestFloat;
    auto consider = [&best](float candidate) {
        if (candidate < best) {
            best = candidate;
        }
    };
    // Aiming towards positive x puts the left cushion behind the ball. Dividing the straight gap
    // by the direction's component gives the length along the line: a gap of 0.3 ft at u.x = 0.6
    // is 0.5 ft. Components within 0.001 of zero are skipped, as the line hardly approaches that
    // cushion.
    if (u.x > 0.001f) {
        consider((pos.x - m_Table->leftCushionX()) / u.x);
    }
    if (u.z < -0.001f) {
        consider((m_Table->footCushionZ() - pos.z) / -u.z);
    }
    if (u.x < -0.001f) {
        consider((m_Table->rightCushionX() - pos.x) / -u.x);
    }
    if (u.z > 0.001f) {
        consider((pos.z - m_Table->headCushionZ()) / u.z);
    }
    return best;
}

// Falls linearly from 1 with the cushion right behind the ball to 0 at
// d_DistWhenCushionAffectsCueingInFeet, and stays 0 beyond it. At half that distance the result is
// 0.5.
float GameAI::CalcCueingInterferenceDueToCushionFrac(int cueballHandle, const Vector3& aimPointBH) const {
    const float behind = CalcDistanceBehindBallToNearestCushionInFeet(cueballHandle, aimPointBH);
    const float frac = 1.0f - behind / d_DistWhenCushionAffectsCueingInFeet;
    return frac > 0.0f ? frac : 0.0f;
}

// ---- Paths and obstacles -------------------------------------------------------------------------

bool GameAI::CalcCueballToPointCollisionWithOtherBalls(
    const Vector3& cueBallPos, const Vector3& point, Vector3& closestIntersectionPoint,
    int& closestBallHandle, std::vector<LineCollisionInfo>& lineCollisionInfos) const {
    // The outputs are reset first, so a call that finds nothing leaves an empty list, handle -1
    // and a zero point. The list vector belongs to the caller and can be reused from call to call.
    lineCollisionInfos.clear();
    closestBallHandle = -1;
    closestIntersectionPoint = Vector3::Zero();

    // The length is only a divisor for the fractions below; the lower bound avoids dividing by
    // zero when both points coincide.
    float len = (point - cueBallPos).Magnitude();
    if (len < 0.001f) {
        len = 0.001f;
    }
    const Vector3 u = (point - cueBallPos).Normalized();
    float nearest = d_LargestFloat;
    const int count = m_BallContainer->GetNumInPlayListEntries();
    for (int i = 0; i < count; ++i) {
        const int handle = m_BallContainer->GetInPlayListHandle(i);
        if (!m_BallContainer->IsBallInPlay(handle) || IsCueBall(handle)) {
            continue;
        }
        const Vector3 pos = m_BallContainer->GetBallPosition(handle);
        const float centreDistanceSquared = (pos - cueBallPos).SqrMagnitude();
        // A ball that touches the cue ball, or nearly does, would have the path's start inside the
        // enlarged sphere. It is tested against the exact diameter instead.
        const float radiusSquared = centreDistanceSquared <= d_DiameterSquaredWithMargin
                                        ? d_DiameterSquared
                                        : d_DiameterSquaredWithMargin;
        Vector3 crossing;
        Vector3 nearestOnRay;
        // The ray runs on past its end point and also has a line behind it. A ball whose nearest
        // point on the ray is not in front of the start is dropped here.
        if (!ZanthCollision::RayToShereIntersectionPoint(pos, radiusSquared, cueBallPos, u, crossing,
                                                         nearestOnRay) ||
            Vector3::Dot(nearestOnRay - cueBallPos, u) <= 0.0f) {
            continue;
        }
        const float distance = (cueBallPos - crossing).Magnitude();
        // The position is stored as a fraction of the way to the point, and balls beyond the point
        // are listed too: a crossing 3 ft away on a 2 ft path gets 1.5. A true result therefore
        // does not by itself mean that the path is blocked; the fraction has to be checked.
        // Entries follow the in-play list, not distance.
        lineCollisionInfos.emplace_back(handle, pos, distance / len,
                                        LineCollisionInfo::ECollisionTypes::EBetweenCueBallAndObjectBall);
        if (distance < nearest) {
            nearest = distance;
            closestBallHandle = handle;
            closestIntersectionPoint = crossing;
        }
    }
    return !lineCollisionInfos.empty();
}

// The same ray test for the object ball's way to its aim point at the pocket. The object ball
// itself and the cue ball are left out, and the enlarged sphere is used at any distance. An
// unknown handle returns false with the outputs already reset. Fractions above 1 lie beyond the
// aim point.
bool GameAI::CalcBallToPocketCollision(int objectBallHandle, EPockets ePocket, int& closestBallHandle,
                                       std::vector<LineCollisionInfo>& lineCollisionInfos) const {
    lineCollisionInfos.clear();
    closestBallHandle = -1;
    if (!IsValidHandle(objectBallHandle)) {
        return false;
    }
    const Vector3 o = m_BallContainer->GetBallPosition(objectBallHandle);
    const Vector3 aim = GetPocketAimingPositionBH(ePocket, o);
    float len = (aim - o).Magnitude();
    if (len < 0.001f) {
        len = 0.001f;
    }
    const Vector3 u = (aim - o).Normalized();
    float nearest = d_LargestFloat;
    const int count = m_BallContainer->GetNumInPlayListEntries();
    for (int i = 0; i < count; ++i) {
        const int handle = m_BallContainer->GetInPlayListHandle(i);
        if (handle == objectBallHandle || !m_BallContainer->IsBallInPlay(handle) || IsCueBall(handle)) {
            continue;
        }
        const Vector3 pos = m_BallContainer->GetBallPosition(handle);
        Vector3 crossing;
        Vector3 nearestOnRay;
        if (!ZanthCollision::RayToShereIntersectionPoint(pos, d_DiameterSquaredWithMargin, o, u, crossing,
                                                         nearestOnRay) ||
            Vector3::Dot(nearestOnRay - o, u) <= 0.0f) {
            continue;
        }
        const float distance = (o - crossing).Magnitude();
        lineCollisionInfos.emplace_back(handle, pos, distance / len,
                                        LineCollisionInfo::ECollisionTypes::EBetweenObjectBallAndPocket);
        if (distance < nearest) {
            nearest = distance;
            closestBallHandle = handle;
        }
    }
    return !lineCollisionInfos.empty();
}

// Tells whether a ball stands between the cue ball and the chosen contact. Blocking balls are
// added to ballsCollidedWith, which is not cleared here, so that a caller can gather them over
// several contacts. An unknown hit position returns false and leaves the list alone.
bool GameAI::CalcBallsCollidedWithToGetToObjectBallHitPosition(
    const Vector3& cueBallPos, int objectBallHandle, const Vector3& objectBallPos,
    std::vector<int>& ballsCollidedWith, ShotSelectAI_ObjectBallHitPositions objectBallHitPosition) const {
    const std::optional<Vector3> aim =
        ShotSelectAI_ConvertOffsetTypeToAimPoint(cueBallPos, objectBallPos, objectBallHitPosition);
    if (!aim) {
        return false;
    }
    const Vector3 u = (*aim - cueBallPos).Normalized();
    const float dist = (*aim - cueBallPos).Magnitude();
    bool blocked = false;
    const int count = m_BallContainer->GetNumInPlayListEntries();
    for (int i = 0; i < count; ++i) {
        const int handle = m_BallContainer->GetInPlayListHandle(i);
        if (handle == objectBallHandle || !m_BallContainer->IsBallInPlay(handle) || IsCueBall(handle)) {
            continue;
        }
        Vector3 crossing;
        Vector3 nearestOnRay;
        if (!ZanthCollision::RayToShereIntersectionPoint(m_BallContainer->GetBallPosition(handle),
                                                         d_DiameterSquaredWithMargin, cueBallPos, u, crossing,
                                                         nearestOnRay)) {
            continue;
        }
        const Vector3 toNearest = nearestOnRay - cueBallPos;
        // Unlike the two tests above, this one stops at the contact point: a ball blocks only if
        // the path passes nearest to it before the contact and in front of the cue ball.
        if (toNearest.Magnitude() < dist && Vector3::Dot(toNearest, u) > 0.0f) {
            // Set even when the ball is already in the list, because an earlier contact may have
            // added it and this contact is blocked all the same.
            blocked = true;
            bool listed = false;
            for (int listedHandle : ballsCollidedWith) {
                listed = listed || listedHandle == handle;
            }
            if (!listed) {
                ballsCollidedWith.push_back(handle);
            }
        }
    }
    return blocked;
}

// Returns 0 as soon as one tested contact can be reached, so any other result means that all nine
// are blocked. The number is then how many different balls do the blocking, not how many contacts
// are lost. An unknown handle also gives 0.
int GameAI::CalcCueballToOtherBallSnookered(const Vector3& cueBallPos, int objectBallHandle) const {
    if (!IsValidHandle(objectBallHandle)) {
        return 0;
    }
    const Vector3 o = m_BallContainer->GetBallPosition(objectBallHandle);
    // The list is a work buffer of this object, so two calls on the same object must not run at
    // the same time.
    std::vector<int>& balls = m_WorkSnookerBalls;
    balls.clear();
    for (int contact = 0; contact < d_NumSnookerTestContacts; ++contact) {
        if (!CalcBallsCollidedWithToGetToObjectBallHitPosition(
                cueBallPos, objectBallHandle, o, balls,
                static_cast<ShotSelectAI_ObjectBallHitPositions>(contact))) {
            return 0;
        }
    }
    return static_cast<int>(balls.size());
}

// Tells whether a ball in the jaws of a pocket has a cushion in its way along u. A centre within
// the cushion limits returns false at once, since only in a pocket opening can the centre be past
// them.
bool GameAI::JawSnookeredTest(const Vector3& c, const Vector3& u) const {
    if (!(std::fabs(c.x) > m_Table->rightCushionX() - d_R ||
          std::fabs(c.z) > m_Table->footCushionZ() - d_R)) {
        return false;
    }
    // The two edges of the ball, one radius to each side of the path. Both are tested because one
    // side can catch a cushion end that the centre line misses. The offsets are a true radius only
    // if u is a horizontal unit vector.
    const Vector3 e1(c.x - u.z * d_R, c.y, c.z + u.x * d_R);
    const Vector3 e2(c.x + u.z * d_R, c.y, c.z - u.x * d_R);
    for (const CushionLine& line : m_CushionLinesMainRails) {
        Vector3 intersection;
        if (JawSnookeredCheckForCushionIntersection(e1, u, line, intersection) ||
            JawSnookeredCheckForCushionIntersection(e2, u, line, intersection)) {
            return true;
        }
    }
    return false;
}

// Counts a meeting of the two lines only if it lies ahead of the ball's edge, if the edge gets
// there moving with the cushion's normal, and if it falls on the segment itself.
bool GameAI::JawSnookeredCheckForCushionIntersection(const Vector3& startLineFromCueballEdge,
                                                     const Vector3& cueballEdgeLineDir,
                                                     const CushionLine& cushionLine,
                                                     Vector3& intersectionPoint) {
    if (!ZanthCollision::LineToLineCollisionIgnoreY(startLineFromCueballEdge, cueballEdgeLineDir,
                                                    cushionLine.endPoint, cushionLine.lineDirUnit,
                                                    intersectionPoint)) {
        return false;
    }
    const Vector3 fromEdge = intersectionPoint - startLineFromCueballEdge;
    // The last product is negative only between the two ends, where the vectors to them point
    // opposite ways. For ends at 0 and 4, a crossing at 1 gives 1 * -3 = -3, while one at 5 gives
    // 5 * 1 = 5. A crossing exactly on an end gives 0 and does not count.
    return Vector3::Dot(fromEdge, cueballEdgeLineDir) > 0.0f &&
           Vector3::Dot(fromEdge, cushionLine.normal) > 0.0f &&
           Vector3::Dot(intersectionPoint - cushionLine.startPoint,
                        intersectionPoint - cushionLine.endPoint) < 0.0f;
}

// ---- Free spots and distances --------------------------------------------------------------------

float GameAI::GetDistanceOfClosestBallToPoint(const Vector3& point, int ballToIgnoreHandle) const {
    // Stays at the largest float when no other ball is in play, so every point then counts as
    // free. The cue ball is included here, unlike in the path tests; a caller that is placing it
    // must pass its handle as the one to ignore.
    float closest = d_LargestFloat;
    const int count = m_BallContainer->GetNumInPlayListEntries();
    for (int i = 0; i < count; ++i) {
        const int handle = m_BallContainer->GetInPlayListHandle(i);
        if (handle == ballToIgnoreHandle || !m_BallContainer->IsBallInPlay(handle)) {
            continue;
        }
        const float distance = Vector3::Distance(point, m_BallContainer->GetBallPosition(handle));
        if (distance < closest) {
            closest = distance;
        }
    }
    return closest;
}

// Returns the point itself if it is free, otherwise tries spots at steps of one radius along the
// four axis directions. If none is free, the original point comes back, so the result is not
// guaranteed to be clear of balls.
Vector3 GameAI::GetSafePointNearPoint(const Vector3& point, int ignoreThisBallHandle) const {
    // One and a half ball diameters between centres, which leaves more than half a diameter of
    // space between the balls.
    constexpr float d_FreeDistance = 0.28125f;
    auto isFree = [&](const Vector3& spot) {
        return GetDistanceOfClosestBallToPoint(spot, ignoreThisBallHandle) > d_FreeDistance;
    };
    if (isFree(point)) {
        return point;
    }
    // The search stays where a ball centre can be (inside the cushion lines by a radius), so the
    // spot found never overlaps a cushion.
    const Vector3& centre = m_Table->centrePositionInFeetBH();
    const float minZ = centre.z - m_Table->ballMaxZInFeet();
    const float maxZ = centre.z + m_Table->ballMaxZInFeet();
    const float minX = centre.x - m_Table->ballMaxXInFeet();
    const float maxX = centre.x + m_Table->ballMaxXInFeet();
    // The reach doubles each round, from 2 steps (0.1875 ft) to 64 steps (6 ft), so that near
    // spots in all four directions are tried before far ones in any. Each round starts again at
    // the first step. Within a round the order is -z, +z, -x, +x, and the first free spot wins, so
    // changing the order changes the result.
    for (int steps = 2; steps <= 64; steps *= 2) {
        for (int k = 1; k <= steps; ++k) {
            const float z = point.z - static_cast<float>(k) * d_R;
            // Further steps only go further out, so this direction is finished for the round.
            if (z <= minZ) {
                break;
            }
            const Vector3 spot(point.x, point.y, z);
            if (isFree(spot)) {
                return spot;
            }
        }
        for (int k = 1; k <= steps; ++k) {
            const float z = point.z + static_cast<float>(k) * d_R;
            if (z >= maxZ) {
                break;
            }
            const Vector3 spot(point.x, point.y, z);
            if (isFree(spot)) {
                return spot;
            }
        }
        for (int k = 1; k <= steps; ++k) {
            const float x = point.x - static_cast<float>(k) * d_R;
            if (x <= minX) {
                break;
            }
            const Vector3 spot(x, point.y, point.z);
            if (isFree(spot)) {
                return spot;
            }
        }
        for (int k = 1; k <= steps; ++k) {
            const float x = point.x + static_cast<float>(k) * d_R;
            if (x >= maxX) {
                break;
            }
            const Vector3 spot(x, point.y, point.z);
            if (isFree(spot)) {
                return spot;
            }
        }
    }
    return point;
}

// ---- Estimate ------------------------------------------------------------------------------------

bool GameAI::CalcApproxBallSpeedInFeetPerSecondAfterDistance(
    float ballSpeedInFeetPer240th, float distanceTravelled,
    float& approxBallSpeedInFeetPerSecondAfterDistance, float& numFramesToTravelDistance) {
    const float drag =
        ZanthCollisionPool::GetVelocityDragFrac(ZanthCollisionPool::SurfaceTypes::SurfaceTypePlayingArea);
    const float loss =
        ZanthCollisionPool::GetVelocityLoss(ZanthCollisionPool::SurfaceTypes::SurfaceTypePlayingArea);
    float frames = 0.0f;
    float sum = 0.0f;
    float v = ballSpeedInFeetPer240th;
    float next = 0.0f;
    while (true) {
        sum += v;
        next = drag * v - 3.0f * loss;
        // The new speed is worked out before this test, so on success the speed reported is the
        // one after the last step. The frame count grows only when the loop goes on: a distance
        // covered in the first pass reports 0 frames.
        if (sum >= distanceTravelled || next <= 0.0f) {
            break;
        }
        frames += 2.0f;
        // Ends the loop after 5000 passes at the latest, even if drag and loss hardly slow the
        // ball.
        if (frames >= 10000.0f) {
            break;
        }
        v = next;
    }
    if (sum >= distanceTravelled) {
        // The loop works in feet per 240th of a second; the result is in feet per second, so 0.05
        // becomes 12.
        approxBallSpeedInFeetPerSecondAfterDistance = next * 240.0f;
        numFramesToTravelDistance = frames;
        return true;
    }
    numFramesToTravelDistance = -1.0f;
    approxBallSpeedInFeetPerSecondAfterDistance = 0.0f;
    return false;
}

}  // namespace zp
