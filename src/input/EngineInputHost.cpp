/*
 * Forwards each question to Engine or InputSystem at the moment it is asked and stores nothing
 * itself, so an answer is as fresh as the value behind it.
 */
#include "input/EngineInputHost.h"

#include "app/root/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Mouse.h"

namespace zp {

EngineInputHost& EngineInputHost::Instance() {
    // Built on the first call, which the language makes thread-safe, and kept until the program
    // exits.
    static EngineInputHost host;
    return host;
}

float EngineInputHost::GetFrameStartTime() const {
    return Engine::ms_TimeUpdateStartTime;
}

float EngineInputHost::GetFrameDeltaTime() const {
    return Engine::ms_TimeUpdateDeltaTime;
}

float EngineInputHost::GetScreenWidth() const {
    return static_cast<float>(Engine::GetScreenWidth());
}

float EngineInputHost::GetScreenHeight() const {
    return static_cast<float>(Engine::GetScreenHeight());
}

float EngineInputHost::GetAspectRatioActual() const {
    return Engine::GetAspectRatioActual();
}

bool EngineInputHost::DeviceSupportsTouch(bool& trackPadFlag) const {
    return Engine::DeviceSupportsTouch(trackPadFlag);
}

Vector2 EngineInputHost::GetMousePosition() const {
    const Mouse* mouse = InputSystem::GetCurrentMouse();
    return mouse != nullptr ? mouse->GetPosition() : Vector2::Zero();
}

JoypadManager* EngineInputHost::GetJoypadManager() const {
    // A plain pointer without ownership: it must not be kept beyond the life of the manager in
    // Engine's slot.
    return Engine::ms_JoypadManager.get();
}

VirtualMouseComponent* EngineInputHost::GetVirtualMouse() const {
    return Engine::ms_VirtualMouse;
}

}  // namespace zp
