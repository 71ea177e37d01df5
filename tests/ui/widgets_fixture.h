// A headless frame loop for the widget tests, with everything a person's press goes through: the
// platform's input event queue (a touch screen, a mouse and a gamepad), the root object's joypad
// manager and touch screen fed from it each frame, an orthographic touch camera that maps the 800 x 600 screen's pixels one to
// one onto world x and y, the frame clock copied into the root object's timer fields, a profile
// on a real store file that a test can close and open again as a new start, and the sounds
// service with a recording audio output. Restores the engine slots it fills.
#pragma once

#include "ui/screen_touch_camera.h"

#include "app/root/Engine.h"
#include "input/JoypadManager.h"
#include "input/PlatformInputHost.h"
#include "input/TouchScreen.h"
#include "platform/audio/AudioClipBank.h"
#include "platform/audio/RecordingAudioSink.h"
#include "platform/base_TempDir.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Touchscreen.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Runtime.h"
#include "platform/screen/Screen.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "profile/store/PersistentDataContainer.h"
#include "ui/audio/MusicAnd2DSFX.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zp::test {

class WidgetFixture : public ::testing::Test {
protected:
    static constexpr float d_Width = 800.0f;
    static constexpr float d_Height = 600.0f;
    static constexpr int d_WidgetLayer = 5;
    static constexpr double d_Step = 1.0 / 100.0;

    WidgetFixture() : m_Runtime(std::make_unique<FixedStepClock>(d_Step)) {
        m_Runtime.SetPacing(false);
        Screen::ResetToDefaults();
        Screen::SetResolution(static_cast<int>(d_Width), static_cast<int>(d_Height));
        InputSystem::Reset();
        m_ScreenDevice = InputSystem::AddDevice({"Headless", "Touchscreen", "Screen", {}})->GetDeviceId();
        m_MouseDevice = InputSystem::AddDevice({"Headless", "Mouse", "Mouse", {}})->GetDeviceId();
        m_GamepadDevice = InputSystem::AddDevice({"HID", "Gamepad", "Pad", {}})->GetDeviceId();
        m_Host.SetDeviceSupportsTouch(true, false);
        m_SavedJoypad = Engine::ms_JoypadManager;
        Engine::ms_JoypadManager = std::make_shared<JoypadManager>();
        m_Host.SetJoypadManager(Engine::ms_JoypadManager.get());
        m_SavedTouchScreen = Engine::ms_TouchScreen;
        Engine::ms_TouchScreen = std::make_shared<TouchScreen>(d_Width, d_Height, m_Host);
        m_Runtime.AddHook(Runtime::EHook::eInput, [] { InputSystem::Update(); });
        // The root object's service step, as far as widgets see it: the timer fields, then the
        // touch screen.
        m_Runtime.AddHook(Runtime::EHook::eBeforeUpdate, [] {
            Engine::ms_TimeUpdateStartTime = Time::GetTime();
            Engine::ms_TimeUpdateDeltaTime = Time::GetDeltaTime();
            Engine::ms_JoypadManager->Tick();
            Engine::ms_TouchScreen->Tick(Time::GetDeltaTime());
        });

        m_Camera = &AddScreenTouchCamera(m_Runtime.GetWorld(), d_Width, d_Height, d_WidgetLayer);

        AudioClipBank::Clear();
        for (const char* clip : {"Press", "ToggleOff"}) {
            AudioClipBank::Register(std::make_shared<AudioClip>(clip, 0.5f));
        }
        m_Sfx = &m_Runtime.GetWorld().CreateObject("MusicAnd2DSFX").AddComponent<MusicAnd2DSFX>();
        m_Sfx->OnceOnlyIntialisation();
        m_Sfx->LoadSFXAudioClips({
            {"ButtonPressStd", "Press", {}, 1.0f},
            {"ButtonPressToggleOff", "ToggleOff", {}, 1.0f},
        });
        m_SavedSfx = Engine::ms_MusicAnd2DSFX;
        Engine::ms_MusicAnd2DSFX = m_Sfx;

        m_SavedProfile = Engine::ms_PersistentDataContainer;
        OpenProfile();
    }
    ~WidgetFixture() override {
        Engine::ms_PersistentDataContainer = m_SavedProfile;
        Engine::ms_MusicAnd2DSFX = m_SavedSfx;
        Engine::ms_TouchScreen = m_SavedTouchScreen;
        Engine::ms_JoypadManager = m_SavedJoypad;
        m_Runtime.Quit();
        AudioClipBank::Clear();
        InputSystem::Reset();
        Screen::ResetToDefaults();
    }

    // A new start of the profile: the store file is closed and opened again, the start-up check
    // runs, and widgets register their keys after it, as in the game.
    void OpenProfile() {
        Engine::ms_PersistentDataContainer.reset();
        m_Store.reset();
        auto opened = SqlitePrefStore::Open(m_Dir.Path() / "profile.sqlite");
        ASSERT_TRUE(opened.m_Store) << opened.m_Error;
        m_Store = std::move(opened.m_Store);
        Engine::ms_PersistentDataContainer = std::make_shared<PersistentDataContainer>(*m_Store);
        Engine::ms_PersistentDataContainer->Init();
    }
    PersistentDataContainer& Profile() { return *Engine::ms_PersistentDataContainer; }

    void Frame(std::vector<InputEvent> events = {}) {
        for (auto& e : events) {
            InputSystem::QueueEvent(std::move(e));
        }
        m_Runtime.RunFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // Frames without new events for about that long.
    void FramesFor(double seconds) { Frames(static_cast<int>(seconds / d_Step + 0.5)); }

    // Touch and mouse events at screen pixels (origin bottom left).
    InputEvent Down(float x, float y, int finger = 0) const {
        return InputEvent::Touch(m_ScreenDevice, finger, Touchscreen::ETouchPhase::eBegan, {x, y});
    }
    InputEvent Move(float x, float y, int finger = 0) const {
        return InputEvent::Touch(m_ScreenDevice, finger, Touchscreen::ETouchPhase::eMoved, {x, y});
    }
    InputEvent Up(float x, float y, int finger = 0) const {
        return InputEvent::Touch(m_ScreenDevice, finger, Touchscreen::ETouchPhase::eEnded, {x, y});
    }
    InputEvent MouseMove(float x, float y) const { return InputEvent::Pointer(m_MouseDevice, {x, y}); }
    InputEvent MouseButton(bool down) const { return InputEvent::Button(m_MouseDevice, "leftButton", down); }
    InputEvent PadButton(const char* control, bool down) const {
        return InputEvent::Button(m_GamepadDevice, control, down);
    }

    // A tap: down, held for the time, then lifted.
    void Tap(float x, float y, double heldSeconds = 0.0) {
        Frame({Down(x, y)});
        FramesFor(heldSeconds);
        Frame({Up(x, y)});
        Frames(2);
    }

    // The play names of the sounds started so far.
    std::vector<std::string> SoundsPlayed() const {
        std::vector<std::string> clips;
        for (const AudioOutputEvent& play : m_Audio.GetPlays()) {
            clips.push_back(play.m_ClipName);
        }
        return clips;
    }

    SceneObject& CreateObject(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& object =
            m_Runtime.GetWorld().CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
        object.SetLayer(d_WidgetLayer);
        return object;
    }

    ScopedTempDir m_Dir;
    RecordingAudioSink m_Audio;
    Runtime m_Runtime;
    PlatformInputHost m_Host;
    int m_ScreenDevice = 0;
    int m_MouseDevice = 0;
    int m_GamepadDevice = 0;
    Camera* m_Camera = nullptr;
    MusicAnd2DSFX* m_Sfx = nullptr;
    std::unique_ptr<SqlitePrefStore> m_Store;

private:
    std::shared_ptr<TouchScreen> m_SavedTouchScreen;
    std::shared_ptr<JoypadManager> m_SavedJoypad;
    MusicAnd2DSFX* m_SavedSfx = nullptr;
    std::shared_ptr<PersistentDataContainer> m_SavedProfile;
};

}  // namespace zp::test
