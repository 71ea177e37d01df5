/*
 * Computes the fixed geometry of a pool table once, in the constructor: cushion lines and ends,
 * pocket jaws, mouths and centres, spots, and the normals of the edges. Points come first and
 * normals and midpoints are derived from members already assigned, so the order of the statements
 * matters. Members ending in TH lie at the height of the given centre, those ending in BH one ball
 * radius higher. Each pocket's left and right are those seen when facing it from the table, and x
 * grows to the right when facing the foot end, where z is largest.
 */
#include "simulation/physics/Table.h"

namespace zp {

namespace {

// In feet, like the rest of the table: 1.125 inches.
constexpr float d_BallRadius = 0.09375f;

Vector3 WithY(const Vector3& v, float y) {
    return {v.x, y, v.z};
}

Vector3 Midpoint(const Vector3& a, const Vector3& b) {
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
}

}  // namespace

// Turns the horizontal direction from a to b by a quarter and drops height. The order of the
// points picks the side: left to right along the foot cushion gives (0, 0, -1), towards the table,
// and swapping them would reverse it. The points must differ in x or z, or there is no direction
// to normalise.
Vector3 Table::EdgeNormal(const Vector3& a, const Vector3& b) {
    Vector3 d = b - a;
    return Vector3(d.z, 0.0f, -d.x).Normalized();
}

// The coordinates that run along a cushion (cushion ends, jaw ends, cup fronts) are absolute: they
// describe the one 4.5 x 9 ft table centred on x = z = 0 that every venue builds. The cushion lines,
// heights, spots and pocket centres follow the arguments.
Table::Table(const Vector3& centrePositionInFeet, float widthInFeet, float lengthInFeet) {
    const Vector3& c = centrePositionInFeet;
    const float yB = c.y + d_BallRadius;

    m_centrePositionInFeetTH = c;
    m_centrePositionInFeetBH = Vector3(c.x, yB, c.z);
    m_widthInFeet = widthInFeet;
    m_halfWidthInFeet = widthInFeet * 0.5f;
    m_lengthInFeet = lengthInFeet;
    m_halfLengthInFeet = lengthInFeet * 0.5f;

    // The outer frame is absolute too: neither the centre nor the size passed in changes these
    // five values.
    m_outsideEdgeLeftX = -2.92656f;
    m_outsideEdgeRightX = 2.92656f;
    m_outsideEdgeFootZ = 5.17907f;
    m_outsideEdgeHeadZ = -5.17907f;
    m_outsideEdgeHeightInFeet = 2.752871f;

    m_headCushionZ = c.z - lengthInFeet * 0.5f;
    m_footCushionZ = c.z + lengthInFeet * 0.5f;
    m_leftCushionX = c.x - widthInFeet * 0.5f;
    m_rightCushionX = c.x + widthInFeet * 0.5f;
    // How far a ball's centre can go from the table's centre before the ball touches a cushion
    // line: 2.25 - 0.09375 = 2.15625 for a width of 4.5. Unlike the cushion lines above, these
    // limits do not include the centre's own position.
    m_ballMaxXInFeet = widthInFeet * 0.5f - d_BallRadius;
    m_ballMaxZInFeet = lengthInFeet * 0.5f - d_BallRadius;

    const float leftX = m_leftCushionX;
    const float rightX = m_rightCushionX;
    const float headZ = m_headCushionZ;
    const float footZ = m_footCushionZ;

    // Cushion end points.
    m_headCushionLeftEndBH = Vector3(-1.931877f, yB, headZ);
    m_headCushionRightEndBH = Vector3(1.931877f, yB, headZ);
    m_footCushionLeftEndBH = Vector3(-1.931877f, yB, footZ);
    m_footCushionRightEndBH = Vector3(1.931877f, yB, footZ);
    // The side cushions stop short of the corners, as the end cushions do, and the gaps between
    // neighbouring ends form the corner mouths.
    m_leftCushionHeadEndBH = Vector3(leftX, yB, -4.183321f);
    m_leftCushionFootEndBH = Vector3(leftX, yB, 4.183321f);
    m_rightCushionHeadEndBH = Vector3(rightX, yB, -4.183321f);
    m_rightCushionFootEndBH = Vector3(rightX, yB, 4.183321f);

    // Middle pockets.
    m_leftCushionMiddlePocketRightBH = Vector3(leftX, yB, 0.2217884f);
    // The middle pocket splits each side cushion, so these two points are the cushion ends on
    // either side of its mouth.
    m_leftCushionMiddlePocketLeftBH = Vector3(leftX, yB, -0.2217884f);
    m_middlePocketLeftLeftEdgeEndBH = Vector3(-2.591732f, yB, -0.1458964f);
    // Each pocket is walked from its left cushion end along the left jaw, across the back and out
    // along the right jaw. Keeping that order makes the jaw normals face each other across the
    // opening and the back normal face the table. Here the left jaw gives about (0.217, 0, 0.976),
    // mostly towards the foot end, and the back gives (1, 0, 0).
    m_middlePocketLeftLeftEdgeNormal =
        EdgeNormal(m_leftCushionMiddlePocketLeftBH, m_middlePocketLeftLeftEdgeEndBH);
    m_middlePocketLeftRightEdgeEndBH = Vector3(-2.591732f, yB, 0.1458964f);
    m_middlePocketLeftRightEdgeNormal =
        EdgeNormal(m_middlePocketLeftRightEdgeEndBH, m_leftCushionMiddlePocketRightBH);
    m_middlePocketLeftBackEdgeNormal =
        EdgeNormal(m_middlePocketLeftLeftEdgeEndBH, m_middlePocketLeftRightEdgeEndBH);

    // The right pocket is the left one turned by half a circle, so its left side is the one nearer
    // the foot end.
    m_rightCushionMiddlePocketRightBH = Vector3(rightX, yB, -0.2217884f);
    m_rightCushionMiddlePocketLeftBH = Vector3(rightX, yB, 0.2217884f);
    m_middlePocketRightLeftEdgeEndBH = Vector3(2.591732f, yB, 0.1458964f);
    m_middlePocketRightLeftEdgeNormal =
        EdgeNormal(m_rightCushionMiddlePocketLeftBH, m_middlePocketRightLeftEdgeEndBH);
    m_middlePocketRightRightEdgeEndBH = Vector3(2.591732f, yB, -0.1458964f);
    m_middlePocketRightRightEdgeNormal =
        EdgeNormal(m_middlePocketRightRightEdgeEndBH, m_rightCushionMiddlePocketRightBH);
    m_middlePocketRightBackEdgeNormal =
        EdgeNormal(m_middlePocketRightLeftEdgeEndBH, m_middlePocketRightRightEdgeEndBH);
    // Copies at the lower height are made for the jaw ends of the right-hand pockets only.
    m_middlePocketRightLeftEdgeEndTH = WithY(m_middlePocketRightLeftEdgeEndBH, c.y);
    m_middlePocketRightRightEdgeEndTH = WithY(m_middlePocketRightRightEdgeEndBH, c.y);

    // Cushion normals: two computed, their opposites negated.
    m_footCushionNormal = EdgeNormal(m_footCushionLeftEndBH, m_footCushionRightEndBH);
    // Reads the foot normal assigned just above, so the two lines cannot trade places. The results
    // are (0, 0, -1) for the foot, (0, 0, 1) for the head, (1, 0, 0) for the left and (-1, 0, 0)
    // for the right, all pointing into the table.
    m_headCushionNormal = -m_footCushionNormal;
    m_leftCushionNormal = EdgeNormal(m_leftCushionHeadEndBH, m_leftCushionFootEndBH);
    m_rightCushionNormal = -m_leftCushionNormal;

    // Foot right pocket.
    m_footPocketRightLeftEdgeEndBH = Vector3(2.291892f, yB, 4.763824f);
    m_footPocketRightRightEdgeEndBH = Vector3(2.518626f, yB, 4.530974f);
    // On a 4.5 by 9 table the left jaw's normal is about (0.591, 0, -0.807) and the right jaw's
    // about (-0.791, 0, 0.611), so they face each other across the throat.
    m_footPocketRightLeftEdgeNormal = EdgeNormal(m_footCushionRightEndBH, m_footPocketRightLeftEdgeEndBH);
    m_footPocketRightRightEdgeNormal = EdgeNormal(m_footPocketRightRightEdgeEndBH, m_rightCushionFootEndBH);
    m_footPocketRightBackEdgeNormal =
        EdgeNormal(m_footPocketRightLeftEdgeEndBH, m_footPocketRightRightEdgeEndBH);
    m_footPocketRightLeftEdgeEndTH = WithY(m_footPocketRightLeftEdgeEndBH, c.y);
    m_footPocketRightRightEdgeEndTH = WithY(m_footPocketRightRightEdgeEndBH, c.y);

    // Foot left pocket.
    m_footPocketLeftLeftEdgeEndBH = Vector3(-2.518626f, yB, 4.530974f);
    // A mirror image of the foot right pocket: x changes sign and left and right trade places, so
    // this right jaw end matches that pocket's left one.
    m_footPocketLeftRightEdgeEndBH = Vector3(-2.291892f, yB, 4.763824f);
    m_footPocketLeftLeftEdgeNormal = EdgeNormal(m_leftCushionFootEndBH, m_footPocketLeftLeftEdgeEndBH);
    m_footPocketLeftRightEdgeNormal = EdgeNormal(m_footPocketLeftRightEdgeEndBH, m_footCushionLeftEndBH);
    m_footPocketLeftBackEdgeNormal =
        EdgeNormal(m_footPocketLeftLeftEdgeEndBH, m_footPocketLeftRightEdgeEndBH);

    // Head left pocket.
    m_headPocketLeftLeftEdgeEndBH = Vector3(-2.291892f, yB, -4.763824f);
    // The head left pocket is the foot right one turned by half a circle, with x and z both
    // negated. A turn keeps left and right as they were, unlike a mirroring.
    m_headPocketLeftRightEdgeEndBH = Vector3(-2.518626f, yB, -4.530974f);
    m_headPocketLeftLeftEdgeNormal = EdgeNormal(m_headCushionLeftEndBH, m_headPocketLeftLeftEdgeEndBH);
    m_headPocketLeftRightEdgeNormal = EdgeNormal(m_headPocketLeftRightEdgeEndBH, m_leftCushionHeadEndBH);
    m_headPocketLeftBackEdgeNormal =
        EdgeNormal(m_headPocketLeftLeftEdgeEndBH, m_headPocketLeftRightEdgeEndBH);

    // Head right pocket.
    m_headPocketRightLeftEdgeEndBH = Vector3(2.518626f, yB, -4.530974f);
    m_headPocketRightRightEdgeEndBH = Vector3(2.291892f, yB, -4.763824f);
    m_headPocketRightLeftEdgeNormal = EdgeNormal(m_rightCushionHeadEndBH, m_headPocketRightLeftEdgeEndBH);
    m_headPocketRightRightEdgeNormal = EdgeNormal(m_headPocketRightRightEdgeEndBH, m_headCushionRightEndBH);
    m_headPocketRightBackEdgeNormal =
        EdgeNormal(m_headPocketRightLeftEdgeEndBH, m_headPocketRightRightEdgeEndBH);
    m_headPocketRightLeftEdgeEndTH = WithY(m_headPocketRightLeftEdgeEndBH, c.y);
    m_headPocketRightRightEdgeEndTH = WithY(m_headPocketRightRightEdgeEndBH, c.y);

    // Diamonds and spots.
    m_lengthDiamondDistanceInFeet = lengthInFeet * 0.125f;
    // A long side is divided into eight parts and a short side into four, so a 4.5 by 9 table has
    // 1.125 for both distances.
    m_widthDiamondDistanceInFeet = widthInFeet * 0.25f;
    // Two length diamonds, a quarter of the length: the spots of a 9 ft table lie 2.25 ft either
    // side of the centre.
    const float spotOffset = 2.0f * lengthInFeet * 0.125f;
    m_headSpot = Vector3(c.x, c.y, c.z - spotOffset);
    m_footSpot = Vector3(c.x, c.y, c.z + spotOffset);
    m_headSpotBH = Vector3(c.x, yB, c.z - spotOffset);
    m_footSpotBH = Vector3(c.x, yB, c.z + spotOffset);

    // Pocket centres.
    m_footPocketLeftCentreTH = Vector3(leftX, c.y, footZ);
    m_footPocketRightCentreTH = Vector3(rightX, c.y, footZ);
    m_middlePocketLeftCentreTH = Vector3(leftX, c.y, c.z);
    m_middlePocketRightCentreTH = Vector3(rightX, c.y, c.z);
    m_headPocketLeftCentreTH = Vector3(leftX, c.y, headZ);
    m_headPocketRightCentreTH = Vector3(rightX, c.y, headZ);
    // These reuse the centres set just above and change only the height, so the two sets always
    // agree in x and z.
    m_footPocketLeftCentreBH = WithY(m_footPocketLeftCentreTH, yB);
    m_footPocketRightCentreBH = WithY(m_footPocketRightCentreTH, yB);
    m_middlePocketLeftCentreBH = WithY(m_middlePocketLeftCentreTH, yB);
    m_middlePocketRightCentreBH = WithY(m_middlePocketRightCentreTH, yB);
    m_headPocketLeftCentreBH = WithY(m_headPocketLeftCentreTH, yB);
    m_headPocketRightCentreBH = WithY(m_headPocketRightCentreTH, yB);

    // Entrances: the line across each pocket's mouth between its two cushion ends. The corner
    // normals point from the mouth into the table; the middle ones are fixed.
    m_footPocketLeftEntranceLeftBH = m_leftCushionFootEndBH;
    m_footPocketLeftEntranceRightBH = m_footCushionLeftEndBH;
    // For a 4.5 by 9 table centred on 0 the middle of this mouth is at about x = -2.091, z =
    // 4.342, inside the pocket centre at (-2.25, 4.5).
    m_footPocketLeftEntranceCentreBH =
        Midpoint(m_footPocketLeftEntranceLeftBH, m_footPocketLeftEntranceRightBH);
    m_footPocketLeftEntranceNormal =
        EdgeNormal(m_footPocketLeftEntranceLeftBH, m_footPocketLeftEntranceRightBH);

    m_footPocketRightEntranceLeftBH = m_footCushionRightEndBH;
    m_footPocketRightEntranceRightBH = m_rightCushionFootEndBH;
    m_footPocketRightEntranceCentreBH =
        Midpoint(m_footPocketRightEntranceLeftBH, m_footPocketRightEntranceRightBH);
    m_footPocketRightEntranceNormal =
        EdgeNormal(m_footPocketRightEntranceLeftBH, m_footPocketRightEntranceRightBH);

    m_middlePocketLeftEntranceLeftBH = m_leftCushionMiddlePocketLeftBH;
    m_middlePocketLeftEntranceRightBH = m_leftCushionMiddlePocketRightBH;
    m_middlePocketLeftEntranceCentreBH =
        Midpoint(m_middlePocketLeftEntranceLeftBH, m_middlePocketLeftEntranceRightBH);
    // Both mouth ends share one x, so this is also what EdgeNormal would return for them, left to
    // right.
    m_middlePocketLeftEntranceNormal = Vector3(1.0f, 0.0f, 0.0f);

    m_middlePocketRightEntranceLeftBH = m_rightCushionMiddlePocketLeftBH;
    m_middlePocketRightEntranceRightBH = m_rightCushionMiddlePocketRightBH;
    m_middlePocketRightEntranceCentreBH =
        Midpoint(m_middlePocketRightEntranceLeftBH, m_middlePocketRightEntranceRightBH);
    m_middlePocketRightEntranceNormal = Vector3(-1.0f, 0.0f, 0.0f);

    m_headPocketLeftEntranceLeftBH = m_headCushionLeftEndBH;
    m_headPocketLeftEntranceRightBH = m_leftCushionHeadEndBH;
    m_headPocketLeftEntranceCentreBH =
        Midpoint(m_headPocketLeftEntranceLeftBH, m_headPocketLeftEntranceRightBH);
    m_headPocketLeftEntranceNormal =
        EdgeNormal(m_headPocketLeftEntranceLeftBH, m_headPocketLeftEntranceRightBH);

    m_headPocketRightEntranceLeftBH = m_rightCushionHeadEndBH;
    m_headPocketRightEntranceRightBH = m_headCushionRightEndBH;
    m_headPocketRightEntranceCentreBH =
        Midpoint(m_headPocketRightEntranceLeftBH, m_headPocketRightEntranceRightBH);
    m_headPocketRightEntranceNormal =
        EdgeNormal(m_headPocketRightEntranceLeftBH, m_headPocketRightEntranceRightBH);

    // Cup fronts of the right-hand pockets; the left-hand cups are their mirror images.
    m_footPocketRightCupFrontLeftTH = Vector3(2.08512f, c.y, 4.618806f);
    // To mirror a cup, negate x and also exchange its ends: this right end becomes the left end of
    // the foot left cup, at x = -2.363329.
    m_footPocketRightCupFrontRightTH = Vector3(2.363329f, c.y, 4.339176f);
    m_middlePocketRightCupFrontLeftTH = Vector3(2.276119f, c.y, 0.2144049f);
    m_middlePocketRightCupFrontRightTH = Vector3(2.276119f, c.y, -0.2144049f);
    m_headPocketRightCupFrontLeftTH = Vector3(2.363329f, c.y, -4.339176f);
    m_headPocketRightCupFrontRightTH = Vector3(2.08512f, c.y, -4.618806f);
}

}  // namespace zp
