// Material constants of every surface a ball can touch: what a contact keeps of the ball's velocity
// and spin, what it takes away outright, the bounce, and the friction while the contact slides.
// Static look-ups only; read by the contact model of BallPhysics and passed to the contact callbacks.
#pragma once

#include <cstdint>

#include "simulation/ZanthCollision.h"

namespace zp {

class ZanthCollisionPool : public ZanthCollision {
public:
    enum class SurfaceTypes : std::int32_t {
        SurfaceTypeNone = 0,
        // The bed's cloth; the rail tops and the floor use the same values.
        SurfaceTypePlayingArea = 1,
        SurfaceTypeCushion = 2,
        // The walls of a pocket cup.
        SurfaceTypeCup = 3,
        SurfaceTypeBall = 4,
        SurfaceTypeStadium = 5,
    };

    // Velocities in feet per physics frame, spins in radians per frame. A value outside the
    // enumeration reads the SurfaceTypeNone column.
    static float GetVelocityDragFrac(SurfaceTypes surfaceType);
    static float GetVelocityLoss(SurfaceTypes surfaceType);
    static float GetAngularDragFrac(SurfaceTypes surfaceType);
    static float GetAngularLoss(SurfaceTypes surfaceType);
    static float GetBounceCoefficient(SurfaceTypes surfaceType);
    // forceIntoSurface does not change the result of the two skid look-ups.
    static float GetSkidSpeed(SurfaceTypes surfaceType, float forceIntoSurface);
    static float GetSkidFrictionFrac(SurfaceTypes surfaceType, float forceIntoSurface);
};

}  // namespace zp
