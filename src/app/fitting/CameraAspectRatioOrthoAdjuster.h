// Fits its camera's viewport so that the camera keeps a 16:9 view across the screen's width, when
// created and again on every screen-size change (the root object walks the class registry).
// Owned by the camera's object; it has no per-frame work.
#pragma once

#include "app/fitting/OrthoAdjusterRegistry.h"
#include "platform/math/Rect.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zp {

class CameraAspectRatioOrthoAdjuster : public CloneableComponent<CameraAspectRatioOrthoAdjuster> {
public:
    CameraAspectRatioOrthoAdjuster() = default;
    // A template copy carries the setting, never the registry entry or the recorded viewport.
    CameraAspectRatioOrthoAdjuster(const CameraAspectRatioOrthoAdjuster& other);
    ~CameraAspectRatioOrthoAdjuster() override;

    bool m_AllowExpansion = true;
    Handle<Camera> m_CameraComponent;
    Rect m_CameraRectOriginal;
    bool m_OrthoAdjustedFlag = false;

    static OrthoAdjusterRegistry ms_OrthoAdjusters;

    // Fits from the recorded viewport (recording it first when firstTimeFlag); false without a
    // camera or while the screen size is not known (nothing is changed then).
    bool SetScaleAndPosition(bool firstTimeFlag);

    static void RecalcPostitionsAndScale() { ms_OrthoAdjusters.RecalcAll(); }
    static int GetRecalcCount() { return ms_OrthoAdjusters.GetRecalcCount(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Unregister();

    OrthoAdjusterRegistry::EntryId m_RegistryEntry = 0;
    bool m_CameraRectRecorded = false;
};

}  // namespace zp
