// A headless input run for the pointer, touch-screen and virtual-mouse tests: a fixed-step clock,
// an 800 x 600 screen, the input system with a touch screen, a keyboard and a mouse as asked,
// the joypad manager, a virtual mouse on its own object, the touch screen front end, and an
// orthographic camera that maps screen pixels onto world x and y one to one.
#pragma once

#include "input/AftvRemoteDevice.h"
#include "input/JoypadManager.h"
#include "input/PlatformInputHost.h"
#include "input/TouchScreen.h"
#include "input/VirtualMouseComponent.h"
#include "input/VirtualMousePointerImage.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Touchscreen.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/screen/Screen.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zp::test {

using EPhase = MouseTouch::EMouseTouchPhase;
using ETouchPhase = Touchscreen::ETouchPhase;

// Records what the virtual mouse asks of its pointer image.
class FakePointerImage : public CloneableComponent<FakePointerImage>, public VirtualMousePointerImage {
public:
    void SetMasterAlpha(float alpha) override { m_Alpha = alpha; }
    void SetBrightness(float brightness, int slot) override {
        m_Brightness = brightness;
        m_Slot = slot;
    }
    void TurnOnOffManually(bool on) override { m_On = on; }

    float m_Alpha = -1.0f;
    float m_Brightness = -1.0f;
    int m_Slot = -1;
    bool m_On = false;
};

struct InputRigOptions {
    bool m_Touch = true;
    bool m_TrackPad = false;
    bool m_Mouse = false;
    bool m_Keyboard = false;
    bool m_VirtualMouse = false;
    double m_Step = 1.0 / 60.0;
};

class InputRig {
public:
    static constexpr float d_Width = 800.0f;
    static constexpr float d_Height = 600.0f;
    static constexpr int d_ButtonLayer = 5;

    explicit InputRig(const InputRigOptions& options = {}) {
        auto clock = std::make_unique<FixedStepClock>(options.m_Step);
        m_Clock = clock.get();
        Time::Reset(std::move(clock));
        Screen::ResetToDefaults();
        Screen::SetResolution(static_cast<int>(d_Width), static_cast<int>(d_Height));
        InputSystem::Reset();
        AftvRemoteDevice::Initialize();
        m_Host.SetDeviceSupportsTouch(options.m_Touch, options.m_TrackPad);
        m_Screen = InputSystem::AddDevice({"Headless", "Touchscreen", "Screen", {}})->GetDeviceId();
        if (options.m_Mouse) {
            m_Mouse = InputSystem::AddDevice({"Headless", "Mouse", "Mouse", {}})->GetDeviceId();
        }
        if (options.m_Keyboard) {
            m_Keyboard = InputSystem::AddDevice({"Headless", "Keyboard", "Keyboard", {}})->GetDeviceId();
        }
        m_Joypad = std::make_unique<JoypadManager>();
        m_Host.SetJoypadManager(m_Joypad.get());
        if (options.m_VirtualMouse) {
            SceneObject& object = m_World.CreateObject("VirtualMouse");
            object.GetTransform().SetLocalPosition({0.0f, 0.0f, 7.0f});
            SceneObject& image = m_World.CreateObject("Pointer", &object.GetTransform());
            m_Image = &image.AddComponent<FakePointerImage>();
            m_VirtualMouse = &object.AddComponent<VirtualMouseComponent>(&m_Host);
            m_Host.SetVirtualMouse(m_VirtualMouse);
        }
        m_TouchScreen = std::make_unique<TouchScreen>(d_Width, d_Height, m_Host);

        SceneObject& cameraObject = m_World.CreateObject("TouchCamera");
        cameraObject.GetTransform().SetPosition({d_Width / 2.0f, d_Height / 2.0f, -10.0f});
        m_Camera = &cameraObject.AddComponent<Camera>();
        m_Camera->SetOrthographic(true);
        m_Camera->SetOrthographicSize(d_Height / 2.0f);
        m_Camera->SetNearClipPlane(0.1f);
        m_Camera->SetFarClipPlane(100.0f);
    }
    ~InputRig() {
        m_TouchScreen.reset();
        InputSystem::Reset();
        Screen::ResetToDefaults();
        Time::Reset();
    }

    // A flat button (no depth) centred on a screen point, on the button layer.
    BoxCollider& AddButton(const char* name, float x, float y, float width = 100.0f, float height = 50.0f) {
        SceneObject& object = m_World.CreateObject(name);
        object.SetLayer(d_ButtonLayer);
        object.GetTransform().SetPosition({x, y, 0.0f});
        return object.AddComponent<BoxCollider>(Vector3::Zero(), Vector3(width, height, 0.0f));
    }
    void RegisterCamera() { m_TouchScreen->TouchCameraAdd(m_Camera, 1 << d_ButtonLayer); }

    // One frame in the root object's order: clock, input, joypad, virtual mouse, touch screen.
    void Frame(std::vector<InputEvent> events = {}) {
        Time::BeginFrame();
        for (auto& e : events) {
            InputSystem::QueueEvent(std::move(e));
        }
        InputSystem::Update();
        m_Joypad->Tick();
        if (m_VirtualMouse != nullptr) {
            m_VirtualMouse->Tick();
        }
        m_TouchScreen->Tick(Time::GetDeltaTime());
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // Moves the clock on before the next frame, as a long frame would.
    void Skip(double seconds) { m_Clock->Skip(seconds); }

    InputEvent Down(int finger, float x, float y) const {
        return InputEvent::Touch(m_Screen, finger, ETouchPhase::eBegan, {x, y});
    }
    InputEvent Move(int finger, float x, float y) const {
        return InputEvent::Touch(m_Screen, finger, ETouchPhase::eMoved, {x, y});
    }
    InputEvent Up(int finger, float x, float y) const {
        return InputEvent::Touch(m_Screen, finger, ETouchPhase::eEnded, {x, y});
    }
    InputEvent Key(const char* key, bool down) const { return InputEvent::Button(m_Keyboard, key, down); }
    InputEvent MouseButton(bool down) const { return InputEvent::Button(m_Mouse, "leftButton", down); }
    InputEvent MouseMove(float x, float y) const { return InputEvent::Pointer(m_Mouse, {x, y}); }

    FixedStepClock* m_Clock = nullptr;  // owned by Time
    World m_World;
    PlatformInputHost m_Host;
    std::unique_ptr<JoypadManager> m_Joypad;
    std::unique_ptr<TouchScreen> m_TouchScreen;
    VirtualMouseComponent* m_VirtualMouse = nullptr;
    FakePointerImage* m_Image = nullptr;
    Camera* m_Camera = nullptr;
    int m_Screen = 0;
    int m_Mouse = 0;
    int m_Keyboard = 0;
};

}  // namespace zp::test
