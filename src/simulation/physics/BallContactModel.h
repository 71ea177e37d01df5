// The contact model every surface shares: how a ball's velocity and spin change where it touches a
// surface. Bounce is the rule, in plain vector algebra; BounceLanes is the same arithmetic on one
// ball a lane (see platform/math/Lanes.h), for the bed contacts worked out side by side. Static
// functions only, called by BallPhysics.
#pragma once

#include <cmath>

#include "platform/math/Vector3.h"
#include "simulation/physics/BallPhysics.h"
#include "simulation/physics/ZanthCollisionPool.h"

namespace zp {

class BallContactModel {
public:
    using SurfaceTypes = ZanthCollisionPool::SurfaceTypes;

    static constexpr float d_MomentOfInertiaRecip = BallPhysics::d_fMomentOfInertiaRecip;
    static constexpr float d_MaxSpeed = BallPhysics::d_MaxBallSpeedInFeetPerUpdate;
    static constexpr float d_MaxSpeedSqr = BallPhysics::d_MaxBallSpeedInFeetPerUpdateSqr;
    // A length of this or less normalises to the zero vector (Vector3::Normalized).
    static constexpr float d_NormalizeMinLength = 1e-5f;

    // The ball at velocity and spin touches the surface at leverArm from its centre (leverArmUnit
    // its unit vector) with the unit normal pointing from the surface to the ball. The contact
    // point's velocity splits into the part along the normal and the tangential rest; the normal
    // part bounces the ball back, friction (three times as strong while the tangential part is
    // no faster than the surface's skid speed, decided on its squared length against
    // skidSpeedSqrThreshold) acts on the rest, and the change of velocity at the lever arm turns
    // the spin. Then the speed is capped, the surface's drags scale both, and its losses shorten
    // both (without a clamp at zero). into is the size of the normal part.
    static void Bounce(Vector3& velocity, Vector3& spin, const Vector3& leverArm, const Vector3& leverArmUnit,
                       const Vector3& normal, SurfaceTypes surfaceType, float skidSpeedSqrThreshold,
                       float& into);

    // Bounce's inputs and results, one register a component, one ball a lane.
    template <class L>
    struct Lanes {
        using V = typename L::V;
        V vx, vy, vz;  // velocity, replaced by the result
        V wx, wy, wz;  // spin, replaced by the result
        V ax, ay, az;  // lever arm
        V ux, uy, uz;  // its unit vector
        V nx, ny, nz;  // the surface normal
        V skidSpeedSqrThreshold;
        V into;  // result
    };

    // Bounce on every lane: each step is Bounce's, on one component a register in the same order,
    // so each lane gets the bits Bounce gives its ball (the sums of components run x, y, z).
    template <class L>
    [[gnu::always_inline]] static void BounceLanes(Lanes<L>& c, SurfaceTypes surfaceType);

private:
    // v.Normalized() with its magnitude m = v.Magnitude() given (the same bits, one root fewer).
    static Vector3 NormalizedWithMagnitude(const Vector3& v, float m) {
        return m > d_NormalizeMinLength ? v / m : Vector3::Zero();
    }
    // Bounce's last two steps on one vector: scaled by the drag, then shortened by the loss.
    template <class L, class V = typename L::V>
    [[gnu::always_inline]] static void DragAndLoss(V x, V y, V z, float drag, float loss, V& rx, V& ry,
                                                   V& rz) {
        const V scale = L::Set1(drag);
        x = L::Mul(x, scale);
        y = L::Mul(y, scale);
        z = L::Mul(z, scale);
        const V length = L::Sqrt(Dot<L>(x, y, z, x, y, z));
        Normalize<L>(x, y, z, length);
        const V left = L::Sub(length, L::Set1(loss));
        rx = L::Mul(x, left);
        ry = L::Mul(y, left);
        rz = L::Mul(z, left);
    }
    template <class L, class V = typename L::V>
    [[gnu::always_inline]] static void Cross(V px, V py, V pz, V qx, V qy, V qz, V& rx, V& ry, V& rz) {
        rx = L::Sub(L::Mul(py, qz), L::Mul(pz, qy));
        ry = L::Sub(L::Mul(pz, qx), L::Mul(px, qz));
        rz = L::Sub(L::Mul(px, qy), L::Mul(py, qx));
    }
    template <class L, class V = typename L::V>
    [[gnu::always_inline]] static V Dot(V px, V py, V pz, V qx, V qy, V qz) {
        return L::Add(L::Add(L::Mul(px, qx), L::Mul(py, qy)), L::Mul(pz, qz));
    }
    // Vector3::Normalized with its magnitude m given.
    template <class L, class V = typename L::V>
    [[gnu::always_inline]] static void Normalize(V& px, V& py, V& pz, V m) {
        const auto keep = L::Greater(m, L::Set1(d_NormalizeMinLength));
        px = L::KeepWhere(keep, L::Div(px, m));
        py = L::KeepWhere(keep, L::Div(py, m));
        pz = L::KeepWhere(keep, L::Div(pz, m));
    }
};

// Inline, so that a call with a constant surface (the bed's) folds that surface's constants.
inline void BallContactModel::Bounce(Vector3& velocity, Vector3& spin, const Vector3& leverArm,
                                     const Vector3& leverArmUnit, const Vector3& normal,
                                     SurfaceTypes surfaceType, float skidSpeedSqrThreshold, float& into) {
    using Pool = ZanthCollisionPool;
    const Vector3 contactVelocity = velocity + Vector3::Cross(leverArm, spin);

    const Vector3 normalPart = normal * Vector3::Dot(contactVelocity, normal);
    into = normalPart.Magnitude();
    const float impulse =
        -(1.0f + Pool::GetBounceCoefficient(surfaceType)) * Vector3::Dot(leverArmUnit, normalPart);

    const Vector3 tangentialPart = contactVelocity - normalPart;
    const float skidFriction = Pool::GetSkidFrictionFrac(surfaceType, into);
    // |tangential| > skid speed, decided on the squared length (the same answer without the root).
    const bool skidding = tangentialPart.SqrMagnitude() > skidSpeedSqrThreshold;
    const float friction = skidding ? skidFriction : 3.0f * skidFriction;

    const Vector3 deltaVelocity = leverArmUnit * impulse - tangentialPart * friction;
    velocity = velocity + deltaVelocity;
    spin = spin + Vector3::Cross(deltaVelocity, leverArm) * d_MomentOfInertiaRecip;
    if (velocity.SqrMagnitude() > d_MaxSpeedSqr) {
        velocity = velocity.Normalized() * d_MaxSpeed;
    }

    velocity = velocity * Pool::GetVelocityDragFrac(surfaceType);
    spin = spin * Pool::GetAngularDragFrac(surfaceType);
    // No clamp at zero: a speed of 1e-5 or less normalises to zero and so comes out as zero.
    const float speed = velocity.Magnitude();
    velocity = NormalizedWithMagnitude(velocity, speed) * (speed - Pool::GetVelocityLoss(surfaceType));
    const float spinMagnitude = spin.Magnitude();
    spin = NormalizedWithMagnitude(spin, spinMagnitude) * (spinMagnitude - Pool::GetAngularLoss(surfaceType));
}

template <class L>
inline void BallContactModel::BounceLanes(Lanes<L>& c, SurfaceTypes surfaceType) {
    using V = typename L::V;
    using Pool = ZanthCollisionPool;
    V Cx, Cy, Cz;
    Cross<L>(c.ax, c.ay, c.az, c.wx, c.wy, c.wz, Cx, Cy, Cz);
    const V CVx = L::Add(c.vx, Cx), CVy = L::Add(c.vy, Cy), CVz = L::Add(c.vz, Cz);
    const V normalSpeed = Dot<L>(CVx, CVy, CVz, c.nx, c.ny, c.nz);
    const V NPx = L::Mul(c.nx, normalSpeed), NPy = L::Mul(c.ny, normalSpeed), NPz = L::Mul(c.nz, normalSpeed);
    c.into = L::Sqrt(Dot<L>(NPx, NPy, NPz, NPx, NPy, NPz));
    const float bounce = Pool::GetBounceCoefficient(surfaceType);
    const V impulse = L::Mul(L::Set1(-(1.0f + bounce)), Dot<L>(c.ux, c.uy, c.uz, NPx, NPy, NPz));
    const V Tx = L::Sub(CVx, NPx), Ty = L::Sub(CVy, NPy), Tz = L::Sub(CVz, NPz);
    // The skid friction does not depend on the force into the surface.
    const float skidFriction = Pool::GetSkidFrictionFrac(surfaceType, 0.0f);
    const auto skidding = L::Greater(Dot<L>(Tx, Ty, Tz, Tx, Ty, Tz), c.skidSpeedSqrThreshold);
    const V friction = L::Select(skidding, L::Set1(skidFriction), L::Set1(3.0f * skidFriction));
    const V DVx = L::Sub(L::Mul(c.ux, impulse), L::Mul(Tx, friction));
    const V DVy = L::Sub(L::Mul(c.uy, impulse), L::Mul(Ty, friction));
    const V DVz = L::Sub(L::Mul(c.uz, impulse), L::Mul(Tz, friction));
    V NVx = L::Add(c.vx, DVx), NVy = L::Add(c.vy, DVy), NVz = L::Add(c.vz, DVz);
    V Rx, Ry, Rz;
    Cross<L>(DVx, DVy, DVz, c.ax, c.ay, c.az, Rx, Ry, Rz);
    const V inertia = L::Set1(d_MomentOfInertiaRecip);
    V NWx = L::Add(c.wx, L::Mul(Rx, inertia));
    V NWy = L::Add(c.wy, L::Mul(Ry, inertia));
    V NWz = L::Add(c.wz, L::Mul(Rz, inertia));

    // The cap, computed only when some lane is over it and kept only in those lanes.
    const V velocitySqr = Dot<L>(NVx, NVy, NVz, NVx, NVy, NVz);
    const auto over = L::Greater(velocitySqr, L::Set1(d_MaxSpeedSqr));
    if (L::Any(over)) {
        V cx = NVx, cy = NVy, cz = NVz;
        Normalize<L>(cx, cy, cz, L::Sqrt(velocitySqr));
        const V maxSpeed = L::Set1(d_MaxSpeed);
        NVx = L::Select(over, L::Mul(cx, maxSpeed), NVx);
        NVy = L::Select(over, L::Mul(cy, maxSpeed), NVy);
        NVz = L::Select(over, L::Mul(cz, maxSpeed), NVz);
    }
    DragAndLoss<L>(NVx, NVy, NVz, Pool::GetVelocityDragFrac(surfaceType), Pool::GetVelocityLoss(surfaceType),
                   c.vx, c.vy, c.vz);
    DragAndLoss<L>(NWx, NWy, NWz, Pool::GetAngularDragFrac(surfaceType), Pool::GetAngularLoss(surfaceType),
                   c.wx, c.wy, c.wz);
}

}  // namespace zp
