// Widgets switched with animations: the element's own turn-on and turn-off clips and triggers
// (switching without a fade waits for them), the animator wrapper switching the widgets of its
// object, a cancelled delayed start that no longer keeps them waiting, and the one-trigger
// effect controller.
#include "ui/text/text_fixture.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/text/EffectControllerSimple.h"

namespace zp {
namespace {

// Layer 0: Idle -> "Start" -> Play (clip) -> End (tagged Stop). Idle itself carries no tag, so
// an animator never started never reaches a "Stop" state.
std::shared_ptr<AnimatorController> MakeController(float clipLength) {
    auto controller = std::make_shared<AnimatorController>("Effect");
    auto clip = std::make_shared<AnimationClip>("Pop", clipLength);
    AnimatorLayer& base = controller->AddLayer("Base");
    base.m_States = {{"Idle", "", nullptr, false, {}},
                     {"Play", "", clip, false, "End"},
                     {"End", "Stop", nullptr, false, {}}};
    base.m_Transitions = {{"", "Start", "Play"}, {"", "Stop", "End"}};
    controller->AddTrigger("Start");
    controller->AddTrigger("Stop");
    return controller;
}

class AnimatedWidgetsTest : public TextFixture {
protected:
    AnimatedWidgetsTest() {
        m_Pop = std::make_shared<AnimationClip>("PopIn", 0.25f);
        m_Pop->AddEvent(AnimationEvent{0.1f, TextureText2D3D::d_SFXEventFunctionName, "Game_HitCueball"});
        m_Drop = std::make_shared<AnimationClip>("DropOut", 0.5f);
    }

    // Frames until the predicate holds, -1 when it never does within the limit.
    template <class Predicate>
    int FramesUntil(Predicate predicate, int limit = 200) {
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (predicate()) {
                return frame;
            }
        }
        return -1;
    }

    std::shared_ptr<AnimationClip> m_Pop;
    std::shared_ptr<AnimationClip> m_Drop;
};

TEST_F(AnimatedWidgetsTest, WithoutAFadeTheElementIsOnAndOffWhenItsClipsEnd) {
    TextureText2D3D& element = MakePicture("Clipped", [this](TextureText2D3D& e) {
        e.GetSceneObject().AddComponent<Animation>();
        e.m_AutoFade = false;
        e.m_TurnOnAnimation = m_Pop;
        e.m_TurnOffAnimation = m_Drop;
    });
    EXPECT_FLOAT_EQ(element.GetFadeOnTimeInSeconds(), 0.25f);
    EXPECT_FLOAT_EQ(element.GetFadeOffTimeInSeconds(), 0.5f);
    element.TurnOnOffManually(true);
    EXPECT_TRUE(element.IsAnimationClipPlaying("PopIn"));
    Frame(4);  // 0.125 s of 0.25
    EXPECT_NEAR(element.GetAnimationCompletedFrac("PopIn"), 0.5f, 1e-5f);
    EXPECT_EQ(element.GetFadeState(), TextureText2D3D::EFadeStates::eComingOn);
    EXPECT_EQ(m_Audio.GetPlays("Hit").size(), 1u);  // the clip's sound event, at full volume scale
    const int onAfter = FramesUntil([&] { return element.IsCompletelyOn(); });
    EXPECT_GE(onAfter, 4);
    EXPECT_LE(onAfter, 6);
    element.TurnOnOffManually(false);
    EXPECT_TRUE(element.IsAnimationClipPlaying("DropOut"));
    const int offAfter = FramesUntil([&] { return element.IsCompletelyOff(); });
    EXPECT_GE(offAfter, 16);
    EXPECT_LE(offAfter, 18);
    EXPECT_FALSE(element.IsEnabled());
    EXPECT_FALSE(element.GetMeshRenderer()->IsEnabled());
}

TEST_F(AnimatedWidgetsTest, TriggersStandInForMissingClipsAndTheElementWaitsForTheWrapper) {
    TextureText2D3D& element = MakePicture("Triggered", [](TextureText2D3D& e) {
        e.GetSceneObject().AddComponent<Animator>().SetController(MakeController(0.5f));
        e.GetSceneObject().AddComponent<AnimatorControllerSimple>();
        e.m_AutoFade = false;
        e.m_TurnOnAnimatorTrigger = "Start";
        e.m_TurnOffAnimatorTrigger = "Start";
    });
    EXPECT_EQ(element.GetAnimatorPlayState(0), TextureText2D3D::EAnimatorPlayState::eIdle);
    element.TurnOnOffManually(true);
    EXPECT_EQ(element.GetAnimatorPlayState(0), TextureText2D3D::EAnimatorPlayState::ePlaying);
    Frame(8);
    EXPECT_GT(element.GetAnimatorPlaybackPositionFrac(0), 0.0f);
    EXPECT_FALSE(element.IsCompletelyOn());
    EXPECT_NE(FramesUntil([&] { return element.IsCompletelyOn(); }), -1);
    EXPECT_EQ(element.GetAnimatorPlayState(0), TextureText2D3D::EAnimatorPlayState::eIdle);
    // Without a wrapper there is no play state.
    EXPECT_EQ(MakePicture("Plain").GetAnimatorPlayState(0), TextureText2D3D::EAnimatorPlayState::eUninitialised);
}

class WrapperSwitchingTest : public AnimatedWidgetsTest {
protected:
    // An animated object with two widgets below it; the wrapper wakes after them.
    AnimatorControllerSimple& Build(const std::function<void(AnimatorControllerSimple&)>& configure) {
        SceneObject& object = MakeObject("Animated");
        object.AddComponent<Animator>().SetController(MakeController(0.5f));
        m_A = &MakeText("Caption");
        m_A->GetSceneObject().GetTransform().SetParent(&object.GetTransform(), false);
        m_B = &MakePicture("Glow");
        m_B->GetSceneObject().GetTransform().SetParent(&object.GetTransform(), false);
        m_A->TurnOnOffManually(true);
        m_B->TurnOnOffManually(true);
        object.SetActive(false);
        AnimatorControllerSimple& wrapper = object.AddComponent<AnimatorControllerSimple>();
        wrapper.m_TurnTTsOnOff = true;
        configure(wrapper);
        object.SetActive(true);
        return wrapper;
    }
    TextureText2D3D* m_A = nullptr;
    TextureText2D3D* m_B = nullptr;
};

TEST_F(WrapperSwitchingTest, WidgetsShowFromTheStartToTheEndOfTheAnimation) {
    AnimatorControllerSimple& wrapper = Build([](AnimatorControllerSimple&) {});
    EXPECT_EQ(wrapper.GetTTs().size(), 2u);
    EXPECT_FALSE(m_A->IsTurnedOn());  // off from the wrapper's start-up
    EXPECT_FALSE(m_B->IsTurnedOn());
    wrapper.Trigger("Start", true, 0, {}, {}, 0.25f);
    Frame(4);
    EXPECT_FALSE(m_A->IsTurnedOn());  // not before the delayed start
    Frame(5);
    EXPECT_TRUE(m_A->IsTurnedOn());
    EXPECT_TRUE(m_B->IsTurnedOn());
    EXPECT_NE(FramesUntil([&] { return !wrapper.IsPlaying(); }), -1);
    EXPECT_FALSE(m_A->IsTurnedOn());
    EXPECT_FALSE(m_B->IsTurnedOn());
}

TEST_F(WrapperSwitchingTest, ASelectionSetNamesTheWidgetsSwitched) {
    SceneObject* glow = nullptr;
    AnimatorControllerSimple& wrapper = Build([&glow, this](AnimatorControllerSimple& w) {
        glow = &m_B->GetSceneObject();
        w.m_SceneObjectSelectionSet = {glow};
    });
    EXPECT_EQ(wrapper.GetTTs().size(), 1u);
    EXPECT_TRUE(m_A->IsTurnedOn());  // not the wrapper's
    EXPECT_FALSE(m_B->IsTurnedOn());
    wrapper.Trigger("Start");
    EXPECT_TRUE(m_B->IsTurnedOn());
}

// A delayed start cancelled by Stop leaves the wrapper idle at once: an element without a fade
// that waits for the wrapper finishes switching instead of waiting for ever.
TEST_F(AnimatedWidgetsTest, ACancelledDelayedStartDoesNotKeepTheElementWaiting) {
    TextureText2D3D& element = MakePicture("Waiting", [](TextureText2D3D& e) {
        e.GetSceneObject().AddComponent<Animator>().SetController(MakeController(0.5f));
        e.GetSceneObject().AddComponent<AnimatorControllerSimple>();
        e.m_AutoFade = false;
    });
    element.StartAnimatorState("Start", true, 0, {}, {}, 1.0f);
    element.GetAnimatorController()->Stop();
    element.TurnOnOffManually(true);
    EXPECT_EQ(element.GetAnimatorPlayState(0), TextureText2D3D::EAnimatorPlayState::eIdle);
    Frame();
    EXPECT_TRUE(element.IsCompletelyOn());
    FramesFor(1.5);
    EXPECT_EQ(element.GetAnimatorPlayState(0), TextureText2D3D::EAnimatorPlayState::eIdle);
}

TEST_F(AnimatedWidgetsTest, EffectControllerShowsItsWidgetsUntilTheLastStartedAnimationEnds) {
    SceneObject& object = MakeObject("Effect");
    object.AddComponent<Animator>().SetController(MakeController(0.5f));
    object.AddComponent<AnimatorControllerSimple>();
    TextureText2D3D& caption = MakeText("Caption");
    caption.GetSceneObject().GetTransform().SetParent(&object.GetTransform(), false);
    object.SetActive(false);
    EffectControllerSimple& effect = object.AddComponent<EffectControllerSimple>();
    object.SetActive(true);
    ASSERT_EQ(effect.GetTTs().size(), 1u);

    int turnedOff = 0;
    caption.SetFadedOffCallback([&turnedOff] { ++turnedOff; });
    effect.Trigger("Start", true);
    EXPECT_TRUE(caption.IsTurnedOn());
    FramesFor(0.25);
    effect.Trigger("Start", true);  // restarts; the first end never comes
    const int framesToEnd = FramesUntil([&] { return !caption.IsTurnedOn(); });
    EXPECT_GE(framesToEnd, 8);  // no sooner than the first start's end would have been
    FramesFor(1.0);
    EXPECT_EQ(turnedOff, 1);
    effect.SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(object.GetTransform().GetLocalPosition(), Vector3(1.0f, 2.0f, 3.0f));
}

}  // namespace
}  // namespace zp
