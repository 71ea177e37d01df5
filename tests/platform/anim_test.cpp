// The animation model: triggers that are parameters, transitions from a state or any state,
// finished clips moving on, normalised time, clip events once per pass, and the frame's step.
#include "platform/anim/AnimationTarget.h"
#include "platform/anim/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/FixedStepClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zp {
namespace {

// Drives an animator through a three-state controller in quarter-second frames and checks its
// states, clip events and curves. Tests set a trigger, run frames, then read the state info, the
// events gathered by the receiver, or the values that curves wrote to the object and its child.
// The clip is shared between the fixture and two states, so events and curves a test adds after
// set-up still take part. The controller's clip list and name hashes are tested without the
// fixture.
struct AnimFixture : public ::testing::Test {
    AnimFixture() : m_Runtime(std::make_unique<FixedStepClock>(0.25)) {
        m_Clip = std::make_shared<AnimationClip>("Spin", 1.0f);
        m_Controller = std::make_shared<AnimatorController>("Spinner");
        AnimatorLayer& layer = m_Controller->AddLayer("Base");
        // Each row holds name, tag, clip, loop flag and the state to enter when the clip finishes.
        // Idle has no clip and stays until a trigger; Once falls back to Idle after its 1 s; Loop
        // repeats.
        layer.m_States = {{"Idle", "Stop", nullptr, false, {}},
                          {"Once", "", m_Clip, false, "Idle"},
                          {"Loop", "", m_Clip, true, {}}};
        // Rows are source state, trigger and destination. An empty source matches any state, so
        // Loop can be entered from anywhere while Go works from Idle alone.
        layer.m_Transitions = {{"Idle", "Go", "Once"}, {"", "Loop", "Loop"}};
        m_Controller->AddTrigger("Go");
        m_Controller->AddTrigger("Loop");
        m_Animator = &m_Runtime.GetWorld().CreateObject("Spinner").AddComponent<Animator>();
        m_Animator->SetController(m_Controller);
        m_Animator->SetEventReceiver(
            [this](const AnimationEvent& event) { m_Events.push_back(event.m_StringParameter); });
        AnimationSystem::Attach(m_Runtime);
    }

    Runtime m_Runtime;
    std::shared_ptr<AnimationClip> m_Clip;
    std::shared_ptr<AnimatorController> m_Controller;
    Animator* m_Animator = nullptr;
    std::vector<std::string> m_Events;
};

TEST_F(AnimFixture, TriggersFireTransitionsAndFinishedClipsMoveOn) {
    EXPECT_TRUE(m_Animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // A name that was not added as a trigger is ignored and does not become set.
    m_Animator->SetTrigger("NotAParameter");
    EXPECT_FALSE(m_Animator->IsTriggerSet("NotAParameter"));
    m_Animator->SetTrigger("Go");
    // The first frame both takes the transition and advances the new state, so two frames give 2 x
    // 0.25 s / 1 s = 0.5.
    m_Runtime.RunFrames(2);
    const AnimatorStateInfo playing = m_Animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(playing.IsName("Once"));
    EXPECT_FLOAT_EQ(playing.m_NormalizedTime, 0.5f);
    EXPECT_FALSE(m_Animator->IsTriggerSet("Go"));  // consumed
    // "Go" only leaves Idle: set while playing, it waits.
    m_Animator->SetTrigger("Go");
    // These frames bring Once to 1.0 s and it moves on to Idle, recognised here by its tag. The
    // waiting trigger is not used in that same step; the next frame takes it and enters Once
    // again.
    m_Runtime.RunFrames(2);
    EXPECT_TRUE(m_Animator->GetCurrentAnimatorStateInfo(0).IsTag("Stop"));
    m_Runtime.RunFrames(1);
    EXPECT_TRUE(m_Animator->GetCurrentAnimatorStateInfo(0).IsName("Once"));
}

TEST_F(AnimFixture, EventsFireOncePerPassAndOnlyWhileEnabled) {
    // Added in reverse order of time, yet a (0.3 s) must be heard before b (0.6 s) in each pass.
    m_Clip->AddEvent({0.6f, "Hook", "b"});
    m_Clip->AddEvent({0.3f, "Hook", "a"});
    m_Animator->SetTrigger("Loop");
    m_Runtime.RunFrames(8);  // two passes
    EXPECT_EQ(m_Events, (std::vector<std::string>{"a", "b", "a", "b"}));
    // Normalised time keeps counting whole passes of a loop instead of wrapping: 8 x 0.25 s over a
    // 1 s clip is 2.0.
    EXPECT_FLOAT_EQ(m_Animator->GetCurrentAnimatorStateInfo(0).m_NormalizedTime, 2.0f);

    m_Animator->SetEnabled(false);
    m_Runtime.RunFrames(4);
    EXPECT_EQ(m_Events.size(), 4u);
    m_Animator->SetEnabled(true);
    // Enabled again but at speed 0, so the clip's time stands still and no event comes due.
    m_Animator->SetSpeed(0.0f);
    m_Runtime.RunFrames(4);
    EXPECT_EQ(m_Events.size(), 4u);
}

TEST(AnimatorControllerTest, ListsEachClipOnceAndHashesNames) {
    AnimatorController controller;
    auto clip = std::make_shared<AnimationClip>("A", 1.0f);
    // Two states share one clip and a third has none: the list holds the clip once and no null
    // entry.
    controller.AddLayer("L0").m_States = {{"S0", "", clip, false, {}}, {"S1", "", clip, false, {}}};
    controller.AddLayer("L1").m_States = {{"S2", "", nullptr, false, {}}};
    EXPECT_EQ(controller.GetAnimationClips().size(), 1u);
    EXPECT_EQ(AnimatorController::StringToHash("Stop"), AnimatorController::StringToHash("Stop"));
    EXPECT_NE(AnimatorController::StringToHash("Stop"), AnimatorController::StringToHash("StopL1"));
}

// A component with one operation for clip events and one field for curves.
class Dial : public CloneableComponent<Dial>, public AnimationTarget {
public:
    // The return value tells the caller whether this component knows the operation. The argument
    // arrives as text and must start with a number, since std::stoi throws otherwise.
    bool CallAnimationOperation(std::string_view operation, const std::string& argument) override {
        if (operation != "AddTurns") {
            return false;
        }
        m_Turns += std::stoi(argument);
        m_Calls.push_back(argument);
        return true;
    }
    // Curves address a field as component name, dot, field name; other names are refused and leave
    // the needle as it was.
    bool SetAnimatedField(std::string_view field, float value) override {
        if (field != "Dial.m_Needle") {
            return false;
        }
        m_Needle = value;
        return true;
    }

    int m_Turns = 0;
    float m_Needle = 0.0f;
    std::vector<std::string> m_Calls;
};

TEST_F(AnimFixture, ClipEventsCallTheNamedOperationOfTheObjectsComponentsWithTheirArgument) {
    Dial& dial = m_Animator->GetSceneObject().AddComponent<Dial>();
    m_Clip->AddEvent({0.3f, "AddTurns", "2"});
    m_Clip->AddEvent({0.8f, "AddTurns", "5"});
    m_Clip->AddEvent({0.9f, "NoSuchOperation", "1"});
    m_Animator->SetTrigger("Go");
    // At 0.5 s only the 0.3 s event has passed. The fourth frame covers 0.75 s to 1.0 s and
    // delivers both later events, although Once finishes in that same frame.
    m_Runtime.RunFrames(2);
    EXPECT_EQ(dial.m_Turns, 2);
    m_Runtime.RunFrames(2);
    EXPECT_EQ(dial.m_Calls, (std::vector<std::string>{"2", "5"}));
    EXPECT_EQ(dial.m_Turns, 7);
    // The receiver still hears every event, known to the components or not.
    EXPECT_EQ(m_Events, (std::vector<std::string>{"2", "5", "1"}));
}

TEST_F(AnimFixture, CurvesDriveTransformsMaterialValuesAndComponentFields) {
    SceneObject& root = m_Animator->GetSceneObject();
    Dial& dial = root.AddComponent<Dial>();
    // Made a child of the animated object because curve paths are looked up from there: Panel
    // names this child and an empty path names the animated object itself.
    SceneObject& panel = m_Runtime.GetWorld().CreateObject("Panel", &root.GetTransform());
    MeshRenderer& renderer = panel.AddComponent<MeshRenderer>();
    const auto shared = std::make_shared<Material>();
    renderer.SetSharedMaterial(shared);
    // Keys are time and value pairs with straight lines between them. At 0.25 s this one gives -3
    // + 0.25 x 2 = -2.5.
    m_Clip->AddCurve({"Panel", "localPosition.x", {{1.0f, -1.0f}, {0.0f, -3.0f}}});  // sorted on adding
    m_Clip->AddCurve({"Panel", "localScale.y", {{0.0f, 0.5f}, {1.0f, 1.5f}}});
    m_Clip->AddCurve({"Panel", "material._FillFrac", {{0.0f, 0.0f}, {0.5f, 1.0f}}});
    m_Clip->AddCurve({"", "Dial.m_Needle", {{0.0f, 10.0f}, {1.0f, 20.0f}}});
    // No object has this path, so the curve has no effect and the others still apply.
    m_Clip->AddCurve({"Missing", "localPosition.x", {{0.0f, 9.0f}}});
    m_Animator->SetTrigger("Loop");
    m_Runtime.RunFrames(1);  // 0.25 s in
    EXPECT_FLOAT_EQ(panel.GetTransform().GetLocalPosition().x, -2.5f);
    EXPECT_FLOAT_EQ(panel.GetTransform().GetLocalScale().y, 0.75f);
    // The fill curve runs from 0 to 1 over 0.5 s, so 0.25 s is halfway.
    EXPECT_FLOAT_EQ(renderer.GetMaterial()->GetFloat("_FillFrac"), 0.5f);
    EXPECT_FLOAT_EQ(dial.m_Needle, 12.5f);
    m_Runtime.RunFrames(4);  // 1.25 s: the loop is a quarter into its second pass
    EXPECT_FLOAT_EQ(dial.m_Needle, 12.5f);
    // Past the last key the value holds.
    m_Runtime.RunFrames(1);
    // Six frames make 1.5 s, which is 0.5 s into the second pass, the time of the fill curve's
    // last key, whose value is 1.
    EXPECT_FLOAT_EQ(renderer.GetMaterial()->GetFloat("_FillFrac"), 1.0f);
    // The shared material is left alone: the renderer animates its own copy.
    EXPECT_FLOAT_EQ(shared->GetFloat("_FillFrac"), 0.0f);
}

}  // namespace
}  // namespace zp
