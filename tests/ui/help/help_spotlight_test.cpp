// The shipped help spotlight as the helps drive it: the "Got it" button placed by the screen's
// width, the hole's centre and size written for the darkener's shader after the frame's animation,
// the controller given before and after the creation step, each of the eleven helps' animations
// moving the spot and bringing its text on in its colour, and the dismissal by a real tap: the
// ended callback once, in the frame of the press, before the fade-out ends.
#include "ui/help/help_spotlight_fixture.h"

#include "platform/anim/AnimatorController.h"
#include "platform/math/Vector4.h"
#include "platform/render/Material.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/text/TextureText2D3D.h"

#include <string>
#include <vector>

namespace zp {
namespace {

// Each test works on a spotlight built by the shared fixture and counts ended callbacks in one
// member, so a test can check both that a callback came and that it came only once.
class HelpSpotlightTest : public test::HelpSpotlightFixture {
protected:
    // Starts a help with all three position offsets at zero, so only the trigger, the colour index
    // and the button's place vary between tests. The button's place is given in screen fractions,
    // not layout units.
    void Show(HelpSystemSpotlight& spotlight, const std::string& trigger, int colour = 0,
              Vector3 button = Vector3(-0.61f, 0.6f, 0.0f)) {
        spotlight.Trigger(trigger, colour, Vector3::Zero(), Vector3::Zero(), Vector3::Zero(), button,
                          [this] { ++m_Ended; });
    }
    // Goes up by one per ended callback and is never reset within a test, so a second callback for
    // the same help would show as 2.
    int m_Ended = 0;
};

// The button's x is its fraction times the aspect ratio, while y is used as given. At 1000x500 the
// aspect is 2, so -0.61 becomes -1.22; at 800x600 it is 1.3333, so 0.706 becomes 0.94133.
TEST_F(HelpSpotlightTest, TheGotItButtonsXGrowsWithTheScreensWidth) {
    struct Case {
        int m_Width;
        int m_Height;
        Vector3 m_Fracs;
        float m_X;
    };
    for (const Case& c : {Case{1000, 500, {-0.61f, 0.6f, 0.0f}, -1.22f}, Case{800, 600, {0.706f, -0.655f, 0.0f}, 0.94133f},
                          Case{1600, 900, {-0.61f, -0.655f, 0.0f}, -1.08444f}}) {
        SCOPED_TRACE(std::to_string(c.m_Width) + "x" + std::to_string(c.m_Height));
        // The screen size is set before the spotlight is made and triggered, so the placement is
        // worked out for this case's aspect and not the one before.
        UseScreen(c.m_Width, c.m_Height);
        HelpSystemSpotlight& spotlight = MakeSpotlight();
        Show(spotlight, "ShotClock", 0, c.m_Fracs);
        const Vector3 at = spotlight.m_ButtonGotIt->GetPositionLocal();
        EXPECT_NEAR(at.x, c.m_X, 1e-4f);
        EXPECT_FLOAT_EQ(at.y, c.m_Fracs.y);
    }
}

TEST_F(HelpSpotlightTest, TheHolesCentreAndSizeAreWrittenAfterTheFramesAnimation) {
    HelpSystemSpotlight& spotlight = MakeSpotlight();
    // A trigger no state answers: nothing animates the spot, so the test places it.
    Show(spotlight, "NoSuchHelp");
    // The layout's centre lies at x = 1000, so this point is 0.4 right of it and 0.2 below. Halved
    // and added to 0.5, that gives the expected shader centre: 0.5 + 0.4 / 2 = 0.7 and 0.5 - 0.2 /
    // 2 = 0.4.
    spotlight.m_MoveMeGO->GetTransform().SetPosition({1000.4f, -0.2f, 0.0f});
    spotlight.m_ScaleMeGO->GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    // The parent's scale is pinned to 1 as well, so the expected size of 0.32 belongs to a known
    // pair of scales and not to whatever the template was left with.
    spotlight.m_ScaleMeGO->GetTransform().GetParent()->SetLocalScale({1.0f, 1.0f, 1.0f});
    // The material is read only after a full frame, because the values are written during the
    // frame and not when the transforms are set.
    Frame();
    const Material& darkener = *spotlight.GetDarkenerMaterial();
    const Vector4 pos = darkener.GetVector(HelpSystemSpotlight::d_HelpRingPosName);
    EXPECT_NEAR(pos.x, 0.7f, 1e-4f);
    EXPECT_NEAR(pos.y, 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(pos.z, 0.0f);
    EXPECT_FLOAT_EQ(pos.w, 0.0f);
    EXPECT_NEAR(darkener.GetFloat(HelpSystemSpotlight::d_HelpRingSizeName), 0.32f, 1e-5f);
    EXPECT_NEAR(darkener.GetFloat(HelpSystemSpotlight::d_AspectRatioName), 800.0f / 600.0f, 1e-5f);
    EXPECT_EQ(darkener.GetShaderName(), "HelpSpotlight") << "the darkener draws with the hole's shader";
}

TEST_F(HelpSpotlightTest, AControllerGivenBeforeTheCreationStepWaitsForIt) {
    const AnimationContent content = AnimationContent::Load(DataFolder());
    const std::shared_ptr<AnimatorController> first = content.FindController("HelpSpotlight");
    const std::shared_ptr<AnimatorController> second = content.FindController("SelectorPress");
    ASSERT_TRUE(first && second);

    // The template has not had its creation step, so Init can only store the controller as
    // pending. Instantiating it carries the pending controller to the copy, whose creation step
    // applies it and clears the pending slot.
    SceneObject& original = BuildSpotlightTemplate();
    auto* notCreated = original.GetComponent<HelpSystemSpotlight>();
    notCreated->Init(second, {});
    EXPECT_FALSE(notCreated->IsAwakeCalled());
    EXPECT_EQ(notCreated->GetRuntimeAnimatorControllerPending(), second);

    SceneObject& copy = m_Runtime.GetWorld().Instantiate(original, &m_EngineRoot->GetTransform());
    auto& created = *copy.GetComponent<HelpSystemSpotlight>();
    EXPECT_TRUE(created.IsAwakeCalled());
    EXPECT_EQ(created.GetRuntimeAnimatorControllerPending(), nullptr);
    EXPECT_EQ(created.GetAnimator()->GetAnimator()->GetController(), second);

    // The copy starts with the second controller, so finding the first one now proves that Init
    // replaced it directly, with no frame run in between.
    created.Init(first, {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1), Color(1, 1, 0, 1), Color(0, 1, 1, 1)});
    EXPECT_EQ(created.GetAnimator()->GetAnimator()->GetController(), first) << "applied at once after creation";
    EXPECT_EQ(created.m_TextColourTable.size(), 5u);
    created.Init(nullptr, {});
    EXPECT_EQ(created.GetAnimator()->GetAnimator()->GetController(), first) << "no controller keeps the one it has";
    EXPECT_EQ(created.m_TextColourTable.size(), 5u) << "an empty table keeps the one it has";
}

// One spotlight serves all the helps and none is dismissed, so each Trigger also has to take over
// from a help still showing and clear its text.
TEST_F(HelpSpotlightTest, EachHelpsAnimationMovesTheSpotAndBringsItsTextOnInItsColour) {
    HelpSystemSpotlight& spotlight = MakeSpotlight();
    const std::vector<std::string> triggers = {
        "ChalkBoosts", "ShootButton", "ChallengeLives", "ChallengeAgainstTheClock", "ShotClock", "BreakShot",
        "AutoAimGreen", "AutoAimOrange", "AutoAimRed", "BallInHandTextBelow", "BallInHandTextAbove"};
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        SCOPED_TRACE(triggers[i]);
        // The colour index cycles through the five table entries: ChalkBoosts takes 0,
        // AutoAimGreen (i = 6) takes 1.
        const int colour = static_cast<int>(i % 5);
        Show(spotlight, triggers[i], colour);
        Frame();
        EXPECT_EQ(StateOf(spotlight), triggers[i]);
        EXPECT_EQ(TextOf(spotlight), "") << "the text waits for its event";
        // Long enough for the animation's text event to fire and for the spot to shrink into the
        // range checked below.
        FramesFor(0.7);
        EXPECT_TRUE(spotlight.IsShowing());
        EXPECT_TRUE(spotlight.m_HelpText->IsTurnedOn());
        EXPECT_TRUE(spotlight.m_StencilDarkenerTT->IsTurnedOn());
        EXPECT_TRUE(spotlight.m_StencilFrameTT->IsTurnedOn());
        EXPECT_FALSE(TextOf(spotlight).empty());
        texts.push_back(TextOf(spotlight));
        const Color shown = spotlight.m_HelpText->GetColour();
        const Color wanted = spotlight.m_TextColourTable[static_cast<std::size_t>(colour)];
        EXPECT_NEAR(shown.r, wanted.r, 1e-4f);
        EXPECT_NEAR(shown.g, wanted.g, 1e-4f);
        EXPECT_NEAR(shown.b, wanted.b, 1e-4f);
        const float size = spotlight.GetDarkenerMaterial()->GetFloat(HelpSystemSpotlight::d_HelpRingSizeName);
        EXPECT_GT(size, 0.1f);
        EXPECT_LT(size, 0.5f) << "the spot has closed in";
    }
    EXPECT_NE(texts[0], texts[4]) << "each help says its own thing";
}

// The steps build on each other: a miss, a hit, a late event during the fade-out, then the end of
// the fade. The late event must come before the last wait, while the overlay is still turning off.
TEST_F(HelpSpotlightTest, ATapOnGotItCallsBackOnceInTheFrameOfThePressThenTheOverlayFades) {
    HelpSystemSpotlight& spotlight = MakeSpotlight();
    Show(spotlight, "ShotClock");
    FramesFor(0.7);
    const std::string text = TextOf(spotlight);
    // An empty text here would make the later check, that the text is unchanged, prove very
    // little.
    ASSERT_FALSE(text.empty());

    const Vector3 local = spotlight.m_ButtonGotIt->GetPositionLocal();
    // The tap is given in pixels, so the button's layout position is converted first. The miss is
    // then offset in pixels from that same point.
    const Vector3 at = PixelOfLayout(local.x, local.y);
    Tap(at.x + 140.0f, at.y - 150.0f);  // beside the button: nothing
    FramesFor(0.3);
    EXPECT_EQ(m_Ended, 0);
    EXPECT_TRUE(spotlight.IsShowing());

    // Press and release go in separate frames, so the touch is seen first as down and then as up.
    Frame({Down(at.x, at.y)});
    Frame({Up(at.x, at.y)});
    int frames = 0;
    // Stops at the first frame with a callback, so the checks below see the overlay still fading.
    // The limit of 60 frames turns a missed press into a failed assertion instead of an endless
    // loop.
    while (m_Ended == 0 && frames < 60) {
        Frame();
        ++frames;
    }
    ASSERT_EQ(m_Ended, 1) << "the press reached the button";
    EXPECT_TRUE(spotlight.IsWaitingForTurnOffToFinish()) << "called back before the fade-out ends";
    EXPECT_TRUE(spotlight.IsEnabled());
    EXPECT_EQ(Engine::ms_TouchScreen->GetWaitingForNoTouchesCount(), 1)
        << "the dismissing tap does not reach the game";

    spotlight.AnimEvent_TextOn("late text");
    EXPECT_EQ(TextOf(spotlight), text) << "a text event while fading out is ignored";

    // Runs the fade-out to its end. The count must still be 1, so finishing the fade does not call
    // back a second time.
    FramesFor(1.0);
    EXPECT_EQ(m_Ended, 1);
    EXPECT_FALSE(spotlight.IsEnabled());
    EXPECT_FALSE(spotlight.m_StencilDarkenerTT->IsTurnedOn());
    EXPECT_FALSE(spotlight.GetAnimator()->IsPlaying()) << "the animation was stopped";
}

}  // namespace
}  // namespace zp
