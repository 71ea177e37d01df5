// The free cameras driven by real gestures: touches and the mouse wheel go through the platform's
// event queue and the touch screen service, then the match camera's step reads them. The
// lined-up camera turns about the aim point and zooms, the spectator camera keeps its height
// between 3.88 and 6.16 ft and its orbit stops only for a touch that began after a frame without
// one, and plan-view panning stays in the venue's box.
#include "input/PlatformInputHost.h"
#include "input/TouchScreen.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Touchscreen.h"
#include "platform/screen/Screen.h"
#include "presentation/camera/camera_fixture.h"

#include <cmath>
#include <vector>

namespace zp::test {
namespace {

using EShot = CameraController::ECameraShotTypes;
using ETouchPhase = Touchscreen::ETouchPhase;

class CameraFreeCamTest : public CameraFixture {
protected:
    static constexpr float d_Width = 800.0f;
    static constexpr float d_Height = 600.0f;
    static constexpr float d_Frame = 1.0f / 60.0f;

    void SetUp() override {
        CameraFixture::SetUp();
        InputSystem::Reset();
        // Drag deltas are fractions of this screen.
        Screen::SetResolution(static_cast<int>(d_Width), static_cast<int>(d_Height));
        m_Host.SetDeviceSupportsTouch(true, false);
        m_Screen = InputSystem::AddDevice({"Headless", "Touchscreen", "Screen", {}})->GetDeviceId();
        m_Mouse = InputSystem::AddDevice({"Headless", "Mouse", "Mouse", {}})->GetDeviceId();
        Engine::ms_TouchScreen = std::make_shared<TouchScreen>(d_Width, d_Height, m_Host);
    }
    void TearDown() override {
        Engine::ms_TouchScreen.reset();
        InputSystem::Reset();
        Screen::ResetToDefaults();
        CameraFixture::TearDown();
    }

    // One frame in the match's order: clock, input, touch screen, then the camera's step.
    void Frame(std::vector<InputEvent> events = {}) {
        m_Runtime->RunFrame();
        for (InputEvent& event : events) {
            InputSystem::QueueEvent(std::move(event));
        }
        InputSystem::Update();
        Engine::ms_TouchScreen->Tick(d_Frame);
        m_Camera->Tick(d_Frame);
    }
    InputEvent Touch(int finger, ETouchPhase phase, float x, float y) const {
        return InputEvent::Touch(m_Screen, finger, phase, {x, y});
    }
    // A one-finger drag from the screen's centre by (dx, dy) pixels over a few frames, then lifted.
    void Drag(float dx, float dy, int steps = 4) {
        const float x0 = d_Width / 2.0f;
        const float y0 = d_Height / 2.0f;
        Frame({Touch(0, ETouchPhase::eBegan, x0, y0)});
        for (int step = 1; step <= steps; ++step) {
            const float f = static_cast<float>(step) / static_cast<float>(steps);
            Frame({Touch(0, ETouchPhase::eMoved, x0 + dx * f, y0 + dy * f)});
        }
        Frame({Touch(0, ETouchPhase::eEnded, x0 + dx, y0 + dy)});
        Frame();
    }
    float LookError(const Vector3& point) const {
        const Transform& transform = m_Camera->GetTransform();
        return Vector3::Angle(transform.GetForward(), point - transform.GetPosition());
    }

    PlatformInputHost m_Host;
    int m_Screen = 0;
    int m_Mouse = 0;
};

TEST_F(CameraFreeCamTest, TheLinedUpCameraTurnsAboutTheAimPointAndZoomsToIt) {
    const Vector3 cue = OnBed(0.0f, -2.0f);
    const Vector3 aim = OnBed(0.0f, 1.0f);
    m_Camera->SetBehindShot(cue, aim);
    m_Camera->SetBehindShotFreeCam(aim);
    ASSERT_EQ(m_Camera->GetShotTypeCurrent(), EShot::eLinedUpToShotFreeCam);
    const Vector3 before = m_Camera->GetDestPosition();
    const float distanceBefore = Vector3::Distance(before, aim);

    // A sideways drag of a tenth of the screen turns the camera 1.3 x 0.1 rad about the aim point.
    Drag(d_Width * 0.1f, 0.0f);
    const Vector3 after = m_Camera->GetDestPosition();
    const Vector3 flatBefore(before.x - aim.x, 0.0f, before.z - aim.z);
    const Vector3 flatAfter(after.x - aim.x, 0.0f, after.z - aim.z);
    EXPECT_NEAR(Vector3::Angle(flatBefore, flatAfter) * Mathf::Deg2Rad, 0.13f, 2e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(after, aim), distanceBefore, 1e-3f);
    EXPECT_LT(LookError(aim), 0.1f);

    // Two fingers spread apart: the camera closes on the aim point, never nearer than 2 ft.
    const float cx = d_Width / 2.0f;
    const float cy = d_Height / 2.0f;
    Frame({Touch(0, ETouchPhase::eBegan, cx - 50.0f, cy), Touch(1, ETouchPhase::eBegan, cx + 50.0f, cy)});
    for (int step = 1; step <= 20; ++step) {
        const float gap = 50.0f + 15.0f * static_cast<float>(step);
        Frame({Touch(0, ETouchPhase::eMoved, cx - gap, cy), Touch(1, ETouchPhase::eMoved, cx + gap, cy)});
    }
    const float pinched = Vector3::Distance(m_Camera->GetDestPosition(), aim);
    EXPECT_LT(pinched, distanceBefore - 0.5f);
    EXPECT_GE(pinched, 2.0f - 1e-3f);
    EXPECT_LT(LookError(aim), 0.1f);
}

TEST_F(CameraFreeCamTest, TheMouseWheelZoomsTheLinedUpCameraWhileTheMouseIsDown) {
    const Vector3 aim = OnBed(0.0f, 1.0f);
    m_Camera->SetBehindShot(OnBed(0.0f, -2.0f), aim);
    m_Camera->SetBehindShotFreeCam(aim);
    Frame({InputEvent::Pointer(m_Mouse, {400.0f, 300.0f}), InputEvent::Button(m_Mouse, "leftButton", true)});
    Frame();
    const float before = Vector3::Distance(m_Camera->GetDestPosition(), aim);
    // One notch towards the player: 1.5 ft away from the aim point.
    Frame({InputEvent::Scroll(m_Mouse, {0.0f, -120.0f})});
    EXPECT_NEAR(Vector3::Distance(m_Camera->GetDestPosition(), aim), before + 1.5f, 1e-3f);
    Frame({InputEvent::Scroll(m_Mouse, {0.0f, 120.0f})});
    EXPECT_NEAR(Vector3::Distance(m_Camera->GetDestPosition(), aim), before, 1e-3f);
}

TEST_F(CameraFreeCamTest, DraggingTheSpectatorCameraStopsAtItsHeightLimits) {
    m_Camera->SetSpectatorView(true);
    for (const float dy : {d_Height, -d_Height}) {
        SCOPED_TRACE(dy);
        // Several full-screen drags: far beyond either limit.
        for (int drag = 0; drag < 3; ++drag) {
            Drag(0.0f, dy);
        }
        const float height = m_Camera->GetDestPosition().y;
        EXPECT_TRUE(std::fabs(height - 3.88f) < 1e-3f || std::fabs(height - 6.16f) < 1e-3f) << height;
        EXPECT_LT(LookError(m_Camera->GetFreeCamZoomPoint()), 0.1f);
    }
    EXPECT_NE(m_Camera->GetShotTypeCurrent(), EShot::eNone);
}

TEST_F(CameraFreeCamTest, AFingerHeldThroughTheSpectatorStartDoesNotStopTheOrbit) {
    Frame({Touch(0, ETouchPhase::eBegan, 400.0f, 300.0f)});
    m_Camera->SetSpectatorView(true);
    const Vector3 centre = m_Camera->GetFreeCamZoomPoint();
    const auto azimuth = [&] {
        const Vector3 p = m_Camera->GetDestPosition() - centre;
        return std::atan2(p.x, p.z);
    };
    float last = azimuth();
    for (int frame = 0; frame < 30; ++frame) {
        Frame({Touch(0, ETouchPhase::eStationary, 400.0f, 300.0f)});
    }
    EXPECT_GT(std::fabs(azimuth() - last), 0.01f) << "orbiting while the finger that was down stays";
    // Lifted, then a new touch: the orbit stops.
    Frame({Touch(0, ETouchPhase::eEnded, 400.0f, 300.0f)});
    Frame();
    Frame();
    Frame({Touch(0, ETouchPhase::eBegan, 400.0f, 300.0f)});
    Frame({Touch(0, ETouchPhase::eEnded, 400.0f, 300.0f)});
    last = azimuth();
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
    }
    EXPECT_NEAR(azimuth(), last, 1e-5f) << "stopped for 3.5 s";
    for (int frame = 0; frame < 3 * 60; ++frame) {
        Frame();
    }
    EXPECT_GT(std::fabs(azimuth() - last), 0.01f) << "orbiting again after 3.5 s without touches";
}

TEST_F(CameraFreeCamTest, PlanViewPanningStaysInTheVenueBox) {
    m_Camera->SetTablePlanView();
    ASSERT_EQ(m_Camera->GetShotTypeCurrent(), EShot::ePlanView);
    Vector3 boxMin;
    Vector3 boxMax;
    ASSERT_TRUE(m_Stadium->GetCameraConstraints(boxMin, boxMax));
    const Vector3 start = m_Camera->GetDestPosition();
    bool moved = false;
    for (const Vector2 drag : {Vector2(d_Width, 0.0f), Vector2(-d_Width, 0.0f), Vector2(0.0f, d_Height),
                               Vector2(0.0f, -d_Height)}) {
        for (int repeat = 0; repeat < 4; ++repeat) {
            Drag(drag.x, drag.y);
        }
        const Vector3 position = m_Camera->GetDestPosition();
        moved = moved || Vector3::Distance(position, start) > 0.5f;
        EXPECT_GE(position.x, boxMin.x - 1e-4f);
        EXPECT_LE(position.x, boxMax.x + 1e-4f);
        EXPECT_GE(position.z, boxMin.z - 1e-4f);
        EXPECT_LE(position.z, boxMax.z + 1e-4f);
    }
    EXPECT_TRUE(moved) << "the drags panned the camera";
}

}  // namespace
}  // namespace zp::test
