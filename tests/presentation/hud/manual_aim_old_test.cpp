// The old fine-aiming dial, placed in a scene and turned by a finger through the input queue: a
// touch brings it on, the disc follows the finger within +-45 degrees, drifts back by 12 % a frame
// once the finger is lifted and goes off after 5 s without a touch.
#include "hud_aim_fixture.h"

#include <cmath>

namespace zp::test {
namespace {

using EMyStates = ManualAimOld::EMyStates;

class ManualAimOldTest : public HudAimFixture {
protected:
    // A 200 x 200 pixel dial centred on the screen, with its three parts.
    ManualAimOld& Make() {
        SceneObject& object = World().CreateObject("Dial");
        object.SetActive(false);
        object.SetLayer(d_ButtonLayer);
        object.GetTransform().SetPosition({400.0f, 300.0f, 0.0f});
        object.AddComponent<BoxCollider>(Vector3::Zero(), Vector3(200.0f, 200.0f, 0.0f));
        auto part = [&](const char* name) {
            SceneObject& child = World().CreateObject(name, &object.GetTransform());
            child.SetLayer(d_ButtonLayer);
            AddPicture(child, "Mesh", Color(1.0f, 1.0f, 1.0f, 1.0f));
            return &child.AddComponent<TextureText2D3D>();
        };
        auto& dial = object.AddComponent<ManualAimOld>();
        dial.m_Dial = part("DialFace");
        dial.m_Disc = part("Disc");
        dial.m_DiscThumbPad = part("ThumbPad");
        object.SetActive(true);
        return dial;
    }
    // A pixel of the dial at fractions of its box.
    static Vector3 At(float xFrac, float yFrac) { return {300.0f + 200.0f * xFrac, 200.0f + 200.0f * yFrac, 0.0f}; }
};

TEST_F(ManualAimOldTest, TheTouchAngleIsMeasuredFromUpOnEitherSide) {
    struct Case {
        float m_X, m_Y, m_Degrees;
    };
    const Case cases[] = {
        {0.5f, 1.0f, 0.0f}, {1.0f, 1.0f, 45.0f}, {0.0f, 1.0f, 45.0f},
        {1.0f, 0.5f, 90.0f}, {0.0f, 0.5f, 90.0f}, {0.5f, 0.0f, 90.0f}, {0.8f, 0.1f, 90.0f},
    };
    for (const Case& c : cases) {
        TouchScreen::TouchClickInfo click;
        click.xFrac = c.m_X;
        click.yFrac = c.m_Y;
        EXPECT_NEAR(ManualAimOld::GetTouchAngleInDegrees(click), c.m_Degrees, 0.1f) << c.m_X << ", " << c.m_Y;
    }
}

TEST_F(ManualAimOldTest, AFingerTurnsTheDiscWithinFortyFiveDegreesAndLetGoItDriftsBack) {
    ManualAimOld& dial = Make();
    Frame();
    EXPECT_FALSE(dial.GetActive());
    // A touch brings it on.
    Touch(At(0.5f, 0.95f), true);
    Lift(At(0.5f, 0.95f));
    FramesFor(0.3);
    ASSERT_EQ(dial.GetState(), EMyStates::eOn);

    // From the top round to the right side: a turn of 90 degrees, held at -45.
    Touch(At(0.5f, 0.95f), true);
    Step({InputEvent::Touch(m_Screen, 0, Touchscreen::ETouchPhase::eMoved, {At(0.9f, 0.9f).x, At(0.9f, 0.9f).y})});
    EXPECT_NEAR(dial.GetAngleInDegrees(), -45.0f, 0.5f);
    Step({InputEvent::Touch(m_Screen, 0, Touchscreen::ETouchPhase::eMoved, {At(0.95f, 0.5f).x, At(0.95f, 0.5f).y})});
    EXPECT_FLOAT_EQ(dial.GetAngleInDegrees(), -45.0f);
    EXPECT_NEAR(dial.m_Disc->GetTransform().GetLocalEulerAngles().z, 315.0f, 0.01f);
    EXPECT_NEAR(dial.m_DiscThumbPad->GetTransform().GetLocalEulerAngles().z, 45.0f, 0.01f);

    Lift(At(0.95f, 0.5f));
    const float afterLift = dial.GetAngleInDegrees();
    EXPECT_NEAR(afterLift, -45.0f * 0.88f, 0.01f);
    Frame();
    EXPECT_NEAR(dial.GetAngleInDegrees(), afterLift * 0.88f, 0.01f);

    // Five seconds without a touch: off.
    FramesFor(5.5);
    EXPECT_EQ(dial.GetState(), EMyStates::eOff);
    EXPECT_FALSE(dial.m_Dial->IsTurnedOn());
}

}  // namespace
}  // namespace zp::test
