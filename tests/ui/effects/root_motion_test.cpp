// Root motion: with ApplyAnimatorMovementToTransform beside the animator, the root's own position
// curves no longer write the transform; the frame's displacement (carried on across loop passes)
// moves the object from where it stood, and each move is logged with the root position. Without it
// the curves set the position as before.
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/log/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/time/FixedStepClock.h"
#include "ui/effects/ApplyAnimatorMovementToTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zp {
namespace {

class RootMotionTest : public ::testing::Test {
protected:
    RootMotionTest() : m_Runtime(std::make_unique<FixedStepClock>(0.25)) {
        AnimationSystem::Attach(m_Runtime);
        auto clip = std::make_shared<AnimationClip>("Walk", 1.0f);
        // One unit along x a pass, bobbing in y, and a child part that is not the root.
        clip->AddCurve({"", "localPosition.x", {{0.0f, 0.0f}, {1.0f, 1.0f}}});
        clip->AddCurve({"", "localPosition.y", {{0.0f, 0.0f}, {0.5f, 0.2f}, {1.0f, 0.0f}}});
        clip->AddCurve({"Foot", "localPosition.z", {{0.0f, 0.0f}, {1.0f, 2.0f}}});
        m_Controller = std::make_shared<AnimatorController>("Walker");
        m_Controller->AddLayer("Base").m_States = {{"Walk", "", clip, true, {}}};
        Log::SetSink([this](LogLevel, std::string_view message) { m_Lines.emplace_back(message); });
    }
    ~RootMotionTest() override { Log::ResetSink(); }

    SceneObject& Walker(bool withRootMotion) {
        SceneObject& walker = m_Runtime.GetWorld().CreateObject("Walker");
        walker.GetTransform().SetLocalPosition({5.0f, 1.0f, 0.0f});
        m_Runtime.GetWorld().CreateObject("Foot", &walker.GetTransform());
        walker.AddComponent<Animator>().SetController(m_Controller);
        if (withRootMotion) {
            walker.AddComponent<ApplyAnimatorMovementToTransform>();
        }
        return walker;
    }

    Runtime m_Runtime;
    std::shared_ptr<AnimatorController> m_Controller;
    std::vector<std::string> m_Lines;
};

TEST_F(RootMotionTest, TheObjectMovesByTheRootDisplacementAcrossLoopPasses) {
    SceneObject& walker = Walker(true);
    m_Runtime.RunFrames(6);  // 1.5 s: one pass and a half
    const Vector3 position = walker.GetTransform().GetLocalPosition();
    EXPECT_NEAR(position.x, 6.5f, 1e-4f);
    EXPECT_NEAR(position.y, 1.2f, 1e-4f);  // half way through a pass: the bob's top
    EXPECT_NEAR(walker.GetComponent<Animator>()->GetRootPosition().x, 6.5f, 1e-4f);
    // The other parts follow their curves as ever.
    EXPECT_NEAR(walker.GetTransform().Find("Foot")->GetLocalPosition().z, 1.0f, 1e-4f);
    ASSERT_GE(m_Lines.size(), 2u);
    EXPECT_EQ(m_Lines[m_Lines.size() - 2], "delta : (0.25, 0.10, 0.00)") << "from 1.25 s to 1.5 s";
    EXPECT_EQ(m_Lines.back(), "rootPos : (6.50, 1.20, 0.00)");
}

TEST_F(RootMotionTest, WithoutTheComponentTheCurvesSetThePosition) {
    SceneObject& walker = Walker(false);
    m_Runtime.RunFrames(6);
    EXPECT_NEAR(walker.GetTransform().GetLocalPosition().x, 0.5f, 1e-4f);
    EXPECT_TRUE(m_Lines.empty());
}

TEST_F(RootMotionTest, AnAnimatorOutlivingTheComponentStopsMovingTheObject) {
    SceneObject& walker = Walker(true);
    m_Runtime.RunFrames(2);
    walker.GetComponent<ApplyAnimatorMovementToTransform>()->Destroy();
    m_Runtime.RunFrames(1);
    const float x = walker.GetTransform().GetLocalPosition().x;
    m_Runtime.RunFrames(2);
    EXPECT_FLOAT_EQ(walker.GetTransform().GetLocalPosition().x, x);
}

}  // namespace
}  // namespace zp
