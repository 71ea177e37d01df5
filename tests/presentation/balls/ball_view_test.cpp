// The ball views: the shadow taken from and given back to the scene's pool, in-play changes that
// switch view, shadow and touch sphere at once, the shadow's strength and height, and snapping.
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/balls/BallShadow.h"
#include "presentation/venue_fixture.h"

#include <cmath>
#include <memory>

namespace zp::test {
namespace {

// Loads a venue and racks the balls before each test, so the tests start with balls that are in
// play, have a physics ball and hold a shadow from the pool. Most of them then change one ball and
// read its view, shadow and touch sphere.
class BallViewTest : public VenueFixture {
protected:
    void SetUp() override {
        VenueFixture::SetUp();
        // The venue comes before the rack, because the balls and the table are reached through
        // m_Stadium.
        LoadVenue();
        RackBalls();
    }
};

TEST_F(BallViewTest, InitTakesAShadowFromThePoolAndPlacesTheBallAtRest) {
    for (Ball* ball : m_Stadium->GetPoolBallSceneObjects()) {
        ASSERT_NE(ball->GetShadow(), nullptr) << ball->GetName();
        // Zero is a valid handle; a ball without a shadow has -1, as the release test shows.
        EXPECT_GE(ball->GetShadowHandle(), 0);
        // ballPhysics is an optional, so the test stops here rather than dereference an empty one
        // below.
        ASSERT_TRUE(ball->ballPhysics.has_value());
        EXPECT_EQ(ball->ballPhysics->GetName(), ball->GetName());
        EXPECT_EQ(ball->GetTransform().GetPosition(), ball->GetPosition());
    }
    // The cue ball's number is 99, while the nine ball carries its own number.
    EXPECT_EQ(BallNamed("CueBall").GetBallNumber(), 99);
    EXPECT_EQ(BallNamed("NineBall").GetBallNumber(), 9);
    // Sixteen distinct shadows.
    std::vector<int> handles;
    for (Ball* ball : m_Stadium->GetPoolBallSceneObjects()) {
        handles.push_back(ball->GetShadowHandle());
    }
    // std::unique drops just neighbouring duplicates, so the handles are sorted first. With 3, 5,
    // 5 it would return an iterator short of the end, and the check would fail.
    std::sort(handles.begin(), handles.end());
    EXPECT_EQ(std::unique(handles.begin(), handles.end()), handles.end());
}

// The change goes through the container by handle, with the last argument true, so the view must
// have followed by the time the call returns. No graphics tick is run here; the test that passes
// false shows the delayed form.
TEST_F(BallViewTest, BallPutOutOfPlayAndBackSwitchesViewShadowAndTouchSphereAtOnce) {
    Ball& ball = BallNamed("FiveBall");
    const int handle = m_Container.GetBallHandleFromName("FiveBall");
    ASSERT_TRUE(ball.IsBallInPlay());
    EXPECT_TRUE(ball.GetShadow()->IsShown());
    EXPECT_TRUE(ball.IsTouchSphereOn());

    m_Container.SetBallInPlay(handle, false, true);
    EXPECT_FALSE(ball.IsBallInPlay());
    EXPECT_FALSE(ball.ballPhysics->p_ActiveFlag());
    EXPECT_FALSE(ball.GetShadow()->IsShown());
    EXPECT_FALSE(ball.IsTouchSphereOn());

    m_Container.SetBallInPlay(handle, true, true);
    EXPECT_TRUE(ball.ballPhysics->p_ActiveFlag());
    EXPECT_TRUE(ball.GetShadow()->IsShown());
    EXPECT_TRUE(ball.IsTouchSphereOn());
}

TEST_F(BallViewTest, ABallOverAPocketCupKeepsItsTouchSphereButShowsNoShadow) {
    Ball& ball = BallNamed("SixBall");
    const Table& table = *m_Stadium->GetTable();
    const Vector3 cup = table.footPocketLeftCentreTH();
    // The height of a ball's centre when it lies on the bed: the bed's height plus one radius.
    const float rest = table.centrePositionInFeetTH().y + BallPhysics::d_BallRadiusInFeet;
    ball.SnapToPosition(Vector3(cup.x, rest, cup.z), Matrix4x4::Identity());
    // A snap leaves the ball asleep, so it is woken before the collision stage is run by hand.
    ball.ballPhysics->SetAsleep(false, true);
    ball.TickPhysicsStageCollideWithEnvironment(false);
    // Makes sure the ball really counts as over the pocket; otherwise the shadow checks below
    // would be about an ordinary ball.
    ASSERT_TRUE(ball.ballPhysics->IsBallOverOrInPocketOrInactive());
    EXPECT_TRUE(ball.IsBallInPlay());
    EXPECT_TRUE(ball.IsTouchSphereOn());
    // On and shown are separate states: the shadow stays switched on for a ball in play, yet is
    // not drawn while the ball is over the cup.
    EXPECT_TRUE(ball.GetShadow()->IsOn());
    EXPECT_FALSE(ball.GetShadow()->IsShown());
}

TEST_F(BallViewTest, WithoutGraphicsTheViewFollowsAtTheNextGraphicsTick) {
    Ball& ball = BallNamed("FiveBall");
    // The second argument is false, so just the play state changes now. Touch sphere and shadow
    // keep their old state until TickGraphics brings them into line.
    ball.SetBallInPlay(false, false);
    EXPECT_TRUE(ball.IsTouchSphereOn());
    EXPECT_TRUE(ball.GetShadow()->IsOn());
    ball.TickGraphics();
    EXPECT_FALSE(ball.IsTouchSphereOn());
    EXPECT_FALSE(ball.GetShadow()->IsOn());
}

// Strength falls by 2 per foot above the resting height, down to 0.25: 0.125 ft gives 1 - 0.25 =
// 0.75, and 2 ft stays at the floor. The shadow lies 0.005 ft above whatever is below the ball:
// bed, rail top or, past the table's edge, height zero.
TEST_F(BallViewTest, ShadowStrengthAndHeightFollowTheBall) {
    const Table& table = *m_Stadium->GetTable();
    const float bed = table.centrePositionInFeetTH().y;
    const float rest = bed + BallPhysics::d_BallRadiusInFeet;
    const float overRailX = table.halfWidthInFeet() + 0.3f;
    // Keeps the rail row honest: 0.3 ft beyond the playing half-width must still be inside the
    // table's outer edge. That row's strength is still measured from the bed's resting height: 1 -
    // 2 × 0.2 = 0.6.
    ASSERT_LT(overRailX, table.outsideEdgeRightX());
    struct Case {
        const char* what;
        Vector3 ball;
        float alpha;
        float shadowHeight;
    };
    const Case cases[] = {
        {"resting on the bed", {0.5f, rest, 1.0f}, 1.0f, bed + 0.005f},
        {"raised 0.125 ft", {0.5f, rest + 0.125f, 1.0f}, 0.75f, bed + 0.005f},
        {"raised 0.375 ft reaches the floor of 0.25", {0.5f, rest + 0.375f, 1.0f}, 0.25f, bed + 0.005f},
        {"raised 2 ft stays at 0.25", {0.5f, rest + 2.0f, 1.0f}, 0.25f, bed + 0.005f},
        {"over the rail", {overRailX, rest + 0.2f, 1.0f}, 0.6f, table.outsideEdgeHeightInFeet() + 0.005f},
        {"beyond the table's edge", {table.outsideEdgeRightX() + 0.5f, 1.0f, 1.0f}, 1.0f, 0.005f},
    };
    Ball& ball = BallNamed("TwoBall");
    BallShadow& shadow = *ball.GetShadow();
    MeshRenderer& quad = *shadow.GetComponent<MeshRenderer>();
    // One material shared by every shadow, as the dressing gives them; each fades on its own.
    auto shared = std::make_shared<Material>("BallShadow", "Unlit");
    quad.SetSharedMaterial(shared);
    // A second shadow takes the same material, so the sharing that the test guards against is
    // really set up.
    BallNamed("ThreeBall").GetShadow()->GetComponent<MeshRenderer>()->SetSharedMaterial(shared);
    for (const Case& c : cases) {
        // No tick follows the snap, so the shadow's strength and place must be updated within the
        // call.
        ball.SnapToPosition(c.ball, Matrix4x4::Identity());
        EXPECT_NEAR(shadow.GetMasterAlpha(), c.alpha, 1e-5f) << c.what;
        EXPECT_NEAR(quad.GetMaterials().front()->GetFloat(BallShadow::d_FadeProperty), c.alpha, 1e-5f) << c.what;
        // The fade has to be on the renderer's own material. Written to the shared one, it would
        // fade the shadows of the other balls too.
        EXPECT_FALSE(shared->HasProperty(BallShadow::d_FadeProperty)) << c.what;
        const Vector3 placed = shadow.GetTransform().GetPosition();
        EXPECT_NEAR(placed.y, c.shadowHeight, 1e-4f) << c.what;
        EXPECT_NEAR(placed.x, c.ball.x, 1e-4f) << c.what;
        EXPECT_NEAR(placed.z, c.ball.z, 1e-4f) << c.what;
    }
}

// Covers both overloads, rotation as a quaternion and as a matrix. Positions must match exactly,
// while rotations are compared by angle to allow for rounding.
TEST_F(BallViewTest, SnapToPositionShowsThePoseAtOnceInBothForms) {
    Ball& ball = BallNamed("CueBall");
    const Vector3 target = OnBed(1.0f, -1.0f);
    const Quaternion turned = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    ball.SnapToPosition(target, turned);
    EXPECT_EQ(ball.GetPosition(), target);
    EXPECT_EQ(ball.GetTransform().GetPosition(), target);
    EXPECT_LT(Quaternion::Angle(ball.GetTransform().GetLocalRotation(), turned), 0.01f);
    EXPECT_TRUE(ball.ballPhysics->p_SleepingFlag());

    // The ball is still turned by 90 degrees from the first snap, so the identity matrix has to
    // undo that turn for the last check to hold.
    ball.SnapToPosition(OnBed(-1.0f, 1.0f), Matrix4x4::Identity());
    EXPECT_EQ(ball.GetTransform().GetPosition(), OnBed(-1.0f, 1.0f));
    EXPECT_LT(Quaternion::Angle(ball.GetTransform().GetLocalRotation(), Quaternion::Identity()), 0.01f);
}

// Turning off by hand also disables the component itself, which is more than putting a ball out of
// play is checked to do.
TEST_F(BallViewTest, TurningOffSwitchesRendererShadowTouchSphereAndComponent) {
    Ball& ball = BallNamed("SixBall");
    ball.TurnOnOffManually(false);
    EXPECT_FALSE(ball.IsRendererOn());
    EXPECT_FALSE(ball.GetShadow()->IsOn());
    EXPECT_FALSE(ball.IsTouchSphereOn());
    EXPECT_FALSE(ball.IsEnabled());
    ball.TurnOnOffManually(true);
    EXPECT_TRUE(ball.IsRendererOn());
    EXPECT_TRUE(ball.GetShadow()->IsOn());
    EXPECT_TRUE(ball.IsTouchSphereOn());
}

TEST_F(BallViewTest, ReleaseGivesTheShadowBackToThePoolAndDropsTheCallbacks) {
    Ball& ball = BallNamed("SevenBall");
    // Noted before Release, which resets the ball's handle to -1; the pool entry could not be
    // found afterwards.
    const int shadowHandle = ball.GetShadowHandle();
    // Without this the later check that the callbacks are gone could pass on a ball that never had
    // any.
    ASSERT_TRUE(ball.ballPhysics->HasContactCallbacks());
    ball.Release();
    EXPECT_EQ(ball.GetShadowHandle(), -1);
    EXPECT_EQ(ball.GetShadow(), nullptr);
    EXPECT_FALSE(ball.IsEnabled());
    EXPECT_FALSE(ball.ballPhysics->HasContactCallbacks());
    // The pool's entry is read after a frame has run, when no release may be left pending. It must
    // still exist then, but be inactive.
    m_Runtime->RunFrame();
    const ObjectPool::SceneObjectInfo* entry = m_Pool->GetEntry(shadowHandle);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->m_Active);
    EXPECT_EQ(m_Pool->GetNumPendingReleases(), 0u);
}

TEST_F(BallViewTest, ClickableSwitchesOnlyTheTouchSphere) {
    Ball& ball = BallNamed("EightBall");
    ball.SetClickable(false);
    EXPECT_FALSE(ball.IsTouchSphereOn());
    EXPECT_TRUE(ball.GetShadow()->IsShown());
    EXPECT_TRUE(ball.IsRendererOn());
    // The container still returns the ball's touch collider: making a ball unclickable switches
    // the sphere off without unregistering it.
    EXPECT_EQ(m_Container.GetTouchColliderForBall(m_Container.GetBallHandleFromName("EightBall")),
              ball.m_TouchCollider.Get());
}

// The handles are noted while the balls hold them. The container is cleared and another venue
// loaded with no new rack, so all the noted entries should be idle after a frame.
TEST_F(BallViewTest, ReloadingTheVenueGivesEveryShadowBackToThePoolIntact) {
    std::vector<int> handles;
    for (Ball* ball : m_Stadium->GetPoolBallSceneObjects()) {
        handles.push_back(ball->GetShadowHandle());
    }
    m_Container.Clear();
    LoadVenue("PrePoolClub");
    m_Runtime->RunFrame();
    for (const int handle : handles) {
        const ObjectPool::SceneObjectInfo* entry = m_Pool->GetEntry(handle);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->m_Active);
        // The shadow objects must outlive the venue that used them. If one were destroyed with the
        // old balls, its entry would have no object left to hand out.
        EXPECT_NE(m_Pool->GetSceneObject(handle), nullptr) << handle;
    }
    // Reloading must not grow the pool either; the count stays at the number first set aside.
    EXPECT_EQ(m_Pool->GetNumEntries(), Stadium::d_NumBallShadowsToPool);
}

}  // namespace
}  // namespace zp::test
