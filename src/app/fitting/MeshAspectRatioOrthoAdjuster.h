// Fits its object's local position and scale from their 16:9 placement to the screen's shape, when
// created and again on every screen-size change (the root object walks the class registry). The
// per-object settings are scene data. Owned by its scene object; it has no per-frame work.
#pragma once

#include "app/fitting/OrthoAdjusterComponent.h"
#include "platform/math/Vector3.h"

namespace zp {

class MeshAspectRatioOrthoAdjuster : public OrthoAdjusterComponent<MeshAspectRatioOrthoAdjuster> {
public:
    MeshAspectRatioOrthoAdjuster() = default;
    // A template copy carries the settings, never the recorded placement.
    MeshAspectRatioOrthoAdjuster(const MeshAspectRatioOrthoAdjuster& other);

    bool m_AdjustPosition = true;
    bool m_AdjustPositionY = false;
    bool m_AllowPositionExpansion = true;
    bool m_AdjustScale = true;
    bool m_AdjustKeepAR = true;
    bool m_AdjustYScaleOnly = false;
    bool m_DisableZScale = false;
    float m_ARIgnoreStart = -1.0f;
    float m_ARIgnoreEnd = -1.0f;
    bool m_AllowExpansion = false;
    float m_ExpansionCeilingAR = -1.0f;
    Vector3 m_LocalPositionOriginal;
    Vector3 m_LocalScaleOriginal;

    // Fits from the recorded placement (recording it first when firstTimeFlag); false while the
    // screen size is not known.
    bool SetScaleAndPosition(bool firstTimeFlag);
    float GetAspectRatioToUseAfterClamping() const;
};

}  // namespace zp
