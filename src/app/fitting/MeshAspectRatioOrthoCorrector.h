// Shrinks its object once, when created, on screens wider than 16:9 (or than its own allowance).
// It is in no registry and is not refitted on a screen-size change. Owned by its scene object.
#pragma once

#include "platform/scene/Component.h"

namespace zp {

class MeshAspectRatioOrthoCorrector : public CloneableComponent<MeshAspectRatioOrthoCorrector> {
public:
    MeshAspectRatioOrthoCorrector() = default;
    MeshAspectRatioOrthoCorrector(const MeshAspectRatioOrthoCorrector& other) = default;

    float m_AllowExpanisionUpto = -1.0f;
    bool m_OrthoAdjustedFlag = false;

    // False while the screen size is not known.
    bool CorrectScale(float allowExpanisionUpto);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace zp
