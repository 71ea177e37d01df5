// The InputHost of the running game: the root object's frame clock, cached screen size and
// device facts, the platform's current mouse, and the joypad manager and virtual mouse in the
// root object's service slots. The touch screen and the virtual mouse use it unless given
// another host. Process-wide; one instance.
#pragma once

#include "input/InputHost.h"

namespace zp {

class EngineInputHost : public InputHost {
public:
    static EngineInputHost& Instance();

    float GetFrameStartTime() const override;
    float GetFrameDeltaTime() const override;
    float GetScreenWidth() const override;
    float GetScreenHeight() const override;
    float GetAspectRatioActual() const override;
    bool DeviceSupportsTouch(bool& trackPadFlag) const override;
    // Headless runs have no window, so never full-screen.
    bool IsFullScreen() const override { return false; }
    Vector2 GetMousePosition() const override;
    JoypadManager* GetJoypadManager() const override;
    VirtualMouseComponent* GetVirtualMouse() const override;
};

}  // namespace zp
