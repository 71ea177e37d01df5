/*
 * Divides the object's current x and y scale by how much wider the screen is than the ratio it is
 * held to. The result is written over its own input, so a second successful call would shrink the
 * object again. The stored flag prevents this: Start repeats the correction only if the one in
 * Awake failed.
 */
#include "app/fitting/MeshAspectRatioOrthoCorrector.h"

#include "app/root/Engine.h"
#include "platform/scene/Transform.h"

namespace zp {

bool MeshAspectRatioOrthoCorrector::CorrectScale(float allowExpanisionUpto) {
    const int width = Engine::GetScreenWidth();
    const int height = Engine::GetScreenHeight();
    if (width == 0 || height == 0) {
        return false;
    }
    const float a = static_cast<float>(width) / static_cast<float>(height);
    if (a < Engine::d_AspectRatio) {
        return true;
    }
    const float d =
        allowExpanisionUpto >= 0.0f && allowExpanisionUpto < a ? allowExpanisionUpto : Engine::d_AspectRatio;
    // With no allowance set, a 2000 by 1000 screen gives 2 / 1.778 = 1.125, so a scale of 1
    // becomes about 0.889.
    const float q = a / d;
    Transform& transform = GetTransform();
    const Vector3 s = transform.GetLocalScale();
    transform.SetLocalScale(Vector3(s.x / q, s.y / q, s.z));
    return true;
}

void MeshAspectRatioOrthoCorrector::Awake() {
    m_OrthoAdjustedFlag = CorrectScale(m_AllowExpanisionUpto);
    SetEnabled(false);
}

void MeshAspectRatioOrthoCorrector::Start() {
    if (!m_OrthoAdjustedFlag) {
        m_OrthoAdjustedFlag = CorrectScale(m_AllowExpanisionUpto);
    }
}

}  // namespace zp
