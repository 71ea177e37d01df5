// The simulation of one pool ball in fixed physics frames of 1/240 s: position, orientation,
// velocity and spin, gravity, the contact model every surface shares, cue and ball impulses, the
// table contacts with their callbacks, and sleeping. Owned by the ball's view (or a headless driver);
// the ball container runs every ball through the two stages of each frame in a fixed order.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/SimdPath.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "simulation/physics/Table.h"
#include "simulation/physics/ZanthCollisionPool.h"

namespace zp {

class BallPhysics {
public:
    static constexpr float d_fGravity = -0.00025f;
    static constexpr float d_MaxBallSpeedInFeetPerUpdate = 0.084374994f;
    static constexpr float d_MaxBallSpeedInFeetPerUpdateSqr = 0.0071191397f;
    static constexpr float d_BallRadiusInFeet = 0.09375f;
    static constexpr float d_BallRadiusInFeetSquared = 0.0087890625f;
    static constexpr float d_BallDiameterInFeet = 0.1875f;
    static constexpr float d_BallDiameterInFeetSquared = 0.03515625f;
    static constexpr float d_BallCollisionSafetyMarginFrac = 1.03f;
    static constexpr float d_BallDiameterInFeetSquaredWithSafetyMargin = 0.036210936f;
    static constexpr float d_BallToBallCollisionEnergyTransferFrac = 0.95f;
    static constexpr float d_BallToBallCollisionPositionErrorThresholdInFeetSquared = 1e-06f;
    static constexpr float d_fMomentOfInertiaRecip = 426.6667f;
    static constexpr float d_SleepVelocitySquared = 6.3999996e-09f;
    static constexpr float d_SleepAngularVelocitySquared = 6.3999994e-07f;
    static constexpr std::int32_t d_MatXVector = 0;
    static constexpr std::int32_t d_MatYVector = 1;
    static constexpr std::int32_t d_MatZVector = 2;
    static constexpr std::int32_t d_MatPosVector = 3;
    // The up normal of the bed, the rail tops and the floor.
    static constexpr Vector4 d_vPlayingSurfaceNormal{0.0f, 1.0f, 0.0f, 0.0f};

    static constexpr int d_NumCushionCollisions = 24;
    static constexpr int d_NumPocketCollisions = 3;
    static constexpr int d_NumTableCushionSurroundCollisions = 20;

    using SurfaceTypes = ZanthCollisionPool::SurfaceTypes;

    // One straight cushion or jaw segment at ball height that the ball's centre must keep a radius
    // away from, with its rectangle in the table plane (y is table z) enlarged by a radius all round.
    class CushionCollisionInfo {
    public:
        CushionCollisionInfo() = default;
        CushionCollisionInfo(const Vector3& cushionStart, const Vector3& cushionEnd,
                             const Vector3& cushionNormal);

        float boundingBoxX = 0.0f;
        float boundingBoxY = 0.0f;
        float boundingBoxWidth = 0.0f;
        float boundingBoxHeight = 0.0f;
        Vector3 cushionStart;
        Vector3 cushionEnd;
        // The side a ball may approach from.
        Vector3 cushionNormal;
    };

    // The floor of one right-hand pocket cup (a quad at bed height) and its mirror image across x = 0,
    // with inward edge normals and the four wall planes of each.
    class TablePocketCollisionInfo {
    public:
        TablePocketCollisionInfo() = default;
        TablePocketCollisionInfo(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4);

        // Strictly inside the quad or its mirror (a point on an edge is outside). debugID has no effect.
        bool PointOverQuad(const Vector3& point, int debugID) const;

        Vector3 m_p1, m_p2, m_p3, m_p4;
        Vector3 m_edge1Normal, m_edge2Normal, m_edge3Normal, m_edge4Normal;
        Vector3 m_p1Flip, m_p2Flip, m_p3Flip, m_p4Flip;
        Vector3 m_edge1NormalFlip, m_edge2NormalFlip, m_edge3NormalFlip, m_edge4NormalFlip;
        std::array<ZanthCollision::CollisionPlane, 4> m_CollisionPlanes;
        std::array<ZanthCollision::CollisionPlane, 4> m_CollisionPlanesFlip;
    };

    // One triangle of the rail tops and frame around the bed, with its mirror image across x = 0
    // (m_xMirror) or z = 0. Edge normals are not normalised.
    class TableCushionSurroundCollisionInfo {
    public:
        TableCushionSurroundCollisionInfo() = default;
        TableCushionSurroundCollisionInfo(const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                          bool xMirror);

        // debugID has no effect.
        bool PointOverTriangle(const Vector3& point, int debugID) const;

        Vector3 m_p1, m_p2, m_p3;
        Vector3 m_edge1Normal, m_edge2Normal, m_edge3Normal;
        Vector3 m_p1Flip, m_p2Flip, m_p3Flip;
        Vector3 m_edge1NormalFlip, m_edge2NormalFlip, m_edge3NormalFlip;
        bool m_xMirror = false;
    };

    // Contact events, called synchronously inside the environment stage with the ball's name.
    using HitCushionDelegate =
        std::function<void(const std::string& ballName, const Vector3& ballPosition, SurfaceTypes surfaceType,
                           float impactForce, const CushionCollisionInfo& cushionCollisionInfo)>;
    using BallInPocketDelegate = std::function<void(const std::string& ballName, const Vector3& ballPosition,
                                                    const Vector3& ballVelocity)>;
    using HitPlayingSurfaceDelegate =
        std::function<void(const std::string& ballName, const Vector3& ballPosition,
                           float intoTheSurfaceMagnitude, bool countsAsCushionCollision)>;

    // What ApplyToTransform writes the pose to: the ball's scene object, implemented by the view.
    class ITransform {
    public:
        virtual ~ITransform() = default;
        virtual void SetLocalRotation(const Quaternion& rotation) = 0;
        virtual void SetWorldPosition(const Vector3& position) = 0;
    };

    // Identity orientation, at rest, not active, not asleep; builds the table collision geometry.
    BallPhysics(const Vector3& ballPosition, const Table& table, std::string name,
                HitCushionDelegate hitCushionCallback, BallInPocketDelegate ballInPocketCallback,
                HitPlayingSurfaceDelegate hitPlayingSurfaceCallback);

    // Drops the three callbacks.
    void Release();
    void SetActive(bool activeFlag);
    bool p_SleepingFlag() const { return m_SleepingFlag; }
    bool p_ActiveFlag() const { return m_ActiveFlag; }
    const std::string& GetName() const { return m_Name; }
    const Table& GetTable() const { return m_Table; }

    // Stage 1 of a frame: the sleep countdown, gravity and the move, and rolling the orientation.
    void TickStageMove();
    // TickStageMove of each ball in turn, to the same bits; the rolls side by side on the fast paths.
    static void TickStageMoveAll(BallPhysics* const* balls, int count, ESimdPath path = BestSimdPath());
    // Stage 2: every table contact of this frame, then the sleep test and the velocity guard.
    void TickStageCollideWithEnvironment(bool aiTryoutFag) {
        // Most balls of most frames rest or are out of play: that test is made where it is called.
        if (m_ActiveFlag && !m_SleepingFlag) {
            TickStageCollideWithEnvironmentAwake(aiTryoutFag);
        }
    }
    // Works out stage 2's table contacts ahead, balls side by side, for each ball whose only
    // contact this frame is the bed away from every cushion and pocket (the same bits as
    // BallCollide): groups of four with SSE2, of eight (four for a short tail) with AVX2, nothing
    // on the reference path. Nothing changes until the ball's stage 2, which then takes the
    // prepared result (and raises the bed's callback, if due, as BallCollide would) in place of
    // BallCollide. Exact only while nothing has touched the ball since, so the container discards
    // the preparation of every ball whose stage 2 comes after any change to the world, and all of
    // them after the loop. A path the processor lacks falls back to the best one it has below it.
    static void PrepareTableContactsAll(BallPhysics* const* balls, int count,
                                        ESimdPath path = BestSimdPath());
    void DiscardPreparedTableContacts() { m_TableContactsPrepared = false; }
    bool HasPreparedTableContacts() const { return m_TableContactsPrepared; }
    // Any of the three contact callbacks is set.
    bool HasContactCallbacks() const { return m_HasContactCallbacks; }

    // Places the ball at rest with the whole matrix as its orientation.
    void SnapToPosition(const Vector3& position, const Matrix4x4& rotationMatrix, bool startAsleep);
    // Places the ball at rest; only the 3 x 3 rotation part is written from the quaternion.
    void SnapToPosition(const Vector3& position, const Quaternion& rotAsQuat, bool startAsleep);
    void SetAsleep(bool asleepFlag, bool immediatelyFlag);
    // Copies the pose; a sleeping ball is copied once and then left alone until it wakes.
    void ApplyToTransform(ITransform& transformToSet);
    const Matrix4x4& GetRotationMatrix() const { return m_mWorldTM; }

    // An impulse at a point (the cue strike): F is a velocity change in feet per frame, and the point
    // sets the spin. Capped and woken.
    void ApplyForce(const Vector3& positionInWorldSpace, const Vector3& forceInWorldSpace);
    // A velocity change through the centre: woken and capped, spin unchanged.
    void ApplyLinearVelocity(const Vector3& velocityInFeetPerFrame);

    // The contact model shared by every surface: n is the unit normal pointing from the surface to
    // the ball. Reports the size of the contact point's velocity into the surface. debugID has no effect.
    void BounceBall(const Vector3& collisionPosition, const Vector3& collisionNormal,
                    SurfaceTypes surfaceType, float& intoTheSurfaceMagnitude, int debugID);
    // The squared-length threshold equivalent to the surface's skid speed (see BounceBall).
    static float SkidSpeedSqrThreshold(SurfaceTypes surfaceType);
    // Guards against numeric blow-up: rescales an absurd velocity, and stops a ball whose state is
    // no longer finite so that it can still fall asleep.
    void ValidateVelocity();

    // Resolves an overlap with another ball found after the move stage; true when the centres are
    // closer than a diameter. impactForce is −1 without contact or when backing off fails.
    bool BallToBallCollision(BallPhysics& ballPhysicsToCollideWith, bool applyForceToThisBallAllowedFlag,
                             bool applyForceToOtherBallAllowedFlag, float& impactForce);

    // All table contacts of one frame; returns the kind of the last contact handled.
    SurfaceTypes BallCollide();
    bool CheckCushion3DAndMoveBallOut(const Vector3& end1, const Vector3& end2, const Vector3& cushionNormal,
                                      Vector3& collisionPoint, Vector3& collisionNormal, int debugID);
    // The cup quad the centre is over, or none.
    const TablePocketCollisionInfo* CheckForPocketCupCollision() const;
    bool CheckForOverCushionSurround() const;
    bool CheckIfBallIsOnValidPartOfThePlayingSurfaceOrPocket() const;
    bool IsBallOverOrInPocketOrInactive() const { return !m_ActiveFlag || m_OverPocketCupFlag; }

    // Cushion segments that provably cannot be touched are skipped without their tests; the results
    // are the same bits either way. Off only to prove that in tests and benchmarks.
    void SetContactSkippingEnabled(bool enabledFlag) { m_SkipFarCushions = enabledFlag; }
    bool IsCushionFreeRectValid() const { return m_CushionFreeRectValid; }

    const std::array<CushionCollisionInfo, d_NumCushionCollisions>& GetCushionCollisions() const {
        return m_CushionCollisions;
    }
    const std::array<TablePocketCollisionInfo, d_NumPocketCollisions>& GetPocketCollisions() const {
        return m_PocketCollisions;
    }
    const std::array<TableCushionSurroundCollisionInfo, d_NumTableCushionSurroundCollisions>&
    GetTableCushionSurroundCollisions() const {
        return m_TableCushionSurroundCollisions;
    }

    // The kinematic state, read by the container, the match controller's callbacks and the ball
    // states exchanged online.
    Vector3 vPos;
    Vector3 m_BallVelocity;
    // Velocity at the start of the current frame, before gravity.
    Vector3 m_BallVelocityOld;
    Vector3 m_BallAngularVelocityInWorldSpace;

private:
    void BuildTableCollisionGeometry();
    // Stage 2 of an active ball that is awake.
    void TickStageCollideWithEnvironmentAwake(bool aiTryoutFag);
    // TickStageMove up to the roll: whether the roll could turn the orientation.
    bool MoveBeforeRoll();
    // After the roll: whether it turned the orientation.
    void NoteRoll(bool turned);
    // BounceBall with the lever arm (contact point minus centre) and its unit vector given.
    void BounceBallAbout(const Vector3& leverArm, const Vector3& leverArmUnit, const Vector3& collisionNormal,
                         SurfaceTypes surfaceType, float skidSpeedSqrThreshold,
                         float& intoTheSurfaceMagnitude);
    void Wake();
    void CapSpeed();
    // The ball takes BallCollide's bed contact and no other this frame.
    bool TakesBedContactOnly() const;
    // PrepareTableContactsAll on each path, in groups of a lane type's width (L of
    // platform/math/Lanes.h); BedContactGroup works out the bed contacts of exactly L::d_Width balls
    // (a ball may fill more than one lane).
    static void PrepareBedContactsSse2(BallPhysics* const* balls, int count);
    static void PrepareBedContactsAvx2(BallPhysics* const* balls, int count);
    template <class Wide, class Narrow>
    static void PrepareBedContactsInGroups(BallPhysics* const* balls, int count);
    template <class L>
    static void BedContactGroup(BallPhysics* const* balls);
    // Stage 2's table contacts from PrepareTableContactsAll's result.
    void ApplyPreparedBedContact();

    // The fields every frame reads first, side by side ahead of the table geometry.
    bool m_SleepingFlag = false;
    bool m_ActiveFlag = false;
    bool m_SleepingRequestedFlag = false;
    bool m_SleepingTransformSet = false;
    bool m_OverPocketCupFlag = false;
    bool m_HasContactCallbacks = false;
    bool m_TableContactsPrepared = false;
    // The last roll found zero spin and zero angles, and the orientation has not been set since.
    bool m_RollIdle = false;
    // The cushion-free rectangle lies inside the table's edges, the cushion lines and the pocket
    // lines, so a centre in it meets neither the floor, the rail tops nor a cup.
    bool m_BedOnlyRectValid = false;
    bool m_SkipFarCushions = true;
    bool m_CushionFreeRectValid = false;
    int m_SleepingRequestedStartSleepingFrameCnt = 0;
    float m_CushionFreeMinX = 0.0f;
    float m_CushionFreeMaxX = 0.0f;
    float m_CushionFreeMinZ = 0.0f;
    float m_CushionFreeMaxZ = 0.0f;
    // The table's centre height at ball height: where the bed holds a centre.
    float m_BedY = 0.0f;
    Vector3 m_BedLeverArm;
    Vector3 m_BedLeverArmUnit;
    float m_BedSkidSpeedSqrThreshold = 0.0f;
    // A bed contact is reported only above this size of the velocity into the bed.
    static constexpr float d_BedContactReportMinMagnitude = 0.005f;
    // The three above as the bed contact lanes read them: lever arm, its unit, the threshold, 0.
    alignas(16) std::array<float, 8> m_BedConstants{};
    // PrepareTableContactsAll's result: the bed contact's velocity, the size of the velocity into
    // the bed, and the spin (with an unused fourth).
    alignas(16) std::array<float, 8> m_PreparedBed{};
    Matrix4x4 m_mWorldTM;
    Vector3 m_vPosAtStart;

    std::string m_Name;
    std::array<CushionCollisionInfo, d_NumCushionCollisions> m_CushionCollisions;
    std::array<TablePocketCollisionInfo, d_NumPocketCollisions> m_PocketCollisions;
    std::array<TableCushionSurroundCollisionInfo, d_NumTableCushionSurroundCollisions>
        m_TableCushionSurroundCollisions;
    Table m_Table;
    HitCushionDelegate m_HitCushionCallback;
    BallInPocketDelegate m_BallInPocketCallback;
    HitPlayingSurfaceDelegate m_HitPlayingSurfaceCallback;
};

}  // namespace zp
