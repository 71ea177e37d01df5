// The legacy clip player: clips by name played once through in the frame's animation step, their
// events sent to the object's animation targets, the normalised time while a clip plays.
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationTarget.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/FixedStepClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zp {
namespace {

// Plays legacy clips on an object named Badge and checks what its event log receives. The fixture
// attaches the animation system to a runtime whose clock moves 0.25 s a frame, so clips advance as
// the tests run frames. Playback starts by name on the player, and events due in a frame reach the
// log because it sits on the same object. Each test gets a new runtime, player and log.
class EventLog : public CloneableComponent<EventLog>, public AnimationTarget {
public:
    bool CallAnimationOperation(std::string_view operation, const std::string& argument) override {
        m_Calls.push_back(std::string(operation) + ":" + argument);
        return true;
    }
    std::vector<std::string> m_Calls;
};

class ClipPlayerTest : public ::testing::Test {
protected:
    ClipPlayerTest() : m_Runtime(std::make_unique<FixedStepClock>(0.25)) {
        AnimationSystem::Attach(m_Runtime);
        SceneObject& object = m_Runtime.GetWorld().CreateObject("Badge");
        m_Log = &object.AddComponent<EventLog>();
        m_Player = &object.AddComponent<Animation>();
        auto pop = std::make_shared<AnimationClip>("Pop", 1.0f);
        pop->AddEvent({0.0f, "Sound", "start"});
        pop->AddEvent({0.5f, "Sound", "middle"});
        pop->AddEvent({1.0f, "Sound", "end"});
        m_Player->AddClip(pop);
        // Registered under a name other than the clip's own: the tests play it as FadeOut, not
        // Fade.
        m_Player->AddClip(std::make_shared<AnimationClip>("Fade", 0.5f), "FadeOut");
    }
    Runtime m_Runtime;
    EventLog* m_Log = nullptr;
    Animation* m_Player = nullptr;
};

TEST_F(ClipPlayerTest, PlaysAClipOnceThroughWithItsEvents) {
    EXPECT_FALSE(m_Player->Play("Missing"));
    EXPECT_FALSE(m_Player->IsPlaying());
    ASSERT_TRUE(m_Player->Play("Pop"));
    EXPECT_TRUE(m_Player->IsPlaying("Pop"));
    EXPECT_FALSE(m_Player->IsPlaying("FadeOut"));
    // Two frames are 0.5 s of a 1 s clip. The event at time 0 and the one exactly on the 0.5 s
    // frame boundary have both fired.
    m_Runtime.RunFrames(2);
    EXPECT_FLOAT_EQ(m_Player->GetNormalizedTime("Pop"), 0.5f);
    EXPECT_EQ(m_Log->m_Calls, (std::vector<std::string>{"Sound:start", "Sound:middle"}));
    // The fourth frame reaches 1.0 s: the closing event is still sent, then the clip counts as
    // stopped and its normalised time reads 0.
    m_Runtime.RunFrames(2);
    EXPECT_FALSE(m_Player->IsPlaying());
    EXPECT_FLOAT_EQ(m_Player->GetNormalizedTime("Pop"), 0.0f);
    EXPECT_EQ(m_Log->m_Calls.back(), "Sound:end");
    EXPECT_EQ(m_Log->m_Calls.size(), 3u);
}

TEST_F(ClipPlayerTest, AnotherPlayOrAStopEndsTheClipPlaying) {
    ASSERT_TRUE(m_Player->Play("Pop"));
    m_Runtime.RunFrames(1);
    ASSERT_TRUE(m_Player->Play("FadeOut"));  // under the name it was added with
    EXPECT_FALSE(m_Player->IsPlaying("Pop"));
    m_Runtime.RunFrames(1);
    // One 0.25 s frame of a 0.5 s clip gives 0.5.
    EXPECT_FLOAT_EQ(m_Player->GetNormalizedTime("FadeOut"), 0.5f);
    m_Player->Stop();
    EXPECT_FALSE(m_Player->IsPlaying());
    // A disabled player stands still.
    m_Player->Play("Pop");
    m_Player->SetEnabled(false);
    m_Runtime.RunFrames(2);
    m_Player->SetEnabled(true);
    EXPECT_FLOAT_EQ(m_Player->GetNormalizedTime("Pop"), 0.0f);
}

}  // namespace
}  // namespace zp
