// The busy spinner without a camera that the intro scene shows while it loads the front end: it
// turns all the time and only its renderer is switched. A component on its object.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zp {

class MeshRenderer;

class ActivityMarkerSimple : public CloneableComponent<ActivityMarkerSimple> {
public:
    ActivityMarkerSimple() = default;
    ActivityMarkerSimple(const ActivityMarkerSimple& other) : CloneableComponent(other) {}

    void SetVisibility(bool visible);
    bool GetVisibility() const;

protected:
    void Awake() override;
    void Update() override;

private:
    Handle<MeshRenderer> m_MeshRenderer;
};

}  // namespace zp
