// The moving menu backgrounds on their shipped templates. The main background: its tint and
// brightness reach what was asked in the time asked (0 or less: at once), a new change starts
// from the tint reached, the cross-fade runs 0 to 1 and back over 1.5 s each time the layer fired
// last is four fifths through, each time with the next picture in the sampler fading in, and it
// starts over from its first picture when turned off and on again. The two-plane background:
// the planes take turns, the one fading out in front, with pictures and clips in order, and a
// pause keeps the picture.
#include "screens/backgrounds/backgrounds_fixture.h"

#include "platform/anim/Animation.h"
#include "screens/backgrounds/MovingBG.h"
#include "screens/backgrounds/MovingBG1.h"

#include <cmath>
#include <vector>

namespace zp::test {
namespace {

// The helpers read two sides of the same state: the getters of the background give what it has
// worked out, while MaterialFloat and Sampler give what has reached the material of its display
// plane. Many tests compare the two.
class MovingBG1Test : public BackgroundsFixture {
protected:
    MovingBG1Test() {
        SceneObject& root = Instantiate("BackgroundMain");
        // Searched for through the children, because the component need not sit on the root of
        // this template.
        m_Background = root.GetComponentInChildren<MovingBG1>();
        EXPECT_NE(m_Background, nullptr);
    }
    MovingBG1& Background() { return *m_Background; }
    TextureText2D3D& Plane() { return *m_Background->GetDisplayPlane(); }
    float MaterialFloat(const char* name) { return m_Background->GetDisplayPlaneMaterial()->GetFloat(name); }
    std::string Sampler(const char* name) {
        return PictureName(m_Background->GetDisplayPlaneMaterial()->GetTexture(name));
    }
    // Runs one frame after turning on, so the tests start from a background that has been updated
    // once. Times measured afterwards leave out that frame, which their tolerances allow for.
    void TurnOn() {
        Background().TurnOnOff(true, "");
        Frame();
    }

    MovingBG1* m_Background = nullptr;
};

void ExpectColourNear(const Color& actual, const Color& expected, float tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST_F(MovingBG1Test, MadeOffWithABlackTintAndTheCrossFadeShader) {
    EXPECT_EQ(Background().GetOperationalState(), MovingBG1::EOperationalStates::eOff);
    EXPECT_FALSE(Background().IsEnabled());
    // The tests that blend halfway depend on this opaque black as their starting tint.
    EXPECT_EQ(Background().GetTintColour(), Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Background().GetDisplayPlaneMaterial()->GetShaderName(), "BGCrossFade");
}

TEST_F(MovingBG1Test, TheTintAndBrightnessTakeTheTimeAsked) {
    // The alpha of 0.8 is meant to arrive: this background takes over the alpha it is given,
    // whereas the tint panel keeps its own.
    const Color blue(0.2f, 0.4f, 1.0f, 0.8f);
    for (const float changeTime : {3.0f, 1.0f, 0.5f}) {
        SCOPED_TRACE(changeTime);
        TurnOn();
        const Color start = Background().GetTintColourCurrent();
        const float brightenStart = Background().GetBrightenCurrent();
        Background().SetNewTintColour(blue, 0.5f, changeTime);
        EXPECT_EQ(Background().GetTintColour(), blue) << "the target is readable at once";
        // Stops two frames short of the end, where the tint must be closer to blue than it was but
        // not there yet. This catches a change that finishes early as well as one that never
        // starts.
        FramesFor(changeTime - 2.0f * d_Frame);
        EXPECT_TRUE(Background().IsTintChangeActive()) << "not there yet two frames early";
        EXPECT_LT(std::fabs(Background().GetTintColourCurrent().b - blue.b), std::fabs(start.b - blue.b));
        EXPECT_GT(std::fabs(Background().GetTintColourCurrent().b - blue.b), 1e-3f);
        // Three frames lead from two before the end to one past it. The tint, the plane and the
        // material must then hold the exact target values.
        Frame(3);
        EXPECT_FALSE(Background().IsTintChangeActive());
        EXPECT_EQ(Background().GetTintColourCurrent(), blue);
        EXPECT_EQ(Plane().GetColour(), blue) << "the plane shows the tint";
        EXPECT_EQ(MaterialFloat(MovingBG1::d_BrightenName), 0.5f);
        // Back to black and no brightening for the next case, at once.
        Background().SetNewTintColour(Color(0.0f, 0.0f, 0.0f, 1.0f), brightenStart, 0.0f);
    }
}

TEST_F(MovingBG1Test, AChangeTimeOfZeroOrLessAppliesTheTintAtOnce) {
    TurnOn();
    for (const float changeTime : {0.0f, -1.0f}) {
        SCOPED_TRACE(changeTime);
        const Color tint(0.3f, 0.6f, 0.9f, 1.0f);
        Background().SetNewTintColour(tint, 0.25f, changeTime);
        EXPECT_FALSE(Background().IsTintChangeActive());
        EXPECT_EQ(Background().GetTintColourCurrent(), tint);
        EXPECT_EQ(Plane().GetColour(), tint);
        EXPECT_EQ(MaterialFloat(MovingBG1::d_BrightenName), 0.25f);
        Frame(2);
        EXPECT_EQ(Background().GetTintColourCurrent(), tint) << "no step of a division by zero afterwards";
        // Back to black, so that the pass with the negative time has a change of its own to make.
        Background().SetNewTintColour(Color(0.0f, 0.0f, 0.0f, 1.0f), 0.0f, 0.0f);
    }
}

TEST_F(MovingBG1Test, ASecondChangeStartsFromTheTintReached) {
    TurnOn();
    const Color blue(0.0f, 0.0f, 1.0f, 1.0f);
    const Color red(1.0f, 0.0f, 0.0f, 1.0f);
    Background().SetNewTintColour(blue, 0.0f, 1.0f);
    FramesFor(0.5);
    const Color halfway = Background().GetTintColourCurrent();
    // Half of a 1 s change from black to blue gives 0.5 in the blue channel.
    ExpectColourNear(halfway, Color(0.0f, 0.0f, 0.5f, 1.0f), 0.02f);
    Background().SetNewTintColour(red, 1.0f, 1.0f);
    // Asking for a new tint must not make the current one jump; only the target and the starting
    // point change.
    EXPECT_EQ(Background().GetTintColourCurrent(), halfway);
    FramesFor(0.5);
    // Halfway from (0, 0, 0.5) to red is (0.5, 0, 0.25). Starting from the full blue of the first
    // target would give 0.5 in blue, and starting from black would give 0. The tolerance is wider
    // than before because the errors of both halves add up.
    ExpectColourNear(Background().GetTintColourCurrent(), Color(0.5f, 0.0f, 0.25f, 1.0f), 0.03f);
    FramesFor(0.5 + 2 * d_Step);
    EXPECT_EQ(Background().GetTintColourCurrent(), red);
    EXPECT_EQ(MaterialFloat(MovingBG1::d_BrightenName), 1.0f);
}

TEST_F(MovingBG1Test, CrossFadesToEachNextPictureOverOneAndAHalfSeconds) {
    TurnOn();
    EXPECT_EQ(Background().GetOperationalState(), MovingBG1::EOperationalStates::eOn);
    // At fraction 0 the first sampler is the one seen, so the first picture must be there.
    EXPECT_EQ(Sampler(MovingBG1::d_BG1TexName), "BackgroundWarm");
    EXPECT_EQ(MaterialFloat(MovingBG1::d_CrossFadeName), 0.0f);

    // Record when the fade's target changes and the fraction as it runs.
    struct Change {
        float m_Time;
        float m_Dest;
        std::string m_FadingIn;
    };
    std::vector<Change> changes;
    float destBefore = Background().GetCrossFadeFracDest();
    float maxStep = 0.0f;
    float previous = Background().GetCrossFadeFracCurrent();
    // Changes are due at 4, 8 and 12 s and the next only at 16 s, so 13 s of frames hold exactly
    // three.
    for (int frame = 0; frame < static_cast<int>(13.0 / d_Step); ++frame) {
        Frame();
        const float fraction = Background().GetCrossFadeFracCurrent();
        EXPECT_GE(fraction, 0.0f);
        EXPECT_LE(fraction, 1.0f);
        EXPECT_EQ(MaterialFloat(MovingBG1::d_CrossFadeName), fraction) << "the material follows";
        // Keeps the largest movement within one frame, to compare with the fade speed at the end.
        maxStep = std::max(maxStep, std::fabs(fraction - previous));
        previous = fraction;
        if (Background().GetCrossFadeFracDest() != destBefore) {
            destBefore = Background().GetCrossFadeFracDest();
            // A target of 1 fades towards the second sampler and a target of 0 back to the first,
            // so this picks the one coming into view.
            const char* sampler = destBefore == 1.0f ? MovingBG1::d_BG2TexName : MovingBG1::d_BG1TexName;
            // The frame just run is counted too, hence the + 1: after the first pass of the loop
            // one frame of time has gone by.
            changes.push_back({static_cast<float>(frame + 1) * d_Frame, destBefore, Sampler(sampler)});
        }
    }
    // The plane's layers take five seconds a pass: a change every four.
    ASSERT_EQ(changes.size(), 3u);
    // The target alternates while the pictures go round in threes. The first picture therefore
    // comes back in the second sampler, not in the one it started in.
    const float expectedDest[] = {1.0f, 0.0f, 1.0f};
    const char* expectedPicture[] = {"BackgroundCool", "BackgroundMoss", "BackgroundWarm"};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        // Four fifths of 5 s is 4 s. The layer fired at that moment reaches its own mark 4 s
        // later, so the changes stay 4 s apart.
        EXPECT_NEAR(changes[i].m_Time, 4.0f * static_cast<float>(i + 1), 3.0f * d_Frame);
        EXPECT_EQ(changes[i].m_Dest, expectedDest[i]);
        EXPECT_EQ(changes[i].m_FadingIn, expectedPicture[i]) << "the next picture, wrapping round";
    }
    // A fade of 1.5 s moves by about 0.667 a second. The check works both ways, so a fade that
    // never reached this speed would fail as well.
    EXPECT_NEAR(maxStep, MovingBG1::d_CrossFadeStepPerSecond * d_Frame, 1e-5f) << "never faster than 1.5 s a fade";
}

TEST_F(MovingBG1Test, AStateTheAnimatorHasNotStartedYetNeverCountsAsPassingItsMark) {
    TurnOn();
    // The animator holds back (as one made in the middle of a frame can): the layer still
    // reports its resting state, which has no clip and reads as ended.
    Animator* animator = Plane().GetSceneObject().GetComponent<Animator>();
    animator->SetEnabled(false);
    FramesFor(1.0);
    // Taking the resting state for a clip past its mark would have started a fade and moved on to
    // the second picture within this second.
    EXPECT_EQ(Background().GetCrossFadeFracDest(), 0.0f);
    EXPECT_EQ(Background().GetTextureIndex(), 0);
    animator->SetEnabled(true);
    int frames = 0;
    // The limit keeps a background that never changes from hanging the run; the time check below
    // then fails instead.
    while (Background().GetCrossFadeFracDest() == 0.0f && frames < 400) {
        Frame();
        ++frames;
    }
    // The count starts when the animator is released, so the second it was held back does not
    // shorten the 4 s.
    EXPECT_NEAR(static_cast<float>(frames) * d_Frame, 4.0f, 3.0f * d_Frame) << "four fifths of the pan it started";
    EXPECT_EQ(Background().GetTextureIndex(), 1);
}

TEST_F(MovingBG1Test, TheFractionIsHalfWayThreeQuartersOfASecondIntoAFade) {
    TurnOn();
    // Leaves the loop in the frame where the first fade begins, so the times below count from the
    // start of the fade.
    while (Background().GetCrossFadeFracDest() != 1.0f) {
        Frame();
    }
    FramesFor(0.75);
    EXPECT_NEAR(Background().GetCrossFadeFracCurrent(), 0.5f, 0.03f);
    // Brings the total to 1.55 s, just past the 1.5 s of the fade. The fraction must stop at
    // exactly 1 and not run over.
    FramesFor(0.8);
    EXPECT_EQ(Background().GetCrossFadeFracCurrent(), 1.0f);
    // After a single change the toggle, the clip and the picture have each moved on by one.
    EXPECT_EQ(Background().GetCrossFadeToggle(), 1);
    EXPECT_EQ(Background().GetAnimationIndex(), 1);
    EXPECT_EQ(Background().GetTextureIndex(), 1);
}

TEST_F(MovingBG1Test, TurnedOffAndOnBeforeThePlaneFadesOutItStartsOver) {
    TurnOn();
    while (Background().GetCrossFadeFracDest() != 1.0f) {
        Frame();
    }
    // A third of the way into the fade, with the second picture already chosen, there is something
    // for the restart to clear.
    FramesFor(0.5);
    Background().TurnOnOff(false, "");
    EXPECT_EQ(Background().GetOperationalState(), MovingBG1::EOperationalStates::eGoingOff);
    // A single frame is too short for the plane to fade out, so the background is turned on again
    // while still going off.
    Frame();
    Background().TurnOnOff(true, "");
    EXPECT_EQ(Background().GetOperationalState(), MovingBG1::EOperationalStates::eOn);
    EXPECT_EQ(Background().GetTextureIndex(), 0);
    EXPECT_EQ(Background().GetCrossFadeFracCurrent(), 0.0f);
    EXPECT_EQ(MaterialFloat(MovingBG1::d_CrossFadeName), 0.0f) << "not the fraction it had reached";
    EXPECT_EQ(Sampler(MovingBG1::d_BG1TexName), "BackgroundWarm");
    // Runs on for a second to show that the earlier request to turn off was dropped and does not
    // take effect once its fade would have ended.
    FramesFor(1.0);
    EXPECT_EQ(Background().GetOperationalState(), MovingBG1::EOperationalStates::eOn);
    EXPECT_TRUE(Plane().IsCompletelyOn());
}

TEST_F(MovingBG1Test, TurnedOffWhileOffItStaysOff) {
    Background().TurnOnOff(false, "StartingUp=1");
    // The state is read a frame later, so a request that woke the background just to fade it out
    // would be noticed.
    Frame();
    EXPECT_EQ(Background().GetOperationalState(), MovingBG1::EOperationalStates::eOff);
    EXPECT_FALSE(Background().IsEnabled());
}

TEST_F(MovingBG1Test, TurnedOffItStopsOnceThePlaneHasFaded) {
    TurnOn();
    FramesFor(0.5);
    Background().TurnOnOff(false, "");
    // Long enough for the plane to fade out completely. The background goes from eGoingOff to eOff
    // only after that, and disables itself with it.
    FramesFor(0.5);
    EXPECT_TRUE(Plane().IsCompletelyOff());
    EXPECT_EQ(Background().GetOperationalState(), MovingBG1::EOperationalStates::eOff);
    EXPECT_FALSE(Background().IsEnabled());
}

TEST_F(MovingBG1Test, PausedNeitherTintNorFadeMoves) {
    TurnOn();
    Background().SetNewTintColour(Color(0.0f, 0.0f, 1.0f, 1.0f), 0.0f, 1.0f);
    Background().Pause("Test", true);
    // Longer than both the 1 s tint change and the 4 s to the layer's mark, so either of them
    // would show if it ignored the pause.
    FramesFor(6.0);
    EXPECT_EQ(Background().GetTintColourCurrent(), Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Background().GetCrossFadeFracDest(), 0.0f);
    Background().Pause("Test", false);
    // Enough for the whole tint change, which had not moved. The same 1.1 s would not bring the
    // layer to its mark at 4 s, so the fade now under way shows that the layer kept running during
    // the pause.
    FramesFor(1.1);
    EXPECT_EQ(Background().GetTintColourCurrent(), Color(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(Background().GetCrossFadeFracDest(), 1.0f) << "the layer passed its mark meanwhile";
}

class MovingBGTest : public BackgroundsFixture {
protected:
    MovingBGTest() {
        SceneObject& root = Instantiate("BackgroundTwoPlane");
        m_Background = root.GetComponent<MovingBG>();
        EXPECT_NE(m_Background, nullptr);
    }
    MovingBG& Background() { return *m_Background; }
    // The index is 0 or 1, the same numbering that GetShownPlane uses.
    TextureText2D3D& Plane(int index) { return *m_Background->GetPlane(index); }

    MovingBG* m_Background = nullptr;
};

TEST_F(MovingBGTest, ThePlanesTakeTurnsWithPicturesAndClipsInOrder) {
    Background().TurnOnOff(true, "");
    EXPECT_TRUE(Plane(0).IsTurnedOn());
    EXPECT_FALSE(Plane(1).IsTurnedOn());
    EXPECT_EQ(PictureOf(Plane(0)), "BackgroundWarm");
    EXPECT_EQ(Background().GetAnimationPlayingName(), "BackgroundDrift");
    // The first plane starts in front. At each turn the outgoing plane takes the front position
    // and the new one goes to 0, so the old picture fades away over the new one.
    EXPECT_EQ(Plane(0).GetPositionLocal().z, MovingBG::d_FrontZ);
    EXPECT_EQ(Plane(1).GetPositionLocal().z, 0.0f);

    struct Turn {
        int m_Plane;
        const char* m_Picture;
        const char* m_Clip;
        float m_After;  // seconds from the turn before: 85 % of the clip shown then
    };
    // The waits follow from the clip before each turn: 0.85 x 6 s = 5.1 s for BackgroundDrift and
    // 0.85 x 4 s = 3.4 s for BackgroundDriftShort. Pictures go round in threes and clips in twos,
    // so BackgroundWarm returns with the other clip than at the start.
    const Turn turns[] = {{1, "BackgroundCool", "BackgroundDriftShort", 0.85f * 6.0f},
                          {0, "BackgroundMoss", "BackgroundDrift", 0.85f * 4.0f},
                          {1, "BackgroundWarm", "BackgroundDriftShort", 0.85f * 6.0f}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.m_Picture);
        const int before = Background().GetShownPlane();
        int frames = 0;
        // The limit on frames has to stay above the longest wait of 5.1 s, or a turn would be
        // missed.
        while (Background().GetShownPlane() == before && frames < 400) {
            Frame();
            ++frames;
        }
        EXPECT_NEAR(static_cast<float>(frames) * d_Frame, turn.m_After, 3.0f * d_Frame) << "at 85 % of the clip";
        // Stops the test here if the wrong plane is shown, as the checks below are all about the
        // plane of this turn.
        ASSERT_EQ(Background().GetShownPlane(), turn.m_Plane);
        EXPECT_EQ(PictureOf(Plane(turn.m_Plane)), turn.m_Picture);
        EXPECT_EQ(Background().GetAnimationPlayingName(), turn.m_Clip);
        EXPECT_TRUE(Plane(turn.m_Plane).IsTurnedOn());
        EXPECT_FALSE(Plane(before).IsTurnedOn()) << "the plane before fades out";
        EXPECT_EQ(Plane(before).GetPositionLocal().z, MovingBG::d_FrontZ) << "in front of the new one";
        EXPECT_EQ(Plane(turn.m_Plane).GetPositionLocal().z, 0.0f);
        EXPECT_EQ(Plane(turn.m_Plane).GetFadeOnTimeInSeconds(), MovingBG::d_CrossFadeTimeInSeconds);
    }
}

TEST_F(MovingBGTest, PausedItKeepsItsPictureUntilResumed) {
    Background().TurnOnOff(true, "");
    FramesFor(1.0);
    Background().Pause("Test", true);
    // With the second before it, this passes the end of the 6 s clip and the times of more than
    // one turn.
    FramesFor(12.0);
    EXPECT_EQ(Background().GetShownPlane(), 0);
    EXPECT_EQ(PictureOf(Plane(0)), "BackgroundWarm");
    Background().Pause("Test", false);
    Frame(2);
    // Only one turn follows the pause: the second picture comes next, and the turns missed in
    // between are not made up for.
    EXPECT_EQ(Background().GetShownPlane(), 1) << "its clip ran out meanwhile: the next picture comes";
    EXPECT_EQ(PictureOf(Plane(1)), "BackgroundCool");
}

TEST_F(MovingBGTest, TurnedOffBothPlanesGoOff) {
    Background().TurnOnOff(true, "");
    // The turn came at 5.1 s, so plane 1 is shown and plane 0 is about 0.9 s into its slow fade
    // when both are told to go off.
    FramesFor(6.0);
    Background().TurnOnOff(false, "");
    // This background is disabled at once, without the going-off state of MovingBG1, and the
    // planes finish their fades by themselves.
    EXPECT_FALSE(Background().IsEnabled());
    FramesFor(0.5);
    EXPECT_TRUE(Plane(1).IsCompletelyOff()) << "the shown plane with the short fade of 0.2857 s";
    // The plane already fading out finishes its 4 s fade.
    FramesFor(4.0);
    EXPECT_TRUE(Plane(0).IsCompletelyOff());
}

}  // namespace
}  // namespace zp::test
