// The ball highlighter made from its shipped template: for each verdict line 1 grows in its
// colour, then line 2 in its own with the outline and the flash starting at that moment; the
// lines run from the raised points at their full length; a ball listed at 0.5 flashes in the
// frame the growing line passes it, and only on its own leg; the outline without the beam; a
// stopped or hidden highlighter ignores Stop and SetFlash; a paused one holds its state while
// the lines run on.
#include "presentation/hud/hud_balls_fixture.h"

#include "platform/math/Vector3.h"
#include "presentation/hud/BallHighlighter.h"
#include "presentation/hud/BallHilightLine.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/text/TextureText2D3D.h"

#include <cmath>
#include <vector>

namespace zp {
namespace {

using EHilghtTypes = BallHighlighter::EHilghtTypes;
using EStates = BallHighlighter::EStates;
using ECollisionTypes = LineCollisionInfo::ECollisionTypes;

constexpr float d_Near = 1e-4f;

class BallHighlighterTest : public test::HudBallsFixture {
protected:
    BallHighlighterTest() : m_Highlighter(Instantiate<BallHighlighter>(BallHighlighter::d_TemplateName)) {}

    // An aim along z: the cue ball 2 ft before the object ball, the pocket 1 ft beyond it.
    void Aim(const std::vector<LineCollisionInfo>& infos = {}, bool doLines = true) {
        m_Highlighter.SetBallToHighlight(m_CueBall, m_ObjectBall, infos, m_Pocket, 0.0f, doLines);
    }
    BallHilightLine& Line1() { return *m_Highlighter.GetLine1(); }
    BallHilightLine& Line2() { return *m_Highlighter.GetLine2(); }
    static Color LineColour(BallHilightLine& line) { return line.GetMesh()->GetColour(); }

    BallHighlighter& m_Highlighter;
    const Vector3 m_CueBall{0.5f, 0.0f, -2.0f};
    const Vector3 m_ObjectBall{0.5f, 0.0f, 0.0f};
    const Vector3 m_Pocket{0.5f, 0.0f, 1.0f};
};

TEST_F(BallHighlighterTest, EachVerdictColoursLineOneThenLineTwo) {
    struct Case {
        EHilghtTypes m_Type;
        Color BallHighlighter::*m_Line1;
        Color BallHighlighter::*m_Line2;
        const char* m_Trigger;
    };
    const Case cases[] = {
        {EHilghtTypes::eSuccess, &BallHighlighter::m_LineColourSuccess, &BallHighlighter::m_LineColourSuccess,
         "Success"},
        {EHilghtTypes::eChalkable, &BallHighlighter::m_LineColourChalkable,
         &BallHighlighter::m_LineColourChalkable, "Chalkable"},
        {EHilghtTypes::eBallBetweenCueBallAndObjectBall, &BallHighlighter::m_LineColourFailure,
         &BallHighlighter::m_LineColourSuccess, "Failure"},
        {EHilghtTypes::eBallBetweenObjectBallAndPocket, &BallHighlighter::m_LineColourSuccess,
         &BallHighlighter::m_LineColourFailure, "Failure"},
        {EHilghtTypes::eBallBetweenBoth, &BallHighlighter::m_LineColourFailure,
         &BallHighlighter::m_LineColourFailure, "Failure"},
        {EHilghtTypes::eFailure, &BallHighlighter::m_LineColourFailure, &BallHighlighter::m_LineColourFailure,
         "Failure"},
    };
    // The template's three colours differ, so a swapped colour shows.
    ASSERT_NE(m_Highlighter.m_LineColourSuccess, m_Highlighter.m_LineColourChalkable);
    ASSERT_NE(m_Highlighter.m_LineColourSuccess, m_Highlighter.m_LineColourFailure);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Trigger + std::string(" type ") + std::to_string(static_cast<int>(c.m_Type)));
        Aim();
        m_Highlighter.Trigger(c.m_Type, true);
        EXPECT_EQ(m_Highlighter.GetState(), EStates::eWaitingForStart);
        ASSERT_TRUE(FramesUntil([&] { return Line1().GetActive(); }));
        EXPECT_EQ(m_Highlighter.GetState(), EStates::eShootingBeamsCueBallToObjectBall);
        EXPECT_EQ(LineColour(Line1()), m_Highlighter.*c.m_Line1);
        EXPECT_FALSE(Line2().GetActive());
        EXPECT_FALSE(m_Highlighter.GetOutline()->IsTurnedOn());

        ASSERT_TRUE(FramesUntil([&] { return Line2().GetActive(); }));
        EXPECT_TRUE(Line1().HasReachedDestination());
        EXPECT_EQ(m_Highlighter.GetState(), EStates::eFullyOn);
        EXPECT_EQ(LineColour(Line2()), m_Highlighter.*c.m_Line2);
        // The outline, the beam and the flash start with line 2, under the verdict's trigger.
        EXPECT_TRUE(m_Highlighter.GetOutline()->IsTurnedOn());
        EXPECT_TRUE(m_Highlighter.GetBeam()->IsTurnedOn());
        EXPECT_TRUE(m_Highlighter.GetAnimator()->GetTriggersSet().contains(c.m_Trigger));
        EXPECT_TRUE(m_Highlighter.m_BallHilightFlash->GetTriggersSet().contains(c.m_Trigger));
        EXPECT_NEAR(m_Highlighter.m_BallHilightFlash->GetTransform().GetPosition().y,
                    BallHighlighter::d_PointRaiseInFeet + BallHighlighter::d_FlashRaiseInFeet, d_Near);
        m_Highlighter.Stop();
        EXPECT_FALSE(Line1().GetActive());
        EXPECT_FALSE(Line2().GetActive());
    }
}

TEST_F(BallHighlighterTest, LinesRunBetweenTheRaisedPointsAtFullLength) {
    Aim();
    m_Highlighter.Trigger(EHilghtTypes::eSuccess, false);
    ASSERT_TRUE(FramesUntil([&] { return Line1().GetActive(); }));
    const Vector3 raise(0.0f, BallHighlighter::d_PointRaiseInFeet, 0.0f);
    EXPECT_LT((Line1().GetTransform().GetPosition() - (m_CueBall + raise)).Magnitude(), d_Near);
    EXPECT_LT((Line1().GetBeamDirUnit() - Vector3(0.0f, 0.0f, 1.0f)).Magnitude(), d_Near);
    // The line's z axis points along the aim, so its mesh grows towards the object ball.
    EXPECT_LT((Line1().GetTransform().GetForward() - Vector3(0.0f, 0.0f, 1.0f)).Magnitude(), d_Near);

    ASSERT_TRUE(FramesUntil([&] { return Line1().HasReachedDestination(); }));
    EXPECT_FLOAT_EQ(Line1().GetSizeDest(), 2.0f);
    // Full length: 2 ft is a z scale of 2 x 133.3333, the mesh being 0.0075 ft long.
    EXPECT_NEAR(Line1().GetTransform().GetLocalScale().z, 2.0f * BallHilightLine::d_ZScalePerFoot, 1e-3f);
    // The width stays the template's.
    EXPECT_FLOAT_EQ(Line1().GetTransform().GetLocalScale().x, 0.018f);

    ASSERT_TRUE(FramesUntil([&] { return Line2().GetActive(); }));
    EXPECT_FLOAT_EQ(Line2().GetSizeDest(), 1.0f);
    // Shrinking, line 1 retracts towards the object ball: its near end moves, its far end stays.
    Frames(3);
    ASSERT_EQ(Line1().GetStage(), BallHilightLine::EStages::eShrinking);
    const float length = Line1().GetTransform().GetLocalScale().z / BallHilightLine::d_ZScalePerFoot;
    const Vector3 nearEnd = Line1().GetTransform().GetPosition();
    EXPECT_GT(nearEnd.z, m_CueBall.z);
    EXPECT_NEAR(nearEnd.z + length, m_ObjectBall.z, 1e-3f);
    ASSERT_TRUE(FramesUntil([&] { return !Line1().GetActive(); }));
    EXPECT_FALSE(Line1().GetMesh()->IsTurnedOn());
}

TEST_F(BallHighlighterTest, ABallHalfwayFlashesOnceWhenItsLinePassesIt) {
    const Vector3 onLeg1(0.5f, 0.09375f, -1.0f);
    const Vector3 onLeg2(0.5f, 0.09375f, 0.5f);
    Aim({LineCollisionInfo(3, onLeg1, 0.5f, ECollisionTypes::EBetweenCueBallAndObjectBall),
         LineCollisionInfo(4, onLeg2, 0.5f, ECollisionTypes::EBetweenObjectBallAndPocket)});
    m_Highlighter.Trigger(EHilghtTypes::eBallBetweenCueBallAndObjectBall, false);
    ASSERT_TRUE(FramesUntil([&] { return Line1().GetActive(); }));
    int flashFrames = 0;
    while (Line1().GetStage() == BallHilightLine::EStages::eGrowing) {
        const float before = Line1().GetSizeFrac();
        const std::size_t flashesBefore = Line1().GetFlashesMade().size();
        Frame();
        if (Line1().GetFlashesMade().size() != flashesBefore) {
            ++flashFrames;
            EXPECT_LE(before, 0.5f);
            EXPECT_GT(Line1().GetSizeFrac(), 0.5f);
        }
    }
    EXPECT_EQ(flashFrames, 1);
    // Line 1 flashed only its own leg's ball, where that ball stands, unrotated.
    ASSERT_EQ(Line1().GetFlashesMade().size(), 1u);
    const SceneObject* flash = Line1().GetFlashesMade().front().Get();
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->IsActiveInHierarchy());
    EXPECT_LT((flash->GetTransform().GetPosition() - onLeg1).Magnitude(), d_Near);
    EXPECT_EQ(flash->GetTransform().GetRotation(), Quaternion::Identity());

    ASSERT_TRUE(FramesUntil([&] { return Line2().GetActive() && Line2().HasReachedDestination(); }));
    ASSERT_EQ(Line2().GetFlashesMade().size(), 1u);
    EXPECT_LT((Line2().GetFlashesMade().front()->GetTransform().GetPosition() - onLeg2).Magnitude(), d_Near);
    // The flashes play once and go.
    EXPECT_TRUE(FramesUntil([&] { return Line1().GetFlashesMade().front().Get() == nullptr; }));
}

TEST_F(BallHighlighterTest, WithoutTheBeamTheOutlineStandsLargerAndHigher) {
    const Vector3 original = m_Highlighter.GetOutlineScaleOriginal();
    struct Case {
        bool m_Beam;
        float m_Scale;
        float m_Y;
    };
    for (const Case c : {Case{true, 1.0f, 0.0f}, Case{false, 1.31f, 0.02777195f}, Case{true, 1.0f, 0.0f}}) {
        SCOPED_TRACE(c.m_Beam ? "with the beam" : "without the beam");
        Aim({}, false);
        m_Highlighter.Trigger(EHilghtTypes::eSuccess, c.m_Beam);
        const Transform& outline = m_Highlighter.GetOutline()->GetTransform();
        EXPECT_LT((outline.GetLocalScale() - original * c.m_Scale).Magnitude(), d_Near);
        EXPECT_LT((outline.GetLocalPosition() - Vector3(0.0f, c.m_Y, 0.0f)).Magnitude(), d_Near);
        EXPECT_EQ(m_Highlighter.GetBeam()->GetVisible(), c.m_Beam);
        EXPECT_EQ(m_Highlighter.GetParticleSystem()->IsRendererEnabled(), c.m_Beam);
        // Without lines the outline starts at once.
        Frame();
        EXPECT_EQ(m_Highlighter.GetState(), EStates::eFullyOn);
        EXPECT_TRUE(m_Highlighter.GetOutline()->IsTurnedOn());
        EXPECT_EQ(m_Highlighter.GetBeam()->IsTurnedOn(), c.m_Beam);
    }
}

TEST_F(BallHighlighterTest, TheSequenceEndsWithTheAnimation) {
    Aim({}, false);
    m_Highlighter.Trigger(EHilghtTypes::eChalkable, true);
    Frame();
    ASSERT_EQ(m_Highlighter.GetState(), EStates::eFullyOn);
    EXPECT_TRUE(m_Highlighter.GetParticleSystem()->IsPlaying());
    ASSERT_TRUE(FramesUntil([&] { return m_Highlighter.GetState() == EStates::eStopped; }, 600));
    EXPECT_FALSE(m_Highlighter.GetOutline()->IsTurnedOn());
    EXPECT_FALSE(m_Highlighter.GetBeam()->IsTurnedOn());
    EXPECT_FALSE(m_Highlighter.GetParticleSystem()->IsRendererEnabled());
    EXPECT_FALSE(m_Highlighter.IsEnabled());
}

TEST_F(BallHighlighterTest, StopAndFlashAreIgnoredUntilThereIsSomethingToShow) {
    // Stop on a stopped highlighter changes nothing.
    m_Highlighter.Stop();
    EXPECT_EQ(m_Highlighter.GetState(), EStates::eStopped);
    EXPECT_FALSE(m_Highlighter.IsEnabled());

    Aim({}, false);
    m_Highlighter.Trigger(EHilghtTypes::eSuccess, true);
    Frame();
    ASSERT_EQ(m_Highlighter.GetState(), EStates::eFullyOn);
    // Not yet made visible: the flash does nothing.
    m_Highlighter.SetFlash(false);
    EXPECT_TRUE(m_Highlighter.GetOutline()->GetVisible());
    EXPECT_TRUE(m_Highlighter.GetParticleSystem()->IsRendererEnabled());

    m_Highlighter.SetVisible(true);
    m_Highlighter.SetFlash(false);
    EXPECT_FALSE(m_Highlighter.GetOutline()->GetVisible());
    EXPECT_FALSE(m_Highlighter.GetBeam()->GetVisible());
    EXPECT_FALSE(m_Highlighter.GetParticleSystem()->IsRendererEnabled());
    m_Highlighter.SetFlash(true);
    EXPECT_TRUE(m_Highlighter.GetOutline()->GetVisible());
    EXPECT_TRUE(m_Highlighter.GetBeam()->GetVisible());

    // Hidden while stopped: only the flag is kept.
    m_Highlighter.Stop();
    m_Highlighter.SetVisible(false);
    EXPECT_FALSE(m_Highlighter.GetVisibleFlag());
    EXPECT_TRUE(m_Highlighter.GetOutline()->GetVisible());
}

TEST_F(BallHighlighterTest, PausedItHoldsItsStateWhileTheLinesRunOn) {
    Aim();
    m_Highlighter.Trigger(EHilghtTypes::eSuccess, false);
    ASSERT_TRUE(FramesUntil([&] { return Line1().GetActive(); }));
    m_Highlighter.Pause("Test", true);
    EXPECT_TRUE(m_Highlighter.GetAnimator()->IsPaused());
    EXPECT_TRUE(m_Highlighter.m_BallHilightFlash->IsPaused());
    ASSERT_TRUE(FramesUntil([&] { return Line1().HasReachedDestination(); }));
    Frames(5);
    EXPECT_EQ(m_Highlighter.GetState(), EStates::eShootingBeamsCueBallToObjectBall);
    EXPECT_FALSE(Line2().GetActive());
    // Another requester's release does not unpause it.
    m_Highlighter.Pause("Other", false);
    Frame();
    EXPECT_EQ(m_Highlighter.GetState(), EStates::eShootingBeamsCueBallToObjectBall);
    m_Highlighter.Pause("Test", false);
    Frame();
    EXPECT_EQ(m_Highlighter.GetState(), EStates::eFullyOn);
    EXPECT_TRUE(Line2().GetActive());
}

TEST_F(BallHighlighterTest, ANewTriggerStartsAgainAfterTheDelay) {
    m_Highlighter.SetBallToHighlight(m_CueBall, m_ObjectBall, {}, m_Pocket, 0.25f, true);
    // The highlighter stands over the object ball at its own height.
    EXPECT_FLOAT_EQ(m_Highlighter.GetTransform().GetPosition().x, m_ObjectBall.x);
    EXPECT_FLOAT_EQ(m_Highlighter.GetTransform().GetPosition().z, m_ObjectBall.z);
    m_Highlighter.Trigger(EHilghtTypes::eSuccess, false);
    FramesFor(0.2);
    EXPECT_EQ(m_Highlighter.GetState(), EStates::eWaitingForStart);
    FramesFor(0.1);
    EXPECT_EQ(m_Highlighter.GetState(), EStates::eShootingBeamsCueBallToObjectBall);
    // Triggering again stops the running lines and waits again.
    m_Highlighter.Trigger(EHilghtTypes::eFailure, false);
    EXPECT_FALSE(Line1().GetActive());
    EXPECT_EQ(m_Highlighter.GetState(), EStates::eWaitingForStart);
}

}  // namespace
}  // namespace zp
