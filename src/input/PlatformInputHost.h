// An InputHost that reads the platform: the frame clock (Time), the screen (Screen) and the
// current mouse (InputSystem); the device facts and the service pointers are set by whoever
// builds the run (the root object, the replay tool, tests). The virtual mouse is held by
// handle, as its scene object can go first. Owned by its builder.
#pragma once

#include "input/InputHost.h"
#include "platform/scene/Handle.h"

namespace zp {

class PlatformInputHost : public InputHost {
public:
    // Aspect ratio reported while the screen size is unknown.
    static constexpr float d_AspectRatioUnknownSize = 1.77777f;

    float GetFrameStartTime() const override;
    float GetFrameDeltaTime() const override;
    float GetScreenWidth() const override;
    float GetScreenHeight() const override;
    float GetAspectRatioActual() const override;
    bool DeviceSupportsTouch(bool& trackPadFlag) const override;
    bool IsFullScreen() const override { return m_FullScreen; }
    Vector2 GetMousePosition() const override;
    JoypadManager* GetJoypadManager() const override { return m_JoypadManager; }
    VirtualMouseComponent* GetVirtualMouse() const override;

    void SetDeviceSupportsTouch(bool touch, bool trackPad) {
        m_Touch = touch;
        m_TrackPad = trackPad;
    }
    void SetFullScreen(bool fullScreen) { m_FullScreen = fullScreen; }
    void SetJoypadManager(JoypadManager* manager) { m_JoypadManager = manager; }
    void SetVirtualMouse(VirtualMouseComponent* virtualMouse);

private:
    bool m_Touch = false;
    bool m_TrackPad = false;
    bool m_FullScreen = false;
    JoypadManager* m_JoypadManager = nullptr;
    Handle<VirtualMouseComponent> m_VirtualMouse;
};

}  // namespace zp
