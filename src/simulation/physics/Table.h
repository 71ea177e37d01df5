// The fixed geometry of the pool table in table space (feet; x across to the right, y up, z along
// towards the foot): cushion lines, pocket jaws and cups, entrances, spots and diamond spacing.
// Built once per match by the venue loader; the physics, referee and opponent read it by value.
#pragma once

#include "platform/math/Vector3.h"

namespace zp {

// Holds 117 stored values, each with one accessor and no setter, so reads cost no arithmetic and
// can be made in any order. The fields share the constructor's three inputs and belong together: a
// table of another size or place has to be a new Table, never one altered field. Assigning a whole
// Table over an old one works, because no member is const or a reference. A copy carries 100
// vectors and 17 floats, 1268 bytes if a vector is three 4-byte floats, so a const reference is
// cheaper where no private copy is needed.
class Table {
public:
    // Computes every field from the centre (on the bed), the width and the length. Cannot fail.
    Table(const Vector3& centrePositionInFeet, float widthInFeet, float lengthInFeet);

    // Read accessors, one per field. Names ending in TH lie on the bed, BH one ball radius above it.
    const Vector3& centrePositionInFeetTH() const { return m_centrePositionInFeetTH; }
    // The vector accessors return references into this object, not copies. A reference stays valid
    // only while this Table lives, so binding one from a temporary Table leaves it dangling after
    // that statement. If another Table is assigned over this one, a reference taken earlier shows
    // the new value; copy the Vector3 when the old one must be kept.
    const Vector3& centrePositionInFeetBH() const { return m_centrePositionInFeetBH; }
    // The float accessors return by value, so their results do not depend on the lifetime of the
    // Table.
    float widthInFeet() const { return m_widthInFeet; }
    float halfWidthInFeet() const { return m_halfWidthInFeet; }
    float lengthInFeet() const { return m_lengthInFeet; }
    float halfLengthInFeet() const { return m_halfLengthInFeet; }
    // One limit is stored for each axis, with no matching minimum beside it.
    float ballMaxXInFeet() const { return m_ballMaxXInFeet; }
    float ballMaxZInFeet() const { return m_ballMaxZInFeet; }
    // The constructor takes no angle, so the table is always aligned with the axes. That is why a
    // single coordinate describes each outside edge: x for the left and right ones, z for the foot
    // and head ones.
    float outsideEdgeLeftX() const { return m_outsideEdgeLeftX; }
    float outsideEdgeRightX() const { return m_outsideEdgeRightX; }
    float outsideEdgeFootZ() const { return m_outsideEdgeFootZ; }
    float outsideEdgeHeadZ() const { return m_outsideEdgeHeadZ; }
    float outsideEdgeHeightInFeet() const { return m_outsideEdgeHeightInFeet; }
    // Cushion ends are kept at ball height because the centre of a ball resting on the bed is one
    // radius up. Ball centres and these points then share one horizontal plane, and the difference
    // between them has no vertical part to spoil a distance.
    const Vector3& headCushionLeftEndBH() const { return m_headCushionLeftEndBH; }
    const Vector3& headCushionRightEndBH() const { return m_headCushionRightEndBH; }
    // A normal is a direction, not a position: it has no TH or BH form and must not be shifted by
    // the table centre. With EdgeNormal the order of the two ends decides the sign: a = (0, 0, 0)
    // and b = (0, 0, 2) give (1, 0, 0), while swapping them gives (-1, 0, 0).
    const Vector3& headCushionNormal() const { return m_headCushionNormal; }
    const Vector3& footCushionLeftEndBH() const { return m_footCushionLeftEndBH; }
    const Vector3& footCushionRightEndBH() const { return m_footCushionRightEndBH; }
    const Vector3& footCushionNormal() const { return m_footCushionNormal; }
    const Vector3& leftCushionHeadEndBH() const { return m_leftCushionHeadEndBH; }
    const Vector3& leftCushionFootEndBH() const { return m_leftCushionFootEndBH; }
    const Vector3& leftCushionNormal() const { return m_leftCushionNormal; }
    const Vector3& rightCushionHeadEndBH() const { return m_rightCushionHeadEndBH; }
    const Vector3& rightCushionFootEndBH() const { return m_rightCushionFootEndBH; }
    const Vector3& rightCushionNormal() const { return m_rightCushionNormal; }
    // A side cushion has four points, its two ends and these two at the middle pocket, because the
    // pocket breaks it into two stretches. A straight segment from the head end to the foot end
    // also spans the pocket mouth, so a contact test on that whole segment would find cushion
    // where there is a gap. The Right point comes before the Left one here, the reverse of the jaw
    // accessors that follow.
    const Vector3& leftCushionMiddlePocketRightBH() const { return m_leftCushionMiddlePocketRightBH; }
    const Vector3& leftCushionMiddlePocketLeftBH() const { return m_leftCushionMiddlePocketLeftBH; }
    // In these names the first Left or Right belongs to the pocket and the second to the edge.
    // Both kinds of mix-up compile without a warning, since every one of these accessors returns
    // the same type.
    const Vector3& middlePocketLeftLeftEdgeEndBH() const { return m_middlePocketLeftLeftEdgeEndBH; }
    const Vector3& middlePocketLeftLeftEdgeNormal() const { return m_middlePocketLeftLeftEdgeNormal; }
    const Vector3& middlePocketLeftRightEdgeEndBH() const { return m_middlePocketLeftRightEdgeEndBH; }
    const Vector3& middlePocketLeftRightEdgeNormal() const { return m_middlePocketLeftRightEdgeNormal; }
    // The back edge has only a normal; no end points are stored under its own name.
    const Vector3& middlePocketLeftBackEdgeNormal() const { return m_middlePocketLeftBackEdgeNormal; }
    const Vector3& rightCushionMiddlePocketRightBH() const { return m_rightCushionMiddlePocketRightBH; }
    const Vector3& rightCushionMiddlePocketLeftBH() const { return m_rightCushionMiddlePocketLeftBH; }
    const Vector3& middlePocketRightLeftEdgeEndBH() const { return m_middlePocketRightLeftEdgeEndBH; }
    const Vector3& middlePocketRightLeftEdgeNormal() const { return m_middlePocketRightLeftEdgeNormal; }
    const Vector3& middlePocketRightRightEdgeEndBH() const { return m_middlePocketRightRightEdgeEndBH; }
    const Vector3& middlePocketRightRightEdgeNormal() const { return m_middlePocketRightRightEdgeNormal; }
    const Vector3& middlePocketRightBackEdgeNormal() const { return m_middlePocketRightBackEdgeNormal; }
    // Bed-height jaw ends exist for the three right-hand pockets only. The left-hand pockets have
    // their jaw ends at ball height alone, so code that handles both sides alike has to use the BH
    // points.
    const Vector3& middlePocketRightLeftEdgeEndTH() const { return m_middlePocketRightLeftEdgeEndTH; }
    const Vector3& middlePocketRightRightEdgeEndTH() const { return m_middlePocketRightRightEdgeEndTH; }
    // Each cushion line is also available as one number, since head and foot cushions run along x
    // and side cushions along z. Comparing a ball with such a line takes one subtraction on one
    // axis, but it knows nothing of where the cushion stops at a pocket.
    float headCushionZ() const { return m_headCushionZ; }
    float footCushionZ() const { return m_footCushionZ; }
    float leftCushionX() const { return m_leftCushionX; }
    float rightCushionX() const { return m_rightCushionX; }
    // Cup front points are stored for the right-hand pockets only and at bed height only, two for
    // each pocket.
    const Vector3& footPocketRightCupFrontLeftTH() const { return m_footPocketRightCupFrontLeftTH; }
    const Vector3& footPocketRightCupFrontRightTH() const { return m_footPocketRightCupFrontRightTH; }
    const Vector3& middlePocketRightCupFrontLeftTH() const { return m_middlePocketRightCupFrontLeftTH; }
    const Vector3& middlePocketRightCupFrontRightTH() const { return m_middlePocketRightCupFrontRightTH; }
    const Vector3& headPocketRightCupFrontLeftTH() const { return m_headPocketRightCupFrontLeftTH; }
    const Vector3& headPocketRightCupFrontRightTH() const { return m_headPocketRightCupFrontRightTH; }
    // This pocket has both heights for its jaw ends, so take care to pair like with like: a BH end
    // with a TH end gives an edge that slopes by one ball radius.
    const Vector3& footPocketRightLeftEdgeEndBH() const { return m_footPocketRightLeftEdgeEndBH; }
    const Vector3& footPocketRightRightEdgeEndBH() const { return m_footPocketRightRightEdgeEndBH; }
    const Vector3& footPocketRightLeftEdgeEndTH() const { return m_footPocketRightLeftEdgeEndTH; }
    const Vector3& footPocketRightRightEdgeEndTH() const { return m_footPocketRightRightEdgeEndTH; }
    const Vector3& footPocketRightLeftEdgeNormal() const { return m_footPocketRightLeftEdgeNormal; }
    const Vector3& footPocketRightRightEdgeNormal() const { return m_footPocketRightRightEdgeNormal; }
    const Vector3& footPocketRightBackEdgeNormal() const { return m_footPocketRightBackEdgeNormal; }
    const Vector3& footPocketLeftLeftEdgeEndBH() const { return m_footPocketLeftLeftEdgeEndBH; }
    const Vector3& footPocketLeftRightEdgeEndBH() const { return m_footPocketLeftRightEdgeEndBH; }
    const Vector3& footPocketLeftLeftEdgeNormal() const { return m_footPocketLeftLeftEdgeNormal; }
    const Vector3& footPocketLeftRightEdgeNormal() const { return m_footPocketLeftRightEdgeNormal; }
    const Vector3& footPocketLeftBackEdgeNormal() const { return m_footPocketLeftBackEdgeNormal; }
    const Vector3& headPocketRightLeftEdgeEndBH() const { return m_headPocketRightLeftEdgeEndBH; }
    const Vector3& headPocketRightRightEdgeEndBH() const { return m_headPocketRightRightEdgeEndBH; }
    const Vector3& headPocketRightLeftEdgeEndTH() const { return m_headPocketRightLeftEdgeEndTH; }
    const Vector3& headPocketRightRightEdgeEndTH() const { return m_headPocketRightRightEdgeEndTH; }
    const Vector3& headPocketRightLeftEdgeNormal() const { return m_headPocketRightLeftEdgeNormal; }
    const Vector3& headPocketRightRightEdgeNormal() const { return m_headPocketRightRightEdgeNormal; }
    const Vector3& headPocketRightBackEdgeNormal() const { return m_headPocketRightBackEdgeNormal; }
    const Vector3& headPocketLeftLeftEdgeEndBH() const { return m_headPocketLeftLeftEdgeEndBH; }
    const Vector3& headPocketLeftRightEdgeEndBH() const { return m_headPocketLeftRightEdgeEndBH; }
    const Vector3& headPocketLeftLeftEdgeNormal() const { return m_headPocketLeftLeftEdgeNormal; }
    const Vector3& headPocketLeftRightEdgeNormal() const { return m_headPocketLeftRightEdgeNormal; }
    const Vector3& headPocketLeftBackEdgeNormal() const { return m_headPocketLeftBackEdgeNormal; }
    // Length and width have separate spacings, and they are not interchangeable: a position
    // counted in diamonds needs the spacing of the rail it is counted along.
    float lengthDiamondDistanceInFeet() const { return m_lengthDiamondDistanceInFeet; }
    float widthDiamondDistanceInFeet() const { return m_widthDiamondDistanceInFeet; }
    // The plain pair has no height suffix. For the centre of a ball standing on a spot use the BH
    // pair below, or the ball would be sunk into the bed by its radius.
    const Vector3& headSpot() const { return m_headSpot; }
    const Vector3& footSpot() const { return m_footSpot; }
    const Vector3& headSpotBH() const { return m_headSpotBH; }
    const Vector3& footSpotBH() const { return m_footSpotBH; }
    // Pocket centres come in the order foot, middle, head, left before right, first at bed height
    // and then at ball height. The entrances below keep the same pocket order.
    const Vector3& footPocketLeftCentreTH() const { return m_footPocketLeftCentreTH; }
    const Vector3& footPocketRightCentreTH() const { return m_footPocketRightCentreTH; }
    const Vector3& middlePocketLeftCentreTH() const { return m_middlePocketLeftCentreTH; }
    const Vector3& middlePocketRightCentreTH() const { return m_middlePocketRightCentreTH; }
    const Vector3& headPocketLeftCentreTH() const { return m_headPocketLeftCentreTH; }
    const Vector3& headPocketRightCentreTH() const { return m_headPocketRightCentreTH; }
    const Vector3& footPocketLeftCentreBH() const { return m_footPocketLeftCentreBH; }
    const Vector3& footPocketRightCentreBH() const { return m_footPocketRightCentreBH; }
    const Vector3& middlePocketLeftCentreBH() const { return m_middlePocketLeftCentreBH; }
    const Vector3& middlePocketRightCentreBH() const { return m_middlePocketRightCentreBH; }
    const Vector3& headPocketLeftCentreBH() const { return m_headPocketLeftCentreBH; }
    const Vector3& headPocketRightCentreBH() const { return m_headPocketRightCentreBH; }
    // Each of the six pockets has the same group of four: entrance left, right, centre and normal.
    // The points exist at ball height only, ready to be compared with ball centres.
    const Vector3& footPocketLeftEntranceLeftBH() const { return m_footPocketLeftEntranceLeftBH; }
    const Vector3& footPocketLeftEntranceRightBH() const { return m_footPocketLeftEntranceRightBH; }
    const Vector3& footPocketLeftEntranceCentreBH() const { return m_footPocketLeftEntranceCentreBH; }
    // An entrance centre and its normal are the two arguments that ZanthCollision::CollisionPlane
    // takes, and the sign of the resulting distance tells on which side of the entrance a point
    // lies. With a horizontal normal the height of the chosen point makes no difference to that
    // distance.
    const Vector3& footPocketLeftEntranceNormal() const { return m_footPocketLeftEntranceNormal; }
    const Vector3& footPocketRightEntranceLeftBH() const { return m_footPocketRightEntranceLeftBH; }
    const Vector3& footPocketRightEntranceRightBH() const { return m_footPocketRightEntranceRightBH; }
    const Vector3& footPocketRightEntranceCentreBH() const { return m_footPocketRightEntranceCentreBH; }
    const Vector3& footPocketRightEntranceNormal() const { return m_footPocketRightEntranceNormal; }
    const Vector3& middlePocketLeftEntranceLeftBH() const { return m_middlePocketLeftEntranceLeftBH; }
    const Vector3& middlePocketLeftEntranceRightBH() const { return m_middlePocketLeftEntranceRightBH; }
    const Vector3& middlePocketLeftEntranceCentreBH() const { return m_middlePocketLeftEntranceCentreBH; }
    const Vector3& middlePocketLeftEntranceNormal() const { return m_middlePocketLeftEntranceNormal; }
    const Vector3& middlePocketRightEntranceLeftBH() const { return m_middlePocketRightEntranceLeftBH; }
    const Vector3& middlePocketRightEntranceRightBH() const { return m_middlePocketRightEntranceRightBH; }
    const Vector3& middlePocketRightEntranceCentreBH() const { return m_middlePocketRightEntranceCentreBH; }
    const Vector3& middlePocketRightEntranceNormal() const { return m_middlePocketRightEntranceNormal; }
    const Vector3& headPocketLeftEntranceLeftBH() const { return m_headPocketLeftEntranceLeftBH; }
    const Vector3& headPocketLeftEntranceRightBH() const { return m_headPocketLeftEntranceRightBH; }
    const Vector3& headPocketLeftEntranceCentreBH() const { return m_headPocketLeftEntranceCentreBH; }
    const Vector3& headPocketLeftEntranceNormal() const { return m_headPocketLeftEntranceNormal; }
    const Vector3& headPocketRightEntranceLeftBH() const { return m_headPocketRightEntranceLeftBH; }
    const Vector3& headPocketRightEntranceRightBH() const { return m_headPocketRightEntranceRightBH; }
    const Vector3& headPocketRightEntranceCentreBH() const { return m_headPocketRightEntranceCentreBH; }
    const Vector3& headPocketRightEntranceNormal() const { return m_headPocketRightEntranceNormal; }

private:
    // Horizontal normal of the edge from a to b: up × (b − a), normalised (zero for a degenerate edge).
    static Vector3 EdgeNormal(const Vector3& a, const Vector3& b);

    // Fields are declared in the same order as their accessors. C++ initialises members in
    // declaration order, whatever order an initialiser list is written in, so a field whose
    // initialiser reads another must stay below it; moving it above would make it read a value not
    // yet set.
    Vector3 m_centrePositionInFeetTH;
    Vector3 m_centrePositionInFeetBH;
    // The zero defaults apply only where the constructor sets nothing. Vectors have no initialiser
    // here and rely on Vector3's own default constructor.
    float m_widthInFeet = 0.0f;
    float m_halfWidthInFeet = 0.0f;
    float m_lengthInFeet = 0.0f;
    float m_halfLengthInFeet = 0.0f;
    float m_ballMaxXInFeet = 0.0f;
    float m_ballMaxZInFeet = 0.0f;
    float m_outsideEdgeLeftX = 0.0f;
    float m_outsideEdgeRightX = 0.0f;
    float m_outsideEdgeFootZ = 0.0f;
    float m_outsideEdgeHeadZ = 0.0f;
    float m_outsideEdgeHeightInFeet = 0.0f;
    // The two ends and the normal describe one cushion in three fields, and nothing here checks
    // that they agree. A change to how an end is placed must be carried through to the normal and
    // to the matching cushion line value.
    Vector3 m_headCushionLeftEndBH;
    Vector3 m_headCushionRightEndBH;
    Vector3 m_headCushionNormal;
    Vector3 m_footCushionLeftEndBH;
    Vector3 m_footCushionRightEndBH;
    Vector3 m_footCushionNormal;
    Vector3 m_leftCushionHeadEndBH;
    Vector3 m_leftCushionFootEndBH;
    Vector3 m_leftCushionNormal;
    Vector3 m_rightCushionHeadEndBH;
    Vector3 m_rightCushionFootEndBH;
    Vector3 m_rightCushionNormal;
    Vector3 m_leftCushionMiddlePocketRightBH;
    Vector3 m_leftCushionMiddlePocketLeftBH;
    Vector3 m_middlePocketLeftLeftEdgeEndBH;
    Vector3 m_middlePocketLeftLeftEdgeNormal;
    Vector3 m_middlePocketLeftRightEdgeEndBH;
    Vector3 m_middlePocketLeftRightEdgeNormal;
    Vector3 m_middlePocketLeftBackEdgeNormal;
    Vector3 m_rightCushionMiddlePocketRightBH;
    Vector3 m_rightCushionMiddlePocketLeftBH;
    Vector3 m_middlePocketRightLeftEdgeEndBH;
    Vector3 m_middlePocketRightLeftEdgeNormal;
    Vector3 m_middlePocketRightRightEdgeEndBH;
    Vector3 m_middlePocketRightRightEdgeNormal;
    Vector3 m_middlePocketRightBackEdgeNormal;
    Vector3 m_middlePocketRightLeftEdgeEndTH;
    Vector3 m_middlePocketRightRightEdgeEndTH;
    float m_headCushionZ = 0.0f;
    float m_footCushionZ = 0.0f;
    float m_leftCushionX = 0.0f;
    float m_rightCushionX = 0.0f;
    Vector3 m_footPocketRightCupFrontLeftTH;
    Vector3 m_footPocketRightCupFrontRightTH;
    Vector3 m_middlePocketRightCupFrontLeftTH;
    Vector3 m_middlePocketRightCupFrontRightTH;
    Vector3 m_headPocketRightCupFrontLeftTH;
    Vector3 m_headPocketRightCupFrontRightTH;
    Vector3 m_footPocketRightLeftEdgeEndBH;
    Vector3 m_footPocketRightRightEdgeEndBH;
    Vector3 m_footPocketRightLeftEdgeEndTH;
    Vector3 m_footPocketRightRightEdgeEndTH;
    Vector3 m_footPocketRightLeftEdgeNormal;
    Vector3 m_footPocketRightRightEdgeNormal;
    Vector3 m_footPocketRightBackEdgeNormal;
    Vector3 m_footPocketLeftLeftEdgeEndBH;
    Vector3 m_footPocketLeftRightEdgeEndBH;
    Vector3 m_footPocketLeftLeftEdgeNormal;
    Vector3 m_footPocketLeftRightEdgeNormal;
    Vector3 m_footPocketLeftBackEdgeNormal;
    Vector3 m_headPocketRightLeftEdgeEndBH;
    Vector3 m_headPocketRightRightEdgeEndBH;
    Vector3 m_headPocketRightLeftEdgeEndTH;
    Vector3 m_headPocketRightRightEdgeEndTH;
    Vector3 m_headPocketRightLeftEdgeNormal;
    Vector3 m_headPocketRightRightEdgeNormal;
    Vector3 m_headPocketRightBackEdgeNormal;
    Vector3 m_headPocketLeftLeftEdgeEndBH;
    Vector3 m_headPocketLeftRightEdgeEndBH;
    Vector3 m_headPocketLeftLeftEdgeNormal;
    Vector3 m_headPocketLeftRightEdgeNormal;
    Vector3 m_headPocketLeftBackEdgeNormal;
    float m_lengthDiamondDistanceInFeet = 0.0f;
    float m_widthDiamondDistanceInFeet = 0.0f;
    Vector3 m_headSpot;
    Vector3 m_footSpot;
    Vector3 m_headSpotBH;
    Vector3 m_footSpotBH;
    // A TH centre and its BH twin differ only in y, so horizontal distances are the same from
    // either. A full 3D distance from a ball centre needs the BH one: with a radius of 0.09 ft, a
    // ball 0.1 ft away horizontally would measure about 0.135 ft from the TH point.
    Vector3 m_footPocketLeftCentreTH;
    Vector3 m_footPocketRightCentreTH;
    Vector3 m_middlePocketLeftCentreTH;
    Vector3 m_middlePocketRightCentreTH;
    Vector3 m_headPocketLeftCentreTH;
    Vector3 m_headPocketRightCentreTH;
    Vector3 m_footPocketLeftCentreBH;
    Vector3 m_footPocketRightCentreBH;
    Vector3 m_middlePocketLeftCentreBH;
    Vector3 m_middlePocketRightCentreBH;
    Vector3 m_headPocketLeftCentreBH;
    Vector3 m_headPocketRightCentreBH;
    // Entrance centre and normal are stored beside the two end points rather than worked out on
    // each read, so all four have to be kept in step when an entrance is moved.
    Vector3 m_footPocketLeftEntranceLeftBH;
    Vector3 m_footPocketLeftEntranceRightBH;
    Vector3 m_footPocketLeftEntranceCentreBH;
    Vector3 m_footPocketLeftEntranceNormal;
    Vector3 m_footPocketRightEntranceLeftBH;
    Vector3 m_footPocketRightEntranceRightBH;
    Vector3 m_footPocketRightEntranceCentreBH;
    Vector3 m_footPocketRightEntranceNormal;
    Vector3 m_middlePocketLeftEntranceLeftBH;
    Vector3 m_middlePocketLeftEntranceRightBH;
    Vector3 m_middlePocketLeftEntranceCentreBH;
    Vector3 m_middlePocketLeftEntranceNormal;
    Vector3 m_middlePocketRightEntranceLeftBH;
    Vector3 m_middlePocketRightEntranceRightBH;
    Vector3 m_middlePocketRightEntranceCentreBH;
    Vector3 m_middlePocketRightEntranceNormal;
    Vector3 m_headPocketLeftEntranceLeftBH;
    Vector3 m_headPocketLeftEntranceRightBH;
    Vector3 m_headPocketLeftEntranceCentreBH;
    Vector3 m_headPocketLeftEntranceNormal;
    Vector3 m_headPocketRightEntranceLeftBH;
    Vector3 m_headPocketRightEntranceRightBH;
    Vector3 m_headPocketRightEntranceCentreBH;
    // A field added to this list needs an accessor above and a value from the constructor. Leaving
    // out the value still compiles, and readers would then get the default.
    Vector3 m_headPocketRightEntranceNormal;
};

}  // namespace zp
