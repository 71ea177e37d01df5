// Material constants of every surface a ball can touch: what a contact keeps of the ball's velocity
// and spin, what it takes away outright, the bounce, and the friction while the contact slides.
// Static look-ups only; read by the contact model of BallPhysics and passed to the contact callbacks.
#pragma once

#include <cstdint>

#include "simulation/physics/ZanthCollision.h"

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
    // enumeration reads the SurfaceTypeNone column. Inline: the contact model reads them for every
    // ball on the bed in every frame.
    static float GetVelocityDragFrac(SurfaceTypes surfaceType) {
        return ConstantsFor(surfaceType).velocityDragFrac;
    }
    static float GetVelocityLoss(SurfaceTypes surfaceType) { return ConstantsFor(surfaceType).velocityLoss; }
    static float GetAngularDragFrac(SurfaceTypes surfaceType) {
        return ConstantsFor(surfaceType).angularDragFrac;
    }
    static float GetAngularLoss(SurfaceTypes surfaceType) { return ConstantsFor(surfaceType).angularLoss; }
    static float GetBounceCoefficient(SurfaceTypes surfaceType) {
        return ConstantsFor(surfaceType).bounceCoefficient;
    }
    // forceIntoSurface does not change the result of the two skid look-ups.
    static float GetSkidSpeed(SurfaceTypes surfaceType, float /*forceIntoSurface*/) {
        return ConstantsFor(surfaceType).skidSpeed;
    }
    static float GetSkidFrictionFrac(SurfaceTypes surfaceType, float /*forceIntoSurface*/) {
        return ConstantsFor(surfaceType).skidFrictionFrac;
    }

private:
    struct SurfaceConstants {
        float velocityDragFrac;
        float velocityLoss;
        float angularDragFrac;
        float angularLoss;
        float bounceCoefficient;
        float skidSpeed;
        float skidFrictionFrac;
    };

    static constexpr SurfaceConstants d_DefaultSurface{0.997491f, 0.0f,   0.997491f, 0.0f,
                                                       0.95f,     0.001f, 0.05f};
    static constexpr SurfaceConstants d_PlayingArea{0.9993f, 2e-06f, 0.998f, 8e-06f, 0.6f, 0.015f, 0.0015f};
    static constexpr SurfaceConstants d_Cushion{0.9f, 0.0f, 0.9f, 0.0f, 0.8f, 0.05f, 0.05f};
    static constexpr SurfaceConstants d_Cup{0.3f, 0.0f, 0.997491f, 0.0f, 0.95f, 0.001f, 0.05f};

    static constexpr const SurfaceConstants& ConstantsFor(SurfaceTypes surfaceType) {
        switch (surfaceType) {
            case SurfaceTypes::SurfaceTypePlayingArea:
                return d_PlayingArea;
            case SurfaceTypes::SurfaceTypeCushion:
                return d_Cushion;
            case SurfaceTypes::SurfaceTypeCup:
                return d_Cup;
            default:
                // None, Ball, Stadium and anything out of range.
                return d_DefaultSurface;
        }
    }
};

}  // namespace zp
