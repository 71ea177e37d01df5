// The geometry reads the match's ball container exactly as it reads a static layout of the same
// balls: the same verdicts, the same difficulty bits, the same choices, in-play changes included.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "simulation/ai/gameai_geometry_fixture.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/BallNames.h"
#include "simulation/physics/HeadlessBall.h"
#include "simulation/rules/RefereeBallContainerView.h"

namespace zp::test {
namespace {

// Keeps two copies of one table: the fixture's static layout with its referee and AI, and a ball
// container with a second referee and a second AI. Both AIs are asked the same questions, so a
// difference points to how the balls are read, not to the rules or the seat.
class ContainerLayoutTest : public GeometryFixture {
protected:
    ContainerLayoutTest() : m_ContainerBalls(m_Container), m_RefereeBalls(m_Container, GeometryTable()) {}

    // Must run before ExpectSameRatings, since m_ContainerAI is null until the end of this method.
    // Adding the balls in the same order to both sides gives a ball the same handle in both, which
    // the comparisons rely on.
    void PlaceBoth(const std::vector<BallAt>& balls) {
        Place(balls);
        for (const BallAt& ball : balls) {
            const std::string name(BallNames::NameFromNumber(ball.number));
            m_Views.push_back(std::make_unique<HeadlessBall>(name));
            const int handle = m_Container.AddBall(
                m_Views.back().get(), OnBed(ball.x, ball.z), Matrix4x4::Identity(), GeometryTable(),
                [](const std::string&, const Vector3&, ZanthCollisionPool::SurfaceTypes, float,
                   const BallPhysics::CushionCollisionInfo&) {},
                [](const std::string&, const Vector3&, const Vector3&) {},
                [](const std::string&, const Vector3&, float, bool) {});
            m_Container.SetBallInPlay(handle, true, false);
        }
        // The same set-up as the fixture gives its own referee: same flags, same game, player 0 at
        // the table. If the two referees differed, legality and so the next-ball choice could
        // differ for reasons unrelated to the balls.
        m_ContainerReferee.InitOnLevelLoad(&m_RefereeBalls, false, true);
        m_ContainerReferee.StartOfFrame(GameAI::EGameTypes::e8Ball);
        m_ContainerReferee.PlayerToTheTable(0, false);
        m_ContainerAI = std::make_unique<GameAI>(m_Container, GeometryTable(), m_ContainerReferee,
                                                 GameAI::EGameTypes::e8Ball);
    }

    void ExpectSameRatings() {
        const int cue = Handle(d_Cue);
        // Handles from the layout are used on the container below, so the numbering must agree
        // first. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(m_Container.GetBallHandleFromName("CueBall"), cue);
        std::vector<LineCollisionInfo> infos;
        for (int handle = 0; handle < m_Layout.GetNumBallsInContainer(); ++handle) {
            if (handle == cue) {
                continue;
            }
            for (int p = 0; p < 6; ++p) {
                const auto pocket = static_cast<GameAI::EPockets>(p);
                float fromLayout = 0.0f;
                float fromContainer = 0.0f;
                const auto a =
                    AI().GetPocketDifficultyFracForBall(cue, handle, pocket, m_Cpu, fromLayout, m_Infos);
                const auto b = m_ContainerAI->GetPocketDifficultyFracForBall(cue, handle, pocket, m_Cpu,
                                                                             fromContainer, infos);
                EXPECT_EQ(a, b) << handle << " " << p;
                // Compared without a tolerance: arithmetic done in another order that changes the
                // last bit already fails.
                EXPECT_EQ(fromLayout, fromContainer) << handle << " " << p;
                ASSERT_EQ(m_Infos.size(), infos.size());
                for (std::size_t i = 0; i < infos.size(); ++i) {
                    EXPECT_EQ(m_Infos[i].GetBallHandle(), infos[i].GetBallHandle());
                }
            }
            EXPECT_EQ(AI().RatePositionDislikeForBall(cue, handle, m_Cpu),
                      m_ContainerAI->RatePositionDislikeForBall(cue, handle, m_Cpu));
        }
        EXPECT_EQ(AI().CalcNextBall(cue, false, m_Cpu), m_ContainerAI->CalcNextBall(cue, false, m_Cpu));
        EXPECT_EQ(AI().CalcNextBall(cue, true, m_Cpu), m_ContainerAI->CalcNextBall(cue, true, m_Cpu));
        // Ball 1 stands on this point and -1 exempts no ball, so both searches have to step away
        // to a free spot. A layout passed to PlaceBoth therefore needs a ball 1.
        const Vector3 crowded = Pos(1);
        EXPECT_EQ(AI().GetSafePointNearPoint(crowded, -1), m_ContainerAI->GetSafePointNearPoint(crowded, -1));
    }

    // Declared before m_Container because members are destroyed in reverse order: the container,
    // which was given raw pointers to these balls, goes first.
    std::vector<std::unique_ptr<HeadlessBall>> m_Views;
    BallContainer m_Container;
    GameAI::BallContainerLayout m_ContainerBalls;
    RefereeBallContainerView m_RefereeBalls;
    Referee m_ContainerReferee;
    std::unique_ptr<GameAI> m_ContainerAI;
};

TEST_F(ContainerLayoutTest, SameRatingsAsTheStaticLayout) {
    // Ball 11 stands between ball 2 and the right middle pocket, and ball 10 between the cue ball
    // and ball 3, so blocked pots are compared as well as open ones.
    PlaceBoth({{d_Cue, 0.0f, 0.0f},
               {1, -1.8f, -3.0f},
               {2, 1.5f, 0.0f},
               {3, 0.0f, -3.0f},
               {10, 0.0f, -1.5f},
               {8, 0.3f, 0.6f},
               {12, -1.2f, 2.8f},
               {11, 1.95f, 0.0f}});
    ExpectSameRatings();
    EXPECT_EQ(m_ContainerBalls.GetNumInPlayListEntries(), 8);
}

TEST_F(ContainerLayoutTest, SameRatingsOnAFullTable) {
    PlaceBoth({{d_Cue, 0.2f, -1.6f},
               {1, -1.2f, 2.9f},
               {2, 1.5f, 0.1f},
               {3, 0.0f, -3.1f},
               {4, -1.9f, -0.8f},
               {5, 0.9f, 3.6f},
               {6, -0.4f, 1.2f},
               {7, 2.0f, -2.4f},
               {8, 0.5f, 0.9f},
               {9, -1.6f, -3.9f},
               {10, 0.1f, -2.2f},
               {11, 1.2f, 1.9f},
               {12, -0.9f, 0.2f},
               {13, 1.8f, 4.1f},
               {14, -2.0f, 3.8f},
               {15, 0.6f, -0.5f}});
    ExpectSameRatings();
}

TEST_F(ContainerLayoutTest, InPlayChangesAreFollowedInListOrder) {
    // By ball number the lists start as cue, 1, 2, 3. Taking out 1 and 2 leaves cue, 3; putting 1
    // back appends it, giving cue, 3, 1. Hence three entries, ball 1 at index 2, and -1 for index
    // 3, one past the end.
    PlaceBoth({{d_Cue, 0.0f, 0.0f}, {1, -1.0f, 2.0f}, {2, 1.0f, 2.0f}, {3, 0.0f, 2.5f}});
    // Out and back in: ball 1 moves to the end of both in-play lists.
    for (int handle : {Handle(1), Handle(2)}) {
        m_Layout.SetBallInPlay(handle, false);
        m_Container.SetBallInPlay(handle, false, false);
    }
    m_Layout.SetBallInPlay(Handle(1), true);
    m_Container.SetBallInPlay(Handle(1), true, false);
    ASSERT_EQ(m_ContainerBalls.GetNumInPlayListEntries(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_ContainerBalls.GetInPlayListHandle(i), m_Layout.GetInPlayListHandle(i));
    }
    EXPECT_EQ(m_ContainerBalls.GetInPlayListHandle(2), Handle(1));
    EXPECT_EQ(m_ContainerBalls.GetInPlayListHandle(3), -1);
    ExpectSameRatings();
}

}  // namespace
}  // namespace zp::test
