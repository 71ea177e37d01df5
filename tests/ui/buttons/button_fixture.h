// A headless frame loop for the mesh button tests: the effects fixture's runtime and sounds (with
// the press sound registered), an 800 x 600 screen, the input system with a touch screen, a mouse
// and a keyboard, the joypad manager, the virtual mouse, the touch screen front end installed as
// the root object's, and an orthographic camera mapping screen pixels onto world x and y one to
// one. Each frame feeds its events through the platform's event queue, steps the input layer and
// sets the root object's frame clock before the buttons step, as the root object does.
#pragma once

#include "ui/screen_touch_camera.h"

#include "app/pools/MaterialPool.h"
#include "app/pools/MeshPool.h"
#include "app/pools/ObjectPool.h"
#include "input/JoypadManager.h"
#include "input/PlatformInputHost.h"
#include "input/TouchScreen.h"
#include "input/VirtualMouseComponent.h"
#include "input/VirtualMousePointerImage.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Touchscreen.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/screen/Screen.h"
#include "platform/time/Time.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/effects_fixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zp::test {

// The virtual mouse's pointer picture, recorded only.
class ButtonTestPointerImage : public CloneableComponent<ButtonTestPointerImage>, public VirtualMousePointerImage {
public:
    void SetMasterAlpha(float alpha) override { (void)alpha; }
    void SetBrightness(float brightness, int slot) override {
        (void)brightness;
        (void)slot;
    }
    void TurnOnOffManually(bool on) override { (void)on; }
};

class ButtonFixture : public EffectsFixture {
protected:
    static constexpr float d_Width = 800.0f;
    static constexpr float d_Height = 600.0f;
    static constexpr int d_ButtonLayer = 5;
    static constexpr const char* d_PressSound = "ButtonPressStd";

    ButtonFixture() {
        m_Sfx->LoadSFXAudioClips({{d_PressSound, "Hit", {}, 1.0f}});
        Screen::ResetToDefaults();
        Screen::SetResolution(static_cast<int>(d_Width), static_cast<int>(d_Height));
        InputSystem::Reset();
        m_Host.SetDeviceSupportsTouch(true, false);
        m_Screen = InputSystem::AddDevice({"Headless", "Touchscreen", "Screen", {}})->GetDeviceId();
        m_Mouse = InputSystem::AddDevice({"Headless", "Mouse", "Mouse", {}})->GetDeviceId();
        m_Keyboard = InputSystem::AddDevice({"Headless", "Keyboard", "Keyboard", {}})->GetDeviceId();

        m_SavedJoypad = Engine::ms_JoypadManager;
        m_SavedTouchScreen = Engine::ms_TouchScreen;
        m_SavedVirtualMouse = Engine::ms_VirtualMouse;
        Engine::ms_JoypadManager = std::make_shared<JoypadManager>();
        m_Host.SetJoypadManager(Engine::ms_JoypadManager.get());
        SceneObject& mouseObject = World().CreateObject("VirtualMouse");
        mouseObject.GetTransform().SetLocalPosition({0.0f, 0.0f, 7.0f});
        World().CreateObject("Pointer", &mouseObject.GetTransform()).AddComponent<ButtonTestPointerImage>();
        m_VirtualMouse = &mouseObject.AddComponent<VirtualMouseComponent>(&m_Host);
        m_Host.SetVirtualMouse(m_VirtualMouse);
        Engine::ms_VirtualMouse = m_VirtualMouse;
        Engine::ms_TouchScreen = std::make_shared<TouchScreen>(d_Width, d_Height, m_Host);

        m_Camera = &AddScreenTouchCamera(World(), d_Width, d_Height, d_ButtonLayer);

        m_Runtime.AddHook(Runtime::EHook::eInput, [this] {
            for (InputEvent& e : m_PendingEvents) {
                InputSystem::QueueEvent(std::move(e));
            }
            m_PendingEvents.clear();
            InputSystem::Update();
            Engine::ms_JoypadManager->Tick();
            m_VirtualMouse->Tick();
            Engine::ms_TouchScreen->Tick(Time::GetDeltaTime());
        });
        m_Runtime.AddHook(Runtime::EHook::eBeforeUpdate, [] {
            Engine::ms_TimeUpdateStartTime = Time::GetTime();
            Engine::ms_TimeUpdateDeltaTime = Time::GetDeltaTime();
        });
        m_SavedStartTime = Engine::ms_TimeUpdateStartTime;
        m_SavedDeltaTime = Engine::ms_TimeUpdateDeltaTime;
    }
    ~ButtonFixture() override {
        m_Runtime.GetWorld().DestroyAll();
        if (m_EngineRoot != nullptr) {
            Engine::ms_ObjectPoolEngine = m_SavedObjectPool;
            Engine::ms_MeshPoolEngine = m_SavedMeshPool;
            Engine::ms_MaterialPoolEngine = m_SavedMaterialPool;
        }
        Engine::ms_TouchScreen = m_SavedTouchScreen;
        Engine::ms_JoypadManager = m_SavedJoypad;
        Engine::ms_VirtualMouse = m_SavedVirtualMouse;
        Engine::ms_TimeUpdateStartTime = m_SavedStartTime;
        Engine::ms_TimeUpdateDeltaTime = m_SavedDeltaTime;
        InputSystem::Reset();
        Screen::ResetToDefaults();
    }

    zp::World& World() { return m_Runtime.GetWorld(); }

    // One frame with these events queued on the platform's input queue.
    void Step(std::vector<InputEvent> events = {}) {
        m_PendingEvents = std::move(events);
        Frame();
    }

    // Wakes the virtual mouse with the select key (held until it wakes, then let go): the keyboard
    // is then the last controller used, as a remote would be.
    void WakeVirtualMouse() {
        Step({Key("enter", true)});
        for (int i = 0; i < VirtualMouseComponent::d_ButtonsAllCount && !m_VirtualMouse->GetIsAwake(); ++i) {
            Step();
        }
        Step({Key("enter", false)});
        Step();
        ASSERT_TRUE(m_VirtualMouse->GetIsAwake());
    }

    InputEvent Down(int finger, float x, float y) const {
        return InputEvent::Touch(m_Screen, finger, Touchscreen::ETouchPhase::eBegan, {x, y});
    }
    InputEvent Held(int finger, float x, float y) const {
        return InputEvent::Touch(m_Screen, finger, Touchscreen::ETouchPhase::eStationary, {x, y});
    }
    InputEvent Up(int finger, float x, float y) const {
        return InputEvent::Touch(m_Screen, finger, Touchscreen::ETouchPhase::eEnded, {x, y});
    }
    InputEvent Key(const char* key, bool down) const { return InputEvent::Button(m_Keyboard, key, down); }
    InputEvent MouseButton(bool down) const { return InputEvent::Button(m_Mouse, "leftButton", down); }
    InputEvent MouseMove(float x, float y) const { return InputEvent::Pointer(m_Mouse, {x, y}); }

    // A child "Texture<n>", "Text<n>" or "Text<n>Shadow" of the button object.
    static MeshRenderer& AddPicture(SceneObject& parent, const std::string& name, const Color& colour) {
        SceneObject& child = parent.GetWorld().CreateObject(name, &parent.GetTransform());
        child.AddComponent<MeshFilter>();
        auto& renderer = child.AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>(name + "Material", "Unlit");
        material->m_Color = colour;
        renderer.SetSharedMaterial(material);
        return renderer;
    }
    static TextMesh& AddText(SceneObject& parent, const std::string& name, const std::string& text,
                             const Color& colour) {
        SceneObject& child = parent.GetWorld().CreateObject(name, &parent.GetTransform());
        child.AddComponent<MeshFilter>();
        auto& renderer = child.AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>(name + "Material", "Text");
        material->m_Color = colour;
        renderer.SetSharedMaterial(material);
        auto& mesh = child.AddComponent<TextMesh>();
        mesh.SetText(text);
        return mesh;
    }

    using ButtonSetUp = std::function<void(SceneObject&, MenuButtonMesh&)>;

    // The persistent root "GameEngine" with the engine-wide pools: buttons made under it use them.
    Transform& EngineRoot() {
        if (m_EngineRoot == nullptr) {
            m_EngineRoot = &World().CreateObject("GameEngine");
            m_SavedObjectPool = Engine::ms_ObjectPoolEngine;
            m_SavedMeshPool = Engine::ms_MeshPoolEngine;
            m_SavedMaterialPool = Engine::ms_MaterialPoolEngine;
            Engine::ms_ObjectPoolEngine = &m_EngineRoot->AddComponent<ObjectPool>();
            Engine::ms_MeshPoolEngine = &m_EngineRoot->AddComponent<MeshPool>();
            Engine::ms_MaterialPoolEngine = &m_EngineRoot->AddComponent<MaterialPool>();
        }
        return m_EngineRoot->GetTransform();
    }

    // A button centred on a screen point with a flat box collider on its own object, a picture
    // "Texture0" and a text "Text0"; the set-up runs before the button wakes.
    MenuButtonMesh& MakeButton(const std::string& name, float x, float y, const ButtonSetUp& setUp = {},
                               Transform* parent = nullptr) {
        SceneObject& object = World().CreateObject(name, parent);
        object.SetActive(false);
        object.SetLayer(d_ButtonLayer);
        object.GetTransform().SetPosition({x, y, 0.0f});
        object.AddComponent<BoxCollider>(Vector3::Zero(), Vector3(100.0f, 50.0f, 0.0f));
        AddPicture(object, "Texture0", Color(0.8f, 0.6f, 0.4f, 1.0f));
        AddText(object, "Text0", name, Color(1.0f, 1.0f, 1.0f, 1.0f));
        auto& button = object.AddComponent<MenuButtonMesh>();
        if (setUp) {
            setUp(object, button);
        }
        object.SetActive(true);
        return button;
    }

    // Turns the button on and runs the frames of its fade-in.
    void TurnOnAndSettle(MenuButtonMesh& button) {
        button.TurnOnOffManually(true, "");
        FramesFor(0.5);
    }

    int NumPressSounds() const { return static_cast<int>(m_Audio.GetPlays("Hit").size()); }

    SceneObject* m_EngineRoot = nullptr;
    ObjectPool* m_SavedObjectPool = nullptr;
    MeshPool* m_SavedMeshPool = nullptr;
    MaterialPool* m_SavedMaterialPool = nullptr;
    PlatformInputHost m_Host;
    VirtualMouseComponent* m_VirtualMouse = nullptr;
    Camera* m_Camera = nullptr;
    int m_Screen = 0;
    int m_Mouse = 0;
    int m_Keyboard = 0;
    std::vector<InputEvent> m_PendingEvents;
    std::shared_ptr<JoypadManager> m_SavedJoypad;
    std::shared_ptr<TouchScreen> m_SavedTouchScreen;
    VirtualMouseComponent* m_SavedVirtualMouse = nullptr;
    float m_SavedStartTime = 0.0f;
    float m_SavedDeltaTime = 0.0f;
};

}  // namespace zp::test
