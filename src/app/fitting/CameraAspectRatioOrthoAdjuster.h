// Fits its camera's viewport so that the camera keeps a 16:9 view across the screen's width, when
// created and again on every screen-size change (the root object walks the class registry).
// Owned by the camera's object; it has no per-frame work. The camera is held by handle.
#pragma once

#include "app/fitting/OrthoAdjusterComponent.h"
#include "platform/math/Rect.h"
#include "platform/render/Camera.h"
#include "platform/scene/Handle.h"

namespace zp {

class CameraAspectRatioOrthoAdjuster : public OrthoAdjusterComponent<CameraAspectRatioOrthoAdjuster> {
public:
    CameraAspectRatioOrthoAdjuster() = default;
    // A template copy carries the setting, never the recorded viewport.
    CameraAspectRatioOrthoAdjuster(const CameraAspectRatioOrthoAdjuster& other)
        : OrthoAdjusterComponent<CameraAspectRatioOrthoAdjuster>(other),
          m_AllowExpansion(other.m_AllowExpansion) {}

    bool m_AllowExpansion = true;
    Handle<Camera> m_CameraComponent;
    Rect m_CameraRectOriginal;

    // Fits from the recorded viewport (recording it first when firstTimeFlag); false without a
    // camera or while the screen size is not known (nothing is changed then).
    bool SetScaleAndPosition(bool firstTimeFlag);

protected:
    void FindFittingTarget() override { m_CameraComponent = GetComponent<Camera>(); }

private:
    bool m_CameraRectRecorded = false;
};

}  // namespace zp
