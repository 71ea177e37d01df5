/*
 * Picks one row of seven constants by surface type, and each getter returns a single field of that
 * row. The getters share one selection function, so a surface's values change together and a new
 * surface needs only a row and a case there. The rows are compile-time constants, so calls may
 * come in any order.
 */
#include "simulation/ZanthCollisionPool.h"

namespace zp {

namespace {

// The rows below are filled by position, so reordering these fields would silently reassign their
// values.
struct SurfaceConstants {
    float velocityDragFrac;
    float velocityLoss;
    float angularDragFrac;
    float angularLoss;
    float bounceCoefficient;
    float skidSpeed;
    float skidFrictionFrac;
};

constexpr SurfaceConstants d_DefaultSurface{0.997491f, 0.0f, 0.997491f, 0.0f, 0.95f, 0.001f, 0.05f};
// At 0.01 feet per frame the kept share 0.9993 costs 0.000007 and the flat loss another 0.000002;
// below about 0.0029 the flat loss is the larger part.
constexpr SurfaceConstants d_PlayingArea{0.9993f, 2e-06f, 0.998f, 8e-06f, 0.6f, 0.015f, 0.0015f};
constexpr SurfaceConstants d_Cushion{0.9f, 0.0f, 0.9f, 0.0f, 0.8f, 0.05f, 0.05f};
constexpr SurfaceConstants d_Cup{0.3f, 0.0f, 0.997491f, 0.0f, 0.95f, 0.001f, 0.05f};

const SurfaceConstants& ConstantsFor(ZanthCollisionPool::SurfaceTypes surfaceType) {
    switch (surfaceType) {
        case ZanthCollisionPool::SurfaceTypes::SurfaceTypePlayingArea:
            return d_PlayingArea;
        case ZanthCollisionPool::SurfaceTypes::SurfaceTypeCushion:
            return d_Cushion;
        case ZanthCollisionPool::SurfaceTypes::SurfaceTypeCup:
            return d_Cup;
        default:
            // None, Ball, Stadium and anything out of range.
            return d_DefaultSurface;
    }
}

}  // namespace

float ZanthCollisionPool::GetVelocityDragFrac(SurfaceTypes surfaceType) {
    return ConstantsFor(surfaceType).velocityDragFrac;
}

float ZanthCollisionPool::GetVelocityLoss(SurfaceTypes surfaceType) {
    return ConstantsFor(surfaceType).velocityLoss;
}

float ZanthCollisionPool::GetAngularDragFrac(SurfaceTypes surfaceType) {
    return ConstantsFor(surfaceType).angularDragFrac;
}

float ZanthCollisionPool::GetAngularLoss(SurfaceTypes surfaceType) {
    return ConstantsFor(surfaceType).angularLoss;
}

float ZanthCollisionPool::GetBounceCoefficient(SurfaceTypes surfaceType) {
    return ConstantsFor(surfaceType).bounceCoefficient;
}

float ZanthCollisionPool::GetSkidSpeed(SurfaceTypes surfaceType, float /*forceIntoSurface*/) {
    return ConstantsFor(surfaceType).skidSpeed;
}

float ZanthCollisionPool::GetSkidFrictionFrac(SurfaceTypes surfaceType, float /*forceIntoSurface*/) {
    return ConstantsFor(surfaceType).skidFrictionFrac;
}

}  // namespace zp
