// The overlay camera switched by requester: on while any requester that turned it on has not
// turned it off, a name counted once, and the clear mode applied on every request.
#include "ui/effects_fixture.h"

#include "platform/render/Camera.h"
#include "ui/text/CameraOnOffController.h"

#include <string>
#include <vector>

namespace zp {
namespace {

using EModes = CameraOnOffController::EBackgroundClearModes;

// Both components sit on one object, "CameraPopup", which the world owns; the two pointers only
// borrow them.
class CameraOnOffTest : public EffectsFixture {
protected:
    CameraOnOffTest() {
        SceneObject& object = m_Runtime.GetWorld().CreateObject("CameraPopup");
        m_Camera = &object.AddComponent<Camera>();
        // Added after the camera and never handed it: the first test expects GetCamera() to return
        // the camera on this same object.
        m_Controller = &object.AddComponent<CameraOnOffController>();
    }
    Camera* m_Camera = nullptr;
    CameraOnOffController* m_Controller = nullptr;
};

// The test makes no request and steps no frame itself, so these values are what a controller has
// before its first request.
TEST_F(CameraOnOffTest, StartsWithTheCameraOff) {
    EXPECT_EQ(m_Controller->GetCamera(), m_Camera);
    EXPECT_FALSE(m_Camera->IsEnabled());
    EXPECT_FALSE(m_Controller->IsEnabled());
    EXPECT_EQ(m_Controller->GetOnOffState(), CommonTypes::EOnOff::eOff);
}

TEST_F(CameraOnOffTest, CameraStaysOnWhileAnyRequesterNeedsIt) {
    struct Step {
        bool m_On;
        const char* m_Requester;
        bool m_CameraOnAfter;
    };
    struct Case {
        const char* m_Name;
        std::vector<Step> m_Steps;
    };
    // Each step holds the camera state expected right after it. In "one requester twice" the
    // second on from A adds nothing, so a single off from A already turns the camera off.
    const Case cases[] = {
        {"two requesters", {{true, "A", true}, {true, "B", true}, {false, "A", true}, {false, "B", false}}},
        {"one requester twice", {{true, "A", true}, {true, "A", true}, {false, "A", false}}},
        {"a stranger turns off", {{true, "A", true}, {false, "Stranger", true}, {false, "A", false}}},
        {"off before any on", {{false, "A", false}, {true, "A", true}, {false, "A", false}}},
    };
    // All cases run on the same controller, so each list of steps must end with no requester left;
    // otherwise the next case would start with the camera already on.
    for (const Case& c : cases) {
        for (const Step& step : c.m_Steps) {
            if (step.m_On) {
                m_Controller->TurnCameraOn(step.m_Requester, EModes::eLeaveAsIs);
            } else {
                m_Controller->TurnCameraOff(step.m_Requester, EModes::eLeaveAsIs);
            }
            EXPECT_EQ(m_Camera->IsEnabled(), step.m_CameraOnAfter)
                << c.m_Name << ": " << (step.m_On ? "on " : "off ") << step.m_Requester;
        }
        EXPECT_TRUE(m_Controller->GetRequesters().empty()) << c.m_Name;
    }
}

TEST_F(CameraOnOffTest, ClearModeIsAppliedOnEveryRequest) {
    // A known starting value, so the next check shows that eLeaveAsIs keeps the flags the camera
    // had.
    m_Camera->SetClearFlags(Camera::EClearFlags::eDepth);
    m_Controller->TurnCameraOn("A", EModes::eLeaveAsIs);
    EXPECT_EQ(m_Camera->GetClearFlags(), Camera::EClearFlags::eDepth);
    m_Controller->TurnCameraOn("B", EModes::eDontClear);
    EXPECT_EQ(m_Camera->GetClearFlags(), Camera::EClearFlags::eNothing);
    // A name that never turned it on leaves it on but still sets the mode.
    m_Controller->TurnCameraOff("Stranger", EModes::eSolidColor);
    // A and B both still hold the camera on here, so an off from another name can't switch it off.
    EXPECT_TRUE(m_Camera->IsEnabled());
    EXPECT_EQ(m_Camera->GetClearFlags(), Camera::EClearFlags::eSolidColor);
    // This call takes no requester name: it changes the clear flags from eSolidColor to eNothing
    // without a request.
    m_Controller->SetBGClearMode(EModes::eDontClear);
    EXPECT_EQ(m_Camera->GetClearFlags(), Camera::EClearFlags::eNothing);
}

}  // namespace
}  // namespace zp
