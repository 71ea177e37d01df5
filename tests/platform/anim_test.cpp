// The animation model: triggers that are parameters, transitions from a state or any state,
// finished clips moving on, normalised time, clip events once per pass, and the frame's step.
#include "platform/anim/Animator.h"
#include "platform/runtime/Runtime.h"
#include "platform/time/FixedStepClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zp {
namespace {

struct AnimFixture : public ::testing::Test {
    AnimFixture() : m_Runtime(std::make_unique<FixedStepClock>(0.25)) {
        m_Clip = std::make_shared<AnimationClip>("Spin", 1.0f);
        m_Controller = std::make_shared<AnimatorController>("Spinner");
        AnimatorLayer& layer = m_Controller->AddLayer("Base");
        layer.m_States = {{"Idle", "Stop", nullptr, false, {}},
                          {"Once", "", m_Clip, false, "Idle"},
                          {"Loop", "", m_Clip, true, {}}};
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
    m_Animator->SetTrigger("NotAParameter");
    EXPECT_FALSE(m_Animator->IsTriggerSet("NotAParameter"));
    m_Animator->SetTrigger("Go");
    m_Runtime.RunFrames(2);
    const AnimatorStateInfo playing = m_Animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(playing.IsName("Once"));
    EXPECT_FLOAT_EQ(playing.m_NormalizedTime, 0.5f);
    EXPECT_FALSE(m_Animator->IsTriggerSet("Go"));  // consumed
    // "Go" only leaves Idle: set while playing, it waits.
    m_Animator->SetTrigger("Go");
    m_Runtime.RunFrames(2);
    EXPECT_TRUE(m_Animator->GetCurrentAnimatorStateInfo(0).IsTag("Stop"));
    m_Runtime.RunFrames(1);
    EXPECT_TRUE(m_Animator->GetCurrentAnimatorStateInfo(0).IsName("Once"));
}

TEST_F(AnimFixture, EventsFireOncePerPassAndOnlyWhileEnabled) {
    m_Clip->AddEvent({0.6f, "Hook", "b"});
    m_Clip->AddEvent({0.3f, "Hook", "a"});
    m_Animator->SetTrigger("Loop");
    m_Runtime.RunFrames(8);  // two passes
    EXPECT_EQ(m_Events, (std::vector<std::string>{"a", "b", "a", "b"}));
    EXPECT_FLOAT_EQ(m_Animator->GetCurrentAnimatorStateInfo(0).m_NormalizedTime, 2.0f);

    m_Animator->SetEnabled(false);
    m_Runtime.RunFrames(4);
    EXPECT_EQ(m_Events.size(), 4u);
    m_Animator->SetEnabled(true);
    m_Animator->SetSpeed(0.0f);
    m_Runtime.RunFrames(4);
    EXPECT_EQ(m_Events.size(), 4u);
}

TEST(AnimatorControllerTest, ListsEachClipOnceAndHashesNames) {
    AnimatorController controller;
    auto clip = std::make_shared<AnimationClip>("A", 1.0f);
    controller.AddLayer("L0").m_States = {{"S0", "", clip, false, {}}, {"S1", "", clip, false, {}}};
    controller.AddLayer("L1").m_States = {{"S2", "", nullptr, false, {}}};
    EXPECT_EQ(controller.GetAnimationClips().size(), 1u);
    EXPECT_EQ(AnimatorController::StringToHash("Stop"), AnimatorController::StringToHash("Stop"));
    EXPECT_NE(AnimatorController::StringToHash("Stop"), AnimatorController::StringToHash("StopL1"));
}

}  // namespace
}  // namespace zp
