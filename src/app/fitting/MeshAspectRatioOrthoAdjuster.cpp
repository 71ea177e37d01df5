/*
 * Records an object's local position and scale on the first fitting and derives every later
 * fitting from that record. Because the current transform is never used as input again, repeated
 * screen changes do not build up error or shrink the object step by step. The arithmetic is in
 * ZanthUtils, and this code picks which parts to apply and passes the settings on.
 */
#include "app/fitting/MeshAspectRatioOrthoAdjuster.h"

#include "app/utils/ZanthUtils.h"
#include "platform/scene/Transform.h"

namespace zp {

// The two recorded vectors stay at their defaults here, since the copy records its own placement
// in its first fitting.
MeshAspectRatioOrthoAdjuster::MeshAspectRatioOrthoAdjuster(const MeshAspectRatioOrthoAdjuster& other)
    : OrthoAdjusterComponent<MeshAspectRatioOrthoAdjuster>(other),
      m_AdjustPosition(other.m_AdjustPosition),
      m_AdjustPositionY(other.m_AdjustPositionY),
      m_AllowPositionExpansion(other.m_AllowPositionExpansion),
      m_AdjustScale(other.m_AdjustScale),
      m_AdjustKeepAR(other.m_AdjustKeepAR),
      m_AdjustYScaleOnly(other.m_AdjustYScaleOnly),
      m_DisableZScale(other.m_DisableZScale),
      m_ARIgnoreStart(other.m_ARIgnoreStart),
      m_ARIgnoreEnd(other.m_ARIgnoreEnd),
      m_AllowExpansion(other.m_AllowExpansion),
      m_ExpansionCeilingAR(other.m_ExpansionCeilingAR) {}

bool MeshAspectRatioOrthoAdjuster::SetScaleAndPosition(bool firstTimeFlag) {
    Transform& transform = GetTransform();
    // Recording again on a retry is harmless, because a fitting that fails for lack of a screen
    // size has not changed the transform.
    if (firstTimeFlag) {
        m_LocalPositionOriginal = transform.GetLocalPosition();
        m_LocalScaleOriginal = transform.GetLocalScale();
    }
    if (m_AdjustPosition &&
        !ZanthUtils::AdjustMeshPosOrthoForAspectRatio(m_LocalPositionOriginal, transform, m_AdjustPositionY,
                                                      m_AllowPositionExpansion)) {
        return false;
    }
    // With scaling switched off, the fitting counts as done once the position step has passed.
    if (!m_AdjustScale) {
        return true;
    }
    return ZanthUtils::AdjustMeshScaleOrthoForAspectRatio(
        m_LocalScaleOriginal, transform, m_AdjustKeepAR, m_AdjustYScaleOnly, m_DisableZScale,
        m_AllowExpansion, m_ARIgnoreStart, m_ARIgnoreEnd, m_ExpansionCeilingAR);
}

// Gives the ratio that the scale step would use, without touching the transform.
float MeshAspectRatioOrthoAdjuster::GetAspectRatioToUseAfterClamping() const {
    return ZanthUtils::AdjustMeshOrthoGetAspectRatioNew(m_AllowExpansion, m_ARIgnoreStart, m_ARIgnoreEnd,
                                                        m_ExpansionCeilingAR);
}

}  // namespace zp
