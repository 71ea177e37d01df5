/*
 * Rebuilds a text's mesh and layout whenever a setting changes and, once awake, hands the results
 * to the object's MeshFilter and MeshRenderer. The setters store a value and leave the rest to
 * Refresh, so layout and mesh agree with the settings after each change. Before Awake only the
 * layout half of Refresh runs, so a text can be measured without adding components.
 */
#include "platform/render/TextMesh.h"

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

namespace zp {

// m_Awake is not copied and starts false, so a copy leaves the object's components alone until its
// own Awake.
TextMesh::TextMesh(const TextMesh& other)
    : CloneableComponent<TextMesh>(other),
      BuiltInComponent(other),
      m_Text(other.m_Text),
      m_Font(other.m_Font),
      m_Options(other.m_Options),
      m_Color(other.m_Color),
      m_Mesh(other.m_Mesh->Copy()),
      m_Layout(other.m_Layout),
      m_GivenMaterial(other.m_GivenMaterial) {}

const std::shared_ptr<Font>& TextMesh::GetFont() const {
    if (!m_Font) {
        m_Font = Font::GetDefault();
    }
    return m_Font;
}

void TextMesh::SetText(std::string text) {
    if (text != m_Text) {
        m_Text = std::move(text);
        Refresh();
    }
}

// A null font brings back the default one, because Refresh reads the font through GetFont.
void TextMesh::SetFont(std::shared_ptr<Font> font) {
    m_Font = std::move(font);
    Refresh();
}

void TextMesh::SetCharacterSize(float size) {
    m_Options.m_CharacterSize = size;
    Refresh();
}

void TextMesh::SetLineSpacing(float spacing) {
    m_Options.m_LineSpacing = spacing;
    Refresh();
}

void TextMesh::SetAnchor(TextLayout::EAnchor anchor) {
    m_Options.m_Anchor = anchor;
    Refresh();
}

void TextMesh::SetAlignment(TextLayout::EAlignment alignment) {
    m_Options.m_Alignment = alignment;
    Refresh();
}

void TextMesh::SetColor(const Color& colour) {
    m_Color = colour;
    Refresh();
}

void TextMesh::Refresh() {
    const Font& font = *GetFont();
    m_Options.m_Color = Color32(m_Color);
    // Build refills the existing mesh, so a filter that already holds it needs no new assignment.
    m_Layout = TextLayout::Build(font, m_Text, m_Options, *m_Mesh);
    if (!m_Awake) {
        return;
    }
    SceneObject& object = GetSceneObject();
    MeshFilter* filter = object.GetComponent<MeshFilter>();
    if (filter == nullptr) {
        filter = &object.AddComponent<MeshFilter>();
    }
    if (filter->GetSharedMesh() != m_Mesh) {
        filter->SetSharedMesh(m_Mesh);
    }
    MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    if (renderer == nullptr) {
        renderer = &object.AddComponent<MeshRenderer>();
    }
    // A renderer still on the material given for an earlier font follows the font.
    if (renderer->GetSharedMaterials().empty() ||
        (m_GivenMaterial && renderer->GetSharedMaterial() == m_GivenMaterial)) {
        // The test that m_GivenMaterial is set keeps a null material from matching a null record;
        // a different material assigned by other code stays.
        renderer->SetSharedMaterial(font.GetMaterial());
        m_GivenMaterial = font.GetMaterial();
    }
}

}  // namespace zp
