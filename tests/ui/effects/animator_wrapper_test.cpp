// The animator wrapper: starts now or later, parts shown only while it plays, the end found by
// "Stop"-tagged states no sooner than 6 frames and 0.1 s, stop triggers, pausing per requester,
// and run-time clip events.
#include "ui/effects_fixture.h"

#include "platform/anim/AnimationContent.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/effects/DestroyOnAnimationEnd.h"

#include <filesystem>
#include <optional>

namespace zp {
namespace {

// Layer 0: Idle (tagged Stop) -> "Start" -> Play (clip) -> End (tagged Stop); "Stop" from any
// state goes to End. Layers 1 and 2 idle in Stop-tagged states with "StopL1", "StopL2".
std::shared_ptr<AnimatorController> MakeController(float clipLength) {
    auto controller = std::make_shared<AnimatorController>("Element");
    auto clip = std::make_shared<AnimationClip>("Pulse", clipLength);
    AnimatorLayer& base = controller->AddLayer("Base");
    // Play is the one state here without the Stop tag, so it is what keeps a run going. Its last
    // field leads to End when the clip is through, so a run can end without a call to Stop.
    base.m_States = {{"Idle", "Stop", nullptr, false, {}},
                     {"Play", "", clip, false, "End"},
                     {"End", "Stop", nullptr, false, {}}};
    // An empty source state means any state, for Start as well: a second Start begins Play again
    // even while it is running, which the pause test relies on.
    base.m_Transitions = {{"", "Start", "Play"}, {"", "Stop", "End"}};
    for (const char* layer : {"Layer1", "Layer2"}) {
        controller->AddLayer(layer).m_States = {{"Rest", "Stop", nullptr, false, {}}};
    }
    // StopL3 is declared though the controller has only layers 0 to 2, so a test can ask for a
    // layer whose trigger exists but which is not part of "every layer".
    for (const char* trigger : {"Start", "Stop", "StopL1", "StopL2", "StopL3"}) {
        controller->AddTrigger(trigger);
    }
    return controller;
}

class AnimatorWrapperTest : public EffectsFixture {
protected:
    // This may be called again within a test: the part and wrapper pointers then move to the new
    // object, while m_Ended keeps its entries and the earlier object stays in the world.
    void Build(float clipLength) {
        SceneObject& object = m_Runtime.GetWorld().CreateObject("Highlighter");
        object.AddComponent<Animator>().SetController(MakeController(clipLength));
        m_Part =
            &m_Runtime.GetWorld().CreateObject("Ring", &object.GetTransform()).AddComponent<MeshRenderer>();
        m_Wrapper = &object.AddComponent<AnimatorControllerSimple>();
        // The flag is set before Init because the part is expected to be off as soon as Build
        // returns.
        m_Wrapper->m_TurnComponentsOnOff = true;
        m_Wrapper->Init();
    }
    AnimatorControllerSimple::ReachedStopTagCallback Recorder() {
        return [this](int layer, const std::string& data) { m_Ended.emplace_back(layer, data); };
    }
    // Gives the first frame, counted from 1, after which nothing plays, or -1 if the limit runs
    // out. The default 400 frames are 12.5 s at 1/32 s each, so a result above 0 means that the
    // run did end.
    int FramesUntilStopped(int limit = 400) {
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (!m_Wrapper->IsPlaying()) {
                return frame;
            }
        }
        return -1;
    }

    MeshRenderer* m_Part = nullptr;
    AnimatorControllerSimple* m_Wrapper = nullptr;
    std::vector<std::pair<int, std::string>> m_Ended;
};

TEST_F(AnimatorWrapperTest, PlaysWithItsPartsOnAndCallsBackAtTheStopState) {
    Build(0.5f);
    EXPECT_FALSE(m_Part->IsEnabled());
    m_Wrapper->Trigger("Start", true, 0, Recorder(), "Done");
    EXPECT_TRUE(m_Wrapper->IsPlaying());
    EXPECT_TRUE(m_Part->IsEnabled());
    Frame(4);
    EXPECT_GT(m_Wrapper->GetCurrentStatesPlaybackPositionFrac(0), 0.0f);
    EXPECT_EQ(m_Wrapper->GetCurrentStatesShortNameHash(0), AnimatorController::StringToHash("Play"));
    const int frames = FramesUntilStopped();
    // A clip of 0.5 s takes 16 frames. The 4 already run are added to those counted, with 2 frames
    // of leeway either way.
    EXPECT_NEAR(4 + frames, 0.5 / d_Step, 2.0);
    EXPECT_FALSE(m_Part->IsEnabled());
    EXPECT_FALSE(m_Wrapper->GetActive());
    EXPECT_EQ(m_Ended, (std::vector<std::pair<int, std::string>>{{0, "Done"}}));
}

TEST_F(AnimatorWrapperTest, EndIsFoundNoSoonerThanSixFramesAndATenthOfASecond) {
    Build(0.001f);  // reaches its Stop state on the first animation step
    m_Wrapper->Trigger("Start", true, -1, Recorder());
    // Four frames of 1/32 s make 0.125 s, already past the tenth of a second, so the frame count
    // decides here: six must have gone by, and the seventh finds the end.
    EXPECT_EQ(FramesUntilStopped(), 7);
    // The callback gets back the layer that was passed to Trigger, here -1, and an empty text when
    // no data was given.
    EXPECT_EQ(m_Ended, (std::vector<std::pair<int, std::string>>{{-1, ""}}));
}

TEST_F(AnimatorWrapperTest, DelayedStartKeepsPartsOffUntilItsTime) {
    Build(0.5f);
    m_Wrapper->Trigger("Start", true, 0, Recorder(), "", 1.0f);
    // A start that is still waiting counts as playing, though its parts are off. The checks at 0.9
    // s and 1.1 s lie on either side of the 1 s delay.
    EXPECT_TRUE(m_Wrapper->IsPlaying());
    FramesFor(0.9);
    EXPECT_FALSE(m_Part->IsEnabled());
    EXPECT_FLOAT_EQ(m_Wrapper->GetCurrentStatesPlaybackPositionFrac(0), 0.0f);
    FramesFor(0.2);
    EXPECT_TRUE(m_Part->IsEnabled());
    EXPECT_GT(FramesUntilStopped(), 0);
    EXPECT_EQ(m_Ended.size(), 1u);
}

TEST_F(AnimatorWrapperTest, StopCancellingTheOnlyPendingStartEndsAtOnce) {
    Build(0.5f);
    m_Wrapper->Trigger("Start", true, 0, Recorder(), "", 1.0f);
    m_Wrapper->Stop();
    EXPECT_FALSE(m_Wrapper->IsPlaying());
    // This runs past the 1 s at which the start was due, to show that Stop dropped it for good. No
    // callback comes either, since nothing was played.
    FramesFor(1.5);
    EXPECT_FALSE(m_Part->IsEnabled());  // it never started
    EXPECT_TRUE(m_Ended.empty());
}

TEST_F(AnimatorWrapperTest, StopCancellingADelayedRestartWaitsForTheRunningAnimation) {
    Build(0.5f);
    m_Wrapper->Trigger("Start", true, 0, Recorder(), "first");
    Frame(2);
    // This request brings its own callback data, but it is cancelled before its 5 s are up, so the
    // end of the running animation must still report "first".
    m_Wrapper->Trigger("Start", true, 0, Recorder(), "second", 5.0f);
    m_Wrapper->Stop();
    EXPECT_TRUE(m_Wrapper->IsPlaying());
    EXPECT_GT(FramesUntilStopped(), 0);
    EXPECT_EQ(m_Ended, (std::vector<std::pair<int, std::string>>{{0, "first"}}));
}

TEST_F(AnimatorWrapperTest, StopSetsTheStopTriggersOfTheLayersAsked) {
    struct Case {
        const char* m_Name;
        std::optional<std::vector<int>> m_Layers;
        std::set<std::string> m_Expected;
    };
    // Layer 0 uses plain "Stop" and a higher layer adds "L" and its number. Start is in each set
    // because Trigger set it. No StopL4 is declared, so asking for layer 4 adds nothing.
    const std::vector<Case> cases = {
        {"layers 0 and 3", std::vector<int>{0, 3}, {"Start", "Stop", "StopL3"}},
        {"every layer", std::nullopt, {"Start", "Stop", "StopL1", "StopL2"}},
        {"a layer without a trigger", std::vector<int>{4}, {"Start"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.m_Name);
        Build(5.0f);
        m_Wrapper->Trigger("Start");
        Frame();
        m_Wrapper->Stop(testCase.m_Layers);
        EXPECT_EQ(m_Wrapper->GetTriggersSet(), testCase.m_Expected);
    }
}

TEST_F(AnimatorWrapperTest, StopMovesThePlayingAnimationToItsEnd) {
    Build(5.0f);
    m_Wrapper->Trigger("Start", true, 0, Recorder(), "stopped");
    Frame(2);
    m_Wrapper->Stop(std::vector<int>{0});
    // Left alone, the 5 s clip would take 160 frames, so fewer than 10 means that Stop cut it
    // short. The callback check below rules out the -1 of a run that did not end.
    EXPECT_LT(FramesUntilStopped(), 10);
    EXPECT_EQ(m_Ended, (std::vector<std::pair<int, std::string>>{{0, "stopped"}}));
}

TEST_F(AnimatorWrapperTest, PausedUntilTheLastRequesterResumes) {
    Build(1.0f);
    m_Wrapper->Trigger("Start");
    Frame(2);
    m_Wrapper->Pause("Hud", true);
    m_Wrapper->Pause("Camera", true);
    const float frozen = m_Wrapper->GetCurrentStatesPlaybackPositionFrac(0);
    Frame(5);
    // Camera still holds its pause after Hud lets go, so five more frames must leave the position
    // where it was.
    m_Wrapper->Pause("Hud", false);
    Frame(5);
    EXPECT_FLOAT_EQ(m_Wrapper->GetCurrentStatesPlaybackPositionFrac(0), frozen);
    m_Wrapper->Pause("Camera", false);
    Frame(2);
    EXPECT_GT(m_Wrapper->GetCurrentStatesPlaybackPositionFrac(0), frozen);

    // A trigger that does not allow pausing runs on.
    m_Wrapper->Trigger("Start", false);
    m_Wrapper->Pause("Hud", true);
    Frame();  // the restart takes effect in the animation step
    const float running = m_Wrapper->GetCurrentStatesPlaybackPositionFrac(0);
    Frame(3);
    EXPECT_GT(m_Wrapper->GetCurrentStatesPlaybackPositionFrac(0), running);
}

TEST_F(AnimatorWrapperTest, RunTimeEventsCallBackAsTheClipPassesThem) {
    Build(0.5f);
    std::vector<std::string> calls;
    m_Wrapper->AddAnimationEvent(
        "mid", "Pulse", 0.25f, [&calls] { calls.push_back("mid"); }, false);
    // The last argument makes the time count back from the clip's end: 0.5 less 0.1 is 0.4 s. That
    // is why the first 0.3 s pass "mid" at 0.25 s but not "late".
    m_Wrapper->AddAnimationEvent(
        "late", "Pulse", 0.1f, [&calls] { calls.push_back("late"); }, true);
    // No clip has this name, so the request is accepted without an error and its callback is not
    // called.
    m_Wrapper->AddAnimationEvent(
        "none", "NoSuchClip", 0.1f, [&calls] { calls.push_back("none"); }, false);
    m_Wrapper->Trigger("Start");
    FramesFor(0.3);
    EXPECT_EQ(calls, (std::vector<std::string>{"mid"}));
    FramesFor(0.3);
    EXPECT_EQ(calls, (std::vector<std::string>{"mid", "late"}));
    // A clip event whose index or id does not match is ignored.
    m_Wrapper->AnimationEventCallBack("0,late");
    m_Wrapper->AnimationEventCallBack("7,mid");
    m_Wrapper->AnimationEventCallBack("x,mid");
    // Indexes follow the order of adding, "mid" 0 and "late" 1, so this pair matches and calls
    // "late" once more.
    m_Wrapper->AnimationEventCallBack("1,late");
    EXPECT_EQ(calls, (std::vector<std::string>{"mid", "late", "late"}));
}

TEST_F(AnimatorWrapperTest, SoundEventsPlayThroughTheEffectsService) {
    Build(0.5f);
    // The event's text names a sound effect; what is counted below is the clip "Hit" that the
    // effects service plays for it.
    m_Wrapper->GetAnimationClips().front()->AddEvent(
        AnimationEvent{0.1f, AnimatorControllerSimple::d_SFXEventFunctionName, "Game_HitCueball"});
    m_Wrapper->Trigger("Start");
    FramesFor(0.2);
    ASSERT_EQ(m_Audio.GetPlays("Hit").size(), 1u);
    EXPECT_NEAR(m_Audio.GetPlays("Hit")[0].m_Volume, 0.7f, 1e-6f);
}

}  // namespace
}  // namespace zp

namespace zp {
namespace {

// The shipped icon and button controllers through the wrapper: Start fades the icon's material in,
// Stop fades it out to its "Stop" state and calls back; the button's clip plays its press sound.
class ShippedAnimationTest : public EffectsFixture {
protected:
    ShippedAnimationTest()
        : m_Content(AnimationContent::Load(std::filesystem::path(ZP_SOURCE_DIR) / "data")) {}

    // Each element gets a new material, so fade values written in one test do not reach another.
    // Unlike the fixture above, this one neither sets m_TurnComponentsOnOff nor calls Init itself.
    AnimatorControllerSimple& Build(const std::string& controllerName) {
        SceneObject& object = m_Runtime.GetWorld().CreateObject(controllerName);
        object.AddComponent<Animator>().SetController(m_Content.FindController(controllerName));
        m_Renderer = &object.AddComponent<MeshRenderer>();
        m_Renderer->SetSharedMaterial(std::make_shared<Material>());
        return object.AddComponent<AnimatorControllerSimple>();
    }

    AnimationContent m_Content;
    MeshRenderer* m_Renderer = nullptr;
};

TEST_F(ShippedAnimationTest, IconFadesInAndOutAndEndsAtItsStopState) {
    AnimatorControllerSimple& icon = Build("Icon");
    std::vector<std::string> ended;
    icon.Trigger(
        "Start", true, 0, [&ended](int, const std::string& data) { ended.push_back(data); }, "on");
    FramesFor(0.2);
    const float halfway = m_Renderer->GetMaterial()->GetFloat("_Fade");
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 0.7f);
    FramesFor(0.5);
    EXPECT_FLOAT_EQ(m_Renderer->GetMaterial()->GetFloat("_Fade"), 1.0f);
    EXPECT_TRUE(icon.IsPlaying());  // "On" is no end state
    icon.Stop();
    FramesFor(0.5);
    EXPECT_FALSE(icon.IsPlaying());
    // The callback was handed over with Start, yet it waits while the icon rests in "On" and comes
    // once, after Stop has led to the end state.
    EXPECT_EQ(ended, (std::vector<std::string>{"on"}));
    EXPECT_FLOAT_EQ(m_Renderer->GetMaterial()->GetFloat("_Fade"), 0.0f);
    EXPECT_EQ(icon.GetCurrentStatesShortNameHash(0), AnimatorController::StringToHash("Off"));
}

TEST_F(ShippedAnimationTest, ButtonPressClipPlaysItsSound) {
    m_Sfx->LoadSFXAudioClips({{"ButtonPressStd", "Hit", {}, 1.0f}});
    AnimatorControllerSimple& button = Build("MenuButton");
    button.Trigger("Pressed");
    FramesFor(0.5);
    EXPECT_EQ(m_Audio.GetPlays("Hit").size(), 1u);
    // Stop is not called here: the press comes to its end by itself within the half second.
    EXPECT_FALSE(button.IsPlaying());
}

}  // namespace
}  // namespace zp

namespace zp {
namespace {

class DestroyOnAnimationEndTest : public EffectsFixture {};

TEST_F(DestroyOnAnimationEndTest, LivesItsStartupFramesThenGoesOnceTheClipIsThrough) {
    const auto controller = MakeController(0.5f);
    struct Case {
        const char* m_Name;
        float m_StartAt;  // normalised time the clip starts from
        int m_FramesAlive;
    };
    // 0.5 s at 1/32 s a frame: past 0.98 after 16 frames.
    const Case cases[] = {{"already past the end", 0.99f, 4}, {"from the start", 0.0f, 16}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.m_Name);
        SceneObject& object = m_Runtime.GetWorld().CreateObject("Flash");
        // The object is put together while inactive, so DestroyOnAnimationEnd begins with an
        // animator that already plays from the chosen time.
        object.SetActive(false);
        Animator& animator = object.AddComponent<Animator>();
        animator.SetController(controller);
        animator.Play("Play", 0, testCase.m_StartAt);
        object.AddComponent<DestroyOnAnimationEnd>();
        object.SetActive(true);
        // The handle gives null once the object is gone, so the loop can ask about it without a
        // dangling pointer. A pending destruction also ends the loop, and 100 frames bound it.
        const Handle<SceneObject> handle(&object);
        int frames = 0;
        while (handle.Get() != nullptr && !handle.Get()->IsDestroyPending() && frames < 100) {
            Frame();
            ++frames;
        }
        // From the start, 15 frames reach about 0.94 of the clip and 16 reach 1.0. The loop also
        // counts the frame in which the destruction is asked for, giving 17, or 5 for the clip
        // already past its end.
        EXPECT_EQ(frames, testCase.m_FramesAlive + 1);
        Frame();
    }
}

}  // namespace
}  // namespace zp
