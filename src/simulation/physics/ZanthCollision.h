// Stateless geometry tests used by the ball physics, the shot code and the opponent: planes,
// spheres against rays and segments, segments against boxes, and lines in the table plane.
// Static functions only; positions in feet in table space, "2D" meaning the x-z table plane.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"

namespace zp {

class ZanthCollision {
public:
    // An infinite plane: signed distance of the origin along the (unit) normal, and the normal.
    class CollisionPlane {
    public:
        CollisionPlane() = default;
        // Through point, facing along normal.
        CollisionPlane(const Vector3& point, const Vector3& normal);

        float m_DistanceFromOriginAlongNormal = 0.0f;
        Vector3 m_Normal;
    };

    enum class LineToSphereIntersectionTypes : std::int32_t {
        NoIntersection = 0,
        IntersectionStartSideOnly = 1,
        IntersectionEndSideOnly = 2,
        IntersectionLineGoesCompletelyThrough = 3,
    };

    // Signed distance of spherePos from the plane, positive on the side the normal points to.
    static float PlaneSphereDistanceAlongPlaneNormal(const CollisionPlane& plane, const Vector3& spherePos);

    // The segment's axis-aligned rectangle in the table plane; the rectangle's y is table z.
    static Rect GetBoundingRectFor2DLine(const Vector3& lineEnd1, const Vector3& lineEnd2);

    // The ray as an infinite line against a sphere. Writes the nearest point of the line to the
    // centre in every case; on a hit (including a graze) the first crossing along the direction.
    static bool RayToShereIntersectionPoint(const Vector3& sherePos, float sphereRadiusSquared,
                                            const Vector3& rayOrigin, const Vector3& rayDirNormalised,
                                            Vector3& intersectionPoint,
                                            Vector3& nearestPointOnRayToCentreOfSphere);

    // A segment against a sphere. Which of the two crossing points are written depends on the result
    // (an unwritten output keeps its value).
    static LineToSphereIntersectionTypes LineToShereIntersectionPoints(
        const Vector3& sherePos, float sphereRadiusSquared, const Vector3& lineStartPosition,
        const Vector3& lineEndPosition, Vector3& intersectionPointStart, Vector3& intersectionPointEnd,
        float& nearestDistanceToSphereCentreSquared, Vector3& nearestPointOnLineToCentreOfSphere);

    // Slab test of a segment against a box given by two opposite corners: the entry and exit points
    // that lie on the segment, in that order (0, 1 or 2 points).
    static std::vector<Vector3> LineSegmentTo3DAABB(const Vector3& lineStartPos, const Vector3& lineEndPos,
                                                    const Vector3& boxFrontBottomRight,
                                                    const Vector3& boxBackTopRight);

    // Two infinite lines in the table plane; false with a zero point when they are parallel.
    static bool LineToLineCollisionIgnoreY(const Vector3& point1, const Vector3& dir1Unit,
                                           const Vector3& point2, const Vector3& dir2Unit,
                                           Vector3& intersectionPoint);
};

}  // namespace zp
