// The icon that shows while the link in use has lost its connection (Engine::ms_NetworkWarningIcon,
// on the engine template's object "NetworkWarningIcon"); the root object's service step sets it
// every frame. Built so far: Enable's state change (the same value again does nothing); the mesh
// UI issue completes it with the icon's text mesh and its "Start"/"Stop" animation.
#pragma once

#include "platform/scene/Component.h"

namespace zp {

class NetworkWarningIcon : public CloneableComponent<NetworkWarningIcon> {
public:
    NetworkWarningIcon() = default;
    NetworkWarningIcon(const NetworkWarningIcon& other) = default;

    void Enable(bool onOff);
    bool IsShown() const { return m_Shown; }
    // How often the icon has changed state.
    int GetChangeCount() const { return m_ChangeCount; }

private:
    bool m_Shown = false;
    int m_ChangeCount = 0;
};

}  // namespace zp
