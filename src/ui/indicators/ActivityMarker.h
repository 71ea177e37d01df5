// The busy spinner of the screens (Engine::ms_ActivityMarker, on the engine template's object
// "ActivityMarker"). The root object only keeps it. Built so far: its on/off state; the mesh UI
// issue completes Enable with the spinner's mesh and its camera request.
#pragma once

#include "platform/scene/Component.h"

namespace zp {

class ActivityMarker : public CloneableComponent<ActivityMarker> {
public:
    ActivityMarker() = default;
    ActivityMarker(const ActivityMarker& other) = default;

    bool IsShown() const { return m_Shown; }

private:
    bool m_Shown = false;
};

}  // namespace zp
