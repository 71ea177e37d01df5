/*
 * Reads the clock, the screen and the mouse from the platform on each call and keeps no copy of
 * them, while touch support and the virtual mouse come from what the setters last stored.
 */
#include "input/PlatformInputHost.h"

#include "input/VirtualMouseComponent.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Mouse.h"
#include "platform/screen/Screen.h"
#include "platform/time/Time.h"

namespace zp {

float PlatformInputHost::GetFrameStartTime() const {
    return Time::GetTime();
}

float PlatformInputHost::GetFrameDeltaTime() const {
    return Time::GetDeltaTime();
}

float PlatformInputHost::GetScreenWidth() const {
    return static_cast<float>(Screen::GetWidth());
}

float PlatformInputHost::GetScreenHeight() const {
    return static_cast<float>(Screen::GetHeight());
}

float PlatformInputHost::GetAspectRatioActual() const {
    float width = GetScreenWidth();
    float height = GetScreenHeight();
    // A zero height would divide by zero and a zero width would give a ratio of 0.
    if (width <= 0.0f || height <= 0.0f) {
        return d_AspectRatioUnknownSize;
    }
    return width / height;
}

bool PlatformInputHost::DeviceSupportsTouch(bool& trackPadFlag) const {
    // With both facts set, touch wins: the call returns true and the flag is false.
    trackPadFlag = !m_Touch && m_TrackPad;
    return m_Touch;
}

Vector2 PlatformInputHost::GetMousePosition() const {
    const Mouse* mouse = InputSystem::GetCurrentMouse();
    // Without a current mouse the pointer reads as the origin.
    return mouse != nullptr ? mouse->GetPosition() : Vector2::Zero();
}

VirtualMouseComponent* PlatformInputHost::GetVirtualMouse() const {
    return m_VirtualMouse.Get();
}

void PlatformInputHost::SetVirtualMouse(VirtualMouseComponent* virtualMouse) {
    m_VirtualMouse = Handle<VirtualMouseComponent>(virtualMouse);
}

}  // namespace zp
