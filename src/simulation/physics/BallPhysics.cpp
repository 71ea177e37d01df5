#include "simulation/physics/BallPhysics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

#include <emmintrin.h>
#include <immintrin.h>

#include "platform/math/CpuFeatures.h"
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

// Vector3 in the lanes x, y, z of a register, the fourth lane zero. Three loads of one float each:
// the components are often just written one by one, and a wider load would wait for those stores
// to reach the cache instead of taking their values on the way.
inline __m128 Load3(const Vector3& v) {
    return _mm_set_ps(0.0f, v.z, v.y, v.x);
}

inline void Store3(Vector3& v, __m128 r) {
    v.x = _mm_cvtss_f32(r);
    v.y = _mm_cvtss_f32(_mm_shuffle_ps(r, r, _MM_SHUFFLE(1, 1, 1, 1)));
    v.z = _mm_cvtss_f32(_mm_movehl_ps(r, r));
}

// std::sqrt(float) without its errno branch: the same correctly rounded instruction.
inline float Sqrt1(float v) {
    return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(v)));
}

// Vector3::Dot: the products summed x, then y, then z.
inline float Dot3(__m128 a, __m128 b) {
    const __m128 p = _mm_mul_ps(a, b);
    return _mm_cvtss_f32(p) + _mm_cvtss_f32(_mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1))) +
           _mm_cvtss_f32(_mm_movehl_ps(p, p));
}

// Vector3::Cross, lane by lane.
inline __m128 Cross3(__m128 a, __m128 b) {
    const __m128 aYZX = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 bZXY = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 aZXY = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 bYZX = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
    return _mm_sub_ps(_mm_mul_ps(aYZX, bZXY), _mm_mul_ps(aZXY, bYZX));
}

// NormalizedWithMagnitude on a register.
inline __m128 NormalizedWithMagnitude3(__m128 v, float magnitude) {
    return magnitude > 1e-5f ? _mm_div_ps(v, _mm_set1_ps(magnitude)) : _mm_setzero_ps();
}

// Every component is +0 or -0 (compares equal to zero), tested on the bits without branches.
bool IsZero(const Vector3& v) {
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f) << 1u; };
    return (bits(v.x) | bits(v.y) | bits(v.z)) == 0u;
}

bool StrictlyBetween(float v, float a, float b) {
    return (v > a && v < b) || (v > b && v < a);
}

const bool ms_HasAvx2 = CpuHasAvx2();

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

void BallPhysics::TickStageMoveAll(BallPhysics* const* balls, int count) {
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
            MathsFunctions::RotateZYX2BySpinBatch(matrices.data(), spins.data(), rolls);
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

bool BallPhysics::IsBedContactPathAvailable(EBedContactPath path) {
    return path != EBedContactPath::eAvx2 || ms_HasAvx2;
}

void BallPhysics::PrepareTableContactsAll(BallPhysics* const* balls, int count, EBedContactPath path) {
    const bool avx2 = path != EBedContactPath::eSse2 && ms_HasAvx2;
    const int groupSize = avx2 ? 8 : 4;
    std::array<BallPhysics*, 8> group{};
    int grouped = 0;
    for (int i = 0; i < count; ++i) {
        BallPhysics* ball = balls[i];
        if (!ball->TakesBedContactOnly()) {
            continue;
        }
        group[static_cast<std::size_t>(grouped++)] = ball;
        if (grouped == groupSize) {
            if (avx2) {
                BedContact8Avx2(group.data());
            } else {
                BedContact4(group.data(), grouped);
            }
            grouped = 0;
        }
    }
    if (grouped == 0) {
        return;
    }
    if (!avx2) {
        BedContact4(group.data(), grouped);
        return;
    }
    // The free lanes repeat the first ball; a short tail wastes fewer of them in a group of four.
    for (int lane = grouped; lane < 8; ++lane) {
        group[static_cast<std::size_t>(lane)] = group[0];
    }
    if (grouped > 4) {
        BedContact8Avx2(group.data());
    } else {
        BedContact4Avx2(group.data());
    }
}

void BallPhysics::BedContact4(BallPhysics* const* balls, int count) {
    // BallCollide's bed contact and BounceBallAbout with the ball in each lane: every operation is
    // the one done there on one component, in the same order, so each lane gets the same bits. The
    // balls themselves are left as they are: the results wait for each ball's stage 2.
    using Surface = ZanthCollisionPool;
    constexpr SurfaceTypes d_Bed = SurfaceTypes::SurfaceTypePlayingArea;
    // Each lane's rows, transposed into one register per component: velocity, spin, the lever arm
    // with its unit's x, and the unit's y and z with the skid threshold.
    __m128 rv[4], rw[4], ra[4], ru[4];
    for (int lane = 0; lane < 4; ++lane) {
        const BallPhysics& b = *balls[lane < count ? lane : 0];
        const auto l = static_cast<std::size_t>(lane);
        rv[l] = Load3(b.m_BallVelocity);
        rw[l] = Load3(b.m_BallAngularVelocityInWorldSpace);
        ra[l] = _mm_load_ps(&b.m_BedConstants[0]);
        ru[l] = _mm_load_ps(&b.m_BedConstants[4]);
    }
    _MM_TRANSPOSE4_PS(rv[0], rv[1], rv[2], rv[3]);
    _MM_TRANSPOSE4_PS(rw[0], rw[1], rw[2], rw[3]);
    _MM_TRANSPOSE4_PS(ra[0], ra[1], ra[2], ra[3]);
    _MM_TRANSPOSE4_PS(ru[0], ru[1], ru[2], ru[3]);
    // BallCollide gives gravity back before the bounce.
    const __m128 Vx = rv[0], Vy = _mm_add_ps(rv[1], _mm_set1_ps(d_GravityGivenBack)), Vz = rv[2];
    const __m128 Wx = rw[0], Wy = rw[1], Wz = rw[2];
    const __m128 Ax = ra[0], Ay = ra[1], Az = ra[2];
    const __m128 Ux = ra[3], Uy = ru[0], Uz = ru[1];
    const __m128 skidThreshold = ru[2];
    // The bed's normal, d_vPlayingSurfaceNormal.
    const __m128 Nx = _mm_set1_ps(d_vPlayingSurfaceNormal.x);
    const __m128 Ny = _mm_set1_ps(d_vPlayingSurfaceNormal.y);
    const __m128 Nz = _mm_set1_ps(d_vPlayingSurfaceNormal.z);
    auto cross = [](__m128 px, __m128 py, __m128 pz, __m128 qx, __m128 qy, __m128 qz, __m128& rx, __m128& ry,
                    __m128& rz) {
        rx = _mm_sub_ps(_mm_mul_ps(py, qz), _mm_mul_ps(pz, qy));
        ry = _mm_sub_ps(_mm_mul_ps(pz, qx), _mm_mul_ps(px, qz));
        rz = _mm_sub_ps(_mm_mul_ps(px, qy), _mm_mul_ps(py, qx));
    };
    auto dot = [](__m128 px, __m128 py, __m128 pz, __m128 qx, __m128 qy, __m128 qz) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(px, qx), _mm_mul_ps(py, qy)), _mm_mul_ps(pz, qz));
    };

    __m128 Cx, Cy, Cz;
    cross(Ax, Ay, Az, Wx, Wy, Wz, Cx, Cy, Cz);
    const __m128 CVx = _mm_add_ps(Vx, Cx), CVy = _mm_add_ps(Vy, Cy), CVz = _mm_add_ps(Vz, Cz);
    const __m128 normalSpeed = dot(CVx, CVy, CVz, Nx, Ny, Nz);
    const __m128 NPx = _mm_mul_ps(Nx, normalSpeed), NPy = _mm_mul_ps(Ny, normalSpeed),
                 NPz = _mm_mul_ps(Nz, normalSpeed);
    __m128 into = _mm_sqrt_ps(dot(NPx, NPy, NPz, NPx, NPy, NPz));
    const float bounce = Surface::GetBounceCoefficient(d_Bed);
    const __m128 impulse = _mm_mul_ps(_mm_set1_ps(-(1.0f + bounce)), dot(Ux, Uy, Uz, NPx, NPy, NPz));
    const __m128 Tx = _mm_sub_ps(CVx, NPx), Ty = _mm_sub_ps(CVy, NPy), Tz = _mm_sub_ps(CVz, NPz);
    const float skidFriction = Surface::GetSkidFrictionFrac(d_Bed, 0.0f);
    const __m128 skidding = _mm_cmpgt_ps(dot(Tx, Ty, Tz, Tx, Ty, Tz), skidThreshold);
    const __m128 friction = _mm_or_ps(_mm_and_ps(skidding, _mm_set1_ps(skidFriction)),
                                      _mm_andnot_ps(skidding, _mm_set1_ps(3.0f * skidFriction)));
    const __m128 DVx = _mm_sub_ps(_mm_mul_ps(Ux, impulse), _mm_mul_ps(Tx, friction));
    const __m128 DVy = _mm_sub_ps(_mm_mul_ps(Uy, impulse), _mm_mul_ps(Ty, friction));
    const __m128 DVz = _mm_sub_ps(_mm_mul_ps(Uz, impulse), _mm_mul_ps(Tz, friction));
    __m128 NVx = _mm_add_ps(Vx, DVx), NVy = _mm_add_ps(Vy, DVy), NVz = _mm_add_ps(Vz, DVz);
    __m128 Rx, Ry, Rz;
    cross(DVx, DVy, DVz, Ax, Ay, Az, Rx, Ry, Rz);
    const __m128 inertia = _mm_set1_ps(d_fMomentOfInertiaRecip);
    __m128 NWx = _mm_add_ps(Wx, _mm_mul_ps(Rx, inertia));
    __m128 NWy = _mm_add_ps(Wy, _mm_mul_ps(Ry, inertia));
    __m128 NWz = _mm_add_ps(Wz, _mm_mul_ps(Rz, inertia));

    // NormalizedWithMagnitude: v / m above 1e-5, else zero (also for a NaN m).
    auto normalized = [](__m128& px, __m128& py, __m128& pz, __m128 m) {
        const __m128 keep = _mm_cmpgt_ps(m, _mm_set1_ps(1e-5f));
        px = _mm_and_ps(keep, _mm_div_ps(px, m));
        py = _mm_and_ps(keep, _mm_div_ps(py, m));
        pz = _mm_and_ps(keep, _mm_div_ps(pz, m));
    };
    // CapSpeed, in the lanes over the limit.
    {
        const __m128 velocitySqr = dot(NVx, NVy, NVz, NVx, NVy, NVz);
        const __m128 over = _mm_cmpgt_ps(velocitySqr, _mm_set1_ps(d_MaxBallSpeedInFeetPerUpdateSqr));
        if (_mm_movemask_ps(over) != 0) {
            __m128 cx = NVx, cy = NVy, cz = NVz;
            normalized(cx, cy, cz, _mm_sqrt_ps(velocitySqr));
            const __m128 maxSpeed = _mm_set1_ps(d_MaxBallSpeedInFeetPerUpdate);
            cx = _mm_mul_ps(cx, maxSpeed);
            cy = _mm_mul_ps(cy, maxSpeed);
            cz = _mm_mul_ps(cz, maxSpeed);
            NVx = _mm_or_ps(_mm_and_ps(over, cx), _mm_andnot_ps(over, NVx));
            NVy = _mm_or_ps(_mm_and_ps(over, cy), _mm_andnot_ps(over, NVy));
            NVz = _mm_or_ps(_mm_and_ps(over, cz), _mm_andnot_ps(over, NVz));
        }
    }
    const __m128 velocityDrag = _mm_set1_ps(Surface::GetVelocityDragFrac(d_Bed));
    NVx = _mm_mul_ps(NVx, velocityDrag);
    NVy = _mm_mul_ps(NVy, velocityDrag);
    NVz = _mm_mul_ps(NVz, velocityDrag);
    const __m128 angularDrag = _mm_set1_ps(Surface::GetAngularDragFrac(d_Bed));
    NWx = _mm_mul_ps(NWx, angularDrag);
    NWy = _mm_mul_ps(NWy, angularDrag);
    NWz = _mm_mul_ps(NWz, angularDrag);

    const __m128 speed = _mm_sqrt_ps(dot(NVx, NVy, NVz, NVx, NVy, NVz));
    normalized(NVx, NVy, NVz, speed);
    const __m128 speedLeft = _mm_sub_ps(speed, _mm_set1_ps(Surface::GetVelocityLoss(d_Bed)));
    NVx = _mm_mul_ps(NVx, speedLeft);
    NVy = _mm_mul_ps(NVy, speedLeft);
    NVz = _mm_mul_ps(NVz, speedLeft);
    const __m128 spinMagnitude = _mm_sqrt_ps(dot(NWx, NWy, NWz, NWx, NWy, NWz));
    normalized(NWx, NWy, NWz, spinMagnitude);
    const __m128 spinLeft = _mm_sub_ps(spinMagnitude, _mm_set1_ps(Surface::GetAngularLoss(d_Bed)));
    NWx = _mm_mul_ps(NWx, spinLeft);
    NWy = _mm_mul_ps(NWy, spinLeft);
    NWz = _mm_mul_ps(NWz, spinLeft);

    // Back to one row a lane: velocity with the size into the bed, and spin.
    __m128 unused = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(NVx, NVy, NVz, into);
    _MM_TRANSPOSE4_PS(NWx, NWy, NWz, unused);
    const __m128 velocityRows[4] = {NVx, NVy, NVz, into};
    const __m128 spinRows[4] = {NWx, NWy, NWz, unused};
    for (int lane = 0; lane < count; ++lane) {
        BallPhysics& b = *balls[lane];
        _mm_store_ps(&b.m_PreparedBed[0], velocityRows[lane]);
        _mm_store_ps(&b.m_PreparedBed[4], spinRows[lane]);
        b.m_TableContactsPrepared = true;
    }
}

// ---------------------------------------------------------------------------------------------
// The bed contacts with AVX2. Compiled for AVX2 only here; reached only where the processor has it.

#pragma GCC push_options
#pragma GCC target("avx2")

namespace {

// The lane operations BedContactLanes needs, for four lanes (__m128) and eight (__m256).
template <int d_Lanes>
struct Avx2Lanes;

template <>
struct Avx2Lanes<4> {
    using V = __m128;
    [[gnu::always_inline]] static V Set1(float f) { return _mm_set1_ps(f); }
    [[gnu::always_inline]] static V Zero() { return _mm_setzero_ps(); }
    [[gnu::always_inline]] static V Add(V a, V b) { return _mm_add_ps(a, b); }
    [[gnu::always_inline]] static V Sub(V a, V b) { return _mm_sub_ps(a, b); }
    [[gnu::always_inline]] static V Mul(V a, V b) { return _mm_mul_ps(a, b); }
    [[gnu::always_inline]] static V Div(V a, V b) { return _mm_div_ps(a, b); }
    [[gnu::always_inline]] static V Sqrt(V a) { return _mm_sqrt_ps(a); }
    [[gnu::always_inline]] static V Greater(V a, V b) { return _mm_cmp_ps(a, b, _CMP_GT_OS); }
    [[gnu::always_inline]] static V And(V a, V b) { return _mm_and_ps(a, b); }
    [[gnu::always_inline]] static V Select(V mask, V a, V b) { return _mm_blendv_ps(b, a, mask); }
    [[gnu::always_inline]] static bool Any(V mask) { return _mm_movemask_ps(mask) != 0; }
    [[gnu::always_inline]] static V UnpackLo(V a, V b) { return _mm_unpacklo_ps(a, b); }
    [[gnu::always_inline]] static V UnpackHi(V a, V b) { return _mm_unpackhi_ps(a, b); }
    template <int d_Imm>
    [[gnu::always_inline]] static V Shuffle(V a, V b) {
        return _mm_shuffle_ps(a, b, d_Imm);
    }
};

template <>
struct Avx2Lanes<8> {
    using V = __m256;
    [[gnu::always_inline]] static V Set1(float f) { return _mm256_set1_ps(f); }
    [[gnu::always_inline]] static V Zero() { return _mm256_setzero_ps(); }
    [[gnu::always_inline]] static V Add(V a, V b) { return _mm256_add_ps(a, b); }
    [[gnu::always_inline]] static V Sub(V a, V b) { return _mm256_sub_ps(a, b); }
    [[gnu::always_inline]] static V Mul(V a, V b) { return _mm256_mul_ps(a, b); }
    [[gnu::always_inline]] static V Div(V a, V b) { return _mm256_div_ps(a, b); }
    [[gnu::always_inline]] static V Sqrt(V a) { return _mm256_sqrt_ps(a); }
    [[gnu::always_inline]] static V Greater(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_GT_OS); }
    [[gnu::always_inline]] static V And(V a, V b) { return _mm256_and_ps(a, b); }
    [[gnu::always_inline]] static V Select(V mask, V a, V b) { return _mm256_blendv_ps(b, a, mask); }
    [[gnu::always_inline]] static bool Any(V mask) { return _mm256_movemask_ps(mask) != 0; }
    [[gnu::always_inline]] static V UnpackLo(V a, V b) { return _mm256_unpacklo_ps(a, b); }
    [[gnu::always_inline]] static V UnpackHi(V a, V b) { return _mm256_unpackhi_ps(a, b); }
    template <int d_Imm>
    [[gnu::always_inline]] static V Shuffle(V a, V b) {
        return _mm256_shuffle_ps(a, b, d_Imm);
    }
};

// Vector3::Cross, Vector3::Dot and NormalizedWithMagnitude on one component a register, in the
// lanes of L; a length not above 1e-5 (or NaN) normalises to zero.
template <class L, class V = typename L::V>
[[gnu::always_inline]] inline void LaneCross(V px, V py, V pz, V qx, V qy, V qz, V& rx, V& ry, V& rz) {
    rx = L::Sub(L::Mul(py, qz), L::Mul(pz, qy));
    ry = L::Sub(L::Mul(pz, qx), L::Mul(px, qz));
    rz = L::Sub(L::Mul(px, qy), L::Mul(py, qx));
}

template <class L, class V = typename L::V>
[[gnu::always_inline]] inline V LaneDot(V px, V py, V pz, V qx, V qy, V qz) {
    return L::Add(L::Add(L::Mul(px, qx), L::Mul(py, qy)), L::Mul(pz, qz));
}

template <class L, class V = typename L::V>
[[gnu::always_inline]] inline void LaneNormalized(V& px, V& py, V& pz, V m) {
    const V keep = L::Greater(m, L::Set1(1e-5f));
    px = L::And(keep, L::Div(px, m));
    py = L::And(keep, L::Div(py, m));
    pz = L::And(keep, L::Div(pz, m));
}

// One register a component, a ball a lane: what the bed contact reads, and what it gives.
template <int d_Lanes>
struct BedContactLanes {
    using V = typename Avx2Lanes<d_Lanes>::V;
    // Velocity as stage 1 left it, and spin.
    V vx, vy, vz, wx, wy, wz;
    // The lever arm, its unit and the skid threshold (BallPhysics::m_BedConstants).
    V ax, ay, az, ux, uy, uz, skidThreshold;
    // The velocity and spin after the contact, and the size of the velocity into the bed.
    V nvx, nvy, nvz, into, nwx, nwy, nwz;
};

// BedContact4's arithmetic, operation for operation (see there): each lane gets the bits of
// BallCollide's bed contact. Only a select replaces its and/or blends (the same bits).
template <int d_Lanes>
[[gnu::always_inline]] inline void BedContactLanesAvx2(BedContactLanes<d_Lanes>& l) {
    using L = Avx2Lanes<d_Lanes>;
    using V = typename L::V;
    using Surface = ZanthCollisionPool;
    constexpr auto d_Bed = ZanthCollisionPool::SurfaceTypes::SurfaceTypePlayingArea;
    const V Vx = l.vx, Vy = L::Add(l.vy, L::Set1(d_GravityGivenBack)), Vz = l.vz;
    const V Wx = l.wx, Wy = l.wy, Wz = l.wz;
    const V Ax = l.ax, Ay = l.ay, Az = l.az;
    const V Ux = l.ux, Uy = l.uy, Uz = l.uz;
    const V Nx = L::Set1(BallPhysics::d_vPlayingSurfaceNormal.x);
    const V Ny = L::Set1(BallPhysics::d_vPlayingSurfaceNormal.y);
    const V Nz = L::Set1(BallPhysics::d_vPlayingSurfaceNormal.z);

    V Cx, Cy, Cz;
    LaneCross<L>(Ax, Ay, Az, Wx, Wy, Wz, Cx, Cy, Cz);
    const V CVx = L::Add(Vx, Cx), CVy = L::Add(Vy, Cy), CVz = L::Add(Vz, Cz);
    const V normalSpeed = LaneDot<L>(CVx, CVy, CVz, Nx, Ny, Nz);
    const V NPx = L::Mul(Nx, normalSpeed), NPy = L::Mul(Ny, normalSpeed), NPz = L::Mul(Nz, normalSpeed);
    l.into = L::Sqrt(LaneDot<L>(NPx, NPy, NPz, NPx, NPy, NPz));
    const float bounce = Surface::GetBounceCoefficient(d_Bed);
    const V impulse = L::Mul(L::Set1(-(1.0f + bounce)), LaneDot<L>(Ux, Uy, Uz, NPx, NPy, NPz));
    const V Tx = L::Sub(CVx, NPx), Ty = L::Sub(CVy, NPy), Tz = L::Sub(CVz, NPz);
    const float skidFriction = Surface::GetSkidFrictionFrac(d_Bed, 0.0f);
    const V skidding = L::Greater(LaneDot<L>(Tx, Ty, Tz, Tx, Ty, Tz), l.skidThreshold);
    const V friction = L::Select(skidding, L::Set1(skidFriction), L::Set1(3.0f * skidFriction));
    const V DVx = L::Sub(L::Mul(Ux, impulse), L::Mul(Tx, friction));
    const V DVy = L::Sub(L::Mul(Uy, impulse), L::Mul(Ty, friction));
    const V DVz = L::Sub(L::Mul(Uz, impulse), L::Mul(Tz, friction));
    V NVx = L::Add(Vx, DVx), NVy = L::Add(Vy, DVy), NVz = L::Add(Vz, DVz);
    V Rx, Ry, Rz;
    LaneCross<L>(DVx, DVy, DVz, Ax, Ay, Az, Rx, Ry, Rz);
    const V inertia = L::Set1(BallPhysics::d_fMomentOfInertiaRecip);
    V NWx = L::Add(Wx, L::Mul(Rx, inertia));
    V NWy = L::Add(Wy, L::Mul(Ry, inertia));
    V NWz = L::Add(Wz, L::Mul(Rz, inertia));

    // CapSpeed, in the lanes over the limit.
    {
        const V velocitySqr = LaneDot<L>(NVx, NVy, NVz, NVx, NVy, NVz);
        const V over = L::Greater(velocitySqr, L::Set1(BallPhysics::d_MaxBallSpeedInFeetPerUpdateSqr));
        if (L::Any(over)) {
            V cx = NVx, cy = NVy, cz = NVz;
            LaneNormalized<L>(cx, cy, cz, L::Sqrt(velocitySqr));
            const V maxSpeed = L::Set1(BallPhysics::d_MaxBallSpeedInFeetPerUpdate);
            NVx = L::Select(over, L::Mul(cx, maxSpeed), NVx);
            NVy = L::Select(over, L::Mul(cy, maxSpeed), NVy);
            NVz = L::Select(over, L::Mul(cz, maxSpeed), NVz);
        }
    }
    const V velocityDrag = L::Set1(Surface::GetVelocityDragFrac(d_Bed));
    NVx = L::Mul(NVx, velocityDrag);
    NVy = L::Mul(NVy, velocityDrag);
    NVz = L::Mul(NVz, velocityDrag);
    const V angularDrag = L::Set1(Surface::GetAngularDragFrac(d_Bed));
    NWx = L::Mul(NWx, angularDrag);
    NWy = L::Mul(NWy, angularDrag);
    NWz = L::Mul(NWz, angularDrag);

    const V speed = L::Sqrt(LaneDot<L>(NVx, NVy, NVz, NVx, NVy, NVz));
    LaneNormalized<L>(NVx, NVy, NVz, speed);
    const V speedLeft = L::Sub(speed, L::Set1(Surface::GetVelocityLoss(d_Bed)));
    l.nvx = L::Mul(NVx, speedLeft);
    l.nvy = L::Mul(NVy, speedLeft);
    l.nvz = L::Mul(NVz, speedLeft);
    const V spinMagnitude = L::Sqrt(LaneDot<L>(NWx, NWy, NWz, NWx, NWy, NWz));
    LaneNormalized<L>(NWx, NWy, NWz, spinMagnitude);
    const V spinLeft = L::Sub(spinMagnitude, L::Set1(Surface::GetAngularLoss(d_Bed)));
    l.nwx = L::Mul(NWx, spinLeft);
    l.nwy = L::Mul(NWy, spinLeft);
    l.nwz = L::Mul(NWz, spinLeft);
}

// Rows to columns and back: within each 128-bit half, register k takes component k of the four
// rows (_MM_TRANSPOSE4_PS, for either width).
template <int d_Lanes, class V = typename Avx2Lanes<d_Lanes>::V>
[[gnu::always_inline]] inline void Transpose4(V& r0, V& r1, V& r2, V& r3) {
    using L = Avx2Lanes<d_Lanes>;
    const V t0 = L::UnpackLo(r0, r1), t1 = L::UnpackLo(r2, r3);
    const V t2 = L::UnpackHi(r0, r1), t3 = L::UnpackHi(r2, r3);
    r0 = L::template Shuffle<_MM_SHUFFLE(1, 0, 1, 0)>(t0, t1);
    r1 = L::template Shuffle<_MM_SHUFFLE(3, 2, 3, 2)>(t0, t1);
    r2 = L::template Shuffle<_MM_SHUFFLE(1, 0, 1, 0)>(t2, t3);
    r3 = L::template Shuffle<_MM_SHUFFLE(3, 2, 3, 2)>(t2, t3);
}

// The bed constants of balls[1 ..] have the bits of balls[0]'s (read long after they were written,
// so the wide loads take them straight from the cache).
template <int d_Lanes>
[[gnu::always_inline]] inline bool SameBits(const float* const* constants) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(constants[0]));
    __m256i differ = _mm256_setzero_si256();
    for (int lane = 1; lane < d_Lanes; ++lane) {
        differ = _mm256_or_si256(
            differ,
            _mm256_xor_si256(first, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(constants[lane]))));
    }
    return _mm256_testz_si256(differ, differ) != 0;
}

// One component of one vector of each ball, a ball a lane. Velocity and spin were just written one
// float at a time, so they are read one float at a time: a wider load would wait for those stores
// to reach the cache instead of taking their values on the way.
[[gnu::always_inline]] inline __m128 GatherLanes4(const BallPhysics* const* balls,
                                                  Vector3 BallPhysics::*vector, float Vector3::*component) {
    __m128 r = _mm_load_ss(&(balls[0]->*vector.*component));
    r = _mm_insert_ps(r, _mm_load_ss(&(balls[1]->*vector.*component)), 0x10);
    r = _mm_insert_ps(r, _mm_load_ss(&(balls[2]->*vector.*component)), 0x20);
    return _mm_insert_ps(r, _mm_load_ss(&(balls[3]->*vector.*component)), 0x30);
}

[[gnu::always_inline]] inline __m256 GatherLanes8(const BallPhysics* const* balls,
                                                  Vector3 BallPhysics::*vector, float Vector3::*component) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(GatherLanes4(balls, vector, component)),
                                GatherLanes4(balls + 4, vector, component), 1);
}

template <int d_Lanes>
[[gnu::always_inline]] inline typename Avx2Lanes<d_Lanes>::V GatherLanes(const BallPhysics* const* balls,
                                                                         Vector3 BallPhysics::*vector,
                                                                         float Vector3::*component) {
    if constexpr (d_Lanes == 8) {
        return GatherLanes8(balls, vector, component);
    } else {
        return GatherLanes4(balls, vector, component);
    }
}

// The inputs of the balls' bed contacts: their velocities and spins, and the bed constants c that
// they share.
template <int d_Lanes>
[[gnu::always_inline]] inline BedContactLanes<d_Lanes> GatherBedLanes(const BallPhysics* const* balls,
                                                                      const float* c) {
    using L = Avx2Lanes<d_Lanes>;
    BedContactLanes<d_Lanes> l{};
    l.vx = GatherLanes<d_Lanes>(balls, &BallPhysics::m_BallVelocity, &Vector3::x);
    l.vy = GatherLanes<d_Lanes>(balls, &BallPhysics::m_BallVelocity, &Vector3::y);
    l.vz = GatherLanes<d_Lanes>(balls, &BallPhysics::m_BallVelocity, &Vector3::z);
    l.wx = GatherLanes<d_Lanes>(balls, &BallPhysics::m_BallAngularVelocityInWorldSpace, &Vector3::x);
    l.wy = GatherLanes<d_Lanes>(balls, &BallPhysics::m_BallAngularVelocityInWorldSpace, &Vector3::y);
    l.wz = GatherLanes<d_Lanes>(balls, &BallPhysics::m_BallAngularVelocityInWorldSpace, &Vector3::z);
    l.ax = L::Set1(c[0]);
    l.ay = L::Set1(c[1]);
    l.az = L::Set1(c[2]);
    l.ux = L::Set1(c[3]);
    l.uy = L::Set1(c[4]);
    l.uz = L::Set1(c[5]);
    l.skidThreshold = L::Set1(c[6]);
    return l;
}

}  // namespace

void BallPhysics::BedContact8Avx2(BallPhysics* const* balls) {
    const float* const constants[8] = {balls[0]->m_BedConstants.data(), balls[1]->m_BedConstants.data(),
                                       balls[2]->m_BedConstants.data(), balls[3]->m_BedConstants.data(),
                                       balls[4]->m_BedConstants.data(), balls[5]->m_BedConstants.data(),
                                       balls[6]->m_BedConstants.data(), balls[7]->m_BedConstants.data()};
    if (!SameBits<8>(constants)) {
        BedContact4(balls, 4);
        BedContact4(balls + 4, 4);
        return;
    }
    const float* c = constants[0];
    BedContactLanes<8> l = GatherBedLanes<8>(balls, c);
    BedContactLanesAvx2(l);

    // Back to one row a lane: velocity with the size into the bed, and spin; ball k in the low
    // half of register k, ball k + 4 in its high half. Every lane is stored: a ball in two lanes
    // had the same inputs in both and gets the same bits twice.
    __m256 spinUnused = _mm256_setzero_ps();
    Transpose4<8>(l.nvx, l.nvy, l.nvz, l.into);
    Transpose4<8>(l.nwx, l.nwy, l.nwz, spinUnused);
    const __m256 velocityRows[4] = {l.nvx, l.nvy, l.nvz, l.into};
    const __m256 spinRows[4] = {l.nwx, l.nwy, l.nwz, spinUnused};
    for (int lane = 0; lane < 4; ++lane) {
        BallPhysics& low = *balls[lane];
        BallPhysics& high = *balls[lane + 4];
        _mm_store_ps(&low.m_PreparedBed[0], _mm256_castps256_ps128(velocityRows[lane]));
        _mm_store_ps(&low.m_PreparedBed[4], _mm256_castps256_ps128(spinRows[lane]));
        _mm_store_ps(&high.m_PreparedBed[0], _mm256_extractf128_ps(velocityRows[lane], 1));
        _mm_store_ps(&high.m_PreparedBed[4], _mm256_extractf128_ps(spinRows[lane], 1));
        low.m_TableContactsPrepared = true;
        high.m_TableContactsPrepared = true;
    }
}

void BallPhysics::BedContact4Avx2(BallPhysics* const* balls) {
    const float* const constants[4] = {balls[0]->m_BedConstants.data(), balls[1]->m_BedConstants.data(),
                                       balls[2]->m_BedConstants.data(), balls[3]->m_BedConstants.data()};
    if (!SameBits<4>(constants)) {
        BedContact4(balls, 4);
        return;
    }
    const float* c = constants[0];
    BedContactLanes<4> l = GatherBedLanes<4>(balls, c);
    BedContactLanesAvx2(l);

    __m128 spinUnused = _mm_setzero_ps();
    Transpose4<4>(l.nvx, l.nvy, l.nvz, l.into);
    Transpose4<4>(l.nwx, l.nwy, l.nwz, spinUnused);
    const __m128 velocityRows[4] = {l.nvx, l.nvy, l.nvz, l.into};
    const __m128 spinRows[4] = {l.nwx, l.nwy, l.nwz, spinUnused};
    for (int lane = 0; lane < 4; ++lane) {
        BallPhysics& ball = *balls[lane];
        _mm_store_ps(&ball.m_PreparedBed[0], velocityRows[lane]);
        _mm_store_ps(&ball.m_PreparedBed[4], spinRows[lane]);
        ball.m_TableContactsPrepared = true;
    }
}

#pragma GCC pop_options

void BallPhysics::ValidateVelocity() {
    // A state that is no longer finite would never pass the sleep test (every comparison with NaN
    // fails) and would spread to other balls through their contacts: stop the ball where it began
    // the frame, so that it falls asleep like any resting ball.
    // The orientation was rolled by the same spin, so it is repaired with it.
    // Tested on the bit patterns without branches: this runs for every awake ball in every frame.
    const __m128i exponent = _mm_set1_epi32(0x7f800000);
    auto nonFinite = [exponent](__m128 v) {
        return _mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(v), exponent), exponent);
    };
    const bool orientationFinite =
        _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(nonFinite(_mm_loadu_ps(&m_mWorldTM.m[0])),
                                                    nonFinite(_mm_loadu_ps(&m_mWorldTM.m[4]))),
                                       _mm_or_si128(nonFinite(_mm_loadu_ps(&m_mWorldTM.m[8])),
                                                    nonFinite(_mm_loadu_ps(&m_mWorldTM.m[12]))))) == 0;
    const bool stateFinite =
        _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(nonFinite(Load3(vPos)), nonFinite(Load3(m_BallVelocity))),
                                       nonFinite(Load3(m_BallAngularVelocityInWorldSpace)))) == 0;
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

// Inlined into both callers, so that the bed's call folds its surface's constants.
[[gnu::always_inline]] inline void BallPhysics::BounceBallAbout(
    const Vector3& leverArm, const Vector3& leverArmUnit, const Vector3& collisionNormal,
    SurfaceTypes surfaceType, float skidSpeedSqrThreshold, float& intoTheSurfaceMagnitude) {
    // Every vector operation below is the one of Vector3 done on x, y and z at once (the fourth lane
    // is zero and unused); sums of components stay in the order x, y, z, so the bits are those of
    // the operations written out on Vector3.
    const __m128 v = Load3(m_BallVelocity);
    const __m128 w = Load3(m_BallAngularVelocityInWorldSpace);
    const __m128 arm = Load3(leverArm);
    const __m128 armUnit = Load3(leverArmUnit);
    const __m128 normal = Load3(collisionNormal);

    const __m128 contactVelocity = _mm_add_ps(v, Cross3(arm, w));

    const float normalSpeed = Dot3(contactVelocity, normal);
    const __m128 normalPart = _mm_mul_ps(normal, _mm_set1_ps(normalSpeed));
    intoTheSurfaceMagnitude = Sqrt1(Dot3(normalPart, normalPart));

    const float bounce = ZanthCollisionPool::GetBounceCoefficient(surfaceType);
    const float impulse = -(1.0f + bounce) * Dot3(armUnit, normalPart);

    const __m128 tangentialPart = _mm_sub_ps(contactVelocity, normalPart);
    const float skidFriction = ZanthCollisionPool::GetSkidFrictionFrac(surfaceType, intoTheSurfaceMagnitude);
    // |Ut| > skid speed, decided on the squared length without its square root (the same answer).
    const bool skidding = Dot3(tangentialPart, tangentialPart) > skidSpeedSqrThreshold;
    const float friction = skidding ? skidFriction : 3.0f * skidFriction;

    const __m128 deltaVelocity = _mm_sub_ps(_mm_mul_ps(armUnit, _mm_set1_ps(impulse)),
                                            _mm_mul_ps(tangentialPart, _mm_set1_ps(friction)));
    __m128 velocity = _mm_add_ps(v, deltaVelocity);
    __m128 spin = _mm_add_ps(w, _mm_mul_ps(Cross3(deltaVelocity, arm), _mm_set1_ps(d_fMomentOfInertiaRecip)));
    // CapSpeed.
    const float velocitySqr = Dot3(velocity, velocity);
    if (velocitySqr > d_MaxBallSpeedInFeetPerUpdateSqr) {
        velocity = _mm_mul_ps(NormalizedWithMagnitude3(velocity, Sqrt1(velocitySqr)),
                              _mm_set1_ps(d_MaxBallSpeedInFeetPerUpdate));
    }

    velocity = _mm_mul_ps(velocity, _mm_set1_ps(ZanthCollisionPool::GetVelocityDragFrac(surfaceType)));
    spin = _mm_mul_ps(spin, _mm_set1_ps(ZanthCollisionPool::GetAngularDragFrac(surfaceType)));

    // The losses have no clamp at zero; a length of 1e-5 or less normalises to the zero vector, so a
    // speed that small comes out as zero.
    const float speed = Sqrt1(Dot3(velocity, velocity));
    velocity = _mm_mul_ps(NormalizedWithMagnitude3(velocity, speed),
                          _mm_set1_ps(speed - ZanthCollisionPool::GetVelocityLoss(surfaceType)));
    const float spinMagnitude = Sqrt1(Dot3(spin, spin));
    spin = _mm_mul_ps(NormalizedWithMagnitude3(spin, spinMagnitude),
                      _mm_set1_ps(spinMagnitude - ZanthCollisionPool::GetAngularLoss(surfaceType)));
    Store3(m_BallVelocity, velocity);
    Store3(m_BallAngularVelocityInWorldSpace, spin);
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
