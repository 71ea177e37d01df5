// What the pointer, joypad and virtual-mouse services need of the root object: the frame clock
// it samples at the start of its service step, the screen size and device facts it caches, the
// hardware mouse position, and the other input services it holds. The root object supplies one
// (PlatformInputHost reads the platform directly); tests supply their own. Not owned by the
// services that use it; it must outlive them.
#pragma once

#include "platform/math/Vector2.h"

namespace zp {

class JoypadManager;
class VirtualMouseComponent;

class InputHost {
public:
    virtual ~InputHost() = default;

    // Game time at the start of this frame, and this frame's delta (seconds).
    virtual float GetFrameStartTime() const = 0;
    virtual float GetFrameDeltaTime() const = 0;
    // The current screen size in pixels (0 while unknown) and width / height.
    virtual float GetScreenWidth() const = 0;
    virtual float GetScreenHeight() const = 0;
    virtual float GetAspectRatioActual() const = 0;
    // Whether the device has a touch screen; the flag is set on a track-pad device without one.
    virtual bool DeviceSupportsTouch(bool& trackPadFlag) const = 0;
    virtual bool IsFullScreen() const = 0;
    // The hardware mouse position in pixels, (0, 0) without a mouse.
    virtual Vector2 GetMousePosition() const = 0;
    // The other services; nullptr where the run has none.
    virtual JoypadManager* GetJoypadManager() const = 0;
    virtual VirtualMouseComponent* GetVirtualMouse() const = 0;
};

}  // namespace zp
