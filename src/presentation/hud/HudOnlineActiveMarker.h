// The remote player's activity marker on the head-up display: a marker cycling through its
// meshes 1, 2, 3, 2 every 2 s while on, and a ring shown while the remote side is busy. A
// component on its object with the children "Marker" and "Ring"; the head-up display owns it.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <array>

namespace zp {

class TextureText2D3D;

class HudOnlineActiveMarker : public CloneableComponent<HudOnlineActiveMarker> {
public:
    static constexpr const char* d_MarkerChildName = "Marker";
    static constexpr const char* d_RingChildName = "Ring";
    // The cycle's speed (fraction per second) and the marker's mesh in each quarter of it.
    static constexpr float d_AnimationRatePerSecond = 0.5f;
    static constexpr std::array<int, 4> d_MeshSequence{1, 2, 3, 2};

    HudOnlineActiveMarker() = default;
    HudOnlineActiveMarker(const HudOnlineActiveMarker& other)
        : CloneableComponent<HudOnlineActiveMarker>(other) {}

    void TurnOnOffManually(bool bOn);
    // The ring shows only while the marker is on; not busy always hides it.
    void SetBusy(bool busyFlag);
    bool GetIsTurnedOn() const { return m_OnOffFlag; }
    void SetVisible(bool visibleFlag);

    // The mesh the marker shows now (-1 before the first step).
    int GetMeshIndex() const { return m_MeshIndexCurrent; }
    float GetAnimationFrac() const { return m_AnimationFrac; }
    TextureText2D3D* GetMarker() const { return m_MarkerTT.Get(); }
    TextureText2D3D* GetRing() const { return m_RingTT.Get(); }

    // One step of the marker cycle: the new fraction and the quarter it falls in.
    static float StepAnimationFrac(float animationFrac, float deltaTime);
    static int CycleQuarter(float animationFrac);

protected:
    void Awake() override;
    void Update() override;

private:
    Handle<TextureText2D3D> m_MarkerTT;
    Handle<TextureText2D3D> m_RingTT;
    float m_AnimationFrac = 0.0f;
    bool m_OnOffFlag = false;
    int m_MeshIndexCurrent = -1;
};

}  // namespace zp
