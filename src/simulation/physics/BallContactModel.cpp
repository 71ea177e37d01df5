#include "simulation/physics/BallContactModel.h"

#include <cmath>

namespace zp {

void BallContactModel::Bounce(Vector3& velocity, Vector3& spin, const Vector3& leverArm,
                              const Vector3& leverArmUnit, const Vector3& normal, SurfaceTypes surfaceType,
                              float skidSpeedSqrThreshold, float& into) {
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
    velocity = velocity.Normalized() * (velocity.Magnitude() - Pool::GetVelocityLoss(surfaceType));
    spin = spin.Normalized() * (spin.Magnitude() - Pool::GetAngularLoss(surfaceType));
}

}  // namespace zp
