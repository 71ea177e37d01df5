#include "simulation/physics/BallPhysics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

#include "platform/math/Lanes.h"
#include "simulation/physics/BallContactModel.h"
#include "simulation/physics/MathsFunctions.h"

namespace zp {

namespace {

using Types = ZanthCollision::LineToSphereIntersectionTypes;

constexpr float d_GravityGivenBack = 0.00025f;
constexpr float d_ValidateVelocityLimitSqr = 10000.0f;
constexpr float d_ValidateVelocityRescaledLength = 50.0f;
constexpr int d_SleepCountdownFrames = 3;
constexpr int d_CushionBackOffSteps = 32;

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The largest float s with sqrt(s) (rounded) <= speed: for every float s, sqrt(s) > speed exactly
// when s > this threshold, because the rounded square root never decreases as s grows.
float SqrThresholdOf(float speed) {
    float s = speed * speed;
    while (std::sqrt(s) > speed) {
        s = std::nextafter(s, 0.0f);
    }
    while (std::sqrt(std::nextafter(s, std::numeric_limits<float>::infinity())) <= speed) {
        s = std::nextafter(s, std::numeric_limits<float>::infinity());
    }
    return s;
}

// (−d.z, 0, d.x) for the edge direction d: points into the quad or triangle for the windings used.
Vector3 InwardEdgeNormal(const Vector3& from, const Vector3& to) {
    Vector3 d = to - from;
    return {-d.z, 0.0f, d.x};
}

Vector3 NegateX(const Vector3& v) {
    return {-v.x, v.y, v.z};
}

Vector3 NegateZ(const Vector3& v) {
    return {v.x, v.y, -v.z};
}

// The orientation and the state (position, velocity, spin) hold no infinity or NaN. Tested on the
// exponent bits without branches, side by side where SSE2 is compiled in (the same answer): the
// test runs for every awake ball in every frame.
#if ZP_X86_INTRINSICS
inline __m128i NonFiniteLanes(__m128 v) {
    const __m128i exponent = _mm_set1_epi32(0x7f800000);
    return _mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(v), exponent), exponent);
}

// Three loads of one float each: the components are often just written one by one, and a wider
// load would wait for those stores to reach the cache instead of taking their values on the way.
inline __m128 Load3(const Vector3& v) {
    return _mm_set_ps(0.0f, v.z, v.y, v.x);
}

bool OrientationFinite(const Matrix4x4& m) {
    const __m128i nonFinite = _mm_or_si128(
        _mm_or_si128(NonFiniteLanes(_mm_loadu_ps(&m.m[0])), NonFiniteLanes(_mm_loadu_ps(&m.m[4]))),
        _mm_or_si128(NonFiniteLanes(_mm_loadu_ps(&m.m[8])), NonFiniteLanes(_mm_loadu_ps(&m.m[12]))));
    return _mm_movemask_epi8(nonFinite) == 0;
}

bool StateFinite(const Vector3& a, const Vector3& b, const Vector3& c) {
    const __m128i nonFinite = _mm_or_si128(_mm_or_si128(NonFiniteLanes(Load3(a)), NonFiniteLanes(Load3(b))),
                                           NonFiniteLanes(Load3(c)));
    return _mm_movemask_epi8(nonFinite) == 0;
}
#else
bool NonFiniteBits(float v) {
    return (std::bit_cast<std::uint32_t>(v) & 0x7f800000u) == 0x7f800000u;
}

bool OrientationFinite(const Matrix4x4& m) {
    bool nonFinite = false;
    for (const float e : m.m) {
        nonFinite = nonFinite | NonFiniteBits(e);
    }
    return !nonFinite;
}

bool StateFinite(const Vector3& a, const Vector3& b, const Vector3& c) {
    bool nonFinite = false;
    for (const Vector3* v : {&a, &b, &c}) {
        nonFinite = nonFinite | NonFiniteBits(v->x) | NonFiniteBits(v->y) | NonFiniteBits(v->z);
    }
    return !nonFinite;
}
#endif

// The bits of floats 2w and 2w + 1.
std::uint64_t BitsOfPair(const std::array<float, 8>& values, std::size_t w) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &values[2 * w], sizeof(bits));
    return bits;
}

// Every component is +0 or -0 (compares equal to zero), tested on the bits without branches.
bool IsZero(const Vector3& v) {
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f) << 1u; };
    return (bits(v.x) | bits(v.y) | bits(v.z)) == 0u;
}

bool StrictlyBetween(float v, float a, float b) {
    return (v > a && v < b) || (v > b && v < a);
}

}  // namespace

float BallPhysics::SkidSpeedSqrThreshold(SurfaceTypes surfaceType) {
    static const std::array<float, 6> thresholds = [] {
        std::array<float, 6> values{};
        for (int t = 0; t < 6; ++t) {
            values[static_cast<std::size_t>(t)] =
                SqrThresholdOf(ZanthCollisionPool::GetSkidSpeed(static_cast<SurfaceTypes>(t), 0.0f));
        }
        return values;
    }();
    const auto index = static_cast<std::size_t>(surfaceType);
    return index < thresholds.size() ? thresholds[index]
                                     : SqrThresholdOf(ZanthCollisionPool::GetSkidSpeed(surfaceType, 0.0f));
}

// ---------------------------------------------------------------------------------------------
// Collision records

BallPhysics::CushionCollisionInfo::CushionCollisionInfo(const Vector3& cushionStartIn,
                                                        const Vector3& cushionEndIn,
                                                        const Vector3& cushionNormalIn)
    : cushionStart(cushionStartIn), cushionEnd(cushionEndIn), cushionNormal(cushionNormalIn) {
    const Rect rect = ZanthCollision::GetBoundingRectFor2DLine(cushionStartIn, cushionEndIn);
    boundingBoxX = rect.x - d_BallRadiusInFeet;
    boundingBoxY = rect.y - d_BallRadiusInFeet;
    boundingBoxWidth = rect.width + d_BallDiameterInFeet;
    boundingBoxHeight = rect.height + d_BallDiameterInFeet;
}

BallPhysics::TablePocketCollisionInfo::TablePocketCollisionInfo(const Vector3& p1, const Vector3& p2,
                                                                const Vector3& p3, const Vector3& p4)
    : m_p1(p1), m_p2(p2), m_p3(p3), m_p4(p4) {
    // The mirror swaps the corner pairs so that its winding stays the same.
    m_p1Flip = NegateX(p2);
    m_p2Flip = NegateX(p1);
    m_p3Flip = NegateX(p4);
    m_p4Flip = NegateX(p3);

    m_edge1Normal = InwardEdgeNormal(m_p1, m_p2).Normalized();
    m_edge2Normal = InwardEdgeNormal(m_p2, m_p3).Normalized();
    m_edge3Normal = InwardEdgeNormal(m_p3, m_p4).Normalized();
    m_edge4Normal = InwardEdgeNormal(m_p4, m_p1).Normalized();
    m_edge1NormalFlip = InwardEdgeNormal(m_p1Flip, m_p2Flip).Normalized();
    m_edge2NormalFlip = InwardEdgeNormal(m_p2Flip, m_p3Flip).Normalized();
    m_edge3NormalFlip = InwardEdgeNormal(m_p3Flip, m_p4Flip).Normalized();
    m_edge4NormalFlip = InwardEdgeNormal(m_p4Flip, m_p1Flip).Normalized();

    m_CollisionPlanes = {ZanthCollision::CollisionPlane(m_p1, m_edge1Normal),
                         ZanthCollision::CollisionPlane(m_p2, m_edge2Normal),
                         ZanthCollision::CollisionPlane(m_p3, m_edge3Normal),
                         ZanthCollision::CollisionPlane(m_p4, m_edge4Normal)};
    m_CollisionPlanesFlip = {ZanthCollision::CollisionPlane(m_p1Flip, m_edge1NormalFlip),
                             ZanthCollision::CollisionPlane(m_p2Flip, m_edge2NormalFlip),
                             ZanthCollision::CollisionPlane(m_p3Flip, m_edge3NormalFlip),
                             ZanthCollision::CollisionPlane(m_p4Flip, m_edge4NormalFlip)};
}

bool BallPhysics::TablePocketCollisionInfo::PointOverQuad(const Vector3& point, int /*debugID*/) const {
    if (Vector3::Dot(point - m_p1, m_edge1Normal) > 0.0f &&
        Vector3::Dot(point - m_p2, m_edge2Normal) > 0.0f &&
        Vector3::Dot(point - m_p3, m_edge3Normal) > 0.0f &&
        Vector3::Dot(point - m_p4, m_edge4Normal) > 0.0f) {
        return true;
    }
    return Vector3::Dot(point - m_p1Flip, m_edge1NormalFlip) > 0.0f &&
           Vector3::Dot(point - m_p2Flip, m_edge2NormalFlip) > 0.0f &&
           Vector3::Dot(point - m_p3Flip, m_edge3NormalFlip) > 0.0f &&
           Vector3::Dot(point - m_p4Flip, m_edge4NormalFlip) > 0.0f;
}

BallPhysics::TableCushionSurroundCollisionInfo::TableCushionSurroundCollisionInfo(const Vector3& p1,
                                                                                  const Vector3& p2,
                                                                                  const Vector3& p3,
                                                                                  bool xMirror)
    : m_p1(p1), m_p2(p2), m_p3(p3), m_xMirror(xMirror) {
    // Rotate the corners until the first one lies nearest the mirror axis (a tie stops it).
    auto key = [xMirror](const Vector3& v) { return xMirror ? v.x : v.z; };
    for (int i = 0; i < 2; ++i) {
        if (key(m_p1) <= key(m_p2) && key(m_p1) <= key(m_p3)) {
            break;
        }
        const Vector3 last = m_p3;
        m_p3 = m_p2;
        m_p2 = m_p1;
        m_p1 = last;
    }
    auto mirror = [xMirror](const Vector3& v) { return xMirror ? NegateX(v) : NegateZ(v); };
    m_p1Flip = mirror(m_p1);
    m_p2Flip = mirror(m_p3);
    m_p3Flip = mirror(m_p2);

    m_edge1Normal = InwardEdgeNormal(m_p1, m_p2);
    m_edge2Normal = InwardEdgeNormal(m_p2, m_p3);
    m_edge3Normal = InwardEdgeNormal(m_p3, m_p1);
    m_edge1NormalFlip = InwardEdgeNormal(m_p1Flip, m_p2Flip);
    m_edge2NormalFlip = InwardEdgeNormal(m_p2Flip, m_p3Flip);
    m_edge3NormalFlip = InwardEdgeNormal(m_p3Flip, m_p1Flip);
}

bool BallPhysics::TableCushionSurroundCollisionInfo::PointOverTriangle(const Vector3& point,
                                                                       int /*debugID*/) const {
    const bool between = m_xMirror ? StrictlyBetween(point.x, m_p1Flip.x, m_p1.x)
                                   : StrictlyBetween(point.z, m_p1Flip.z, m_p1.z);
    if (between) {
        return false;
    }
    if (Vector3::Dot(point - m_p1, m_edge1Normal) > 0.0f &&
        Vector3::Dot(point - m_p2, m_edge2Normal) > 0.0f &&
        Vector3::Dot(point - m_p3, m_edge3Normal) > 0.0f) {
        return true;
    }
    return Vector3::Dot(point - m_p1Flip, m_edge1NormalFlip) > 0.0f &&
           Vector3::Dot(point - m_p2Flip, m_edge2NormalFlip) > 0.0f &&
           Vector3::Dot(point - m_p3Flip, m_edge3NormalFlip) > 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

BallPhysics::BallPhysics(const Vector3& ballPosition, const Table& table, std::string name,
                         HitCushionDelegate hitCushionCallback, BallInPocketDelegate ballInPocketCallback,
                         HitPlayingSurfaceDelegate hitPlayingSurfaceCallback)
    : vPos(ballPosition),
      m_mWorldTM(Matrix4x4::Identity()),
      m_vPosAtStart(ballPosition),
      m_Name(std::move(name)),
      m_Table(table),
      m_HitCushionCallback(std::move(hitCushionCallback)),
      m_BallInPocketCallback(std::move(ballInPocketCallback)),
      m_HitPlayingSurfaceCallback(std::move(hitPlayingSurfaceCallback)) {
    m_HasContactCallbacks = m_HitCushionCallback || m_BallInPocketCallback || m_HitPlayingSurfaceCallback;
    BuildTableCollisionGeometry();
    // The bed contact's lever arm from the centre (placed at ball height) to the point below it:
    // the same for every x and z, as x - x is +0 for every finite x.
    const float yB = m_Table.centrePositionInFeetBH().y;
    m_BedY = yB;
    m_BedLeverArm = Vector3(0.0f, yB - d_BallRadiusInFeet, 0.0f) - Vector3(0.0f, yB, 0.0f);
    m_BedLeverArmUnit = m_BedLeverArm.Normalized();
    m_BedSkidSpeedSqrThreshold = SkidSpeedSqrThreshold(SurfaceTypes::SurfaceTypePlayingArea);
    m_BedConstants = {m_BedLeverArm.x,
                      m_BedLeverArm.y,
                      m_BedLeverArm.z,
                      m_BedLeverArmUnit.x,
                      m_BedLeverArmUnit.y,
                      m_BedLeverArmUnit.z,
                      m_BedSkidSpeedSqrThreshold,
                      0.0f};
}

void BallPhysics::BuildTableCollisionGeometry() {
    const Table& t = m_Table;
    m_CushionCollisions = {
        CushionCollisionInfo(t.footCushionRightEndBH(), t.footCushionLeftEndBH(), t.footCushionNormal()),
        CushionCollisionInfo(t.headCushionLeftEndBH(), t.headCushionRightEndBH(), t.headCushionNormal()),
        CushionCollisionInfo(t.leftCushionFootEndBH(), t.leftCushionMiddlePocketRightBH(),
                             t.leftCushionNormal()),
        CushionCollisionInfo(t.leftCushionMiddlePocketLeftBH(), t.leftCushionHeadEndBH(),
                             t.leftCushionNormal()),
        CushionCollisionInfo(t.rightCushionHeadEndBH(), t.rightCushionMiddlePocketRightBH(),
                             t.rightCushionNormal()),
        CushionCollisionInfo(t.rightCushionMiddlePocketLeftBH(), t.rightCushionFootEndBH(),
                             t.rightCushionNormal()),
        CushionCollisionInfo(t.rightCushionFootEndBH(), t.footPocketRightRightEdgeEndBH(),
                             t.footPocketRightRightEdgeNormal()),
        CushionCollisionInfo(t.footPocketRightRightEdgeEndBH(), t.footPocketRightLeftEdgeEndBH(),
                             t.footPocketRightBackEdgeNormal()),
        CushionCollisionInfo(t.footPocketRightLeftEdgeEndBH(), t.footCushionRightEndBH(),
                             t.footPocketRightLeftEdgeNormal()),
        CushionCollisionInfo(t.footCushionLeftEndBH(), t.footPocketLeftRightEdgeEndBH(),
                             t.footPocketLeftRightEdgeNormal()),
        CushionCollisionInfo(t.footPocketLeftRightEdgeEndBH(), t.footPocketLeftLeftEdgeEndBH(),
                             t.footPocketLeftBackEdgeNormal()),
        CushionCollisionInfo(t.footPocketLeftLeftEdgeEndBH(), t.leftCushionFootEndBH(),
                             t.footPocketLeftLeftEdgeNormal()),
        CushionCollisionInfo(t.leftCushionMiddlePocketRightBH(), t.middlePocketLeftRightEdgeEndBH(),
                             t.middlePocketLeftRightEdgeNormal()),
        CushionCollisionInfo(t.middlePocketLeftRightEdgeEndBH(), t.middlePocketLeftLeftEdgeEndBH(),
                             t.middlePocketLeftBackEdgeNormal()),
        CushionCollisionInfo(t.middlePocketLeftLeftEdgeEndBH(), t.leftCushionMiddlePocketLeftBH(),
                             t.middlePocketLeftLeftEdgeNormal()),
        CushionCollisionInfo(t.leftCushionHeadEndBH(), t.headPocketLeftRightEdgeEndBH(),
                             t.headPocketLeftRightEdgeNormal()),
        CushionCollisionInfo(t.headPocketLeftRightEdgeEndBH(), t.headPocketLeftLeftEdgeEndBH(),
                             t.headPocketLeftBackEdgeNormal()),
        CushionCollisionInfo(t.headPocketLeftLeftEdgeEndBH(), t.headCushionLeftEndBH(),
                             t.headPocketLeftLeftEdgeNormal()),
        CushionCollisionInfo(t.headCushionRightEndBH(), t.headPocketRightRightEdgeEndBH(),
                             t.headPocketRightRightEdgeNormal()),
        CushionCollisionInfo(t.headPocketRightRightEdgeEndBH(), t.headPocketRightLeftEdgeEndBH(),
                             t.headPocketRightBackEdgeNormal()),
        CushionCollisionInfo(t.headPocketRightLeftEdgeEndBH(), t.rightCushionHeadEndBH(),
                             t.headPocketRightLeftEdgeNormal()),
        CushionCollisionInfo(t.rightCushionMiddlePocketRightBH(), t.middlePocketRightRightEdgeEndBH(),
                             t.middlePocketRightRightEdgeNormal()),
        CushionCollisionInfo(t.middlePocketRightRightEdgeEndBH(), t.middlePocketRightLeftEdgeEndBH(),
                             t.middlePocketRightBackEdgeNormal()),
        CushionCollisionInfo(t.middlePocketRightLeftEdgeEndBH(), t.rightCushionMiddlePocketLeftBH(),
                             t.middlePocketRightLeftEdgeNormal()),
    };

    // The rectangle between the cushion lines, inset by a radius, that no segment's enlarged box
    // reaches: a centre in it cannot touch a cushion or jaw. Proved here against the boxes exactly as
    // the contact test reads them; if any box reached in, the test would always run.
    m_CushionFreeMinX = t.leftCushionX() + d_BallRadiusInFeet;
    m_CushionFreeMaxX = t.rightCushionX() - d_BallRadiusInFeet;
    m_CushionFreeMinZ = t.headCushionZ() + d_BallRadiusInFeet;
    m_CushionFreeMaxZ = t.footCushionZ() - d_BallRadiusInFeet;
    m_CushionFreeRectValid = m_CushionFreeMinX <= m_CushionFreeMaxX && m_CushionFreeMinZ <= m_CushionFreeMaxZ;
    for (const CushionCollisionInfo& cushion : m_CushionCollisions) {
        const bool excluded = m_CushionFreeMaxX <= cushion.boundingBoxX ||
                              m_CushionFreeMinX >= cushion.boundingBoxX + cushion.boundingBoxWidth ||
                              m_CushionFreeMaxZ <= cushion.boundingBoxY ||
                              m_CushionFreeMinZ >= cushion.boundingBoxY + cushion.boundingBoxHeight;
        m_CushionFreeRectValid = m_CushionFreeRectValid && excluded;
    }
    m_BedOnlyRectValid = m_CushionFreeRectValid && m_CushionFreeMinX >= t.outsideEdgeLeftX() &&
                         m_CushionFreeMaxX <= t.outsideEdgeRightX() &&
                         m_CushionFreeMinZ >= t.outsideEdgeHeadZ() &&
                         m_CushionFreeMaxZ <= t.outsideEdgeFootZ() && m_CushionFreeMinX >= t.leftCushionX() &&
                         m_CushionFreeMaxX <= t.rightCushionX() && m_CushionFreeMinZ >= t.headCushionZ() &&
                         m_CushionFreeMaxZ <= t.footCushionZ() && m_CushionFreeMinX >= -t.ballMaxXInFeet() &&
                         m_CushionFreeMaxX <= t.ballMaxXInFeet();

    // Cup floors at bed height, front edge towards the table first; each covers its mirror on the left.
    m_PocketCollisions = {
        TablePocketCollisionInfo(t.footPocketRightCupFrontLeftTH(), t.footPocketRightCupFrontRightTH(),
                                 t.footPocketRightRightEdgeEndTH(), t.footPocketRightLeftEdgeEndTH()),
        TablePocketCollisionInfo(t.headPocketRightCupFrontLeftTH(), t.headPocketRightCupFrontRightTH(),
                                 t.headPocketRightRightEdgeEndTH(), t.headPocketRightLeftEdgeEndTH()),
        TablePocketCollisionInfo(t.middlePocketRightCupFrontLeftTH(), t.middlePocketRightCupFrontRightTH(),
                                 t.middlePocketRightRightEdgeEndTH(), t.middlePocketRightLeftEdgeEndTH()),
    };

    // Rail tops and frame at ball height: 0-3 and 18-19 the foot end (mirrored to the head end),
    // 4-17 the right side (mirrored to the left). The pocket openings stay uncovered.
    const float yB = t.centrePositionInFeetBH().y;
    auto xz = [yB](const Vector3& xFrom, const Vector3& zFrom) { return Vector3(xFrom.x, yB, zFrom.z); };
    const float r = t.outsideEdgeRightX();
    const float f = t.outsideEdgeFootZ();
    const Vector3& fcR = t.footCushionRightEndBH();
    const Vector3& fcL = t.footCushionLeftEndBH();
    const Vector3& fprL = t.footPocketRightLeftEdgeEndBH();
    const Vector3& fprR = t.footPocketRightRightEdgeEndBH();
    const Vector3& fplR = t.footPocketLeftRightEdgeEndBH();
    const Vector3& rcF = t.rightCushionFootEndBH();
    const Vector3& rcH = t.rightCushionHeadEndBH();
    const Vector3& rcMPL = t.rightCushionMiddlePocketLeftBH();
    const Vector3& rcMPR = t.rightCushionMiddlePocketRightBH();
    const Vector3& mprL = t.middlePocketRightLeftEdgeEndBH();
    const Vector3& mprR = t.middlePocketRightRightEdgeEndBH();
    const Vector3& hprL = t.headPocketRightLeftEdgeEndBH();
    const Vector3& hprR = t.headPocketRightRightEdgeEndBH();
    const Vector3 frameFootRight(r, yB, fprL.z);
    const Vector3 frameHeadRight(r, yB, hprR.z);
    const Vector3 cornerFootRight(r, yB, f);
    const Vector3 cornerFootLeft(-r, yB, f);
    const Vector3 frameFootLeft(-r, yB, fprL.z);
    using Tri = TableCushionSurroundCollisionInfo;
    m_TableCushionSurroundCollisions = {
        Tri(fcR, fprL, xz(fcR, fprL), false),
        Tri(fcR, xz(fcR, fprL), fcL, false),
        Tri(fcL, xz(fcR, fprL), xz(fcL, fplR), false),
        Tri(fcL, xz(fcL, fplR), fplR, false),
        Tri(rcF, xz(fprR, rcF), fprR, true),
        Tri(rcF, rcMPL, xz(fprR, rcF), true),
        Tri(fprR, mprL, xz(mprL, fprR), true),
        Tri(fprR, xz(mprL, fprR), xz(mprL, fprL), true),
        Tri(fprR, xz(mprL, fprL), fprL, true),
        Tri(mprL, xz(fprR, rcF), rcMPL, true),
        Tri(rcH, hprL, xz(hprL, rcH), true),
        Tri(rcH, xz(hprL, rcH), rcMPR, true),
        Tri(hprL, xz(mprR, hprL), mprR, true),
        Tri(hprL, xz(mprR, hprR), xz(mprR, hprL), true),
        Tri(hprL, hprR, xz(mprR, hprR), true),
        Tri(mprR, rcMPR, xz(hprL, rcH), true),
        Tri(frameFootRight, xz(mprL, fprL), xz(mprR, hprR), true),
        Tri(xz(mprR, hprR), frameHeadRight, frameFootRight, true),
        Tri(frameFootRight, cornerFootRight, cornerFootLeft, false),
        Tri(cornerFootLeft, frameFootLeft, frameFootRight, false),
    };
}

void BallPhysics::Release() {
    m_HitCushionCallback = nullptr;
    m_BallInPocketCallback = nullptr;
    m_HitPlayingSurfaceCallback = nullptr;
    m_HasContactCallbacks = false;
}

void BallPhysics::SetActive(bool activeFlag) {
    m_ActiveFlag = activeFlag;
}

// ---------------------------------------------------------------------------------------------
// The two stages of a frame

void BallPhysics::TickStageMove() {
    if (MoveBeforeRoll()) {
        const Vector3 angles = MathsFunctions::SpinAngles(m_mWorldTM, m_BallAngularVelocityInWorldSpace);
        // The rotation skips each zero angle, so three zeros (a ball without spin) leave it nothing
        // to do.
        const bool turns = angles.x != 0.0f || angles.y != 0.0f || angles.z != 0.0f;
        if (turns) {
            MathsFunctions::RotateZYX2(m_mWorldTM, angles);
        }
        NoteRoll(turns);
    }
}

void BallPhysics::TickStageMoveAll(BallPhysics* const* balls, int count, ESimdPath path) {
    // A ball's roll reads and writes only its own orientation and spin, so the rolls can wait until
    // every ball has moved and then run side by side.
    constexpr int d_Group = 16;
    // Left uninitialised: only the entries up to rolls are written and read.
    std::array<BallPhysics*, d_Group> rolling;
    std::array<Matrix4x4*, d_Group> matrices;
    std::array<const Vector3*, d_Group> spins;
    int rolls = 0;
    auto roll = [&]() {
        const std::uint32_t turned =
            MathsFunctions::RotateZYX2BySpinBatch(matrices.data(), spins.data(), rolls, path);
        for (int k = 0; k < rolls; ++k) {
            rolling[static_cast<std::size_t>(k)]->NoteRoll(((turned >> k) & 1u) != 0u);
        }
        rolls = 0;
    };
    for (int i = 0; i < count; ++i) {
        BallPhysics& ball = *balls[i];
        if (ball.MoveBeforeRoll()) {
            const auto k = static_cast<std::size_t>(rolls++);
            rolling[k] = &ball;
            matrices[k] = &ball.m_mWorldTM;
            spins[k] = &ball.m_BallAngularVelocityInWorldSpace;
            if (rolls == d_Group) {
                roll();
            }
        }
    }
    if (rolls > 0) {
        roll();
    }
}

bool BallPhysics::MoveBeforeRoll() {
    if (!m_ActiveFlag) {
        return false;
    }
    if (!m_SleepingFlag && m_SleepingRequestedFlag) {
        --m_SleepingRequestedStartSleepingFrameCnt;
        if (m_SleepingRequestedStartSleepingFrameCnt <= 0) {
            m_BallVelocity = Vector3::Zero();
            m_BallAngularVelocityInWorldSpace = Vector3::Zero();
            m_SleepingTransformSet = false;
            m_SleepingFlag = true;
        }
    }
    if (!m_SleepingFlag) {
        m_vPosAtStart = vPos;
        m_BallVelocityOld = m_BallVelocity;
        m_BallVelocity.y += d_fGravity;
        vPos += m_BallVelocity;
    }
    // Then the orientation rolls by the spin about each of the ball's own axes. Without spin, and
    // with the orientation the last frame found nothing to roll, the angles are zero again.
    return !(m_RollIdle && IsZero(m_BallAngularVelocityInWorldSpace));
}

void BallPhysics::NoteRoll(bool turned) {
    // Zero spin gives zero angles only with finite axes; those stay until the orientation is set.
    m_RollIdle = !turned && IsZero(m_BallAngularVelocityInWorldSpace);
}

void BallPhysics::TickStageCollideWithEnvironmentAwake(bool aiTryoutFag) {
    if (m_TableContactsPrepared) {
        ApplyPreparedBedContact();
    } else {
        BallCollide();
    }

    // Tryouts ignore spin, so a slow but spinning ball settles sooner there.
    bool slow = m_BallVelocity.SqrMagnitude() < d_SleepVelocitySquared;
    if (slow && !aiTryoutFag) {
        slow = m_BallAngularVelocityInWorldSpace.SqrMagnitude() < d_SleepAngularVelocitySquared;
    }
    if (slow) {
        if (!m_SleepingRequestedFlag) {
            m_SleepingRequestedStartSleepingFrameCnt = d_SleepCountdownFrames;
        }
        m_SleepingRequestedFlag = true;
    } else {
        m_SleepingTransformSet = false;
        m_SleepingFlag = false;
        m_SleepingRequestedFlag = false;
    }
    ValidateVelocity();
}

bool BallPhysics::TakesBedContactOnly() const {
    // Inside the rectangle BallCollide finds the table, no rail top, no cup and no cushion, and the
    // bed contact's callback is the only one that could run.
    return m_ActiveFlag && !m_SleepingFlag && m_BedOnlyRectValid && m_SkipFarCushions &&
           vPos.x >= m_CushionFreeMinX && vPos.x <= m_CushionFreeMaxX && vPos.z >= m_CushionFreeMinZ &&
           vPos.z <= m_CushionFreeMaxZ && vPos.y <= m_BedY;
}

void BallPhysics::ApplyPreparedBedContact() {
    // What BallCollide does to a ball that meets only the bed, in its order.
    m_TableContactsPrepared = false;
    m_OverPocketCupFlag = false;
    vPos.y = m_BedY;
    m_BallVelocity = Vector3(m_PreparedBed[0], m_PreparedBed[1], m_PreparedBed[2]);
    m_BallAngularVelocityInWorldSpace = Vector3(m_PreparedBed[4], m_PreparedBed[5], m_PreparedBed[6]);
    const float intoBed = m_PreparedBed[3];
    if (intoBed > d_BedContactReportMinMagnitude && m_HitPlayingSurfaceCallback) {
        m_HitPlayingSurfaceCallback(m_Name, vPos, intoBed, false);
    }
}

void BallPhysics::PrepareTableContactsAll([[maybe_unused]] BallPhysics* const* balls,
                                          [[maybe_unused]] int count, ESimdPath path) {
    switch (AvailableSimdPath(path)) {
        case ESimdPath::eReference:
            // Nothing is prepared: each ball's stage 2 runs BallCollide, the rule itself.
            return;
#if ZP_X86_INTRINSICS
        case ESimdPath::eSse2:
            PrepareBedContactsSse2(balls, count);
            return;
        case ESimdPath::eAvx2:
            PrepareBedContactsAvx2(balls, count);
            return;
#else
        case ESimdPath::eSse2:
        case ESimdPath::eAvx2:
            return;
#endif
    }
}

// Groups of Wide's width; a tail that fits Narrow's width takes a group of that, which wastes fewer
// lanes. The free lanes of a group repeat its first ball, which gets the same bits in each.
template <class Wide, class Narrow>
void BallPhysics::PrepareBedContactsInGroups(BallPhysics* const* balls, int count) {
    std::array<BallPhysics*, Wide::d_Width> group{};
    int grouped = 0;
    for (int i = 0; i < count; ++i) {
        if (balls[i]->TakesBedContactOnly()) {
            group[static_cast<std::size_t>(grouped++)] = balls[i];
            if (grouped == Wide::d_Width) {
                BedContactGroup<Wide>(group.data());
                grouped = 0;
            }
        }
    }
    if (grouped == 0) {
        return;
    }
    for (int lane = grouped; lane < Wide::d_Width; ++lane) {
        group[static_cast<std::size_t>(lane)] = group[0];
    }
    if (grouped <= Narrow::d_Width) {
        BedContactGroup<Narrow>(group.data());
    } else {
        BedContactGroup<Wide>(group.data());
    }
}

// BallCollide's bed contact of one ball a lane, into the balls' prepared results: gravity given
// back, then BallContactModel::Bounce about the bed's lever arm, lane by lane (so each ball gets
// the bits BallCollide gives it). The balls themselves are left as they are until their stage 2.
template <class L>
void BallPhysics::BedContactGroup(BallPhysics* const* balls) {
    using V = typename L::V;
    // (No lambda here calls a lane operation: a lambda would not take the AVX2 region's target.)
    BallContactModel::Lanes<L> c;
    c.vx = L::Gather([balls](int k) { return balls[k]->m_BallVelocity.x; });
    c.vy =
        L::Add(L::Gather([balls](int k) { return balls[k]->m_BallVelocity.y; }), L::Set1(d_GravityGivenBack));
    c.vz = L::Gather([balls](int k) { return balls[k]->m_BallVelocity.z; });
    c.wx = L::Gather([balls](int k) { return balls[k]->m_BallAngularVelocityInWorldSpace.x; });
    c.wy = L::Gather([balls](int k) { return balls[k]->m_BallAngularVelocityInWorldSpace.y; });
    c.wz = L::Gather([balls](int k) { return balls[k]->m_BallAngularVelocityInWorldSpace.z; });
    // The bed constants: normally the bits of one table for every ball, else each lane its own
    // ball's.
    const std::array<float, 8>& first = balls[0]->m_BedConstants;
    std::uint64_t differ = 0;
    for (int k = 1; k < L::d_Width; ++k) {
        for (std::size_t w = 0; w < 4; ++w) {
            differ |= BitsOfPair(first, w) ^ BitsOfPair(balls[k]->m_BedConstants, w);
        }
    }
    if (differ == 0u) {
        c.ax = L::Set1(first[0]);
        c.ay = L::Set1(first[1]);
        c.az = L::Set1(first[2]);
        c.ux = L::Set1(first[3]);
        c.uy = L::Set1(first[4]);
        c.uz = L::Set1(first[5]);
        c.skidSpeedSqrThreshold = L::Set1(first[6]);
    } else {
        c.ax = L::Gather([balls](int k) { return balls[k]->m_BedConstants[0]; });
        c.ay = L::Gather([balls](int k) { return balls[k]->m_BedConstants[1]; });
        c.az = L::Gather([balls](int k) { return balls[k]->m_BedConstants[2]; });
        c.ux = L::Gather([balls](int k) { return balls[k]->m_BedConstants[3]; });
        c.uy = L::Gather([balls](int k) { return balls[k]->m_BedConstants[4]; });
        c.uz = L::Gather([balls](int k) { return balls[k]->m_BedConstants[5]; });
        c.skidSpeedSqrThreshold = L::Gather([balls](int k) { return balls[k]->m_BedConstants[6]; });
    }
    c.nx = L::Set1(d_vPlayingSurfaceNormal.x);
    c.ny = L::Set1(d_vPlayingSurfaceNormal.y);
    c.nz = L::Set1(d_vPlayingSurfaceNormal.z);
    BallContactModel::BounceLanes<L>(c, SurfaceTypes::SurfaceTypePlayingArea);

    // Every lane is stored: a ball in two lanes had the same inputs in both.
    std::array<float*, L::d_Width> velocityRows{};
    std::array<float*, L::d_Width> spinRows{};
    for (int k = 0; k < L::d_Width; ++k) {
        velocityRows[static_cast<std::size_t>(k)] = &balls[k]->m_PreparedBed[0];
        spinRows[static_cast<std::size_t>(k)] = &balls[k]->m_PreparedBed[4];
    }
    const V unused = L::Set1(0.0f);
    L::StoreRows4(c.vx, c.vy, c.vz, c.into, velocityRows.data());
    L::StoreRows4(c.wx, c.wy, c.wz, unused, spinRows.data());
    for (int k = 0; k < L::d_Width; ++k) {
        balls[k]->m_TableContactsPrepared = true;
    }
}

#if ZP_X86_INTRINSICS

void BallPhysics::PrepareBedContactsSse2(BallPhysics* const* balls, int count) {
    PrepareBedContactsInGroups<Sse2Lanes, Sse2Lanes>(balls, count);
}

// Compiled for AVX2 here only, and reached only where the processor has it. The kernels are
// templates written once for every width; their AVX2 instances are made in this region so that they
// take its target.
#pragma GCC push_options
#pragma GCC target("avx2")

template void BallPhysics::BedContactGroup<Avx2Lanes>(BallPhysics* const*);
template void BallPhysics::BedContactGroup<Avx2HalfLanes>(BallPhysics* const*);
template void BallPhysics::PrepareBedContactsInGroups<Avx2Lanes, Avx2HalfLanes>(BallPhysics* const*, int);
template void BallContactModel::BounceLanes<Avx2Lanes>(BallContactModel::Lanes<Avx2Lanes>&, SurfaceTypes);
template void BallContactModel::BounceLanes<Avx2HalfLanes>(BallContactModel::Lanes<Avx2HalfLanes>&,
                                                           SurfaceTypes);
template void BallContactModel::Cross<Avx2Lanes>(__m256, __m256, __m256, __m256, __m256, __m256, __m256&,
                                                 __m256&, __m256&);
template __m256 BallContactModel::Dot<Avx2Lanes>(__m256, __m256, __m256, __m256, __m256, __m256);
template void BallContactModel::Normalize<Avx2Lanes>(__m256&, __m256&, __m256&, __m256);
template void BallContactModel::DragAndLoss<Avx2Lanes>(__m256, __m256, __m256, float, float, __m256&, __m256&,
                                                       __m256&);
template void BallContactModel::DragAndLoss<Avx2HalfLanes>(__m128, __m128, __m128, float, float, __m128&,
                                                           __m128&, __m128&);
template void BallContactModel::Cross<Avx2HalfLanes>(__m128, __m128, __m128, __m128, __m128, __m128, __m128&,
                                                     __m128&, __m128&);
template __m128 BallContactModel::Dot<Avx2HalfLanes>(__m128, __m128, __m128, __m128, __m128, __m128);
template void BallContactModel::Normalize<Avx2HalfLanes>(__m128&, __m128&, __m128&, __m128);

void BallPhysics::PrepareBedContactsAvx2(BallPhysics* const* balls, int count) {
    PrepareBedContactsInGroups<Avx2Lanes, Avx2HalfLanes>(balls, count);
}

#pragma GCC pop_options

#endif

void BallPhysics::ValidateVelocity() {
    // A state that is no longer finite would never pass the sleep test (every comparison with NaN
    // fails) and would spread to other balls through their contacts: stop the ball where it began
    // the frame, so that it falls asleep like any resting ball.
    // The orientation was rolled by the same spin, so it is repaired with it.
    const bool orientationFinite = OrientationFinite(m_mWorldTM);
    const bool stateFinite = StateFinite(vPos, m_BallVelocity, m_BallAngularVelocityInWorldSpace);
    if (!stateFinite || !orientationFinite) {
        m_BallVelocity = Vector3::Zero();
        m_BallAngularVelocityInWorldSpace = Vector3::Zero();
        if (!IsFinite(vPos) && IsFinite(m_vPosAtStart)) {
            vPos = m_vPosAtStart;
        }
        if (!orientationFinite) {
            m_mWorldTM = Matrix4x4::Identity();
            m_RollIdle = false;
        }
        return;
    }
    if (m_BallVelocity.SqrMagnitude() >= d_ValidateVelocityLimitSqr) {
        m_BallVelocity = m_BallVelocity.Normalized() * d_ValidateVelocityRescaledLength;
    }
}

// ---------------------------------------------------------------------------------------------
// Placing and showing

void BallPhysics::SnapToPosition(const Vector3& position, const Matrix4x4& rotationMatrix, bool startAsleep) {
    vPos = position;
    m_OverPocketCupFlag = false;
    m_BallVelocity = Vector3::Zero();
    m_BallAngularVelocityInWorldSpace = Vector3::Zero();
    m_mWorldTM = rotationMatrix;
    m_RollIdle = false;
    SetAsleep(startAsleep, true);
}

void BallPhysics::SnapToPosition(const Vector3& position, const Quaternion& rotAsQuat, bool startAsleep) {
    vPos = position;
    m_OverPocketCupFlag = false;
    m_BallVelocity = Vector3::Zero();
    m_BallAngularVelocityInWorldSpace = Vector3::Zero();
    MathsFunctions::SetMatrixRotationFromQuaternion(rotAsQuat, m_mWorldTM);
    m_RollIdle = false;
    SetAsleep(startAsleep, true);
}

void BallPhysics::SetAsleep(bool asleepFlag, bool immediatelyFlag) {
    if (immediatelyFlag) {
        if (asleepFlag) {
            m_BallVelocity = Vector3::Zero();
            m_BallAngularVelocityInWorldSpace = Vector3::Zero();
        }
        m_SleepingFlag = asleepFlag;
        m_SleepingTransformSet = false;
        return;
    }
    if (!asleepFlag) {
        m_SleepingTransformSet = false;
        m_SleepingFlag = false;
    } else if (!m_SleepingRequestedFlag) {
        m_SleepingRequestedStartSleepingFrameCnt = d_SleepCountdownFrames;
    }
    m_SleepingRequestedFlag = asleepFlag;
}

void BallPhysics::ApplyToTransform(ITransform& transformToSet) {
    if (m_SleepingFlag && m_SleepingTransformSet) {
        return;
    }
    transformToSet.SetLocalRotation(MathsFunctions::QuaternionFromMatrix(m_mWorldTM));
    transformToSet.SetWorldPosition(vPos);
    m_SleepingTransformSet = m_SleepingFlag;
}

// ---------------------------------------------------------------------------------------------
// Impulses and the contact model

void BallPhysics::Wake() {
    m_SleepingFlag = false;
    m_SleepingRequestedFlag = false;
    m_SleepingTransformSet = false;
}

void BallPhysics::CapSpeed() {
    if (m_BallVelocity.SqrMagnitude() > d_MaxBallSpeedInFeetPerUpdateSqr) {
        m_BallVelocity = m_BallVelocity.Normalized() * d_MaxBallSpeedInFeetPerUpdate;
    }
}

void BallPhysics::ApplyForce(const Vector3& positionInWorldSpace, const Vector3& forceInWorldSpace) {
    m_BallVelocity += forceInWorldSpace;
    m_BallAngularVelocityInWorldSpace +=
        Vector3::Cross(forceInWorldSpace, positionInWorldSpace - vPos) * d_fMomentOfInertiaRecip;
    CapSpeed();
    Wake();
}

void BallPhysics::ApplyLinearVelocity(const Vector3& velocityInFeetPerFrame) {
    Wake();
    m_BallVelocity += velocityInFeetPerFrame;
    CapSpeed();
}

void BallPhysics::BounceBall(const Vector3& collisionPosition, const Vector3& collisionNormal,
                             SurfaceTypes surfaceType, float& intoTheSurfaceMagnitude, int /*debugID*/) {
    const Vector3 leverArm = collisionPosition - vPos;
    BounceBallAbout(leverArm, leverArm.Normalized(), collisionNormal, surfaceType,
                    SkidSpeedSqrThreshold(surfaceType), intoTheSurfaceMagnitude);
}

void BallPhysics::BounceBallAbout(const Vector3& leverArm, const Vector3& leverArmUnit,
                                  const Vector3& collisionNormal, SurfaceTypes surfaceType,
                                  float skidSpeedSqrThreshold, float& intoTheSurfaceMagnitude) {
    BallContactModel::Bounce(m_BallVelocity, m_BallAngularVelocityInWorldSpace, leverArm, leverArmUnit,
                             collisionNormal, surfaceType, skidSpeedSqrThreshold, intoTheSurfaceMagnitude);
}

// ---------------------------------------------------------------------------------------------
// Ball to ball

bool BallPhysics::BallToBallCollision(BallPhysics& other, bool applyForceToThisBallAllowedFlag,
                                      bool applyForceToOtherBallAllowedFlag, float& impactForce) {
    impactForce = -1.0f;
    const Vector3 d = other.vPos - vPos;
    if (d.SqrMagnitude() >= d_BallDiameterInFeetSquared) {
        return false;
    }
    Wake();

    auto separationSquared = [&](float c) {
        const Vector3 a = applyForceToThisBallAllowedFlag ? vPos - m_BallVelocity * c : vPos;
        const Vector3 b =
            applyForceToOtherBallAllowedFlag ? other.vPos - other.m_BallVelocity * c : other.vPos;
        return (b - a).SqrMagnitude();
    };

    // Coarse search back along both paths, up to two frames.
    float c = 0.05f;
    bool separated = false;
    for (int step = 0; step < 40; ++step) {
        if (separationSquared(c) >= d_BallDiameterInFeetSquared) {
            separated = true;
            break;
        }
        c += 0.05f;
    }
    if (!separated) {
        // Placed overlapping, or both at rest: push them apart instead.
        const Vector3 push = d * (d_BallDiameterInFeet - d.Magnitude()) * 4.0f;
        if (applyForceToThisBallAllowedFlag) {
            ApplyLinearVelocity(-push);
        }
        if (applyForceToOtherBallAllowedFlag) {
            other.ApplyLinearVelocity(push);
        }
        return true;
    }

    // Refine by halving towards the moment of touching, always keeping a separating back-off.
    float h = 0.05f;
    float best = c;
    for (int halving = 0; halving < 40; ++halving) {
        const float s = separationSquared(c);
        if (s < d_BallDiameterInFeetSquared) {
            c = c + h;
        } else {
            best = c;
            if (s - d_BallDiameterInFeetSquared < d_BallToBallCollisionPositionErrorThresholdInFeetSquared) {
                break;
            }
            c = c - h;
        }
        h = h * 0.5f;
    }
    const float t = best;

    if (applyForceToThisBallAllowedFlag && applyForceToOtherBallAllowedFlag) {
        vPos -= m_BallVelocity * t;
        other.vPos -= other.m_BallVelocity * t;
        const Vector3 n = (other.vPos - vPos).Normalized();
        const float a = Vector3::Dot(n, m_BallVelocity) * d_BallToBallCollisionEnergyTransferFrac;
        const float b = -Vector3::Dot(n, other.m_BallVelocity) * d_BallToBallCollisionEnergyTransferFrac;
        impactForce = a + b;
        other.ApplyLinearVelocity(n * a);
        ApplyLinearVelocity(-n * a);
        ApplyLinearVelocity(-n * b);
        other.ApplyLinearVelocity(n * b);
        return true;
    }

    // Only one side may respond: it rebounds weakly off the one held in place.
    impactForce = 0.0f;
    if (applyForceToThisBallAllowedFlag) {
        vPos -= m_BallVelocity * t;
        const Vector3 n = (other.vPos - vPos).Normalized();
        const float k = Vector3::Dot(n, m_BallVelocity) * 1.125f;
        ApplyLinearVelocity(-n * k);
        impactForce += k;
    }
    if (applyForceToOtherBallAllowedFlag) {
        other.vPos -= other.m_BallVelocity * t;
        const Vector3 n = (vPos - other.vPos).Normalized();
        const float k = Vector3::Dot(n, other.m_BallVelocity) * 1.125f;
        other.ApplyLinearVelocity(-n * k);
        impactForce += k;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Table contacts

BallPhysics::SurfaceTypes BallPhysics::BallCollide() {
    SurfaceTypes result = SurfaceTypes::SurfaceTypeNone;
    const Vector3 up(d_vPlayingSurfaceNormal);
    const float r = d_BallRadiusInFeet;
    const float yB = m_Table.centrePositionInFeetBH().y;
    float magnitude = 0.0f;

    // Off the table altogether: only the floor at y = 0 counts.
    if (vPos.x < m_Table.outsideEdgeLeftX() || vPos.x > m_Table.outsideEdgeRightX() ||
        vPos.z < m_Table.outsideEdgeHeadZ() || vPos.z > m_Table.outsideEdgeFootZ()) {
        if (vPos.y - r < 0.0f) {
            vPos.y = r;
            m_BallVelocity.y += d_GravityGivenBack;
            BounceBall(Vector3(vPos.x, 0.0f, vPos.z), up, SurfaceTypes::SurfaceTypePlayingArea, magnitude, 0);
            result = SurfaceTypes::SurfaceTypePlayingArea;
        }
        return result;
    }

    // Rail tops and frame.
    if (vPos.y - r < yB && CheckForOverCushionSurround()) {
        const float penetration = yB - (vPos.y - r);
        if (penetration > 0.0f) {
            vPos.y += penetration;
            m_BallVelocity.y += d_GravityGivenBack;
            BounceBall(Vector3(vPos.x, vPos.y - r, vPos.z), up, SurfaceTypes::SurfaceTypePlayingArea,
                       magnitude, 0);
            if (m_HitPlayingSurfaceCallback) {
                m_HitPlayingSurfaceCallback(m_Name, vPos, magnitude, true);
            }
            result = SurfaceTypes::SurfaceTypePlayingArea;
        }
    }

    // Pocket cups: the ball drops out of play, or the cup's walls hold it.
    m_OverPocketCupFlag = false;
    if (const TablePocketCollisionInfo* cup = CheckForPocketCupCollision()) {
        m_OverPocketCupFlag = true;
        if (vPos.y < m_Table.centrePositionInFeetTH().y - d_BallDiameterInFeet) {
            if (m_BallInPocketCallback) {
                m_BallInPocketCallback(m_Name, vPos, m_BallVelocity);
            }
            m_ActiveFlag = false;
        } else {
            const bool rightSide = vPos.x > m_Table.centrePositionInFeetBH().x;
            const auto& planes = rightSide ? cup->m_CollisionPlanes : cup->m_CollisionPlanesFlip;
            for (int i = 0; i < 4; ++i) {
                const ZanthCollision::CollisionPlane& plane = planes[static_cast<std::size_t>(i)];
                const float d = ZanthCollision::PlaneSphereDistanceAlongPlaneNormal(plane, vPos);
                if (d > 0.0f && d < r && Vector3::Dot(m_BallVelocity, plane.m_Normal) < 0.0f) {
                    vPos += plane.m_Normal * (r - d) * 1.01f;
                    BounceBall(vPos - plane.m_Normal * r, plane.m_Normal, SurfaceTypes::SurfaceTypeCup,
                               magnitude, i);
                    result = SurfaceTypes::SurfaceTypeCup;
                    // The side and back walls count as a cushion; the front wall does not.
                    if (i >= 1 && m_HitCushionCallback) {
                        const CushionCollisionInfo backEdge =
                            vPos.x > 0.0f
                                ? CushionCollisionInfo(cup->m_p3, cup->m_p4, cup->m_edge3Normal)
                                : CushionCollisionInfo(cup->m_p3Flip, cup->m_p4Flip, cup->m_edge3NormalFlip);
                        m_HitCushionCallback(m_Name, vPos, SurfaceTypes::SurfaceTypeCup, magnitude, backEdge);
                    }
                }
            }
        }
    }

    // The bed, everywhere but over a cup. Gravity is given back so a resting ball stays exactly put.
    if (!m_OverPocketCupFlag && vPos.y <= yB) {
        m_BallVelocity.y += d_GravityGivenBack;
        vPos.y = yB;
        if (std::isfinite(vPos.x) && std::isfinite(vPos.z)) {
            BounceBallAbout(m_BedLeverArm, m_BedLeverArmUnit, up, SurfaceTypes::SurfaceTypePlayingArea,
                            m_BedSkidSpeedSqrThreshold, magnitude);
        } else {
            BounceBall(Vector3(vPos.x, yB - r, vPos.z), up, SurfaceTypes::SurfaceTypePlayingArea, magnitude,
                       0);
        }
        if (magnitude > d_BedContactReportMinMagnitude && m_HitPlayingSurfaceCallback) {
            m_HitPlayingSurfaceCallback(m_Name, vPos, magnitude, false);
        }
        result = SurfaceTypes::SurfaceTypePlayingArea;
    }

    // Cushions and jaws, each acting on the position the previous one left. None can act on a centre
    // inside the free rectangle, and nothing moves it while none acts.
    if (m_SkipFarCushions && m_CushionFreeRectValid && vPos.x >= m_CushionFreeMinX &&
        vPos.x <= m_CushionFreeMaxX && vPos.z >= m_CushionFreeMinZ && vPos.z <= m_CushionFreeMaxZ) {
        return result;
    }
    for (int i = 0; i < d_NumCushionCollisions; ++i) {
        const CushionCollisionInfo& cushion = m_CushionCollisions[static_cast<std::size_t>(i)];
        if (vPos.x > cushion.boundingBoxX && vPos.z > cushion.boundingBoxY &&
            vPos.x < cushion.boundingBoxX + cushion.boundingBoxWidth &&
            vPos.z < cushion.boundingBoxY + cushion.boundingBoxHeight) {
            Vector3 point;
            Vector3 normal;
            if (CheckCushion3DAndMoveBallOut(cushion.cushionStart, cushion.cushionEnd, cushion.cushionNormal,
                                             point, normal, i)) {
                BounceBall(point, normal, SurfaceTypes::SurfaceTypeCushion, magnitude, i);
                if (m_HitCushionCallback) {
                    m_HitCushionCallback(m_Name, vPos, SurfaceTypes::SurfaceTypeCushion, magnitude, cushion);
                }
                result = SurfaceTypes::SurfaceTypeCushion;
            }
        }
    }
    return result;
}

bool BallPhysics::CheckCushion3DAndMoveBallOut(const Vector3& end1, const Vector3& end2,
                                               const Vector3& cushionNormal, Vector3& collisionPoint,
                                               Vector3& collisionNormal, int /*debugID*/) {
    collisionPoint = Vector3::Zero();
    collisionNormal = Vector3::Zero();
    const float approach = Vector3::Dot(m_BallVelocity, cushionNormal);
    if (approach > 0.0f) {
        return false;
    }

    Vector3 entry;
    Vector3 exit;
    float nearestDistanceSquared = 0.0f;
    Vector3 nearest;
    Types type = ZanthCollision::LineToShereIntersectionPoints(vPos, d_BallRadiusInFeetSquared, end1, end2,
                                                               entry, exit, nearestDistanceSquared, nearest);
    if (type == Types::NoIntersection) {
        return false;
    }
    auto contactPointOf = [](Types t, const Vector3& p1, const Vector3& p2) {
        if (t == Types::IntersectionStartSideOnly) {
            return p1;
        }
        if (t == Types::IntersectionEndSideOnly) {
            return p2;
        }
        return (p1 + p2) * 0.5f;
    };
    auto horizontalFrom = [this](const Vector3& point) {
        return Vector3(vPos.x - point.x, 0.0f, vPos.z - point.z);
    };

    if (approach == 0.0f) {
        // Not moving into the cushion: left alone, unless the centre lies on the segment itself.
        // There the contact normal would be zero and nothing would ever push the ball out.
        const Vector3 point = contactPointOf(type, entry, exit);
        if (horizontalFrom(point).Normalized() != Vector3::Zero()) {
            return false;
        }
        vPos.x = point.x + cushionNormal.x * d_BallRadiusInFeet;
        vPos.z = point.z + cushionNormal.z * d_BallRadiusInFeet;
        collisionNormal = cushionNormal;
        collisionPoint = vPos - collisionNormal * d_BallRadiusInFeet;
        return true;
    }

    // Back off along this frame's movement to the first of 31 trial positions that is clear of the
    // segment, or all the way to where the frame began.
    const Vector3 movement = vPos - m_vPosAtStart;
    Vector3 offset = movement;
    for (int k = 1; k < d_CushionBackOffSteps; ++k) {
        const Vector3 trialOffset =
            movement * static_cast<float>(k) / static_cast<float>(d_CushionBackOffSteps);
        Vector3 trialEntry;
        Vector3 trialExit;
        const Types trialType = ZanthCollision::LineToShereIntersectionPoints(
            vPos - trialOffset, d_BallRadiusInFeetSquared, end1, end2, trialEntry, trialExit,
            nearestDistanceSquared, nearest);
        if (trialType == Types::NoIntersection) {
            offset = trialOffset;
            break;
        }
        type = trialType;
        entry = trialEntry;
        exit = trialExit;
    }
    vPos = vPos - offset;

    const Vector3 point = contactPointOf(type, entry, exit);
    collisionNormal = horizontalFrom(point).Normalized();
    if (collisionNormal == Vector3::Zero()) {
        // The centre sits on the segment: push it out along the cushion's own normal.
        collisionNormal = cushionNormal;
        vPos.x = point.x + cushionNormal.x * d_BallRadiusInFeet;
        vPos.z = point.z + cushionNormal.z * d_BallRadiusInFeet;
    }
    collisionPoint = vPos - collisionNormal * d_BallRadiusInFeet;
    return true;
}

const BallPhysics::TablePocketCollisionInfo* BallPhysics::CheckForPocketCupCollision() const {
    const float maxX = m_Table.ballMaxXInFeet();
    const float maxZ = m_Table.ballMaxZInFeet();
    if (!(vPos.x < -maxX || vPos.x > maxX)) {
        return nullptr;
    }
    const bool pastCornerLine = vPos.z < -maxZ || vPos.z > maxZ;
    const bool withinMiddleMouth = std::fabs(vPos.z) < m_Table.middlePocketRightEntranceLeftBH().z;
    for (int i = 0; i < d_NumPocketCollisions; ++i) {
        const bool candidate = i < 2 ? pastCornerLine : withinMiddleMouth;
        const TablePocketCollisionInfo& cup = m_PocketCollisions[static_cast<std::size_t>(i)];
        if (candidate && cup.PointOverQuad(vPos, i)) {
            return &cup;
        }
    }
    return nullptr;
}

bool BallPhysics::CheckForOverCushionSurround() const {
    if (vPos.x >= m_Table.leftCushionX() && vPos.x <= m_Table.rightCushionX() &&
        vPos.z >= m_Table.headCushionZ() && vPos.z <= m_Table.footCushionZ()) {
        return false;
    }
    for (int i = 0; i < d_NumTableCushionSurroundCollisions; ++i) {
        if (m_TableCushionSurroundCollisions[static_cast<std::size_t>(i)].PointOverTriangle(vPos, i)) {
            return true;
        }
    }
    return false;
}

bool BallPhysics::CheckIfBallIsOnValidPartOfThePlayingSurfaceOrPocket() const {
    if (std::fabs(vPos.x) <= m_Table.rightCushionX() && std::fabs(vPos.z) <= m_Table.footCushionZ()) {
        return true;
    }
    const bool withinOutsideEdge =
        vPos.x >= m_Table.outsideEdgeLeftX() && vPos.x <= m_Table.outsideEdgeRightX() &&
        vPos.z >= m_Table.outsideEdgeHeadZ() && vPos.z <= m_Table.outsideEdgeFootZ();
    return withinOutsideEdge && !CheckForOverCushionSurround();
}

}  // namespace zp
