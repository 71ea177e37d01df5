/*
 * Answers distance and crossing questions from the arguments alone, with no state kept between
 * calls. The plane and sphere tests project a centre onto a direction by dot product; the sphere
 * tests then compare squared distances, taking a root for the crossings only once the line is
 * known to reach the sphere. The box test instead works in fractions of the segment, 0 at its
 * start and 1 at its end. Results come back through the return value and, for the sphere and line
 * tests, through reference outputs as well.
 */
#include "simulation/physics/ZanthCollision.h"

#include <cmath>

namespace zp {

namespace {

constexpr float d_LargestFloat = 3.4028235e38f;

// With a NaN argument the comparison is false and b is returned; MaxOf behaves the same way.
float MinOf(float a, float b) {
    return a < b ? a : b;
}
float MaxOf(float a, float b) {
    return a > b ? a : b;
}

}  // namespace

// The dot product is taken once here, so each later distance needs only one more. Both fields are
// public: changing the normal alone leaves the stored distance stale.
ZanthCollision::CollisionPlane::CollisionPlane(const Vector3& point, const Vector3& normal)
    : m_DistanceFromOriginAlongNormal(Vector3::Dot(point, normal)), m_Normal(normal) {}

// Measures to the sphere's centre, so the caller subtracts the radius to get the gap. A plane
// through (2, 0, 0) facing (-1, 0, 0) stores -2, and a centre at x = 1.5 gives -1.5 + 2 = 0.5.
float ZanthCollision::PlaneSphereDistanceAlongPlaneNormal(const CollisionPlane& plane,
                                                          const Vector3& spherePos) {
    return Vector3::Dot(plane.m_Normal, spherePos) - plane.m_DistanceFromOriginAlongNormal;
}

// Ends at x 3, z 1 and x 1, z 4 give Rect(1, 1, 2, 3). A line parallel to an axis gives zero width
// or height.
Rect ZanthCollision::GetBoundingRectFor2DLine(const Vector3& lineEnd1, const Vector3& lineEnd2) {
    const float minX = MinOf(lineEnd1.x, lineEnd2.x);
    const float minZ = MinOf(lineEnd1.z, lineEnd2.z);
    const float maxX = MaxOf(lineEnd1.x, lineEnd2.x);
    const float maxZ = MaxOf(lineEnd1.z, lineEnd2.z);
    return Rect(minX, minZ, maxX - minX, maxZ - minZ);
}

bool ZanthCollision::RayToShereIntersectionPoint(const Vector3& sherePos, float sphereRadiusSquared,
                                                 const Vector3& rayOrigin, const Vector3& rayDirNormalised,
                                                 Vector3& intersectionPoint,
                                                 Vector3& nearestPointOnRayToCentreOfSphere) {
    // t is a distance only if the direction has unit length. It is not clamped, so a sphere behind
    // the origin counts too: from x = 0 along +x, a centre at x = -5 with radius 1 is hit at x =
    // -6.
    const float t = Vector3::Dot(sherePos - rayOrigin, rayDirNormalised);
    const Vector3 nearest = rayOrigin + rayDirNormalised * t;
    nearestPointOnRayToCentreOfSphere = nearest;
    const float distanceSquared = (nearest - sherePos).SqrMagnitude();
    if (distanceSquared <= sphereRadiusSquared) {
        // Steps back by half the chord: squared radius 1 and squared distance 0.64 give 0.6. The
        // test above keeps the root's argument from going negative.
        intersectionPoint = nearest - rayDirNormalised * std::sqrt(sphereRadiusSquared - distanceSquared);
        return true;
    }
    intersectionPoint = Vector3::Zero();
    return false;
}

ZanthCollision::LineToSphereIntersectionTypes ZanthCollision::LineToShereIntersectionPoints(
    const Vector3& sherePos, float sphereRadiusSquared, const Vector3& lineStartPosition,
    const Vector3& lineEndPosition, Vector3& intersectionPointStart, Vector3& intersectionPointEnd,
    float& nearestDistanceToSphereCentreSquared, Vector3& nearestPointOnLineToCentreOfSphere) {
    const Vector3 line = lineEndPosition - lineStartPosition;
    const float lengthSquared = line.SqrMagnitude();
    const float length = std::sqrt(lengthSquared);
    // Avoids dividing by a length near zero. The direction is then zero, and both crossings fall
    // on the start point if that lies in the sphere.
    const Vector3 dir = length > 1e-5f ? line / length : Vector3::Zero();

    const Vector3 nearest = lineStartPosition + dir * Vector3::Dot(sherePos - lineStartPosition, dir);
    nearestPointOnLineToCentreOfSphere = nearest;
    const float distanceSquared = (nearest - sherePos).SqrMagnitude();
    // Written before any return, and measured to the infinite line, so the nearest point may lie
    // beyond either end.
    nearestDistanceToSphereCentreSquared = distanceSquared;
    if (distanceSquared > sphereRadiusSquared) {
        return LineToSphereIntersectionTypes::NoIntersection;
    }

    // A crossing lies on the segment when it is no farther than the segment's length from either end.
    const float halfChord = std::sqrt(sphereRadiusSquared - distanceSquared);
    const Vector3 entry = nearest - dir * halfChord;
    const Vector3 exit = nearest + dir * halfChord;
    // Take a segment from x = 0 to 10 and radius 1. A centre at 12 puts the entry at 11, more than
    // 10 from the start, so the sphere is past the end.
    if ((entry - lineStartPosition).SqrMagnitude() > lengthSquared) {
        return LineToSphereIntersectionTypes::NoIntersection;
    }
    if ((exit - lineEndPosition).SqrMagnitude() > lengthSquared) {
        return LineToSphereIntersectionTypes::NoIntersection;
    }
    // In the same example a centre at 0 puts the entry at -1, which is 11 from the end, so only
    // the exit at 1 is reported.
    if ((entry - lineEndPosition).SqrMagnitude() > lengthSquared) {
        intersectionPointEnd = exit;
        return LineToSphereIntersectionTypes::IntersectionEndSideOnly;
    }
    intersectionPointStart = entry;
    // A centre at 10 gives entry 9 and exit 11, so only the entry is reported.
    if ((exit - lineStartPosition).SqrMagnitude() > lengthSquared) {
        return LineToSphereIntersectionTypes::IntersectionStartSideOnly;
    }
    intersectionPointEnd = exit;
    return LineToSphereIntersectionTypes::IntersectionLineGoesCompletelyThrough;
}

std::vector<Vector3> ZanthCollision::LineSegmentTo3DAABB(const Vector3& lineStartPos,
                                                         const Vector3& lineEndPos,
                                                         const Vector3& boxFrontBottomRight,
                                                         const Vector3& boxBackTopRight) {
    std::vector<Vector3> points;
    const Vector3 d = lineEndPos - lineStartPos;
    // Starts with the whole line; each axis then narrows the range to the part between its two box
    // faces.
    float tNear = -d_LargestFloat;
    float tFar = d_LargestFloat;
    for (int axis = 0; axis < 3; ++axis) {
        const float start = lineStartPos[axis];
        const float lower = boxFrontBottomRight[axis];
        const float upper = boxBackTopRight[axis];
        // A zero component cannot be divided by. That branch compares the start with the faces
        // directly, and it needs the first corner to hold the smaller coordinates.
        if (d[axis] != 0.0f) {
            const float t1 = (lower - start) / d[axis];
            const float t2 = (upper - start) / d[axis];
            tFar = MinOf(tFar, MaxOf(t1, t2));
            tNear = MaxOf(tNear, MinOf(t1, t2));
            // Stops when the box lies wholly behind the start or the ranges of two axes do not
            // overlap.
            if (tFar < 0.0f || tNear > tFar) {
                return points;
            }
        } else if (lower - start > 0.0f || upper - start < 0.0f) {
            // Parallel to this slab and outside it.
            return points;
        }
    }
    // A segment from x = 0 to 4 through a box from 1 to 3 gives 0.25 and 0.75, hence points at 1
    // and 3. A start inside the box makes tNear negative, leaving only the exit; a mere touch at a
    // corner, where both values are equal, adds the same point twice.
    if (tNear >= 0.0f && tNear <= 1.0f) {
        points.push_back(lineStartPos + d * tNear);
    }
    if (tFar >= 0.0f && tFar <= 1.0f) {
        points.push_back(lineStartPos + d * tFar);
    }
    return points;
}

bool ZanthCollision::LineToLineCollisionIgnoreY(const Vector3& point1, const Vector3& dir1Unit,
                                                const Vector3& point2, const Vector3& dir2Unit,
                                                Vector3& intersectionPoint) {
    // This is the y part of the cross product of the directions. Only an exact zero counts as
    // parallel, so nearly parallel lines meet very far away.
    const float den = dir1Unit.z * dir2Unit.x - dir1Unit.x * dir2Unit.z;
    if (den == 0.0f) {
        intersectionPoint = Vector3::Zero();
        return false;
    }
    // From the origin along +x, against a line through (3, 0, -2) along +z, den is -1 and t is 3,
    // giving (3, 0, 0). The result's height comes from the first line alone.
    const float t = ((point2.z - point1.z) * dir2Unit.x - (point2.x - point1.x) * dir2Unit.z) / den;
    intersectionPoint = point1 + dir1Unit * t;
    return true;
}

}  // namespace zp
