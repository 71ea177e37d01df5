// The icon that shows while the encrypted link to a chain server has lost its connection
// (Engine::ms_NetworkWarningIcon, on the engine template's object "NetworkWarningIcon"); the
// root object's service step sets it every frame, and only a change turns the icon and plays its
// "Start" or "Stop" animation. A component on its object.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zp {

class AnimatorControllerSimple;
class TextureText2D3D;

class NetworkWarningIcon : public CloneableComponent<NetworkWarningIcon> {
public:
    static constexpr const char* d_TriggerStart = "Start";
    static constexpr const char* d_TriggerStop = "Stop";

    NetworkWarningIcon() = default;
    NetworkWarningIcon(const NetworkWarningIcon& other) : CloneableComponent(other) {}

    void Enable(bool onOff);
    bool IsShown() const { return m_OnOffCurrent; }
    // How often the icon has changed state.
    int GetChangeCount() const { return m_ChangeCount; }

protected:
    void Awake() override;

private:
    bool m_OnOffCurrent = false;
    Handle<TextureText2D3D> m_TT;
    Handle<AnimatorControllerSimple> m_AnimatorSimple;
    int m_ChangeCount = 0;
};

}  // namespace zp
