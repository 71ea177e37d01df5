#include "app/fitting/CameraAspectRatioOrthoAdjuster.h"

#include "app/root/Engine.h"

namespace zp {

OrthoAdjusterRegistry CameraAspectRatioOrthoAdjuster::ms_OrthoAdjusters;

CameraAspectRatioOrthoAdjuster::CameraAspectRatioOrthoAdjuster(const CameraAspectRatioOrthoAdjuster& other)
    : CloneableComponent<CameraAspectRatioOrthoAdjuster>(other), m_AllowExpansion(other.m_AllowExpansion) {}

CameraAspectRatioOrthoAdjuster::~CameraAspectRatioOrthoAdjuster() {
    Unregister();
}

bool CameraAspectRatioOrthoAdjuster::SetScaleAndPosition(bool firstTimeFlag) {
    Camera* camera = m_CameraComponent.Get();
    if (firstTimeFlag && camera != nullptr) {
        m_CameraRectOriginal = camera->GetRect();
        m_CameraRectRecorded = true;
    }
    if (camera == nullptr || !m_CameraRectRecorded) {
        return false;
    }
    // Before the size is known the ratio reads as 16:9: fitting then would report success on a
    // guess and the camera would stay wrong until the next size change.
    if (Engine::GetScreenWidth() == 0 || Engine::GetScreenHeight() == 0) {
        return false;
    }
    if (!m_AllowExpansion && Engine::GetAspectRatioActual() > Engine::d_AspectRatio) {
        return true;
    }
    const float f = Engine::GetAspectRatioAdjustmentFrac();
    const Rect& r = m_CameraRectOriginal;
    const float height = r.height * f;
    camera->SetRect(Rect(r.x, r.y + r.height * 0.5f - height * 0.5f, r.width, height));
    return true;
}

void CameraAspectRatioOrthoAdjuster::Awake() {
    m_CameraComponent = GetComponent<Camera>();
    m_OrthoAdjustedFlag = SetScaleAndPosition(true);
    m_RegistryEntry =
        ms_OrthoAdjusters.Add([this](bool firstTimeFlag) { return SetScaleAndPosition(firstTimeFlag); });
    SetEnabled(false);
}

void CameraAspectRatioOrthoAdjuster::Start() {
    if (!m_OrthoAdjustedFlag) {
        m_OrthoAdjustedFlag = SetScaleAndPosition(true);
    }
}

void CameraAspectRatioOrthoAdjuster::OnDestroy() {
    Unregister();
}

void CameraAspectRatioOrthoAdjuster::Unregister() {
    if (m_RegistryEntry != 0) {
        ms_OrthoAdjusters.Remove(m_RegistryEntry);
        m_RegistryEntry = 0;
    }
}

}  // namespace zp
