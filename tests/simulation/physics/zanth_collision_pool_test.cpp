// Surface constants: the values the contact model reads, and the fallback for unknown surfaces.
#include <gtest/gtest.h>

#include "simulation/physics/ZanthCollisionPool.h"

namespace zp {
namespace {

using Pool = ZanthCollisionPool;
using Surface = ZanthCollisionPool::SurfaceTypes;

TEST(ZanthCollisionPoolTest, UnknownSurfacesReadTheNoneColumn) {
    for (Surface s : {static_cast<Surface>(-1), static_cast<Surface>(6), Surface::SurfaceTypeBall,
                      Surface::SurfaceTypeStadium}) {
        EXPECT_EQ(Pool::GetVelocityDragFrac(s), Pool::GetVelocityDragFrac(Surface::SurfaceTypeNone));
        EXPECT_EQ(Pool::GetBounceCoefficient(s), 0.95f);
        EXPECT_EQ(Pool::GetSkidFrictionFrac(s, 0.0f), 0.05f);
    }
}

TEST(ZanthCollisionPoolTest, TheSurfacesTheContactModelMeets) {
    // The bed, rail tops and floor.
    EXPECT_EQ(Pool::GetVelocityDragFrac(Surface::SurfaceTypePlayingArea), 0.9993f);
    EXPECT_EQ(Pool::GetVelocityLoss(Surface::SurfaceTypePlayingArea), 2e-06f);
    EXPECT_EQ(Pool::GetAngularDragFrac(Surface::SurfaceTypePlayingArea), 0.998f);
    EXPECT_EQ(Pool::GetAngularLoss(Surface::SurfaceTypePlayingArea), 8e-06f);
    EXPECT_EQ(Pool::GetBounceCoefficient(Surface::SurfaceTypePlayingArea), 0.6f);
    // A cup keeps 30 % of the velocity but nearly all the spin.
    EXPECT_EQ(Pool::GetVelocityDragFrac(Surface::SurfaceTypeCup), 0.3f);
    EXPECT_EQ(Pool::GetAngularDragFrac(Surface::SurfaceTypeCup), 0.997491f);
    EXPECT_EQ(Pool::GetBounceCoefficient(Surface::SurfaceTypeCushion), 0.8f);
    EXPECT_EQ(Pool::GetSkidSpeed(Surface::SurfaceTypeCushion, 0.0f), 0.05f);
    // The force into the surface does not change the skid values.
    EXPECT_EQ(Pool::GetSkidSpeed(Surface::SurfaceTypePlayingArea, 0.0f),
              Pool::GetSkidSpeed(Surface::SurfaceTypePlayingArea, 5.0f));
    EXPECT_EQ(Pool::GetSkidFrictionFrac(Surface::SurfaceTypePlayingArea, 0.0f),
              Pool::GetSkidFrictionFrac(Surface::SurfaceTypePlayingArea, 5.0f));
}

}  // namespace
}  // namespace zp
