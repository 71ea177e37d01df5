// The test helpers share one namespace that does not hide GoogleTest's: the ball, geometry and
// referee fixtures and the temporary folder are included and used together here.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base_TempDir.h"
#include "simulation/ai/gameai_geometry_fixture.h"
#include "simulation/physics/BallFixture.h"
#include "simulation/physics/WorldFixture.h"
#include "simulation/rules/referee_fixture.h"

namespace zp::test {
namespace {

class FixturesTogetherTest : public BallFixture {
protected:
    FakeBalls m_Balls;
    ScopedTempDir m_Dir;
};

TEST_F(FixturesTogetherTest, HelpersOfEveryFixtureWorkSideBySide) {
    EXPECT_EQ(m_Balls.NumBallsInNumberRange(1, 15), 15);
    EXPECT_TRUE(std::filesystem::is_directory(m_Dir.Path()));
    EXPECT_EQ(StandardTable().lengthInFeet(), GeometryTable().lengthInFeet());
    EXPECT_EQ(OnBed(0.5f, 1.0f).y, d_BedBallY);
}

}  // namespace
}  // namespace zp::test
