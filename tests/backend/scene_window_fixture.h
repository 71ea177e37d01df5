// A scene file of data/scenes in a real window on a fixed 60 Hz step, with the root object's touch
// screen fed from the platform's input events each frame, as the program runs it: the gallery
// tests click where a widget is drawn and read the screenshot there.
#pragma once

#include "window_fixture.h"

#include "app/root/Engine.h"
#include "game/SceneFileComponents.h"
#include "input/PlatformInputHost.h"
#include "input/TouchScreen.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Color.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/runtime/Runtime.h"
#include "platform/scenefiles/SceneFile.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "profile/store/PersistentDataContainer.h"

#include <filesystem>
#include <memory>
#include <string>

namespace zp::test {

class SceneWindowTest : public WindowTest {
protected:
    int WindowWidth() const override { return 640; }
    int WindowHeight() const override { return 360; }

    // Opens the window and loads the scene file, then runs the frames its widgets take to come in.
    void LoadScene(const std::string& sceneFileName, int framesToSettle) {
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
        SceneFile(data / "scenes" / sceneFileName, data)
            .AddToScene(m_Runtime->GetWorld(), SceneFileComponents::Get());
        m_Runtime->RunFrames(framesToSettle);
    }
    void TearDown() override {
        if (m_Runtime) {
            m_Backend->Detach();
            m_Runtime->Quit();
            m_Runtime.reset();
            Engine::ms_TouchScreen = m_SavedTouchScreen;
        }
        WindowTest::TearDown();
        if (m_OwnProfile) {
            Engine::ms_PersistentDataContainer = m_SavedProfile;
        }
    }

    // A profile of the test's own, in memory, for scenes whose widgets read the profile store (a
    // table's offline lines); call before LoadScene.
    void UseOwnProfile() {
        m_OwnProfile = true;
        m_SavedProfile = Engine::ms_PersistentDataContainer;
        Engine::ms_PersistentDataContainer = std::make_shared<PersistentDataContainer>(m_ProfileStore);
        Engine::ms_PersistentDataContainer->Init();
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
        return {static_cast<std::uint8_t>(colour.r * 255.0f + 0.5f),
                static_cast<std::uint8_t>(colour.g * 255.0f + 0.5f),
                static_cast<std::uint8_t>(colour.b * 255.0f + 0.5f), 255};
    }

    std::unique_ptr<Runtime> m_Runtime;
    PlatformInputHost m_Host;
    std::shared_ptr<TouchScreen> m_SavedTouchScreen;
    MemoryPrefStore m_ProfileStore;
    std::shared_ptr<PersistentDataContainer> m_SavedProfile;
    bool m_OwnProfile = false;
};

}  // namespace zp::test
