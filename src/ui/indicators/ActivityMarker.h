// The busy spinner the controllers show while they wait for the network, a scene load or a table
// (Engine::ms_ActivityMarker, on the engine template's object "ActivityMarker"): its renderer, its
// rotation while enabled and the overlay camera it asks for under the name "ActivityMarker". A
// component on its object; the root object only keeps it.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/text/CameraOnOffController.h"

namespace zp {

class MeshRenderer;

class ActivityMarker : public CloneableComponent<ActivityMarker> {
public:
    using EBackgroundClearModes = CameraOnOffController::EBackgroundClearModes;

    static constexpr float d_RotationDegreesPerSecond = 700.0f;
    static constexpr const char* d_CameraRequesterName = "ActivityMarker";

    ActivityMarker() = default;
    // A copy takes the editor data; it finds its renderer when it wakes.
    ActivityMarker(const ActivityMarker& other);
    void RemapReferences(const CloneMap& map) override;

    // Editor data: the controller of the camera that draws the spinner (none: no camera asked for).
    Handle<CameraOnOffController> m_CameraOnOffController;

    // On shows the spinner unless hideMarker (the camera still goes on) and turns it; off stops
    // it and gives the camera back, both with the clear mode given.
    void Enable(bool onOff, EBackgroundClearModes clearMode, bool hideMarker);
    bool IsShown() const;
    MeshRenderer* GetRenderer() const { return m_Renderer.Get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    Handle<MeshRenderer> m_Renderer;
};

}  // namespace zp
