// Geometry primitives: segment and ray against a sphere, the slab test, lines in the table plane.
#include <gtest/gtest.h>

#include "simulation/physics/ZanthCollision.h"

namespace zp {
namespace {

using Types = ZanthCollision::LineToSphereIntersectionTypes;

// Outputs start at this value, which is none of the points the cases expect, so an output that
// still holds it after the call was not written.
const Vector3 d_Unwritten(99.0f, 99.0f, 99.0f);

struct SegmentSphereCase {
    const char* name;
    Vector3 start;
    Vector3 end;
    Types expected;
    Vector3 expectedStart;  // d_Unwritten when the output must not be written
    Vector3 expectedEnd;
};

// The verdict depends on which crossings fall within the segment, not on whether the segment
// touches the ball's volume. From (0, 0, 0) to (0.5, 0, 0) the line crosses the sphere at t = -2
// and t = 2, both outside 0 to 1, so a segment wholly inside reads as NoIntersection. A
// zero-length segment has no direction to solve for and is judged by its position alone: inside
// gives "completely through" with both outputs at the point itself.
TEST(ZanthCollisionTest, SegmentAgainstSphereVerdicts) {
    // Unit sphere at the origin.
    const SegmentSphereCase cases[] = {
        {"through",
         {-2, 0, 0},
         {2, 0, 0},
         Types::IntersectionLineGoesCompletelyThrough,
         {-1, 0, 0},
         {1, 0, 0}},
        {"grazing counts as through",
         {-2, 1, 0},
         {2, 1, 0},
         Types::IntersectionLineGoesCompletelyThrough,
         {0, 1, 0},
         {0, 1, 0}},
        {"passes beside", {-2, 2, 0}, {2, 2, 0}, Types::NoIntersection, d_Unwritten, d_Unwritten},
        {"starts inside and leaves",
         {0, 0, 0},
         {3, 0, 0},
         Types::IntersectionEndSideOnly,
         d_Unwritten,
         {1, 0, 0}},
        {"starts inside, too short for the entry behind it",
         {0, 0, 0},
         {0.5f, 0, 0},
         Types::NoIntersection,
         d_Unwritten,
         d_Unwritten},
        {"ends inside", {-3, 0, 0}, {0, 0, 0}, Types::IntersectionStartSideOnly, {-1, 0, 0}, d_Unwritten},
        {"wholly beyond the sphere on its line",
         {2, 0, 0},
         {3, 0, 0},
         Types::NoIntersection,
         d_Unwritten,
         d_Unwritten},
        {"a point inside",
         {0.5f, 0, 0},
         {0.5f, 0, 0},
         Types::IntersectionLineGoesCompletelyThrough,
         {0.5f, 0, 0},
         {0.5f, 0, 0}},
        {"a point outside", {2, 0, 0}, {2, 0, 0}, Types::NoIntersection, d_Unwritten, d_Unwritten},
    };
    for (const SegmentSphereCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs are reset for each case, so a value written by an earlier case cannot pass
        // for one written now.
        Vector3 start = d_Unwritten;
        Vector3 end = d_Unwritten;
        float nearestDistanceSquared = -1.0f;
        Vector3 nearest = d_Unwritten;
        const Types type = ZanthCollision::LineToShereIntersectionPoints(
            Vector3::Zero(), 1.0f, c.start, c.end, start, end, nearestDistanceSquared, nearest);
        EXPECT_EQ(type, c.expected);
        EXPECT_EQ(start, c.expectedStart);
        EXPECT_EQ(end, c.expectedEnd);
        // The nearest point and its distance are written in every case.
        EXPECT_NE(nearest, d_Unwritten);
        // The sphere sits at the origin, so the nearest point's own squared length is its squared
        // distance from the centre. For "passes beside" the point is (0, 2, 0) and the value 4.
        EXPECT_EQ(nearestDistanceSquared, nearest.SqrMagnitude());
    }
}

TEST(ZanthCollisionTest, RayAgainstSphereTreatsTheRayAsALine) {
    Vector3 hit;
    Vector3 nearest;
    // A graze hits at the nearest point.
    EXPECT_TRUE(
        ZanthCollision::RayToShereIntersectionPoint({0, 1, 0}, 1.0f, {-5, 0, 0}, {1, 0, 0}, hit, nearest));
    EXPECT_EQ(hit, Vector3(0, 0, 0));
    EXPECT_EQ(nearest, Vector3(0, 0, 0));
    // A sphere behind the origin still counts; the hit is the first crossing along the direction.
    EXPECT_TRUE(
        ZanthCollision::RayToShereIntersectionPoint({-5, 0, 0}, 1.0f, {0, 0, 0}, {1, 0, 0}, hit, nearest));
    // The crossings lie at x = -6 and x = -4. Going along +x the first one is -6, although both
    // are behind the ray's origin.
    EXPECT_EQ(hit, Vector3(-6, 0, 0));
    // A miss gives a zero point but still the nearest one.
    EXPECT_FALSE(
        ZanthCollision::RayToShereIntersectionPoint({0, 3, 0}, 1.0f, {-5, 0, 0}, {1, 0, 0}, hit, nearest));
    // The call before left (-6, 0, 0) in hit, so a zero here shows that a miss overwrites the
    // output.
    EXPECT_EQ(hit, Vector3::Zero());
    EXPECT_EQ(nearest, Vector3(0, 0, 0));
}

struct SlabCase {
    const char* name;
    Vector3 start;
    Vector3 end;
    Vector3 corner1;
    Vector3 corner2;
    // Crossings with the box faces, ordered from start to end. An empty list covers a miss and a
    // segment wholly inside alike, so callers cannot tell the two apart from it.
    std::vector<Vector3> expected;
};

// In "corners in either order" x runs from -1 to 2, so the box is entered at t = 1/3 and left at t
// = 2/3, where y and z are 0.25 + 0.5t, giving 0.4166667 and 0.5833333. "misses a corner" leaves
// the x slab at t = 0.444 before it enters the y slab at t = 0.556, so the intervals never
// overlap.
TEST(ZanthCollisionTest, SegmentAgainstBoxVerdicts) {
    const Vector3 lo(0, 0, 0);
    const Vector3 hi(1, 1, 1);
    const SlabCase cases[] = {
        {"crosses", {-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, lo, hi, {{0, 0.5f, 0.5f}, {1, 0.5f, 0.5f}}},
        {"crosses backwards", {2, 0.5f, 0.5f}, {-1, 0.5f, 0.5f}, lo, hi, {{1, 0.5f, 0.5f}, {0, 0.5f, 0.5f}}},
        {"corners in either order",
         {-1, 0.25f, 0.25f},
         {2, 0.75f, 0.75f},
         hi,
         lo,
         {{0, 0.4166667f, 0.4166667f}, {1, 0.5833333f, 0.5833333f}}},
        {"wholly inside", {0.2f, 0.5f, 0.5f}, {0.8f, 0.5f, 0.5f}, lo, hi, {}},
        {"starts inside and leaves", {0.5f, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, lo, hi, {{1, 0.5f, 0.5f}}},
        {"ends inside", {-1, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, lo, hi, {{0, 0.5f, 0.5f}}},
        {"beyond the box", {2, 0.5f, 0.5f}, {3, 0.5f, 0.5f}, lo, hi, {}},
        {"parallel outside a slab", {-1, 2, 0.5f}, {2, 2, 0.5f}, lo, hi, {}},
        {"misses a corner", {-1, 3.5f, 0.5f}, {3.5f, -1, 0.5f}, lo, hi, {}},
        // With no movement on an axis the first corner is taken as the lower one.
        {"parallel inside, corners reversed", {-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, hi, lo, {}},
    };
    for (const SlabCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vector3> points =
            ZanthCollision::LineSegmentTo3DAABB(c.start, c.end, c.corner1, c.corner2);
        // This has to stop the test on a mismatch, because the loop below indexes c.expected by
        // the size of points.
        ASSERT_EQ(points.size(), c.expected.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Thirds have no exact float value, so the coordinates are compared with a tolerance.
            EXPECT_NEAR(points[i].x, c.expected[i].x, 1e-6f);
            EXPECT_NEAR(points[i].y, c.expected[i].y, 1e-6f);
            EXPECT_NEAR(points[i].z, c.expected[i].z, 1e-6f);
        }
    }
}

TEST(ZanthCollisionTest, LinesInTheTablePlane) {
    Vector3 point(5, 5, 5);
    // Each line is a point and a direction. Read as two end points, the second line would cross
    // the first at x = 0.5 instead of 2.
    EXPECT_TRUE(
        ZanthCollision::LineToLineCollisionIgnoreY({0, 0, 0}, {1, 0, 0}, {2, 5, -3}, {0, 0, 1}, point));
    EXPECT_EQ(point, Vector3(2, 0, 0));  // y follows the first line
    EXPECT_FALSE(
        ZanthCollision::LineToLineCollisionIgnoreY({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, point));
    EXPECT_EQ(point, Vector3::Zero());
    // The previous call left zero in point, so it is set again to show that the next one writes
    // it.
    point = Vector3(5, 5, 5);
    // Coincident lines are parallel too.
    EXPECT_FALSE(
        ZanthCollision::LineToLineCollisionIgnoreY({0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {1, 0, 0}, point));
    EXPECT_EQ(point, Vector3::Zero());
}

TEST(ZanthCollisionTest, PlanesAndRectangles) {
    // The plane is built from a point on it and its normal, and the stored distance is their dot
    // product, 2 here.
    const ZanthCollision::CollisionPlane plane(Vector3(0, 2, 0), Vector3(0, 1, 0));
    EXPECT_EQ(plane.m_DistanceFromOriginAlongNormal, 2.0f);
    EXPECT_EQ(ZanthCollision::PlaneSphereDistanceAlongPlaneNormal(plane, {7, 5, 1}), 3.0f);
    // The distance is signed: a centre at height 1 is below the plane at height 2 and gives -1,
    // not 1.
    EXPECT_EQ(ZanthCollision::PlaneSphereDistanceAlongPlaneNormal(plane, {0, 1, 0}), -1.0f);

    // The ends are unordered in x, 3 then 1, so the rectangle must start at the smaller value and
    // keep a positive width. The heights 9 and -9 play no part.
    const Rect rect = ZanthCollision::GetBoundingRectFor2DLine({3, 9, -1}, {1, -9, 4});
    EXPECT_EQ(rect.x, 1.0f);
    EXPECT_EQ(rect.y, -1.0f);  // table z
    EXPECT_EQ(rect.width, 2.0f);
    EXPECT_EQ(rect.height, 5.0f);
}

}  // namespace
}  // namespace zp
