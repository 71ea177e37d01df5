// The manual aimer from its shipped template: the panels slide in and out through their animators,
// the slow buttons ask for one fine step per press and the fast buttons for a turn in every frame
// they are held, pressed by touches on the input queue; the notch layout; the content check on
// the panels' animators.
#include "hud_aim_fixture.h"

#include "platform/content/ContentError.h"

namespace zp::test {
namespace {

using EMyStates = ManualAim::EMyStates;

class ManualAimTest : public HudAimFixture {
protected:
    ManualAim& Load() {
        SceneObject& copy = LoadTemplate("HudAimManualAimer");
        ManualAim* aim = copy.GetComponent<ManualAim>();
        EXPECT_NE(aim, nullptr);
        return *aim;
    }
    // Runs frames until the state is reached; the seconds it took, or -1 after 3 s.
    double RunUntil(ManualAim& aim, EMyStates state) {
        for (int frame = 0; frame < 96; ++frame) {
            if (aim.GetState() == state) {
                return frame * d_Step;
            }
            Frame();
        }
        return -1.0;
    }
    void ComeOn(ManualAim& aim) {
        aim.Trigger(0.0f);
        ASSERT_GE(RunUntil(aim, EMyStates::eOn), 0.0);
        FramesFor(0.5);  // the buttons' fade-in
    }
};

TEST_F(ManualAimTest, SlidesInAfterItsDelayAndOutOnceTheRightPanelHasStopped) {
    ManualAim& aim = Load();
    EXPECT_EQ(aim.GetState(), EMyStates::eOff);
    EXPECT_FALSE(aim.GetVisible());
    aim.Trigger(0.25f);
    EXPECT_EQ(aim.GetState(), EMyStates::eComingOn);
    FramesFor(0.2);
    EXPECT_FALSE(aim.m_ButtonLeftSlow->IsButtonTurnedOn()) << "still waiting for its delay";
    const double onAfter = RunUntil(aim, EMyStates::eOn);
    EXPECT_GT(onAfter, 0.3) << "the slide of 0.35 s after the delay";
    EXPECT_TRUE(aim.GetVisible());
    for (MenuButtonMesh* button : {aim.m_ButtonLeftSlow.Get(), aim.m_ButtonLeftFast.Get(),
                                   aim.m_ButtonRightSlow.Get(), aim.m_ButtonRightFast.Get()}) {
        EXPECT_TRUE(button->IsButtonTurnedOn()) << button->GetName();
    }
    EXPECT_TRUE(aim.m_LeftSideBG->IsTurnedOn());
    // The left panel has slid in to its place.
    EXPECT_NEAR(aim.m_LeftSideAnimatorController->GetTransform().GetLocalPosition().x, 0.0f, 1e-3f);

    aim.Stop();
    EXPECT_EQ(aim.GetState(), EMyStates::eGoingOff);
    EXPECT_TRUE(aim.m_RightSideAnimatorController->IsPlaying());
    EXPECT_GE(RunUntil(aim, EMyStates::eOff), 0.0);
    EXPECT_FALSE(aim.m_RightSideAnimatorController->IsPlaying());
    EXPECT_FALSE(aim.m_LeftSideBG->IsTurnedOn());
    EXPECT_FALSE(aim.m_ButtonRightFast->IsButtonTurnedOn());
    EXPECT_NEAR(aim.m_RightSideAnimatorController->GetTransform().GetLocalPosition().x, 0.58f, 1e-3f);
}

TEST_F(ManualAimTest, RepeatedTriggersAndStopsStartOneRoutineEach) {
    ManualAim& aim = Load();
    aim.Trigger(0.0f);
    aim.Trigger(0.0f);
    ASSERT_GE(RunUntil(aim, EMyStates::eOn), 0.0);
    // A second coming-on would have fired "ComeOn" again and sent the panels back off screen.
    aim.Trigger(0.0f);
    Frame();
    EXPECT_EQ(aim.GetState(), EMyStates::eOn);
    EXPECT_NEAR(aim.m_LeftSideAnimatorController->GetTransform().GetLocalPosition().x, 0.0f, 1e-3f);

    aim.Stop();
    aim.Stop();
    EXPECT_GE(RunUntil(aim, EMyStates::eOff), 0.0);
    FramesFor(0.5);
    EXPECT_EQ(aim.GetState(), EMyStates::eOff);
    EXPECT_FALSE(aim.m_LeftSideBG->IsTurnedOn());
}

TEST_F(ManualAimTest, TheLaterOfATriggerAndAStopDecidesHowItEnds) {
    // A Stop within the start delay: the routine that was waiting must not bring the aimer in.
    ManualAim& aim = Load();
    aim.Trigger(0.1f);
    aim.Stop();
    FramesFor(1.5);
    EXPECT_EQ(aim.GetState(), EMyStates::eOff);
    EXPECT_FALSE(aim.m_LeftSideBG->IsTurnedOn());
    EXPECT_FALSE(aim.m_ButtonLeftSlow->IsButtonTurnedOn());

    // A Stop while the panels slide in: they go out again and the aimer never reports on.
    aim.Trigger(0.0f);
    Frame(2);
    aim.Stop();
    for (int frame = 0; frame < 48; ++frame) {
        Frame();
        ASSERT_NE(aim.GetState(), EMyStates::eOn) << frame;
    }
    EXPECT_EQ(aim.GetState(), EMyStates::eOff);

    // A Trigger while they slide out: the aimer ends on, with its parts shown.
    aim.Trigger(0.0f);
    ASSERT_GE(RunUntil(aim, EMyStates::eOn), 0.0);
    aim.Stop();
    Frame(3);
    aim.Trigger(0.0f);
    FramesFor(2.0);
    EXPECT_EQ(aim.GetState(), EMyStates::eOn);
    EXPECT_TRUE(aim.m_LeftSideBG->IsTurnedOn());
    EXPECT_TRUE(aim.m_ButtonRightFast->IsButtonTurnedOn());
    EXPECT_NEAR(aim.m_LeftSideAnimatorController->GetTransform().GetLocalPosition().x, 0.0f, 1e-3f);
}

// Which request each button makes, and how often, for a hold of a number of frames.
struct RequestCase {
    const char* m_Button;
    bool m_Fast;
    bool m_Left;
};

TEST_F(ManualAimTest, FastButtonsAskEveryFrameOfTheHoldSlowButtonsOncePerPress) {
    const RequestCase cases[] = {
        {"ButtonLeftSlow", false, true},
        {"ButtonLeftFast", true, true},
        {"ButtonRightSlow", false, false},
        {"ButtonRightFast", true, false},
    };
    ManualAim& aim = Load();
    ComeOn(aim);
    constexpr int d_HoldFrames = 12;
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.m_Button);
        const MenuButtonMesh* button = c.m_Left ? (c.m_Fast ? aim.m_ButtonLeftFast.Get() : aim.m_ButtonLeftSlow.Get())
                                                : (c.m_Fast ? aim.m_ButtonRightFast.Get() : aim.m_ButtonRightSlow.Get());
        ASSERT_EQ(button->GetName(), c.m_Button);
        const Vector3 pixel = PixelOf(*button);
        // Two presses, each held for the frames, with a frame without touches between.
        int fineLeft = 0;
        int fineRight = 0;
        int spinLeft = 0;
        int spinRight = 0;
        const auto poll = [&] {
            fineLeft += aim.FineControlLeftRequest() ? 1 : 0;
            fineRight += aim.FineControlRightRequest() ? 1 : 0;
            spinLeft += aim.SpinControlLeftRequest() ? 1 : 0;
            spinRight += aim.SpinControlRightRequest() ? 1 : 0;
        };
        for (int press = 0; press < 2; ++press) {
            for (int frame = 0; frame < d_HoldFrames; ++frame) {
                Touch(pixel, frame == 0);
                poll();
            }
            Lift(pixel);
            poll();
            for (int frame = 0; frame < 4; ++frame) {
                Frame();
                poll();
            }
        }
        const int fine = c.m_Fast ? 0 : 2;
        const int spin = c.m_Fast ? 2 * d_HoldFrames : 0;
        EXPECT_EQ(fineLeft, c.m_Left ? fine : 0);
        EXPECT_EQ(fineRight, c.m_Left ? 0 : fine);
        EXPECT_EQ(spinLeft, c.m_Left ? spin : 0);
        EXPECT_EQ(spinRight, c.m_Left ? 0 : spin);
    }
}

TEST_F(ManualAimTest, ATouchBesideTheButtonsAsksForNothing) {
    ManualAim& aim = Load();
    ComeOn(aim);
    const Vector3 beside(400.0f, 300.0f, 0.0f);
    bool any = false;
    for (int frame = 0; frame < 8; ++frame) {
        Touch(beside, frame == 0);
        any = any || aim.FineControlLeftRequest() || aim.FineControlRightRequest() || aim.SpinControlLeftRequest() ||
              aim.SpinControlRightRequest();
    }
    EXPECT_FALSE(any);
}

TEST_F(ManualAimTest, OnADeviceWithTheNotchOnTheLeftTheButtonsSitLower) {
    // This machine has no notch; a device with one applies the layout at creation.
    ManualAim& aim = Load();
    aim.ApplyNotchOnLeftLayout();
    for (MenuButtonMesh* button : {aim.m_ButtonLeftSlow.Get(), aim.m_ButtonLeftFast.Get(),
                                   aim.m_ButtonRightSlow.Get(), aim.m_ButtonRightFast.Get()}) {
        EXPECT_FLOAT_EQ(button->GetTransform().GetLocalPosition().y, ManualAim::d_NotchButtonLocalY)
            << button->GetName();
    }
    EXPECT_FLOAT_EQ(aim.m_LeftSideBG->GetTransform().GetLocalScale().y, ManualAim::d_NotchBGLocalScaleY);
    EXPECT_FLOAT_EQ(aim.m_RightSideBG->GetTransform().GetLocalScale().y, ManualAim::d_NotchBGLocalScaleY);
    // Without the notch the template's own layout stands.
    ManualAim& plain = Load();
    EXPECT_FLOAT_EQ(plain.m_ButtonLeftSlow->GetTransform().GetLocalPosition().y, 0.0f);
}

TEST_F(ManualAimTest, APanelWhoseAnimatorNeverReachesTheOnStateIsAContentError) {
    // The icon controller has no "HudManualAimerOn": the aimer would stay coming on for ever.
    const std::string json = R"({"format": "zp-template/1", "object": {"name": "Aimer",
      "components": [{"type": "ManualAim",
        "m_LeftSideAnimatorController": "./Left#AnimatorControllerSimple",
        "m_RightSideAnimatorController": "./Right#AnimatorControllerSimple",
        "m_LeftSideBG": "./Left#TextureText2D3D", "m_RightSideBG": "./Right#TextureText2D3D",
        "m_ButtonLeftSlow": "./B#MenuButtonMesh", "m_ButtonLeftFast": "./B#MenuButtonMesh",
        "m_ButtonRightSlow": "./B#MenuButtonMesh", "m_ButtonRightFast": "./B#MenuButtonMesh"}],
      "children": [
        {"name": "Left", "components": [{"type": "Animator", "controller": "anim/HudAimLeft.ctl.json"},
          {"type": "AnimatorControllerSimple"}, {"type": "TextureText2D3D"}]},
        {"name": "Right", "components": [{"type": "Animator", "controller": "anim/Icon.ctl.json"},
          {"type": "AnimatorControllerSimple"}, {"type": "TextureText2D3D"}]},
        {"name": "B", "components": [{"type": "BoxCollider"}, {"type": "MenuButtonMesh"}]}]}})";
    try {
        BuildTemplateText(json);
        FAIL() << "the file loaded";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.GetFile(), "Test.tpl.json");
        EXPECT_NE(error.GetJsonPath().find("m_RightSideAnimatorController"), std::string::npos) << error.GetJsonPath();
        EXPECT_NE(error.GetReason().find("\"Icon\""), std::string::npos) << error.GetReason();
        EXPECT_NE(error.GetReason().find("HudManualAimerOn"), std::string::npos) << error.GetReason();
    }
    // With both panels on the aimer's own controllers the same file loads.
    std::string fixed = json;
    fixed.replace(fixed.find("anim/Icon.ctl.json"), 18, "anim/HudAimRight.ctl.json");
    EXPECT_NO_THROW(BuildTemplateText(fixed));
}

}  // namespace
}  // namespace zp::test
