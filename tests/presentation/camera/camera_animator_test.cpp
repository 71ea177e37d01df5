// The animator-driven camera clip: a trigger turns its camera on and starts the animator's
// state, it reports finished once that state has all but run its course (camera still on), and
// End turns the camera off and puts the animator back in "Idle".
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/camera/CameraMaxAnimatorController.h"

#include <gtest/gtest.h>

#include <memory>

namespace zp::test {
namespace {

class CameraAnimatorTest : public ::testing::Test {
protected:
    static constexpr float d_Frame = 1.0f / 60.0f;

    void SetUp() override {
        auto controller = std::make_shared<AnimatorController>("CameraFlyover");
        controller->AddTrigger("Flyover");
        AnimatorLayer& layer = controller->AddLayer("Base");
        layer.m_States.push_back({"Idle", "", nullptr, false, ""});
        layer.m_States.push_back(
            {"Flyover", "", std::make_shared<AnimationClip>("Flyover", 1.0f), false, ""});
        layer.m_Transitions.push_back({"", "Flyover", "Flyover"});
        layer.m_DefaultState = "Idle";
        SceneObject& object = m_World.CreateObject("CameraMaxAnimator");
        m_Animator = &object.AddComponent<Animator>();
        m_Animator->SetController(controller);
        m_Camera = &m_World.CreateObject("Camera180", &object.GetTransform()).AddComponent<Camera>();
        m_Clip = &object.AddComponent<CameraMaxAnimatorController>();
    }

    // One frame: the animation step, then the clip's own step.
    void Frame() {
        m_Animator->Step(d_Frame);
        m_Clip->Tick();
    }

    World m_World;
    Animator* m_Animator = nullptr;
    Camera* m_Camera = nullptr;
    CameraMaxAnimatorController* m_Clip = nullptr;
};

TEST_F(CameraAnimatorTest, AtCreationTheCameraIsOffAndNothingPlays) {
    EXPECT_FALSE(m_Camera->IsEnabled());
    EXPECT_TRUE(m_Clip->HasFinished());
    EXPECT_FALSE(m_Clip->IsEnabled());
}

TEST_F(CameraAnimatorTest, ATriggerPlaysUntilTheStateHasNearlyRunItsCourse) {
    m_Clip->Trigger("Flyover");
    EXPECT_TRUE(m_Camera->IsEnabled());
    EXPECT_FALSE(m_Clip->HasFinished());
    EXPECT_TRUE(m_Clip->IsEnabled());

    int frames = 0;
    while (!m_Clip->HasFinished() && frames < 600) {
        Frame();
        ++frames;
        if (!m_Clip->HasFinished()) {
            EXPECT_LE(m_Animator->GetCurrentAnimatorStateInfo(0).m_NormalizedTime,
                      CameraMaxAnimatorController::d_FinishedNormalisedTime + 1e-4f)
                << "still playing at frame " << frames;
        }
    }
    EXPECT_EQ(m_Animator->GetCurrentAnimatorStateInfo(0).m_Name, "Flyover");
    // 0.98 of the one-second state: frame 59, at 60 frames a second.
    EXPECT_EQ(frames, 59);
    EXPECT_TRUE(m_Camera->IsEnabled()) << "the camera holds the last frame until End";
}

TEST_F(CameraAnimatorTest, EndTurnsTheCameraOffAndGoesBackToIdle) {
    m_Clip->Trigger("Flyover");
    for (int frame = 0; frame < 20; ++frame) {
        Frame();
    }
    ASSERT_EQ(m_Animator->GetCurrentAnimatorStateInfo(0).m_Name, "Flyover");
    m_Clip->End();
    EXPECT_FALSE(m_Camera->IsEnabled());
    EXPECT_TRUE(m_Clip->HasFinished());
    EXPECT_FALSE(m_Clip->IsEnabled());
    EXPECT_EQ(m_Animator->GetCurrentAnimatorStateInfo(0).m_Name,
              CameraMaxAnimatorController::d_IdleStateName);
}

}  // namespace
}  // namespace zp::test
