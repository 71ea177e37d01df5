// The widget gallery in a real window, pressed as a person presses it: the mouse moves to the
// colour button's projected place and clicks there through the platform's input event queue, and
// the next screenshot shows the button in its next colour at that place (checked with a
// tolerance); a click beside every widget changes nothing.
#include "window_fixture.h"

#include "app/root/Engine.h"
#include "game/SceneFileComponents.h"
#include "game/WidgetGalleryController.h"
#include "input/PlatformInputHost.h"
#include "input/TouchScreen.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Runtime.h"
#include "platform/scenefiles/SceneFile.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "ui/buttons/MenuButtonMesh.h"

#include <filesystem>

namespace zp::test {
namespace {

class WidgetGalleryClickTest : public WindowTest {
protected:
    int WindowWidth() const override { return 640; }
    int WindowHeight() const override { return 360; }

    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        m_Runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(1.0 / 60.0));
        m_Runtime->SetPacing(false);
        m_Backend->Attach(*m_Runtime);
        m_SavedTouchScreen = Engine::ms_TouchScreen;
        Engine::ms_TouchScreen = std::make_shared<TouchScreen>(static_cast<float>(WindowWidth()),
                                                               static_cast<float>(WindowHeight()), m_Host);
        m_Runtime->AddHook(Runtime::EHook::eInput, [] { InputSystem::Update(); });
        m_Runtime->AddHook(Runtime::EHook::eBeforeUpdate, [] {
            Engine::ms_TimeUpdateStartTime = Time::GetTime();
            Engine::ms_TimeUpdateDeltaTime = Time::GetDeltaTime();
            Engine::ms_TouchScreen->Tick(Time::GetDeltaTime());
        });
        const std::filesystem::path data = std::filesystem::path(ZP_SOURCE_DIR) / "data";
        SceneFile(data / "scenes" / "WidgetGallery.scene.json", data)
            .AddToScene(m_Runtime->GetWorld(), SceneFileComponents::Get());
        m_Runtime->RunFrames(60);  // every widget faded in
    }
    void TearDown() override {
        if (m_Runtime) {
            m_Backend->Detach();
            m_Runtime->Quit();
            m_Runtime.reset();
            Engine::ms_TouchScreen = m_SavedTouchScreen;
        }
        WindowTest::TearDown();
    }

    // A mouse click at a screen pixel, the button held for a few frames.
    void ClickAt(const Vector3& pixel) {
        const int mouse = m_Backend->GetInput().GetMouseId();
        InputSystem::QueueEvent(InputEvent::Pointer(mouse, {pixel.x, pixel.y}));
        m_Runtime->RunFrames(2);
        InputSystem::QueueEvent(InputEvent::Button(mouse, "leftButton", true));
        m_Runtime->RunFrames(3);
        InputSystem::QueueEvent(InputEvent::Button(mouse, "leftButton", false));
        m_Runtime->RunFrames(3);
    }
    Color32 ShownAt(const Vector3& pixel) {
        m_Runtime->RunFrame();
        return PixelAt(m_Backend->ReadPixels(), pixel.x, pixel.y);
    }
    static Color32 Expected(const Color& colour) {
        return {static_cast<std::uint8_t>(colour.r * 255.0f + 0.5f), static_cast<std::uint8_t>(colour.g * 255.0f + 0.5f),
                static_cast<std::uint8_t>(colour.b * 255.0f + 0.5f), 255};
    }

    std::unique_ptr<Runtime> m_Runtime;
    PlatformInputHost m_Host;
    std::shared_ptr<TouchScreen> m_SavedTouchScreen;
};

TEST_F(WidgetGalleryClickTest, AClickOnTheColourButtonShowsItsNextColourThere) {
    World& world = m_Runtime->GetWorld();
    auto* gallery = world.FindComponent<WidgetGalleryController>();
    ASSERT_NE(gallery, nullptr);
    MenuButtonMesh* button = gallery->m_ColourButton.Get();
    ASSERT_NE(button, nullptr);
    ASSERT_GE(button->m_SetColourTable.size(), 2u);
    Camera* camera = gallery->m_Camera.Get();
    ASSERT_NE(camera, nullptr);
    // A point on the button's face, clear of its label.
    const Vector3 place = camera->WorldToScreenPoint(button->GetTransform().GetPosition() + Vector3(0.0f, -0.06f, 0.0f));

    EXPECT_TRUE(ColourNear(ShownAt(place), Expected(button->m_SetColourTable[0]), 16)) << "before the click";
    const Vector3 beside = camera->WorldToScreenPoint(Vector3(1000.0f, -0.95f, 0.0f));
    ClickAt(beside);
    EXPECT_TRUE(ColourNear(ShownAt(place), Expected(button->m_SetColourTable[0]), 16)) << "a click beside it";

    ClickAt(place);
    EXPECT_EQ(gallery->GetColourIndex(), 1);
    EXPECT_TRUE(ColourNear(ShownAt(place), Expected(button->m_SetColourTable[1]), 16)) << "after the click";
}

}  // namespace
}  // namespace zp::test
