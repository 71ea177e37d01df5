// The D-pad pointer of TV devices (Engine::ms_VirtualMouse, a component on the engine template's
// object "VirtualMouse"), ticked once per frame after the joypad. Built so far: the per-frame
// step, which has nothing to move (no TV remote on this platform, so the pointer stays off); the
// virtual-mouse issue completes it.
#pragma once

#include "platform/scene/Component.h"

namespace zp {

class VirtualMouseComponent : public CloneableComponent<VirtualMouseComponent> {
public:
    VirtualMouseComponent() = default;
    VirtualMouseComponent(const VirtualMouseComponent& other) = default;

    void Tick() {}
    bool IsPointerActive() const { return false; }
};

}  // namespace zp
