// The marker shown while an online match waits for the other side's table state: cycles through
// its meshes 0, 1, 2, 3 every 2 s while on; its ring is never shown. No game scene places it; a
// component on its object with the children "Marker" and "Ring", driven by whoever places it.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zp {

class TextureText2D3D;

class HudOnlineSyncWaitMarker : public CloneableComponent<HudOnlineSyncWaitMarker> {
public:
    HudOnlineSyncWaitMarker() = default;
    HudOnlineSyncWaitMarker(const HudOnlineSyncWaitMarker& other)
        : CloneableComponent<HudOnlineSyncWaitMarker>(other) {}

    void TurnOnOffManually(bool bOn);
    // The ring goes off whatever the flag.
    void SetBusy(bool busyFlag);
    void SetVisible(bool visibleFlag);

    int GetMeshIndex() const { return m_MeshIndexCurrent; }
    TextureText2D3D* GetMarker() const { return m_MarkerTT.Get(); }
    TextureText2D3D* GetRing() const { return m_RingTT.Get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    Handle<TextureText2D3D> m_MarkerTT;
    Handle<TextureText2D3D> m_RingTT;
    float m_AnimationFrac = 0.0f;
    int m_MeshIndexCurrent = -1;
};

}  // namespace zp
