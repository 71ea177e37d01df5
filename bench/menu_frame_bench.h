// What a benchmark of one menu frame on the CPU stands on: the frame loop at 60 Hz without pacing,
// a 1280 x 720 screen, the input system with a mouse feeding the root object's touch screen, the
// root object's frame clock fields, and the game's menu camera (centred on x = 1000, two units
// high) registered for touches on one layer; and the count of draws in the frame's draw list.
// Restores the touch screen and the input system when it goes.
#pragma once

#include "app/root/Engine.h"
#include "input/PlatformInputHost.h"
#include "input/TouchScreen.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/screen/Screen.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"

#include <cstddef>
#include <memory>

namespace zp::bench {

class MenuFrameBench {
public:
    static constexpr float d_Width = 1280.0f;
    static constexpr float d_Height = 720.0f;

    explicit MenuFrameBench(int layer) : m_Runtime(std::make_unique<FixedStepClock>(1.0 / 60.0)) {
        m_Runtime.SetPacing(false);
        Screen::SetResolution(static_cast<int>(d_Width), static_cast<int>(d_Height));
        InputSystem::Reset();
        InputSystem::AddDevice({"Headless", "Mouse", "Mouse", {}});
        m_SavedTouchScreen = Engine::ms_TouchScreen;
        Engine::ms_TouchScreen = std::make_shared<TouchScreen>(d_Width, d_Height, m_Host);
        m_Runtime.AddHook(Runtime::EHook::eInput, [] { InputSystem::Update(); });
        m_Runtime.AddHook(Runtime::EHook::eBeforeUpdate, [] {
            Engine::ms_TimeUpdateStartTime = Time::GetTime();
            Engine::ms_TimeUpdateDeltaTime = Time::GetDeltaTime();
            Engine::ms_TouchScreen->Tick(Time::GetDeltaTime());
        });
        SceneObject& cameraObject = World().CreateObject("MenuCamera");
        cameraObject.GetTransform().SetPosition({1000.0f, 0.0f, -10.0f});
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(1.0f);
        camera.SetNearClipPlane(0.1f);
        camera.SetFarClipPlane(100.0f);
        camera.SetCullingMask(1 << layer);
        Engine::ms_TouchScreen->TouchCameraAdd(&camera, 1 << layer);
    }
    ~MenuFrameBench() {
        m_Runtime.Quit();
        Engine::ms_TouchScreen = m_SavedTouchScreen;
        InputSystem::Reset();
    }
    MenuFrameBench(const MenuFrameBench&) = delete;
    MenuFrameBench& operator=(const MenuFrameBench&) = delete;

    zp::World& World() { return m_Runtime.GetWorld(); }
    Runtime& GetRuntime() { return m_Runtime; }

    // One frame stepped and its draw list built; the number of draws in it.
    std::size_t FrameAndDrawList() {
        m_Runtime.RunFrame();
        m_DrawList.Build(World());
        std::size_t draws = 0;
        for (const DrawList::Pass& pass : m_DrawList.GetPasses()) {
            draws += pass.m_Draws.size();
        }
        return draws;
    }

private:
    Runtime m_Runtime;
    PlatformInputHost m_Host;
    std::shared_ptr<TouchScreen> m_SavedTouchScreen;
    DrawList m_DrawList;
};

}  // namespace zp::bench
