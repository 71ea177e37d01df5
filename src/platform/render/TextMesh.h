// A text on a scene object: its text, font, character size, line spacing, anchor, alignment and
// its own colour (drawn in the vertex colours, so the renderer's material colour multiplies it).
// It lays the text out into a mesh of its own on the object's MeshFilter whenever a setting
// changes, and gives a renderer without materials the font's material. Owned by its object.
#pragma once

#include "platform/math/Color.h"
#include "platform/render/BuiltInComponent.h"
#include "platform/render/Font.h"
#include "platform/render/Mesh.h"
#include "platform/render/TextLayout.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>

namespace zp {

class TextMesh : public CloneableComponent<TextMesh>, public BuiltInComponent {
public:
    TextMesh() = default;
    // A copy lays out into a mesh of its own.
    TextMesh(const TextMesh& other);

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text);
    // The default font until one is set.
    const std::shared_ptr<Font>& GetFont() const;
    void SetFont(std::shared_ptr<Font> font);
    float GetCharacterSize() const { return m_Options.m_CharacterSize; }
    void SetCharacterSize(float size);
    float GetLineSpacing() const { return m_Options.m_LineSpacing; }
    void SetLineSpacing(float spacing);
    TextLayout::EAnchor GetAnchor() const { return m_Options.m_Anchor; }
    void SetAnchor(TextLayout::EAnchor anchor);
    TextLayout::EAlignment GetAlignment() const { return m_Options.m_Alignment; }
    void SetAlignment(TextLayout::EAlignment alignment);
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& colour);

    // The layout of the current settings (boxes in the object's own space).
    const TextLayout::Result& GetLayout() const { return m_Layout; }
    const std::shared_ptr<Mesh>& GetMesh() const { return m_Mesh; }

protected:
    void Awake() override {
        m_Awake = true;
        Refresh();
    }

private:
    void Refresh();

    std::string m_Text;
    mutable std::shared_ptr<Font> m_Font;
    TextLayout::Options m_Options;
    Color m_Color = Color::White();
    std::shared_ptr<Mesh> m_Mesh = std::make_shared<Mesh>("TextMesh");
    TextLayout::Result m_Layout;
    bool m_Awake = false;
    std::shared_ptr<Material> m_GivenMaterial;
};

}  // namespace zp
