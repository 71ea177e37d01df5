// The simple busy spinner the intro scene shows while it loads the next scene. Built so far: its
// visibility; the mesh UI issue completes it with the spinner's mesh, which SetVisibility then
// switches on and off.
#pragma once

#include "platform/scene/Component.h"

namespace zp {

class ActivityMarkerSimple : public CloneableComponent<ActivityMarkerSimple> {
public:
    ActivityMarkerSimple() = default;
    ActivityMarkerSimple(const ActivityMarkerSimple& other) = default;

    void SetVisibility(bool visible) { m_Visible = visible; }
    bool GetVisibility() const { return m_Visible; }

private:
    bool m_Visible = false;
};

}  // namespace zp
