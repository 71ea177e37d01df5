/*
 * Gathers the picture, text and shadow widgets of one object into three lists and passes calls on
 * to them by index. Init fills the lists and finds the animator; it runs from Awake or from the
 * first TurnOnOff, whichever comes first. Indexed calls go through At, so an index outside the
 * list is ignored. Switching walks all three lists, subject to the two manual flags, and stops the
 * animator when turning off.
 */
#include "ui/decorations/MenuDecoration.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/text/TextMeshWidthCalculator.h"
#include "ui/text/TextureText2D3D.h"

#include <algorithm>
#include <cctype>

namespace zp {

namespace {

// The digits must follow the prefix directly, which keeps "Texture01" out of a search for "Text":
// the next character is "u". Anything may come after them, as in "Text01Shadow". The size test
// comes first so both digit positions exist, and the cast is needed because isdigit is undefined
// for negative char values.
bool HasTwoDigitsAfter(const std::string& name, std::string_view prefix) {
    return name.size() >= prefix.size() + 2 && name.compare(0, prefix.size(), prefix) == 0 &&
           std::isdigit(static_cast<unsigned char>(name[prefix.size()])) != 0 &&
           std::isdigit(static_cast<unsigned char>(name[prefix.size() + 1])) != 0;
}

}  // namespace

// m_InitDone and m_AnimatorController are left at their defaults, so the copy runs its own Init
// and finds its own animator instead of holding the source's pointer.
MenuDecoration::MenuDecoration(const MenuDecoration& other)
    : CloneableComponent<MenuDecoration>(other),
      IDecorationView(other),
      m_ManualTurnOn(other.m_ManualTurnOn),
      m_ManualTurnOff(other.m_ManualTurnOff),
      m_TextureTTs(other.m_TextureTTs),
      m_TextTTs(other.m_TextTTs),
      m_TextShadowTTs(other.m_TextShadowTTs) {}

// The copied handles still name the source's widgets until they are mapped here. Init does not
// search again for a list that is already filled, so a new handle list must be added to this loop
// too.
void MenuDecoration::RemapReferences(const CloneMap& map) {
    for (auto* list : {&m_TextureTTs, &m_TextTTs, &m_TextShadowTTs}) {
        for (Handle<TextureText2D3D>& handle : *list) {
            handle = map.Map(handle);
        }
    }
}

void MenuDecoration::Awake() {
    if (!m_InitDone) {
        Init();
    }
}

void MenuDecoration::Init() {
    m_InitDone = true;
    // Only an empty list is searched for, so lists set in the scene file or copied from another
    // decoration are kept.
    if (m_TextureTTs.empty()) {
        m_TextureTTs = FindTTs(d_TexturePrefix, false);
    }
    if (m_TextTTs.empty()) {
        m_TextTTs = FindTTs(d_TextPrefix, false);
    }
    if (m_TextShadowTTs.empty()) {
        m_TextShadowTTs = FindTTs(d_TextPrefix, true);
    }
    m_AnimatorController = GetComponent<AnimatorControllerSimple>();
    SetEnabled(false);
}

std::vector<Handle<TextureText2D3D>> MenuDecoration::FindTTs(std::string_view prefix, bool shadows) const {
    std::vector<TextureText2D3D*> found;
    for (TextureText2D3D* tt : GetComponentsInChildren<TextureText2D3D>(true)) {
        const std::string& name = tt->GetName();
        const bool isShadow = name.find(d_ShadowMarker) != std::string::npos;
        if (HasTwoDigitsAfter(name, prefix) && isShadow == shadows) {
            found.push_back(tt);
        }
    }
    // Two-digit numbers make name order the same as number order, with "Texture02" before
    // "Texture10". An index is the position in this order, not the number in the name: with only
    // "Texture01" and "Texture03", the latter has index 1.
    std::stable_sort(found.begin(), found.end(), &MenuDecoration::CompareTTName);
    return {found.begin(), found.end()};
}

bool MenuDecoration::CompareTTName(const TextureText2D3D* a, const TextureText2D3D* b) {
    return a->GetName() < b->GetName();
}

// The negative test must come before the cast, which would turn -1 into a huge index. Callers test
// the result for null.
TextureText2D3D* MenuDecoration::At(const std::vector<Handle<TextureText2D3D>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return nullptr;
    }
    return list[static_cast<std::size_t>(index)].Get();
}

std::string MenuDecoration::GetName() const {
    return GetSceneObject().GetName();
}

void MenuDecoration::TurnOnOff(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    // A screen may switch the decoration before it has woken; without this the lists would still
    // be empty.
    if (!m_InitDone) {
        Init();
    }
    // With this flag set, the meshes stay as they are on turning on. SetTextureOnOffManually goes
    // straight to a widget and is not held back by the flag.
    if (bOn && m_ManualTurnOn) {
        return;
    }
    // The meshes are left alone here, but the animator still has to stop.
    if (!bOn && m_ManualTurnOff) {
        StopAnimator();
        return;
    }
    for (const auto* list : {&m_TextureTTs, &m_TextTTs, &m_TextShadowTTs}) {
        for (const Handle<TextureText2D3D>& handle : *list) {
            if (TextureText2D3D* tt = handle.Get()) {
                tt->TurnOnOffManually(bOn);
            }
        }
    }
    if (!bOn) {
        StopAnimator();
    }
}

void MenuDecoration::TurnOnOffManually(bool bOn) {
    TurnOnOff(bOn, {});
}

void MenuDecoration::StopAnimator() {
    if (m_AnimatorController != nullptr) {
        m_AnimatorController->Stop();
    }
}

void MenuDecoration::SetTextureOnOffManually(int textureIndex, bool bOn) {
    if (TextureText2D3D* tt = At(m_TextureTTs, textureIndex)) {
        tt->TurnOnOffManually(bOn);
    }
}

void MenuDecoration::SetTexture(std::shared_ptr<Texture2D> texture, int textureIndex, int materialIndex,
                                const std::string& shaderSamplerName) {
    if (TextureText2D3D* tt = At(m_TextureTTs, textureIndex)) {
        tt->SetTexture(std::move(texture), materialIndex, shaderSamplerName);
    }
}

void MenuDecoration::SetTexture(int textureTableIndex, int textureIndex, int materialIndex,
                                const std::string& shaderSamplerName) {
    if (TextureText2D3D* tt = At(m_TextureTTs, textureIndex)) {
        tt->SetTextureFromTable(textureTableIndex, materialIndex, shaderSamplerName);
    }
}

void MenuDecoration::SetTexureMesh(int textureIndex, int meshIndex) {
    if (TextureText2D3D* tt = At(m_TextureTTs, textureIndex)) {
        tt->SetMesh(meshIndex);
    }
}

void MenuDecoration::SetTexureMeshFromName(int textureIndex, const std::string& meshName) {
    if (TextureText2D3D* tt = At(m_TextureTTs, textureIndex)) {
        tt->SetMeshFromName(meshName);
    }
}

void MenuDecoration::SetTexureMaterial(int textureIndex, int materialIndex) {
    if (TextureText2D3D* tt = At(m_TextureTTs, textureIndex)) {
        tt->SetMaterial(materialIndex, 0);
    }
}

void MenuDecoration::SetTextureVisible(int textureIndex, bool visibleFlag) {
    if (TextureText2D3D* tt = At(m_TextureTTs, textureIndex)) {
        tt->SetVisible(visibleFlag);
    }
}

TextureText2D3D* MenuDecoration::GetTextureTT(int textureIndex) const {
    return At(m_TextureTTs, textureIndex);
}

TextureText2D3D* MenuDecoration::GetTextTT(int textIndex) const {
    return At(m_TextTTs, textIndex);
}

TextureText2D3D* MenuDecoration::GetTextShadowTT(int textIndex) const {
    return At(m_TextShadowTTs, textIndex);
}

void MenuDecoration::SetText(const std::optional<std::string>& text, int textIndex, bool allowCRsToBeAdded) {
    if (!text) {
        return;
    }
    if (TextureText2D3D* tt = At(m_TextTTs, textIndex)) {
        tt->SetText(*text, allowCRsToBeAdded);
    }
    // A shadow is matched to its text by list position alone, so the two lists must line up: a
    // text without a shadow has to come after those that have one.
    if (TextureText2D3D* shadow = At(m_TextShadowTTs, textIndex)) {
        shadow->SetText(*text, allowCRsToBeAdded);
    }
}

// Text i goes to index i. Surplus texts are ignored, and meshes beyond the end of the vector keep
// their old text. An empty string counts as a text and is set, unlike nullopt.
void MenuDecoration::SetText(const std::vector<std::string>& texts, bool allowCRsToBeAdded) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SetText(texts[i], static_cast<int>(i), allowCRsToBeAdded);
    }
}

void MenuDecoration::AnimatorTrigger(const std::string& triggerName) {
    if (m_AnimatorController != nullptr) {
        m_AnimatorController->Trigger(triggerName, false, -1);
    }
}

// Shadows are not recoloured.
void MenuDecoration::SetTextColour(const Color& colour) {
    for (const Handle<TextureText2D3D>& handle : m_TextTTs) {
        if (TextureText2D3D* tt = handle.Get()) {
            tt->SetColour(colour);
        }
    }
}

void MenuDecoration::SetTextColour(const Color& colour, int textIndex) {
    if (TextureText2D3D* tt = At(m_TextTTs, textIndex)) {
        tt->SetColour(colour);
    }
}

// One widget that is still on decides the result. Empty handles count as off, so a decoration with
// no widgets is completely off.
bool MenuDecoration::IsCompletelyOff() const {
    for (const auto* list : {&m_TextureTTs, &m_TextTTs, &m_TextShadowTTs}) {
        for (const Handle<TextureText2D3D>& handle : *list) {
            const TextureText2D3D* tt = handle.Get();
            if (tt != nullptr && !tt->IsCompletelyOff()) {
                return false;
            }
        }
    }
    return true;
}

void MenuDecoration::Release() {
    SetEnabled(false);
}

// A background with a horizontal half-size of 2 gives 0.75 * 2 = 1.5.
float MenuDecoration::GetLineWidthAsAMeshScale(const MeshRenderer& mesh) {
    return d_LineWidthFrac * mesh.GetBounds().extents.x;
}

int MenuDecoration::GetNumLinesOfText(const MeshRenderer& backgroundMesh, const std::string& text,
                                      std::string& textWithCRs, int textIndex) const {
    const TextureText2D3D* tt = At(m_TextTTs, textIndex);
    // The wrapping is measured with the target's own text mesh; without one the text is handed
    // back unwrapped.
    if (tt == nullptr || tt->GetTextMesh() == nullptr) {
        textWithCRs = text;
        return 0;
    }
    int numLines = 0;
    // With a line width of 1.5 the lines are wrapped at 0.85 * 1.5 = 1.275.
    textWithCRs = TextMeshWidthCalculator::Shared().AddCRsToString(
        text, d_WrapWidthFrac * GetLineWidthAsAMeshScale(backgroundMesh), *tt->GetTextMesh(), numLines);
    return numLines;
}

}  // namespace zp
