#include "app/fitting/CameraAspectRatioOrthoAdjuster.h"

#include "app/root/Engine.h"

namespace zp {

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

}  // namespace zp
