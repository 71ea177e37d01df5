// The text and texture elements below a small head-up display widget, switched and shown
// together: the progress bar, the ghost ball and the auto-aim marker have no parts of their own
// beyond these. A plain member of the widget that found them.
#pragma once

#include "platform/scene/Handle.h"

#include <vector>

namespace zp {

class SceneObject;
class TextureText2D3D;

class HudTextureTexts {
public:
    // Every element on the object and below it, inactive ones too.
    void Collect(const SceneObject& root);
    void TurnOnOffManually(bool bOn) const;
    void SetVisible(bool visibleFlag) const;
    std::vector<TextureText2D3D*> Get() const;
    bool IsEmpty() const { return m_TextureTexts.empty(); }

    // The element on the named child of root (a path below it), none when either is missing.
    static Handle<TextureText2D3D> FindOnChild(const SceneObject& root, const char* childName);

private:
    std::vector<Handle<TextureText2D3D>> m_TextureTexts;
};

}  // namespace zp
