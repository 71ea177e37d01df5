#include "app/fitting/MeshAspectRatioOrthoAdjuster.h"

#include "app/utils/ZanthUtils.h"
#include "platform/scene/Transform.h"

namespace zp {

OrthoAdjusterRegistry MeshAspectRatioOrthoAdjuster::ms_OrthoAdjusters;

MeshAspectRatioOrthoAdjuster::MeshAspectRatioOrthoAdjuster(const MeshAspectRatioOrthoAdjuster& other)
    : CloneableComponent<MeshAspectRatioOrthoAdjuster>(other),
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

MeshAspectRatioOrthoAdjuster::~MeshAspectRatioOrthoAdjuster() {
    Unregister();
}

bool MeshAspectRatioOrthoAdjuster::SetScaleAndPosition(bool firstTimeFlag) {
    Transform& transform = GetTransform();
    if (firstTimeFlag) {
        m_LocalPositionOriginal = transform.GetLocalPosition();
        m_LocalScaleOriginal = transform.GetLocalScale();
    }
    if (m_AdjustPosition &&
        !ZanthUtils::AdjustMeshPosOrthoForAspectRatio(m_LocalPositionOriginal, transform, m_AdjustPositionY,
                                                      m_AllowPositionExpansion)) {
        return false;
    }
    if (!m_AdjustScale) {
        return true;
    }
    return ZanthUtils::AdjustMeshScaleOrthoForAspectRatio(
        m_LocalScaleOriginal, transform, m_AdjustKeepAR, m_AdjustYScaleOnly, m_DisableZScale,
        m_AllowExpansion, m_ARIgnoreStart, m_ARIgnoreEnd, m_ExpansionCeilingAR);
}

float MeshAspectRatioOrthoAdjuster::GetAspectRatioToUseAfterClamping() const {
    return ZanthUtils::AdjustMeshOrthoGetAspectRatioNew(m_AllowExpansion, m_ARIgnoreStart, m_ARIgnoreEnd,
                                                        m_ExpansionCeilingAR);
}

void MeshAspectRatioOrthoAdjuster::Awake() {
    m_OrthoAdjustedFlag = SetScaleAndPosition(true);
    m_RegistryEntry =
        ms_OrthoAdjusters.Add([this](bool firstTimeFlag) { return SetScaleAndPosition(firstTimeFlag); });
    SetEnabled(false);
}

void MeshAspectRatioOrthoAdjuster::Start() {
    if (!m_OrthoAdjustedFlag) {
        m_OrthoAdjustedFlag = SetScaleAndPosition(true);
    }
}

void MeshAspectRatioOrthoAdjuster::OnDestroy() {
    Unregister();
}

void MeshAspectRatioOrthoAdjuster::Unregister() {
    if (m_RegistryEntry != 0) {
        ms_OrthoAdjusters.Remove(m_RegistryEntry);
        m_RegistryEntry = 0;
    }
}

}  // namespace zp
