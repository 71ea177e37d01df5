// The help spotlight drawn in a real window over a plain coloured screen: the shot-clock help
// darkens the whole screen but a clear circle over the name bar's clock, rings the circle, and
// shows its text beside it in the help's colour; a click on "Got it" clears the screen again.
#include "window_fixture.h"

#include "app/root/Engine.h"
#include "game/SceneFileComponents.h"
#include "input/PlatformInputHost.h"
#include "input/TouchScreen.h"
#include "platform/anim/Animator.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/SceneFile.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/help/HelpSystemSpotlight.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace zp::test {
namespace {

// Runs the help overlay in a 640 by 480 window and checks the picture by reading its pixels back.
// Build sets up the runtime, the input hooks, a plain coloured camera and an instance of the
// spotlight template, and has to run before the test uses anything else. The test then triggers
// the help, steps a fixed number of frames, and turns layout points into pixels with Pixel and
// colours into bytes with Of. The click goes through the input queue, and the touch screen that
// Build puts in the engine's static state is swapped back in TearDown.
class HelpSpotlightScreenshotTest : public WindowTest {
protected:
    int WindowWidth() const override { return 640; }
    int WindowHeight() const override { return 480; }

    void TearDown() override {
        // The runtime exists only once Build has run. Without this guard, a test that never got
        // that far would detach from nothing and overwrite the engine's touch screen with an empty
        // pointer.
        if (m_Runtime) {
            m_Backend->Detach();
            m_Runtime->Quit();
            m_Runtime.reset();
            Engine::ms_TouchScreen = m_SavedTouchScreen;
        }
        Engine::ResetClassState();
        WindowTest::TearDown();
    }

    HelpSystemSpotlight& Build() {
        // Static engine state outlives a test, so it is cleared before this test's screen size and
        // touch screen are put in.
        Engine::ResetClassState();
        Engine::SetScreenSize(WindowWidth(), WindowHeight());
        // Each frame counts as a sixtieth of a second however long it takes to draw, so 60 frames
        // are one second of the overlay's time.
        m_Runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(1.0 / 60.0));
        m_Runtime->SetPacing(false);
        m_Backend->Attach(*m_Runtime);
        AnimationSystem::Attach(*m_Runtime);
        m_SavedTouchScreen = Engine::ms_TouchScreen;
        Engine::ms_TouchScreen = std::make_shared<TouchScreen>(static_cast<float>(WindowWidth()),
                                                               static_cast<float>(WindowHeight()), m_Host);
        m_Runtime->AddHook(Runtime::EHook::eInput, [] { InputSystem::Update(); });
        // The engine keeps its own copy of the frame's times; they are refreshed before the touch
        // screen ticks, so both work from the same step.
        m_Runtime->AddHook(Runtime::EHook::eBeforeUpdate, [] {
            Engine::ms_TimeUpdateStartTime = Time::GetTime();
            Engine::ms_TimeUpdateDeltaTime = Time::GetDeltaTime();
            Engine::ms_TouchScreen->Tick(Time::GetDeltaTime());
        });
        World& world = m_Runtime->GetWorld();
        // The game under the overlay: one plain colour.
        Camera& below = world.CreateObject("CameraMain").AddComponent<Camera>();
        below.SetCullingMask(1);
        below.SetClearFlags(Camera::EClearFlags::eSolidColor);
        below.SetBackgroundColor(Screen());

        SceneObject& engine = world.CreateObject("GameEngine");
        const std::filesystem::path data = std::filesystem::path(ZP_SOURCE_DIR) / "data";
        SceneObject& original = SceneFile(data / "templates" / "HelpSpotlight.tpl.json", data)
                                    .BuildTemplate(world, SceneFileComponents::Get());
        SceneObject& copy = world.Instantiate(original, &engine.GetTransform());
        // These frames run before the caller gets the component, so the help is not triggered in
        // the frame that created it. The reference is good only until TearDown drops the runtime.
        m_Runtime->RunFrames(2);
        return *copy.GetComponent<HelpSystemSpotlight>();
    }
    // A point of the overlay's layout in window pixels.
    Vector3 Pixel(float x, float y) const {
        // The layout is two units high and 2 * aspect wide, with its origin in the middle and y
        // up. At 640 by 480, (-1.15, 0.88) gives x = (0.5 - 0.43125) * 640 = 44 and y = 0.94 * 480
        // = 451.2.
        const float aspect = static_cast<float>(WindowWidth()) / static_cast<float>(WindowHeight());
        return Vector3((0.5f + x / (2.0f * aspect)) * static_cast<float>(WindowWidth()),
                       (0.5f + y * 0.5f) * static_cast<float>(WindowHeight()), 0.0f);
    }
    static Color Screen() { return Color(0.3f, 0.6f, 0.9f, 1.0f); }
    static Color32 Of(const Color& colour) {
        // The cast truncates, so the added half rounds to the nearest byte: 0.168 * 255 = 42.84
        // becomes 43, not 42. Channels must lie between 0 and 1.
        return {static_cast<std::uint8_t>(colour.r * 255.0f + 0.5f), static_cast<std::uint8_t>(colour.g * 255.0f + 0.5f),
                static_cast<std::uint8_t>(colour.b * 255.0f + 0.5f), 255};
    }

    std::unique_ptr<Runtime> m_Runtime;
    PlatformInputHost m_Host;
    std::shared_ptr<TouchScreen> m_SavedTouchScreen;
    // Counts the calls of the callback given to Trigger, so the test notices a second call as well
    // as a missing one.
    int m_Ended = 0;
};

TEST_F(HelpSpotlightScreenshotTest, TheShotClockHelpDarkensAllButACircleWithItsTextBeside) {
    HelpSystemSpotlight& spotlight = Build();
    spotlight.Trigger("ShotClock", 0, Vector3::Zero(), Vector3::Zero(), Vector3::Zero(),
                      Vector3(-0.61f, -0.655f, 0.0f), [this] { ++m_Ended; });
    // Optional: the variable's value is the file to write. The checks read the pixels themselves
    // and do not depend on it.
    if (const char* keep = std::getenv("ZP_KEEP_SCREENSHOT")) {
        m_Backend->RequestScreenshot(keep, 59);
    }
    m_Runtime->RunFrames(60);
    const std::vector<Color32> shot = m_Backend->ReadPixels();

    // The spot sits on the name bar's clock (layout (-1.15, 0.88)), 0.4 of the ring's full size.
    const Vector3 centre = Pixel(-1.15f, 0.88f);
    // 0.256 layout units at 240 pixels a unit make 61.44 pixels. With its centre at (44, 451.2)
    // the circle runs off the left and top edges, so the samples below go right and down.
    const float radius = 0.64f * 0.4f * 0.5f * static_cast<float>(WindowHeight());  // layout units to pixels
    EXPECT_TRUE(ColourNear(PixelAt(shot, centre.x, centre.y), Of(Screen()))) << "clear in the circle";
    EXPECT_TRUE(ColourNear(PixelAt(shot, centre.x + radius * 0.5f, centre.y - radius * 0.4f), Of(Screen())));
    const Color dark(Screen().r * 0.28f, Screen().g * 0.28f, Screen().b * 0.28f, 1.0f);
    for (const Vector3& far : {Pixel(0.4f, -0.2f), Pixel(1.1f, 0.7f), Pixel(-0.2f, -0.85f)}) {
        EXPECT_TRUE(ColourNear(PixelAt(shot, far.x, far.y), Of(dark))) << "darkened at " << far.x << ", " << far.y;
    }
    // The ring: light where the hole ends.
    int ringPixels = 0;
    // Nine pixels across the expected edge allow for a small shift of the ring. The plain screen's
    // red is only about 77, so it cannot pass for the ring.
    for (int i = -4; i <= 4; ++i) {
        const Color32 p = PixelAt(shot, centre.x + radius * 0.97f + static_cast<float>(i), centre.y);
        ringPixels += p.r > 180 && p.g > 160 ? 1 : 0;
    }
    EXPECT_GT(ringPixels, 0) << "a ring round the circle";

    // The text, in the help's first colour, below and to the right of the spot.
    const Color32 textColour = Of(spotlight.m_TextColourTable[0]);
    int textPixels = 0;
    // The lower left corner, since y grows upwards: the box spans x 8 to 368 and y 300 to 364,
    // below the circle's lowest point at about 390.
    const Vector3 from = Pixel(-1.3f, 0.25f);
    const Vector3 to = Pixel(0.2f, 0.52f);
    for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y) {
        for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
            textPixels += ColourNear(PixelAt(shot, static_cast<float>(x), static_cast<float>(y)), textColour, 40) ? 1 : 0;
        }
    }
    EXPECT_GT(textPixels, 150) << "the help's text beside the circle";

    // A click on the button clears the screen.
    const Vector3 local = spotlight.m_ButtonGotIt->GetPositionLocal();
    // Reading a local position as a layout point works only while the button's parents add no
    // offset or scale.
    const Vector3 button = Pixel(local.x, local.y);
    const int mouse = m_Backend->GetInput().GetMouseId();
    InputSystem::QueueEvent(InputEvent::Pointer(mouse, {button.x, button.y}));
    // Frames run between move, press and release so that each is handled on its own, with the
    // pointer already over the button when the press comes.
    m_Runtime->RunFrames(2);
    InputSystem::QueueEvent(InputEvent::Button(mouse, "leftButton", true));
    m_Runtime->RunFrames(3);
    InputSystem::QueueEvent(InputEvent::Button(mouse, "leftButton", false));
    m_Runtime->RunFrames(60);
    EXPECT_EQ(m_Ended, 1);
    const std::vector<Color32> after = m_Backend->ReadPixels();
    // One of the points found darkened earlier, so a clear colour here shows a real change.
    const Vector3 middle = Pixel(0.4f, -0.2f);
    EXPECT_TRUE(ColourNear(PixelAt(after, middle.x, middle.y), Of(Screen()))) << "nothing darkened once dismissed";
}

}  // namespace
}  // namespace zp::test
