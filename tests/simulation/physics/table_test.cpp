// The table's geometry: the worked values of the standard table and what follows the arguments.
#include <gtest/gtest.h>

#include "simulation/physics/Table.h"

namespace zp {
namespace {

// Built on the first call and shared by the tests after that. Returning a const reference is fine
// because the static outlives each caller and no test can alter it for the next.
const Table& StandardTable() {
    static const Table table(Vector3(0.0f, 2.626f, 0.0f), 4.5f, 9.0f);
    return table;
}

// Compares only x and z; height has to be checked separately. The expected values carry six
// decimals, so they may be off by 5e-7, and 1e-6 leaves room for that plus about one float step at
// values near 4.34. The label tells apart failures that share one trace.
void ExpectXZ(const Vector3& v, float x, float z, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-6f) << what;
    EXPECT_NEAR(v.z, z, 1e-6f) << what;
}

// Aggregate whose member order matters: name, five accessors, then five x/z pairs. The accessors
// share one type, so swapping two of them would still compile and compare against the wrong pair.
struct PocketCase {
    const char* name;
    Vector3 (*leftNormal)(const Table&);
    Vector3 (*rightNormal)(const Table&);
    Vector3 (*backNormal)(const Table&);
    Vector3 (*entranceCentre)(const Table&);
    Vector3 (*entranceNormal)(const Table&);
    float left[2], right[2], back[2], centre[2], entrance[2];
};

// Expands to the first six initialisers of a row, without braces, so the row supplies only the
// numbers. The lambdas capture nothing, which lets them convert to plain function pointers.
#define ZP_POCKET(prefix) \
#prefix, [](const Table& t) { return t.prefix##LeftEdgeNormal(); },    \
        [](const Table& t) { return t.prefix##RightEdgeNormal(); },        \
        [](const Table& t) { return t.prefix##BackEdgeNormal(); },         \
        [](const Table& t) { return t.prefix##EntranceCentreBH(); },       \
        [](const Table& t) { return t.prefix##EntranceNormal(); }

TEST(TableTest, StandardTableGivesTheWorkedPocketValues) {
    // The rows follow from symmetry. Mirroring in x negates x and swaps left with right, so the
    // foot-right left normal (0.591091, -0.806605) becomes the foot-left right normal (-0.591091,
    // -0.806605). A half turn negates both coordinates and keeps the sides.
    const PocketCase cases[] = {
        {ZP_POCKET(footPocketRight),
         {0.591091f, -0.806605f},
         {-0.791301f, 0.611426f},
         {-0.716453f, -0.697635f},
         {2.090939f, 4.341660f},
         {-0.705496f, -0.708713f}},
        {ZP_POCKET(footPocketLeft),
         {0.791301f, 0.611426f},
         {-0.591091f, -0.806605f},
         {0.716453f, -0.697635f},
         {-2.090939f, 4.341660f},
         {0.705496f, -0.708713f}},
        {ZP_POCKET(headPocketLeft),
         {-0.591091f, 0.806605f},
         {0.791301f, -0.611426f},
         {0.716453f, 0.697635f},
         {-2.090939f, -4.341660f},
         {0.705496f, 0.708713f}},
        {ZP_POCKET(headPocketRight),
         {-0.791301f, -0.611426f},
         {0.591091f, 0.806605f},
         {-0.716453f, 0.697635f},
         {2.090939f, -4.341660f},
         {-0.705496f, 0.708713f}},
        {ZP_POCKET(middlePocketLeft),
         {0.216799f, 0.976216f},
         {0.216799f, -0.976216f},
         {1.0f, 0.0f},
         {-2.25f, 0.0f},
         {1.0f, 0.0f}},
        {ZP_POCKET(middlePocketRight),
         {-0.216799f, -0.976216f},
         {-0.216799f, 0.976216f},
         {-1.0f, 0.0f},
         {2.25f, 0.0f},
         {-1.0f, 0.0f}},
    };
    const Table& t = StandardTable();
    for (const PocketCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectXZ(c.leftNormal(t), c.left[0], c.left[1], "left edge normal");
        ExpectXZ(c.rightNormal(t), c.right[0], c.right[1], "right edge normal");
        ExpectXZ(c.backNormal(t), c.back[0], c.back[1], "back edge normal");
        // The centre is the midpoint of the entrance ends: for foot-right, (1.931877, 4.5) and
        // (2.25, 4.183321) average to (2.090939, 4.341660).
        ExpectXZ(c.entranceCentre(t), c.centre[0], c.centre[1], "entrance centre");
        // Perpendicular to the line between those same ends and pointing onto the table: the
        // difference (0.318123, -0.316679) turns into (-0.316679, -0.318123), which at unit length
        // is (-0.705496, -0.708713).
        ExpectXZ(c.entranceNormal(t), c.entrance[0], c.entrance[1], "entrance normal");
        EXPECT_EQ(c.leftNormal(t).y, 0.0f);
        // Ball-centre height over the bed, 2.626 + 0.09375. The comparison tolerates a few float
        // steps.
        EXPECT_FLOAT_EQ(c.entranceCentre(t).y, 2.71975f);
    }
}

TEST(TableTest, StandardTableLinesLimitsAndSpots) {
    const Table& t = StandardTable();
    EXPECT_EQ(t.centrePositionInFeetBH().y, 2.71975f);
    EXPECT_EQ(t.leftCushionX(), -2.25f);
    EXPECT_EQ(t.rightCushionX(), 2.25f);
    EXPECT_EQ(t.headCushionZ(), -4.5f);
    EXPECT_EQ(t.footCushionZ(), 4.5f);
    // Half the width less one ball radius, 2.25 - 0.09375; the z limit is likewise 4.5 - 0.09375.
    // These values are exact in binary, so plain equality works.
    EXPECT_EQ(t.ballMaxXInFeet(), 2.15625f);
    EXPECT_EQ(t.ballMaxZInFeet(), 4.40625f);
    // An eighth of the length, 9 / 8, and below it a quarter of the width, 4.5 / 4.
    EXPECT_EQ(t.lengthDiamondDistanceInFeet(), 1.125f);
    EXPECT_EQ(t.widthDiamondDistanceInFeet(), 1.125f);
    EXPECT_EQ(t.headSpotBH(), Vector3(0.0f, 2.71975f, -2.25f));
    EXPECT_EQ(t.footSpot(), Vector3(0.0f, 2.626f, 2.25f));
    EXPECT_EQ(t.headCushionNormal(), Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(t.footCushionNormal(), Vector3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(t.leftCushionNormal(), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(t.rightCushionNormal(), Vector3(-1.0f, 0.0f, 0.0f));
    // The entrance ends are copies of the cushion ends, and only the right-hand pockets carry TH ends.
    EXPECT_EQ(t.footPocketLeftEntranceLeftBH(), t.leftCushionFootEndBH());
    EXPECT_EQ(t.headPocketRightEntranceRightBH(), t.headCushionRightEndBH());
    EXPECT_EQ(t.footPocketRightLeftEdgeEndTH(), Vector3(2.291892f, 2.626f, 4.763824f));
}

TEST(TableTest, AnotherCentreMovesTheLinesButKeepsTheAbsoluteConstants) {
    const Table t(Vector3(1.0f, 3.0f, -2.0f), 5.0f, 10.0f);
    // Each line is the centre plus or minus half the size: 1 - 2.5 = -1.5 in x, -2 - 5 = -7 in z.
    EXPECT_EQ(t.leftCushionX(), -1.5f);
    EXPECT_EQ(t.rightCushionX(), 3.5f);
    EXPECT_EQ(t.headCushionZ(), -7.0f);
    EXPECT_EQ(t.footCushionZ(), 3.0f);
    EXPECT_EQ(t.ballMaxXInFeet(), 2.40625f);  // a half-extent, not offset by the centre
    // A quarter of the length from the centre, -2 + 10 / 4 = 0.5, and one radius above the surface
    // at 3.
    EXPECT_EQ(t.footSpotBH(), Vector3(1.0f, 3.09375f, 0.5f));
    EXPECT_EQ(t.middlePocketRightCentreTH(), Vector3(3.5f, 3.0f, -2.0f));
    // Along-the-cushion coordinates, jaw ends, cup fronts and the outside edge stay where they are.
    EXPECT_EQ(t.headCushionLeftEndBH(), Vector3(-1.931877f, 3.09375f, -7.0f));
    EXPECT_EQ(t.rightCushionFootEndBH(), Vector3(3.5f, 3.09375f, 4.183321f));
    EXPECT_EQ(t.footPocketRightRightEdgeEndBH(), Vector3(2.518626f, 3.09375f, 4.530974f));
    EXPECT_EQ(t.headPocketRightCupFrontLeftTH(), Vector3(2.363329f, 3.0f, -4.339176f));
    EXPECT_EQ(t.outsideEdgeFootZ(), 5.17907f);
    // The middle entrances keep their fixed normals; the corner ones are computed.
    EXPECT_EQ(t.middlePocketLeftEntranceNormal(), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(t.middlePocketRightEntranceNormal(), Vector3(-1.0f, 0.0f, 0.0f));
    // The entrance ends now lie at (1.931877, 3) and (3.5, 4.183321), so the line between them
    // slopes the other way and its normal must differ.
    EXPECT_NE(t.footPocketRightEntranceNormal(), StandardTable().footPocketRightEntranceNormal());
}

// With no direction between the ends, normalising would divide by zero; the rule is a zero vector
// instead of NaN.
TEST(TableTest, CoincidentEdgeEndsGiveAZeroNormal) {
    // Sized so that the left cushion's foot end and the foot cushion's left end are one point.
    const Table t(Vector3(0.0f, 2.626f, 0.0f), 2.0f * 1.931877f, 2.0f * 4.183321f);
    // Checked first, since the zero normal means nothing unless the ends coincide. Doubling a
    // float is exact, so halving the size gives back the very constants used along the cushions.
    ASSERT_EQ(t.footPocketLeftEntranceLeftBH(), t.footPocketLeftEntranceRightBH());
    EXPECT_EQ(t.footPocketLeftEntranceNormal(), Vector3::Zero());
}

}  // namespace
}  // namespace zp
