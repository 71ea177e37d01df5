/*
 * Switches a group of elements together and passes a progress fraction to one fill material. Awake
 * collects the elements and finds the material, which the progress setter and getter then share.
 */
#include "presentation/hud/HudCPUProgressBar.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

namespace zp {

void HudCPUProgressBar::Awake() {
    m_TextureTexts.Collect(GetSceneObject());
    // Read from the renderer itself: the elements below may not be awake yet.
    for (MeshRenderer* renderer : GetSceneObject().GetComponentsInChildren<MeshRenderer>(true)) {
        const std::vector<std::shared_ptr<Material>>& materials = renderer->GetMaterials();
        if (renderer->GetSceneObject().GetName().find(d_FillChildNameMarker) != std::string::npos &&
            !materials.empty()) {
            // The first matching child with a material wins, and holding the shared pointer keeps
            // that material alive.
            m_FillMaterial = materials.front();
            break;
        }
    }
    SetEnabled(false);
}

void HudCPUProgressBar::TurnOnOffManually(bool bOn) {
    m_OnFlag = bOn;
    m_TextureTexts.TurnOnOffManually(bOn);
}

void HudCPUProgressBar::SetVisible(bool visibleFlag) {
    m_TextureTexts.SetVisible(visibleFlag);
}

void HudCPUProgressBar::SetProgressFrac(float progressFrac) {
    // Without a fill material the value is dropped. Otherwise it is passed on unclamped.
    if (m_FillMaterial) {
        m_FillMaterial->SetFloat(d_FillFracName, progressFrac);
    }
}

float HudCPUProgressBar::GetProgressFrac() const {
    return m_FillMaterial ? m_FillMaterial->GetFloat(d_FillFracName) : 0.0f;
}

}  // namespace zp
