/*
 * Gathers handles to the text elements under a scene object and forwards on/off and visibility
 * switches to them. Collect fills the list, and both switches go through Get, so they reach just
 * the elements whose handles still resolve at that moment.
 */
#include "presentation/hud/HudTextureTexts.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

Handle<TextureText2D3D> HudTextureTexts::FindOnChild(const SceneObject& root, const char* childName) {
    if (Transform* child = root.GetTransform().Find(childName)) {
        return Handle<TextureText2D3D>(child->GetSceneObject().GetComponent<TextureText2D3D>());
    }
    return {};
}

void HudTextureTexts::Collect(const SceneObject& root) {
    // Clearing first makes a repeated call replace the list instead of doubling its entries.
    m_TextureTexts.clear();
    for (TextureText2D3D* element : root.GetComponentsInChildren<TextureText2D3D>(true)) {
        m_TextureTexts.emplace_back(element);
    }
}

std::vector<TextureText2D3D*> HudTextureTexts::Get() const {
    std::vector<TextureText2D3D*> elements;
    for (const Handle<TextureText2D3D>& handle : m_TextureTexts) {
        // A handle that no longer resolves is skipped but stays in m_TextureTexts, so IsEmpty can
        // be false while this returns an empty list.
        if (TextureText2D3D* element = handle.Get()) {
            elements.push_back(element);
        }
    }
    return elements;
}

void HudTextureTexts::TurnOnOffManually(bool bOn) const {
    for (TextureText2D3D* element : Get()) {
        element->TurnOnOffManually(bOn);
    }
}

void HudTextureTexts::SetVisible(bool visibleFlag) const {
    for (TextureText2D3D* element : Get()) {
        element->SetVisible(visibleFlag);
    }
}

}  // namespace zp
